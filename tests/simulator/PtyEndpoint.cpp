/*
 * Holds both ends of a pseudo-terminal and carries bytes between its master and the simulator's
 * loop. open creates the pair and fills in the path the program connects to; addPollFds then
 * offers the master for waiting, and service drains it after the wait. Both descriptors are -1
 * before open and after closeAll, and in that state polling and writing do nothing.
 */
#include "simulator/PtyEndpoint.h"

#include "platform/SerialPort.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace sim {

PtyEndpoint::~PtyEndpoint()
{
    closeAll();
}

void PtyEndpoint::closeAll()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
}

bool PtyEndpoint::open(QString* error)
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    int code = 0;
    // The chain stops at the first step that fails, so errno still belongs to that step when it is
    // saved below.
    if (m_master < 0 || ::grantpt(m_master) < 0 || ::unlockpt(m_master) < 0 ||
        ::ptsname_r(m_master, name, sizeof name) != 0) {
        code = errno;
    } else {
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_slave < 0)
            code = errno;
        else if (!platform::SerialPort::makeRaw(m_slave, &code))
            code = code ? code : EIO;
    }
    if (code != 0) {
        // The error was saved in code beforehand, as closing descriptors may overwrite errno.
        closeAll();
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(code));
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    return true;
}

void PtyEndpoint::addPollFds(std::vector<pollfd>& fds) const
{
    if (m_master >= 0)
        fds.push_back({m_master, POLLIN, 0});
}

bool PtyEndpoint::service(const std::vector<pollfd>& fds, QByteArray* received)
{
    for (const auto& p : fds) {
        // The list also carries descriptors of others, such as the loop's wake-up event, so only
        // the master's entry counts.
        if (p.fd != m_master || m_master < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char buffer[512];
        // Reads until the master is empty, so input longer than 512 bytes arrives in one call.
        // EINTR also ends the loop; what is left shows up at the next wait.
        for (;;) {
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0) {
                received->append(buffer, n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                break;
            // EIO: no slave holds the line; ours does, so this is the end of the pty.
            return false;
        }
    }
    return true;
}

void PtyEndpoint::write(const QByteArray& bytes)
{
    if (m_master >= 0)
        writeAll(m_master, bytes, false);
}

void PtyEndpoint::drop()
{
    // Closing the master hangs the terminal up: the program's reads and writes fail.
    closeAll();
}

} // namespace sim
