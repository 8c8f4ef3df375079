#pragma once

#include <QtGlobal>

#include <array>
#include <chrono>

namespace platform {
class SerialPort;
}

// One open line to a controller: a serial port or a TCP connection. The link object runs its
// protocols over this interface, so both kinds are interchangeable; how a line is opened is the
// business of its own class.
//
// The protocols read a byte at a time. A read of the system takes whatever has arrived, and
// what its caller does not take yet is kept here for the next reads, which then cost no call
// of the system and no wait; waiting, discarding and counting see the kept bytes as waiting.
class LinkLine
{
public:
    struct Io
    {
        enum Status
        {
            Ok,
            TimedOut,
            Closed,
            Failed,
            NoLine
        };
        Status status = Ok;
        int count = 0; // bytes moved, also when the transfer ended early
        int error = 0; // errno, with Failed
        bool ok() const { return status == Ok; }
    };
    using SteadyClock = std::chrono::steady_clock;

    // Waits of this value use the line's own time-outs (the port time-outs of a serial port);
    // a socket has none and only takes what has arrived.
    static constexpr qint64 kOwnTimeouts = -1;

    virtual ~LinkLine() = default;

    virtual bool isOpen() const = 0;
    virtual void close() = 0;

    Io send(const char* data, int count);
    // Up to `max` bytes: kept bytes at once; else waiting at most `microseconds` for the first
    // one (kOwnTimeouts: see above; a read of several bytes then runs as the port's own read)
    // and taking what has arrived. A time-out with nothing read is TimedOut; a peer that hung
    // up is Closed.
    Io receive(char* buffer, int max, qint64 microseconds);
    // Ok when a byte waits within `microseconds`, else TimedOut, Closed or Failed.
    Io waitForData(qint64 microseconds);
    // Waits until what was sent has left the line.
    virtual bool flush(int* error) = 0;
    // Discards what has arrived and not been read.
    bool discardInput(int* error);
    bool bytesWaiting(int* count, int* error);
    // Bytes kept from the last read of the system.
    int kept() const { return m_keptEnd - m_keptAt; }
    // When bytes last came from the system.
    SteadyClock::time_point lastReceived() const { return m_lastReceived; }
    // When bytes were last sent, and how many.
    SteadyClock::time_point lastSent() const { return m_lastSent; }
    int lastSentCount() const { return m_lastSentCount; }

    // The port of a serial line, for its settings and control lines; null for a socket.
    virtual platform::SerialPort* serialPort() { return nullptr; }

protected:
    virtual Io sendBytes(const char* data, int count) = 0;
    // Waits at most `microseconds` for the first byte (kOwnTimeouts: as long as the line's own
    // time-outs let a read of one byte wait), then takes what has arrived, up to `max`.
    virtual Io receiveSome(char* buffer, int max, qint64 microseconds) = 0;
    // A read of `max` bytes under the line's own time-outs.
    virtual Io receiveOwn(char* buffer, int max) = 0;
    virtual Io waitForArrival(qint64 microseconds) = 0;
    virtual bool discardArrived(int* error) = 0;
    virtual bool bytesArrived(int* count, int* error) = 0;

private:
    int take(char* buffer, int max);

    std::array<char, 512> m_kept{};
    int m_keptAt = 0;
    int m_keptEnd = 0;
    SteadyClock::time_point m_lastReceived{};
    SteadyClock::time_point m_lastSent{};
    int m_lastSentCount = 0;
};
