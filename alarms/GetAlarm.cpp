/*
 * Runs the alarm reception as a small state machine on a timer: a tick runs the step in m_step,
 * which picks the next step and arms the next tick, until the reception is switched off. A serial
 * port passes through settings and time-outs before polling; a socket or a line taken over is
 * polled directly. The owner number shared with the main frame tells who holds the line: negative
 * the reception, positive the operator, 0 nobody. The scheduler's words arrive between ticks and
 * set m_paused; a step that holds the line then gives it up and answers.
 */
#include "alarms/GetAlarm.h"

#include "alarms/DirectAlarmRecord.h"
#include "alarms/LineLink.h"
#include "common/CLabel.h"
#include "datastore/AlarmenTabel.h"
#include "datastore/Orvelix_db.h"
#include "datastore/SubGrpQuery.h"
#include "link/ControllerCommand.h"
#include "link/FunctionRecord.h"
#include "link/LineTakeOver.h"
#include "link/TheLinks.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/MessageFormat.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/LinkFailureLog.h"
#include "shell/Logfile.h"
#include "shell/setup.h"

#include <QGridLayout>
#include <QHostInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using namespace platform;

namespace {

constexpr unsigned kIdTitle = 63700;
constexpr unsigned kIdPortSettings = 63056;
constexpr unsigned kIdPortSettingsFailed = 63061;
constexpr unsigned kIdTimeoutsFailed = 63062;
constexpr unsigned kIdReceived = 63695;
constexpr unsigned kIdAlarmTable = 63696;
constexpr unsigned kIdSubgroupQuery = 63697;
constexpr unsigned kIdAcknowledgeTable = 63698;
constexpr unsigned kIdAcknowledged = 63699;
constexpr unsigned kIdTimeoutsLabel = 63702;
constexpr unsigned kIdOtherInstallationBox = 63706;
constexpr unsigned kIdOtherInstallationLog = 63708;
constexpr unsigned kIdSchedulerBusy = 63717;
constexpr unsigned kIdNoReply = 63718;
constexpr unsigned kIdStoredUnderOther = 64810;
constexpr unsigned kIdNotStored = 64811;
constexpr unsigned kIdSchedulerLinkLost = 64812;
constexpr unsigned kIdSchedulerTooLong = 64813;
constexpr unsigned kNakText = 21;

// The poll and the confirmation go to any controller as the large family's binary request.
const QString kPollVersion = QStringLiteral("5.00");
const QString kPollModel = QStringLiteral("QM8A");
constexpr int kBinary = 1;
constexpr quint8 kPollMask = 5;
constexpr quint8 kConfirmMask = 6;

// Together with the ascending sort this serves the lowest installation number whose connection
// kind is not 1: of 3 (kind 1), 5 (kind 2) and 8 (kind 2), number 5.
const QString kFilter = QStringLiteral("InstalNr > 0 And SoortVerbinding <> 1");
const QString kSort = QStringLiteral("InstalNr ASC");

} // namespace

GetAlarm::GetAlarm() : m_Timers([this](unsigned id) { OnTimer(id); })
{
    setObjectName(QStringLiteral("GetAlarm"));
    CreateControls();
    m_lineLink = new LineLink(this);
    m_lineLink->setObjectName(QStringLiteral("1549"));
    connect(m_lineLink, &LineLink::LinkConnected, this, &GetAlarm::OnConnectLineLink);
    connect(m_lineLink, &LineLink::DataArrival, this, &GetAlarm::OnDataArrivalLineLink);
    connect(m_lineLink, &LineLink::LinkClosed, this, &GetAlarm::OnCloseLineLink);
    connect(m_lineLink, &LineLink::LinkError, this, [this](int, const QString&) { OnErrorLineLink(); });
}

GetAlarm::~GetAlarm() = default;

void GetAlarm::CreateControls()
{
    auto* layout = new QGridLayout(this);
    m_alarmLabel = new CLabel(this);
    m_alarmLabel->setObjectName(QString::number(kLabelId));
    m_alarmLabel->SetDlgCtrlID(kLabelId);
    m_alarmLabel->setWordWrap(true);
    m_alarmLabel->setMinimumWidth(600);
    m_acknowledgeButton = new QPushButton(QStringLiteral("Bevestig"), this);
    m_acknowledgeButton->setObjectName(QString::number(kAcknowledgeId));
    m_pendingText = new QLabel(QStringLiteral("1"), this);
    m_pendingText->setObjectName(QString::number(kPendingId));
    m_pendingText->setEnabled(false);
    m_linkStatusText = new QLabel(QStringLiteral("ConnectStatus"), this);
    m_linkStatusText->setObjectName(QString::number(kLinkStatusId));
    m_linkStatusText->setEnabled(false);
    m_statusToggle = new QLabel(QStringLiteral("."), this);
    m_statusToggle->setObjectName(QString::number(kToggleId));
    // A QLabel has no clicked signal, so the mouse release on this dot is caught in eventFilter.
    m_statusToggle->installEventFilter(this);
    layout->addWidget(m_alarmLabel, 0, 0, 1, 4);
    layout->addWidget(m_acknowledgeButton, 1, 0);
    layout->addWidget(m_pendingText, 1, 1);
    layout->addWidget(m_linkStatusText, 1, 2);
    layout->addWidget(m_statusToggle, 1, 3);
    layout->setColumnStretch(2, 1);
    connect(m_acknowledgeButton, &QPushButton::clicked, this, &GetAlarm::OnAcknowledge);
}

int GetAlarm::installNr() const
{
    return m_pServed ? m_pServed->m_InstalNr : 0;
}

int GetAlarm::armedInterval() const
{
    // Killing the timer elsewhere, as OnAcknowledge and OnDestroy do, leaves m_armed at its old
    // value, so the timer itself is asked first.
    return m_Timers.IsActive(kTimerId) ? m_armed : 0;
}

// ---- start-up -------------------------------------------------------------------------------

void GetAlarm::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // Without an application or main frame these pointers stay null; no first tick is armed then,
    // and OnTimer also returns before running a step.
    if (COrvelixApp* app = GetApp(); app && app->GetMainFrame()) {
        CMainFrame& frame = *app->GetMainFrame();
        m_pSetup = frame.GetSetup();
        m_pLogfile = frame.GetLogfile();
        m_pLineOwner = frame.GetLineOwner();
        m_pLinkState = frame.GetLinkState();
    }
    m_step = OpenOrTakeOverLine;
    m_pollCount = 0;
    m_connectionKind = -1;
    m_lastStoredAlarmId = 0;
    m_pendingCount = 0;
    m_paused = false;
    ChooseInstallation();

    const QString title = LoadString(kIdTitle);
    if (CDocument* document = GetDocument())
        document->SetTitle(title);
    m_alarmLabel->SetText(QString());
    m_linkStatusText->hide();
    if (CMDIChildWnd* frame = GetParentFrame()) {
        frame->setWindowTitle(title);
        frame->setGeometry(1, 1, 800, 250);
        frame->show();
        frame->setFocus();
        frame->showMinimized();
    }
    m_acknowledgeButton->setEnabled(false);
    if (!m_pSetup || !m_pSetup->m_AutoPrintAlarms)
        m_pendingText->hide();
    // Only the value 0 starts the scheduler link. With another value, or without a host name, no
    // connection is made here, so no scheduler word can pause the reception.
    if (m_pSetup && m_pSetup->m_AgendaLink == 0) {
        m_computerName = QHostInfo::localHostName().left(20);
        if (!m_computerName.isEmpty())
            ConnectLineLink();
    }
    if (m_pSetup)
        Arm(ReceptionTiming::FirstTick(*m_pSetup));
}

void GetAlarm::OnDestroy()
{
    // The timers go before the base class takes the view down, so no step runs on a window that is
    // being destroyed.
    m_Timers.KillAll();
    CView::OnDestroy();
}

bool GetAlarm::ChooseInstallation()
{
    // The row is closed straight after reading and its fields are used from memory. Once an
    // installation is found the steps do not read the table again, so later changes to its port,
    // address or baud rate do not reach a running reception.
    auto row = std::make_unique<datastore::Orvelix_db>();
    row->m_strFilter = kFilter;
    row->m_strSort = kSort;
    m_served = row->Open() && !(row->IsBOF() && row->IsEOF());
    row->Close();
    if (!m_served)
        return false;
    m_connectionKind = row->m_SoortVerbinding;
    m_pServed = std::move(row);
    return true;
}

bool GetAlarm::IsTcp() const
{
    // Kind 2 is a socket; every other kind, also the -1 from before a choice, is handled as a
    // serial port.
    return m_connectionKind == 2;
}

QString GetAlarm::DirectPort() const
{
    return m_pSetup ? m_pSetup->m_DirectPort : QString();
}

int GetAlarm::LineNumber() const
{
    // This is the owner number without its sign. The reception records it negated and HandOverLine
    // records it positive, so a socket is -100 while the reception polls and 100 once the operator
    // has it.
    return IsTcp() ? kOwnerTcp : LineTakeOver::OwnerNumber(DirectPort());
}

// ---- the line -------------------------------------------------------------------------------

bool GetAlarm::HoldsServedLine(const comm& link) const
{
    if (!m_pServed)
        return false;
    if (IsTcp()) {
        // For a socket installation the modem number field holds the address and the
        // initialisation string the port. Text that is not a number, or one above 65535, converts
        // to 0 and then matches no link.
        const quint16 port = m_pServed->m_Initialisatiestring.trimmed().toUShort();
        return port != 0 && LineTakeOver::HoldsSocketTo(link, m_pServed->m_Modemnummer.trimmed(), port);
    }
    return LineTakeOver::HoldsPort(link, DirectPort());
}

void GetAlarm::ReleaseLine()
{
    unsigned error = 0;
    if (IsTcp())
        theAlarmLink.CloseTcp(&error);
    else
        theAlarmLink.ClosePort(&error);
    // Only the reception's own negative mark is cleared. A positive number belongs to the operator
    // and must survive, because this also runs when the reception holds no line.
    if (m_pLineOwner && *m_pLineOwner < 0)
        *m_pLineOwner = 0;
    m_tookOver = false;
}

void GetAlarm::HandOverLine()
{
    bool handed = false;
    if (IsTcp()) {
        QString address;
        quint16 port = 0;
        // Handing over needs both links on the same line: the operator's peer or device is
        // compared with what the alarm link holds before it is shared. If they differ, or sharing
        // fails, the reception simply releases its line below.
        handed = theLink.SocketPeer(&address, &port) && LineTakeOver::HoldsSocketTo(theAlarmLink, address, port)
                 && theLink.ShareSocketOf(theAlarmLink, true);
    } else {
        handed = theLink.HasPort() && LineTakeOver::HoldsPort(theAlarmLink, theLink.PortDevice())
                 && theLink.SharePortOf(theAlarmLink, true);
    }
    if (!handed) {
        ReleaseLine();
        return;
    }
    // The operator's link owns the line now: the reception only lets go of it.
    unsigned error = 0;
    if (IsTcp())
        theAlarmLink.CloseTcp(&error);
    else
        theAlarmLink.ClosePort(&error);
    // The positive number tells the rest of the program that the operator has the line;
    // ReleaseLine would have left 0 here.
    if (m_pLineOwner)
        *m_pLineOwner = LineNumber();
    m_tookOver = false;
}

// ---- the tick -------------------------------------------------------------------------------

void GetAlarm::Arm(int milliseconds)
{
    // Armed reports m_step as it stands at this moment, so a step that wants its successor
    // announced sets m_step before arming.
    m_armed = milliseconds;
    m_Timers.SetTimer(kTimerId, milliseconds);
    emit Armed(m_step, milliseconds);
}

void GetAlarm::OnTimer(unsigned id)
{
    // Reconnecting to the scheduler has its own timer, so it neither delays nor replaces the tick
    // of the poll steps.
    if (id == kLinkTimerId) {
        m_Timers.KillTimer(kLinkTimerId);
        ConnectLineLink();
        return;
    }
    if (id != kTimerId)
        return;
    // The timer is killed before the step runs, so one arming gives one tick and a slow step
    // cannot be overtaken by the next. A step that should be followed by another must therefore
    // arm again on each path it leaves by.
    m_Timers.KillTimer(kTimerId);
    m_armed = 0;
    if (!m_pSetup || !m_pLineOwner || !m_pLinkState)
        return;
    switch (m_step) {
    case OpenOrTakeOverLine:
        StepOpenOrTakeOverLine();
        break;
    case ApplyPortSettings:
        StepApplyPortSettings();
        break;
    case ApplyPortTimeouts:
        StepApplyPortTimeouts();
        break;
    default:
        StepPollAlarms();
        break;
    }
}

void GetAlarm::StepOpenOrTakeOverLine()
{
    // A scheduler that stays silent loses its hold once more than the longest hold has passed. The
    // pause then ends here and the same tick goes on to take the line again.
    if (m_paused && m_pausedSince.secsTo(Clock::now())
                        > qint64(ReceptionTiming::kLongestSchedulerHoldMinutes) * 60)
        EndLostPause(kIdSchedulerTooLong, ReceptionTiming::kLongestSchedulerHoldMinutes);
    if (m_paused) {
        Arm(ReceptionTiming::kPausedMs);
        return;
    }
    m_pollCount = 0;
    // Without an installation to serve no line is opened; one may be added meanwhile.
    if (!m_served && !ChooseInstallation()) {
        Arm(ReceptionTiming::ScanWait(*m_pSetup));
        return;
    }
    // A reference, so the assignments below change the number the main frame shares. Together with
    // whether the alarm link still holds the served line, it decides between polling on, closing,
    // opening and taking over.
    int& owner = *m_pLineOwner;
    const bool held = HoldsServedLine(theAlarmLink);
    if (held && owner < 0) {
        // Back here after a failed poll, the line still open: poll on.
        m_step = PollAlarms;
        Arm(ReceptionTiming::kTickMs);
        return;
    }
    if (held) {
        // The operator has opened a line of his own meanwhile; only one owner can be recorded.
        unsigned error = 0;
        IsTcp() ? theAlarmLink.CloseTcp(&error) : theAlarmLink.ClosePort(&error);
        m_tookOver = false;
    }
    unsigned error = 0;
    if (owner <= 0) {
        // Free, or recorded as the reception's while its line has gone.
        if (IsTcp()) {
            if (theAlarmLink.ConnectTcp(m_pServed->m_Modemnummer.trimmed(), m_pServed->m_Initialisatiestring.trimmed(),
                                        &error)) {
                // A socket has no baud rate or parity to set, so the two port steps are skipped
                // and the next tick polls.
                owner = -kOwnerTcp;
                m_tookOver = false;
                m_step = PollAlarms;
                Arm(ReceptionTiming::kTickMs);
            } else {
                ShowAlarmText(QStringLiteral("Openen internet poort mislukt"), kPlainColour);
                Arm(ReceptionTiming::ScanWait(*m_pSetup));
            }
            return;
        }
        if (theAlarmLink.OpenPort(DirectPort(), &error)) {
            // The owner is recorded as soon as the port is open, before its settings are accepted,
            // so the port counts as the reception's during the two steps that follow.
            owner = -LineNumber();
            m_tookOver = false;
            m_step = ApplyPortSettings;
            Arm(ReceptionTiming::kTickMs);
        } else {
            ShowAlarmText(QStringLiteral("Openen poort (%1) mislukt").arg(DirectPort()), kPlainColour);
            Arm(ReceptionTiming::ScanWait(*m_pSetup));
        }
        return;
    }
    // The operator's connection holds a line: only the very line the reception would open
    // is taken over, and the reception then closes it.
    if (HoldsServedLine(theLink)
        && (IsTcp() ? theAlarmLink.ShareSocketOf(theLink, true) : theAlarmLink.SharePortOf(theLink, true))) {
        // The sign turns from the operator's to the reception's, on a socket from 100 to -100. The
        // line was already in use, so no settings are applied, and m_tookOver makes a failed poll
        // go back to the first step.
        owner = -LineNumber();
        m_tookOver = true;
        m_step = PollAlarms;
        Arm(ReceptionTiming::kTickMs);
        return;
    }
    // The operator holds a different line, or sharing failed. The owner number is left alone and
    // the same step tries again after a scan wait.
    Arm(ReceptionTiming::ScanWait(*m_pSetup));
}

void GetAlarm::YieldLine()
{
    // The order matters: the line is closed before the scheduler reads that it is ready, or it
    // could try to open a line still in use. Going back to the first step keeps the reception
    // waiting there until the pause ends.
    ReleaseLine();
    m_step = OpenOrTakeOverLine;
    m_lineLink->Answer(LineLink::kReady);
    Arm(ReceptionTiming::kAfterPauseMs);
}

void GetAlarm::StepApplyPortSettings()
{
    // A port that keeps refusing its settings must not keep the scheduler waiting.
    if (m_paused) {
        YieldLine();
        return;
    }
    const int baudRate = m_pServed->m_Baudrate;
    ShowAlarmText(formatMessage(LoadString(kIdPortSettings), {baudRate}), m_alarmLabel->GetTextColor());
    unsigned error = 0;
    if (theAlarmLink.SetPortSettings(quint32(baudRate), m_pServed->m_Pariteit, m_pServed->m_Stopbits,
                                     quint8(m_pServed->m_Lengtebits), &error)) {
        m_step = ApplyPortTimeouts;
        Arm(ReceptionTiming::kTickMs);
        return;
    }
    m_errorId = kIdPortSettingsFailed;
    ShowAlarmText(QStringLiteral("Zetten van instellingen (baudrate %1) mislukt").arg(baudRate), kPlainColour);
    // m_step is unchanged and the port stays open, so the same settings are tried again after the
    // scan wait until they are accepted or the scheduler asks for the line.
    Arm(ReceptionTiming::ScanWait(*m_pSetup));
}

void GetAlarm::StepApplyPortTimeouts()
{
    if (m_paused) {
        YieldLine();
        return;
    }
    unsigned error = 0;
    // Refused time-outs do not stop the reception: the failure is shown and logged, and polling
    // starts all the same.
    if (!theAlarmLink.SetPortTimeouts(ReceptionTiming::kSerialTimeoutMs, &error)) {
        m_errorId = kIdTimeoutsFailed;
        ShowAlarmText(LoadString(kIdTimeoutsLabel), kPlainColour);
        if (m_pLogfile)
            m_pLogfile->WriteLog(-1, -1, QString(), QString(), nullptr, QString(), kIdTimeoutsLabel);
    }
    m_step = PollAlarms;
    if (m_pSetup->m_AutoPrintAlarms) {
        // Alarms stored earlier and not yet printed are counted from the table here; after this
        // each stored alarm adds one.
        m_pendingCount = AlarmPrintout::CountPending(m_pLogfile);
        UpdateData();
    }
    Arm(ReceptionTiming::kTickMs);
}

void GetAlarm::StepPollAlarms()
{
    if (!m_pSetup->m_AlarmReception) {
        // Switched off: with the operator connected the line goes on as the operator's.
        if (*m_pLinkState == 0)
            ReleaseLine();
        else
            HandOverLine();
        if (CMDIChildWnd* frame = GetParentFrame())
            frame->DestroyWindow();
        return;
    }
    if (m_paused) {
        YieldLine();
        return;
    }
    // Another part of the program may have changed the shared number since the last tick, so it is
    // checked before each poll and nothing is sent on a line that is no longer marked as the
    // reception's.
    if (*m_pLineOwner >= 0 || !m_pServed) {
        // The line is no longer the reception's.
        m_step = OpenOrTakeOverLine;
        Arm(ReceptionTiming::kTickMs);
        return;
    }
    m_pendingText->setVisible(m_pSetup->m_AutoPrintAlarms != 0);
    ++m_pollCount;
    FunctionRecord record;
    record.FUNCTIE.clear();
    record.TEKST.clear();
    unsigned messageId = 0;
    // Three outcomes follow: an alarm text is received, a short answer means nothing is waiting,
    // and a failed exchange is logged and may send the reception back to the first step.
    const bool ok = theAlarmLink.Transact(ALREQ_M_RET, kPollMask, &record, kPollVersion, kPollModel, kBinary,
                                          m_pSetup->m_Retries, false, &messageId);
    if (ok && DirectAlarmRecord::IsAlarm(record.TEKST)) {
        ReceiveAlarm(record.TEKST);
    } else if (ok) {
        // The text "21" is the ordinary answer when no alarm waits and is not logged. Another text
        // of at most three characters, such as "7", is logged but otherwise treated the same.
        if (record.TEKST != QString::number(kNakText) && m_pLogfile && m_pServed)
            LinkFailureLog::Write(*m_pLogfile, *m_pServed, *m_pSetup, messageId, QString());
        if (m_pSetup->m_AutoPrintAlarms)
            m_printout.Check(m_pendingCount, ReceptionTiming::AlarmsPerPage(*m_pSetup), m_pLogfile);
        // The first poll without an alarm also wipes an alarm still on the screen and disables its
        // button, so the operator can acknowledge it only until then.
        ShowAlarmText(QString(), m_alarmLabel->GetTextColor());
        m_acknowledgeButton->setEnabled(false);
        Minimise();
        Arm(ReceptionTiming::ScanWait(*m_pSetup));
    } else {
        m_errorId = messageId;
        if (m_pLogfile && m_pServed)
            LinkFailureLog::Write(*m_pLogfile, *m_pServed, *m_pSetup, messageId, QString());
        // Our link tells a controller that sends nothing (63003) from one that stops half-way
        // (63004); to the operator both are a controller that does not answer.
        if (messageId == comm::kReadCountWrong || messageId == comm::kReadFailed) {
            ComeUp();
            ShowAlarmText(LoadString(kIdNoReply), kAlarmColour);
            Arm(ReceptionTiming::kNoReplyScans * ReceptionTiming::ScanWait(*m_pSetup));
        } else {
            Arm(ReceptionTiming::ScanWait(*m_pSetup));
        }
        BackToFirstStepIfLost();
    }
    UpdateData();
}

void GetAlarm::BackToFirstStepIfLost()
{
    // After a failed poll the reception keeps polling only on a line it opened itself, still holds
    // and still has recorded as its own. A line taken over is always examined again in the first
    // step.
    if (m_tookOver || *m_pLineOwner >= 0 || !HoldsServedLine(theAlarmLink))
        m_step = OpenOrTakeOverLine;
}

int GetAlarm::SubsystemOf(const DirectAlarmRecord& alarm)
{
    // With one subsystem the answer is 1; with three, the digits "02" give 2; without digits the
    // subgroup, such as "KL:00", is looked up. A failed look-up returns its message number
    // negated, so the caller can tell it from a subsystem and still log it.
    const int lanCount = m_pServed->m_Hoogste_lan_adress;
    if (const int n = alarm.SubsystemFor(lanCount); n > 0)
        return n;
    datastore::SubGrpQuery query;
    int subsystem = 0;
    int msgId = 0;
    if (!query.FindSubsystemOfGroup(m_pServed->m_InstalNr, subsystem, alarm.subgroup(), msgId))
        return -msgId;
    return subsystem;
}

void GetAlarm::ReceiveAlarm(const QString& text)
{
    if (m_pSetup->m_AlarmSound)
        Beep();
    const DirectAlarmRecord alarm = DirectAlarmRecord::Read(text);
    const int instalNr = installNr();
    // An alarm carrying another installation's number is neither stored nor confirmed. It is
    // logged and reported, and the next tick is armed only after the message box call returns, so
    // boxes do not pile up.
    if (alarm.identification != instalNr) {
        if (m_pLogfile)
            m_pLogfile->WriteLog(alarm.identification, instalNr, QString(), QString(), nullptr, QString(),
                                 kIdOtherInstallationLog);
        MessageBox(formatMessage(LoadString(kIdOtherInstallationBox), {alarm.identification, instalNr}),
                   MB_OK | MB_ICONEXCLAMATION);
        UpdateData();
        Arm(ReceptionTiming::ConfirmWait(*m_pSetup));
        return;
    }
    // Cleared before storing, so that if storing fails an acknowledgement cannot reach the
    // previous alarm through its old number.
    m_lastStoredAlarmId = 0;
    // Only an alarm that was stored is confirmed: a confirmed alarm the controller forgets. One
    // that was not comes again after the confirm wait.
    if (StoreAlarm(alarm)) {
        ConfirmAlarm();
        ++m_pendingCount;
    } else if (m_pLogfile) {
        m_pLogfile->WriteLog(-1, -1, alarm.address, QString(), nullptr, QString(), kIdNotStored);
    }
    // The alarm is shown whether or not it could be stored, so a database failure does not hide it
    // from the operator.
    ComeUp();
    ShowAlarmText(alarm.Text(), kAlarmColour);
    m_acknowledgeButton->setEnabled(true);
    UpdateData();
    Arm(ReceptionTiming::ConfirmWait(*m_pSetup));
}

bool GetAlarm::OtherSubsystem(const DirectAlarmRecord& alarm, int tried, long& subsysId,
                              QString& name)
{
    // The digits of its address, else the subsystem the line reaches (the first of an
    // installation whose configuration does not say).
    const int primary = m_pServed->m_Connect_to_sys_nr;
    // The configured subsystem counts only within 1 to the highest LAN address, with at least 1 as
    // upper limit: with a highest address of 3, a configured 2 stays 2, while 0 or 5 becomes 1.
    const int connected =
        primary >= 1 && primary <= qMax(1, m_pServed->m_Hoogste_lan_adress) ? primary : 1;
    // The address digits go before the connection. A candidate of 0 and the number that already
    // failed are skipped: with 2 tried, digits 2 and connection 1, only 1 is looked up.
    for (const int other : {alarm.subsystemDigits(), connected}) {
        datastore::SubGrpQuery query;
        int ignored = 0;
        if (other <= 0 || other == tried
            || !query.GetSubsystemID(installNr(), other, subsysId, name, ignored))
            continue;
        if (m_pLogfile)
            m_pLogfile->WriteLog(other, -1, alarm.address, QString(), nullptr, QString(),
                                 kIdStoredUnderOther);
        return true;
    }
    return false;
}

bool GetAlarm::StoreAlarm(const DirectAlarmRecord& alarm)
{
    long subsysId = 0;
    // The installation's name is the starting value, so the log line has a name even when no
    // subsystem look-up is made.
    QString name = m_pServed->m_Naam;
    int msgId = 0;
    const int subsystem = SubsystemOf(alarm);
    bool found = false;
    if (subsystem > 0) {
        datastore::SubGrpQuery query;
        found = query.GetSubsystemID(installNr(), subsystem, subsysId, name, msgId);
    } else {
        // Turns the negated message number from SubsystemOf back into the one to log.
        msgId = -subsystem;
    }
    // Logged before anything is stored, so the alarm's text is in the log even when the steps
    // below fail.
    if (m_pLogfile)
        m_pLogfile->WriteLog(-1, installNr(), name, alarm.Text(), nullptr, QString(), kIdReceived);
    if (!found) {
        if (m_pLogfile)
            m_pLogfile->WriteLog(-1, -1, LoadString(kIdSubgroupQuery), QString(), nullptr,
                                 QString(), unsigned(msgId));
        if (!OtherSubsystem(alarm, subsystem, subsysId, name))
            return false;
    }
    datastore::AlarmenTabel table;
    long newId = 0;
    // With automatic printing off the alarm is stored as already printed; otherwise it would wait
    // for a batch and come out once printing is switched on.
    const bool printed = m_pSetup->m_AutoPrintAlarms == 0;
    if (!table.AddAlarm(subsysId, alarm.address, alarm.description, alarm.edge, alarm.priority,
                        false, printed, QDateTime(), alarm.ControllerTime(), Clock::now(), newId,
                        msgId)) {
        if (m_pLogfile)
            m_pLogfile->WriteLog(-1, -1, LoadString(kIdAlarmTable), QString(), nullptr, QString(),
                                 unsigned(msgId));
        return false;
    }
    m_lastStoredAlarmId = newId;
    return true;
}

void GetAlarm::ConfirmAlarm()
{
    // The same request as the poll, with the confirming mask. Call it only after StoreAlarm has
    // succeeded, since the controller forgets a confirmed alarm.
    FunctionRecord confirm;
    unsigned ignored = 0;
    theAlarmLink.Transact(ALREQ_M_RET, kConfirmMask, &confirm, kPollVersion, kPollModel, kBinary,
                          m_pSetup->m_Retries, false, &ignored);
}

// ---- operator -------------------------------------------------------------------------------

void GetAlarm::OnAcknowledge()
{
    // Pressing the button counts as operator activity and starts the idle countdown afresh.
    if (COrvelixApp* app = GetApp(); app && app->GetMainFrame() && m_pSetup)
        m_pSetup->RestartIdleCountdown(app->GetMainFrame()->GetIdleCountdown());
    // Drops the tick already armed, so the wait after acknowledging starts from now and the
    // confirmation text is not replaced at once by a poll that was nearly due.
    m_Timers.KillTimer(kTimerId);
    datastore::AlarmenTabel table;
    int msgId = 0;
    if (!table.AcknowledgeAlarm(m_lastStoredAlarmId, msgId) && m_pLogfile)
        m_pLogfile->WriteLog(-1, -1, LoadString(kIdAcknowledgeTable), QString(), nullptr, QString(), unsigned(msgId));
    ShowAlarmText(LoadString(kIdAcknowledged), kAcknowledgedColour);
    m_acknowledgeButton->setEnabled(false);
    UpdateData();
    Arm(ReceptionTiming::kAfterAcknowledgeMs);
}

void GetAlarm::OnToggleLinkStatus()
{
    // isHidden looks at the label's own flag; isVisible would also be false while a parent is
    // hidden and make the toggle go wrong.
    m_linkStatusText->setVisible(m_linkStatusText->isHidden());
    UpdateData();
}

bool GetAlarm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_statusToggle && event->type() == QEvent::MouseButtonRelease) {
        OnToggleLinkStatus();
        // The release is used up here; other events go on to the base class.
        return true;
    }
    return CView::eventFilter(watched, event);
}

// ---- LineLink -------------------------------------------------------------------------------

void GetAlarm::ConnectLineLink()
{
    m_lineLink->Connect();
}

void GetAlarm::OnConnectLineLink()
{
    if (m_lineLink->State() != LineLink::Connected)
        return;
    m_linkStatus = QStringLiteral("Connected");
    UpdateData();
}

void GetAlarm::OnCloseLineLink()
{
    if (m_lineLink->State() != LineLink::Closed) {
        m_lineLink->Close();
        m_linkStatus = QStringLiteral("Closed");
        UpdateData();
    }
    // Without the link the word that ends the pause cannot arrive, so the reception ends it itself
    // instead of waiting for the longest hold to pass.
    if (m_paused)
        EndLostPause(kIdSchedulerLinkLost);
    // Not at once: while the scheduler is not there that would be a busy loop.
    m_Timers.SetTimer(kLinkTimerId, ReceptionTiming::kLinkRetryMs);
}

void GetAlarm::OnErrorLineLink()
{
    if (m_lineLink->State() != LineLink::Closed) {
        m_lineLink->Close();
        m_linkStatus = QStringLiteral("Closed");
        UpdateData();
    }
    // The "Klaar" of this pause cannot come any more: a new link is a new conversation.
    if (m_paused)
        EndLostPause(kIdSchedulerLinkLost);
    m_Timers.SetTimer(kLinkTimerId, ReceptionTiming::kLinkRetryMs);
}

void GetAlarm::EndLostPause(unsigned messageId, int number)
{
    // Only the flag is cleared; no tick is armed, because the one already pending carries on. If
    // the line was not yet given up, that tick goes on with the step it was at; otherwise it takes
    // the line again.
    m_paused = false;
    m_acknowledgeButton->show();
    ShowAlarmText(QString(), m_alarmLabel->GetTextColor());
    if (m_pLogfile)
        m_pLogfile->WriteLog(number, -1, QString(), QString(), nullptr, QString(), messageId);
}

void GetAlarm::OnDataArrivalLineLink(qint64 bytesTotal)
{
    const QByteArray word = m_lineLink->ReadArrival(bytesTotal);
    // During a pause two words matter. kKlaar ends it and is answered with kOk, after which the
    // pending tick takes the line back. A repeated kStart is answered only when the line is
    // already free; otherwise the answer comes from YieldLine.
    if (m_paused) {
        if (word == LineLink::kKlaar) {
            m_paused = false;
            m_acknowledgeButton->show();
            m_lineLink->Answer(LineLink::kOk);
        } else if (word == LineLink::kStart && m_step == OpenOrTakeOverLine) {
            // Paused without a line: nothing to wait for.
            m_lineLink->Answer(LineLink::kReady);
        }
        return;
    }
    if (word != LineLink::kStart)
        return;
    // An operator who is connected goes first: the scheduler hears that the line is busy and no
    // pause begins.
    if (m_pLinkState && *m_pLinkState != 0) {
        m_lineLink->Answer(LineLink::kBusy);
        return;
    }
    if (m_lineLink->State() != LineLink::Connected)
        return;
    ShowAlarmText(LoadString(kIdSchedulerBusy), m_alarmLabel->GetTextColor());
    m_acknowledgeButton->hide();
    // While a line is in use the flag is only noted here; the next tick sees it, releases the line
    // and sends the answer. Closing here would bypass that step.
    m_paused = true;
    m_pausedSince = Clock::now();
    if (m_step == OpenOrTakeOverLine) {
        // No poll will free the line: it is free already, or freed here.
        ReleaseLine();
        m_lineLink->Answer(LineLink::kReady);
    }
}

// ---- display --------------------------------------------------------------------------------

void GetAlarm::ShowAlarmText(const QString& text, COLORREF colour)
{
    m_alarmLabel->SetText(text);
    m_alarmLabel->SetTextColor(colour);
}

void GetAlarm::ComeUp()
{
    if (CMDIChildWnd* frame = GetParentFrame()) {
        // Going through minimised first makes showNormal a real change of state, even when the
        // window was already open.
        frame->showMinimized();
        frame->showNormal();
    }
}

void GetAlarm::Minimise()
{
    if (CMDIChildWnd* frame = GetParentFrame())
        frame->showMinimized();
}

void GetAlarm::UpdateData()
{
    // Values go one way, from the members to the labels, so call this after changing
    // m_pendingCount or m_linkStatus. Until the first link event the status label shows its
    // placeholder.
    m_pendingText->setText(QString::number(m_pendingCount));
    m_linkStatusText->setText(m_linkStatus.isEmpty() ? QStringLiteral("ConnectStatus") : m_linkStatus);
}
