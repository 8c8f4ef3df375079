/*
 * Lists the stored alarms of one installation and, while the link is up, fetches further ones over
 * it, one record per timer step. A selection hint sets this going: Select ends the running fetch,
 * fills the grid from the table and arms the timer. OnTimer sends one command and hands a valid
 * answer to Keep, which stores an alarm the table does not have yet and puts it in the grid. The
 * timer and the record set m_pAlarms belong together: EndFetch drops both.
 */
#include "alarms/HisAlrm.h"

#include "alarms/HistoricalAlarmRecord.h"
#include "common/CGridCtrl.h"
#include "datastore/MessageFamily.h"
#include "datastore/Orvelix_db.h"
#include "datastore/hisalrm_db.h"
#include "link/ControllerCommand.h"
#include "link/FunctionRecord.h"
#include "link/TheLinks.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Logfile.h"
#include "shell/TableFailureReport.h"
#include "shell/Update_param.h"
#include "shell/setup.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>
#include <cmath>

using namespace platform;

namespace {

constexpr unsigned kIdTitle = 63241;
constexpr unsigned kIdEndOfList = 63399;
constexpr unsigned kIdListEnded = 60865;
constexpr unsigned kIdCarrierLostLog = 63358;
constexpr unsigned kIdCarrierLostBox = 63357;
constexpr unsigned kIdRising = 63246;
const QString kTable = QStringLiteral("Historische Alarmen");

// Keep uses one record set for the whole fetch, changing its filter for each alarm; a set that is
// open already has to be queried again for the new filter to count.
bool openOrRequery(datastore::RecordSet& set)
{
    return set.IsOpen() ? set.Requery() : set.Open();
}

// A set without rows stands at its beginning and its end at once.
bool hasRow(const datastore::RecordSet& set)
{
    return !(set.IsBOF() && set.IsEOF());
}

} // namespace

HisAlrm::HisAlrm() : m_Timers([this](unsigned id) { OnTimer(id); })
{
    setObjectName(QStringLiteral("HisAlrm"));
    OnCommand(ID_PRINT_LIST, [this] { OnPrintList(); });
    OnCommand(ID_PRINT, [this] { OnPrintList(); });
}

HisAlrm::~HisAlrm()
{
    COrvelixApp* app = GetApp();
    // The flag was handed out by the main window, so it is written only while that window still
    // exists.
    if (m_pAlarmHistoryOpen && app && app->GetMainFrame())
        *m_pAlarmHistoryOpen = 0;
}

// This is false while a step is being handled, because OnTimer stops the timer first and starts it
// again only if the fetch goes on.
bool HisAlrm::fetching() const
{
    return m_Timers.IsActive(kTimerId);
}

void HisAlrm::CreateGrid()
{
    m_Grid = new CGridCtrl;
    m_Grid->setObjectName(QString::number(kGridId));
    m_Grid->Create(QRect(0, 0, 1000, 800), this, kGridId);
    m_Grid->setFrameShape(QFrame::Box);
    m_Grid->setFocusPolicy(Qt::StrongFocus);
    m_Grid->SetColumnCount(kColumnCount);
    m_Grid->SetRedraw(true);
    m_Grid->SetAutoRedraw(true);
    m_Grid->EnableSelection(false);
    m_Grid->SetEditable(false);
    // Sorted as dates, since as plain text 02-01-2024 would come before 31-12-2023.
    m_Grid->SetColumnSortMode(ColDatumTijd, CGridCtrl::SortDate);
    m_Grid->SetFixedRowCount(1);
    m_Grid->SetHeaderSort(true);
    m_Grid->SetItemText(0, ColDatumTijd, QStringLiteral("Datum/Tijd"));
    m_Grid->SetItemText(0, ColFunctie, QStringLiteral("Functie"));
    m_Grid->SetItemText(0, ColOmschrijving, QStringLiteral("Omschrijving"));
    m_Grid->SetItemText(0, ColFlank, QStringLiteral("Flank"));
    m_Grid->SetItemText(0, ColPrio, QStringLiteral("Prio"));
    // The Unix time stays in the row but is hidden by its zero width; ColumnWidths keeps it at
    // zero on a resize.
    m_Grid->SetColumnWidth(ColUnixTijd, 0);
    m_Grid->SetSortColumn(ColDatumTijd);
    // The newest alarm is on top at first. Select reads the sorting back from the grid, so a later
    // choice by the operator outlasts a new selection.
    m_Grid->SetSortAscending(false);
    // Scrolling counts as activity of the operator and restarts the idle countdown.
    for (QScrollBar* bar : {m_Grid->verticalScrollBar(), m_Grid->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { RestartIdleCountdown(); });
    // With this policy Qt passes the request on to the parent widget, so contextMenuEvent of this
    // view shows the menu.
    m_Grid->setContextMenuPolicy(Qt::NoContextMenu);
}

void HisAlrm::OnInitialUpdate()
{
    // Select uses m_Grid without a check, so the grid has to exist before a selection hint can
    // arrive.
    CreateGrid();
    CView::OnInitialUpdate();
    if (COrvelixApp* app = GetApp(); app && app->GetMainFrame()) {
        CMainFrame& frame = *app->GetMainFrame();
        m_pSetup = frame.GetSetup();
        m_pLogfile = frame.GetLogfile();
        m_pLinkState = frame.GetLinkState();
        m_pInstallation = frame.GetInstallation();
        m_pAlarmHistoryOpen = frame.GetAlarmHistoryOpen();
        m_pIdleCountdown = frame.GetIdleCountdown();
        *m_pAlarmHistoryOpen = 1;
    }
    RestartIdleCountdown();
    const QString title = LoadString(kIdTitle);
    if (CDocument* document = GetDocument())
        document->SetTitle(title);
    if (CMDIChildWnd* frame = GetParentFrame())
        frame->setWindowTitle(title);
}

void HisAlrm::OnUpdate(CView*, long hint, CObject* hintObject)
{
    if (hint == Hint::PrintPane) {
        OnPrintList();
        return;
    }
    if (hint != Hint::AlarmHistorySelection)
        return;
    // A selection hint that carries no Update_param is dropped, and the current list and fetch go
    // on.
    if (const auto* param = dynamic_cast<const Update_param*>(hintObject))
        Select(*param);
}

void HisAlrm::OnDestroy()
{
    // The timer goes first, so that no step can start once the record set is gone.
    m_Timers.KillAll();
    m_pAlarms.reset();
    CView::OnDestroy();
    COrvelixApp* app = GetApp();
    if (!app || !app->GetMainFrame()) {
        m_pAlarmHistoryOpen = nullptr;
        return;
    }
    RestartIdleCountdown();
    if (m_pAlarmHistoryOpen)
        *m_pAlarmHistoryOpen = 0;
}

void HisAlrm::RestartIdleCountdown()
{
    if (m_pSetup)
        m_pSetup->RestartIdleCountdown(m_pIdleCountdown);
}

void HisAlrm::CloseFrame()
{
    // The fetch ends before the window is destroyed, so no timer step is left waiting for it.
    EndFetch();
    if (CMDIChildWnd* frame = GetParentFrame())
        frame->DestroyWindow();
}

void HisAlrm::EndFetch()
{
    m_Timers.KillTimer(kTimerId);
    m_pAlarms.reset();
}

// Callers pass the set that m_pAlarms owns, and EndFetch destroys it. Neither this method after
// that call nor the caller afterwards may use the reference again.
void HisAlrm::TableFailure(int messageId, const datastore::RecordSet& set)
{
    const QString detail = set.lastError(); // the set goes with the fetch
    EndFetch();
    if (m_pLogfile)
        ReportTableFailure(*m_pLogfile, messageId, kTable, detail);
}

void HisAlrm::OnPrintList()
{
    RestartIdleCountdown();
    if (m_Grid)
        m_Grid->Print(false);
}

// ---- selection ------------------------------------------------------------------------------

void HisAlrm::Select(const Update_param& param)
{
    RestartIdleCountdown();
    // Both -1 and 0 select all subsystems; from here on 0 alone stands for that.
    m_SubsysFilter = param.subsystem == -1 ? 0 : param.subsystem;
    // The first step of a fetch sends this command; after an answer OnTimer changes over to
    // PR_AL_LIST_M_RET for the steps that follow.
    m_NextCommand = SET_PTR_AL_LIST_M_RET;
    // Whatever this selection finds, the fetch of the previous one is over.
    EndFetch();
    auto alarms = std::make_unique<datastore::hisalrm_db>();

    const bool connected = m_pLinkState && *m_pLinkState != 0;
    int instalNr = 0;
    if (!connected) {
        // Without a link the installation comes from the hint's text, with it from the connected
        // installation. Text that is no number gives 0.
        instalNr = param.a.trimmed().toInt();
        datastore::Orvelix_db installation;
        installation.setFilter(QStringLiteral("InstalNr = ?"), {instalNr});
        if (!installation.Open() || !hasRow(installation))
            return;
        // Kept in a member because fetched alarms need it later too, for the address they display.
        m_HighestLan = installation.m_Hoogste_lan_adress;
        installation.Close();
    } else {
        if (!m_pInstallation)
            return;
        instalNr = m_pInstallation->m_InstalNr;
        m_HighestLan = m_pInstallation->m_Hoogste_lan_adress;
    }
    if (m_SubsysFilter != 0)
        alarms->setFilter(QStringLiteral("InstalNr = ? And HisAlSubsysNr = ?"), {instalNr, m_SubsysFilter});
    else
        alarms->setFilter(QStringLiteral("InstalNr = ?"), {instalNr});
    if (!alarms->Open())
        return;

    // Taken before the rows go, so the refilled list gets the order it had. A grid without a sort
    // column falls back to the date.
    const int sortColumn = m_Grid->GetSortColumn() < 0 ? ColDatumTijd : m_Grid->GetSortColumn();
    const bool ascending = m_Grid->GetSortAscending();
    // The list is drawn once, when it is whole and sorted.
    const bool drawing = m_Grid->updatesEnabled();
    m_Grid->SetRedraw(false);
    m_Grid->DeleteNonFixedRows();
    const QString rising = LoadString(kIdRising);
    // Every row of one edge shows the same text, kept once.
    QString falling;
    // Rows go in last first at the end: the order of inserting each directly under the header.
    for (bool row = alarms->MoveLast(); row; row = alarms->MovePrev()) {
        HistoricalAlarmRecord stored;
        stored.HisAlFunctie = alarms->m_HisAlFunctie;
        stored.HisAlSubsysNr = int(alarms->m_HisAlSubsysNr);
        // The edge is told by comparing the stored text with the string for a rise; any other text
        // counts as a fall.
        const bool rises = alarms->m_HisAlFlank == rising;
        if (!rises && alarms->m_HisAlFlank != falling)
            falling = alarms->m_HisAlFlank;
        const int r = m_Grid->InsertRow(alarms->m_HisAlDatumTijd);
        m_Grid->SetItemText(r, ColUnixTijd, QString::number(alarms->m_HisAlUnixTijd));
        m_Grid->SetItemText(r, ColFunctie, stored.DisplayedAddress(m_HighestLan));
        m_Grid->SetItemText(r, ColOmschrijving, alarms->m_HisAlOmschijving);
        m_Grid->SetItemText(r, ColFlank, rises ? rising : falling);
        m_Grid->SetItemText(r, ColPrio, QString::number(alarms->m_HisAlPrio));
        m_Grid->SetRowFgColour(r, rises ? kRisingText : kFallingText);
        // Marks the rows that came from the table. Keep sets no background, so newly fetched
        // alarms stand out from them.
        m_Grid->SetRowBkColour(r, kStoredBackground);
    }
    alarms->Close();
    // The count includes the header, so more than 1 means at least one alarm.
    if (m_Grid->GetRowCount() > 1)
        Resort(sortColumn, ascending);
    // Puts back the state found at the start instead of switching drawing on regardless.
    m_Grid->SetRedraw(drawing);

    if (connected) {
        // The closed set is handed on to the fetch, where Keep gives it a filter of its own and
        // opens it again.
        m_pAlarms = std::move(alarms);
        m_Timers.SetTimer(kTimerId, kStepMs);
    }
}

int HisAlrm::InsertFetched(const QString& date, qint32 unixTime, const QString& address, const QString& description,
                           const QString& edge, const QString& priority)
{
    // The texts stand in column order, because both the sort column and the loop below use the
    // column number as index.
    const std::array<QString, kColumnCount> texts{date, QString::number(unixTime), address, description, edge, priority};
    const int sortColumn = m_Grid->GetSortColumn();
    // The list is in order already: the row goes straight to its place rather than to the top
    // with the whole list sorted again.
    const int at = sortColumn >= 0 ? m_Grid->SortedRowFor(texts[std::size_t(sortColumn)])
                                   : (m_Grid->GetRowCount() > 1 ? 1 : -1);
    const int r = m_Grid->InsertRow(date, at);
    // Starts at the second column, as InsertRow has been given the date already.
    for (int column = ColUnixTijd; column < kColumnCount; ++column)
        m_Grid->SetItemText(r, column, texts[std::size_t(column)]);
    if (sortColumn < 0)
        Resort(ColDatumTijd, m_Grid->GetSortAscending());
    return r;
}

// Sorting and the grid's record of it are set together; InsertFetched relies on that record to
// find the place of a new row.
void HisAlrm::Resort(int column, bool ascending)
{
    m_Grid->SortItems(column, ascending);
    m_Grid->SetSortColumn(column);
    m_Grid->SetSortAscending(ascending);
}

// ---- fetch ----------------------------------------------------------------------------------

void HisAlrm::OnTimer(unsigned id)
{
    if (id != kTimerId)
        return;
    // The timer works as a single shot. It is stopped before the exchange over the link and the
    // message boxes, so steps cannot overlap however long one takes, and each way out that does
    // not set it again ends the stepping.
    m_Timers.KillTimer(kTimerId);
    if (!m_pLinkState || *m_pLinkState == 0) {
        CloseFrame();
        return;
    }
    if (m_pInstallation && m_pLogfile && !m_CarrierCheck.Present(*m_pInstallation, *m_pLogfile)) {
        m_pLogfile->WriteLog(-1, -1, QString(), QString(), nullptr, QString(), kIdCarrierLostLog);
        MessageBox(LoadString(kIdCarrierLostBox), MB_OK | MB_ICONEXCLAMATION);
        // Closing comes last, since it destroys the window this method is working for.
        RestartIdleCountdown();
        CloseFrame();
        return;
    }
    if (!m_pAlarms || !m_pInstallation || !m_pSetup)
        return;

    FunctionRecord record;
    unsigned messageId = 0;
    if (!theLink.Transact(quint8(m_NextCommand), quint8(m_SubsysFilter), &record, m_pInstallation->m_Versie,
                          m_pInstallation->m_Brix_type, 0, m_pSetup->m_Retries, true, &messageId)) {
        // The fetch is over before the box appears, so nothing runs on behind it. Reaching the end
        // of the list is reported here; another failed exchange ends the fetch without a box from
        // this method.
        EndFetch();
        if (messageId == kIdListEnded) {
            MessageBox(LoadString(kIdEndOfList), MB_OK | MB_ICONINFORMATION);
            RestartIdleCountdown();
        }
        return;
    }
    const HistoricalAlarmRecord alarm = HistoricalAlarmRecord::Read(record.TEKST);
    // An unreadable record is passed over and the fetch goes on with the next. When Keep returns
    // false it has ended the fetch itself, so the timer must not be set again.
    if (alarm.valid && !Keep(alarm, record.TEKST))
        return;
    m_NextCommand = PR_AL_LIST_M_RET;
    m_Timers.SetTimer(kTimerId, kStepMs);
}

// Stores the alarm unless the table has it, and returns true if the fetch may go on. After false
// m_pAlarms is empty and the local reference to it is dead.
bool HisAlrm::Keep(const HistoricalAlarmRecord& alarm, const QString& text)
{
    datastore::hisalrm_db& set = *m_pAlarms;
    const int instalNr = m_pInstallation->m_InstalNr;
    // A rise and a fall in one second, or one address on two subsystems, are separate alarms.
    set.setFilter(QStringLiteral("InstalNr = ? And HisAlUnixTijd = ? And HisAlFunctie = ? And HisAlSubsysNr = ? "
                                 "And HisAlFlank = ?"),
                  {instalNr, alarm.HisAlUnixTijd, alarm.HisAlFunctie, alarm.HisAlSubsysNr, alarm.HisAlFlank});
    // Noted beforehand, because the attempt may change the state and the message depends on
    // whether it was a requery or a first opening.
    const bool wasOpen = set.IsOpen();
    if (!openOrRequery(set)) {
        TableFailure(wasOpen ? datastore::MessageFamily::general().requery : datastore::MessageFamily::general().open, set);
        return false;
    }
    // An alarm already stored is neither added nor shown a second time, and the fetch continues.
    if (hasRow(set))
        return true;
    if (!set.CanAppend()) {
        TableFailure(datastore::MessageFamily::general().noAppend, set);
        return false;
    }
    set.AddNew();
    set.m_InstalNr = instalNr;
    set.m_HisAlUnixTijd = alarm.HisAlUnixTijd;
    set.m_HisAlDatumTijd = alarm.HisAlDatumTijd;
    set.m_HisAlFunctie = alarm.HisAlFunctie;
    set.m_HisAlOmschijving = alarm.HisAlOmschijving;
    set.m_HisAlFlank = alarm.HisAlFlank;
    set.m_HisAlPrio = alarm.HisAlPrio;
    set.m_HisAlSubsysNr = alarm.HisAlSubsysNr;
    if (!set.Update()) {
        TableFailure(datastore::MessageFamily::general().noAppend, set);
        return false;
    }

    // The alarm is stored whatever its subsystem, but the grid shows it only if it fits the
    // selection.
    if (m_SubsysFilter == 0 || m_SubsysFilter == alarm.HisAlSubsysNr) {
        const int r = InsertFetched(alarm.HisAlDatumTijd, alarm.HisAlUnixTijd, alarm.DisplayedAddress(m_HighestLan),
                                    text.mid(25, 20), alarm.HisAlFlank, text.mid(7, 1));
        // Character 72 of the record holds the edge. On a shorter text mid returns an empty
        // string, and the row gets the colour of a fall.
        m_Grid->SetRowFgColour(r, text.mid(72, 1) == QLatin1String("+") ? kRisingText : kFallingText);
    }
    return true;
}

// ---- size, menu -----------------------------------------------------------------------------

std::array<int, HisAlrm::kColumnCount> HisAlrm::ColumnWidths(int cx)
{
    // The weights add up to 75, hence the division. At cx = 750 the slots are 0, 150, 100, 250,
    // 150 and 100. The loop then takes 16 pixels off in turn until 734 are left, giving -3, 147,
    // 97, 247, 148 and 98. Slot 0 belongs to no column, and the address column loses 14 more, so
    // the widths returned are 147, 0, 83, 247, 148 and 98.
    static constexpr std::array<int, 6> weights{0, 15, 10, 25, 15, 10};
    std::array<int, 6> slot{};
    int sum = 0;
    for (std::size_t k = 0; k < slot.size(); ++k) {
        slot[k] = int(std::trunc(double(cx) / 75.0 * double(weights[k])));
        sum += slot[k];
    }
    for (std::size_t k = 0; sum > cx - 16; k = (k + 1) % slot.size()) {
        --slot[k];
        --sum;
    }
    // In a very narrow window the slots can go below zero, so each width is held at zero or more.
    return {std::max(slot[1], 0), 0, std::max(slot[2] - 14, 0), std::max(slot[3], 0), std::max(slot[4], 0),
            std::max(slot[5], 0)};
}

void HisAlrm::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    RestartIdleCountdown();
    // A resize may arrive before OnInitialUpdate has created the grid.
    if (!m_Grid)
        return;
    const std::array<int, kColumnCount> widths = ColumnWidths(event->size().width());
    for (int col = 0; col < kColumnCount; ++col)
        m_Grid->SetColumnWidth(col, widths[std::size_t(col)]);
    m_Grid->setGeometry(0, 0, event->size().width(), event->size().height());
    m_Grid->raise();
}

void HisAlrm::contextMenuEvent(QContextMenuEvent* event)
{
    RestartIdleCountdown();
    // The menu is built at the first request and reused; as a child of the view it is deleted
    // along with it.
    if (!m_Menu) {
        m_Menu = new QMenu(QStringLiteral("Afdrukken"), this);
        m_Menu->setObjectName(QString::number(kMenuId));
        QAction* action = m_Menu->addAction(QStringLiteral("Afdrukken lijst"));
        action->setObjectName(QString::number(ID_PRINT_LIST));
        // Goes through the command id, so the menu ends in the same OnPrintList as the command
        // does.
        connect(action, &QAction::triggered, this, [this] { OnCmdMsg(ID_PRINT_LIST); });
    }
    m_Menu->exec(event->globalPos());
    event->accept();
}
