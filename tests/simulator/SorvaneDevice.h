#pragma once

#include "simulator/ProtocolHandler.h"

#include <QByteArray>
#include <QList>

namespace sim {

// A Sorvane dial-up alarm reporter in front of the controller. Until it has switched to one
// of its output ports it takes every line itself: "code" is answered "CODE?", its password
// "code ok.", "num" its version line and a port word "rsN" "RS-N ok." (after which the lines
// go through to the controller). "stop" is answered "stop ok." and ends the pass-through.
class SorvaneDevice final : public ProtocolHandler
{
public:
    struct Options
    {
        QByteArray password = "1234";
        QByteArray version = "V210-0815 Sorvane";
        // Lines it leaves unanswered, counted from the first (a reporter that misses a word).
        QList<int> silentLines;
    };

    explicit SorvaneDevice(Options options) : m_options(std::move(options)) {}

    bool takesConsoleLine(const QByteArray& line) const override;
    QByteArray answerConsoleLine(const QByteArray& line, ControllerSim& controller) override;

    // The words it took, in order.
    QList<QByteArray> words() const { return m_words; }
    bool passing() const { return m_port != 0; }

private:
    Options m_options;
    bool m_detected = false;
    bool m_loggedIn = false;
    char m_port = 0;
    QList<QByteArray> m_words;
};

} // namespace sim
