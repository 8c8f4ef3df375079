#pragma once

#include "simulator/ProtocolHandler.h"

#include <QString>
#include <QtGlobal>

namespace sim {

// A controller on a direct cable that only understands the line at one baud rate: at any
// other rate the program's console lines reach it garbled and it answers nothing. It watches
// the rate on the pseudo-terminal the program has set (through a descriptor of its own on the
// device, which it never reads).
class RateGate final : public ProtocolHandler
{
public:
    RateGate(const QString& device, quint32 rate);
    ~RateGate() override;
    RateGate(const RateGate&) = delete;
    RateGate& operator=(const RateGate&) = delete;

    bool takesConsoleLine(const QByteArray& line) const override;
    QByteArray answerConsoleLine(const QByteArray&, ControllerSim&) override { return {}; }

    // The rate of each console line that arrived, in order.
    QList<quint32> ratesSeen() const { return m_seen; }

private:
    quint32 currentRate() const;

    int m_fd = -1;
    quint32 m_rate;
    mutable QList<quint32> m_seen;
};

} // namespace sim
