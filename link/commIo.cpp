#include "link/comm.h"

#include <cstring>

bool comm::writeTo(LinkLine* line, const char* data, int count, unsigned* error)
{
    if (!line)
        return fail(error, kWriteFailed);
    const LinkLine::Io io = line->send(data, count);
    if (!io.ok())
        return fail(error, kWriteFailed);
    if (io.count != count)
        return fail(error, kWriteCountWrong);
    return true;
}

bool comm::WriteText(const char* text, unsigned* error)
{
    return writeTo(activeLine(), text, static_cast<int>(std::strlen(text)), error);
}

LinkLine::Io comm::SendBytes(const char* data, int count)
{
    LinkLine* line = activeLine();
    if (!line)
        return {LinkLine::Io::NoLine, 0, 0};
    return line->send(data, count);
}

LinkLine::Io comm::ReceiveBytes(char* buffer, int count, int socketSecondsPerByte)
{
    LinkLine* line = activeLine();
    if (!line)
        return {LinkLine::Io::NoLine, 0, 0};
    if (line->serialPort())
        return line->receive(buffer, count, LinkLine::kOwnTimeouts);
    LinkLine::Io total;
    const qint64 wait = socketWait(socketSecondsPerByte);
    while (total.count < count) {
        const LinkLine::Io io = line->receive(buffer + total.count, 1, wait);
        total.count += io.count;
        if (!io.ok()) {
            total.status = io.status;
            total.error = io.error;
            break;
        }
    }
    return total;
}

// One byte of a line: from the serial port by its time-outs, from the socket 5 s for each of
// the first two bytes and 2 s after that.
bool comm::readOneByte(LinkLine* line, char* byte, int index, unsigned* error)
{
    const qint64 wait = line->serialPort() ? LinkLine::kOwnTimeouts : socketWait(index < 2 ? 5 : 2);
    const LinkLine::Io io = line->receive(byte, 1, wait);
    if (io.status == LinkLine::Io::TimedOut)
        return fail(error, kReadCountWrong);
    if (!io.ok())
        return fail(error, kReadFailed);
    return true;
}

bool comm::ReadLine(QByteArray* line, int* length, bool checkLinefeed, unsigned* error)
{
    static constexpr int kMaxLine = 239;
    *length = 0;
    LinkLine* source = activeLine();
    if (!source)
        return fail(error, kReadFailed);
    for (int n = 0; n < kMaxLine; ++n) {
        char byte = 0;
        if (!readOneByte(source, &byte, n, error)) {
            *length = n;
            return false;
        }
        if (byte == '\r') {
            *length = n;
            if (!checkLinefeed)
                return true;
            // The byte after CR is taken either way; an LF there is a fault of the line.
            const qint64 wait = source->serialPort() ? scaledWait(1000) : socketWait(1);
            char next = 0;
            const LinkLine::Io io = source->receive(&next, 1, wait);
            if (io.ok() && io.count == 1 && next == '\n')
                return fail(error, kLinefeedReceived);
            return true;
        }
        line->append(byte == '\0' ? ' ' : byte);
    }
    *length = kMaxLine;
    return fail(error, kLineTooLong);
}
