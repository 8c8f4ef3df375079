/*
 * Opens the device a second time to read its current baud rate, and compares that with the one
 * rate it was given whenever a console line arrives. A line at a different rate is claimed here
 * and answered with nothing.
 */
#include "simulator/RateGate.h"

#include "platform/SerialPort.h"

#include <fcntl.h>
#include <unistd.h>

namespace sim {

RateGate::RateGate(const QString& device, quint32 rate) : m_rate(rate)
{
    m_fd = ::open(device.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

RateGate::~RateGate()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

quint32 RateGate::currentRate() const
{
    quint32 baud = 0;
    platform::SerialPort::Parity parity = platform::SerialPort::Parity::None;
    int stopBits = 1;
    int dataBits = 8;
    int error = 0;
    // 0 stands for a rate that could not be read. It is recorded like the others and differs from
    // a nonzero m_rate, so the line is swallowed.
    if (m_fd < 0 || !platform::SerialPort::readSettings(m_fd, &baud, &parity, &stopBits, &dataBits, &error))
        return 0;
    return baud;
}

bool RateGate::takesConsoleLine(const QByteArray&) const
{
    const quint32 rate = currentRate();
    m_seen.append(rate);
    return rate != m_rate;
}

} // namespace sim
