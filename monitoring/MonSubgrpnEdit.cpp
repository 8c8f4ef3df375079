// The operator's work in the subgroup monitor: editing cells, blocking and unblocking, going to
// the subgroup of an input function, the context menus and printing.
#include "monitoring/MonSubgrpn.h"

#include "common/CGridCtrl.h"
#include "datastore/Orvelix_db.h"
#include "link/AlarmClass.h"
#include "link/ControllerCommand.h"
#include "link/ModelFamily.h"
#include "link/TextNumber.h"
#include "link/TheLinks.h"
#include "monitoring/FunctionWrite.h"
#include "monitoring/SubgroupAddressing.h"
#include "platform/CDocument.h"
#include "platform/StringTable.h"
#include "shell/Logfile.h"
#include "shell/Update_param.h"
#include "shell/setup.h"

#include <QAction>
#include <QMenu>

using namespace platform;
using Blocks = FunctionBlockGrid;

namespace {

// GoTo looks for this text anywhere in an input function's address to recognise the group whose
// target needs a subsystem in front.
constexpr unsigned kIdEfMnemonic = 63278;

// One entry of the context menu. The id travels as the action's data and comes back to
// RunMenuCommand, while the text is read as Latin-1.
struct MenuItem
{
    unsigned id;
    const char* text;
};

} // namespace

// ---- editing --------------------------------------------------------------------------------

bool MonSubgrpn::MayEdit(int row, int col) const
{
    // The address of a block stands one row above its value row, which is why row - 1 is read here
    // and the first rule demands row > 0. The rules are tried in turn and the first match allows
    // the edit; a cell that meets none of them is read-only.
    const bool valueRow = Blocks::IsValueRow(row);
    if (col == Blocks::ColDescription && !m_IoGroup && row > 0 &&
        m_Grid->GetItemText(row - 1, Blocks::ColAddress).contains(QLatin1String("SE:00:01")))
        return true;
    if (valueRow && (col == Blocks::ColValue3 || col == Blocks::ColValue4))
        return true;
    if (valueRow && m_IoGroup && col == Blocks::ColDescription)
        return true;
    // On these models the text already in the cell still decides, so two cells of the same column
    // can differ in whether they open for editing.
    if (valueRow && (col == Blocks::ColInput3 || col == Blocks::ColInput4) && IsLargeOrQM5Model()) {
        return Blocks::InputFunctionEditable(m_Grid->GetItemText(row, col));
    }
    return false;
}

// The old text is kept even when the edit is refused with -1. OnEndLabelEdit compares against it
// to tell a real change from an edit box that was merely opened and closed.
void MonSubgrpn::OnBeginLabelEdit(int row, int col, int* result)
{
    RestartIdleCountdown();
    m_TextBeforeEdit = m_Grid->GetItemText(row, col);
    if (!MayEdit(row, col))
        *result = -1;
}

// The grid already holds the typed text when this runs. One field of an otherwise empty record is
// filled, and the mask of the same column tells the link which field is meant, so MaskOfColumn and
// FieldOfColumn have to agree on every editable column.
void MonSubgrpn::OnEndLabelEdit(int row, int col, int* result)
{
    RestartIdleCountdown();
    if (row < 1)
        return;
    const QString text = m_Grid->GetItemText(row, col);
    m_WriteRecord = FunctionRecord();
    m_WriteRecord.FUNCTIE = m_Grid->GetItemText(row - 1, Blocks::ColAddress);
    const quint8 mask = FunctionWrite::MaskOfColumn(col);
    FunctionWrite::FieldOfColumn(m_WriteRecord, col) = text;

    // The poll rests while the controller is written to. Each way out below this line has to call
    // Arm again, or the list stops refreshing.
    Disarm();
    if (text == m_TextBeforeEdit) {
        Arm();
        return;
    }
    // Two forms of the address are in play: the controller gets the one from WriteAddress, while
    // the report, the shadow copy and the log use the one shown in the grid.
    const QString shown = m_WriteRecord.FUNCTIE;
    m_WriteRecord.FUNCTIE = Addressing().WriteAddress(shown);
    unsigned messageId = 0;
    if (!theLink.TransactOnSubsystem(INP_M_RET, mask, &m_WriteRecord, m_pInstallation->m_Versie,
                                     m_pInstallation->m_Brix_type, 0, m_pSetup->m_Retries, true,
                                     &messageId)) {
        // The cell shows the controller's value again, and the operator why it was kept.
        *result = -1;
        FunctionWrite::ReportRefusal(*m_pLogfile, *m_pInstallation, *m_pSetup, messageId, shown);
        ReadBlockSoon(row);
        Arm();
        return;
    }
    // Only a write the controller accepted reaches the shadow file and the log.
    ReadBlockSoon(row);
    KeepShadow(shown, mask, text);
    LogWrite(shown, col, FunctionWrite::kChanged, text);
    Arm();
}

void MonSubgrpn::ReadBlockSoon(int row)
{
    if (m_PassMarker == 0)
        return;
    // The mark belongs to the old poll position, so it is removed before the index changes.
    Blocks::UnmarkBlockBefore(*m_Grid, m_PollIndex);
    // Row 16 is the value row of block 5 (15 / 3), so the poll resumes at 3 and reaches the block
    // on its third function read. For the first two blocks the result would be negative and is
    // held at 0.
    m_PollIndex = std::max(0, (row - 1) / Blocks::kRowsPerBlock - 2);
}

void MonSubgrpn::KeepShadow(const QString& address, quint8 mask, const QString& text)
{
    FunctionWrite::ShadowName name = FunctionWrite::ShadowNameOf(address, m_Subsystem);
    name.subsystem = m_Subsystem; // the subgroup's own subsystem, prefix or not
    FunctionWrite::KeepShadow(*m_pSetup, m_pInstallation->m_InstalNr, name, mask, text);
}

void MonSubgrpn::LogWrite(const QString& address, int col, unsigned actionId, const QString& value)
{
    FunctionWrite::Log(*m_pLogfile, *m_pInstallation, actionId, address, col, value);
}

// ---- block and unblock ----------------------------------------------------------------------

bool MonSubgrpn::CanBlock(CCellID cell, bool block) const
{
    return m_Grid && Blocks::MayBlock(*m_Grid, cell, block, m_pInstallation->m_Brix_type);
}

void MonSubgrpn::Block(CCellID cell, bool block)
{
    RestartIdleCountdown();
    // The target cell was stored when the menu opened and the list can have been cleared since, so
    // the row is tested against the present row count before any cell is read.
    if (!m_Grid || !Blocks::IsValueRow(cell.row) || cell.row >= m_Grid->GetRowCount() || cell.col < 0)
        return;
    const int row = cell.row;
    m_WriteRecord = FunctionRecord();
    const QString shown = m_Grid->GetItemText(row - 1, Blocks::ColAddress);
    const quint8 mask = FunctionWrite::PrepareBlock(m_WriteRecord, cell.col, block);
    // The shadow file keeps the blocked state as part of the value text, so its new content is
    // derived from the text now in the cell.
    const QString shadowValue = FunctionWrite::BlockedShadowText(m_Grid->GetItemText(row, cell.col), block);

    m_WriteRecord.FUNCTIE = Addressing().WriteAddress(shown);
    unsigned messageId = 0;
    if (!theLink.TransactOnSubsystem(BLOK_M_RET, mask, &m_WriteRecord, m_pInstallation->m_Versie,
                                     m_pInstallation->m_Brix_type, 0, m_pSetup->m_Retries, true,
                                     &messageId))
        return;
    KeepShadow(shown, mask, shadowValue);
    LogWrite(shown, cell.col, block ? FunctionWrite::kBlocked : FunctionWrite::kUnblocked, QString());
    if (m_PassMarker != 0)
        m_PollIndex = std::max(0, (row - 1) / Blocks::kRowsPerBlock - 2);
}

// ---- go to the subgroup of an input function ------------------------------------------------

bool MonSubgrpn::CanGoTo(CCellID cell) const
{
    return m_Grid && Blocks::IsValueRow(cell.row) && cell.row < m_Grid->GetRowCount() &&
           (cell.col == Blocks::ColInput3 || cell.col == Blocks::ColInput4);
}

void MonSubgrpn::GoTo(CCellID cell)
{
    if (!CanGoTo(cell))
        return;
    RestartIdleCountdown();
    const QString input = m_Grid->GetItemText(cell.row, cell.col);
    const QString address = m_Grid->GetItemText(cell.row - 1, Blocks::ColAddress);
    // The first five characters of an address are its subgroup: KL:00:05 gives KL:00. An input
    // function containing that code is already in the list on screen, so there is nowhere to go.
    if (input.contains(address.left(5)))
        return; // the same subgroup
    const auto isDigit = [&](int at) { return input.at(at).isDigit(); };
    // Accepts forms such as KL:00:05 or KL:00-05. The length is tested first because the character
    // tests after it index up to position 7 and would run past a shorter text.
    if (input.size() != 8 || !isDigit(3) || !isDigit(7) || input.at(2) != QLatin1Char(':') ||
        (input.at(5) != QLatin1Char(':') && input.at(5) != QLatin1Char('-')))
        return;
    QString target = input;
    if (input.contains(LoadString(kIdEfMnemonic))) {
        // An input function of group EF lies in the subsystem that the cell left of it names;
        // the tree pane resolves it as subsystem and subgroup code (03EF:01).
        const int subsystem = TextNumber::decimal(m_Grid->GetItemText(cell.row, cell.col - 1));
        // With 3 in the cell to the left, EF:01:02 becomes 03EF:01: the subsystem is padded to two
        // digits and the function number dropped. Other input functions are passed on as the full
        // address.
        target = QString::asprintf("%02d", subsystem) + input.left(5);
    }
    // The parameter lives on the stack, so it is valid only for the duration of the UpdateAllViews
    // call.
    Update_param param;
    param.c = target;
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(this, Hint::GoToSubgroup, &param);
}

// ---- show all, menus, print -----------------------------------------------------------------

void MonSubgrpn::OnShowAll()
{
    // Rows already built follow the old choice, so the list is emptied and the poll state put back
    // to that of a first pass starting at function 0. The same command switches back, since each
    // call flips m_ShowAll.
    Disarm();
    ClearList();
    m_PollIndex = 0;
    m_PassMarker = 0;
    m_TickCounter = 0;
    m_ShowAll = m_ShowAll ? 0 : 1;
    Arm();
}

std::unique_ptr<QMenu> MonSubgrpn::ContextMenuAt(const QPoint& globalPos)
{
    RestartIdleCountdown();
    if (!m_Grid)
        return nullptr;
    const CCellID cell = m_Grid->GetCellFromPt(m_Grid->mapFromGlobal(globalPos));
    if (!cell.IsValid())
        return nullptr;
    // Stored only once the cell is known to be valid, so a click outside the cells leaves the
    // earlier target in place. RunMenuCommand later acts on this cell, not on the focused one.
    m_TargetCell = cell;

    const bool valueRow = Blocks::IsValueRow(cell.row);
    QList<MenuItem> items;
    bool unblockGreyed = false;
    if (valueRow && (cell.col == Blocks::ColValue3 || cell.col == Blocks::ColValue4)) {
        const int alarmClass =
            Blocks::AlarmClassOf(*m_Grid, cell.row, cell.col, m_pInstallation->m_Brix_type);
        // Classes B and AB stand for a blocked value, with or without an alarm, so the menu offers
        // the opposite command for them.
        if (alarmClass == AlarmClass::B || alarmClass == AlarmClass::AB) {
            items = {{kShowAll, "Alle functies bekijken"}, {kUnblock, "Deblokkeren"},
                     {kPrintList, "Afdrukken lijst"}};
            if (IsQM5Installation(m_pInstallation))
                unblockGreyed = FunctionWrite::QM5CannotBlock(
                    m_Grid->GetItemText(cell.row - 1, Blocks::ColAddress), cell.col);
        } else {
            items = {{kShowAll, "Alle functies bekijken"}, {kBlock, "Blokkeren"},
                     {kPrintList, "Afdrukken lijst"}};
        }
    } else if (valueRow && (cell.col == Blocks::ColInput3 || cell.col == Blocks::ColInput4)) {
        items = {{kShowAll, "Alle functies bekijken"}, {kGoTo, "Ga naar subgroep ..."},
                 {kPrintList, "Afdrukken lijst"}};
    } else {
        items = {{kShowAll, "Alle functies bekijken"}, {kPrintList, "Afdrukken lijst"}};
    }

    auto menu = std::make_unique<QMenu>();
    for (const MenuItem& item : items) {
        QAction* action = menu->addAction(QString::fromLatin1(item.text));
        action->setData(item.id);
        if (item.id == kShowAll) {
            action->setCheckable(true);
            action->setChecked(m_ShowAll != 0);
        }
        // An entry that does not apply is greyed rather than left out, so the menu keeps its
        // shape.
        if (item.id == kUnblock && unblockGreyed)
            action->setEnabled(false);
    }
    return menu;
}

void MonSubgrpn::RunMenuCommand(unsigned id)
{
    switch (id) {
    case kShowAll:
        OnShowAll();
        break;
    case kBlock:
        Block(m_TargetCell, true);
        break;
    case kUnblock:
        Block(m_TargetCell, false);
        break;
    case kGoTo:
        GoTo(m_TargetCell);
        break;
    case kPrintList:
        OnPrint();
        break;
    default:
        break;
    }
}

void MonSubgrpn::OnPrint()
{
    RestartIdleCountdown();
    if (m_Grid)
        m_Grid->Print(true);
}
