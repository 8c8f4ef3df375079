/*
 * Carries the link's bytes over a TCP socket and reports each outcome as an Io status. connect
 * works on a non-blocking socket to bound its wait, then makes it blocking for the sends. Reads
 * wait in waitForArrival first and then take what is there without blocking. An orderly end by the
 * peer is reported as Closed, apart from errors and time-outs.
 */
#include "link/TcpLine.h"

#include "platform/EndRequest.h"

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// 1 ready, 0 time-out, -1 failure (errno). A negative wait blocks.
int waitFor(int fd, short events, qint64 microseconds)
{
    pollfd p{fd, events, 0};
    // 2500000 microseconds become 2 s and 500000000 ns. For a negative wait this value is not
    // used, as the call gets a null pointer.
    timespec ts{static_cast<time_t>(microseconds / 1000000),
                static_cast<long>((microseconds % 1000000) * 1000)};
    int n;
    do {
        n = platform::pollUnlessEnding(p, microseconds < 0 ? nullptr : &ts);
    } while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

} // namespace

std::unique_ptr<TcpLine> TcpLine::connect(quint32 address, quint16 port, qint64 timeoutMicroseconds,
                                          int* error)
{
    // Non-blocking from the start, so that connect returns with EINPROGRESS and the caller's
    // time-out applies instead of the system's own.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = errno;
        return nullptr;
    }
    // Takes the descriptor over at once, so every early return below closes it. Those returns
    // store errno first, since closing may change it.
    std::unique_ptr<TcpLine> line(new TcpLine(fd));
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = htonl(address);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) < 0) {
        if (errno != EINPROGRESS) {
            *error = errno;
            return nullptr;
        }
        const int r = waitFor(fd, POLLOUT, timeoutMicroseconds);
        // A time-out sets no errno, so ETIMEDOUT is filled in here.
        if (r <= 0) {
            *error = r == 0 ? ETIMEDOUT : errno;
            return nullptr;
        }
        // Writable means that the attempt has ended, not that it succeeded; a refused connection
        // shows up in SO_ERROR.
        int soError = 0;
        socklen_t size = sizeof soError;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &size) < 0 || soError != 0) {
            *error = soError ? soError : errno;
            return nullptr;
        }
    }
    // Sends block like the original blocking socket; reads wait through poll.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Every send is a whole message; do not hold it back for the next one.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return line;
}

TcpLine::~TcpLine()
{
    close();
}

void TcpLine::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Makes a second close harmless, as when the destructor runs after an explicit close; the
    // number may belong to another file by then.
    m_fd = -1;
}

LinkLine::Io TcpLine::sendBytes(const char* data, int count)
{
    Io io;
    // send may take part of the data, so the loop goes on from io.count. After a failure the count
    // still tells how many bytes were handed over.
    while (io.count < count) {
        // MSG_NOSIGNAL turns a send to a closed connection into EPIPE; without it SIGPIPE would by
        // default end the program.
        const ssize_t n =
            ::send(m_fd, data + io.count, static_cast<size_t>(count - io.count), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            io.status = Io::Failed;
            io.error = errno;
            return io;
        }
        io.count += static_cast<int>(n);
    }
    return io;
}

LinkLine::Io TcpLine::waitForArrival(qint64 microseconds)
{
    Io io;
    // A negative wait becomes a plain look at the socket, because waitFor would block without
    // limit on it.
    const int r = waitFor(m_fd, POLLIN, microseconds < 0 ? 0 : microseconds);
    if (r < 0) {
        io.status = Io::Failed;
        io.error = errno;
        return io;
    }
    if (r == 0) {
        io.status = Io::TimedOut;
        return io;
    }
    // Readable with nothing to read is the peer's end of the connection.
    char byte;
    // MSG_PEEK leaves the byte in the queue for the read that follows. EAGAIN and EINTR leave the
    // status as it is, since neither says that the connection is broken.
    const ssize_t n = ::recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0)
        io.status = Io::Closed;
    else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        io.status = Io::Failed;
        io.error = errno;
    }
    return io;
}

LinkLine::Io TcpLine::receiveSome(char* buffer, int max, qint64 microseconds)
{
    Io io = waitForArrival(microseconds);
    // With no room in the buffer it has to stop here: recv with length 0 returns 0, which would be
    // taken for the peer's end below.
    if (!io.ok() || max <= 0)
        return io;
    // The socket blocks by now, so MSG_DONTWAIT is what keeps this read from hanging if the data
    // is gone after the wait; that case comes back as TimedOut.
    const ssize_t n = ::recv(m_fd, buffer, static_cast<size_t>(max), MSG_DONTWAIT);
    if (n > 0) {
        io.count = static_cast<int>(n);
    } else if (n == 0) {
        io.status = Io::Closed;
    } else if (errno == EAGAIN || errno == EINTR) {
        io.status = Io::TimedOut;
    } else {
        io.status = Io::Failed;
        io.error = errno;
    }
    return io;
}

bool TcpLine::flush(int*)
{
    // Nothing is buffered in this class; sendBytes has already handed the bytes to the kernel, and
    // delivery is not waited for.
    return true;
}

bool TcpLine::discardArrived(int* error)
{
    char scratch[256];
    for (;;) {
        const ssize_t n = ::recv(m_fd, scratch, sizeof scratch, MSG_DONTWAIT);
        if (n > 0)
            continue;
        // The peer's end counts as success here, as nothing is left to discard; the next wait
        // reports it as Closed. EINTR goes round the loop again.
        if (n == 0 || errno == EAGAIN)
            return true;
        if (errno != EINTR) {
            *error = errno;
            return false;
        }
    }
}

bool TcpLine::bytesArrived(int* count, int* error)
{
    int n = 0;
    // FIONREAD counts the bytes waiting without taking them out of the queue.
    if (::ioctl(m_fd, FIONREAD, &n) < 0) {
        *error = errno;
        return false;
    }
    *count = n;
    return true;
}

bool TcpLine::peer(quint32* address, quint16* port) const
{
    sockaddr_in far {};
    socklen_t size = sizeof far;
    // Address and port are written on success alone, so on false the caller's values are
    // unchanged.
    if (m_fd < 0 || ::getpeername(m_fd, reinterpret_cast<sockaddr*>(&far), &size) != 0 || far.sin_family != AF_INET)
        return false;
    *address = ntohl(far.sin_addr.s_addr);
    *port = ntohs(far.sin_port);
    return true;
}
