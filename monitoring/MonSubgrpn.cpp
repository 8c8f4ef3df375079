/*
 * Polls the functions of one subgroup over the link, one read per timer tick, and shows them as
 * blocks in a grid. A first pass reads function after function and appends blocks; value passes
 * then go round the listed blocks and refresh them. m_PassMarker, m_PollIndex and m_TickCounter
 * hold the place in this cycle. Some ticks read the key level instead, and a changed level starts
 * the list again. PollSubgroupFunction stops the timer on entry and arms it again only if the poll
 * is to go on; hints from the tree start, switch or stop it.
 */
#include "monitoring/MonSubgrpn.h"

#include "common/CGridCtrl.h"
#include "datastore/KopTekstenQM7B.h"
#include "datastore/Orvelix_db.h"
#include "link/Blanks.h"
#include "link/ControllerCommand.h"
#include "link/FieldMask.h"
#include "link/GroupTable.h"
#include "link/ModelFamily.h"
#include "link/TextNumber.h"
#include "link/TheLinks.h"
#include "monitoring/FunctionDragSource.h"
#include "monitoring/SubgroupAddressing.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/LinkFailureLog.h"
#include "shell/Logfile.h"
#include "shell/Update_param.h"
#include "shell/setup.h"

#include <QKeyEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>

using namespace platform;
using Blocks = FunctionBlockGrid;

namespace {

constexpr unsigned kIdTitle = 63396;       // "Monitoren subgroepen"
constexpr unsigned kIdConnectedWith = 63343;
constexpr unsigned kIdLoMnemonic = 63270;
constexpr unsigned kIdModemLostLog = 63358;
constexpr unsigned kIdModemLostBox = 63357;
constexpr int kMaxFailureSubject = 100;

// The seven texts of a first-pass read, trailing blanks gone.
void trimTexts(FunctionRecord& r)
{
    // Pointers, so that the loop changes the record's own fields. A text of blanks becomes empty
    // here, which the test for an empty function in AppendFunction relies on.
    for (QString* text : {&r.OMSCH, &r.INV_3, &r.INV_4, &r.ING_3, &r.ING_4, &r.KOP_L, &r.KOP_R})
        *text = Blanks::trimmedRight(*text);
}

} // namespace

MonSubgrpn::MonSubgrpn() : m_Timers([this](unsigned id) { OnTimer(id); })
{
    setObjectName(QStringLiteral("MonSubgrpn"));
    RegisterCommands();
}

MonSubgrpn::~MonSubgrpn() = default;

// ---- set-up and end -------------------------------------------------------------------------

void MonSubgrpn::OnInitialUpdate()
{
    m_Grid = FunctionBlockGrid::Create(this, kGridId);
    m_Grid->installEventFilter(this);
    // The grid owns it as its parent, so no pointer is kept.
    new FunctionDragSource(m_Grid);
    m_Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_Grid, &CGridCtrl::beginLabelEdit, this, &MonSubgrpn::OnBeginLabelEdit);
    connect(m_Grid, &CGridCtrl::endLabelEdit, this, &MonSubgrpn::OnEndLabelEdit);
    connect(m_Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        std::unique_ptr<QMenu> menu = ContextMenuAt(m_Grid->viewport()->mapToGlobal(pos));
        if (!menu)
            return;
        // Gives null when the menu is dismissed; otherwise the chosen action carries its command
        // number as data.
        if (QAction* chosen = menu->exec(m_Grid->viewport()->mapToGlobal(pos)))
            RunMenuCommand(chosen->data().toUInt());
    });
    // Scrolling counts as use of the window and holds off the idle countdown.
    for (QScrollBar* bar : {m_Grid->verticalScrollBar(), m_Grid->horizontalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] { RestartIdleCountdown(); });

    COrvelixApp* app = GetApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    // The grid exists by now but the pointers stay null, and OnUpdate then ignores the hints.
    if (!frame)
        return;
    m_pSetup = frame->GetSetup();
    m_pLogfile = frame->GetLogfile();
    m_pLinkState = frame->GetLinkState();
    m_pInstallation = frame->GetInstallation();
    m_pMonitorCount = frame->GetSubgroupMonitorCount();
    m_pIdleCountdown = frame->GetIdleCountdown();
    RestartIdleCountdown();

    m_SubgroupCode.clear();
    m_KeyLevelAddress.clear();
    // Taken while the grid is still new, because ClearList puts these colours back later.
    m_DefaultText = m_Grid->GetTextColor();
    m_DefaultBackground = m_Grid->GetTextBkColor();
    m_LoMnemonic = LoadString(kIdLoMnemonic);
    SetTitle(LoadString(kIdTitle) + QStringLiteral(" - ") + LoadString(kIdConnectedWith) +
             QLatin1Char(' ') + m_pInstallation->m_Naam);
    // Sized here because resize events that came before the grid existed were passed over.
    FunctionBlockGrid::Resize(*m_Grid, width(), height(), m_Weights);
}

void MonSubgrpn::OnDestroy()
{
    // The timer stops first, so that no tick works on a grid the view has let go of.
    Disarm();
    ReleaseOnClose();
}

void MonSubgrpn::RegisterCommands()
{
    OnCommand(kShowAll, [this] { OnShowAll(); });
    OnUpdateCommand(kShowAll, [this](CCmdUI& ui) { ui.SetCheck(m_ShowAll); });
    // The main menu's commands act on the focused cell. Their update handlers run at every
    // update pass, so they only judge that cell: the target of the context menu stays its own.
    OnCommand(kBlock, [this] { Block(m_Grid ? m_Grid->GetFocusCell() : CCellID(), true); });
    OnUpdateCommand(kBlock, [this](CCmdUI& ui) {
        ui.Enable(m_Grid && CanBlock(m_Grid->GetFocusCell(), true));
    });
    OnCommand(kUnblock, [this] { Block(m_Grid ? m_Grid->GetFocusCell() : CCellID(), false); });
    OnUpdateCommand(kUnblock, [this](CCmdUI& ui) {
        ui.Enable(m_Grid && CanBlock(m_Grid->GetFocusCell(), false));
    });
    OnCommand(kGoTo, [this] { GoTo(m_Grid ? m_Grid->GetFocusCell() : CCellID()); });
    OnUpdateCommand(kGoTo, [this](CCmdUI& ui) { ui.Enable(m_Grid && CanGoTo(m_Grid->GetFocusCell())); });
    OnCommand(kPrintList, [this] { OnPrint(); });
    OnCommand(kPrint, [this] { OnPrint(); });
}

void MonSubgrpn::CloseWindow()
{
    Disarm();
    // Destroying the frame can lead back here; the flag lets the close run once.
    if (m_Closing)
        return;
    m_Closing = true;
    if (CMDIChildWnd* child = GetParentFrame())
        child->DestroyWindow();
}

void MonSubgrpn::ClearList()
{
    m_Grid->SetTextColor(m_DefaultText);
    m_Grid->SetTextBkColor(m_DefaultBackground);
    m_Grid->DeleteNonFixedRows();
}

// Built anew for each use, so it follows the current subgroup and subsystem. The installation must
// be set.
SubgroupAddressing MonSubgrpn::Addressing() const
{
    return SubgroupAddressing(*m_pInstallation, m_SubgroupCode, m_Subsystem);
}

bool MonSubgrpn::IsLargeOrQM5Model() const
{
    return IsLargeOrQM5(m_pInstallation->m_Brix_type);
}

void MonSubgrpn::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    // A resize can arrive before OnInitialUpdate has made the grid.
    if (!m_Grid)
        return;
    FunctionBlockGrid::Resize(*m_Grid, event->size().width(), event->size().height(), m_Weights);
    RestartIdleCountdown();
}

bool MonSubgrpn::eventFilter(QObject* watched, QEvent* event)
{
    // The keys are only looked at here; the event still goes on to the base filter below.
    if (watched == m_Grid && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
            FunctionBlockGrid::PrepareFocusUp(*m_Grid);
            break;
        case Qt::Key_Down:
            FunctionBlockGrid::PrepareFocusDown(*m_Grid);
            break;
        case Qt::Key_F3:
            GoTo(m_Grid->GetFocusCell());
            break;
        default:
            break;
        }
    }
    return CView::eventFilter(watched, event);
}

// ---- hints ----------------------------------------------------------------------------------

void MonSubgrpn::OnUpdate(CView*, long hint, CObject* hintObject)
{
    const auto* param = dynamic_cast<const Update_param*>(hintObject);
    if (!m_pInstallation || m_Closing)
        return; // not set up, or going
    switch (hint) {
    case Hint::SubgroupChosen:
        if (param && m_Grid)
            ChooseSubgroup(*param);
        break;
    case Hint::NoSubgroupChosen:
        if (m_Grid)
            NoSubgroup();
        break;
    case Hint::PrintPane:
        OnPrint();
        break;
    default:
        break;
    }
}

void MonSubgrpn::ChooseSubgroup(const Update_param& p)
{
    bool subsystemChanged = false;
    // A subsystem of -1 asks for a fresh start: the list is cleared and the poll begins again even
    // when the code is the same.
    if (p.subsystem != -1) {
        subsystemChanged = p.subsystem != m_Subsystem;
        m_Subsystem = p.subsystem;
        SetTitle(LoadString(kIdTitle) + QStringLiteral(" - ") + m_pInstallation->m_Naam +
                 QStringLiteral(" - ") + p.c);
    } else {
        SetTitle(LoadString(kIdTitle));
        ClearList();
    }
    // A node text such as "KL:00  Boiler" gives KL:00.
    const QString code = p.c.left(5);
    if (m_SubgroupCode.isEmpty() || p.subsystem == -1) {
        m_SubgroupCode = code;
        m_IoGroup = GroupTable::IsIoGroupAddress(code) ? 1 : 0;
        m_PollIndex = 0;
        m_PassMarker = 0;
        // Choosing the subgroup that is already polled reaches neither branch, so its pass runs on
        // undisturbed.
        Arm();
    } else if (code != m_SubgroupCode || subsystemChanged) {
        // Stopped before the code and the list change, so that no tick sees a new code with old
        // rows.
        Disarm();
        m_SubgroupCode = code;
        m_IoGroup = GroupTable::IsIoGroupAddress(code) ? 1 : 0;
        ClearList();
        m_PollIndex = 0;
        m_PassMarker = 0;
        // With the counter at 0 the next tick reads the key level before the first function.
        m_TickCounter = 0;
        Arm();
    }
}

void MonSubgrpn::NoSubgroup()
{
    Disarm();
    // The empty code makes the next choice start from the beginning, even if it is the same
    // subgroup.
    m_SubgroupCode.clear();
    m_Grid->DeleteNonFixedRows();
    m_PollIndex = 0;
    m_PassMarker = 0;
    m_TickCounter = 0;
}

// ---- the poll -------------------------------------------------------------------------------

void MonSubgrpn::OnTimer(unsigned id)
{
    if (id == kTimerId)
        PollSubgroupFunction();
}

quint8 MonSubgrpn::ReadMask() const
{
    if (!IsLargeOrQM5Model())
        return FieldMask::Omsch | FieldMask::Inv3 | FieldMask::Inv4;
    // The first pass asks for every bit but the lowest, as a new block needs all its texts; later
    // passes ask for what can change.
    if (m_PassMarker == 0)
        return 0xFE;
    quint8 mask = FieldMask::Inv3 | FieldMask::Inv4;
    // Outside an I/O group the description is read once, in the first pass, and RefreshBlock
    // leaves it alone.
    if (m_IoGroup)
        mask |= FieldMask::Omsch;
    const int row = Blocks::ValueRow(m_PollIndex);
    // A cell that bears the not-requested mark is left out of the read; the other input functions
    // are refreshed with the values.
    if (!m_Grid->GetItemText(row, Blocks::ColInput3).contains(Blocks::kNotRequested))
        mask |= FieldMask::Ing3;
    if (!m_Grid->GetItemText(row, Blocks::ColInput4).contains(Blocks::kNotRequested))
        mask |= FieldMask::Ing4;
    return mask;
}

void MonSubgrpn::PollSubgroupFunction()
{
    // Off during the whole read, so that no second tick comes in while the link is busy or a
    // message box is open. Each path that should go on has to arm it again.
    Disarm();
    FunctionRecord record;
    // The window cannot outlive the link: a link state of 0 closes it.
    if (!m_Grid || !m_pLinkState || !m_pInstallation || *m_pLinkState == 0) {
        CloseWindow();
        return;
    }
    const SubgroupAddressing addressing = Addressing();
    const int blocks = Blocks::BlockCount(*m_Grid);
    // Wrapped before ReadMask runs, because that looks at the cells of the block at m_PollIndex.
    if (m_PassMarker != 0 && m_PollIndex >= blocks)
        m_PollIndex = 0;
    // Without a single function the value passes have only the key level to read.
    const bool keyTick =
        m_TickCounter % kKeyLevelEvery == 0 || (m_PassMarker != 0 && blocks == 0);
    quint8 mask = ReadMask();

    // Checked before the link is used; a lost carrier is logged and shown, and the window closes
    // instead of trying the read.
    if (!m_CarrierCheck.Present(*m_pInstallation, *m_pLogfile)) {
        QString text;
        m_pLogfile->WriteLog(-1, -1, QString(), QString(), &text, QString(), kIdModemLostLog);
        MessageBox(LoadString(kIdModemLostBox), MB_OK);
        CloseWindow();
        return;
    }

    QString address;
    if (m_PassMarker != 0) {
        // The value passes ask the key level at the address kept from the first pass, and a
        // function at the address shown in its block.
        address = keyTick ? m_KeyLevelAddress
                          : addressing.ValuePassFunction(
                                m_Grid->GetItemText(Blocks::AddressRow(m_PollIndex), Blocks::ColAddress));
        if (address.isEmpty())
            address = addressing.FirstPassKeyLevel();
    } else if (keyTick) {
        address = addressing.FirstPassKeyLevel();
        m_KeyLevelAddress = address;
        // OnKeyLevelRead uses INV_4 alone. The masks of the value passes include that field
        // already.
        mask = FieldMask::Inv4;
    } else {
        address = addressing.FirstPassFunction(m_PollIndex);
    }

    record.FUNCTIE = address;
    unsigned messageId = 0;
    const bool ok = theLink.TransactOnSubsystem(
        OUTP_M_RET, mask, &record, m_pInstallation->m_Versie, m_pInstallation->m_Brix_type, 0,
        m_pSetup->m_Retries, false, &messageId);
    if (!ok) {
        // A missing function is an answer and part of the normal course. For other failures this
        // returns without arming the timer, so the poll stands still after the report.
        if (!comm::IsMissingFunction(messageId)) {
            ReportReadFailure(messageId, address);
            return;
        }
        // In the first pass a missing function marks the end of the subgroup, so the value passes
        // begin. In a value pass the round starts again at the first block.
        if (keyTick)
            OnKeyLevelRefused(messageId, address);
        else
            StartValuePasses();
        Arm();
        return;
    }
    if (keyTick)
        OnKeyLevelRead(record);
    else
        OnFunctionRead(record, mask);
    Arm();
}

void MonSubgrpn::OnKeyLevelRefused(unsigned messageId, const QString& address)
{
    // Asked again at every tick, it would stop the functions being read: the pass goes on
    // with the level it knows, and the log says so once.
    ++m_TickCounter;
    if (m_KeyLevelRefused)
        return;
    // A later successful read clears the flag, so a new refusal after that is logged again.
    m_KeyLevelRefused = true;
    LinkFailureLog::Write(*m_pLogfile, *m_pInstallation, *m_pSetup, messageId,
                          address.left(kMaxFailureSubject));
}

void MonSubgrpn::OnKeyLevelRead(const FunctionRecord& record)
{
    m_KeyLevelRefused = false;
    const int level = TextNumber::decimal(record.INV_4);
    if (level == m_KeyLevel) {
        // Counting on is what lets the following ticks get to the functions.
        ++m_TickCounter;
        return;
    }
    // The functions offered depend on the key level: the list is built again.
    m_KeyLevel = level;
    // Starts at 1 and not 0, since the key level has just been read and the rebuilding can go on
    // to function 0.
    m_TickCounter = 1;
    ClearList();
    m_PollIndex = 0;
    m_PassMarker = 0;
}

void MonSubgrpn::OnFunctionRead(FunctionRecord& record, quint8 mask)
{
    Blocks::MarkBlockBeingRead(*m_Grid, m_PollIndex);
    trimTexts(record);
    // Stays -1 when the function is left out of the list, and then there is no block to colour.
    int block = -1;
    if (m_PassMarker == 0) {
        block = AppendFunction(record, mask);
    } else {
        block = m_PollIndex;
        RefreshBlock(block, record, mask);
    }
    if (block >= 0)
        Blocks::ShowAlarmColours(*m_Grid, block, m_pInstallation->m_Brix_type, m_DefaultBackground,
                                 kLine4BlockedInAlarm);
    // Also after a function that was left out: in the first pass the index counts the functions
    // asked for, in the value passes the blocks in the grid.
    Advance();
}

int MonSubgrpn::AppendFunction(FunctionRecord& r, quint8 mask)
{
    const bool allEmpty = r.OMSCH.isEmpty() && r.INV_3.isEmpty() && r.INV_4.isEmpty() &&
                          r.ING_3.isEmpty() && r.ING_4.isEmpty() && r.KOP_L.isEmpty() &&
                          r.KOP_R.isEmpty();
    const bool noOperation = r.FUNCTIE.contains(m_LoMnemonic) && r.INV_3.contains(QLatin1String("NOP"));
    // Without "show all", a function with no text at all or a NOP gets no block, and the value
    // passes therefore never read it either.
    if (m_ShowAll == 0 && (allEmpty || noOperation))
        return -1;

    Blocks::Row addressRow;
    Blocks::Row valueRow{r.OMSCH, r.INV_3, r.INV_4, QString(), QString()};
    if (IsLargeOrQM5Model()) {
        addressRow = {Addressing().ShownAddress(r.FUNCTIE), r.KOP_L, r.KOP_R, QString(), QString()};
        // The cells are filled only for input functions that were asked for; the others keep the
        // empty text of the new row.
        if (mask & FieldMask::Ing3)
            valueRow[Blocks::ColInput3] = r.ING_3;
        if (mask & FieldMask::Ing4)
            valueRow[Blocks::ColInput4] = r.ING_4;
    } else {
        QString left, right;
        // The small models' mask has no header texts, so they are looked up in the database, and
        // only if there is a value to stand under them.
        if (!r.INV_3.isEmpty() || !r.INV_4.isEmpty()) {
            datastore::KopTekstenQM7B headers;
            int messageId = 0;
            headers.LookupHeaderTexts(r.FUNCTIE, m_pInstallation->m_SubTypeQM7B, left, right,
                                      m_pInstallation->m_Brix_type, messageId);
            // A line without a value shows no header: with INV_3 empty and INV_4 filled, only the
            // right text stays.
            if (r.INV_3.isEmpty())
                left.clear();
            if (r.INV_4.isEmpty())
                right.clear();
        }
        addressRow = {r.FUNCTIE, left, right, QString(), QString()};
    }
    return Blocks::AppendBlock(*m_Grid, addressRow, valueRow);
}

void MonSubgrpn::RefreshBlock(int block, const FunctionRecord& r, quint8 mask)
{
    const int row = Blocks::ValueRow(block);
    // For other groups the large models' read does not bring OMSCH, and writing it would blank the
    // description.
    if (m_IoGroup)
        Blocks::SetText(*m_Grid, row, Blocks::ColDescription, r.OMSCH);
    Blocks::SetText(*m_Grid, row, Blocks::ColValue3, r.INV_3);
    Blocks::SetText(*m_Grid, row, Blocks::ColValue4, r.INV_4);
    if (!IsLargeOrQM5Model())
        return;
    // A field that was not read is empty in the record; writing it would wipe the cell and the
    // mark that ReadMask looks for.
    if (mask & FieldMask::Ing3)
        Blocks::SetText(*m_Grid, row, Blocks::ColInput3, r.ING_3);
    if (mask & FieldMask::Ing4)
        Blocks::SetText(*m_Grid, row, Blocks::ColInput4, r.ING_4);
}

void MonSubgrpn::Advance()
{
    const int blocks = Blocks::BlockCount(*m_Grid);
    // With 3 blocks the round ends after index 2. Index and counter return to 0, so each new round
    // opens with a read of the key level.
    if (m_PassMarker != 0 && m_PollIndex >= blocks - 1) {
        m_PollIndex = 0;
        m_TickCounter = 0;
        return;
    }
    ++m_PollIndex;
    ++m_TickCounter;
    // Ends the first pass by number when no missing function has ended it earlier.
    if (m_PollIndex > kLastFunction)
        StartValuePasses();
}

// Leaves the listed blocks in place and goes back to the first; the counter at 0 makes the next
// tick read the key level.
void MonSubgrpn::StartValuePasses()
{
    m_PassMarker = 1;
    m_PollIndex = 0;
    m_TickCounter = 0;
}

// Only reports: the timer stays as it is, and the address is cut to 100 characters for the
// message.
void MonSubgrpn::ReportReadFailure(unsigned messageId, const QString& address)
{
    LinkFailureLog::Report(*m_pLogfile, *m_pInstallation, *m_pSetup, messageId,
                           address.left(kMaxFailureSubject));
}
