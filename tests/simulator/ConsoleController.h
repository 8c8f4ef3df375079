#pragma once

#include "simulator/FunctionStore.h"
#include "simulator/ProtocolHandler.h"

#include <QDateTime>
#include <QMap>

namespace sim {

// The controller's console: command lines ended by CR, answered with the display's text. A
// Brixor shows one function at a time in the screen layout of its family (52 characters, 75
// with the input functions, a header line before it with the header texts; the small family
// with its shorter description), with the cursor on display line 3 or 4; a Seralo answers in
// its own function lines. The habits of the ConsoleOptions apply.
class ConsoleController final : public ProtocolHandler
{
public:
    bool takesConsoleLine(const QByteArray& line) const override;
    QByteArray answerConsoleLine(const QByteArray& line, ControllerSim& controller) override;

    // The screen a Brixor of `model` shows for `function`: the function line, after a header
    // line when headers are shown.
    static QByteArray screenLines(const SimFunction& function, const QString& model, char accepted,
                                  char cursor, bool headers, bool inputs, bool shortScreen);
    static bool isLargeLayout(const QString& model);

private:
    QByteArray brixor(const QByteArray& line, ControllerSim& controller);
    QByteArray seralo(const QByteArray& line, ControllerSim& controller);
    QByteArray screen(ControllerSim& controller, char accepted = '0');
    QByteArray ended(const QByteArray& text, ControllerSim& controller) const;
    std::optional<SimFunction> function(ControllerSim& controller, const QString& address) const;

    QString m_current = QStringLiteral("SE:00:00");
    char m_cursor = '3';
    bool m_headers = false;
    bool m_inputs = false;
    // The trend page each logger shows: so many pages back from the newest.
    QMap<int, int> m_trendPagesBack;
    QDateTime m_trendNewest;
};

} // namespace sim
