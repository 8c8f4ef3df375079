/*
 * Shows a composed list of functions as blocks of grid rows and, while the installation it belongs
 * to is the connected one, keeps reading them from the controller. Choosing an overview through
 * OnUpdate resets the state, fetches the installation row and arms a timer; the first tick builds
 * the blocks from the database, and each later tick handles one entry. Ticks are one-shot, so a
 * step that wants another must arm the timer itself. Without a connection the blocks are filled
 * once from the shadow file and the timer stays off. The add, insert and delete commands change
 * table and grid together, because grid entry n corresponds to table position n + 1.
 */
#include "monitoring/MonVrijFun.h"

#include "common/CGridCtrl.h"
#include "datastore/FunctiesQuery.h"
#include "datastore/KopTekstenQM7B.h"
#include "datastore/Orvelix_db.h"
#include "datastore/VrijeFuncties.h"
#include "link/AlarmClass.h"
#include "link/Blanks.h"
#include "link/ControllerCommand.h"
#include "link/FieldMask.h"
#include "link/FirmwareVersion.h"
#include "link/GroupTable.h"
#include "link/ModelFamily.h"
#include "link/TheLinks.h"
#include "monitoring/FunctionDragSource.h"
#include "monitoring/FunctionWrite.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Logfile.h"
#include "shell/TableFailureReport.h"
#include "shell/Update_param.h"
#include "shell/database.h"
#include "shell/setup.h"

#include <QKeyEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>

using namespace platform;
using Blocks = FunctionBlockGrid;

namespace {

constexpr unsigned kIdTitle = 63559; // "Overzichten"
constexpr unsigned kIdConnectedWith = 63343;
constexpr unsigned kIdModemLost = 63358;
constexpr unsigned kIdCannotOpen = 63544;
constexpr unsigned kIdNoRecords = 63549;
constexpr int kReadMode = 1;
// Read masks for the link. kValuesAndTexts is kValues plus bit 0x02, and in the value passes
// PollStep takes over a description only when that bit was asked for.
constexpr quint8 kFullRead = 0xFE;
constexpr quint8 kValuesAndTexts = 0x3E;
constexpr quint8 kValues = 0x3C;
constexpr quint8 kSmallFamilyRead = 0x0E;
const QString kSystemDescription = QStringLiteral("SE:00:01");
const QString kInstallationTable = QStringLiteral("Installaties");

// An address the poll reads: KL:00:05 or 02KL:00:05. An empty entry, an address marked with a
// star and any other text are not read.
bool IsPollAddress(const QString& a)
{
    return (a.size() == 8 && a.at(2) == QLatin1Char(':')) ||
           (a.size() == 10 && a.at(4) == QLatin1Char(':'));
}

// Tests the length alone, so it is looser than IsPollAddress: any text of 8 or 10 characters is
// looked up in the shadow file.
bool HasShadowForm(const QString& a)
{
    return a.size() == 8 || a.size() == 10;
}

// The group of an address, with or without a subsystem in front.
QString GroupPart(const QString& a)
{
    // Two leading digits are taken as the subsystem: 02KL:00:05 and KL:00:05 both give KL:00. The
    // length test keeps at() within a short or empty text.
    const bool prefixed = a.size() >= 2 && a.at(0).isDigit() && a.at(1).isDigit();
    return prefixed ? a.mid(2, 5) : a.left(5);
}

} // namespace

// The commands are registered before the grid exists. It is created in OnInitialUpdate, so
// handlers that can run earlier have to allow for a null m_Grid.
MonVrijFun::MonVrijFun() : m_Timers([this](unsigned id) { OnTimer(id); })
{
    setObjectName(QStringLiteral("MonVrijFun"));
    RegisterCommands();
}

MonVrijFun::~MonVrijFun() = default;

// ---- set-up and end -------------------------------------------------------------------------

void MonVrijFun::OnInitialUpdate()
{
    m_Grid = Blocks::Create(this, kGridId);
    m_Grid->installEventFilter(this);
    new FunctionDragSource(m_Grid);
    m_Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_Grid, &CGridCtrl::beginLabelEdit, this, &MonVrijFun::OnBeginEdit);
    connect(m_Grid, &CGridCtrl::endLabelEdit, this, &MonVrijFun::OnEndEdit);
    connect(m_Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Qt reports the position of a scroll area's context menu in viewport coordinates, hence
        // the conversion through the viewport and not through the grid itself.
        const QPoint global = m_Grid->viewport()->mapToGlobal(pos);
        std::unique_ptr<QMenu> menu = ContextMenuAt(global);
        if (!menu)
            return;
        // exec returns null when the operator dismisses the menu without a choice.
        if (QAction* chosen = menu->exec(global))
            RunMenuCommand(chosen->data().toUInt());
    });

    CView::OnInitialUpdate();
    COrvelixApp* app = GetApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    // Without a main frame these pointers keep their initial values, so code using them tests for
    // null first.
    if (frame) {
        m_pSetup = frame->GetSetup();
        m_pLogfile = frame->GetLogfile();
        m_pLinkState = frame->GetLinkState();
        m_pConnected = frame->GetInstallation();
        m_pMonitorCount = frame->GetFreeFunctionMonitorCount();
        m_pIdleCountdown = frame->GetIdleCountdown();
    }
    // The grid's own colours have to be saved before ShowConnection runs, because that call may
    // replace them with the offline ones.
    m_DefaultText = m_Grid->GetTextColor();
    m_DefaultBackground = m_Grid->GetTextBkColor();
    const bool connected = m_pLinkState && *m_pLinkState != 0 && m_pConnected;
    if (connected)
        RestartIdleCountdown();
    ShowConnection(connected, connected ? m_pConnected->m_Naam : QString());
    Blocks::Resize(*m_Grid, width(), height(), m_Weights);
}

void MonVrijFun::OnDestroy()
{
    Disarm();
    ReleaseOnClose();
}

void MonVrijFun::RegisterCommands()
{
    OnCommand(kAddFunction, [this] { OnAddFunction(); });
    OnCommand(kInsertFunction, [this] { OnInsertFunction(); });
    OnCommand(kDeleteFunction, [this] { OnDeleteFunction(); });
    // The main menu's Blokkeren and Deblokkeren act on the focused cell. Their update handlers
    // run at every update pass of the main window (also on its timers), so they only judge that
    // cell: the target of the context menu and the idle countdown stay the operator's.
    OnCommand(kBlock, [this] { Block(m_Grid ? m_Grid->GetFocusCell() : CCellID(), true); });
    OnUpdateCommand(kBlock, [this](CCmdUI& ui) { ui.Enable(OnUpdateBlock(true)); });
    OnCommand(kUnblock, [this] { Block(m_Grid ? m_Grid->GetFocusCell() : CCellID(), false); });
    OnUpdateCommand(kUnblock, [this](CCmdUI& ui) { ui.Enable(OnUpdateBlock(false)); });
    OnCommand(kPrintList, [this] { OnPrintList(); });
    OnCommand(kClose, [this] { OnCloseView(); });
}

// Besides setting title and colours this records the state in m_ShownLive, from which Background()
// derives the colour that the poll restores in value cells. The name is used only for a live view.
void MonVrijFun::ShowConnection(bool live, const QString& name)
{
    m_ShownLive = live;
    if (!live) {
        SetTitle(LoadString(kIdTitle));
        m_Grid->SetTextColor(RGB(0, 0, 0));
        m_Grid->SetTextBkColor(kOffline);
        return;
    }
    SetTitle(name.isEmpty() ? LoadString(kIdTitle)
                            : LoadString(kIdTitle) + QStringLiteral(" - ") +
                                  LoadString(kIdConnectedWith) + QLatin1Char(' ') + name);
    m_Grid->SetTextColor(m_DefaultText);
    m_Grid->SetTextBkColor(m_DefaultBackground);
}

// A link to some other installation does not count: the numbers must match, and an overview
// without an installation (number below 1) is never connected in this sense.
bool MonVrijFun::Connected() const
{
    return m_pLinkState && *m_pLinkState != 0 && m_pConnected && m_InstalNr > 0 &&
           m_pConnected->m_InstalNr == m_InstalNr;
}

bool MonVrijFun::LargeOrQM5() const
{
    return m_Installation && IsLargeOrQM5(m_Installation->m_Brix_type);
}

COLORREF MonVrijFun::Background() const
{
    return m_ShownLive ? m_DefaultBackground : kOffline;
}

void MonVrijFun::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    // A resize can arrive before OnInitialUpdate has made the grid.
    if (!m_Grid)
        return;
    RestartIdleCountdown();
    Blocks::Resize(*m_Grid, event->size().width(), event->size().height(), m_Weights);
    m_Grid->raise();
    m_Grid->show();
}

// Adjusts the focus before the grid sees an arrow key. The key is not consumed here; the event
// goes on through the base class.
bool MonVrijFun::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Grid && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
            Blocks::PrepareFocusUp(*m_Grid);
            break;
        case Qt::Key_Down:
            Blocks::PrepareFocusDown(*m_Grid);
            break;
        default:
            break;
        }
    }
    return CView::eventFilter(watched, event);
}

// ---- hints ----------------------------------------------------------------------------------

void MonVrijFun::OnUpdate(CView*, long hint, CObject* hintObject)
{
    if (m_Closing || !m_Grid)
        return;
    // The cast gives null for a missing or foreign hint object, and the choice of an overview is
    // then ignored.
    const auto* param = dynamic_cast<const Update_param*>(hintObject);
    if (hint == Hint::OverviewChosen && param)
        ChooseOverview(*param);
    else if (hint == Hint::PrintPane)
        OnPrintList();
}

void MonVrijFun::ChooseOverview(const Update_param& p)
{
    if (p.id == m_VrijeFunNaamID)
        return; // the overview shown: its poll goes on
    // The old poll stops before the state it works on is replaced. State 0 makes the next tick a
    // load instead of a read.
    Disarm();
    m_PollIndex = 0;
    m_PollState = 0;
    m_VrijeFunNaamID = p.id;
    // For this hint the subsystem field carries the number of the installation.
    m_InstalNr = p.subsystem;
    m_Installation.reset();
    // The old target pointed into the list that is going away. IsEntryCell rejects -1, so insert
    // and delete do nothing until a new cell has been picked.
    m_TargetCell = CCellID(-1, -1);

    QString name = p.a;
    if (m_InstalNr > 0) {
        // Without its installation row nothing can be loaded: model, firmware and the
        // configuration checks come from it.
        if (!ReadInstallation()) {
            m_Grid->DeleteNonFixedRows();
            return;
        }
        name = m_Installation->m_Naam;
        const bool oldFirmware =
            FirmwareVersion::below(m_Installation->m_Versie, QStringLiteral("2.00")) &&
            !IsQM5Installation(m_Installation.get());
        // The condition groups as (old firmware or highest address 1) ? 0 : 1. Firmware 1.50
        // outside the QM5 models gives 0 whatever the address; firmware 2.10 with highest address
        // 4 gives 1, and with highest address 1 it gives 0 again.
        m_PrefixFlag = oldFirmware || m_Installation->m_Hoogste_lan_adress == 1 ? 0 : 1;
    }
    // An installation item in a connected window is the connected installation.
    const bool connected = m_pLinkState && *m_pLinkState != 0;
    ShowConnection(connected && (m_InstalNr <= 0 || Connected()), name);
    m_Grid->DeleteNonFixedRows();
    // An item that is not tied to an installation shows an empty grid, and no tick is armed.
    if (m_InstalNr < 1)
        return;
    Arm(kFirstTickMs);
}

// Reads into a row of its own and hands it to m_Installation only on success, so a failed read
// never leaves a half-filled installation behind. Both kinds of failure are reported before
// returning false.
bool MonVrijFun::ReadInstallation()
{
    auto* document = qobject_cast<database*>(GetDocument());
    if (!document || !m_pLogfile)
        return false;
    if (!document->OpenDatabase()) {
        ReportTableFailure(*m_pLogfile, kIdCannotOpen, kInstallationTable, QString());
        return false;
    }
    auto row = std::make_unique<datastore::Orvelix_db>();
    if (!document->m_Installations.GetInstallation(m_InstalNr, *row)) {
        ReportTableFailure(*m_pLogfile, kIdNoRecords, kInstallationTable,
                           document->m_Installations.lastError());
        return false;
    }
    m_Installation = std::move(row);
    return true;
}

// ---- the load and the poll ------------------------------------------------------------------

void MonVrijFun::OnTimer(unsigned id)
{
    if (id == kTimerId)
        PollOverviewFunction();
}

// The timer is stopped first and armed again by the step, so a transaction that takes longer than
// the tick interval does not pile up further ticks. When one of the preconditions fails the poll
// simply stays stopped. The steps rely on the checks here and use m_Installation and m_pSetup
// without testing them.
void MonVrijFun::PollOverviewFunction()
{
    Disarm();
    if (!m_Grid || !m_Installation || !m_pSetup || m_Closing)
        return;
    if (m_PollState == 0)
        LoadStep();
    else
        PollStep();
}

// The record is emptied and given its address before the query, so nothing from a previously read
// function can remain in it. A false result means the caller has no usable record.
bool MonVrijFun::ReadShadow(const QString& address, int subsystemOf8, FunctionRecord& record,
                            int* messageId) const
{
    const FunctionWrite::ShadowName name = FunctionWrite::ShadowNameOf(address, subsystemOf8);
    record = FunctionRecord();
    record.FUNCTIE = address;
    datastore::FunctiesQuery shadow;
    return shadow.GetSetShadowFunction(kReadMode, m_InstalNr, name.subsystem, name.group,
                                       name.number, 0, QString(), 0, record, *messageId);
}

// Fills in the column headers for models outside the large and QM5 families; for those two the
// record keeps the headers it already has. Needs m_Installation and a record whose FUNCTIE is set.
// A header survives only beside a value: with INV_3 filled and INV_4 empty, KOP_L gets the
// looked-up text and KOP_R is cleared. With both values empty the lookup is skipped altogether.
void MonVrijFun::SmallFamilyHeaders(FunctionRecord& r) const
{
    if (LargeOrQM5())
        return;
    QString left, right;
    if (!r.INV_3.isEmpty() || !r.INV_4.isEmpty()) {
        datastore::KopTekstenQM7B headers;
        int messageId = 0;
        headers.LookupHeaderTexts(r.FUNCTIE, m_Installation->m_SubTypeQM7B, left, right,
                                  m_Installation->m_Brix_type, messageId);
        if (r.INV_3.isEmpty())
            left.clear();
        if (r.INV_4.isEmpty())
            right.clear();
    }
    r.KOP_L = left;
    r.KOP_R = right;
}

// Builds one block for each row of the overview, in table order. With a connection the texts stay
// empty here and arrive with the first pass of the poll; otherwise they come from the shadow file.
void MonVrijFun::LoadStep()
{
    m_Grid->DeleteNonFixedRows();
    const bool live = Connected();
    datastore::VrijeFuncties rows;
    QString function;
    int position = 0;
    int messageId = 0;
    FunctionRecord record;
    for (bool more = rows.FirstFunction(m_VrijeFunNaamID, function, position, messageId); more;
         more = rows.NextFunction(function, position, messageId)) {
        record = FunctionRecord();
        record.FUNCTIE = function;
        int shadowId = 0;
        if (!live && HasShadowForm(function)) {
            if (ReadShadow(function, -1, record, &shadowId)) {
                record.OMSCH = Blanks::trimmed(record.OMSCH);
                SmallFamilyHeaders(record);
            } else {
                record = FunctionRecord(); // a function the shadow file lacks shows no texts
            }
        }
        QString shown = function;
        // An address that the configuration does not know stays visible but marked, which also
        // keeps the poll from reading it. Headers, values and input functions are dropped, and the
        // description is kept.
        if (!m_Checks.IsAddressConfigured(function, m_Installation.get())) {
            shown = Blocks::Marked(shown);
            for (QString* text : {&record.KOP_L, &record.KOP_R, &record.INV_3, &record.INV_4,
                                  &record.ING_3, &record.ING_4})
                text->clear();
        }
        const int block = Blocks::AppendBlock(
            *m_Grid, {shown, record.KOP_L, record.KOP_R, QString(), QString()},
            {record.OMSCH, record.INV_3, record.INV_4, record.ING_3, record.ING_4});
        // The colours are judged from the texts in the block, so it has to be filled first. In a
        // live view PollStep does this after each read.
        if (!live)
            Blocks::ShowAlarmColours(*m_Grid, block, m_Installation->m_Brix_type, kOffline,
                                     Blocks::kBlockedInAlarm);
    }
    rows.CloseSet();
    // Full reads begin at entry 0. With m_EditRestart at 0 and m_EditedEntry at 0, Advance ends
    // them when the index comes round to 0.
    m_PollIndex = 0;
    m_ReadMode = 0;
    m_EditRestart = 0;
    m_EditedEntry = 0;
    if (!live)
        return; // the grid stays as loaded
    m_PollState = 1;
    Arm(kTickMs);
}

// Chooses what to ask of the controller. Models outside the large and QM5 families get the same
// mask in every pass; for the others the first pass reads everything and later passes leave out
// what is not expected to change, except that I/O groups and the system description keep having
// their description read.
quint8 MonVrijFun::ReadMask(const QString& address) const
{
    if (!LargeOrQM5())
        return kSmallFamilyRead;
    if (m_ReadMode == 0)
        return kFullRead;
    return GroupTable::IsIoGroupAddress(GroupPart(address)) || address.contains(kSystemDescription)
               ? kValuesAndTexts
               : kValues;
}

// Clears the two headers and the whole value row but leaves the address. The backgrounds are reset
// as well, since an alarm colour from an earlier read would otherwise stay on an empty cell.
void MonVrijFun::BlankEntry(int entry)
{
    const int addressRow = Blocks::AddressRow(entry);
    const int valueRow = Blocks::ValueRow(entry);
    Blocks::SetText(*m_Grid, addressRow, 1, QString());
    Blocks::SetText(*m_Grid, addressRow, 2, QString());
    for (int col = 0; col < Blocks::kColumns; ++col)
        Blocks::SetText(*m_Grid, valueRow, col, QString());
    Blocks::SetBackground(*m_Grid, valueRow, Blocks::ColValue3, Background());
    Blocks::SetBackground(*m_Grid, valueRow, Blocks::ColValue4, Background());
}

void MonVrijFun::LeaveLive()
{
    // The connection ended or its carrier went: the overview is shown again without it.
    m_PollState = 0;
    ShowConnection(false, QString());
    LoadStep();
}

void MonVrijFun::PollStep()
{
    if (!Connected()) {
        // An edit box still open is left alone: its text goes into the shadow file when it
        // closes, and the cell then shows that it did.
        if (m_Grid->IsItemEditing(m_EditedCell.row, m_EditedCell.col)) {
            // Keeps ticking while the box is open, so the switch to the offline list follows on
            // the first tick after it closes.
            Arm(kTickMs);
            return;
        }
        LeaveLive();
        return;
    }
    if (m_pLogfile && !m_CarrierCheck.Present(*m_pConnected, *m_pLogfile)) {
        QString text;
        m_pLogfile->WriteLog(-1, -1, QString(), QString(), &text, QString(), kIdModemLost);
        LeaveLive();
        return;
    }
    // Taken once, because Advance changes m_PollIndex while the rest of the step still speaks of
    // this entry.
    const int entry = m_PollIndex;
    // Deleting an entry can leave the index behind the end: with two entries (6 rows) and index 2,
    // 9 exceeds 6 and Advance wraps to 0. An empty list also comes through here, so the poll idles
    // until a function is added.
    if ((entry + 1) * Blocks::kRowsPerBlock > m_Grid->GetRowCount()) {
        Advance();
        Arm(kTickMs);
        return;
    }
    Blocks::MarkBlockBeingRead(*m_Grid, entry);
    const int addressRow = Blocks::AddressRow(entry);
    const QString address = m_Grid->GetItemText(addressRow, Blocks::ColAddress);
    // An entry that cannot be read still takes a tick of its own, and the poll moves on to the
    // next one.
    if (!IsPollAddress(address)) {
        BlankEntry(entry);
        Advance();
        Arm(kTickMs);
        return;
    }

    const quint8 mask = ReadMask(address);
    FunctionRecord record;
    record.FUNCTIE = address;
    unsigned messageId = 0;
    const bool ok = theLink.TransactOnSubsystem(OUTP_M_RET, mask, &record, m_Installation->m_Versie,
                                                m_Installation->m_Brix_type, 0, m_pSetup->m_Retries,
                                                false, &messageId);
    if (!ok) {
        // Not read again until the overview is loaded again.
        Blocks::SetText(*m_Grid, addressRow, Blocks::ColAddress, Blocks::Marked(address));
        Advance();
        Arm(kTickMs);
        return;
    }
    const int valueRow = Blocks::ValueRow(entry);
    if (m_ReadMode == 0) {
        // The header lookup goes by FUNCTIE, so the address from the grid is put back whatever the
        // reply left in the record.
        record.FUNCTIE = address;
        SmallFamilyHeaders(record);
        Blocks::SetText(*m_Grid, addressRow, 1, record.KOP_L);
        Blocks::SetText(*m_Grid, addressRow, 2, record.KOP_R);
        Blocks::SetText(*m_Grid, valueRow, Blocks::ColDescription, record.OMSCH);
    } else if (mask == kValuesAndTexts) {
        Blocks::SetText(*m_Grid, valueRow, Blocks::ColDescription, record.OMSCH);
    }
    Blocks::SetText(*m_Grid, valueRow, Blocks::ColValue3, record.INV_3);
    Blocks::SetText(*m_Grid, valueRow, Blocks::ColValue4, record.INV_4);
    Blocks::SetText(*m_Grid, valueRow, Blocks::ColInput3, record.ING_3);
    Blocks::SetText(*m_Grid, valueRow, Blocks::ColInput4, record.ING_4);
    // Works from the cell texts just written, so it must stay behind the SetText calls.
    // Background() is the colour for values that need no alarm colour.
    Blocks::ShowAlarmColours(*m_Grid, entry, m_Installation->m_Brix_type, Background(),
                             Blocks::kBlockedInAlarm);
    Advance();
    Arm(kTickMs);
}

void MonVrijFun::Advance()
{
    // Counted anew each time, because the commands can add or remove blocks between two ticks.
    const int entries = Blocks::BlockCount(*m_Grid);
    ++m_PollIndex;
    if (m_PollIndex >= entries)
        m_PollIndex = 0;
    if (m_ReadMode != 0)
        return;
    if (m_EditRestart) {
        // Full reads end once the typed entry has been read.
        if (m_PollIndex > m_EditedEntry || (m_PollIndex == 0 && m_EditedEntry >= entries - 1)) {
            m_ReadMode = 1;
            m_EditRestart = 0;
        }
    } else if (m_PollIndex == m_EditedEntry) {
        m_ReadMode = 1; // after a load: the first complete pass
    }
}

// ---- add, insert, delete, print, close ------------------------------------------------------

void MonVrijFun::OnAddFunction()
{
    if (!m_Grid || m_VrijeFunNaamID < 0)
        return;
    // Positions in the table count from 1: a grid of 6 rows holds two entries, and the new one
    // gets position 3.
    const int position = m_Grid->GetRowCount() / Blocks::kRowsPerBlock + 1;
    int messageId = 0;
    // The table is written first, so a failure leaves the grid as it was and the two stay in step.
    if (!datastore::VrijeFuncties().SetFunction(m_VrijeFunNaamID, QString(), position, messageId))
        return;
    Blocks::AppendBlock(*m_Grid, {}, {});
}

void MonVrijFun::OnInsertFunction()
{
    if (!m_Grid || m_VrijeFunNaamID < 0 || !IsEntryCell(m_TargetCell))
        return;
    const int entry = Blocks::BlockOfRow(m_TargetCell.row);
    datastore::VrijeFuncties rows;
    int messageId = 0;
    // A target in row 4 lies in block 1, which is table position 2. That position and those after
    // it must move up before the new row can take the number.
    if (!rows.Renumber(m_VrijeFunNaamID, entry + 1, datastore::VrijeFuncties::kMakeRoom, messageId))
        return;
    rows.SetFunction(m_VrijeFunNaamID, QString(), entry + 1, messageId);
    Blocks::InsertBlock(*m_Grid, entry, {}, {});
}

void MonVrijFun::OnDeleteFunction()
{
    if (!m_Grid || m_VrijeFunNaamID < 0 || !IsEntryCell(m_TargetCell))
        return;
    const int entry = Blocks::BlockOfRow(m_TargetCell.row);
    datastore::VrijeFuncties rows;
    int messageId = 0;
    // The row goes from the table before its block leaves the grid, so a refused delete changes
    // nothing on screen. Closing the gap afterwards restores the link between grid entry and table
    // position for the entries behind it.
    if (!rows.DeleteFunction(m_VrijeFunNaamID, entry + 1, messageId))
        return;
    Blocks::DeleteBlock(*m_Grid, entry);
    // After the last entry there is nothing to number again.
    rows.Renumber(m_VrijeFunNaamID, entry + 1, datastore::VrijeFuncties::kCloseGap, messageId);
}

// The target cell dates from the last context menu, and deleting entries may have shortened the
// grid since then, so its row is checked against the present count.
bool MonVrijFun::IsEntryCell(CCellID cell) const
{
    return m_Grid && cell.row >= 0 && cell.col >= 0 && cell.row < m_Grid->GetRowCount() &&
           cell.col < Blocks::kColumns;
}

void MonVrijFun::OnPrintList()
{
    RestartIdleCountdown();
    if (m_Grid)
        m_Grid->Print(true);
}

void MonVrijFun::OnCloseView()
{
    RestartIdleCountdown();
    // The poll ends before the frame is destroyed, so no tick starts during the closing.
    Disarm();
    if (CMDIChildWnd* child = GetParentFrame())
        child->DestroyWindow();
}

// ---- the context menus ----------------------------------------------------------------------

std::unique_ptr<QMenu> MonVrijFun::ContextMenuAt(const QPoint& globalPos, int* menuId)
{
    if (!m_Grid)
        return nullptr;
    const CCellID cell = m_Grid->GetCellFromPt(m_Grid->mapFromGlobal(globalPos));
    if (!cell.IsValid())
        return nullptr;
    m_TargetCell = cell;

    int chosen = kMenuPlain;
    bool greyed = false;
    const QString model = m_Installation ? m_Installation->m_Brix_type : QString();
    if (Blocks::IsValueRow(cell.row) &&
        (cell.col == Blocks::ColValue3 || cell.col == Blocks::ColValue4)) {
        const QString address = m_Grid->GetItemText(cell.row - 1, Blocks::ColAddress);
        // An entry without an address keeps the plain menu, since there is no function to block.
        if (!address.isEmpty()) {
            const int alarmClass = Blocks::AlarmClassOf(*m_Grid, cell.row, cell.col, model);
            const bool blocked = alarmClass == AlarmClass::B || alarmClass == AlarmClass::AB;
            chosen = blocked ? kMenuUnblock : kMenuBlock;
            if (IsQM5Family(model))
                greyed = FunctionWrite::QM5CannotBlock(address, cell.col);
            // Only the controller of the connected installation is blocked.
            greyed = greyed || !Connected();
        }
    }
    // Callers that only want the menu may pass null. The variable is written only when a menu is
    // returned.
    if (menuId)
        *menuId = chosen;

    auto menu = std::make_unique<QMenu>(chosen == kMenuPlain ? QStringLiteral("Vrije functies")
                                                             : QStringLiteral("Overzichten"));
    const auto add = [&](unsigned id, const char* text) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setData(id);
        return action;
    };
    add(kAddFunction, "Toevoegen functie");
    add(kInsertFunction, "Invoegen functie");
    add(kDeleteFunction, "Verwijderen functie");
    menu->addSeparator();
    // The plain menu has no blocking entry at all, whereas a value that cannot be blocked at
    // present shows it greyed.
    if (chosen != kMenuPlain) {
        QAction* block =
            chosen == kMenuBlock ? add(kBlock, "Blokkeren") : add(kUnblock, "Deblokkeren");
        block->setEnabled(!greyed);
    }
    add(kPrintList, "Afdrukken lijst");
    menu->addSeparator();
    add(kClose, "Afsluiten");
    return menu;
}

// Ids other than the two blocking commands go through OnCmdMsg to the handlers set up in
// RegisterCommands.
void MonVrijFun::RunMenuCommand(unsigned id)
{
    // The menu's Blokkeren and Deblokkeren act on its target cell, the main menu's on the focus.
    if (id == kBlock || id == kUnblock)
        Block(m_TargetCell, id == kBlock);
    else
        OnCmdMsg(id);
}
