#include "link/comm.h"

#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

using platform::SerialPort;

namespace {

// How long one byte takes on the port at its settings (start bit, data, parity, stop bits);
// 0 when the settings cannot be read.
std::chrono::microseconds byteTime(const SerialPort& port)
{
    quint32 baud = 0;
    SerialPort::Parity parity = SerialPort::Parity::None;
    int stopBits = 1;
    int dataBits = 8;
    int error = 0;
    if (!port.settings(&baud, &parity, &stopBits, &dataBits, &error) || baud == 0)
        return std::chrono::microseconds(0);
    const int bits = 1 + dataBits + (parity == SerialPort::Parity::None ? 0 : 1) + stopBits;
    return std::chrono::microseconds(1000000LL * bits / baud);
}

qint64 scaledMicroseconds(quint32 milliseconds)
{
    return std::llround(static_cast<double>(milliseconds) * 1000.0 * platform::Clock::scale());
}

} // namespace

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
    if (SerialPort* port = line->serialPort())
        return receiveSerial(line, *port, buffer, count);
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

// A read of several bytes under the port's time-outs that lets them gather at the line's speed
// instead of waking for every byte: the first byte is waited for, then the thread sleeps for
// the bytes still on their way before it takes them.
LinkLine::Io comm::receiveSerial(LinkLine* line, SerialPort& port, char* buffer, int count)
{
    const SerialPort::Timeouts t = port.timeouts();
    const auto perByte = byteTime(port);
    if (count <= 1 || t.readInterval == SerialPort::kReturnAtOnce || perByte.count() == 0)
        return line->receive(buffer, count, LinkLine::kOwnTimeouts);

    using SteadyClock = std::chrono::steady_clock;
    const qint64 totalUs =
        scaledMicroseconds(t.readTotalMultiplier * quint32(count) + t.readTotalConstant);
    const bool hasDeadline = t.readTotalMultiplier != 0 || t.readTotalConstant != 0;
    const auto deadline = SteadyClock::now() + std::chrono::microseconds(totalUs);
    const auto remaining = [&] {
        return std::max<qint64>(
            0, std::chrono::duration_cast<std::chrono::microseconds>(deadline - SteadyClock::now())
                   .count());
    };
    const qint64 intervalUs = t.readInterval > 0 ? scaledMicroseconds(t.readInterval) : -1;

    LinkLine::Io io = line->receive(buffer, 1, hasDeadline ? totalUs : -1);
    if (!io.ok())
        return io;
    int got = io.count;
    while (got < count) {
        int waiting = 0;
        int code = 0;
        line->bytesWaiting(&waiting, &code);
        const int missing = count - got - waiting;
        qint64 wait = intervalUs;
        if (hasDeadline)
            wait = wait < 0 ? remaining() : std::min(wait, remaining());
        if (missing > 0) {
            qint64 sleep = missing * perByte.count();
            if (wait >= 0)
                sleep = std::min(sleep, wait);
            std::this_thread::sleep_for(std::chrono::microseconds(sleep));
        }
        const LinkLine::Io more = line->receive(buffer + got, count - got, wait);
        got += more.count;
        // An interval or total time-out ends the read with what has come, as the port does.
        if (more.status == LinkLine::Io::TimedOut)
            break;
        if (!more.ok())
            return {more.status, got, more.error};
        if (hasDeadline && remaining() == 0)
            break;
    }
    return {LinkLine::Io::Ok, got, 0};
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
