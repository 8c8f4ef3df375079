/*
 * Puts a serial port behind the LinkLine interface by translating the port's results into an Io
 * status. A read that succeeds without bytes is reported as TimedOut, so callers can tell silence
 * from failure.
 */
#include "link/SerialLine.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

using platform::SerialPort;

std::unique_ptr<SerialLine> SerialLine::open(const QString& device, int* error)
{
    // The constructor is private, which rules out make_unique here.
    std::unique_ptr<SerialLine> line(new SerialLine);
    if (!line->m_port.open(device, error))
        return nullptr;
    return line;
}

LinkLine::Io SerialLine::sendBytes(const char* data, int count)
{
    Io io;
    if (!m_port.write(data, count, &io.count, &io.error))
        io.status = Io::Failed;
    return io;
}

qint64 SerialLine::oneByteWait() const
{
    // The total time-out of a read of one byte; the interval only counts after a first byte.
    const SerialPort::Timeouts t = m_port.timeouts();
    // With an interval of kReturnAtOnce, a multiplier of the same value is a marker and not a
    // number of milliseconds, so the constant alone sets the wait.
    const bool atOnce = t.readInterval == SerialPort::kReturnAtOnce;
    const quint32 multiplier =
        atOnce && t.readTotalMultiplier == SerialPort::kReturnAtOnce ? 0 : t.readTotalMultiplier;
    const qint64 total = static_cast<qint64>(multiplier) + t.readTotalConstant;
    if (total <= 0)
        return atOnce ? 0 : -1;
    // Milliseconds become scaled microseconds: 500 gives 500000 at scale 1. The lower bound of 1
    // keeps a small scale from rounding the wait to 0, which would mean not waiting.
    return std::max<qint64>(
        1, std::llround(static_cast<double>(total) * 1000.0 * platform::Clock::scale()));
}

LinkLine::Io SerialLine::receiveSome(char* buffer, int max, qint64 microseconds)
{
    Io io;
    const qint64 wait = microseconds == kOwnTimeouts ? oneByteWait() : microseconds;
    if (!m_port.readWithin(buffer, max, wait, &io.count, &io.error))
        io.status = Io::Failed;
    else if (io.count == 0)
        io.status = Io::TimedOut;
    return io;
}

LinkLine::Io SerialLine::receiveOwn(char* buffer, int max)
{
    Io io;
    if (!m_port.read(buffer, max, &io.count, &io.error))
        io.status = Io::Failed;
    else if (io.count == 0)
        io.status = Io::TimedOut;
    return io;
}

LinkLine::Io SerialLine::waitForArrival(qint64 microseconds)
{
    Io io;
    // False without an error number means that the time ran out.
    if (!m_port.waitReadable(microseconds, &io.error))
        io.status = io.error ? Io::Failed : Io::TimedOut;
    return io;
}
