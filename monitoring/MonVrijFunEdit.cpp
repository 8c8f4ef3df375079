// The operator's edits in an overview: typed addresses (stored in the overview), typed values,
// descriptions and input functions (to the controller, or into the shadow file once the
// connection has gone), and blocking and unblocking a value.
#include "monitoring/MonVrijFun.h"

#include "common/CGridCtrl.h"
#include "datastore/FunctiesQuery.h"
#include "datastore/Orvelix_db.h"
#include "datastore/VrijeFuncties.h"
#include "link/ControllerCommand.h"
#include "link/FrameCodec.h"
#include "link/FunctionAddress.h"
#include "link/GroupTable.h"
#include "link/ModelFamily.h"
#include "link/TheLinks.h"
#include "monitoring/FunctionWrite.h"
#include "monitoring/OverviewFailure.h"
#include "platform/MessageBox.h"
#include "shell/setup.h"

using namespace platform;
using Blocks = FunctionBlockGrid;

namespace {

constexpr unsigned kIdShadowChanged = 63455; // + the column: 63455 to 63459
constexpr int kWriteMode = 2;
constexpr int kMarkChanged = 1;
constexpr int kLocalSubsystem = 1;

// An entry takes three rows, so rows 0, 3, 6 and so on hold addresses: row 6 leaves remainder 0
// and qualifies, row 7 leaves 1 and is that entry's value row.
bool IsAddressCell(int row, int col)
{
    return col == FunctionBlockGrid::ColAddress && row % FunctionBlockGrid::kRowsPerBlock == 0;
}

} // namespace

// ---- beginning an edit ----------------------------------------------------------------------

bool MonVrijFun::MayEdit(int row, int col) const
{
    // An address belongs to the overview and not to the controller, so it may be edited without a
    // connection too.
    if (IsAddressCell(row, col))
        return true;
    if (!Connected() || !Blocks::IsValueRow(row))
        return false; // header texts and separators never
    // The address stands one row above the values. An entry without one names no function, so its
    // value row stays closed to editing.
    const QString address = m_Grid->GetItemText(row - 1, Blocks::ColAddress);
    if (address.isEmpty())
        return false;
    // The two value columns are open for every function. A description needs an I/O group, judged
    // by the first five characters, or SE:00:01. The remaining columns depend on both the
    // controller family and the text now in the cell.
    switch (col) {
    case Blocks::ColDescription:
        return GroupTable::IsIoGroupAddress(address.left(5)) ||
               address.contains(QLatin1String("SE:00:01"));
    case Blocks::ColValue3:
    case Blocks::ColValue4:
        return true;
    default:
        return LargeOrQM5() && Blocks::InputFunctionEditable(m_Grid->GetItemText(row, col));
    }
}

// Keeps the old text and the cell for the code that ends the edit; a result of -1 refuses the
// edit.
void MonVrijFun::OnBeginEdit(int row, int col, int* result)
{
    RestartIdleCountdown();
    m_TextBeforeEdit = m_Grid->GetItemText(row, col);
    m_EditedCell = CCellID(row, col);
    // TypedAddress compares with this copy, which edits in other columns leave alone.
    if (IsAddressCell(row, col))
        m_AddressBeforeEdit = m_TextBeforeEdit;
    if (!m_Installation || !MayEdit(row, col))
        *result = -1;
}

// ---- ending an edit -------------------------------------------------------------------------

void MonVrijFun::OnEndEdit(int row, int col, int* result)
{
    RestartIdleCountdown();
    // No poll step may come between the edit and its handling. From here each path decides for
    // itself whether the timer starts again, so a new live path that returns early has to arm it.
    Disarm();
    if (!m_Installation || m_VrijeFunNaamID < 0) {
        *result = -1;
        return;
    }
    const QString text = m_Grid->GetItemText(row, col);
    if (IsAddressCell(row, col))
        TypedAddress(row, text, result);
    else if (Blocks::IsValueRow(row))
        TypedText(row, col, text);
}

// Brings the typed text into its stored form, saves it in the overview and only then refreshes the
// entry: live by sending the poll back to it, otherwise at once from the shadow file.
void MonVrijFun::TypedAddress(int row, const QString& typed, int* result)
{
    const bool live = Connected();
    const int entry = Blocks::BlockOfRow(row);
    // Without a connection there is nothing to poll, so the timer stays off.
    const auto restart = [&] {
        if (live)
            Arm(kTickMs);
    };
    QString stored = typed.toUpper();
    // The old text is compared as it was shown, including a star if it had one, and before the
    // address is completed.
    if (stored == m_AddressBeforeEdit) {
        *result = -1; // the same address in another case: nothing changes
        restart();
        return;
    }
    const QString model = m_Installation->m_Brix_type;
    const bool qm5 = IsQM5Family(model);
    if (!qm5)
        m_Checks.CompleteAddress(&stored, m_PrefixFlag == 1, model);
    // The star goes into the shown text only; the overview gets the address without the mark added
    // here.
    QString shown = stored;
    if (!qm5 && !m_Checks.IsAddressConfigured(stored, m_Installation.get()))
        shown = Blocks::Marked(shown);
    // The length is tested after completion, so a short form that CompleteAddress can extend still
    // passes. SE:00:01 has 8 characters and is kept; a text that ends up with 7 empties the entry.
    if (stored.size() != 8 && stored.size() != 10) {
        // Only whole addresses are kept; the entry shows what it holds.
        stored.clear();
        shown.clear();
    }
    int messageId = 0;
    // The grid counts entries from 0 and the overview from 1: an address typed in row 6 is entry 2
    // and is stored at position 3.
    if (!datastore::VrijeFuncties().SetFunction(m_VrijeFunNaamID, stored, entry + 1, messageId)) {
        // Not stored: the old address comes back, so the grid shows what the overview holds.
        OverviewFailure::Report(m_pLogfile, messageId);
        *result = -1;
        restart();
        return;
    }
    *result = 0;
    // Replaces the operator's raw text by the upper-case, completed and possibly starred form.
    m_Grid->SetItemText(row, Blocks::ColAddress, shown);

    const int valueRow = Blocks::ValueRow(entry);
    // An emptied entry has nothing to read, so its old texts and value colours are cleared here
    // and the poll goes on where it was.
    if (stored.isEmpty()) {
        m_Grid->SetItemText(row, 1, QString());
        m_Grid->SetItemText(row, 2, QString());
        for (int col = 0; col < Blocks::kColumns; ++col)
            m_Grid->SetItemText(valueRow, col, QString());
        m_Grid->SetItemBkColour(valueRow, Blocks::ColValue3, kOffline);
        m_Grid->SetItemBkColour(valueRow, Blocks::ColValue4, kOffline);
        restart();
        return;
    }
    // Needs the old poll position, so it must come before m_PollIndex is moved below.
    Blocks::UnmarkBlockBefore(*m_Grid, m_PollIndex);
    if (live) {
        // Full reads from two entries before the typed one until the poll has passed it.
        m_EditRestart = 1;
        m_ReadMode = 0;
        m_EditedEntry = entry;
        // Entry 5 restarts the poll at 3; entries 0 and 1 restart at 0, so the index never goes
        // negative.
        m_PollIndex = entry < 2 ? 0 : entry - 2;
        Arm(kTickMs);
        return;
    }
    FunctionRecord record;
    int shadowId = 0;
    // The address is already stored at this point; a failed read is reported but does not undo it.
    if (!ReadShadow(stored, kLocalSubsystem, record, &shadowId)) {
        ShadowFailure(shadowId, stored);
        return;
    }
    SmallFamilyHeaders(record);
    ShowShadowTexts(entry, record);
}

void MonVrijFun::ShowShadowTexts(int entry, const FunctionRecord& r)
{
    const int addressRow = Blocks::AddressRow(entry);
    const int valueRow = Blocks::ValueRow(entry);
    m_Grid->SetItemText(addressRow, 1, r.KOP_L);
    m_Grid->SetItemText(addressRow, 2, r.KOP_R);
    // The order is that of the grid columns: description, values 3 and 4, then input functions 3
    // and 4.
    const QString texts[] = {r.OMSCH, r.INV_3, r.INV_4, r.ING_3, r.ING_4};
    for (int col = 0; col < Blocks::kColumns; ++col)
        m_Grid->SetItemText(valueRow, col, texts[col]);
    Blocks::ShowAlarmColours(*m_Grid, entry, m_Installation->m_Brix_type, kOffline,
                             Blocks::kBlockedInAlarm);
}

void MonVrijFun::TypedText(int row, int col, const QString& text)
{
    if (!Connected()) {
        TypedTextOffline(row, col, text);
        return;
    }
    QString address;
    // Unchanged text sends nothing, and because it is tested first, it raises no message about an
    // unreadable address either.
    if (text != m_TextBeforeEdit && EntryFunction(row, &address)) {
        FunctionRecord record;
        record.FUNCTIE = address;
        // The record carries just the address and the typed text; the mask tells the link which
        // field is meant.
        const quint8 mask = FunctionWrite::MaskOfColumn(col);
        FunctionWrite::FieldOfColumn(record, col) = text;
        unsigned messageId = 0;
        // A failed write says nothing: the next pass shows the controller's value again.
        if (theLink.TransactOnSubsystem(INP_M_RET, mask, &record, m_Installation->m_Versie,
                                        m_Installation->m_Brix_type, 0, m_pSetup->m_Retries, true,
                                        &messageId)) {
            // Shadow file and log follow only after the controller has taken the write, so neither
            // records a value that was refused.
            FunctionWrite::KeepShadow(*m_pSetup, m_InstalNr,
                                      FunctionWrite::ShadowNameOf(address, kLocalSubsystem), mask,
                                      text);
            FunctionWrite::Log(*m_pLogfile, *m_Installation, FunctionWrite::kChanged, address, col,
                               text);
        }
    }
    // Reached after a write, a failed write, a refused address and unchanged text alike, because
    // OnEndEdit stopped the timer.
    Arm(kTickMs);
}

void MonVrijFun::TypedTextOffline(int row, int col, const QString& text)
{
    // The connection ended while the edit box was open: the text goes into the shadow file,
    // marked as changed, for a later write-back.
    QString address;
    if (!EntryFunction(row, &address))
        return;
    FunctionRecord current;
    int messageId = 0;
    if (!ReadShadow(address, kLocalSubsystem, current, &messageId)) {
        ShadowFailure(messageId, address);
        return;
    }
    // Compared with the shadow file and not with the grid: a text it already holds is neither
    // written nor marked as changed.
    if (FunctionWrite::FieldOfColumn(current, col) == text)
        return;
    const FunctionWrite::ShadowName name = FunctionWrite::ShadowNameOf(address, kLocalSubsystem);
    const quint8 mask = FunctionWrite::MaskOfColumn(col);
    datastore::FunctiesQuery shadow;
    FunctionRecord before;
    if (!shadow.GetSetShadowFunction(kWriteMode, m_InstalNr, name.subsystem, name.group,
                                     name.number, mask, text, kMarkChanged, before, messageId)) {
        ShadowFailure(messageId, address);
        Arm(kTickMs);
        return;
    }
    m_Grid->SetItemFgColour(row, col, Blocks::kReading);
    COLORREF background = Background();
    // The grid already holds the typed text, so the alarm class follows the new value; the other
    // columns keep the plain background.
    if (col == Blocks::ColValue3 || col == Blocks::ColValue4)
        background = Blocks::AlarmBackground(
            Blocks::AlarmClassOf(*m_Grid, row, col, m_Installation->m_Brix_type), background);
    m_Grid->SetItemBkColour(row, col, background);
    // The message id depends on the column: column 2 logs 63457.
    FunctionWrite::Log(*m_pLogfile, *m_Installation, kIdShadowChanged + unsigned(col), address, col,
                       text);
}

// The address is handed back even when the result is false, so callers must test the result before
// using it.
bool MonVrijFun::EntryFunction(int valueRow, QString* function) const
{
    *function = Blocks::Unmarked(m_Grid->GetItemText(valueRow - 1, Blocks::ColAddress));
    if (FunctionAddress::IsReadable(*function))
        return true;
    // An entry that names no function writes to none, and says why.
    if (m_pLogfile && m_pSetup)
        FunctionWrite::ReportRefusal(*m_pLogfile, *m_Installation, *m_pSetup,
                                     FrameCodec::UnreadableAddress, *function);
    return false;
}

void MonVrijFun::ShadowFailure(int messageId, const QString& address)
{
    if (!m_pLogfile)
        return;
    // LogFailure both writes the log line and returns the text for the box, so the operator reads
    // what was logged.
    MessageBox(
        FunctionWrite::LogFailure(*m_pLogfile, *m_Installation, unsigned(messageId), address),
        MB_ICONEXCLAMATION);
}

// ---- block and unblock ----------------------------------------------------------------------

bool MonVrijFun::OnUpdateBlock(bool block)
{
    if (!m_Grid || !m_Installation || !Connected())
        return false;
    // The menu follows the focused cell, while Block works on the cell it is given and repeats the
    // connection test itself.
    return Blocks::MayBlock(*m_Grid, m_Grid->GetFocusCell(), block, m_Installation->m_Brix_type);
}

void MonVrijFun::Block(CCellID cell, bool block)
{
    RestartIdleCountdown();
    // Only the controller of the connected installation is written to.
    if (!IsEntryCell(cell) || !Blocks::IsValueRow(cell.row) || !m_Installation || !Connected())
        return;
    QString address;
    // The empty address is tested first, so an unused entry is passed over silently instead of
    // getting EntryFunction's refusal message.
    if (m_Grid->GetItemText(cell.row - 1, Blocks::ColAddress).isEmpty() ||
        !EntryFunction(cell.row, &address))
        return;
    FunctionRecord record;
    record.FUNCTIE = address;
    const quint8 mask = FunctionWrite::PrepareBlock(record, cell.col, block);
    // Built from the text on the grid, as the shadow file keeps the blocked state as part of the
    // value's text.
    const QString shadowText =
        FunctionWrite::BlockedShadowText(m_Grid->GetItemText(cell.row, cell.col), block);
    unsigned messageId = 0;
    if (!theLink.TransactOnSubsystem(BLOK_M_RET, mask, &record, m_Installation->m_Versie,
                                     m_Installation->m_Brix_type, 0, m_pSetup->m_Retries, true,
                                     &messageId))
        return; // the next pass shows the real state
    FunctionWrite::KeepShadow(*m_pSetup, m_InstalNr,
                              FunctionWrite::ShadowNameOf(address, kLocalSubsystem), mask,
                              shadowText);
    // The line of the column: line 3 for column 1, line 4 otherwise.
    FunctionWrite::Log(*m_pLogfile, *m_Installation,
                       block ? FunctionWrite::kBlocked : FunctionWrite::kUnblocked, address,
                       cell.col == Blocks::ColValue3 ? Blocks::ColValue3 : Blocks::ColValue4);
}
