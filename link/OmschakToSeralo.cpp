/*
 * Switches an open link to Seralo in timed steps. DoModal prepares the run and SwitchOverStep
 * carries out one state per tick, with Next choosing the following state and its delay. State 0
 * makes the switch, and state 3 reads the identity, whose answer leads to the password (1 and 2),
 * the clock (4 to 8) or the key-level dialog (9). End keeps the result that DoModal returns. The
 * installation and seraloMode pointers of the members are used without a test, so they must be
 * set.
 */
#include "link/OmschakToSeralo.h"

#include "datastore/Orvelix_db.h"
#include "datastore/subsys_db.h"
#include "link/ConnectSeraloSteps.h"
#include "link/FunctionRecord.h"
#include "link/Invoer_sleutel.h"
#include "link/Invoer_wachtwoord.h"
#include "link/KeyLevelCodeTable.h"
#include "link/comm.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;

namespace {
constexpr unsigned kStarted = 63354;
constexpr unsigned kCarrierQueryFailed = 63317;
constexpr unsigned kModemLostLog = 63358;
constexpr unsigned kModemLostBox = 63357;
constexpr unsigned kSettingCode = 63044;
constexpr unsigned kPasswordGiven = 63073;
constexpr unsigned kReadingVersion = 63345;
constexpr unsigned kSettingClock = 63352;
constexpr unsigned kTimeAndDateSet = 63350;
constexpr unsigned kTimeSet = 63349;
constexpr unsigned kDeviation = 63348;
constexpr unsigned kSetClockQuestion = 63347;
constexpr unsigned kVersion100 = 63351;
constexpr unsigned kAsksPassword = 63355;
constexpr int kClockLevel = 10;
constexpr int kBackLevel = 0;
const QString kKeyFunction = QStringLiteral("MK:00:07");
const QString kClockFormat = QStringLiteral("dd-MM-yy HH:mm");
} // namespace

OmschakToSeralo::OmschakToSeralo(const MainFrameMembers& members, comm& link, QWidget* parent)
    : QDialog(parent), m_members(members), m_link(link),
      m_Timers([this](unsigned) { SwitchOverStep(); })
{
    m_Timers.setParent(this);
    setWindowTitle(QStringLiteral("Bezig met omschakelen naar Seralo"));
    m_Status = new QLabel(this);
    m_Status->setObjectName(QStringLiteral("1238"));
    m_Status->setMinimumWidth(300);
    m_Stop = new QPushButton(QStringLiteral("Stoppen"), this);
    m_Stop->setObjectName(QStringLiteral("1028"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Status);
    layout->addWidget(m_Stop);
    connect(m_Stop, &QPushButton::clicked, this, [this] { StopSwitchOver(); });
}

OmschakToSeralo::~OmschakToSeralo() = default;

int OmschakToSeralo::Retries() const
{
    // Three when the setting has no address; otherwise the value is read afresh at each call.
    return m_members.settings.retries ? *m_members.settings.retries : 3;
}

int OmschakToSeralo::DoModal()
{
    // False means Seralo mode was already on: there is nothing to switch, and the caller gets IDOK
    // without seeing the dialog.
    if (!OnInitDialog())
        return IDOK;
    if (m_Ended)
        return m_Result;
    const int r = exec();
    m_Timers.KillAll();
    // A dialog closed without End, for instance with Escape, has no m_Result of its own, so exec's
    // answer counts.
    return m_Ended ? m_Result : (r == QDialog::Accepted ? IDOK : IDCANCEL);
}

bool OmschakToSeralo::OnInitDialog()
{
    m_Ended = false;
    m_UseStoredPassword = 0;
    m_Prompts = 0;
    m_DateDiffers = 0;
    m_Typed = 0;
    datastore::Orvelix_db& inst = *m_members.installation;
    {
        // The stored password is used when subsystem 0 has its stored row.
        datastore::subsys_db set(inst.dataSource());
        set.setFilter(QStringLiteral("InstalNr = ? AND SubsysNr = ?"), {inst.m_InstalNr, 0});
        if (set.Open()) {
            if (!set.IsEOF())
                m_UseStoredPassword = 1;
            set.Close();
        }
    }
    if (*m_members.seraloMode != 0)
        return false;
    m_State = 0;
    m_StepCount = 0;
    Status(kStarted);
    // Stays disabled until IdentityStep has an answer or has used up its retries.
    m_Stop->setEnabled(false);
    m_Timers.SetTimer(kTimerId, 100);
    return true;
}

void OmschakToSeralo::Status(unsigned id)
{
    m_StatusText = LoadString(id);
    m_Status->setText(m_StatusText);
    m_Status->repaint();
}

void OmschakToSeralo::Log(unsigned id, int num1)
{
    if (!m_members.writeLog)
        return;
    QString out;
    m_members.writeLog(num1, -1, QString(), QString(), &out, QString(), id);
}

void OmschakToSeralo::Next(int state, int milliseconds)
{
    // SwitchOverStep kills the timer on entry, so a state that does not call Next or End would
    // leave the procedure standing still.
    m_State = state;
    m_Timers.SetTimer(kTimerId, milliseconds);
}

void OmschakToSeralo::End(int result)
{
    m_Timers.KillAll();
    m_Ended = true;
    m_Result = result;
    // Before exec shows the dialog there is nothing to close; DoModal then finds the result
    // through m_Ended.
    if (isVisible())
        done(result == IDOK ? QDialog::Accepted : QDialog::Rejected);
}

// Writes one value to a function address of the controller: the address travels in FUNCTIE and the
// value in INV_3. The error id is dropped, so callers learn just whether it worked.
bool OmschakToSeralo::WriteMk(const QString& address, const QString& value)
{
    FunctionRecord record;
    record.FUNCTIE = address;
    record.INV_3 = value;
    unsigned id = 0;
    return m_link.TransactSeralo(59, 0, &record, Retries(), &id);
}

void OmschakToSeralo::SwitchOverStep()
{
    m_Timers.KillTimer(kTimerId);
    if (m_Ended)
        return;
    datastore::Orvelix_db& inst = *m_members.installation;
    unsigned id = 0;
    switch (m_State) {
    case 0: {
        // The carrier is asked for only on connection kind 1 with a modem number; other links go
        // straight to the switch.
        if (inst.m_SoortVerbinding == 1 && !inst.m_Modemnummer.isEmpty()) {
            bool carrier = false;
            unsigned error = 0;
            // A status that cannot be read counts as a carrier, after a word in the log.
            if (!m_link.IsCarrierPresent(&carrier, &error)) {
                Log(kCarrierQueryFailed);
                carrier = true;
            }
            if (!carrier) {
                Log(kModemLostLog);
                MessageBox(LoadString(kModemLostBox), MB_OK | MB_ICONEXCLAMATION);
                End(IDCANCEL);
                return;
            }
        }
        // The mode is set after the expected answer has come, so a failed switch leaves seraloMode
        // at 0.
        if (!m_link.SendAndExpect(QByteArrayLiteral("@@@@@@"), QStringLiteral("Seralo"), &id)) {
            End(IDCANCEL);
            return;
        }
        *m_members.seraloMode = 1;
        m_StepCount = 0;
        Next(3, 50);
        return;
    }
    case 1: {
        // The count is raised before the dialog opens, so an empty password uses up a prompt too.
        if (m_Prompts >= kMaxPrompts) {
            End(IDCANCEL);
            return;
        }
        ++m_Prompts;
        Invoer_wachtwoord prompt(m_members, this);
        if (prompt.DoModal() != IDOK) {
            End(IDCANCEL);
            return;
        }
        if (prompt.m_Password.isEmpty()) {
            Next(1, 50);
            return;
        }
        // Goes into the record in memory, where state 2 picks it up because m_Typed is set.
        inst.m_SorvaneWachtwoord = prompt.m_Password;
        m_Typed = 1;
        Next(2, 50);
        return;
    }
    case 2: {
        Status(kSettingCode);
        // A password just typed is the one to send.
        const QString password = m_UseStoredPassword == 1 || m_Typed == 1 ? inst.m_SorvaneWachtwoord
                                                                          : inst.m_Wachtwoord;
        int screenKind = 0;
        // An accepted password leads back to reading the identity, which was held up by the
        // question; a refused one leads to the prompt.
        if (m_link.SendPassword(password, &screenKind, Retries(), &id)) {
            Log(kPasswordGiven);
            Next(3, 50);
        } else {
            Next(1, 50);
        }
        return;
    }
    case 3:
        Status(kReadingVersion);
        Next(IdentityStep(), 50);
        return;
    case 4: {
        Status(kSettingClock);
        const auto code = KeyLevelCodeTable().CodeForLevel(kClockLevel);
        // The clock functions are written after the code of level 10 has been sent. If that code
        // is missing or refused, states 5 to 8 are skipped and the clock stays as it is.
        if (code && WriteMk(kKeyFunction, *code))
            Next(5, 750);
        else
            Next(9, 750);
        return;
    }
    case 5:
        // The date in state 6 is written just when it differs. A failed write goes to state 8 and
        // not to 9, so that the raised level is still put back.
        if (WriteMk(QStringLiteral("MK:00:13"), Clock::now().toString(QStringLiteral("HH:mm"))))
            Next(m_DateDiffers ? 6 : 7, 50);
        else
            Next(8, 50);
        return;
    case 6:
        if (WriteMk(QStringLiteral("MK:00:14"), Clock::now().toString(QStringLiteral("dd-MM-yy"))))
            Next(7, 50);
        else
            Next(8, 50);
        return;
    // The weekday is written even when only the time was off. Qt counts Monday as 1 and Sunday as
    // 7, so the remainder makes Sunday 0. The log line depends on this last write.
    case 7:
        // 0 for Sunday to 6 for Saturday.
        if (WriteMk(QStringLiteral("MK:00:15"), QString::number(Clock::now().date().dayOfWeek() % 7)))
            Log(m_DateDiffers ? kTimeAndDateSet : kTimeSet);
        Next(8, 50);
        return;
    case 8: {
        // Level 0 undoes the level of state 4; without a code in the table "0" itself is sent.
        const auto code = KeyLevelCodeTable().CodeForLevel(kBackLevel);
        WriteMk(kKeyFunction, code.value_or(QStringLiteral("0")));
        Next(9, 500);
        return;
    }
    case 9: {
        Invoer_sleutel keyLevel(m_members, m_link, this);
        // The choice made here does not matter for the result: the switch has succeeded by now, so
        // IDOK follows even after a cancel.
        keyLevel.DoModal();
        End(IDOK);
        return;
    }
    default:
        return;
    }
}

// Reads the identity once and returns the number of the state to go to; 3 means read again.
int OmschakToSeralo::IdentityStep()
{
    QString line;
    unsigned id = 0;
    const bool read = m_link.ReadIdentity(&line, &id);
    if (read && id == kVersion100) {
        // With the count still at 0 this answer is read once more; when it comes again the clock
        // check is passed over.
        if (m_StepCount == 0) {
            ++m_StepCount;
            return 3;
        }
        m_Stop->setEnabled(true);
        return 9;
    }
    if (read) {
        m_Stop->setEnabled(true);
        const bool check = m_members.settings.clockCheck && *m_members.settings.clockCheck;
        const QDateTime seralo = ConnectSeraloSteps::IdentityTime(line);
        if (!check || !seralo.isValid())
            return 9;
        QDateTime pc = Clock::now();
        // Drops the milliseconds, so that two times in whole seconds are compared.
        pc.setTime(QTime(pc.time().hour(), pc.time().minute(), pc.time().second()));
        // Rounded down to whole minutes: with a limit of 2, a difference of 179 seconds passes and
        // one of 180 seconds brings up the question.
        const qint64 minutes = qAbs(seralo.secsTo(pc)) / 60;
        const int limit = m_members.settings.maxClockDeviation ? *m_members.settings.maxClockDeviation : 0;
        if (minutes <= limit)
            return 9;
        Log(kDeviation, static_cast<int>(minutes));
        const QString question = FormatString(kSetClockQuestion, {seralo.toString(kClockFormat),
                                                                  pc.toString(kClockFormat)});
        if (MessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 9;
        // Around midnight a few minutes are enough to set this: 23:58 against 00:03 has the date
        // written as well.
        m_DateDiffers = seralo.date() != pc.date() ? 1 : 0;
        return 4;
    }
    if (id == kAsksPassword) {
        // A stored password is tried without asking. Otherwise the prompt count starts again at 0,
        // which gives the operator the full number of tries.
        if (m_UseStoredPassword == 1 && !m_members.installation->m_SorvaneWachtwoord.isEmpty())
            return 2;
        m_Prompts = 0;
        return 1;
    }
    // With 3 retries, three failed reads are repeated and the fourth gives up and goes on to the
    // key-level dialog, without a clock check.
    if (m_StepCount >= Retries()) {
        m_Stop->setEnabled(true);
        return 9;
    }
    ++m_StepCount;
    return 3;
}

void OmschakToSeralo::StopSwitchOver()
{
    // Below state 3 a stop is ignored, which covers the switch itself and the password states.
    if (m_State < 3 || m_Ended)
        return;
    m_Timers.KillTimer(kTimerId);
    *m_members.seraloMode = 0;
    unsigned id = 0;
    // The outcome is not looked at: the mode is already back at 0, and the dialog ends with
    // IDCANCEL whether the answer came or not.
    m_link.SendAndExpect(QByteArrayLiteral("VHY -991\r"), QStringLiteral("COM1"), &id);
    End(IDCANCEL);
}
