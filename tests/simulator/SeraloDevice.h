#pragma once

#include "simulator/ProtocolHandler.h"
#include "simulator/SiteDescription.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>

namespace sim {

// A Seralo on the console: either in front of the controller, passing the lines through in
// transparent mode until its escape "@@@@@@", or the controller itself. In command mode it
// answers its identity ("ID", with its own clock), its MK functions ("MK:00:13#" shows one,
// "value$" writes the one shown) and "VHY -991" (back to transparent mode, answered "COM1").
// Any other function it is asked for shows the current MK function instead. With its group
// table it has every function of the groups MK:00 to MK:08, most of them "reserve".
class SeraloDevice final : public ProtocolHandler
{
public:
    struct Options
    {
        bool inFront = true; // starts in transparent mode
        QString version = QStringLiteral("2.10");
        QString name = QStringLiteral("Brixor Seralo");
        QString idNumber = QStringLiteral("0000012345");
        QString startups = QStringLiteral("00017");
        // The Seralo's clock against the service clock's now.
        int clockOffsetMinutes = 0;
        // Off: every value written is refused ('/').
        bool acceptsWrites = true;
        // Not empty: "ID" is answered "Geef nummer:" until "PW" has given it.
        QString password;
        // Off: "VHY -991" is answered "?" and the Seralo stays in command mode.
        bool answersSwitchBack = true;
        // On: "VHY -991" is answered "COM1" but the Seralo stays in command mode.
        bool staysInCommandMode = false;
        // On: every function 00 to 98 of the groups MK:00 to MK:08 exists; those not set
        // otherwise answer "reserve" with an empty value.
        bool groupTable = false;
    };

    explicit SeraloDevice(Options options);
    // The Seralo of a site file: in front of its controller, with its group table.
    static std::shared_ptr<SeraloDevice> fromSite(const SiteDescription::Seralo& seralo);

    bool takesConsoleLine(const QByteArray& line) const override;
    QByteArray answerConsoleLine(const QByteArray& line, ControllerSim& controller) override;

    // A function with its description and value (a Seralo shows 30 characters of the one and
    // up to 60 of the other).
    void setFunction(const QString& address, const QString& description, const QString& value);
    // A value written to `address` is kept as `stored`, which the reply then shows.
    void storeOnWrite(const QString& address, const QString& stored) { m_storeOnWrite[address] = stored; }
    // Writes of `address` are refused ('/').
    void refuseWrites(const QString& address) { m_refused << address; }
    // Reads of `address` get no answer at all (on) or their line again (off).
    void setSilent(const QString& address, bool silent);
    QString value(const QString& address) const { return m_values.value(address); }

    // "MK:00:07=4010" for each value written, in order.
    QStringList writes() const { return m_writes; }
    bool transparent() const { return m_transparent; }
    // The identity line as it answers "ID" now.
    QByteArray identity() const;

private:
    QByteArray functionLine(const QString& address, char accepted = '0') const;

    Options m_options;
    bool m_transparent;
    QString m_current = QStringLiteral("MK:00:00");
    bool has(const QString& address) const;
    QMap<QString, QString> m_values;
    QMap<QString, QString> m_descriptions;
    QMap<QString, QString> m_storeOnWrite;
    QStringList m_refused;
    QStringList m_silent;
    QStringList m_writes;
    bool m_unlocked = false;
};

} // namespace sim
