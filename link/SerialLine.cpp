#include "link/SerialLine.h"

std::unique_ptr<SerialLine> SerialLine::open(const QString& device, int* error)
{
    std::unique_ptr<SerialLine> line(new SerialLine);
    if (!line->m_port.open(device, error))
        return nullptr;
    return line;
}

LinkLine::Io SerialLine::send(const char* data, int count)
{
    Io io;
    if (!m_port.write(data, count, &io.count, &io.error))
        io.status = Io::Failed;
    return io;
}

LinkLine::Io SerialLine::receive(char* buffer, int max, qint64 microseconds)
{
    Io io;
    const bool ok = microseconds == kOwnTimeouts
                        ? m_port.read(buffer, max, &io.count, &io.error)
                        : m_port.readWithin(buffer, max, microseconds, &io.count, &io.error);
    if (!ok)
        io.status = Io::Failed;
    else if (io.count == 0 && max > 0)
        io.status = Io::TimedOut;
    return io;
}

LinkLine::Io SerialLine::waitForData(qint64 microseconds)
{
    Io io;
    if (!m_port.waitReadable(microseconds, &io.error))
        io.status = io.error ? Io::Failed : Io::TimedOut;
    return io;
}
