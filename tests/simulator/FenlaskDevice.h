#pragma once

#include "simulator/ProtocolHandler.h"

#include <QByteArray>
#include <QList>

namespace sim {

// A Fenlask transparent modem device in front of the controller: it swallows every line until
// its port selection "X11", then passes the lines through to the controller.
class FenlaskDevice final : public ProtocolHandler
{
public:
    bool takesConsoleLine(const QByteArray& line) const override;
    QByteArray answerConsoleLine(const QByteArray& line, ControllerSim& controller) override;

    QList<QByteArray> lines() const { return m_lines; }
    bool passing() const { return m_passing; }

private:
    bool m_passing = false;
    QList<QByteArray> m_lines;
};

} // namespace sim
