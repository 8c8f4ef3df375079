/*
 * Brings the line up in small steps that each return the next state. openLine starts every path: a
 * TCP line or a shared port goes straight on to the password or version read, while a newly opened
 * port first gets its settings and time-outs. A line to be dialled then runs through states 6, 3,
 * 4, 5, 7 and 8, in that order. State 8 returns to itself until the modem gives a final result or
 * the waits in m_DialWait are used up. On a connection, connected sets the port to the new speed
 * and hands over to the dial-up device or the controller.
 */
#include "link/ConnectLineSteps.h"

#include "datastore/Orvelix_db.h"
#include "link/ConnectContext.h"
#include "link/LineTakeOver.h"
#include "link/ModemResultCode.h"
#include "link/TextNumber.h"
#include "link/comm.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <arpa/inet.h>
#include <limits>

using namespace platform;

namespace {

constexpr int kOwnerTcp = 100;
constexpr int kQuietReads = 200;

// Whether the init string puts the modem into one of the modes in which a plain CONNECT
// means 300 bit/s.
bool plainConnectIs300(const QString& initString)
{
    for (const char* mode : {"X1", "X2", "X3", "X4"}) {
        if (initString.contains(QLatin1String(mode)))
            return true;
    }
    return false;
}

} // namespace

bool ConnectLineSteps::IsTcpAddress(const QString& address)
{
    // inet_pton takes only dotted decimal addresses, so a host name is refused; blanks around the
    // address are allowed.
    in_addr parsed{};
    const QByteArray ascii = address.trimmed().toLatin1();
    return !ascii.isEmpty() && ::inet_pton(AF_INET, ascii.constData(), &parsed) == 1;
}

quint16 ConnectLineSteps::TcpPort(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // Zero can stand for "no valid port" because it lies outside the range. The check comes before
    // the cast, so "70000" gives 0 and does not wrap to 4464.
    return ok && port >= 1 && port <= 65535 ? static_cast<quint16>(port) : 0;
}

// Divides the carrier wait by the tick, rounding down; noLineYet fails one read after the count
// runs out, so the total still exceeds the modem's own wait. Without S7, 30000 / 1525 gives 19,
// and the 20th empty read comes at about 30.5 s. "S7=60" gives 39, or about 61 s. An S7 below 31
// leaves the default in place.
int ConnectLineSteps::DialWaits(const QString& initString)
{
    int waitMs = kDialWaitMs;
    if (const qsizetype at = initString.indexOf(QLatin1String("S7=")); at >= 0) {
        const int seconds = TextNumber::decimalAt(initString, at + 3, 3);
        if (seconds >= 31)
            waitMs = seconds * 1000;
    }
    return waitMs / kDialTickMs;
}

NextStep ConnectLineSteps::Step(int state, ConnectContext& c)
{
    switch (state) {
    case 0:
        return openLine(c);
    case 1:
        return portSettings(c);
    case 2:
        return portTimeouts(c);
    case 3:
        return factoryReset(c);
    case 4:
        return numericMode(c);
    case 5:
        return modemInit(c);
    case 6:
        return pulseDtr(c);
    case 7:
        return dial(c);
    default:
        return waitForResult(c);
    }
}

NextStep ConnectLineSteps::openLine(ConnectContext& c)
{
    c.m_VersionAttempts = 0;

    // The installation as the database holds it now.
    datastore::Orvelix_db& inst = c.Installation();
    inst.setFilter(QStringLiteral("Naam = ?"), {*c.members.selectedInstallationName});
    const bool wasOpen = inst.IsOpen();
    const bool selected = wasOpen ? inst.Requery() : inst.Open();
    if (!selected || (inst.IsBOF() && inst.IsEOF())) {
        // A failed Open leaves nothing to close, but a set that was open before is closed even
        // when its requery fails.
        if (wasOpen || selected)
            inst.Close();
        Beep();
        return NextStep::Wait();
    }
    inst.Close();

    // Taken right after the fresh read, before a step can change the installation. The fields keep
    // their values after Close, and the later steps work from them.
    c.m_Snapshot = ConnectContext::Snapshot::Of(inst);
    c.m_MessageNumber = -1;
    c.m_ErrorId = ConnectContext::kNoMessage;
    int next = 1;
    unsigned error = 0;

    // The kind decides what two fields mean: for TCP (2) they hold the address and the port, for a
    // modem (1) the telephone number and the init string. For a direct cable the init string may
    // name a COM port, which then goes before the port from the settings.
    switch (inst.m_SoortVerbinding) {
    case 2: {
        const quint16 port = TcpPort(inst.m_Initialisatiestring);
        if (!IsTcpAddress(inst.m_Modemnummer) || port == 0) {
            // Yes ends the attempt with m_ErrorId still at kNoMessage; No tries to connect with
            // the fields as they are.
            if (MessageBox(LoadString(kTcpQuestion), MB_YESNO | MB_ICONQUESTION) == IDYES)
                return NextStep::To(ConnectContext::kFailure);
        }
        if (c.LineOwner() != 0
            && LineTakeOver::HoldsSocketTo(c.alarmLink, inst.m_Modemnummer.trimmed(), port)) {
            // LineOwner is left alone when the alarm link's line is shared; it changes only when
            // this attempt opens a line itself.
            c.link.ShareSocketOf(c.alarmLink, false);
            next = c.NextAfterLineOpen();
        } else if (c.link.ConnectTcp(inst.m_Modemnummer, inst.m_Initialisatiestring, &error)) {
            c.LineOwner() = kOwnerTcp;
            next = c.NextAfterLineOpen();
        } else {
            return c.Fail(kTcpFailed);
        }
        c.m_LineOpen = true;
        break;
    }
    case 1:
        c.m_PortName = c.ModemPort();
        break;
    default:
        if (const int n = LineTakeOver::ComNumber(inst.m_Initialisatiestring); n > 0)
            c.m_PortName = QStringLiteral("COM%1").arg(n);
        else
            c.m_PortName = c.DirectPort();
        break;
    }

    if (inst.m_SoortVerbinding != 2) {
        // A direct port that the alarm reception holds open is used with it, as it stands.
        if (inst.m_SoortVerbinding != 1 && c.LineOwner() != 0
            && LineTakeOver::HoldsPort(c.alarmLink, c.m_PortName)) {
            // The shared port skips states 1 and 2, so its settings and time-outs are not changed
            // under the alarm reception. A modem port is not shared this way.
            c.link.SharePortOf(c.alarmLink, false);
            next = c.NextAfterLineOpen();
        } else if (c.link.OpenPort(c.m_PortName, &error)) {
            c.LineOwner() = LineTakeOver::OwnerNumber(c.m_PortName);
            next = 1;
        } else {
            c.SetMessageText1(c.m_PortName);
            return c.Fail(kOpenFailed);
        }
        c.m_LineOpen = true;
    }

    c.m_BaudIndex = 0;
    c.m_RetryCount = 0;
    c.m_SeraloTried = false;
    c.m_VersionRead = false;
    return NextStep::To(next);
}

NextStep ConnectLineSteps::portSettings(ConnectContext& c)
{
    const auto& inst = c.Installation();
    c.ShowStatus(FormatString(kPortSettings, {inst.m_Baudrate}));
    unsigned error = 0;
    if (!c.link.SetPortSettings(static_cast<quint32>(inst.m_Baudrate), inst.m_Pariteit,
                                inst.m_Stopbits, static_cast<quint8>(inst.m_Lengtebits), &error)) {
        c.SetMessageText1(c.m_PortName);
        return c.Fail(kSettingsFailed);
    }
    return NextStep::To(2);
}

NextStep ConnectLineSteps::portTimeouts(ConnectContext& c)
{
    const auto& inst = c.Installation();
    unsigned error = 0;
    // Ovelt.stp may hold any time-out: below zero counts as none, above the port's range as its
    // longest.
    const qint64 seconds = std::max(0, c.TimeOut());
    // 10 s gives 11500 ms, and a negative setting 1500 ms. The 64-bit product matters from 2147484
    // s on, where an int would overflow before the limit could be applied.
    const qint64 milliseconds = std::min<qint64>(seconds * 1000 + 1500, std::numeric_limits<quint32>::max());
    if (!c.link.SetPortTimeouts(static_cast<quint32>(milliseconds), &error)) {
        c.SetMessageText1(c.m_PortName);
        return c.Fail(kTimeoutsFailed);
    }
    // Without a number there is nothing to dial, so even a modem line goes straight on to the
    // password or version read.
    if (!inst.m_Modemnummer.isEmpty() && inst.m_SoortVerbinding != 0)
        return NextStep::To(6);
    return NextStep::To(c.NextAfterLineOpen());
}

NextStep ConnectLineSteps::pulseDtr(ConnectContext& c)
{
    c.ShowStatus(kModemInitialising);
    unsigned error = 0;
    if (!c.link.PulseDtr(&error)) {
        c.SetMessageText1(c.m_PortName);
        return c.Fail(kDtrFailed);
    }
    return NextStep::To(3);
}

// Must come before numericMode and modemInit, because a factory reset puts the modem's settings
// back to their defaults and would undo both.
NextStep ConnectLineSteps::factoryReset(ConnectContext& c)
{
    unsigned error = 0;
    if (!c.link.ModemFactoryReset(&error)) {
        c.SetMessageText1(c.m_PortName);
        return c.Fail(kFactoryFailed);
    }
    return NextStep::To(4);
}

NextStep ConnectLineSteps::numericMode(ConnectContext& c)
{
    unsigned error = 0;
    if (!c.link.ModemNumericMode(&error)) {
        c.SetMessageText1(c.m_PortName);
        return c.Fail(kNumericFailed);
    }
    return NextStep::To(5);
}

// The init string is sent last and may override the numeric mode, so waitForResult has to accept
// worded results as well as codes.
NextStep ConnectLineSteps::modemInit(ConnectContext& c)
{
    const QString init = c.Installation().m_Initialisatiestring;
    if (init.isEmpty())
        return c.Fail(kEmptyInit);
    unsigned error = 0;
    if (!c.link.ModemInit(init, &error)) {
        c.SetMessageText1(c.m_PortName);
        c.SetMessageText2(init);
        return c.Fail(kInitFailed);
    }
    return NextStep::To(7);
}

NextStep ConnectLineSteps::dial(ConnectContext& c)
{
    const auto& inst = c.Installation();
    c.ShowStatus(QStringLiteral("%1 %2 %3")
                     .arg(LoadString(kTelephone), inst.m_Modemnummer, LoadString(kDialling)));
    unsigned error = 0;
    if (!c.link.ModemDial(inst.m_Modemnummer, &error)) {
        c.SetMessageText1(inst.m_Modemnummer);
        return c.Fail(kDialFailed);
    }
    c.m_DialWait = DialWaits(inst.m_Initialisatiestring);
    return NextStep::To(8);
}

// Uses up one wait for each read that brought no line; lines of information do not count. The
// installation's number is set for the message only when the waits are gone.
NextStep ConnectLineSteps::noLineYet(ConnectContext& c)
{
    if (c.m_DialWait > 0) {
        --c.m_DialWait;
        return NextStep::To(8);
    }
    c.m_MessageNumber = c.Installation().m_InstalNr;
    return c.Fail(kNoOffHook);
}

NextStep ConnectLineSteps::waitForResult(ConnectContext& c)
{
    auto& inst = c.Installation();
    QByteArray line;
    unsigned error = 0;
    if (!c.link.ModemReadResult(&line, &error)) {
        // This error means that nothing has arrived yet, so it costs one wait; other read errors
        // end the attempt.
        if (error == comm::kReadCountWrong)
            return noLineYet(c);
        return c.Fail(kResultWaitFailed);
    }

    const ModemResultCode::Reading reading = ModemResultCode::Read(line);
    const QString text = QString::fromLatin1(reading.line);
    switch (reading.kind) {
    case ModemResultCode::Reading::NoLine:
        return noLineYet(c);
    case ModemResultCode::Reading::TooLong:
        c.SetMessageText1(text);
        return c.Fail(kCodeLength);
    case ModemResultCode::Reading::Information:
        c.Log(kInformation, -1, -1, text);
        return NextStep::To(8);
    case ModemResultCode::Reading::Unknown:
        c.Log(kUnknownCodeLog, inst.m_Baudrate, -1, text);
        return c.Fail(ModemResultCode::kUnknownCode);
    case ModemResultCode::Reading::Code:
        break;
    }

    if (reading.verbalConnectWithSpeed) {
        c.link.Drain(kQuietReads, &error);
        // A speed without a code of its own still is a connection; the stored speed stays.
        if (reading.code < 0)
            return connected(c, text, 0);
    }
    const ModemResultCode::Outcome outcome = ModemResultCode::OutcomeOf(reading.code);
    if (!outcome.connected) {
        if (outcome.failureId == ModemResultCode::kUnknownCode)
            c.Log(kUnknownCodeLog, inst.m_Baudrate, -1, QString::number(reading.code));
        return c.Fail(outcome.failureId);
    }
    return connected(c, QString::number(reading.code), outcome.speed);
}

// A positive speed replaces the stored one and zero keeps it. A negative speed marks a plain
// CONNECT, which means 300 bit/s if the init string sets X1 to X4 and otherwise keeps the stored
// speed too.
NextStep ConnectLineSteps::connected(ConnectContext& c, const QString& code, int speed)
{
    auto& inst = c.Installation();
    if (speed > 0)
        inst.m_Baudrate = speed;
    else if (speed < 0 && plainConnectIs300(inst.m_Initialisatiestring))
        inst.m_Baudrate = 300;
    c.Log(kModemConnected, inst.m_Baudrate, -1, code);
    unsigned error = 0;
    // The rest of the modem's output is read away before the port changes speed, so that it is not
    // taken for an answer from the next device.
    c.link.Drain(kQuietReads, &error);
    c.ShowStatus(kConnected);
    if (!c.link.SetPortSettings(static_cast<quint32>(inst.m_Baudrate), inst.m_Pariteit,
                                inst.m_Stopbits, static_cast<quint8>(inst.m_Lengtebits), &error)) {
        // The failure is logged here, so the end of the procedure gets no message id. The call is
        // up, hence the escape state and not the failure state.
        c.Log(kReSettingsFailed, static_cast<int>(error), inst.m_Baudrate);
        c.m_ErrorId = ConnectContext::kNoMessage;
        return NextStep::To(ConnectContext::kEscape);
    }
    if (inst.m_TypeModemKiezer == QLatin1String("Sorvane")) {
        // The dial-up steps count their repeats in this same counter and expect it to start at
        // zero.
        c.m_RetryCount = 0;
        return NextStep::To(10);
    }
    if (inst.m_TypeModemKiezer == QLatin1String("Fenlask"))
        return NextStep::To(9);
    return NextStep::To(c.NextAfterLineOpen());
}
