/*
 * Serves one TCP client at a time on the loopback address, driven by the caller's poll loop. After
 * listen() succeeds, addPollFds() offers the open descriptors and service() acts on the poll
 * results, while write() sends to the current peer. A descriptor of -1 means there is none.
 */
#include "simulator/TcpEndpoint.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

TcpEndpoint::~TcpEndpoint()
{
    drop();
    if (m_listen >= 0)
        ::close(m_listen);
}

bool TcpEndpoint::listen(quint16 port, QString* error)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int one = 1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    // With port 0 the system picks a free port, and getsockname() reads back the real one for
    // address().
    if (m_listen < 0 || ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) < 0 ||
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0 ||
        ::listen(m_listen, 4) < 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &size) < 0) {
        // The error text is taken before close(), which may overwrite errno.
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        if (m_listen >= 0)
            ::close(m_listen);
        m_listen = -1;
        return false;
    }
    m_port = ntohs(a.sin_port);
    return true;
}

QString TcpEndpoint::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

void TcpEndpoint::addPollFds(std::vector<pollfd>& fds) const
{
    if (m_listen >= 0)
        fds.push_back({m_listen, POLLIN, 0});
    if (m_peer >= 0)
        fds.push_back({m_peer, POLLIN, 0});
}

bool TcpEndpoint::service(const std::vector<pollfd>& fds, QByteArray* received)
{
    // Turns false only when the peer's connection ends or fails; replacing it with a new client
    // still returns true.
    bool up = true;
    for (const auto& p : fds) {
        if (!p.revents)
            continue;
        if (p.fd == m_listen) {
            const int peer = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (peer >= 0) {
                // The new socket is accepted while the old one is still open, so their numbers
                // differ and a leftover entry for the old peer in fds no longer matches.
                drop();
                m_peer = peer;
            }
        } else if (p.fd == m_peer) {
            char buffer[512];
            for (;;) {
                const ssize_t n = ::recv(m_peer, buffer, sizeof buffer, 0);
                if (n > 0) {
                    received->append(buffer, n);
                    continue;
                }
                // EAGAIN means the socket is drained. After EINTR, unread bytes make the next poll
                // report it again. A result of 0, the peer's orderly close, falls through to the
                // drop, and bytes already appended stay in received.
                if (n < 0 && (errno == EAGAIN || errno == EINTR))
                    break;
                drop();
                up = false;
                break;
            }
        }
    }
    return up;
}

void TcpEndpoint::write(const QByteArray& bytes)
{
    if (m_peer >= 0)
        writeAll(m_peer, bytes, true);
}

void TcpEndpoint::drop()
{
    if (m_peer >= 0) {
        ::shutdown(m_peer, SHUT_RDWR);
        ::close(m_peer);
    }
    // Resetting to -1 makes a repeated drop() do nothing, as when the destructor runs after the
    // peer has gone.
    m_peer = -1;
}

} // namespace sim
