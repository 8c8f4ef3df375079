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

LinkLine::Io comm::ReceiveBytes(char* buffer, int count, int socketSecondsPerByte, int following)
{
    LinkLine* line = activeLine();
    if (!line)
        return {LinkLine::Io::NoLine, 0, 0};
    if (SerialPort* port = line->serialPort())
        return receiveSerial(line, *port, buffer, count, following);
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
// instead of waking for every byte: the thread sleeps for the bytes still on their way and
// takes them all at once. Bytes are on their way once the first has come, while a reply is
// coming in, and after a request: its answer cannot be complete before the request has left
// the line and the answer's bytes have come.
LinkLine::Io comm::receiveSerial(LinkLine* line, SerialPort& port, char* buffer, int count,
                                 int following)
{
    const SerialPort::Timeouts t = port.timeouts();
    if (count <= 1 || t.readInterval == SerialPort::kReturnAtOnce)
        return line->receive(buffer, count, LinkLine::kOwnTimeouts);
    // What the line kept from its last read costs no wait at all.
    int got = line->kept() > 0 ? line->receive(buffer, count, 0).count : 0;
    if (got == count)
        return {LinkLine::Io::Ok, got, 0};
    const auto perByte = byteTime(port);
    if (perByte.count() == 0) {
        LinkLine::Io rest = line->receive(buffer + got, count - got, LinkLine::kOwnTimeouts);
        rest.count += got;
        return rest;
    }

    using SteadyClock = LinkLine::SteadyClock;
    const auto start = SteadyClock::now();
    const qint64 totalUs =
        scaledMicroseconds(t.readTotalMultiplier * quint32(count) + t.readTotalConstant);
    const bool hasDeadline = t.readTotalMultiplier != 0 || t.readTotalConstant != 0;
    const auto deadline = start + std::chrono::microseconds(totalUs);
    const auto remaining = [&] {
        return std::max<qint64>(
            0, std::chrono::duration_cast<std::chrono::microseconds>(deadline - SteadyClock::now())
                   .count());
    };
    const qint64 intervalUs = t.readInterval > 0 ? scaledMicroseconds(t.readInterval) : -1;
    // Reading the answer to what was sent last: nothing of it comes before `sentUntil`, when
    // the request has left the line.
    const bool answer = line->lastSent() > line->lastReceived();
    const auto sentUntil = line->lastSent() + line->lastSentCount() * perByte;
    bool onTheirWay = got > 0 || answer || start - line->lastReceived() < 2 * perByte;

    while (got < count) {
        qint64 wait = hasDeadline ? remaining() : -1;
        if (got > 0 && intervalUs >= 0)
            wait = wait < 0 ? intervalUs : std::min(wait, intervalUs);
        if (onTheirWay) {
            int waiting = 0;
            int code = 0;
            line->bytesWaiting(&waiting, &code);
            const int missing = count - got - waiting;
            if (missing > 0) {
                // Half a byte more, so that the last one has surely come.
                qint64 sleep = (missing + following) * perByte.count() + perByte.count() / 2;
                if (answer && got == 0 && waiting == 0)
                    sleep += std::max<qint64>(
                        0, std::chrono::duration_cast<std::chrono::microseconds>(
                               sentUntil - SteadyClock::now())
                               .count());
                if (wait >= 0)
                    sleep = std::min(sleep, wait);
                std::this_thread::sleep_for(std::chrono::microseconds(sleep));
            }
        }
        const LinkLine::Io more = line->receive(buffer + got, count - got, wait);
        got += more.count;
        // An interval or total time-out ends the read with what has come, as the port does.
        if (more.status == LinkLine::Io::TimedOut)
            return {got > 0 ? LinkLine::Io::Ok : LinkLine::Io::TimedOut, got, 0};
        if (!more.ok())
            return {more.status, got, more.error};
        onTheirWay = true;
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
