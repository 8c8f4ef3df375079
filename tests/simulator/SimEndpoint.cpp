/*
 * Sends a whole byte array through a non-blocking descriptor, resuming after partial writes and
 * waiting while the buffer is full.
 */
#include "simulator/SimEndpoint.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

void SimEndpoint::writeAll(int fd, const QByteArray& bytes, bool socket)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const auto size = static_cast<size_t>(bytes.size() - done);
        // Without MSG_NOSIGNAL a closed connection would raise SIGPIPE and could end the process.
        const ssize_t n = socket ? ::send(fd, bytes.constData() + done, size, MSG_NOSIGNAL)
                                 : ::write(fd, bytes.constData() + done, size);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return;
        pollfd p{fd, POLLOUT, 0};
        // The second applies to one wait, so a slow reader that keeps taking bytes is not cut off.
        if (::poll(&p, 1, 1000) <= 0)
            return;
    }
}

} // namespace sim
