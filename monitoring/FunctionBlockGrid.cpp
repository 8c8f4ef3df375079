/*
 * Treats a grid as a stack of three-row blocks and finds each cell by arithmetic on the block
 * number, so nothing about blocks is stored outside the grid itself. This holds only while rows
 * are added and removed as whole blocks, because the block count, the wrap to the last block and
 * the focus steps all derive from the row count. Refreshing writes compare with the cell first.
 * Alarm colours and the permission to block share one classification, made from the text on
 * display.
 */
#include "monitoring/FunctionBlockGrid.h"

#include "common/CGridCtrl.h"
#include "link/AlarmClass.h"
#include "link/Blanks.h"
#include "link/FieldMask.h"

#include <algorithm>
#include <numeric>

QString FunctionBlockGrid::Unmarked(const QString& shown)
{
    // Takes off one star at most; an address without one comes back unchanged.
    return shown.endsWith(QLatin1Char('*')) ? shown.chopped(1) : shown;
}

int FunctionBlockGrid::BlockCount(const CGridCtrl& grid)
{
    // Integer division leaves an incomplete block out: 8 rows count as 2 blocks.
    return grid.GetRowCount() / kRowsPerBlock;
}

CGridCtrl* FunctionBlockGrid::Create(QWidget* parent, int controlId)
{
    auto* grid = new CGridCtrl;
    grid->Create(QRect(0, 0, 1000, 800), parent, controlId);
    grid->SetColumnCount(kColumns);
    grid->SetRedraw(true);
    grid->SetAutoRedraw(true);
    grid->EnableSelection(false);
    grid->SetEditable(true);
    return grid;
}

int FunctionBlockGrid::AppendBlock(CGridCtrl& grid, const Row& addressRow, const Row& valueRow)
{
    return InsertBlock(grid, BlockCount(grid), addressRow, valueRow);
}

int FunctionBlockGrid::InsertBlock(CGridCtrl& grid, int block, const Row& addressRow,
                                   const Row& valueRow)
{
    // An index out of range is moved to the nearest end, so the returned index can differ from the
    // one passed: 9 in a grid of 3 blocks becomes 3, an append at row 9.
    block = std::clamp(block, 0, BlockCount(grid));
    int at = AddressRow(block);
    for (const Row& cells : {addressRow, valueRow}) {
        const int row = grid.InsertRow(cells[0], at++);
        for (int col = 1; col < kColumns; ++col)
            grid.SetItemText(row, col, cells[static_cast<std::size_t>(col)]);
    }
    // The loop has moved `at` past both text rows, so the separator becomes the third row and the
    // next block starts on a multiple of three.
    const int separator = grid.InsertRow(QString(), at);
    grid.SetRowHeight(separator, kSeparatorHeight);
    return block;
}

void FunctionBlockGrid::DeleteBlock(CGridCtrl& grid, int block)
{
    if (block < 0 || block >= BlockCount(grid))
        return;
    // The rows below move up after each deletion, so the same index is deleted three times: for
    // block 2, row 6 each time.
    for (int i = 0; i < kRowsPerBlock; ++i)
        grid.DeleteRow(AddressRow(block));
}

bool FunctionBlockGrid::SetText(CGridCtrl& grid, int row, int col, const QString& text)
{
    // Equal text counts as already shown only if the cell exists; otherwise the write is still
    // tried and its result returned.
    if (grid.GetItemText(row, col) == text && grid.GetCell(row, col))
        return false;
    return grid.SetItemText(row, col, text, true);
}

bool FunctionBlockGrid::SetTextColour(CGridCtrl& grid, int row, int col, COLORREF colour)
{
    if (grid.GetItemFgColour(row, col) == colour)
        return false;
    return grid.SetItemFgColour(row, col, colour, true);
}

bool FunctionBlockGrid::SetBackground(CGridCtrl& grid, int row, int col, COLORREF colour)
{
    if (grid.GetItemBkColour(row, col) == colour)
        return false;
    return grid.SetItemBkColour(row, col, colour, true);
}

void FunctionBlockGrid::MarkBlockBeingRead(CGridCtrl& grid, int block)
{
    SetTextColour(grid, AddressRow(block), ColAddress, kReading);
    UnmarkBlockBefore(grid, block);
}

void FunctionBlockGrid::UnmarkBlockBefore(CGridCtrl& grid, int block)
{
    // Block 0 wraps round to the last block: with 9 rows that is row 6. An empty grid gives -3,
    // which the check below drops.
    const int row = block > 0 ? AddressRow(block - 1) : grid.GetRowCount() - kRowsPerBlock;
    if (row >= 0)
        SetTextColour(grid, row, ColAddress, kRead);
}

COLORREF FunctionBlockGrid::AlarmBackground(int alarmClass, COLORREF defaultBackground,
                                            COLORREF blockedInAlarm)
{
    switch (alarmClass) {
    case AlarmClass::A:
        return kInAlarm;
    case AlarmClass::B:
        return kBlocked;
    case AlarmClass::AB:
        return blockedInAlarm;
    default:
        return defaultBackground;
    }
}

int FunctionBlockGrid::AlarmClassOf(const CGridCtrl& grid, int row, int col, const QString& model)
{
    QString value = grid.GetItemText(row, col); // classified on a copy: it trims the text
    const QString address = grid.GetItemText(row - 1, ColAddress);
    const int bit = col == ColValue3 ? FieldMask::Inv3 : FieldMask::Inv4;
    return AlarmClass::ClassifyAlarm(&value, address, bit, model);
}

bool FunctionBlockGrid::MayBlock(const CGridCtrl& grid, CCellID cell, bool block,
                                 const QString& model)
{
    if (!IsValueRow(cell.row) || cell.row >= grid.GetRowCount() ||
        (cell.col != ColValue3 && cell.col != ColValue4))
        return false;
    const int alarmClass = AlarmClassOf(grid, cell.row, cell.col, model);
    const bool blocked = alarmClass == AlarmClass::B || alarmClass == AlarmClass::AB;
    // Class AB counts as blocked, so it can be unblocked but not blocked again.
    return block ? !blocked : blocked;
}

bool FunctionBlockGrid::InputFunctionEditable(const QString& text)
{
    const QString trimmed = Blanks::trimmed(text);
    return !trimmed.isEmpty() && trimmed != kNotRequested;
}

void FunctionBlockGrid::ShowAlarmColours(CGridCtrl& grid, int block, const QString& model,
                                         COLORREF defaultBackground, COLORREF line4BlockedInAlarm)
{
    const int row = ValueRow(block);
    SetBackground(grid, row, ColValue3,
                  AlarmBackground(AlarmClassOf(grid, row, ColValue3, model), defaultBackground));
    SetBackground(grid, row, ColValue4,
                  AlarmBackground(AlarmClassOf(grid, row, ColValue4, model), defaultBackground,
                                  line4BlockedInAlarm));
}

std::array<int, FunctionBlockGrid::kColumns> FunctionBlockGrid::ColumnWidths(int cx,
                                                                               const Weights& weights)
{
    const int w = cx - 10;
    const int total = std::accumulate(weights.begin(), weights.end(), 0);
    std::array<int, kColumns> widths{};
    // Without a positive total there is nothing to share out, and the division below would fail
    // for 0; all widths stay 0.
    if (total <= 0)
        return widths;
    // The shares are cut to whole pixels, and a negative one, from a view narrower than 10,
    // becomes 0.
    for (std::size_t col = 0; col < widths.size(); ++col)
        widths[col] = std::max(0, int(double(w) / double(total) * double(weights[col])));
    const auto sum = [&] { return std::accumulate(widths.begin(), widths.end(), 0); };
    // Every column at 0 ends the trimming of a view too narrow for any width.
    for (std::size_t col = 0; sum() > w - 16 && sum() > 0; col = (col + 1) % widths.size()) {
        // With cx 110 and equal weights, five widths of 20 must shrink from 100 to 84: three full
        // rounds and one more pixel leave 16, 17, 17, 17, 17.
        if (widths[col] > 0)
            --widths[col];
    }
    return widths;
}

void FunctionBlockGrid::Resize(CGridCtrl& grid, int cx, int cy, const Weights& weights)
{
    const std::array<int, kColumns> widths = ColumnWidths(cx, weights);
    for (int col = 0; col < kColumns && col < grid.GetColumnCount(); ++col)
        grid.SetColumnWidth(col, widths[static_cast<std::size_t>(col)]);
    grid.setGeometry(0, 0, cx, cy);
}

void FunctionBlockGrid::PrepareFocusUp(CGridCtrl& grid)
{
    const CCellID focus = grid.GetFocusCell();
    if (!focus.IsValid() || grid.GetRowCount() <= 0)
        return;
    // The target is the separator of the block above: from row 7 it is row 5, and the key's step
    // up reaches value row 4. In the first block the minimum of 2 leads back to row 1.
    const int row = std::max(2, (focus.row / kRowsPerBlock - 1) * kRowsPerBlock + 2);
    grid.SetFocusCell(row, focus.col);
}

void FunctionBlockGrid::PrepareFocusDown(CGridCtrl& grid)
{
    const CCellID focus = grid.GetFocusCell();
    if (!focus.IsValid() || grid.GetRowCount() <= 0)
        return;
    // The target is the address row of the next block: from row 4 it is row 6, and the step down
    // reaches value row 7.
    int row = (focus.row / kRowsPerBlock + 1) * kRowsPerBlock;
    // In the last block there is no next one, so its own address row is used: with 9 rows, row 7
    // gives 9, which becomes 6, and the step returns to 7.
    if (row >= grid.GetRowCount() - 2)
        row = grid.GetRowCount() - kRowsPerBlock;
    grid.SetFocusCell(row, focus.col);
}
