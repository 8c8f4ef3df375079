#pragma once

#include <QtGlobal>

namespace platform {
class SerialPort;
}

// One open line to a controller: a serial port or a TCP connection. The link object runs its
// protocols over this interface, so both kinds are interchangeable; how a line is opened is the
// business of its own class.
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

    // Waits of this value use the line's own time-outs (the port time-outs of a serial port);
    // a socket has none and only takes what has arrived.
    static constexpr qint64 kOwnTimeouts = -1;

    virtual ~LinkLine() = default;

    virtual bool isOpen() const = 0;
    virtual void close() = 0;

    virtual Io send(const char* data, int count) = 0;
    // Up to `max` bytes, waiting at most `microseconds` for the first one (kOwnTimeouts: see
    // above). A time-out with nothing read is TimedOut; a peer that hung up is Closed.
    virtual Io receive(char* buffer, int max, qint64 microseconds) = 0;
    // Ok when a byte waits within `microseconds`, else TimedOut, Closed or Failed.
    virtual Io waitForData(qint64 microseconds) = 0;
    // Waits until what was sent has left the line.
    virtual bool flush(int* error) = 0;
    // Discards what has arrived and not been read.
    virtual bool discardInput(int* error) = 0;
    virtual bool bytesWaiting(int* count, int* error) = 0;

    // The port of a serial line, for its settings and control lines; null for a socket.
    virtual platform::SerialPort* serialPort() { return nullptr; }
};
