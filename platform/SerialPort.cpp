/*
 * Drives a terminal device with non-blocking reads and writes and leaves the waiting to poll, so
 * that time-outs can be applied to it. open() locks the device, puts it in raw mode and picks the
 * control lines: those registered for the device, else the port's own. read() and write() turn the
 * port's time-outs into a deadline on the steady clock and pass waitFor() the time left. Line
 * settings live in the kernel's termios2 and are read back from there. The control-line registry
 * is shared by the whole process under a mutex.
 */
#include "platform/SerialPort.h"

#include "platform/Clock.h"
#include "platform/EndRequest.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

// termios2 and BOTHER come from the kernel's own header; glibc's <termios.h> would clash with
// it, so every terminal call here is an ioctl.
#include <asm/termbits.h>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Port time-outs are given in milliseconds and honoured on the service clock's scale.
qint64 scaledMicroseconds(qint64 milliseconds)
{
    if (milliseconds <= 0)
        return 0;
    const auto us = static_cast<qint64>(
        std::llround(static_cast<double>(milliseconds) * 1000.0 * Clock::scale()));
    // A positive time-out stays at least 1, since waitFor takes 0 as "do not wait". 1000 ms at a
    // scale of 0.5 gives 500000.
    return std::max<qint64>(1, us);
}

struct StandardRate
{
    quint32 rate;
    tcflag_t code;
};

// Serves both directions: rate to code when setting, code to rate when reading back. A rate left
// out here still works, through BOTHER.
constexpr StandardRate kStandardRates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

std::optional<tcflag_t> standardCode(quint32 rate)
{
    for (const auto& r : kStandardRates)
        if (r.rate == rate)
            return r.code;
    return std::nullopt;
}

std::optional<quint32> standardRate(tcflag_t code)
{
    for (const auto& r : kStandardRates)
        if (r.code == code)
            return r.rate;
    return std::nullopt;
}

// Waits for `events` on fd. Returns 1 when ready, 0 on time-out, -1 with errno on failure;
// a hung-up line with nothing left to read is EIO. A negative wait blocks.
int waitFor(int fd, short events, qint64 microseconds)
{
    pollfd p{fd, events, 0};
    for (;;) {
        // Rebuilt on each pass because an interrupted wait shortens `microseconds`. 1500000
        // becomes 1 s and 500000000 ns; a negative value leaves the pointer null, which sets no
        // limit.
        timespec ts{};
        timespec* timeout = nullptr;
        if (microseconds >= 0) {
            ts.tv_sec = static_cast<time_t>(microseconds / 1000000);
            ts.tv_nsec = static_cast<long>((microseconds % 1000000) * 1000);
            timeout = &ts;
        }
        const auto started = SteadyClock::now();
        const int n = pollUnlessEnding(p, timeout);
        if (n < 0 && errno == EINTR) {
            // Takes the time already waited off the rest, so repeated signals cannot stretch the
            // time-out.
            if (microseconds >= 0) {
                const auto spent = std::chrono::duration_cast<std::chrono::microseconds>(
                                       SteadyClock::now() - started)
                                       .count();
                microseconds = std::max<qint64>(0, microseconds - spent);
            }
            continue;
        }
        if (n < 0)
            return -1;
        if (n == 0)
            return 0;
        // Tested before the hang-up bits: a line that hung up with bytes still unread reports
        // both, and those bytes must be read first.
        if (p.revents & events)
            return 1;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            errno = (p.revents & POLLNVAL) ? EBADF : EIO;
            return -1;
        }
        return 1;
    }
}

qint64 remainingMicroseconds(SteadyClock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - SteadyClock::now())
            .count();
    return std::max<qint64>(0, left);
}

// The control lines of a real port, through the modem-status ioctls.
class DeviceModemLines final : public SerialPort::ModemLines
{
public:
    explicit DeviceModemLines(int fd) : m_fd(fd) {}
    int setDtr(bool on) override { return setBit(TIOCM_DTR, on); }
    int setRts(bool on) override { return setBit(TIOCM_RTS, on); }
    int readCarrier(bool* present) override
    {
        int bits = 0;
        if (::ioctl(m_fd, TIOCMGET, &bits) < 0)
            return errno;
        *present = (bits & TIOCM_CD) != 0;
        return 0;
    }

private:
    int setBit(int bit, bool on)
    {
        // TIOCMBIS and TIOCMBIC raise or drop just the given bit, so setting DTR leaves RTS as it
        // was and needs no read beforehand.
        return ::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &bit) < 0 ? errno : 0;
    }
    // Borrowed from the SerialPort, which closes it.
    int m_fd;
};

// Resolves symbolic links, so that a link and the device it points to share one registry key. A
// path that does not exist has no canonical form and is used as given.
QString canonicalDevice(const QString& device)
{
    const QString canonical = QFileInfo(device).canonicalFilePath();
    return canonical.isEmpty() ? device : canonical;
}

struct ModemLinesRegistry
{
    QMutex mutex;
    QHash<QString, std::shared_ptr<SerialPort::ModemLines>> byDevice;
};

// Built on first use, so setModemLines may be called at any point of the program's start.
ModemLinesRegistry& registry()
{
    static ModemLinesRegistry r;
    return r;
}

// Returns false in every case, so a caller can store the code and leave in one statement. `error`
// may be null.
bool fail(int* error, int code)
{
    if (error)
        *error = code;
    return false;
}

} // namespace

void SerialPort::setModemLines(const QString& device, std::shared_ptr<ModemLines> lines)
{
    auto& r = registry();
    QMutexLocker lock(&r.mutex);
    if (lines)
        r.byDevice.insert(canonicalDevice(device), std::move(lines));
    else
        r.byDevice.remove(canonicalDevice(device));
}

// Changes only the raw-mode flags; speed, character size and parity stay as they are on the
// descriptor.
bool SerialPort::makeRaw(int fd, int* error)
{
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) < 0)
        return fail(error, errno);
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CREAD turns the receiver on. CLOCAL ignores the carrier line, so a modem dropping it does
    // not hang up the terminal.
    t.c_cflag |= CREAD | CLOCAL;
    // With both at 0 a read never waits for bytes and may return 0 when there are none. Reads
    // therefore poll first, and 0 after a ready poll can be taken as a hang-up.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::ioctl(fd, TCSETS2, &t) < 0)
        return fail(error, errno);
    return true;
}

SerialPort::SerialPort() = default;

SerialPort::~SerialPort()
{
    close();
}

bool SerialPort::open(const QString& device, int* error)
{
    // Whatever was open is given up first, also when the new open then fails.
    close();
    if (device.isEmpty())
        return fail(error, ENOENT);
    const QByteArray path = QFile::encodeName(device);
    // O_NONBLOCK keeps the open from waiting for carrier and later reads and writes from blocking.
    // O_NOCTTY keeps the port from becoming the controlling terminal. O_CLOEXEC keeps it out of
    // started programs, where an inherited copy would hold the lock after close().
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(error, errno);
    // The code is passed by value, so errno is already saved when ::close runs and may change it.
    auto reject = [&](int code) {
        ::close(fd);
        return fail(error, code);
    };
    if (!::isatty(fd))
        return reject(ENOTTY);
    // TIOCEXCL keeps other users out; root passes it, so an advisory lock keeps every other
    // holder out as well, our own second link object included.
    if (::flock(fd, LOCK_EX | LOCK_NB) < 0)
        return reject(errno == EWOULDBLOCK ? EBUSY : errno);
    if (::ioctl(fd, TIOCEXCL) < 0)
        return reject(errno);

    int code = 0;
    if (!makeRaw(fd, &code))
        return reject(code);

    // Members are set only once every step that can fail has passed, which is what leaves the port
    // closed after a failed open.
    m_fd = fd;
    m_device = device;
    // Each open starts from the default time-outs, so setTimeouts must come after open().
    m_timeouts = Timeouts{};
    {
        auto& r = registry();
        QMutexLocker lock(&r.mutex);
        // The copied shared_ptr keeps these lines alive for this port even if the registry entry
        // is replaced or removed later.
        m_lines = r.byDevice.value(canonicalDevice(device));
    }
    if (!m_lines)
        m_lines = std::make_shared<DeviceModemLines>(fd);
    return true;
}

void SerialPort::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    // Dropped along with the descriptor, because DeviceModemLines holds its number and the system
    // may give that number to another file.
    m_lines.reset();
    m_device.clear();
}

bool SerialPort::setSettings(quint32 baudRate, Parity parity, int stopBits, int dataBits,
                             int* error)
{
    if (m_fd < 0)
        return fail(error, EBADF);
    if (baudRate == 0 || dataBits < 5 || dataBits > 8)
        return fail(error, EINVAL);
    // Starts from the current settings, so the raw mode set by open() survives.
    termios2 t{};
    if (::ioctl(m_fd, TCGETS2, &t) < 0)
        return fail(error, errno);
    // Clears the input speed field too; left at zero, it makes the input speed follow the output
    // speed.
    t.c_cflag &=
        ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT) | CSIZE | PARENB | PARODD | CSTOPB);
    // 9600 is in the table and gives B9600; 250000 is not, so BOTHER tells the kernel to take the
    // number from c_ospeed.
    if (const auto code = standardCode(baudRate)) {
        t.c_cflag |= *code;
    } else {
        t.c_cflag |= BOTHER;
    }
    t.c_ispeed = baudRate;
    t.c_ospeed = baudRate;
    static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    // The check above keeps the index within 0 to 3: 8 data bits give sizes[3], CS8.
    t.c_cflag |= sizes[dataBits - 5];
    if (parity != Parity::None)
        t.c_cflag |= PARENB | (parity == Parity::Odd ? PARODD : 0);
    if (stopBits != 1)
        t.c_cflag |= CSTOPB;
    if (::ioctl(m_fd, TCSETS2, &t) < 0)
        return fail(error, errno);
    return true;
}

bool SerialPort::settings(quint32* baudRate, Parity* parity, int* stopBits, int* dataBits,
                          int* error) const
{
    if (m_fd < 0)
        return fail(error, EBADF);
    return readSettings(m_fd, baudRate, parity, stopBits, dataBits, error);
}

bool SerialPort::readSettings(int fd, quint32* baudRate, Parity* parity, int* stopBits,
                              int* dataBits, int* error)
{
    // Each output pointer may be null when the caller does not need that value.
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) < 0)
        return fail(error, errno);
    const tcflag_t code = t.c_cflag & CBAUD;
    // A code outside the table falls back to the speed number the kernel reports.
    if (baudRate)
        *baudRate = code == BOTHER ? t.c_ospeed : standardRate(code).value_or(t.c_ospeed);
    if (parity)
        *parity = !(t.c_cflag & PARENB)  ? Parity::None
                  : (t.c_cflag & PARODD) ? Parity::Odd
                                         : Parity::Even;
    if (stopBits)
        *stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
    if (dataBits) {
        switch (t.c_cflag & CSIZE) {
        case CS5:
            *dataBits = 5;
            break;
        case CS6:
            *dataBits = 6;
            break;
        case CS7:
            *dataBits = 7;
            break;
        default:
            *dataBits = 8;
            break;
        }
    }
    return true;
}

bool SerialPort::waitReadable(qint64 microseconds, int* error)
{
    if (m_fd < 0)
        return fail(error, EBADF);
    const int r = waitFor(m_fd, POLLIN, microseconds);
    if (r < 0)
        return fail(error, errno);
    // A time-out also returns false, so the cleared error is what tells it from a failure.
    if (error)
        *error = 0;
    return r > 0;
}

bool SerialPort::readWithin(char* buffer, int count, qint64 microseconds, int* got, int* error)
{
    *got = 0;
    if (m_fd < 0)
        return fail(error, EBADF);
    if (count <= 0)
        return true;
    const int r = waitFor(m_fd, POLLIN, microseconds);
    if (r < 0)
        return fail(error, errno);
    // A time-out is success with `*got` at 0.
    if (r == 0)
        return true;
    const ssize_t n = ::read(m_fd, buffer, static_cast<size_t>(count));
    if (n > 0) {
        *got = static_cast<int>(n);
        return true;
    }
    // A terminal in raw mode that polls readable and reads nothing has been hung up.
    if (n == 0)
        return fail(error, EIO);
    // The bytes the poll saw are gone again; the call ends with nothing read and does not wait out
    // the rest.
    if (errno == EAGAIN || errno == EINTR)
        return true;
    return fail(error, errno);
}

bool SerialPort::read(char* buffer, int count, int* got, int* error)
{
    *got = 0;
    if (m_fd < 0)
        return fail(error, EBADF);
    if (count <= 0)
        return true;
    const Timeouts& t = m_timeouts;

    if (t.readInterval == kReturnAtOnce) {
        // Returns what has arrived; waits at most the total time-out for the first byte.
        const qint64 multiplier =
            t.readTotalMultiplier == kReturnAtOnce ? 0 : t.readTotalMultiplier;
        const qint64 total = multiplier * count + t.readTotalConstant;
        return readWithin(buffer, count, scaledMicroseconds(total), got, error);
    }

    // Multiplied in 64 bits, as both factors can be large. With a multiplier of 2 and a constant
    // of 1000, 50 bytes get 1100 ms.
    const qint64 total = static_cast<qint64>(t.readTotalMultiplier) * count + t.readTotalConstant;
    const bool hasDeadline = total > 0;
    const auto deadline = SteadyClock::now() + std::chrono::microseconds(scaledMicroseconds(total));
    while (*got < count) {
        qint64 wait = hasDeadline ? remainingMicroseconds(deadline) : -1;
        // The interval counts only after the first byte and starts anew with each chunk; the
        // shorter of interval and remaining total applies. With neither limit set, the wait stays
        // -1 and blocks.
        if (*got > 0 && t.readInterval > 0) {
            const qint64 interval = scaledMicroseconds(t.readInterval);
            wait = wait < 0 ? interval : std::min(wait, interval);
        }
        const int r = waitFor(m_fd, POLLIN, wait);
        if (r < 0)
            return fail(error, errno);
        if (r == 0)
            return true;
        const ssize_t n = ::read(m_fd, buffer + *got, static_cast<size_t>(count - *got));
        if (n > 0)
            *got += static_cast<int>(n);
        else if (n == 0)
            return fail(error, EIO);
        else if (errno != EAGAIN && errno != EINTR)
            return fail(error, errno);
        else if (hasDeadline && remainingMicroseconds(deadline) == 0)
            return true;
    }
    return true;
}

bool SerialPort::write(const char* data, int count, int* written, int* error)
{
    *written = 0;
    if (m_fd < 0)
        return fail(error, EBADF);
    const qint64 total = static_cast<qint64>(m_timeouts.writeTotalMultiplier) * count +
                         m_timeouts.writeTotalConstant;
    const bool hasDeadline = total > 0;
    const auto deadline = SteadyClock::now() + std::chrono::microseconds(scaledMicroseconds(total));
    // Writes first and waits only when the port takes no more. After the deadline the wait is 0,
    // so the call fails only if there is still no room. `*written` then holds the part that was
    // accepted.
    while (*written < count) {
        const ssize_t n = ::write(m_fd, data + *written, static_cast<size_t>(count - *written));
        if (n > 0) {
            *written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return fail(error, errno);
        const int r = waitFor(m_fd, POLLOUT, hasDeadline ? remainingMicroseconds(deadline) : -1);
        if (r < 0)
            return fail(error, errno);
        if (r == 0)
            return fail(error, ETIMEDOUT);
    }
    return true;
}

bool SerialPort::drainOutput(int* error)
{
    if (m_fd < 0)
        return fail(error, EBADF);
    // No byte count is known here, so the multiplier plays no part. A constant of 0 waits without
    // limit.
    const qint64 total = m_timeouts.writeTotalConstant;
    const auto deadline = SteadyClock::now() + std::chrono::microseconds(scaledMicroseconds(total));
    // Asks for the queue length every millisecond, because a blocking drain would have no
    // time-out.
    for (;;) {
        int queued = 0;
        if (::ioctl(m_fd, TIOCOUTQ, &queued) < 0)
            return fail(error, errno);
        if (queued <= 0)
            return true;
        if (total > 0 && remainingMicroseconds(deadline) == 0)
            return fail(error, ETIMEDOUT);
        ::usleep(1000);
    }
}

bool SerialPort::purge(bool input, bool output, int* error)
{
    if (m_fd < 0)
        return fail(error, EBADF);
    if (!input && !output)
        return true;
    const int queue = input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH;
    if (::ioctl(m_fd, TCFLSH, queue) < 0)
        return fail(error, errno);
    return true;
}

bool SerialPort::bytesWaiting(int* count, int* error) const
{
    if (m_fd < 0)
        return fail(error, EBADF);
    int n = 0;
    if (::ioctl(m_fd, FIONREAD, &n) < 0)
        return fail(error, errno);
    *count = n;
    return true;
}

bool SerialPort::setDtr(bool on, int* error)
{
    if (m_fd < 0)
        return fail(error, EBADF);
    // m_lines is set whenever m_fd is, as open() and close() change them together, so the check
    // above covers the pointer too.
    const int code = m_lines->setDtr(on);
    return code == 0 ? true : fail(error, code);
}

bool SerialPort::setRts(bool on, int* error)
{
    if (m_fd < 0)
        return fail(error, EBADF);
    const int code = m_lines->setRts(on);
    return code == 0 ? true : fail(error, code);
}

bool SerialPort::carrierDetect(bool* present, int* error)
{
    if (m_fd < 0)
        return fail(error, EBADF);
    // `*present` is written only on success, even if the lines object fills in a value and then
    // reports an error.
    bool value = false;
    const int code = m_lines->readCarrier(&value);
    if (code != 0)
        return fail(error, code);
    *present = value;
    return true;
}

} // namespace platform
