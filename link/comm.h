#pragma once

#include "link/FrameCodec.h"
#include "link/FunctionAddress.h"
#include "link/FunctionRecord.h"
#include "link/LinkLine.h"
#include "link/ReplyParser.h"
#include "link/ScreenText.h"
#include "link/SharedLine.h"
#include "platform/SerialPort.h"

#include <QByteArray>
#include <QString>
#include <memory>

// The link object through which the program reaches a controller. It holds at most one serial
// port and one TCP connection; whatever sends or receives uses the serial port when one is
// open, else the socket. Every operation blocks the calling thread and reports failure as false
// with a code in `error`: a message id of the string table (63001 and up) or, for a failing
// system call, its errno value. Operations that only make sense on a serial port succeed
// without doing anything when none is open.
class comm
{
public:
    // Message ids of the transports.
    static constexpr unsigned kWriteFailed = 63001;
    static constexpr unsigned kWriteCountWrong = 63002;
    static constexpr unsigned kReadFailed = 63003;
    static constexpr unsigned kReadCountWrong = 63004;
    static constexpr unsigned kLineTooLong = 63022;
    static constexpr unsigned kEscapeFailed = 63031;
    static constexpr unsigned kHangUpFailed = 63032;
    static constexpr unsigned kModemInitFailed = 63066;
    static constexpr unsigned kDialFailed = 63068;
    static constexpr unsigned kLinefeedReceived = 63520;
    // Message ids of the transactions.
    static constexpr unsigned kDone = 1;                 // a binary request that succeeded
    static constexpr unsigned kFunctionNotReturned = 63000; // also the base of status codes
    static constexpr unsigned kBadAcknowledge = 63005;
    static constexpr unsigned kNoConsoleForm = 63021;
    // String-table ids of the parity texts that SetPortSettings recognises.
    static constexpr unsigned kParityEven = 61447;
    static constexpr unsigned kParityOdd = 61448;

    // Longest address or port text ConnectTcp takes; longer ones are refused, not cut.
    static constexpr int kMaxTcpText = 240;
    // How long a TCP connect may block before it gives up, as a Winsock connect does.
    static constexpr int kConnectTimeoutMs = 21000;
    // Longest number ModemDial sends.
    static constexpr int kMaxDialLength = 30;

    comm();
    // Closes nothing: the owner closes the line first. A line no holder keeps any more is
    // released with its last holder.
    ~comm();
    comm(const comm&) = delete;
    comm& operator=(const comm&) = delete;

    // --- Serial port
    // A "COMn" name maps to its device through [Ports] of "Site.ini" in the current folder; a
    // name holding a '/' is a device path. A name that maps to nothing fails with ENODEV, a
    // device that is not a terminal with ENOTTY, a port that another holder has open with
    // EBUSY. A failed open leaves no port open.
    bool OpenPort(const QString& portName, unsigned* error);
    // Closes the port when this object owns it; a holder that shares another's port only lets
    // go of it and leaves it open for its owner. Always true.
    bool ClosePort(unsigned* error);
    // Parity: the text of string 61447 is even, of 61448 odd, anything else none. Stop bits:
    // 1 is one, any other value two.
    bool SetPortSettings(quint32 baudRate, const QString& parity, int stopBits, quint8 dataBits,
                         unsigned* error);
    // The parity a text of the settings names, as SetPortSettings reads it.
    static platform::SerialPort::Parity ParityFromText(const QString& parity);
    bool SetPortTimeouts(quint32 milliseconds, unsigned* error);
    bool IsCarrierPresent(bool* carrier, unsigned* error);
    bool SetDtrRts(bool dtr, bool rts, unsigned* error);
    bool PulseDtr(unsigned* error);
    // Discards incoming bytes: `reads` one-byte reads of about 1 ms (at least 100), ending
    // early once more than 40 empty reads follow received data.
    bool Drain(int reads, unsigned* error);

    // --- TCP
    // A dotted IPv4 address and a decimal port (1 to 65535). Bad texts fail with
    // ENAMETOOLONG (longer than 240), EADDRNOTAVAIL (not an address) or EINVAL (not a port);
    // nothing is left open after a failure.
    bool ConnectTcp(const QString& address, const QString& port, unsigned* error);
    // As ClosePort, for the socket.
    bool CloseTcp(unsigned* error);
    // Reads up to `maximum` bytes (0: 241), one at a time, each waited for at most `seconds`.
    // A wait that expires fails with 63004, a peer that closed with 63003 at once, a socket
    // error with its errno; `count` and the buffer hold what was read in every case.
    bool ReadSocket(quint8* buffer, int maximum, quint32* count, int seconds, unsigned* error);
    // Discards what the socket holds (up to 50 bytes); a quiet socket is drained, not failed.
    bool DrainSocket(unsigned* error);

    // --- Both transports
    // No line, or a failing write: 63001; fewer bytes written than the text has: 63002.
    bool WriteText(const char* text, unsigned* error);
    // One line up to CR, appended to `line` (NUL read as a blank, at most 239 characters:
    // 63022). `length` is the number of characters before the CR. A read failure is 63003, a
    // byte that does not come in time 63004; with `checkLinefeed`, an LF right after the CR
    // fails with 63520. Serial reads wait by the port time-outs; socket reads 5 s for each of
    // the first two bytes and 2 s for every later one.
    bool ReadLine(QByteArray* line, int* length, bool checkLinefeed, unsigned* error);

    // --- Hayes modem dialogue (every command ends with CR)
    bool ModemFactoryReset(unsigned* error);
    bool ModemNumericMode(unsigned* error);
    // A control character in the init string is refused with 63066 before anything is sent.
    bool ModemInit(const QString& initString, unsigned* error);
    // The number is cut to 30 characters; digits, dial modifiers and the blanks, dashes and
    // brackets of a written number only, else 63068 before anything is sent.
    bool ModemDial(const QString& number, unsigned* error);
    bool ModemReadResult(QByteArray* result, unsigned* error);
    bool ModemEscape(int attempts, unsigned* error);
    bool ModemHangUp(int attempts, unsigned* error);
    bool SelectFenlaskPort(unsigned* error);

    // --- Transactions
    // One request to the controller, in the protocol that `protocol` names (see
    // ControllerProtocol), the reply filled into `record`. 1 on success, 0 on failure, with
    // the message id: 1 after a binary success, 0 after an accepted console answer. Binary
    // requests are tried `attempts` times; `checkAddress` asks for the address echo on reads.
    int Transact(quint8 command, quint8 fieldMask, FunctionRecord* record,
                 const QString& version, const QString& model, int protocol, int attempts,
                 bool checkAddress, unsigned* messageId);
    // The same for an address that may name another subsystem of the controller LAN: below
    // firmware "5.00" (outside the QM5 family) that subsystem is selected first and left again
    // afterwards, and the record's address loses its subsystem prefix.
    int TransactOnSubsystem(quint8 command, quint8 fieldMask, FunctionRecord* record,
                            const QString& version, const QString& model, int protocol,
                            int attempts, bool checkAddress, unsigned* messageId);

    // The frame codec and the screen parser, as the link's own operations; they touch no line.
    static quint16 Crc16(const quint8* data, int count, quint8 out[2])
    {
        return FrameCodec::Crc16(data, count, out);
    }
    static bool EncodeValueText(const QString& value, QString* out, const QString& model)
    {
        return FrameCodec::EncodeValueText(value, out, model);
    }
    static bool EncodeAddress(const QString& address, FunctionAddress::Wire* out,
                              const QString& model)
    {
        return FunctionAddress::EncodeAddress(address, out, model);
    }
    static bool DecodeAddress(const FunctionAddress::Wire& in, QString* out, const QString& model)
    {
        return FunctionAddress::DecodeAddress(in, out, model);
    }
    static bool ParseReply(quint8 command, quint8 mask, quint8* payload, qsizetype size,
                           FunctionRecord& record, const QString& model)
    {
        return ReplyParser::ParseReply(command, mask, payload, size, record, model);
    }
    static int ParseScreenText(quint8 command, quint8 mask, QString* line, FunctionRecord& record,
                               const QString& model)
    {
        return ScreenText::ParseScreenText(command, mask, line, record, model);
    }

    // --- Raw transfer for the protocol layers
    // On the serial port when one is open, else on the socket; NoLine without either.
    LinkLine::Io SendBytes(const char* data, int count);
    // `count` bytes: on the serial port in one read under the port time-outs, gathered at the
    // line speed rather than woken for byte by byte (fewer bytes after a time-out come back
    // as Ok with a short count, nothing as TimedOut), on the socket
    // one byte at a time with `socketSecondsPerByte` for each (a wait that expires is
    // TimedOut with the count so far, a peer that closed Closed).
    LinkLine::Io ReceiveBytes(char* buffer, int count, int socketSecondsPerByte);
    // Waits until the serial port has sent what was written; true without a serial port.
    bool FlushPort(unsigned* error);
    // Bytes received and not yet read on the serial port (0 without one).
    bool PortBytesWaiting(int* count, unsigned* error);

    // --- The line and its holders
    bool HasPort() const;
    bool HasSocket() const;
    bool OwnsPort() const;
    bool OwnsSocket() const;
    // The device of the open serial port.
    QString PortDevice() const;
    // Holds the open serial port (or socket) of `holder` as well, so both use one line. With
    // `takeOwnership` this object becomes the one that closes it. False when `holder` has none.
    bool SharePortOf(comm& holder, bool takeOwnership);
    bool ShareSocketOf(comm& holder, bool takeOwnership);

private:
    int transactBinary(quint8 command, quint8 fieldMask, FunctionRecord& record,
                       const QString& version, const QString& model, int attempts,
                       bool checkAddress, unsigned* messageId);
    int transactConsole(quint8 command, quint8 fieldMask, FunctionRecord& record,
                        const QString& version, const QString& model, int attempts,
                        unsigned* messageId);
    // The quiet-line drain of Drain on whichever line is open, the socket included.
    bool drainLine(int reads, unsigned* error);
    static bool quietDrain(LinkLine* line, int reads, unsigned* error);
    LinkLine* activeLine() const;
    platform::SerialPort* serialPort() const;
    LinkLine* socketLine() const;
    bool writeTo(LinkLine* line, const char* data, int count, unsigned* error);
    static LinkLine::Io receiveSerial(LinkLine* line, platform::SerialPort& port, char* buffer,
                                      int count);
    bool readOneByte(LinkLine* line, char* byte, int index, unsigned* error);
    static bool release(std::shared_ptr<SharedLine>& slot, const void* holder);
    static bool share(std::shared_ptr<SharedLine>& slot, std::shared_ptr<SharedLine>& from,
                      comm* to, bool takeOwnership);
    // A wait on the service clock's scale, never 0.
    static qint64 scaledWait(qint64 microseconds);
    static qint64 socketWait(int seconds);
    static bool fail(unsigned* error, unsigned code)
    {
        if (error)
            *error = code;
        return false;
    }

    std::shared_ptr<SharedLine> m_port;
    std::shared_ptr<SharedLine> m_socket;
};
