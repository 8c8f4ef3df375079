// The controller session of an item: log-on, key level and clock check at its start; key level,
// password, alarm reporter and modem at its end.
#include "scheduler/SchedulerEngine.h"

#include "link/Blanks.h"
#include "link/ControllerCommand.h"
#include "link/FieldMask.h"
#include "link/FirmwareVersion.h"
#include "link/KeyLevelCodeTable.h"
#include "link/ModelFamily.h"
#include "platform/Clock.h"
#include "platform/StringTable.h"
#include "scheduler/AgdSetup.h"
#include "scheduler/CAgendaView.h"

#include <cstdlib>

using platform::Clock;
using platform::LoadString;

namespace scheduler {

namespace {

constexpr unsigned kSettingPassword = 63044;
constexpr unsigned kPasswordFailed = 63026;
constexpr unsigned kPasswordResetFailed = 63027;
constexpr unsigned kReadingVersion = 63411;
constexpr unsigned kVersionDiffers = 63610;
constexpr unsigned kNoController = 63248;
constexpr unsigned kVersionFailed = 63074;
constexpr unsigned kTooOld = 63400;
constexpr unsigned kKeyLevelWriteFailed = 63076;
constexpr unsigned kKeyLevelReadFailed = 63077;
constexpr unsigned kKeyLevelSlow = 63045;
constexpr unsigned kReadFailed = 63093;
constexpr unsigned kWriteFailed = 63096;
constexpr unsigned kClockDifference = 63089;
constexpr unsigned kClockInvalid = 63578;
constexpr unsigned kTimeSet = 63091;
constexpr unsigned kTimeAndDateSet = 63092;
constexpr unsigned kCarrierUnreadable = 63317;
constexpr unsigned kDtrFailed = 63063;
// Extra milliseconds of waiting after a successful write of the key level, both when it is raised
// and when it is put back.
constexpr int kKeyLevelPause = 500;

// The time address carries HH:mm in INV_3. The date address carries dd:MM in INV_3 and the year in
// INV_4, so its transfers need both mask bits.
const QString kTime = QStringLiteral("KL:00:00");
const QString kDate = QStringLiteral("KL:00:01");

// The C atoi of a part of a text.
int Atoi(const QString& text)
{
    return std::atoi(text.toLatin1().constData());
}

} // namespace

// Adds the version and model of the current installation to a command. A negative attempts stands
// for the configured Retries().
int SchedulerEngine::Transact(quint8 command, quint8 mask, FunctionRecord* record, bool checkAddress,
                              unsigned* messageId, int attempts)
{
    return m_Comm.Transact(command, mask, record, m_Installation.m_Versie, m_Installation.m_Brix_type, 0,
                           attempts < 0 ? Retries() : attempts, checkAddress, messageId);
}

// The address of the key level depends on the model. WriteKeyLevel remembers the one it used, so
// that VerifyKeyLevel and ResetKeyLevel work on the same address.
QString SchedulerEngine::KeyLevelFunction() const
{
    return IsSmallModel(m_Installation.m_Brix_type) ? QStringLiteral("I0:00:00") : QStringLiteral("SE:00:03");
}

// Brings the controller's version into the form used in the installation record: "02:19" loses its
// leading zero and becomes "2.19". Only the first zero goes, together with blanks behind it, and
// the colon is replaced only in second position. A text without a leading zero comes back
// unchanged, colon included, as does a single character.
QString SchedulerEngine::NormalisedVersion(const QString& version)
{
    if (version.size() <= 1 || version.at(0) != QLatin1Char('0'))
        return version;
    QString text = version;
    text[0] = QLatin1Char(' ');
    while (!text.isEmpty() && text.at(0) == QLatin1Char(' '))
        text.remove(0, 1);
    if (text.size() > 1 && text.at(1) == QLatin1Char(':'))
        text[1] = QLatin1Char('.');
    return text;
}

// ---- LogOn ---------------------------------------------------------------------------------

void SchedulerEngine::Password()
{
    const CInstallatieSet& inst = m_Installation;
    // The reporter sits between modem and controller and must be passed first. The flag is set
    // before leaving, because Reporter can return to this state and would otherwise be started
    // again without end.
    if (IsSorvane() && !m_bReporterDone) {
        m_bReporterDone = true;
        m_nReporterRetries = 0;
        m_nState = kReporterCode;
        return ArmTimer(m_nInterval);
    }
    m_bConnected = true;
    // On a Seralo link the device's own password is sent first and leads to the console; if that
    // field is empty, the controller's password is used.
    const bool seraloPassword = IsSeraloLink() && !inst.m_SorvaneWachtwoord.isEmpty();
    const QString password = seraloPassword ? inst.m_SorvaneWachtwoord : inst.m_Wachtwoord;
    if (password.isEmpty()) {
        m_nState = kVersion;
        return ArmTimer(m_nInterval);
    }
    // Version reads this counter too: a password prompt sends it back here only while no password
    // has been tried.
    ++m_nPasswordTries;
    ShowStatus(LoadString(kSettingPassword));
    unsigned id = 0;
    if (m_Comm.SendPassword(password, &m_nDisplayState, Retries(), &id))
        m_nState = seraloPassword ? kSeraloConsole : kVersion;
    else if (m_nPasswordTries > 3)
        Fail(kResetPassword, kPasswordFailed, QString(), false);
    ArmTimer(m_nInterval);
}

// Sends the console command and waits for COM1 in the answer. The state that follows depends on
// what has been done: if the Seralo password was sent before, the version comes next, otherwise
// the controller's password is still due.
void SchedulerEngine::SeraloConsole()
{
    unsigned id = 0;
    // The call may fail without filling in a message id, so zero is replaced by the general one.
    if (!m_Comm.SendAndExpect("VHY -991\r", QStringLiteral("COM1"), &id))
        Fail(kResetPassword, id ? id : comm::kTransparentFailed, QString(), false);
    else
        m_nState = IsSeraloLink() && !m_Installation.m_SorvaneWachtwoord.isEmpty() ? kVersion : kPassword;
    ArmTimer(m_nInterval);
}

// Reads the version, which also shows whether a controller answers at all. Failures are sorted by
// message id: a password prompt may lead back to Password, a Seralo screen to the console, and the
// rest end the session.
void SchedulerEngine::Version()
{
    const CInstallatieSet& inst = m_Installation;
    ShowStatus(LoadString(kReadingVersion));
    QString version;
    char column = 0;
    unsigned id = 0;
    if (m_Comm.ReadVersion(&version, &m_nDisplayState, &column, Retries(), &id)) {
        // A difference is only logged. The version read is not stored, so later checks and
        // Transact go on using the one in the installation record.
        if (NormalisedVersion(version) != inst.m_Versie)
            WriteLog(kVersionDiffers);
        m_nState = kFirmwareCheck;
        return ArmTimer(m_nInterval);
    }
    if (id == comm::kPasswordPrompt) {
        const QString password = IsSeraloLink() ? inst.m_SorvaneWachtwoord : inst.m_Wachtwoord;
        // One return to the password step is allowed, and only if there is a password that has not
        // been tried. Without the test on the counter, a refused password would make the two steps
        // call each other again and again.
        if (!password.isEmpty() && m_nPasswordTries == 0 && !IsSorvane())
            m_nState = kPassword;
        else
            Fail(kResetPassword, kPasswordFailed, QString(), false);
    } else if (id == comm::kSeraloScreen) {
        // A controller that keeps answering as a Seralo would make the two steps alternate for
        // ever.
        if (++m_nSeraloSwitches > kSeraloSwitches)
            Fail(kResetPassword, comm::kTransparentFailed, QString(), false);
        else
            m_nState = kSeraloConsole;
    } else if (!inst.m_Modemnummer.isEmpty() && version.isEmpty()) {
        Fail(kResetPassword, kNoController, QString(), false);
    } else {
        Fail(kResetPassword, kVersionFailed, QString(), false);
    }
    ArmTimer(m_nInterval);
}

// The next state is set first, and only the failure for old firmware replaces it. The check
// applies to display states 52 and 75 alone. The result of the command sent there is not used:
// after at most three attempts the session goes on to the key level either way.
void SchedulerEngine::FirmwareCheck()
{
    const CInstallatieSet& inst = m_Installation;
    m_nState = kWriteKeyLevel;
    if (m_nDisplayState == 52 || m_nDisplayState == 75) {
        if (FirmwareVersion::from(inst.m_Versie, QStringLiteral("2.00")) || IsQM5Family(inst.m_Brix_type)) {
            FunctionRecord record;
            unsigned id = 0;
            Transact(LOKALE_SER_M_RET, 0, &record, true, &id, 3);
        } else {
            Fail(kResetPassword, kTooOld, inst.m_Versie);
        }
    }
    ArmTimer(m_nInterval);
}

// ---- SetKeyLevel ---------------------------------------------------------------------------

void SchedulerEngine::WriteKeyLevel()
{
    const QString function = KeyLevelFunction();
    const KeyLevelCodeTable codes;
    const std::optional<QString> code = codes.ConnectAccessCode();
    if (!code) {
        if (codes.IsEmpty())
            Fail(kResetPassword, KeyLevelCodeTable::kNoCodes, QString(), false);
        else
            Fail(kResetPassword, KeyLevelCodeTable::kCodeMissing, QString(), false,
                 KeyLevelCodeTable::kConnectLevel);
        return ArmTimer(m_nInterval);
    }
    FunctionRecord record;
    record.FUNCTIE = function;
    record.INV_3 = *code;
    unsigned id = 0;
    if (Transact(INP_M_RET, FieldMask::Inv3, &record, true, &id)) {
        m_strKeyLevelFunction = function;
        m_nVerifyCount = 0;
        m_nState = kVerifyKeyLevel;
        return ArmTimer(m_nInterval + kKeyLevelPause);
    }
    Fail(kResetPassword, kKeyLevelWriteFailed, function, false);
    ArmTimer(m_nInterval);
}

// Polls until the controller reports level 10, as it may need time to take the code. The state
// stays the same after a miss and the wait grows: at an interval of 500 ms the first miss waits
// 1500 ms and the second 2000.
void SchedulerEngine::VerifyKeyLevel()
{
    FunctionRecord record;
    record.FUNCTIE = m_strKeyLevelFunction;
    unsigned id = 0;
    if (!Transact(OUTP_M_RET, FieldMask::Inv4, &record, true, &id)) {
        Fail(kResetKeyLevel, kKeyLevelReadFailed, QString(), false);
    } else if (Blanks::trimmed(record.INV_4) == QLatin1String("10")) {
        m_nVerifyCount = 0;
        m_nState = kReadTime;
    } else if (++m_nVerifyCount >= Retries() + 3) {
        m_nVerifyCount = 0;
        Fail(kResetPassword, kKeyLevelSlow, QString(), false);
    }
    ArmTimer((m_nVerifyCount + 2) * m_nInterval);
}

// ---- ClockCheck ----------------------------------------------------------------------------

void SchedulerEngine::ClockStep()
{
    FunctionRecord record;
    unsigned id = 0;
    const QDateTime now = Clock::now();
    switch (m_nState) {
    case kReadTime:
        record.FUNCTIE = kTime;
        if (!Transact(OUTP_M_RET, FieldMask::Inv3, &record, true, &id)) {
            Fail(kResetKeyLevel, kReadFailed, kTime, false);
            break;
        }
        if (record.INV_3.size() == 5) {
            m_nCtrlHour = Atoi(record.INV_3.mid(0, 2));
            m_nCtrlMinute = Atoi(record.INV_3.mid(3, 2));
        } else {
            // An answer of the wrong length does not stop the check. The value -1 lies outside the
            // ranges in ReadDate, which then treats the clock as invalid and has it rewritten.
            m_nCtrlHour = -1;
            m_nCtrlMinute = -1;
        }
        m_nState = kReadDate;
        break;
    case kReadDate:
        return ReadDate();
    case kWriteTime:
        record.FUNCTIE = kTime;
        record.INV_3 = now.toString(QStringLiteral("HH:mm"));
        if (Transact(INP_M_RET, FieldMask::Inv3, &record, true, &id)) {
            // The date is written only when it differs or could not be read; a clock that is
            // merely some minutes off gets the time alone.
            m_nState = m_bDateDiffers ? kWriteDate : kClockFlag;
        } else {
            ShowStep(WriteLog(kWriteFailed, -1, -1, kTime));
            m_nState = kDispatch;
        }
        break;
    case kWriteDate:
        record.FUNCTIE = kDate;
        record.INV_3 = now.toString(QStringLiteral("dd:MM"));
        record.INV_4 = now.toString(QStringLiteral("yyyy"));
        if (Transact(INP_M_RET, FieldMask::Inv3 | FieldMask::Inv4, &record, true, &id)) {
            m_nState = kClockFlag;
        } else {
            ShowStep(WriteLog(kWriteFailed, -1, -1, kDate));
            m_nState = kDispatch;
        }
        break;
    default: {
        const unsigned done = m_bDateDiffers ? kTimeAndDateSet : kTimeSet;
        m_nState = kDispatch;
        const QString& model = m_Installation.m_Brix_type;
        // Small models get no flag, so for them the result is logged at once. For the others it is
        // logged only after the flag has been accepted.
        if (IsSmallModel(model)) {
            WriteLog(done);
            break;
        }
        record.FUNCTIE = FirmwareVersion::below(QStringLiteral("2.19"), m_Installation.m_Versie) || IsQM5Family(model)
                             ? QStringLiteral("KL:00:34")
                             : QStringLiteral("KL:00:04");
        record.INV_4 = QStringLiteral("1");
        const QString address = record.FUNCTIE;
        if (Transact(INP_M_RET, FieldMask::Inv4, &record, true, &id))
            WriteLog(done);
        else
            WriteLog(kWriteFailed, -1, -1, address);
        break;
    }
    }
    ArmTimer(m_nInterval);
}

// Joins the date with the time kept from kReadTime and compares them with the PC clock. It ends in
// kDispatch when the clock is close enough, otherwise in kWriteTime with m_bDateDiffers saying
// whether the date must follow.
void SchedulerEngine::ReadDate()
{
    FunctionRecord record;
    record.FUNCTIE = kDate;
    unsigned id = 0;
    if (!Transact(OUTP_M_RET, FieldMask::Inv3 | FieldMask::Inv4, &record, true, &id)) {
        Fail(kResetKeyLevel, kReadFailed, kDate, false);
        return ArmTimer(m_nInterval);
    }
    const int day = record.INV_3.size() == 5 ? Atoi(record.INV_3.mid(0, 2)) : 0;
    const int month = record.INV_3.size() == 5 ? Atoi(record.INV_3.mid(3, 2)) : 0;
    const int year = record.INV_4.size() == 4 ? Atoi(record.INV_4) : 0;
    // The day is checked against 31 for every month, so 31 February 2023 passes and counts as 3
    // March 2023 in the comparison below.
    const bool valid = m_nCtrlHour >= 0 && m_nCtrlHour <= 23 && m_nCtrlMinute >= 0 && m_nCtrlMinute <= 59 &&
                       day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1990 && year <= 2035;
    const QDateTime pc = Clock::now();
    if (valid) {
        // Day 31 of a short month carries into the next, as the C runtime's conversion does.
        const QDateTime controller(QDate(year, month, 1).addDays(day - 1), QTime(m_nCtrlHour, m_nCtrlMinute));
        // The division cuts off seconds, and the controller gives none. A difference of 3 minutes
        // 59 seconds is 239 / 60 = 3 and is accepted; from 4 minutes on, in either direction, the
        // clock is set.
        const qint64 minutes = controller.secsTo(pc) / 60;
        if (qAbs(minutes) <= 3) {
            m_nState = kDispatch;
            return ArmTimer(m_nInterval);
        }
        WriteLog(kClockDifference, int(qAbs(minutes)));
        // This compares the day as the controller sent it, not the carried date: 31 February
        // against a PC date of 3 March still counts as different and gets the date rewritten.
        m_bDateDiffers = pc.date().day() != day || pc.date().month() != month || pc.date().year() != year;
    } else {
        WriteLog(kClockInvalid);
        m_bDateDiffers = true;
    }
    m_nState = kWriteTime;
    ArmTimer(m_nInterval);
}

// ---- EndSession, ReporterClose, HangUp -----------------------------------------------------

void SchedulerEngine::ResetKeyLevel()
{
    ShowStatus(QStringLiteral("Verbinding wordt verbroken"));
    FunctionRecord record;
    // The level goes back where it was raised, whatever the model's rule for the reset says.
    record.FUNCTIE = m_strKeyLevelFunction.isEmpty() ? KeyLevelFunction() : m_strKeyLevelFunction;
    record.INV_3 = QStringLiteral("0");
    const QString function = record.FUNCTIE;
    unsigned id = 0;
    m_nState = kResetPassword;
    if (Transact(INP_M_RET, FieldMask::Inv3, &record, true, &id))
        return ArmTimer(m_nInterval + kKeyLevelPause);
    WriteLog(kWriteFailed, -1, -1, function);
    ArmTimer(m_nInterval);
}

// Resets the password only for large or QM5 models that have one; a failure is logged and does not
// hold up the close. Items with a number and a connection kind other than 0 go on to the reporter
// and modem steps, the rest are finished.
void SchedulerEngine::ResetPassword()
{
    const CInstallatieSet& inst = m_Installation;
    unsigned id = 0;
    if (IsLargeOrQM5(inst.m_Brix_type) && !inst.m_Wachtwoord.isEmpty() && !m_Comm.ResetPassword(Retries(), &id))
        WriteLog(kPasswordResetFailed);
    if (!inst.m_Modemnummer.isEmpty() && inst.m_SoortVerbinding != 0) {
        m_nReporterRetries = 0;
        m_nState = kReporterStop;
    } else {
        m_nState = kEndItem;
    }
    ArmTimer(m_nInterval);
}

// Takes leave of the reporter before the modem hangs up: "stop" and its answer, then "code" and
// its answer. Without a Sorvane the step passes straight on. Every way out leads to kCarrierCheck
// and none marks the item as failed, so a silent reporter can't keep the telephone line open.
void SchedulerEngine::ReporterClose()
{
    unsigned id = 0;
    if (!IsSorvane()) {
        m_nState = kCarrierCheck;
        return ArmTimer(m_nInterval);
    }
    switch (m_nState) {
    case kReporterStop:
        m_nState = m_Comm.SendSlow(QStringLiteral("stop"), &id) ? kReporterStopAnswer : kCarrierCheck;
        break;
    case kReporterStopAnswer: {
        QString expected = QStringLiteral("stop ok.");
        if (m_Comm.WaitForText(&expected, &id)) {
            m_nReporterRetries = 0;
            m_nState = kReporterCloseCode;
        } else if (m_nReporterRetries >= Retries()) {
            m_nState = kCarrierCheck;
        } else {
            ++m_nReporterRetries;
            m_nState = kReporterStop;
        }
        break;
    }
    case kReporterCloseCode:
        m_nState = m_Comm.SendSlow(QStringLiteral("code"), &id) ? kReporterCloseAnswer : kCarrierCheck;
        break;
    default: {
        QString expected = QStringLiteral("CODE?");
        const bool seen = m_Comm.WaitForText(&expected, &id);
        // Answers and misses raise the same counter, which starts at 0 after "stop ok.". While
        // CODE? keeps coming, "code" is sent again, and the fifth answer ends the exchange. If
        // nothing comes and Retries() is 3, the fourth miss does.
        if ((seen && m_nReporterRetries > 3) || (!seen && m_nReporterRetries >= Retries())) {
            m_nState = kCarrierCheck;
        } else {
            ++m_nReporterRetries;
            m_nState = kReporterCloseCode;
        }
        break;
    }
    }
    ArmTimer(m_nInterval);
}

// Releases the modem: check the carrier, escape, hang up, pulse DTR. The dial-up steps enter at
// kEscape when they fail on a connected line. The test at the top covers all entries, so a line
// without a modem never gets these commands.
void SchedulerEngine::HangUp()
{
    if (!IsModemLine()) {
        m_nState = kEndItem;
        return ArmTimer(m_nInterval);
    }
    unsigned error = 0;
    switch (m_nState) {
    case kCarrierCheck: {
        bool carrier = false;
        if (!m_Comm.IsCarrierPresent(&carrier, &error)) {
            // The state of the line is unknown: hanging up costs nothing when it is down.
            WriteLog(kCarrierUnreadable);
            m_nState = kEscape;
        } else {
            m_nState = carrier ? kEscape : kEndItem;
        }
        break;
    }
    case kEscape:
        m_bConnected = false;
        // A connected modem takes what it receives as data, so the escape must come before the
        // hang-up command. If either fails it is only logged, because the DTR pulse that follows
        // is another way to make the modem drop the line.
        if (!m_Comm.ModemEscape(Retries(), &error))
            WriteLog(comm::kEscapeFailed);
        m_nState = kHangUp;
        break;
    case kHangUp:
        if (!m_Comm.ModemHangUp(Retries(), &error))
            WriteLog(comm::kHangUpFailed);
        m_nState = kHangUpDtr;
        break;
    default:
        if (!m_Comm.PulseDtr(&error))
            WriteLog(kDtrFailed, -1, -1, m_view.m_pSetup->m_ModemPort);
        m_nState = kEndItem;
        break;
    }
    ArmTimer(m_nInterval);
}

} // namespace scheduler
