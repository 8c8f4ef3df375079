#pragma once

#include "simulator/BinaryController.h"
#include "simulator/ConsoleController.h"
#include "simulator/ProtocolHandler.h"

#include <QMap>
#include <QString>

namespace sim {

// A controller as the connect procedure meets it: it answers functions in frames and on the
// console like the simulator's own handlers (which it carries inside), and beside that takes
// access codes into its key-level function, asks for its password until it is given, and
// answers the configuration requests (summary 20, system identity 27, subsystem texts 29) and
// the console identity line with the texts of its options.
class ConnectController final : public ProtocolHandler
{
public:
    struct Options
    {
        QString keyLevelFunction = QStringLiteral("SE:00:03");
        // A Seralo shows its level in the function's value itself (INV_3), where the code was
        // written; a Brixor in INV_4.
        bool levelInValue = false;
        // The level each access code sets (and "0" level 0); a code it does not know changes
        // nothing.
        QMap<QString, int> levelOfCode;
        // Reads of the key-level function that still show `slowLevel` after a code was taken.
        int slowReads = 0;
        QString slowLevel = QStringLiteral("9");
        QString summary;                   // TEKST of request 20
        QString identity;                  // TEKST of request 27
        QMap<int, QString> subsystemTexts; // TEKST of request 29, by subsystem
        QString idLine;                    // the console's "ID" line; empty: the default
    };

    explicit ConnectController(const Options& options) : m_o(options) {}

    QList<int> requestCodes() const override;
    FrameAnswer answerFrame(const QByteArray& payload, ControllerSim& controller) override;
    bool takesConsoleLine(const QByteArray& line) const override;
    QByteArray answerConsoleLine(const QByteArray& line, ControllerSim& controller) override;

    // The codes written into the key-level function, in order.
    QStringList codesTaken() const { return m_codes; }

private:
    // A code written into the key-level function (its INV_3) is taken over.
    void settle(ControllerSim& controller);
    void keyLevelRead(ControllerSim& controller);
    bool isKeyLevelFunction(const QString& address) const;

    Options m_o;
    BinaryController m_binary;
    ConsoleController m_console;
    int m_pendingReads = 0;
    QString m_pendingLevel;
    QStringList m_codes;
};

} // namespace sim
