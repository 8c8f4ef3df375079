/*
 * Manages the lines of a link object: opening, sharing and closing them, setting up the serial
 * port and discarding stale input. Two objects can hold one SharedLine, which knows its owner;
 * closing goes through release, which passes the caller along so that ownership decides. The
 * serial functions fetch the port afresh on each call and return true without one. Errors of the
 * system calls pass through fail, which accepts a null error pointer.
 */
#include "link/comm.h"

#include "link/SerialLine.h"
#include "link/TcpLine.h"
#include "platform/Clock.h"
#include "platform/SiteSettings.h"
#include "platform/StringTable.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cmath>

using platform::Clock;
using platform::SerialPort;

comm::comm() = default;
comm::~comm() = default;

// --- The line and its holders

bool comm::release(std::shared_ptr<SharedLine>& slot, const void* holder)
{
    // A holder that is not the owner only lets go; the owner's line stays open.
    if (slot)
        slot->close(holder);
    // Drops this object's reference in either case; the SharedLine itself goes away with its last
    // holder.
    slot.reset();
    return true;
}

bool comm::share(std::shared_ptr<SharedLine>& slot, std::shared_ptr<SharedLine>& from, comm* to,
                 bool takeOwnership)
{
    // Tested before anything is released, so a failed share leaves the present line of this object
    // untouched.
    if (!from || !from->isOpen())
        return false;
    // Both already hold this line. Releasing it here would close it for both if this object were
    // the owner, so at most the ownership moves.
    if (slot == from) {
        if (takeOwnership)
            slot->setOwner(to);
        return true;
    }
    release(slot, to);
    slot = from;
    if (takeOwnership)
        slot->setOwner(to);
    return true;
}

bool comm::SharePortOf(comm& holder, bool takeOwnership)
{
    return share(m_port, holder.m_port, this, takeOwnership);
}

bool comm::ShareSocketOf(comm& holder, bool takeOwnership)
{
    return share(m_socket, holder.m_socket, this, takeOwnership);
}

bool comm::HasPort() const
{
    // Holding a line is not enough: its owner may have closed it while this object still keeps the
    // reference.
    return m_port && m_port->isOpen();
}

bool comm::HasSocket() const
{
    return m_socket && m_socket->isOpen();
}

bool comm::OwnsPort() const
{
    return HasPort() && m_port->isOwner(this);
}

bool comm::OwnsSocket() const
{
    return HasSocket() && m_socket->isOwner(this);
}

QString comm::PortDevice() const
{
    const SerialPort* port = serialPort();
    return port ? port->device() : QString();
}

SerialPort* comm::serialPort() const
{
    LinkLine* line = m_port ? m_port->line() : nullptr;
    return line ? line->serialPort() : nullptr;
}

bool comm::SocketPeer(QString* address, quint16* port) const
{
    // Without a socket the cast gets a null pointer and gives null, which the test below turns
    // into false.
    const auto* tcp = dynamic_cast<const TcpLine*>(socketLine());
    quint32 far = 0;
    if (!tcp || !tcp->peer(&far, port))
        return false;
    *address = QStringLiteral("%1.%2.%3.%4").arg(far >> 24).arg((far >> 16) & 0xFF).arg((far >> 8) & 0xFF).arg(far & 0xFF);
    return true;
}

LinkLine* comm::socketLine() const
{
    return m_socket ? m_socket->line() : nullptr;
}

LinkLine* comm::activeLine() const
{
    // The serial line takes precedence; the socket is used when the port slot is empty or has no
    // line.
    if (LinkLine* line = m_port ? m_port->line() : nullptr)
        return line;
    return socketLine();
}

qint64 comm::scaledWait(qint64 microseconds)
{
    const auto us = std::llround(static_cast<double>(microseconds) * Clock::scale());
    // 1000 microseconds at a scale of 0.0001 round to 0 and are raised to 1.
    return std::max<qint64>(1, us);
}

// --- Serial port

namespace {

// "\\.\COM12" is how the name of a port above 9 was spelled for the system; the port is COM12.
QString withoutDevicePrefix(QString name)
{
    static const QString prefix = QStringLiteral("\\\\.\\");
    if (name.startsWith(prefix))
        name.remove(0, prefix.size());
    return name;
}

// The device of a port name; empty when nothing maps it.
QString deviceOf(const QString& portName)
{
    const QString name = withoutDevicePrefix(portName.trimmed());
    if (name.isEmpty())
        return {};
    if (name.contains(QLatin1Char('/')))
        return name;
    const QString device = platform::SiteSettings(QDir::currentPath()).portDevice(name);
    // Getting the name itself back counts as not mapped, which OpenPort reports as ENODEV.
    return device == name ? QString() : device;
}

bool equalsText(const QString& value, unsigned id)
{
    const QString text = platform::LoadString(id);
    // An empty table text matches nothing; otherwise an empty setting would count as even parity
    // when the string is absent.
    return !text.isEmpty() && value == text;
}

} // namespace

bool comm::OpenPort(const QString& portName, unsigned* error)
{
    // Goes before the open, so that reopening the same device does not collide with a port this
    // object still owns.
    release(m_port, this);
    const QString device = deviceOf(portName);
    if (device.isEmpty())
        return fail(error, ENODEV);
    int code = 0;
    auto line = SerialLine::open(device, &code);
    if (!line)
        return fail(error, static_cast<unsigned>(code));
    m_port = std::make_shared<SharedLine>(std::move(line), this);
    return true;
}

bool comm::ClosePort(unsigned*)
{
    return release(m_port, this);
}

SerialPort::Parity comm::ParityFromText(const QString& parity)
{
    if (equalsText(parity, kParityEven))
        return SerialPort::Parity::Even;
    if (equalsText(parity, kParityOdd))
        return SerialPort::Parity::Odd;
    return SerialPort::Parity::None;
}

bool comm::SetPortSettings(quint32 baudRate, const QString& parity, int stopBits, quint8 dataBits,
                           unsigned* error)
{
    SerialPort* port = serialPort();
    if (!port)
        return true;
    int code = 0;
    if (!port->setSettings(baudRate, ParityFromText(parity), stopBits == 1 ? 1 : 2, dataBits,
                           &code))
        return fail(error, static_cast<unsigned>(code));
    return true;
}

bool comm::SetPortTimeouts(quint32 milliseconds, unsigned*)
{
    if (SerialPort* port = serialPort()) {
        SerialPort::Timeouts t;
        t.readInterval = 1000;
        // With a multiplier of 0 the limit does not grow with the size of the request: one byte
        // and 200 bytes get the same total time.
        t.readTotalMultiplier = 0;
        t.readTotalConstant = milliseconds;
        t.writeTotalMultiplier = 0;
        t.writeTotalConstant = milliseconds;
        port->setTimeouts(t);
    }
    return true;
}

bool comm::IsCarrierPresent(bool* carrier, unsigned* error)
{
    SerialPort* port = serialPort();
    // True here means that no call failed, not that a carrier exists; callers have to look at the
    // flag.
    if (!port) {
        *carrier = false;
        return true;
    }
    int code = 0;
    if (!port->carrierDetect(carrier, &code))
        return fail(error, static_cast<unsigned>(code));
    return true;
}

bool comm::SetDtrRts(bool dtr, bool rts, unsigned* error)
{
    SerialPort* port = serialPort();
    if (!port)
        return true;
    int code = 0;
    // RTS is left alone when DTR fails, and a failing RTS leaves DTR already changed.
    if (!port->setDtr(dtr, &code) || !port->setRts(rts, &code))
        return fail(error, static_cast<unsigned>(code));
    return true;
}

bool comm::PulseDtr(unsigned* error)
{
    SerialPort* port = serialPort();
    if (!port)
        return true;
    int code = 0;
    if (!port->setDtr(false, &code))
        return fail(error, static_cast<unsigned>(code));
    // Holds DTR low long enough for the other side to notice the drop. If raising it fails
    // afterwards, the line stays low.
    Clock::pause(600);
    if (!port->setDtr(true, &code))
        return fail(error, static_cast<unsigned>(code));
    return true;
}

bool comm::Drain(int reads, unsigned* error)
{
    LinkLine* line = m_port ? m_port->line() : nullptr;
    return line ? quietDrain(line, reads, error) : true;
}

bool comm::drainLine(int reads, unsigned* error)
{
    LinkLine* line = activeLine();
    return line ? quietDrain(line, reads, error) : true;
}

bool comm::quietDrain(LinkLine* line, int reads, unsigned* error)
{
    // Each read waits about a millisecond for one byte; the port's own time-outs stay as
    // they are.
    const qint64 wait = scaledWait(1000);
    // The lower limit gives a silent line time to start sending: a request for 20 reads still
    // makes 100. The number is also the upper limit on a line that keeps talking.
    const int total = std::max(reads, 100);
    bool received = false;
    int quiet = 0;
    for (int i = 0; i < total; ++i) {
        char byte;
        const LinkLine::Io io = line->receive(&byte, 1, wait);
        // A time-out is the normal result of an empty read and counts as silence; other states end
        // the drain.
        if (io.status != LinkLine::Io::Ok && io.status != LinkLine::Io::TimedOut)
            return fail(error, kReadFailed);
        if (io.count > 0) {
            received = true;
            // Empty reads count only in an unbroken run after data. If the last byte comes in the
            // 10th read, the 41st empty one, read 51, ends the loop.
            quiet = 0;
        } else if (received && ++quiet > 40) {
            break;
        }
    }
    return true;
}

bool comm::FlushPort(unsigned* error)
{
    SerialPort* port = serialPort();
    int code = 0;
    if (port && !port->drainOutput(&code))
        return fail(error, static_cast<unsigned>(code));
    return true;
}

bool comm::PortBytesWaiting(int* count, unsigned* error)
{
    *count = 0;
    // The line's own count: it holds bytes of the port's last read as well.
    LinkLine* line = m_port ? m_port->line() : nullptr;
    int code = 0;
    // Without a line the count keeps the 0 set above and the call succeeds.
    if (line && !line->bytesWaiting(count, &code))
        return fail(error, static_cast<unsigned>(code));
    return true;
}
