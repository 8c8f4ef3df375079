#pragma once

#include <QByteArray>
#include <QString>
#include <poll.h>
#include <vector>

namespace sim {

// The simulator's end of the line: a pseudo-terminal or a loopback TCP port.
class SimEndpoint
{
public:
    virtual ~SimEndpoint() = default;

    // Where the program finds the line: a device path or "127.0.0.1:port".
    virtual QString address() const = 0;
    // The descriptors to wait on for reading.
    virtual void addPollFds(std::vector<pollfd>& fds) const = 0;
    // After a wait: takes what has arrived into `received`; false when the line went down.
    virtual bool service(const std::vector<pollfd>& fds, QByteArray* received) = 0;
    // Sends to the program; dropped while nobody is connected.
    virtual void write(const QByteArray& bytes) = 0;
    // Drops the line: the program's end sees it go down.
    virtual void drop() = 0;

protected:
    // Writes everything to a non-blocking descriptor, waiting for room; gives up when the
    // program takes nothing for a second.
    static void writeAll(int fd, const QByteArray& bytes, bool socket);
};

} // namespace sim
