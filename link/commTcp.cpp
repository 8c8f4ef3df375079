/*
 * Opens, closes and reads the socket line held in m_socket. ConnectTcp checks the address and port
 * texts before it connects; ReadSocket takes bytes one at a time, and DrainSocket calls it with
 * zero seconds to throw input away. Failures reach the caller either as system error numbers or as
 * the link's own codes.
 */
#include "link/comm.h"

#include "link/TcpLine.h"
#include "platform/Clock.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>

using platform::Clock;

namespace {

// The number at the start of the text, as the port text was always read; -1 without one.
qlonglong leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype digits = 0;
    while (digits < t.size() && t.at(digits) >= QLatin1Char('0') &&
           t.at(digits) <= QLatin1Char('9'))
        ++digits;
    bool ok = false;
    // Fails without digits or when the number exceeds 64 bits, which gives -1; "8080x" gives 8080.
    const qlonglong value = t.left(digits).toLongLong(&ok);
    return ok ? value : -1;
}

} // namespace

qint64 comm::socketWait(int seconds)
{
    // The given seconds plus 100 microseconds, as select was given them.
    return scaledWait(std::max(0, seconds) * 1000000LL + 100);
}

bool comm::ConnectTcp(const QString& address, const QString& port, unsigned* error)
{
    // The former socket is given up first, even when the new address is then refused.
    release(m_socket, this);
    if (address.size() > kMaxTcpText || port.size() > kMaxTcpText)
        return fail(error, ENAMETOOLONG);
    in_addr parsed{};
    const QByteArray ascii = address.trimmed().toLatin1();
    // inet_aton takes numeric addresses only; a host name ends here.
    if (ascii.isEmpty() || ::inet_aton(ascii.constData(), &parsed) == 0)
        return fail(error, EADDRNOTAVAIL);
    const qlonglong number = leadingNumber(port);
    if (number < 1 || number > 65535)
        return fail(error, EINVAL);
    int code = 0;
    const qint64 timeout = static_cast<qint64>(Clock::scaled(kConnectTimeoutMs)) * 1000;
    auto line =
        TcpLine::connect(ntohl(parsed.s_addr), static_cast<quint16>(number), timeout, &code);
    if (!line)
        return fail(error, static_cast<unsigned>(code));
    m_socket = std::make_shared<SharedLine>(std::move(line), this);
    return true;
}

bool comm::CloseTcp(unsigned*)
{
    return release(m_socket, this);
}

bool comm::ReadSocket(quint8* buffer, int maximum, quint32* count, int seconds, unsigned* error)
{
    *count = 0;
    LinkLine* line = socketLine();
    if (!line)
        return fail(error, kReadFailed);
    // Without a positive maximum the buffer must hold 241 bytes. The wait applies to each byte
    // anew: 50 bytes at 2 seconds can take nearly 100 seconds.
    const int wanted = maximum <= 0 ? 241 : maximum;
    const qint64 wait = socketWait(seconds);
    while (static_cast<int>(*count) < wanted) {
        const LinkLine::Io io = line->receive(reinterpret_cast<char*>(buffer) + *count, 1, wait);
        switch (io.status) {
        case LinkLine::Io::Ok:
            *count += static_cast<quint32>(io.count);
            break;
        case LinkLine::Io::TimedOut:
            return fail(error, kReadCountWrong);
        case LinkLine::Io::Failed:
            return fail(error, static_cast<unsigned>(io.error));
        case LinkLine::Io::Closed:
        case LinkLine::Io::NoLine:
            return fail(error, kReadFailed);
        }
    }
    return true;
}

bool comm::DrainSocket(unsigned* error)
{
    if (!socketLine())
        return true;
    quint8 scratch[50];
    quint32 count = 0;
    unsigned code = 0;
    // A time-out means that nothing more came and counts as success. One call takes at most 50
    // bytes; a 51st stays on the line.
    if (ReadSocket(scratch, sizeof scratch, &count, 0, &code) || code == kReadCountWrong)
        return true;
    return fail(error, kReadFailed);
}
