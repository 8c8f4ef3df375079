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
#include <QHash>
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
    // Message ids of the console.
    static constexpr unsigned kConsoleRefused = 63023;
    static constexpr unsigned kLayoutFailed = 63024;
    static constexpr unsigned kPasswordPrompt = 63025;
    static constexpr unsigned kPasswordFailed = 63026;
    static constexpr unsigned kPasswordResetFailed = 63027;
    static constexpr unsigned kCursorFailed = 63053;
    static constexpr unsigned kRefusedWithSlash = 63054;
    static constexpr unsigned kReporterFailed = 63115;
    static constexpr unsigned kSeraloScreen = 63335;
    static constexpr unsigned kTransparentFailed = 63336;
    static constexpr unsigned kSeraloVersion100 = 63351;
    static constexpr unsigned kSeraloPassword = 63355;
    static constexpr unsigned kNoAlarmsLeft = 63406;
    static constexpr unsigned kWrongAlarmAnswer = 63407;
    static constexpr unsigned kNoAlarmAnswer = 63408;
    static constexpr unsigned kTerminalWriteTimeout = 63575;
    // The controller's status for a function it does not have.
    static constexpr unsigned kNoSuchFunction = 60990;
    // The controller has no such function: its status in a frame, or '/' on the console.
    static bool IsMissingFunction(unsigned messageId)
    {
        return messageId == kNoSuchFunction || messageId == kRefusedWithSlash;
    }
    // A text with a CR or another control character is not sent: it would end the command
    // early and run the rest as a command of its own.
    static constexpr unsigned kControlCharacter = 63962;
    static constexpr unsigned kDefNumberRefused = 63963;
    static constexpr unsigned kSeraloValueRefused = 63964;
    static constexpr unsigned kNumberMissing = 63965;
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

    // --- Console protocol (command lines ended by CR, answered with the display's text)
    // One reply screen: a function line, or a header line and a function line, classified
    // into `screenState` (ConsoleScreenState); the text is appended to `reply` (for display in
    // the order shown, each line with CR LF and the degree sign; otherwise the function line
    // first, so that its columns stay). An accepted reply sets the id to 0.
    bool ReadReply(QByteArray* reply, int maxLength, bool forDisplay, bool checkLinefeed,
                   int* screenState, unsigned* id);
    // Switches the screen of the current function to show header texts and input functions
    // as wished; 63024 when the controller does not follow within `retries` commands.
    bool SetDisplayMode(bool wantHeaders, bool wantInputFunctions, int* screenState, int retries,
                        unsigned* id);
    // Moves the cursor from `currentLine` ('3' or '4') to the other display line.
    bool SetCursor(char currentLine, int retries, unsigned* id);
    // Request 2: the masked fields of the function in FUNCTIE (the 8-character address).
    bool ReadFunctionText(FunctionRecord* record, quint8 fieldMask, const QString& model,
                          int retries, unsigned* id);
    // Requests 1 and 4: the masked fields written through the function's screen.
    bool WriteFunctionText(FunctionRecord* record, quint8 fieldMask, const QString& model,
                           int retries, unsigned* id);
    // Request 20: "DEF -20", the configuration line into TEKST.
    bool ReadConfigText(FunctionRecord* record, int retries, unsigned* id);
    // Request 12: "A:1", the alarm screen into TEKST.
    bool ShowAlarmsText(FunctionRecord* record, unsigned* id);
    // Requests 52 to 54: a trend-logger page command (with its CR, shorter than 9), its line
    // into `line3` and, from firmware "2.00" after a line of 73 characters, a second into
    // `line4`.
    bool SendConsoleCommand(const QString& command, QString* line3, QString* line4,
                            const QString& version, unsigned* id);
    // Request 55: "ID", the identification line into `text`.
    bool SendIdText(QString* text, unsigned* id);
    // Request 56: "COP" with the number in the first 6 characters of `text`; the answer
    // replaces `text`. A refusal ('/') fails with 63023.
    bool SendCop(QString* text, unsigned* id);
    // Request 57: "DEF" with the number in the first 4 characters of `text`, only 0, -1, -7
    // and -666 (another fails with 63963 and sends nothing).
    bool SendDef(QString* text, unsigned* id);
    // Request 24: the next unacknowledged alarm (ENQ), acknowledged (ACK) once taken.
    bool FetchAlarmText(QString* text, unsigned* id);

    // The version function "SE:00:00" at log-in: `screenKind` 52 for a function screen, 42
    // for the short layout, 15 for a password prompt (63025), the length of a Seralo screen
    // (63335); `columnChar` is character 41 of a function screen.
    bool ReadVersion(QString* version, int* screenKind, char* columnChar, int retries,
                     unsigned* id);
    // "PW" with the first 10 characters of the password.
    bool SendPassword(const QString& password, int* screenKind, int retries, unsigned* id);
    // "PX": the key level drops.
    bool ResetPassword(int retries, unsigned* id);
    // A word to a dial-up alarm reporter, one character every 450 ms (at most 10).
    bool SendSlow(const QString& text, unsigned* id);
    // The alarm reporter's answer: "stop ok." in up to three lines, or one line of a screen
    // length; a line "Vxxx-..." replaces `expected`.
    bool WaitForText(QString* expected, unsigned* id);

    // The terminal window's command, typed as it stands; with `wantReply` the reply screen
    // (for display) is appended to `screen`, and a Seralo's further characters after it.
    bool TerminalCommand(const QByteArray& text, QByteArray* screen, bool wantReply,
                         const QString& model, unsigned* id);
    // Up to `count` characters (at most 240; 63022 when all 240 come) appended to `text`, NUL
    // as a blank; CR or LF ends the read as CR LF. `count` comes back as the number read.
    bool ReadTerminalChars(QByteArray* text, int* count, int waitSeconds, unsigned* id);

    // --- Seralo console
    // "ID": the identity line of a Seralo (it contains "Seralo" and starts with a digit). A
    // Seralo of version 1.00 answers with its function screen: true with 63351.
    bool ReadIdentity(QString* identity, unsigned* id);
    // Sends `text` (at most 10 characters, as it stands) and waits up to three lines for one
    // that contains `expected`; 63336 when none does.
    bool SendAndExpect(const QByteArray& text, const QString& expected, unsigned* id);
    // 58 reads one MK function into FUNCTIE, OMSCH and INV_3; 59 reads it and writes the
    // value of INV_3. `fieldMask` is not used.
    bool TransactSeralo(quint8 command, quint8 fieldMask, FunctionRecord* record, int retries,
                        unsigned* id);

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
    // TimedOut with the count so far, a peer that closed Closed). `following` is how many
    // bytes the controller sends right after these, when the caller knows: the serial read
    // lets them gather as well, so that the next read finds them waiting.
    LinkLine::Io ReceiveBytes(char* buffer, int count, int socketSecondsPerByte,
                              int following = 0);
    // Waits until the serial port has sent what was written; true without a serial port.
    bool FlushPort(unsigned* error);
    // Bytes received and not yet read on the serial port (0 without one).
    bool PortBytesWaiting(int* count, unsigned* error);

    // --- The line and its holders
    bool HasPort() const;
    bool HasSocket() const;
    // The address (dotted) and port of the controller the socket is connected to.
    bool SocketPeer(QString* address, quint16* port) const;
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
    // Sends a function's select line and reads its screen until the answer shows `expected`;
    // `tried` counts the sends across calls.
    bool selectFunction(const QByteArray& request, const QString& expected, int tries, int* tried,
                        QByteArray* reply, int* state, unsigned* id);
    // The quiet-line drain of Drain on whichever line is open, the socket included.
    bool drainLine(int reads, unsigned* error);
    static bool quietDrain(LinkLine* line, int reads, unsigned* error);
    LinkLine* activeLine() const;
    platform::SerialPort* serialPort() const;
    LinkLine* socketLine() const;
    bool writeTo(LinkLine* line, const char* data, int count, unsigned* error);
    static LinkLine::Io receiveSerial(LinkLine* line, platform::SerialPort& port, char* buffer,
                                      int count, int following);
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
    // LEN of the last reply to each request code and mask: the next reply to the same request
    // is expected to be as long.
    QHash<quint16, quint8> m_replyLength;
};
