// The frame of the engine: the tick, the carrier check, the log lines, the pick of the due item,
// its start, and its end with the next due time.
#include "scheduler/SchedulerEngine.h"

#include "common/CGridCtrl.h"
#include "datastore/AgendaTabel.h"
#include "datastore/PlotsToevoeg.h"
#include "datastore/VrijeFuncties.h"
#include "link/TrendRecord.h"
#include "platform/CStatusBar.h"
#include "platform/Clock.h"
#include "platform/MessageFormat.h"
#include "platform/StringTable.h"
#include "scheduler/AgdSetup.h"
#include "scheduler/CAgendaView.h"
#include "scheduler/ComputeNextRun.h"
#include "shell/CWinPrinter.h"
#include "shell/Logfile.h"

#include <QLabel>

using platform::Clock;
using platform::formatMessage;
using platform::LoadString;

namespace scheduler {

namespace {

// The two table names are not messages of their own: they are loaded as text and filled into the
// message of a failed read or write.
constexpr unsigned kAgendaTable = 63592;
constexpr unsigned kInstallationTable = 63622;
// Compared with the number a failed read gives back: this one means the row does not exist, any
// other means the table could not be read, and the two are handled differently.
constexpr unsigned kNoRecord = 63549;
constexpr unsigned kCarrierUnreadable = 63317;
constexpr unsigned kCarrierLost = 63358;
constexpr unsigned kItemEnd = 63609;
constexpr unsigned kDeactivated = 63611;
constexpr unsigned kDeactivatedReason = 63626;
constexpr unsigned kFailedReason = 63627;
constexpr unsigned kSucceededReason = 63628;
constexpr unsigned kComBusy = 63059;
constexpr unsigned kTcpBusy = 63624;
constexpr unsigned kDtrFailed = 63063;
constexpr unsigned kNoUsableTime = 64701;
constexpr unsigned kNoUsableTimeReason = 64702;
// "Start" asks the main program for the line, "Klaar" reports the item's end on the same link, and
// "Ovelt" goes out on the reload link after each item.
const QByteArray kStartWord = "Start";
const QByteArray kDoneWord = "Klaar";
const QByteArray kReloadWord = "Ovelt";
constexpr COLORREF kRunningRow = RGB(0, 255, 0);

// "%d-%m-%Y %H:%M:%S" of the PC's local time.
QString LocalStamp()
{
    return Clock::now().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
}

} // namespace

// The timer's id is ignored because each tick does the same thing: run the step m_nState stands
// for. Nothing runs before Start, and the view must outlive the engine, which keeps a reference to
// it.
SchedulerEngine::SchedulerEngine(CAgendaView& view)
    : m_view(view), m_Timers([this](unsigned) { SchedulerTick(); })
{
}

SchedulerEngine::~SchedulerEngine()
{
    // The timers go first so that no tick can start a step while the line and the sets are being
    // closed.
    m_Timers.KillAll();
    ClosePlots();
    ClosePage();
    unsigned error = 0;
    m_Comm.CloseTcp(&error);
    m_Comm.ClosePort(&error);
    // Without Start there is no log, and so no end line either.
    if (m_pLog)
        WriteLog(kEnded);
}

void SchedulerEngine::Start()
{
    // The log has to exist before the first WriteLog, which otherwise writes nothing and returns
    // an empty text.
    m_pLog = std::make_unique<Logfile>();
    const int fullMode = m_view.m_pSetup->m_LogFullMode;
    const long maxKB = m_view.m_pSetup->m_MaxLogKB;
    m_pLog->SetLogFile(QStringLiteral("Vorozi.log"), &fullMode, &maxKB);
    WriteLog(kStarted);
    m_nInterval = kStepInterval;
    m_nState = kPollDueItem;
    ArmTimer(kFirstTick);
}

void SchedulerEngine::Stop()
{
    // Only the ticking stops: the state, the item and an open line stay as they are. EndNow is the
    // call that also closes them.
    m_Timers.KillAll();
}

void SchedulerEngine::EndNow()
{
    m_Timers.KillAll();
    // In these three states no line is open: the item is not yet chosen, not yet started, or
    // already ended by EndItem.
    if (m_nState == kPollDueItem || m_nState == kStartItem || m_nState == kReschedule)
        return;
    // No time for the escape and the hang-up command: DTR dropped hangs the modem up.
    unsigned error = 0;
    // Must come before EndItem, which closes the port and clears m_bConnected; after that there is
    // no line left to pulse. The failure is logged only when a pulse was tried.
    if (m_bConnected && IsModemLine() && !m_Comm.PulseDtr(&error))
        WriteLog(kDtrFailed, -1, -1, m_view.m_pSetup->m_ModemPort);
    EndItem();
    // EndItem has just armed a tick for Reschedule. Killing it means no next due time is stored
    // for the item that was cut short.
    m_Timers.KillAll();
}

void SchedulerEngine::ArmTimer(int milliseconds)
{
    m_Timers.SetTimer(kTimerId, milliseconds);
}

QString SchedulerEngine::WriteLog(unsigned msgId, int num1, int num2, const QString& text1,
                                  const QString& text2)
{
    QString text;
    if (m_pLog)
        m_pLog->WriteLog(num1, num2, text1, text2, &text, QString(), msgId);
    return text;
}

void SchedulerEngine::ShowStep(const QString& text)
{
    m_view.m_strStep = text;
    UpdateForm();
}

void SchedulerEngine::ShowStatus(const QString& text)
{
    m_view.m_strStatus = text;
    UpdateForm();
}

void SchedulerEngine::UpdateForm()
{
    m_view.UpdateForm();
}

void SchedulerEngine::Fail(int next, unsigned msgId, const QString& text1, bool showStep, int num1,
                           int num2)
{
    // Records the failure and picks the next state but does not arm the timer; the calling step
    // has to do that, or the engine stands still.
    m_bItemFailed = true;
    const QString text = WriteLog(msgId, num1, num2, text1);
    if (showStep)
        ShowStep(text);
    m_nState = next;
}

int SchedulerEngine::Retries() const
{
    return m_view.m_pSetup->m_Retries;
}

bool SchedulerEngine::IsModemLine() const
{
    // A connection of kind 1 without a modem number is a direct line: it gets no carrier check in
    // SchedulerTick and no DTR pulse in EndNow.
    return m_Installation.m_SoortVerbinding == 1 && !m_Installation.m_Modemnummer.isEmpty();
}

bool SchedulerEngine::IsSeraloLink() const
{
    return m_Installation.m_TypeModemKiezer == LoadString(63344);
}

bool SchedulerEngine::IsSorvane() const
{
    return m_Installation.m_TypeModemKiezer == QLatin1String("Sorvane");
}

QString SchedulerEngine::TableText() const
{
    return LoadString(kAgendaTable);
}

// ---- the tick ------------------------------------------------------------------------------

void SchedulerEngine::SchedulerTick()
{
    // One tick runs one step, and the timer is off while it runs. Each path through a step must
    // therefore arm it again, or no further tick comes.
    m_Timers.KillTimer(kTimerId);
    // Checked before each step, so the steps themselves need not watch the carrier. A lost or
    // unreadable carrier overrides the planned state and goes straight to EndItem, past the
    // hang-up steps, with the item marked as failed.
    if (m_bConnected && IsModemLine()) {
        bool carrier = false;
        unsigned error = 0;
        if (!m_Comm.IsCarrierPresent(&carrier, &error)) {
            WriteLog(kCarrierUnreadable);
            m_bItemFailed = true;
            m_nState = kEndItem;
        } else if (!carrier) {
            WriteLog(kCarrierLost);
            m_bItemFailed = true;
            m_nState = kEndItem;
        }
    }
    // Keeps the path of the current item. Waiting in one state is noted once: three ticks in
    // kOpenLine and then kPortSettings give two entries. Reschedule is noted at each tick, and
    // polling not at all, so the path of the last item stays until the next one is picked.
    if (m_nState != kPollDueItem && (m_StatesOfItem.isEmpty() || m_StatesOfItem.last() != m_nState ||
                                     m_nState == kReschedule))
        m_StatesOfItem.append(m_nState);
    Step();
}

void SchedulerEngine::Step()
{
    // The order of an item's steps follows from the m_nState each step leaves behind, not from the
    // order of the cases.
    switch (m_nState) {
    case kPollDueItem:
        return PollDueItem();
    case kStartItem:
        return StartItem();
    case kOpenLine:
        return OpenLine();
    case kPortSettings:
        return PortSettings();
    case kPortTimeouts:
        return PortTimeouts();
    case kPulseDtr:
    case kFactoryReset:
    case kNumericMode:
    case kModemInit:
    case kDial:
        return ModemStep();
    case kDialResult:
        return DialResultStep();
    case kFenlask:
        return Fenlask();
    case kReporterCode:
    case kReporterCodeAnswer:
    case kReporterPassword:
    case kReporterPasswordAnswer:
    case kReporterPort:
    case kReporterPortAnswer:
        return Reporter();
    case kPassword:
        return Password();
    case kSeraloConsole:
        return SeraloConsole();
    case kVersion:
        return Version();
    case kFirmwareCheck:
        return FirmwareCheck();
    case kWriteKeyLevel:
        return WriteKeyLevel();
    case kVerifyKeyLevel:
        return VerifyKeyLevel();
    case kReadTime:
    case kReadDate:
    case kWriteTime:
    case kWriteDate:
    case kClockFlag:
        return ClockStep();
    case kDispatch:
        return Dispatch();
    case kLoggerInputs:
        return LoggerInputs();
    case kLoggerStart:
        return LoggerStart();
    case kLoggerRecord:
        return LoggerRecord();
    case kPageStart:
        return PageStart();
    case kPageFunction:
        return PageFunction();
    case kPageEnd:
        return PageEnd();
    case kResetKeyLevel:
        return ResetKeyLevel();
    case kResetPassword:
        return ResetPassword();
    case kReporterStop:
    case kReporterStopAnswer:
    case kReporterCloseCode:
    case kReporterCloseAnswer:
        return ReporterClose();
    case kCarrierCheck:
    case kEscape:
    case kHangUp:
    case kHangUpDtr:
        return HangUp();
    case kEndItem:
        return EndItem();
    case kReschedule:
        return Reschedule();
    default:
        // A number the table does not have ends the item rather than stopping the engine.
        m_bItemFailed = true;
        m_nState = kEndItem;
        ArmTimer(m_nInterval);
        return;
    }
}

// ---- PollDueItem and StartItem -------------------------------------------------------------

bool SchedulerEngine::PassOver(long agendaId)
{
    // The map holds, per item, the time until which it is skipped. An item put in at 10:00 with 15
    // retry minutes is skipped until 10:15; the first look from then on removes the entry and lets
    // it run.
    const auto it = m_PassedOver.find(agendaId);
    if (it == m_PassedOver.end())
        return false;
    if (Clock::now() >= it.value()) {
        m_PassedOver.erase(it);
        return false;
    }
    return true;
}

void SchedulerEngine::PollDueItem()
{
    const QDateTime now = Clock::now();
    // The absolute difference also catches a clock set back: an hour back gives -3600, which would
    // otherwise hold up the refresh until the clock had caught up.
    if (!m_view.m_pSetup->TcpIp() && qAbs(m_view.m_LastGridRead.secsTo(now)) > 30) {
        m_view.RefreshAgendaGrid();
        m_view.m_LastGridRead = now;
    }
    // RescheduleEnd sets the count to 0, so the last item's step text stays through eleven polls
    // and is cleared at the twelfth.
    if (!m_view.m_strStep.isEmpty() && m_nIdlePolls > 10) {
        m_view.m_strStep.clear();
        m_nIdlePolls = 0;
        UpdateForm();
    } else {
        ++m_nIdlePolls;
    }
    CGridCtrl* grid = m_view.Grid();
    // Row 0 is the heading, so a count of 1 means an empty agenda.
    if (!grid || grid->GetRowCount() <= 1) {
        ArmTimer(kIdleInterval);
        return;
    }
    // Starts at now, so items due later drop out, and then moves back to the earliest due time
    // found. With now 10:00 and rows due 9:50, 9:40 and 9:55 the second wins; of equal times the
    // lower row wins.
    QDateTime best(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    int bestRow = -1;
    for (int row = 1; row < grid->GetRowCount(); ++row) {
        const QString active = grid->GetItemText(row, CAgendaView::ColActiefForEngine);
        const QDateTime due = m_view.DueTime(row);
        if ((due.isValid() && due > best) || active.toInt() == 0)
            continue;
        // Tested before the row without a due time ends the search; otherwise such a row, once the
        // table refused to deactivate it, would block all other items.
        if (PassOver(grid->GetItemText(row, CAgendaView::ColAgendaID).toLong()))
            continue;
        bestRow = row;
        // An active row without a due time is taken first: it is deactivated, not run.
        if (!due.isValid())
            break;
        best = due;
    }
    if (bestRow < 0) {
        ArmTimer(kIdleInterval);
        return;
    }
    m_nState = kStartItem;
    m_StatesOfItem.clear();
    m_nAgendaID = grid->GetItemText(bestRow, CAgendaView::ColAgendaID).toLong();
    grid->SetRowBkColour(bestRow, kRunningRow);
    m_pItem = std::make_unique<datastore::AgendaTabel>();
    datastore::AgendaTabel reader;
    int msgId = 0;
    // The grid only chose the item; what is run comes from the table. A missing row and a table
    // that cannot be read part ways here: the first leads to a delete, the second to a later try.
    if (!reader.ReadAgendaItem(m_nAgendaID, *m_pItem, msgId)) {
        m_nState = kEndItem;
        WriteLog(unsigned(msgId), -1, -1, TableText());
        if (msgId == int(kNoRecord)) {
            long id = m_nAgendaID;
            if (!reader.WriteAgendaItem(datastore::AgendaTabel::kDelete, id, 0, QDateTime(), 0, 0, {}, {},
                                        false, {}, msgId))
                WriteLog(unsigned(msgId), -1, -1, TableText());
        } else {
            // The table could not be read: the item is left as it is and tried again later.
            m_bItemFailed = true;
            m_PassedOver.insert(m_nAgendaID, now.addSecs(qint64(m_view.m_pSetup->m_RetryMinutes) * 60));
        }
    } else if (!m_pItem->m_Datum.isValid() || !m_pItem->m_WerkTijdstip.isValid()) {
        return DeactivateWithoutTime(m_pItem->m_Datum.isValid() ? QStringLiteral("WerkTijdstip")
                                                                : QStringLiteral("Datum"));
    }
    ArmTimer(m_nInterval);
}

// The column name goes into both the stored reason and the log line, so the operator can see which
// value was unusable. RescheduleEnd follows directly, without EndItem: here either no line was
// opened or it is already closed.
void SchedulerEngine::DeactivateWithoutTime(const QString& column)
{
    // Nothing could say when such a row is due again: it is not run, but kept with its reason.
    const QString reason = formatMessage(LoadString(kNoUsableTimeReason), {LocalStamp(), column});
    Deactivate(reason, kNoUsableTime, int(m_nAgendaID), column);
    RescheduleEnd();
}

void SchedulerEngine::Deactivate(const QString& reason, unsigned msgId, int num1, const QString& text1)
{
    // Said only once it is so: a row the table refused stays active, and is passed over for
    // the retry time.
    datastore::AgendaTabel table;
    int failure = 0;
    if (table.DeactivateAgendaItem(m_nAgendaID, reason, failure)) {
        WriteLog(msgId, num1, -1, text1);
        return;
    }
    WriteLog(unsigned(failure), -1, -1, TableText());
    // The row is still active and perhaps still due; without this entry the next poll would pick
    // it again at once.
    m_PassedOver.insert(m_nAgendaID, Clock::now().addSecs(qint64(m_view.m_pSetup->m_RetryMinutes) * 60));
}

void SchedulerEngine::StartItem()
{
    // Set while an item is in progress; RescheduleEnd puts it back to 0.
    if (m_view.m_pItemRunning)
        *m_view.m_pItemRunning = 1;
    m_bItemFailed = false;
    int msgId = 0;
    bool read = false;
    {
        CInstallatieSet reader;
        read = reader.ReadInstallation(m_pItem->m_InstalNr, m_Installation, msgId);
    }
    if (!read) {
        m_nState = kEndItem;
        WriteLog(unsigned(msgId), -1, -1, LoadString(kInstallationTable));
        // An item whose installation no longer exists cannot run and is deleted. After any other
        // read failure it is kept, counted as a failed attempt and passed over for the retry time.
        if (msgId == int(kNoRecord)) {
            datastore::AgendaTabel table;
            long id = m_nAgendaID;
            if (!table.WriteAgendaItem(datastore::AgendaTabel::kDelete, id, 0, QDateTime(), 0, 0, {}, {}, false,
                                       {}, msgId))
                WriteLog(unsigned(msgId), -1, -1, TableText());
        } else {
            m_bItemFailed = true;
            m_PassedOver.insert(m_nAgendaID,
                                Clock::now().addSecs(qint64(m_view.m_pSetup->m_RetryMinutes) * 60));
        }
        ArmTimer(m_nInterval);
        return;
    }
    // The engine object serves one item after another, so whatever the last one left in these
    // fields must go before the first step of this one.
    m_bPagesDone = false;
    m_bLoggersStarted = false;
    m_bReporterDone = false;
    m_nSeraloSwitches = 0;
    m_strKeyLevelFunction.clear();
    m_bPlotWriteFailed = false;
    ClosePlots();
    ClosePage();
    if (m_view.m_pStatusBar)
        m_view.m_pStatusBar->SetPaneText(1, m_Installation.m_Naam);
    UpdateForm();
    m_nState = kOpenLine;
    // The line counts as free unless a main program is connected to say otherwise. If one is, it
    // is asked, and the time is noted for the limit in OpenLine.
    m_view.m_nLineLinkWait = CAgendaView::kLineFree;
    if (m_view.LineLink().State() == CoordinationLink::Connected) {
        m_view.m_nLineLinkWait = CAgendaView::kLineAsked;
        m_LineWaitStart = Clock::now();
        m_view.LineLink().SendData(kStartWord);
    }
    ArmTimer(m_nInterval);
}

void SchedulerEngine::OpenLine()
{
    m_nZoneBias = TrendRecord::SystemZoneBias();
    // Run again at each tick while the answer is awaited: asked and still within the limit, it
    // only arms the timer. Free opens the line, busy ends the item as failed, so that it is tried
    // again after the retry time.
    int wait = m_view.m_nLineLinkWait;
    if (wait == CAgendaView::kLineAsked && m_LineWaitStart.secsTo(Clock::now()) >= kLineWaitSeconds)
        wait = CAgendaView::kLineBusy; // the main program never answered: the line is not ours
    if (wait == CAgendaView::kLineFree)
        return OpenLineProper();
    if (wait == CAgendaView::kLineBusy) {
        if (m_Installation.m_SoortVerbinding == 2)
            Fail(kEndItem, kTcpBusy);
        else
            Fail(kEndItem, kComBusy, m_view.m_pSetup->m_DirectPort);
        // After the limit only the local copy had turned to busy; the view's field is brought into
        // line with it.
        if (m_view.m_nLineLinkWait == CAgendaView::kLineAsked)
            m_view.m_nLineLinkWait = CAgendaView::kLineBusy;
    }
    ArmTimer(m_nInterval);
}

// ---- EndItem and Reschedule ----------------------------------------------------------------

void SchedulerEngine::ClosePlots()
{
    // Does nothing when no set is held, so StartItem, EndItem and the destructor can each call it
    // without asking first.
    if (m_pPlots) {
        m_pPlots->CloseIfOpen();
        m_pPlots.reset();
    }
}

void SchedulerEngine::ClosePage()
{
    if (m_pPageFunctions) {
        m_pPageFunctions->CloseIfOpen();
        m_pPageFunctions.reset();
    }
    if (m_pPrinter) {
        // A print job still open is ended before its printer is destroyed; the flag is cleared
        // afterwards even if there was no printer.
        if (m_bPrinting)
            m_pPrinter->EndPrinting(true);
        m_pPrinter.reset();
    }
    m_bPrinting = false;
}

// Each started item passes here, whether it succeeded, failed or lost its carrier. It gives up
// what the item held and leaves the next due time to Reschedule, one tick later.
void SchedulerEngine::EndItem()
{
    WriteLog(kItemEnd);
    // An item ended by a lost carrier may still hold its sets and its printout.
    ClosePlots();
    ClosePage();
    if (m_view.m_pStatusBar) {
        m_view.m_pStatusBar->SetPaneText(1, QString());
        m_view.m_pStatusBar->SetPaneText(2, QString());
    }
    unsigned error = 0;
    if (m_Installation.m_SoortVerbinding == 2)
        m_Comm.CloseTcp(&error);
    else
        m_Comm.ClosePort(&error);
    // Without this the next tick would check the carrier on a closed port, fail, and set the state
    // back to kEndItem instead of going on to Reschedule.
    m_bConnected = false;
    m_nState = kReschedule;
    if (m_view.m_pSetup->TcpIp()) {
        // After a busy line no "Klaar" is sent, since the line was not given. The wait then goes
        // back to free for the next item.
        if (m_view.m_nLineLinkWait == CAgendaView::kLineFree &&
            m_view.LineLink().State() == CoordinationLink::Connected)
            m_view.LineLink().SendData(kDoneWord);
        m_view.m_nLineLinkWait = CAgendaView::kLineFree;
    }
    ArmTimer(m_nInterval);
}

void SchedulerEngine::Reschedule()
{
    const AgdSetup& settings = *m_view.m_pSetup;
    const QDateTime now = Clock::now();
    const QDateTime retryAt = now.addSecs(qint64(settings.m_RetryMinutes) * 60);
    int msgId = 0;
    bool read = false;
    if (!m_pItem)
        m_pItem = std::make_unique<datastore::AgendaTabel>();
    {
        datastore::AgendaTabel reader;
        // Read again so that a change made to the row while the item ran counts for the next due
        // time, and a row deleted meanwhile is noticed.
        read = reader.ReadAgendaItem(m_nAgendaID, *m_pItem, msgId);
    }
    if (!read) {
        WriteLog(unsigned(msgId), -1, -1, TableText());
        if (msgId == int(kNoRecord)) {
            datastore::AgendaTabel table;
            long id = m_nAgendaID;
            if (!table.WriteAgendaItem(datastore::AgendaTabel::kDelete, id, 0, QDateTime(), 0, 0, {}, {}, false,
                                       {}, msgId))
                WriteLog(unsigned(msgId), -1, -1, TableText());
        } else {
            m_PassedOver.insert(m_nAgendaID, retryAt);
        }
        return RescheduleEnd();
    }
    datastore::AgendaTabel& item = *m_pItem;
    const bool failed = m_bItemFailed;
    // Kinds 1 to 8 repeat; any other number is run once. A one-off that failed is not deleted but
    // goes on below and gets a retry time.
    const bool oneOff = item.m_SoortPeriode == 0 || item.m_SoortPeriode < 0 || item.m_SoortPeriode > 8;
    if (oneOff && !failed) {
        datastore::AgendaTabel table;
        long id = m_nAgendaID;
        if (!table.WriteAgendaItem(datastore::AgendaTabel::kDelete, id, 0, QDateTime(), 0, 0, {}, {}, false, {},
                                   msgId)) {
            WriteLog(unsigned(msgId), -1, -1, TableText());
            // The row that should be gone is still due and would run a second time at the next
            // poll.
            m_PassedOver.insert(m_nAgendaID, retryAt);
        }
        return RescheduleEnd();
    }
    // The stored count does not yet include this failure. With a limit of 3, the first three
    // failures store 1, 2 and 3, and the fourth finds 3 and deactivates the item.
    if (failed && item.m_Herhalingen >= settings.m_MaxRetries) {
        Deactivate(formatMessage(LoadString(kDeactivatedReason), {LocalStamp(), item.m_Herhalingen}), kDeactivated);
        return RescheduleEnd();
    }
    if (!item.m_WerkTijdstip.isValid())
        return DeactivateWithoutTime(QStringLiteral("WerkTijdstip"));
    // Example: an item of kind 2 with period 30, work time 9:00, ending at 10:10. After a success
    // it steps in half hours to 10:30; after a failure with 15 retry minutes it steps in quarters
    // to 10:15.
    NextRunInput in;
    in.kind = item.m_SoortPeriode;
    in.period = item.m_Periode;
    in.workTime = item.m_WerkTijdstip;
    in.failed = failed;
    in.retryMinutes = settings.m_RetryMinutes;
    in.minRecordInterval = m_nMinRecordInterval;
    in.version = m_Installation.m_Versie;
    in.model = m_Installation.m_Brix_type;
    in.now = now;
    const NextRun next = ComputeNextRun(in);
    if (!next.time.isValid())
        return DeactivateWithoutTime(QStringLiteral("Periode"));
    // Changed only after a successful item of kind 8, where 110 becomes 120 and 100 becomes 60;
    // otherwise the same value comes back.
    m_nMinRecordInterval = next.minRecordInterval;
    if (next.periodBelowOne)
        WriteLog(kPeriodBelowOne, item.m_Periode, settings.m_RetryMinutes);
    // Later steps start from this time, also when it is a retry time: an item of 30 minutes
    // retried at 10:15 with success is next due at 10:45.
    item.m_WerkTijdstip = next.time;
    // The text needs the old count, so it is made before the count is changed below. A success
    // after two failures reads 3 here, and then the count goes to 0.
    item.m_RedenInactief = formatMessage(LoadString(failed ? kFailedReason : kSucceededReason),
                                         {LocalStamp(), item.m_Herhalingen + 1});
    item.m_Datum = next.time;
    item.m_Herhalingen = failed ? item.m_Herhalingen + 1 : 0;
    datastore::AgendaTabel table;
    if (!table.StoreNextRun(m_nAgendaID, item, msgId)) {
        WriteLog(unsigned(msgId), -1, -1, TableText());
        // The table still holds the old due time, so the item would start again at once; it waits
        // out the retry time instead.
        m_PassedOver.insert(m_nAgendaID, retryAt);
    }
    RescheduleEnd();
}

void SchedulerEngine::RescheduleEnd()
{
    m_pItem.reset();
    ++m_nItemsEnded;
    // The next poll chooses from the grid, so the grid must show the new due time before polling
    // resumes. Noting the time starts the 30 seconds of PollDueItem afresh.
    m_view.RefreshAgendaGrid();
    m_view.m_LastGridRead = Clock::now();
    if (m_view.m_pItemRunning)
        *m_view.m_pItemRunning = 0;
    if (m_view.m_pStatusBar)
        m_view.m_pStatusBar->SetPaneText(1, QString());
    // PollDueItem can send an unreadable item to EndItem without passing StartItem, so a failure
    // left standing here would be charged to the next item.
    m_bItemFailed = false;
    m_nState = kPollDueItem;
    m_view.m_strStatus.clear();
    if (auto* label = m_view.findChild<QLabel*>(QStringLiteral("1004")))
        label->clear();
    m_nIdlePolls = 0;
    UpdateForm();
    if (m_view.m_pSetup->TcpIp())
        CAgendaView::SendWord(m_view.ReloadLink(), kReloadWord);
    ArmTimer(m_nInterval);
}

} // namespace scheduler
