/*
 * Each timer tick fetches one list entry as a FunctionRecord, cuts it into an AlarmListRecord and
 * writes it to the grid row with the same key. The keys collect in AlarmPassSet, and the entry
 * that closes a pass makes Sweep re-read the rows whose key is absent. Menu and toolbar commands
 * act on the cell stored in m_Cell, and pause the polling while a block request runs.
 * OnInitialUpdate has to come first: it creates the grid, borrows the main window's pointers and
 * starts the timer. The timer is one-shot, so a path that keeps the window open must set it again.
 */
#include "alarms/Act_alrm.h"

#include "alarms/AlarmBlocking.h"
#include "alarms/AlarmListRecord.h"
#include "alarms/AlarmPassSet.h"
#include "common/CGridCtrl.h"
#include "datastore/FunctiesQuery.h"
#include "datastore/Orvelix_db.h"
#include "link/AlarmClass.h"
#include "link/ControllerCommand.h"
#include "link/FieldMask.h"
#include "link/FunctionRecord.h"
#include "link/ModelFamily.h"
#include "link/TheLinks.h"
#include "monitoring/FunctionBlockGrid.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Logfile.h"
#include "shell/setup.h"

#include <QMenu>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <cmath>

using namespace platform;

namespace {

constexpr unsigned kIdFunctie = 63099;
constexpr unsigned kIdOmschrijving = 63100;
constexpr unsigned kIdInhoud = 63101;
constexpr unsigned kIdPrio = 63102;
constexpr unsigned kIdTitle = 63334;
constexpr unsigned kIdConnectedTo = 63343;
constexpr unsigned kIdGroupAL = 63259;
constexpr unsigned kIdGroupSE = 63265;
constexpr unsigned kIdGroupKL = 63255;
constexpr unsigned kIdGroupAI = 63267;
constexpr unsigned kIdCarrierLostLog = 63358;
constexpr unsigned kIdCarrierLostBox = 63357;
constexpr unsigned kIdBlocked = 63328;
constexpr unsigned kIdUnblocked = 63329;
constexpr unsigned kIdInInstallation = 63324;

constexpr unsigned kMenuPlain = 288;
constexpr unsigned kMenuBlock = 289;
constexpr unsigned kMenuUnblock = 290;

constexpr int kLineBit3 = FieldMask::Inv3;
constexpr int kLineBit4 = FieldMask::Inv4;

// Columns other than ColLine3 give the line-4 bit, so callers settle with isValueColumn first that
// the cell is a value cell.
int lineBitOf(int col)
{
    return col == Act_alrm::ColLine3 ? kLineBit3 : kLineBit4;
}

bool isValueColumn(int col)
{
    return col == Act_alrm::ColLine3 || col == Act_alrm::ColLine4;
}

} // namespace

// The handlers are registered before the grid exists; OnInitialUpdate creates it later.
Act_alrm::Act_alrm() : m_Timers([this](unsigned id) { OnTimer(id); })
{
    OnCommand(ID_REFETCH, [this] { OnRefetch(); });
    OnCommand(ID_CLOSE, [this] { OnCloseView(); });
    OnCommand(ID_PRINT_LIST, [this] { OnPrintList(); });
    OnCommand(ID_PRINT, [this] { OnPrintList(); });
    OnCommand(ID_BLOCK, [this] { OnBlock(); });
    OnCommand(ID_UNBLOCK, [this] { OnUnblock(); });
    OnUpdateCommand(ID_BLOCK, [this](CCmdUI& ui) { OnUpdateBlock(ui); });
    OnUpdateCommand(ID_UNBLOCK, [this](CCmdUI& ui) { OnUpdateUnblock(ui); });
}

Act_alrm::~Act_alrm()
{
    // While the program ends the main window is going as well; its flag then needs no clearing.
    COrvelixApp* app = GetApp();
    if (m_pCurrentAlarmsOpen && app && app->GetMainFrame())
        *m_pCurrentAlarmsOpen = 0;
}

void Act_alrm::CreateGrid()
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
    // Row 0 is the header, so alarm rows start at 1 and FindRow can use 0 as a special answer.
    m_Grid->SetFixedRowCount(1);
    m_Grid->SetItemText(0, ColFunctie, LoadString(kIdFunctie));
    m_Grid->SetItemText(0, ColOmschrijving, LoadString(kIdOmschrijving));
    m_Grid->SetItemText(0, ColLine3, LoadString(kIdInhoud));
    m_Grid->SetItemText(0, ColLine4, LoadString(kIdInhoud));
    m_Grid->SetItemText(0, ColPrio, LoadString(kIdPrio));
    // Scrolling the list is the operator's doing: the connection's idle time starts again.
    for (QScrollBar* bar : {m_Grid->verticalScrollBar(), m_Grid->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { RestartIdleCountdown(); });
    m_Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& inViewport) {
        // The signal gives viewport coordinates. GetCellFromPt gets the point in the grid's own
        // coordinates, the menu gets it in screen coordinates.
        OnContextMenu(m_Grid->viewport()->mapTo(m_Grid, inViewport), m_Grid->viewport()->mapToGlobal(inViewport));
    });
}

void Act_alrm::OnInitialUpdate()
{
    CreateGrid();
    CView::OnInitialUpdate();

    // These pointers are borrowed from the main window. Without a main window they stay null, and
    // the first tick then closes the view because m_pLinkState is null.
    if (COrvelixApp* app = GetApp(); app && app->GetMainFrame()) {
        CMainFrame& frame = *app->GetMainFrame();
        m_pSetup = frame.GetSetup();
        m_pLogfile = frame.GetLogfile();
        m_pLinkState = frame.GetLinkState();
        m_pCurrentAlarmsOpen = frame.GetCurrentAlarmsOpen();
        m_pInstallation = frame.GetInstallation();
        m_pIdleCountdown = frame.GetIdleCountdown();
        *m_pCurrentAlarmsOpen = 1;
    }
    RestartIdleCountdown();

    // Read before any cell is coloured: ColourCell and Sweep use it as the background of a cell
    // without an alarm colour.
    m_DefaultCellBk = m_Grid->GetTextBkColor();
    // AlarmBlocking::AddressToSend looks for these prefixes, each a group text followed by ":00:",
    // in the shown address.
    const QString tail = QStringLiteral(":00:");
    m_GroupPrefixes[0] = LoadString(kIdGroupAL) + tail;
    m_GroupPrefixes[1] = LoadString(kIdGroupSE) + tail;
    m_GroupPrefixes[2] = LoadString(kIdGroupKL) + tail;
    m_GroupPrefixes[3] = LoadString(kIdGroupAI) + tail;
    SetTitle();

    // No installation counts as hidden too. The flag is kept because OnSize recomputes the column
    // widths and has to hide the column again.
    m_PriorityHidden = !m_pInstallation || !IsLargeOrQM5(m_pInstallation->m_Brix_type);
    if (m_PriorityHidden)
        m_Grid->SetColumnWidth(ColPrio, 0);

    if (CMDIChildWnd* frame = GetParentFrame()) {
        frame->setGeometry(12, 10, 670, 250);
        frame->lower();
        frame->show();
    }
    // The first request runs from the event loop, after this function has returned and the window
    // is set up.
    m_Timers.SetTimer(kTimerId, kFirstTickMs);
}

void Act_alrm::OnUpdate(CView*, long, CObject*)
{
    // No hint concerns the alarm list.
}

void Act_alrm::OnDestroy()
{
    // The timers stop before the base class tears the view down, so no tick can reach a
    // half-destroyed view.
    m_Timers.KillAll();
    CView::OnDestroy();
    // While the program ends the main window is going as well and no longer handed out.
    COrvelixApp* app = GetApp();
    if (!app || !app->GetMainFrame()) {
        // The destructor tests this pointer as well; null keeps it from writing to a flag that may
        // be gone.
        m_pCurrentAlarmsOpen = nullptr;
        return;
    }
    RestartIdleCountdown();
    if (m_pCurrentAlarmsOpen)
        *m_pCurrentAlarmsOpen = 0;
}

// Does nothing until OnInitialUpdate has fetched the setup, so size and move events may arrive
// earlier.
void Act_alrm::RestartIdleCountdown()
{
    if (m_pSetup)
        m_pSetup->RestartIdleCountdown(m_pIdleCountdown);
}

void Act_alrm::SetTitle()
{
    QString title = LoadString(kIdTitle);
    CDocument* document = GetDocument();
    if (document)
        document->SetTitle(title);
    // Without an installation the name part stays empty and the title ends after the "connected
    // to" text and its blank.
    title += QStringLiteral(" - ") + LoadString(kIdConnectedTo) + QLatin1Char(' ')
             + (m_pInstallation ? m_pInstallation->m_Naam : QString());
    if (document)
        document->SetTitle(title);
    if (CMDIChildWnd* frame = GetParentFrame())
        frame->setWindowTitle(title);
}

// Closes at once, or in two steps while a context menu is open. In the second case OnTimer finds
// m_ClosePending at the next tick and calls this again, and that repeats until the menu's exec has
// returned and m_MenuOpen is false. Callers return straight after this call, as the window may be
// gone.
void Act_alrm::CloseFrame()
{
    m_Timers.KillAll();
    if (m_MenuOpen) {
        // The menu's own loop runs on this stack: the menu goes first, the window at the next tick.
        for (QMenu* menu : m_Menus)
            if (menu)
                menu->close();
        m_ClosePending = true;
        m_Timers.SetTimer(kTimerId, kFirstTickMs);
        return;
    }
    if (CMDIChildWnd* frame = GetParentFrame())
        frame->DestroyWindow();
}

bool Act_alrm::LargeLayout() const
{
    return m_pInstallation && AlarmListRecord::IsLargeLayout(m_pInstallation->m_Brix_type);
}

// LargeLayout also covers a null installation, so it must be tested first. With a highest LAN
// address of 3, subsystem 2 and address AL:00:05 the key is "02AL:00:05"; with 1 it is "AL:00:05".
// AppendRow and the pass set must both use this choice, or Sweep would take reported rows for
// missing ones.
bool Act_alrm::LongKeys() const
{
    // Small-family rows keep the bare address whatever the LAN, and so do their keys.
    return LargeLayout() && m_pInstallation->m_Hoogste_lan_adress > 1;
}

// ---- commands -------------------------------------------------------------------------------

void Act_alrm::OnRefetch()
{
    RestartIdleCountdown();
    // The pass set keeps its keys. Sweep walks the rows and not the set, so a key without a row
    // has no effect.
    m_Grid->DeleteNonFixedRows();
    m_Timers.SetTimer(kTimerId, kFirstTickMs);
}

void Act_alrm::OnCloseView()
{
    RestartIdleCountdown();
    CloseFrame();
}

void Act_alrm::OnPrintList()
{
    RestartIdleCountdown();
    if (m_Grid)
        m_Grid->Print(false);
}

// ---- polling --------------------------------------------------------------------------------

void Act_alrm::OnTimer(unsigned id)
{
    if (id != kTimerId)
        return;
    // Stopped for the length of the tick, because the message box below runs its own event loop
    // and a running timer could enter this function again.
    m_Timers.KillTimer(kTimerId);
    // The link state is read through the main window's pointer at each tick, so a dropped
    // connection closes the list at the next one.
    if (m_ClosePending || !m_pLinkState || *m_pLinkState == 0) {
        CloseFrame();
        return;
    }
    if (m_pInstallation && m_pLogfile && !m_CarrierCheck.Present(*m_pInstallation, *m_pLogfile)) {
        m_pLogfile->WriteLog(-1, -1, QString(), QString(), nullptr, QString(), kIdCarrierLostLog);
        MessageBox(LoadString(kIdCarrierLostBox), MB_OK | MB_ICONEXCLAMATION);
        CloseFrame();
        return;
    }

    FunctionRecord record;
    unsigned messageId = 0;
    // A failed request changes neither the rows nor the pass set; the same question is simply
    // asked again 200 ms later.
    if (!theLink.Transact(DISP_AL_M_RET, 0, &record, m_pInstallation->m_Versie, m_pInstallation->m_Brix_type, 0,
                          m_pSetup->m_Retries, true, &messageId)) {
        m_Timers.SetTimer(kTimerId, kTickMs);
        return;
    }
    const QString& text = record.TEKST;
    QSet<QString>& passes = AlarmPassSet::Keys();
    // The sweep comes before this entry's key is stored, so that the closing entry counts for the
    // new pass. As that insert follows each sweep, the set is empty only before the first entry of
    // the program run, when there is no finished pass to compare with. The closing entry then goes
    // on through the code below and gets a row like any other.
    if (AlarmListRecord::IsEndOfPass(text) && !passes.isEmpty())
        Sweep();

    const AlarmListRecord entry = AlarmListRecord::Read(text, m_pInstallation->m_Brix_type);
    const int row = FindRow(text);
    // The text goes in before the colour, since ColourCell classifies what the cell shows. A row
    // of 0 leads to neither an update nor an append.
    if (row > 0) {
        m_Grid->SetItemText(row, ColLine3, entry.line3);
        ColourCell(row, ColLine3);
        m_Grid->SetItemText(row, ColLine4, entry.line4);
        ColourCell(row, ColLine4);
    }
    // Stored whatever FindRow answered, and in the same form as the first column, because Sweep
    // compares the two texts.
    passes.insert(entry.Key(LongKeys()));
    if (row < 0)
        AppendRow(entry);
    m_Timers.SetTimer(kTimerId, kTickMs);
}

// A row missing from the pass stays in the list; only its values are renewed. Each such row costs
// a request of its own within this one tick, so many missing rows lengthen the tick.
void Act_alrm::Sweep()
{
    QSet<QString>& passes = AlarmPassSet::Keys();
    for (int row = m_Grid->GetRowCount() - 1; row >= 1; --row) {
        const QString shown = m_Grid->GetItemText(row, ColFunctie);
        if (passes.contains(shown))
            continue;
        m_Grid->SetItemBkColour(row, ColLine3, m_DefaultCellBk);
        FunctionRecord record;
        record.FUNCTIE = shown;
        unsigned messageId = 0;
        // The mask asks for both display lines in one request. If it fails after its retries the
        // row keeps its old texts.
        if (theLink.TransactOnSubsystem(OUTP_M_RET, FieldMask::Inv3 | FieldMask::Inv4, &record,
                                        m_pInstallation->m_Versie, m_pInstallation->m_Brix_type, 0, kSweepRetries,
                                        false, &messageId)) {
            m_Grid->SetItemText(row, ColLine3, record.INV_3);
            m_Grid->SetItemText(row, ColLine4, record.INV_4);
        }
    }
    // Emptied only after the last row is compared; the next pass starts collecting from nothing.
    passes.clear();
}

// The length of the shown text decides what it is compared with, so long and bare keys can both be
// found. An entry starting "01AL:00:05" with LAN address 02 matches a row "02AL:00:05" as well as
// a row "AL:00:05". The two priority digits in front take no part.
int Act_alrm::FindRow(const QString& text) const
{
    const QString bare = text.mid(2, 8);
    const AlarmListRecord entry = AlarmListRecord::Read(text, m_pInstallation->m_Brix_type);
    for (int row = m_Grid->GetRowCount() - 1; row >= 1; --row) {
        const QString shown = m_Grid->GetItemText(row, ColFunctie);
        if (shown.isEmpty())
            return 0;
        const QString candidate = shown.size() > 8 ? entry.Key(true) : bare;
        if (shown == candidate)
            return row;
    }
    return -1;
}

void Act_alrm::AppendRow(const AlarmListRecord& entry)
{
    const int row = m_Grid->InsertRow(QString());
    m_Grid->SetItemText(row, ColFunctie, entry.Key(LongKeys()));
    m_Grid->SetItemText(row, ColOmschrijving, entry.description);
    m_Grid->SetItemText(row, ColLine3, entry.line3);
    m_Grid->SetItemText(row, ColLine4, entry.line4);
    // The same model test decides whether the priority column is visible, so small-layout rows
    // leave a hidden cell empty.
    if (LargeLayout())
        m_Grid->SetItemText(row, ColPrio, entry.priority);
    // Recolours the whole list and not just the new row, so a row that Sweep has reset takes its
    // colour from its fresh text again.
    ColourAllRows();
}

// The class is worked out from the shown text at each call and stored nowhere, so colours, menu
// and command states follow the cell. ClassifyAlarm receives a pointer to a local copy, which
// leaves the grid's text untouched.
int Act_alrm::CellClass(int row, int col) const
{
    QString value = m_Grid->GetItemText(row, col);
    return AlarmClass::ClassifyAlarm(&value, m_Grid->GetItemText(row, ColFunctie), lineBitOf(col),
                                     m_pInstallation ? m_pInstallation->m_Brix_type : QString());
}

void Act_alrm::ColourCell(int row, int col)
{
    m_Grid->SetItemBkColour(row, col, FunctionBlockGrid::AlarmBackground(CellClass(row, col), m_DefaultCellBk));
}

void Act_alrm::ColourAllRows()
{
    for (int row = 1; row < m_Grid->GetRowCount(); ++row) {
        ColourCell(row, ColLine3);
        ColourCell(row, ColLine4);
    }
}

// ---- size and movement ----------------------------------------------------------------------

void Act_alrm::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    OnSize(event->size().width(), event->size().height());
}

void Act_alrm::moveEvent(QMoveEvent* event)
{
    RestartIdleCountdown();
    CView::moveEvent(event);
}

void Act_alrm::OnSize(int cx, int cy)
{
    RestartIdleCountdown();
    // A resize can arrive before OnInitialUpdate has created the grid.
    if (!m_Grid)
        return;
    std::array<int, 6> share{};
    int sum = 0;
    for (std::size_t k = 0; k < share.size(); ++k) {
        // The weights add up to 85, so each column gets its weight's part of the width. At cx 850
        // the weights 10, 30, 20, 20 and 5 give 100, 300, 200, 200 and 50 pixels, after which the
        // second becomes 279.
        share[k] = int(std::trunc(double(cx) / 85.0 * double(m_Weights[k])));
        if (k == 2)
            share[k] -= 21;
        sum += share[k];
    }
    for (std::size_t k = 0; sum > cx - 16; k = (k + 1) % share.size()) {
        --share[k];
        --sum;
    }
    // Share 0 belongs to no column, hence the offset of one. In a narrow window a share can drop
    // below zero: at cx 40 the description gets 14 - 21 = -7, which becomes width 0.
    for (int col = 0; col < kColumnCount; ++col)
        m_Grid->SetColumnWidth(col, std::max(share[std::size_t(col) + 1], 0));
    // The loop above has just given the priority column a width again.
    if (m_PriorityHidden)
        m_Grid->SetColumnWidth(ColPrio, 0);
    m_Grid->setGeometry(0, 0, cx, cy);
    m_Grid->raise();
}

// ---- context menu and blocking --------------------------------------------------------------

QMenu* Act_alrm::ContextMenu(unsigned menuId)
{
    const std::size_t slot = menuId - kMenuPlain;
    if (m_Menus[slot])
        return m_Menus[slot];
    QMenu* menu = new QMenu(LoadString(kIdTitle), this);
    menu->setObjectName(QString::number(menuId));
    std::vector<std::pair<unsigned, const char*>> items = {{ID_REFETCH, "Opnieuw ophalen"}};
    if (menuId == kMenuBlock)
        items.push_back({ID_BLOCK, "Blokkeren"});
    else if (menuId == kMenuUnblock)
        items.push_back({ID_UNBLOCK, "Deblokkeren"});
    items.push_back({ID_PRINT_LIST, "Afdrukken lijst"});
    items.push_back({ID_CLOSE, "Afsluiten"});
    for (const auto& [id, text] : items) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        // OnContextMenu finds the block or unblock action by this name.
        action->setObjectName(QString::number(id));
        // The command id is copied into the lambda under its own name, because C++17 does not let
        // a lambda capture a structured binding directly.
        connect(action, &QAction::triggered, this, [this, id = id] { OnCmdMsg(id); });
    }
    m_Menus[slot] = menu;
    return menu;
}

void Act_alrm::OnContextMenu(const QPoint& gridPoint, const QPoint& globalPoint)
{
    RestartIdleCountdown();
    m_Cell = m_Grid->GetCellFromPt(gridPoint);
    if (!m_Cell.IsValid())
        return;
    // The focus moves along with the click because the update handlers overwrite m_Cell with the
    // focus cell; both then mean the same cell.
    m_Grid->SetFocusCell(m_Cell);
    unsigned menuId = kMenuPlain;
    if (isValueColumn(m_Cell.col) && !m_Grid->GetItemText(m_Cell.row, m_Cell.col).isEmpty()) {
        const int alarmClass = CellClass(m_Cell.row, m_Cell.col);
        // A blocked cell, with or without an alarm, offers unblocking; other filled value cells
        // offer blocking.
        menuId = alarmClass == AlarmClass::B || alarmClass == AlarmClass::AB ? kMenuUnblock : kMenuBlock;
    }
    QMenu* menu = ContextMenu(menuId);
    if (menuId != kMenuPlain) {
        // The QM5 controllers block only the first line of their inputs and outputs.
        bool allowed = true;
        if (m_pInstallation && IsQM5Family(m_pInstallation->m_Brix_type)) {
            const QString function = m_Grid->GetItemText(m_Cell.row, ColFunctie);
            allowed = m_Cell.col == ColLine3
                      && (function.contains(QLatin1String("DI")) || function.contains(QLatin1String("DO"))
                          || function.contains(QLatin1String("AI")) || function.contains(QLatin1String("AO")));
        }
        const unsigned id = menuId == kMenuBlock ? ID_BLOCK : ID_UNBLOCK;
        // The menu object is reused, so the state is set at each opening; otherwise a refusal for
        // one cell would still hold for the next.
        for (QAction* action : menu->actions())
            if (action->objectName() == QString::number(id))
                action->setEnabled(allowed);
    }
    // Ticks keep coming while exec runs, and a chosen command also runs inside it. The flag makes
    // CloseFrame put off destroying the window under the running menu.
    m_MenuOpen = true;
    menu->exec(globalPoint);
    m_MenuOpen = false;
}

// Stores the focus cell in m_Cell, which is where OnBlock later looks for its target. The header
// row, other columns and empty cells leave the command disabled.
void Act_alrm::OnUpdateBlock(CCmdUI& ui)
{
    // No idle reset here: the enable pass runs on the main window's timer, not by the operator.
    m_Cell = m_Grid ? m_Grid->GetFocusCell() : CCellID();
    const bool value = m_Cell.row >= 1 && isValueColumn(m_Cell.col)
                       && !m_Grid->GetItemText(m_Cell.row, m_Cell.col).isEmpty();
    const int alarmClass = value ? CellClass(m_Cell.row, m_Cell.col) : -1;
    ui.Enable(value && (alarmClass == AlarmClass::None || alarmClass == AlarmClass::A));
}

void Act_alrm::OnUpdateUnblock(CCmdUI& ui)
{
    // No idle reset here: the enable pass runs on the main window's timer, not by the operator.
    m_Cell = m_Grid ? m_Grid->GetFocusCell() : CCellID();
    const bool value = m_Cell.row >= 1 && isValueColumn(m_Cell.col)
                       && !m_Grid->GetItemText(m_Cell.row, m_Cell.col).isEmpty();
    const int alarmClass = value ? CellClass(m_Cell.row, m_Cell.col) : -1;
    // The counterpart of the test in OnUpdateBlock: a filled value cell of class B or AB can only
    // be unblocked, one of class None or A only blocked.
    ui.Enable(value && (alarmClass == AlarmClass::B || alarmClass == AlarmClass::AB));
}

void Act_alrm::OnBlock()
{
    BlockOrUnblock(true);
}

void Act_alrm::OnUnblock()
{
    BlockOrUnblock(false);
}

// Sends the request for the cell in m_Cell, then logs it and updates the shadow file, both only
// after the controller has accepted it. The grid is not changed here; the new value appears when
// polling or a sweep reads it.
void Act_alrm::BlockOrUnblock(bool block)
{
    RestartIdleCountdown();
    // No poll may run in between. The timer is set again at the end on every path, also when the
    // cell was unsuitable or the request failed.
    m_Timers.KillTimer(kTimerId);
    const int row = m_Cell.row;
    const int col = m_Cell.col;
    // The stored cell can be out of date, for instance after a refetch has deleted the rows, so
    // its bounds are checked again.
    if (m_Grid && m_pInstallation && m_pSetup && row >= 1 && row < m_Grid->GetRowCount() && isValueColumn(col)) {
        const QString shown = m_Grid->GetItemText(row, ColFunctie);
        const int lineBit = lineBitOf(col);
        const QString oldValue = m_Grid->GetItemText(row, col);
        const QString sent = AlarmBlocking::AddressToSend(shown, *m_pInstallation, m_GroupPrefixes);

        FunctionRecord record;
        // Only the field of the chosen display line is filled, and the mask in the request names
        // that same line: "1" blocks, "0" unblocks.
        record.FUNCTIE = sent;
        (col == ColLine3 ? record.INV_3 : record.INV_4) = block ? QStringLiteral("1") : QStringLiteral("0");
        unsigned messageId = 0;
        if (theLink.TransactOnSubsystem(BLOK_M_RET, quint8(lineBit), &record, m_pInstallation->m_Versie,
                                        m_pInstallation->m_Brix_type, 0, m_pSetup->m_Retries, true, &messageId)) {
            const QString action = FormatString(block ? kIdBlocked : kIdUnblocked,
                                                {AlarmBlocking::LogNotation(record.FUNCTIE, lineBit)});
            if (m_pLogfile)
                m_pLogfile->WriteLog(-1, m_pInstallation->m_InstalNr, m_pInstallation->m_Naam, action, nullptr,
                                     QString(), kIdInInstallation);
            // The shadow value is derived from the text read before the request, so a later change
            // of the cell cannot influence it.
            if (m_pSetup->m_KeepShadowCurrent == 1) {
                // The address as chosen: the link cuts the subsystem off an address it selected.
                const AlarmBlocking::ShadowTarget target = AlarmBlocking::ShadowTargetOf(sent);
                m_pShadowQuery = std::make_unique<datastore::FunctiesQuery>();
                FunctionRecord ignored;
                int msgId = 0;
                m_pShadowQuery->GetSetShadowFunction(2, m_pInstallation->m_InstalNr, target.subsystem, target.group,
                                                     target.number, quint8(lineBit),
                                                     AlarmBlocking::ShadowValue(oldValue, block), 0, ignored, msgId);
                m_pShadowQuery.reset();
            }
        }
    }
    m_Timers.SetTimer(kTimerId, kAfterBlockMs);
}
