// The line of an item: the serial port or the TCP connection, the modem's dial with its result
// code, and the dial-up devices between modem and controller (Fenlask, Sorvane).
#include "scheduler/SchedulerEngine.h"

#include "link/ConnectDialUpSteps.h"
#include "link/ModemResultCode.h"
#include "platform/CStatusBar.h"
#include "platform/MessageFormat.h"
#include "platform/SaturatedProduct.h"
#include "platform/StringTable.h"
#include "scheduler/AgdSetup.h"
#include "scheduler/CAgendaView.h"
#include "shell/Logfile.h"

#include <QLabel>

using platform::formatMessage;
using platform::LoadString;

namespace scheduler {

namespace {

// These are message ids handed to LoadString, WriteLog and Fail. The error values that m_Comm
// fills in are separate: the steps of the line choose one of these ids themselves and look at the
// error only to tell a modem that has not answered yet from a failed read.
constexpr unsigned kItemStart = 63608;
constexpr unsigned kConnecting = 63606;
constexpr unsigned kLinePane = 63605;
constexpr unsigned kTcpFailed = 63624;
constexpr unsigned kPortFailed = 63059;
constexpr unsigned kSettingsFailed = 63061;
constexpr unsigned kDtrFailed = 63063;
constexpr unsigned kResetFailed = 63064;
constexpr unsigned kNumericFailed = 63065;
constexpr unsigned kInitFailed = 63066;
constexpr unsigned kDialFailed = 63068;
constexpr unsigned kNoAnswer = 63069;
constexpr unsigned kResultReadFailed = 63070;
constexpr unsigned kResultLength = 63071;
constexpr unsigned kUnknownResult = 63582;
constexpr unsigned kConnectedAt = 63581;
constexpr unsigned kConnected = 63356;
constexpr unsigned kDialling = 63042;
constexpr unsigned kIsDialled = 63043;
constexpr unsigned kReporterPasswordStatus = 63120;
constexpr unsigned kReporterFailed = 63115;

// Reads the digits at the front and stops at the first other character, so "45X" gives 45 and
// "X45" gives 0. An empty text gives 0 as well, which callers can't tell from a real zero. The
// loop stops once the value passes 1000000, so a long run of digits can't overflow the int.
int LeadingNumber(const QString& text)
{
    int value = 0;
    for (const QChar c : text) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
        if (value > 1000000)
            break;
    }
    return value;
}

} // namespace

// Turns a numeric result code into connected or failed, and for a connection settles the speed.
// The caller's baudRate is changed only on success, and only when the code says something about
// speed; otherwise the configured value stays. The pointer must be valid for a connecting code.
SchedulerEngine::DialOutcome SchedulerEngine::DialResult(int code, const QString& initString,
                                                         long* baudRate)
{
    DialOutcome out;
    // The scheduler knows no 7200 connect: code 13 is unknown to it.
    const ModemResultCode::Outcome outcome =
        code == 13 ? ModemResultCode::Outcome{false, ModemResultCode::kUnknownCode, 0}
                   : ModemResultCode::OutcomeOf(code);
    if (!outcome.connected) {
        // The scheduler logs an unknown code under its own message id, and DialResultStep compares
        // with that id to add the code and the baud rate to the log line.
        out.failureId = outcome.failureId == ModemResultCode::kUnknownCode ? kUnknownResult
                                                                           : outcome.failureId;
        return out;
    }
    out.connected = true;
    if (outcome.speed > 0) {
        *baudRate = outcome.speed;
    } else if (outcome.speed < 0) {
        // A negative speed means that the code alone does not settle the rate. It is taken as 300
        // only if the initialisation string holds one of these modes; without them the configured
        // rate stays.
        for (const char* mode : {"X1", "X2", "X3", "X4"}) {
            if (initString.contains(QLatin1String(mode))) {
                *baudRate = 300;
                break;
            }
        }
    }
    return out;
}

// Gives the number of empty reads DialResultStep accepts before it reports no answer, counting
// each poll as the interval plus 1500 ms. With S7=45 and an interval of 500 this is 45000 / 2000 =
// 22, so the 23rd empty read fails. The interval must stay above -1500, or the division breaks.
int SchedulerEngine::DialPollBudget(const QString& initString, int interval)
{
    const qsizetype at = initString.indexOf(QLatin1String("S7="));
    if (at >= 0) {
        const int seconds = LeadingNumber(initString.mid(at + 3, 3));
        // Only a wait above the default of 30 seconds counts. S7=20, or S7= without digits, falls
        // through to the default, which gives 15 polls at an interval of 500.
        if (seconds >= 31)
            return seconds * 1000 / (interval + 1500);
    }
    return 30000 / (interval + 1500);
}

// A line without a modem can name its own port at the front of the initialisation string:
// "COM12,x" gives COM12. "COM0", "COM" without a number and an empty string fall back to
// directPort. The comparison is case sensitive, and three digits at most are read.
QString SchedulerEngine::PortOfInitString(const QString& initString, const QString& directPort)
{
    if (initString.startsWith(QLatin1String("COM"))) {
        const int number = LeadingNumber(initString.mid(3, 3));
        if (number >= 1 && number <= 999)
            return QStringLiteral("COM%1").arg(number);
    }
    return directPort;
}

QString SchedulerEngine::ConfiguredPortName() const
{
    return m_Installation.m_SoortVerbinding == 1 ? m_view.m_pSetup->m_ModemPort
                                                  : m_view.m_pSetup->m_DirectPort;
}

// First step of an item. It clears what the previous item left in the counters and labels, then
// opens the line by its kind: 2 is TCP, 1 is the modem port, and other values are a direct serial
// port. A serial line goes on to PortSettings, while TCP has no port to configure and goes
// straight to the log-on. Failures are given kEndItem as next state, because there is no open line
// to hang up.
void SchedulerEngine::OpenLineProper()
{
    const AgdSetup& settings = *m_view.m_pSetup;
    CInstallatieSet& inst = m_Installation;
    m_nMinRecordInterval = 0;
    const QString start = WriteLog(kItemStart);
    if (auto* label = m_view.findChild<QLabel*>(QStringLiteral("1002"))) {
        label->setText(start);
        label->hide();
    }
    // The labels are looked up by object name, and one that the view does not have is skipped.
    for (const char* id : {"1000", "1003", "1004"}) {
        if (auto* label = m_view.findChild<QLabel*>(QLatin1String(id)))
            label->show();
    }
    m_view.m_strStep.clear();
    m_nIdlePolls = 0;
    ShowStatus(formatMessage(LoadString(kConnecting), {inst.m_Naam}));
    m_nPasswordTries = 0;

    // The letter is only for the status pane. The record holds parity as a text in the language of
    // the string table, and that text is what PortSettings passes to the port. A text that matches
    // neither even nor odd shows as N.
    const QChar parity = inst.m_Pariteit == LoadString(comm::kParityEven)  ? QLatin1Char('E')
                         : inst.m_Pariteit == LoadString(comm::kParityOdd) ? QLatin1Char('O')
                                                                           : QLatin1Char('N');
    const QString port = inst.m_SoortVerbinding == 1
                             ? settings.m_ModemPort
                             : PortOfInitString(inst.m_Initialisatiestring, settings.m_DirectPort);
    if (m_view.m_pStatusBar) {
        m_view.m_pStatusBar->SetPaneText(
            2, inst.m_SoortVerbinding == 2
                   ? QStringLiteral(" Internetverbinding")
                   : formatMessage(LoadString(kLinePane), {port, inst.m_Baudrate, inst.m_Lengtebits,
                                                           parity, inst.m_Stopbits}));
    }
    unsigned error = 0;
    if (inst.m_SoortVerbinding == 2) {
        // A TCP item keeps its connection data in the fields that a modem item uses for the
        // telephone number and the initialisation string.
        if (m_Comm.ConnectTcp(inst.m_Modemnummer, inst.m_Initialisatiestring, &error)) {
            m_nReporterRetries = 0;
            m_nState = inst.m_Wachtwoord.isEmpty() ? kVersion : kPassword;
        } else {
            Fail(kEndItem, kTcpFailed);
        }
    } else if (m_Comm.OpenPort(port, &error)) {
        m_nState = kPortSettings;
    } else {
        Fail(kEndItem, kPortFailed, port);
    }
    // Success and failure both end in ArmTimer, as in the other steps: a step only sets m_nState
    // and leaves the next one to the timer. A new path that returns without arming it would leave
    // the item standing still.
    ArmTimer(m_nInterval);
}

void SchedulerEngine::PortSettings()
{
    const CInstallatieSet& inst = m_Installation;
    unsigned error = 0;
    if (m_Comm.SetPortSettings(quint32(inst.m_Baudrate), inst.m_Pariteit, inst.m_Stopbits,
                               quint8(inst.m_Lengtebits), &error))
        m_nState = kPortTimeouts;
    else
        Fail(kEndItem, kSettingsFailed, ConfiguredPortName());
    ArmTimer(m_nInterval);
}

// Sets the timeouts, then decides whether a modem has to be dialled. A timeout of 5 in the setup
// becomes 5 * 1000 + 1500 = 6500 ms, and a negative one counts as 0 and gives 1500. The sum is
// made in 64 bits, so that adding 1500 to a saturated product can't overflow. Without a number to
// dial, or with connection kind 0, the modem steps are skipped and the log-on starts at once.
void SchedulerEngine::PortTimeouts()
{
    const CInstallatieSet& inst = m_Installation;
    unsigned error = 0;
    // The record may hold any number; its milliseconds are held within range.
    const qint64 timeout = qint64(platform::SaturatedProduct(qMax(0, m_view.m_pSetup->m_TimeOut), 1000)) + 1500;
    if (!m_Comm.SetPortTimeouts(quint32(timeout), &error))
        Fail(kEndItem, kSettingsFailed, ConfiguredPortName());
    else if (!inst.m_Modemnummer.isEmpty() && inst.m_SoortVerbinding != 0)
        m_nState = kPulseDtr;
    else
        m_nState = inst.m_Wachtwoord.isEmpty() ? kVersion : kPassword;
    ArmTimer(m_nInterval);
}

// Runs one modem command per call, in a fixed order: DTR pulse, factory reset, numeric mode,
// initialisation string, dial. The reset must come before the two settings, since it would wipe
// them out, and numeric mode must be on before the dial because DialResultStep reads the answer as
// a number. Nothing is connected yet, so a failure ends the item without a hang-up.
void SchedulerEngine::ModemStep()
{
    const CInstallatieSet& inst = m_Installation;
    const QString& modemPort = m_view.m_pSetup->m_ModemPort;
    unsigned error = 0;
    switch (m_nState) {
    case kPulseDtr:
        if (m_Comm.PulseDtr(&error))
            m_nState = kFactoryReset;
        else
            Fail(kEndItem, kDtrFailed, modemPort);
        break;
    case kFactoryReset:
        if (m_Comm.ModemFactoryReset(&error))
            m_nState = kNumericMode;
        else
            Fail(kEndItem, kResetFailed, modemPort);
        break;
    case kNumericMode:
        if (m_Comm.ModemNumericMode(&error))
            m_nState = kModemInit;
        else
            Fail(kEndItem, kNumericFailed, modemPort);
        break;
    case kModemInit:
        // An empty initialisation string is not sent and counts as success.
        if (inst.m_Initialisatiestring.isEmpty() || m_Comm.ModemInit(inst.m_Initialisatiestring, &error)) {
            m_nState = kDial;
        } else {
            // Written out instead of calling Fail, because this log line carries two texts, the
            // port and the string that was refused.
            m_bItemFailed = true;
            ShowStep(WriteLog(kInitFailed, -1, -1, modemPort, inst.m_Initialisatiestring));
            m_nState = kEndItem;
        }
        break;
    default:
        ShowStatus(LoadString(kDialling) + QLatin1Char(' ') + inst.m_Modemnummer + QLatin1Char(' ') +
                   LoadString(kIsDialled));
        if (m_Comm.ModemDial(inst.m_Modemnummer, &error)) {
            m_nState = kDialResult;
            // The budget is set anew for each dial that the modem accepted, so DialResultStep
            // starts with a full count.
            m_nDialPolls = DialPollBudget(inst.m_Initialisatiestring, m_nInterval);
        } else {
            Fail(kEndItem, kDialFailed, inst.m_Modemnummer);
        }
        break;
    }
    ArmTimer(m_nInterval);
}

// Polls for the modem's answer, one read per timer tick, and stays in the same state while nothing
// has come. Once a code is there, DialResult judges it, and the type of device behind the modem
// decides the next state. Failures before the connection are given kEndItem; after it they must
// take kEscape, so that HangUp releases the telephone line.
void SchedulerEngine::DialResultStep()
{
    CInstallatieSet& inst = m_Installation;
    QByteArray line;
    unsigned error = 0;
    if (!m_Comm.ModemReadResult(&line, &error)) {
        // A wrong read count only means that the answer is not there yet, so it costs one poll.
        // Other errors end the item at once.
        if (error != comm::kReadCountWrong)
            Fail(kEndItem, kResultReadFailed);
        else if (m_nDialPolls > 0)
            --m_nDialPolls;
        else
            Fail(kEndItem, kNoAnswer, QString(), true, inst.m_InstalNr);
        return ArmTimer(m_nInterval);
    }
    const QString text = QString::fromLatin1(line);
    if (text.isEmpty()) {
        // A modem that sends nothing but empty lines uses up the budget as a silent one does.
        if (m_nDialPolls > 0)
            --m_nDialPolls;
        else
            Fail(kEndItem, kNoAnswer, QString(), true, inst.m_InstalNr);
        return ArmTimer(m_nInterval);
    }
    // An answer of more than three characters is reported but still used: its leading digits are
    // the code, and a text without them reads as 0.
    if (text.size() > 3)
        ShowStep(WriteLog(kResultLength, -1, -1, text));
    const int code = LeadingNumber(text);
    const DialOutcome outcome = DialResult(code, inst.m_Initialisatiestring, &inst.m_Baudrate);
    if (!outcome.connected) {
        if (outcome.failureId == kUnknownResult)
            Fail(kEndItem, kUnknownResult, QString::number(code), true, int(inst.m_Baudrate));
        else
            Fail(kEndItem, outcome.failureId);
        return ArmTimer(m_nInterval);
    }
    WriteLog(kConnectedAt, int(inst.m_Baudrate), -1, QString::number(code));
    ShowStatus(LoadString(kConnected));
    // DialResult may have changed m_Baudrate to the speed the modem reported, so the port is
    // configured a second time to match it. The new rate stays in m_Installation, since inst is a
    // reference to it.
    if (!m_Comm.SetPortSettings(quint32(inst.m_Baudrate), inst.m_Pariteit, inst.m_Stopbits,
                                quint8(inst.m_Lengtebits), &error)) {
        Fail(kEscape, kSettingsFailed, m_view.m_pSetup->m_ModemPort);
        return ArmTimer(m_nInterval);
    }
    // A Seralo link with its own password goes to Password first, which leads on to the console;
    // without one the console comes first. The last branch does not test for an empty password,
    // because Password handles that case itself and also starts the reporter dialogue for a
    // Sorvane.
    if (IsSeraloLink() && inst.m_SorvaneWachtwoord.isEmpty())
        m_nState = kSeraloConsole;
    else if (inst.m_TypeModemKiezer == QLatin1String("Fenlask"))
        m_nState = kFenlask;
    else
        m_nState = kPassword;
    m_nPasswordTries = 0;
    ArmTimer(m_nInterval);
}

// Selects the port on the device behind the modem. The telephone connection is already up here, so
// a failure marks the item and goes to kEscape to hang up, not straight to kEndItem.
void SchedulerEngine::Fenlask()
{
    unsigned error = 0;
    if (m_Comm.SelectFenlaskPort(&error)) {
        m_nState = m_Installation.m_Wachtwoord.isEmpty() ? kVersion : kPassword;
    } else {
        m_bItemFailed = true;
        m_nState = kEscape;
    }
    ArmTimer(m_nInterval);
}

// The log-on dialogue with the reporter, as pairs of a word sent and an answer awaited: "code" and
// "CODE?", the password and "code ok.", the port and its own answer. Password enters it once per
// connection, and it ends at the controller's log-on. A failure goes to kEscape, since the modem
// is connected.
void SchedulerEngine::Reporter()
{
    const CInstallatieSet& inst = m_Installation;
    unsigned id = 0;
    const auto send = [&](const QString& word, int next) {
        if (m_Comm.SendSlow(word, &id)) {
            m_nState = next;
        } else {
            m_bItemFailed = true;
            m_nState = kEscape;
        }
    };
    // A missing answer leads back to the state that sends the word, so the word goes out again.
    // With Retries() at 3 the fourth miss gives up. The counter is shared by the three pairs and
    // is cleared by each answer that arrives, so every pair has its full number of tries.
    const auto expect = [&](QString expected, int again, int next) {
        if (m_Comm.WaitForText(&expected, &id)) {
            m_nReporterRetries = 0;
            m_nState = next;
        } else if (m_nReporterRetries >= Retries()) {
            m_bItemFailed = true;
            m_nState = kEscape;
        } else {
            ++m_nReporterRetries;
            m_nState = again;
        }
    };
    switch (m_nState) {
    case kReporterCode:
        send(QStringLiteral("code"), kReporterCodeAnswer);
        break;
    case kReporterCodeAnswer:
        ShowStatus(LoadString(kReporterPasswordStatus));
        expect(QStringLiteral("CODE?"), kReporterCode, kReporterPassword);
        break;
    case kReporterPassword:
        send(inst.m_SorvaneWachtwoord, kReporterPasswordAnswer);
        break;
    case kReporterPasswordAnswer:
        expect(QStringLiteral("code ok."), kReporterPassword, kReporterPort);
        break;
    case kReporterPort:
        // Without its third character the reporter's answer cannot be known.
        if (ConnectDialUpSteps::PortAnswer(inst.m_SorvanePoort).isEmpty())
            Fail(kEscape, kReporterFailed, QString(), false);
        else
            send(inst.m_SorvanePoort, kReporterPortAnswer);
        break;
    default:
        expect(ConnectDialUpSteps::PortAnswer(inst.m_SorvanePoort), kReporterPort,
               inst.m_Wachtwoord.isEmpty() ? kVersion : kPassword);
        break;
    }
    ArmTimer(m_nInterval);
}

} // namespace scheduler
