/*
 * Runs the dialogue of a shadow transfer and steps the transfer itself from a timer. Opening takes
 * pointers to the main window's shared state, builds the scope object, fills the lists and arms
 * the idle timer. Start takes the first pending row of the chosen list; from then on a tick either
 * performs a step or, once no subgroup is left, ends the run and returns to idle. A tick kills the
 * timer on entry, so the path it takes must arm it again or the view stops watching the
 * connection. The colour of a chosen row records whether it is done, and the current key being
 * empty means that the run is over.
 */
#include "installations/shadow/ShadowTransferView.h"

#include "common/CGridCtrl.h"
#include "datastore/Orvelix_db.h"
#include "installations/shadow/ShadowAddressing.h"
#include "installations/shadow/ShadowSubgroupRows.h"
#include "installations/shadow/ShadowWaitCursor.h"
#include "link/ModelFamily.h"
#include "link/TheLinks.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/LinkFailureLog.h"
#include "shell/Logfile.h"
#include "shell/ModemCarrierCheck.h"
#include "shell/TableFailureReport.h"
#include "shell/setup.h"

#include <QButtonGroup>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace platform;

namespace {

constexpr unsigned kIdFetchTitle = 63391;
constexpr unsigned kIdWriteBackTitle = 63412;
constexpr unsigned kIdStop = 63393;
constexpr unsigned kIdStart = 63394;
constexpr unsigned kIdNoSeraloShadow = 63415;

// Must differ from the default cell colour, since FirstPendingRow takes a row of default colour as
// still to do.
constexpr COLORREF kDone = RGB(0, 0, 255);
constexpr int kMinimumRunSeconds = 31;

} // namespace

ShadowTransferView::ShadowTransferView(const ShadowForm::Ids& ids, ShadowScope::Kind kind)
    : m_kind(kind), m_Timers([this](unsigned id) { OnTimer(id); })
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_form = new ShadowForm(ids, this);
    layout->addWidget(m_form);

    // The button ids are the Scope values; an id other than the first three is handled as
    // Subgroups.
    connect(m_form->scopeGroup(), &QButtonGroup::idClicked, this, [this](int scope) {
        switch (scope) {
        case ShadowScope::Installation:
            OnScopeInstallation();
            break;
        case ShadowScope::Subsystems:
            OnScopeSubsystems();
            break;
        case ShadowScope::Groups:
            OnScopeGroups();
            break;
        default:
            OnScopeSubgroups();
            break;
        }
    });
    connect(m_form->addButton(), &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_form->removeButton(), &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_form->startStopButton(), &QPushButton::clicked, this, [this] { OnStartStop(); });
    connect(m_form->cancelButton(), &QPushButton::clicked, this, [this] { OnCancel(); });
}

ShadowTransferView::~ShadowTransferView() = default;

// Built afresh on each call, so it follows the present link mode. Both pointers must have been set
// by OnInitialUpdate.
ShadowAddressing ShadowTransferView::Addressing() const
{
    return ShadowAddressing(*m_pInstallation, *m_pSeraloMode != 0);
}

// ---- opening and closing ----------------------------------------------------------------------

void ShadowTransferView::OnInitialUpdate()
{
    m_form->CreateLists();
    // Connected here and not in the constructor, because the lists come into being with
    // CreateLists.
    connect(m_form->available(), &CGridCtrl::gridDoubleClick, this,
            [this](int, int) { OnAvailableDblClk(); });
    connect(m_form->chosen(), &CGridCtrl::gridDoubleClick, this,
            [this](int, int) { OnChosenDblClk(); });
    m_form->subgroupName()->clear();
    m_form->functionLine()->clear();
    m_form->picture()->hide();

    COrvelixApp* app = GetApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    // Without a main window m_scope stays empty, which the scope, add, remove and start handlers
    // test before they act.
    if (!frame)
        return;
    m_pSetup = frame->GetSetup();
    m_pLogfile = frame->GetLogfile();
    m_pLinkState = frame->GetLinkState();
    m_pSeraloMode = frame->GetSeraloMode();
    m_pIdleCountdown = frame->GetIdleCountdown();
    m_pInstallation = frame->GetInstallation();
    m_pOpenFlag =
        m_kind == ShadowScope::Fetch ? frame->GetShadowFetchOpen() : frame->GetShadowWriteOpen();
    *m_pOpenFlag = 1;
    RestartIdleCountdown();
    // Kept as a copy because the shared value can change while the view is open;
    // SuperviseConnection compares the two.
    m_SeraloAtOpening = *m_pSeraloMode;

    m_scope = std::make_unique<ShadowScope>(m_kind, *m_form, *m_pInstallation, *m_pSeraloMode);
    // Set before the lists are filled, so that a table failure during the opening is already
    // reported.
    m_scope->setFailureReport([this](int messageId, const QString& table, const QString& detail) {
        ReportDatabaseFailure(messageId, table, detail);
    });
    Exchange();

    const QString title =
        LoadString(m_kind == ShadowScope::Fetch ? kIdFetchTitle : kIdWriteBackTitle);
    if (CDocument* document = GetDocument())
        document->SetTitle(title);
    if (CMDIChildWnd* child = GetParentFrame()) {
        child->setWindowTitle(title);
        child->adjustSize();
    }

    const QString& model = m_pInstallation->m_Brix_type;
    // Only the large family and QM5 offer the choice by subsystem. Other models also lose the
    // total's label, except Seralo.
    if (!IsLargeOrQM5(model)) {
        m_form->scopeButton(ShadowScope::Subsystems)->setEnabled(false);
        if (model != QLatin1String("Seralo"))
            m_form->totalLabel()->hide();
    }

    {
        // The write-back's wait cursor covers the database work of the opening.
        ShadowWaitCursor wait(m_kind == ShadowScope::WriteBack);
        FillAtOpening();
    }
    m_scope->SetColumnWidths();
    ShadowScope::SelectFirstRow(m_form->available());

    m_form->progress()->setValue(0);
    m_Running = 0;
    // Even when the lists could not be filled, the view must close with the connection.
    ArmTimer(kIdleMs);
}

// In Seralo mode only the subgroup scope is offered, and its list is filled directly. Ordinary
// mode starts with the installation's row and reports success whatever the listing did.
bool ShadowTransferView::FillAtOpening()
{
    if (*m_pSeraloMode == 0) {
        m_scope->ListInstallation();
        return true;
    }
    m_scope->setScope(ShadowScope::Subgroups);
    Exchange();
    m_form->EnableScopes(false, false, false, true);
    if (!m_scope->ListSeraloSubgroups())
        return false;
    // The header counts as a row, so a count of 1 means an empty list.
    if (m_kind == ShadowScope::WriteBack && m_form->available()->GetRowCount() <= 1)
        MessageBox(LoadString(kIdNoSeraloShadow), MB_OK);
    return true;
}

void ShadowTransferView::OnDestroy()
{
    // Timers go first, so no tick can reach a view that is being taken down.
    m_Timers.KillAll();
    m_Rows.reset();
    // While the program ends the main window is going as well; its members need nothing then.
    COrvelixApp* app = GetApp();
    // The flag pointer is null when the opening found no main window; there is then nothing to
    // lower.
    if (m_pOpenFlag && app && app->GetMainFrame()) {
        RestartIdleCountdown();
        *m_pOpenFlag = 0;
    }
    CView::OnDestroy();
}

// Destroying the frame takes this view with it, so callers return at once and neither touch
// members nor arm the timer afterwards.
void ShadowTransferView::CloseFrame()
{
    KillTimer();
    if (CMDIChildWnd* child = GetParentFrame())
        child->DestroyWindow();
}

// ---- controls -------------------------------------------------------------------------------

void ShadowTransferView::Exchange()
{
    // Data goes one way, from members to controls, so a changed text or total shows only after
    // this call. Checking a radio button from code does not emit idClicked, so this does not start
    // a scope operation.
    m_form->subgroupName()->setText(m_SubgroupNameText);
    m_form->functionLine()->setText(m_FunctionLineText);
    m_form->total()->setText(m_scope ? m_scope->totalText() : QString());
    const int scope = m_scope ? m_scope->scope() : 0;
    if (QRadioButton* button = m_form->scopeButton(scope))
        button->setChecked(true);
}

void ShadowTransferView::RestartIdleCountdown()
{
    if (m_pSetup)
        m_pSetup->RestartIdleCountdown(m_pIdleCountdown);
}

void ShadowTransferView::KeepRunAlive()
{
    RestartIdleCountdown();
    // Lifts a countdown that is still low after the restart: 12 becomes 31, while 30 or more is
    // left alone. This keeps a long run from being ended as idle time.
    if (m_pIdleCountdown && *m_pIdleCountdown < 30)
        *m_pIdleCountdown = kMinimumRunSeconds;
}

void ShadowTransferView::OnScope(int scope)
{
    RestartIdleCountdown();
    if (!m_scope)
        return;
    m_scope->SelectScope(scope);
    Exchange();
}

void ShadowTransferView::OnAdd()
{
    RestartIdleCountdown();
    if (!m_scope)
        return;
    m_scope->Add();
    Exchange();
}

void ShadowTransferView::OnRemove()
{
    RestartIdleCountdown();
    if (!m_scope)
        return;
    m_scope->Remove();
    Exchange();
}

// The button's caption decides whether a click starts or stops. It is looked up inside the stop
// text, and as any string contains the empty one, an empty caption must be ruled out first.
bool ShadowTransferView::StartStopReadsStop() const
{
    const QString caption = m_form->startStopButton()->text();
    return !caption.isEmpty() && LoadString(kIdStop).contains(caption);
}

void ShadowTransferView::SetCaption(unsigned id)
{
    m_form->startStopButton()->setText(LoadString(id));
}

// Seralo mode leaves only Subgroups enabled. Otherwise a large model or QM5 gets all four scopes,
// and other models get all but Subsystems.
void ShadowTransferView::EnableScopesAtRest()
{
    const bool seralo = m_pSeraloMode && *m_pSeraloMode != 0;
    const bool large = m_pInstallation && IsLargeOrQM5(m_pInstallation->m_Brix_type);
    m_form->EnableScopes(!seralo, !seralo && large, !seralo, true);
}

// Common end of a finished, stopped or failed run. Rebuild empties the chosen list, and the done
// colours go with it, so the next run starts from a new choice. The second Exchange is needed
// because Rebuild comes after the first and may change the total. Arming the idle timer last
// resumes the watch on the connection.
void ShadowTransferView::ReturnToIdle()
{
    KillTimer();
    m_Running = 0;
    m_SubgroupNameText.clear();
    m_FunctionLineText.clear();
    SetCaption(kIdStart);
    Exchange();
    m_form->progress()->setValue(0);
    EnableScopesAtRest();
    if (m_scope)
        m_scope->Rebuild();
    Exchange();
    m_form->picture()->hide();
    ArmTimer(kIdleMs);
}

// Without this colour FirstPendingRow would return the same row again and the run would repeat the
// subgroup. A key that is not in the list changes nothing.
void ShadowTransferView::MarkDone(const QString& key)
{
    CCellID cell;
    if (m_form->chosen()->FindInColumn(0, key, &cell))
        m_form->chosen()->SetItemFgColour(cell.row, 0, kDone, true);
}

// ---- the run --------------------------------------------------------------------------------

void ShadowTransferView::OnStartStop()
{
    if (StartStopReadsStop())
        Stop();
    else
        Start();
}

void ShadowTransferView::Start()
{
    RestartIdleCountdown();
    if (!m_scope)
        return;
    const int row = m_scope->FirstPendingRow();
    // With nothing pending the view stays at rest, and the idle timer already armed keeps going.
    if (row < 0)
        return;
    // The row is not shown on the bar here, since the bar is set from m_Progress after OnRunStart.
    TakeRow(row, false);
    Exchange();
    m_form->EnableScopes(false, false, false, false);
    m_Running = 1;
    OnRunStart();
    m_form->progress()->setValue(m_Progress);
    SetCaption(kIdStop);
    // Replaces the idle timer by the step timer; the first step comes with its tick, not within
    // this call.
    KillTimer();
    ArmTimer(kStepMs);
}

void ShadowTransferView::Stop()
{
    RestartIdleCountdown();
    KillTimer();
    // Dropping the row set makes the next SeekShadowRow create a new one for the subgroup then
    // current.
    m_Rows.reset();
    m_Progress = 0;
    ReturnToIdle();
}

void ShadowTransferView::OnCancel()
{
    RestartIdleCountdown();
    KillTimer();
    m_Rows.reset();
    CloseFrame();
}

// Loads the run's state from the cells of one chosen row and starts it at function 0. The last
// number and the id are parsed from cell text, so the columns must keep the order of
// ShadowScope::Column. With showRow, and when the addressing does not count functions, the bar
// takes the row number: row 3 sets it to 3.
void ShadowTransferView::TakeRow(int row, bool showRow)
{
    CGridCtrl* chosen = m_form->chosen();
    m_CurrentKey = chosen->GetItemText(row, ShadowScope::ColKey);
    m_SubgroupNameText = chosen->GetItemText(row, ShadowScope::ColName);
    const ShadowAddressing addressing = Addressing();
    m_LastNumber = addressing.lastNumber(
        ShadowAddressing::leadingNumber(chosen->GetItemText(row, ShadowScope::ColLast)));
    m_SubGroepID = ShadowAddressing::leadingNumber(chosen->GetItemText(row, ShadowScope::ColId));
    m_FunctionNumber = 0;
    // The small family's bar counts subgroups.
    if (showRow && !addressing.countsFunctions())
        m_form->progress()->setValue(row);
}

void ShadowTransferView::OnTimer(unsigned)
{
    // Makes each tick a single shot, so a slow step or an open message box cannot be overtaken by
    // the next tick.
    KillTimer();
    // A lost link closes the view whether it is idle or running, so this test precedes both
    // branches.
    if (*m_pLinkState == 0) {
        CloseFrame();
        return;
    }
    if (!m_Running) {
        IdleTick();
        return;
    }
    KeepRunAlive();
    // NextSubgroup empties the key when no row is pending, and the tick after that arrives here.
    if (m_CurrentKey.isEmpty()) {
        EndRun();
        return;
    }
    if (SuperviseConnection())
        RunStep();
}

// Function 0 begins a subgroup and therefore gets a new row set; later functions re-run the same
// one. TableFailed is called only when the seek fails and returns false, so false tells the caller
// that the run has already been stopped.
bool ShadowTransferView::SeekShadowRow()
{
    if (m_FunctionNumber == 0 || !m_Rows)
        m_Rows = std::make_unique<ShadowSubgroupRows>(m_SubGroepID);
    int messageId = 0;
    return m_Rows->seek(m_FunctionNumber, messageId) || TableFailed(messageId);
}

bool ShadowTransferView::TableFailed(int messageId)
{
    // The run cannot go on without its table: say so once and come to rest, still watching
    // the connection.
    const QString detail = m_Rows ? m_Rows->lastError() : QString();
    // The detail had to be copied first, because the error text belongs to the row set released
    // here.
    m_Rows.reset();
    ReportDatabaseFailure(messageId, ShadowSubgroupRows::kTable, detail);
    // Coming to rest reads the lists again, which fails the same way: once is enough.
    m_FailureReported = true;
    Stop();
    m_FailureReported = false;
    return false;
}

// Marking comes before the search, so the finished row is no longer pending. Row 0 is the header,
// so only a positive row is taken. The timer is armed even when none is left, because the next
// tick is what ends the run.
void ShadowTransferView::NextSubgroup()
{
    m_Rows.reset();
    MarkDone(m_CurrentKey);
    const int row = m_scope->FirstPendingRow();
    if (row > 0)
        TakeRow(row, true);
    else
        m_CurrentKey.clear();
    ArmTimer(kStepMs);
}

void ShadowTransferView::EndRun()
{
    m_form->progress()->setValue(m_form->progress()->maximum());
    Exchange();
    // The timer is stopped while the box is open, since OnTimer killed it and nothing has armed it
    // again. The lists are reset only after the user has answered.
    MessageBox(EndMessage(), MB_OK);
    m_form->chosen()->DeleteNonFixedRows();
    m_form->chosen()->SetItemText(0, 0, QString());
    m_form->chosen()->SetItemText(0, 1, QString());
    m_FunctionNumber = 0;
    m_Progress = 0;
    ReturnToIdle();
}

// ---- the connection -------------------------------------------------------------------------

bool ShadowTransferView::SuperviseConnection()
{
    // True means carry on; false means the frame has been closed and the caller must do nothing
    // more.
    if (!m_pInstallation)
        return true;
    if (!m_CarrierCheck.Present(*m_pInstallation, *m_pLogfile)) {
        CloseFrame();
        return false;
    }
    // Only leaving Seralo mode closes the view: opened with 1 and now 0. Lists built for that mode
    // do not fit the ordinary one. A view opened with 0 is not affected by this test.
    if (m_SeraloAtOpening == 1 && *m_pSeraloMode == 0) {
        CloseFrame();
        return false;
    }
    return true;
}

void ShadowTransferView::IdleTick()
{
    if (SuperviseConnection())
        ArmTimer(kIdleMs);
}

// ---- failures -------------------------------------------------------------------------------

void ShadowTransferView::ReportDatabaseFailure(int messageId, const QString& table,
                                               const QString& detail)
{
    // TableFailed raises this flag while it rebuilds the lists, which silences the repeated
    // failure that arrives through the scope's report.
    if (m_FailureReported)
        return;
    ReportTableFailure(*m_pLogfile, messageId, table, detail);
}

QString ShadowTransferView::LogLinkFailure(unsigned messageId, const QString& address)
{
    return LinkFailureLog::Write(*m_pLogfile, *m_pInstallation, *m_pSetup, messageId, address);
}
