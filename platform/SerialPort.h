#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

namespace platform {

// A serial port on termios, with the blocking contract of a Win32 comm handle: reads and writes
// give up after the port's time-outs, settings and control lines live in the port. Every
// failure returns false with the errno value in `error`.
class SerialPort
{
public:
    // The port's time-outs in milliseconds, with the Win32 meaning: a read gives up when
    // `readInterval` passes between two bytes or `readTotalMultiplier` x count +
    // `readTotalConstant` passes in all; 0 means no such limit. An interval of kReturnAtOnce
    // returns what has arrived, after waiting at most the total time-out for the first byte.
    struct Timeouts
    {
        quint32 readInterval = 1000;
        quint32 readTotalMultiplier = 0;
        quint32 readTotalConstant = 1000;
        quint32 writeTotalMultiplier = 0;
        quint32 writeTotalConstant = 1000;

        bool operator==(const Timeouts&) const = default;
    };
    static constexpr quint32 kReturnAtOnce = 0xFFFFFFFFu;

    enum class Parity
    {
        None,
        Odd,
        Even
    };

    // The modem control lines of a port. A pseudo-terminal has none, so a test can stand a
    // simulated modem in for a device path (setModemLines) and answer DTR, RTS and carrier.
    class ModemLines
    {
    public:
        virtual ~ModemLines() = default;
        // Each returns 0 or an errno value.
        virtual int setDtr(bool on) = 0;
        virtual int setRts(bool on) = 0;
        virtual int readCarrier(bool* present) = 0;
    };
    // Ports opened on `device` from now on use `lines`; null restores the port's own lines.
    static void setModemLines(const QString& device, std::shared_ptr<ModemLines> lines);

    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens an existing terminal device for reading and writing, for this holder alone (a
    // second open of the same device, by any process, fails with EBUSY), in raw mode.
    // ENOTTY when the device is not a terminal. A failed open leaves the port closed.
    bool open(const QString& device, int* error);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    QString device() const { return m_device; }

    // Raw mode on any terminal descriptor: no echo, no line editing, no character mapping.
    static bool makeRaw(int fd, int* error);
    // The settings of any terminal descriptor.
    static bool readSettings(int fd, quint32* baudRate, Parity* parity, int* stopBits,
                             int* dataBits, int* error);

    // Any positive rate; rates without a Bnnn constant are set through BOTHER.
    bool setSettings(quint32 baudRate, Parity parity, int stopBits, int dataBits, int* error);
    bool settings(quint32* baudRate, Parity* parity, int* stopBits, int* dataBits,
                  int* error) const;

    Timeouts timeouts() const { return m_timeouts; }
    void setTimeouts(const Timeouts& timeouts) { m_timeouts = timeouts; }

    // Reads up to `count` bytes under the port's time-outs; `*got` may be less on a time-out,
    // which is not a failure. A hung-up line fails with EIO.
    bool read(char* buffer, int count, int* got, int* error);
    // Waits at most `microseconds` for the first byte, then takes what has arrived.
    bool readWithin(char* buffer, int count, qint64 microseconds, int* got, int* error);
    // Writes under the write time-outs; a time-out fails with ETIMEDOUT, `*written` set.
    bool write(const char* data, int count, int* written, int* error);
    // True when a byte waits, within `microseconds`; false on time-out (error 0) or failure.
    bool waitReadable(qint64 microseconds, int* error);

    // Waits until the written bytes have left the port (at most the write time-out).
    bool drainOutput(int* error);
    // Discards bytes received or waiting to be sent.
    bool purge(bool input, bool output, int* error);
    bool bytesWaiting(int* count, int* error) const;

    bool setDtr(bool on, int* error);
    bool setRts(bool on, int* error);
    bool carrierDetect(bool* present, int* error);

private:
    int m_fd = -1;
    QString m_device;
    Timeouts m_timeouts;
    std::shared_ptr<ModemLines> m_lines;
};

} // namespace platform
