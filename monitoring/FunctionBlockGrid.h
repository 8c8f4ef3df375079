#pragma once

#include "common/CCellID.h"
#include "common/ColorRef.h"

#include <QString>
#include <array>

class CGridCtrl;
class QWidget;

// The lists of the live views (subgroup monitor, overviews): a grid of five columns in which
// each function is a block of three rows: address and header texts, description with the values
// and input functions of display lines 3 and 4, and a thin separator. This class lays the
// blocks out, writes the cells the poll refreshes, colours values by their alarm class, sizes
// the columns by their weights and moves the focus by whole blocks.
class FunctionBlockGrid
{
public:
    static constexpr int kColumns = 5;
    static constexpr int kRowsPerBlock = 3;
    static constexpr int kSeparatorHeight = 2;
    enum Column : int { ColAddress = 0, ColDescription = 0, ColValue3 = 1, ColValue4 = 2, ColInput3 = 3, ColInput4 = 4 };
    using Row = std::array<QString, kColumns>;
    using Weights = std::array<int, kColumns>;

    // An input function the controller does not offer: never edited nor read again.
    static inline const QString kNotRequested = QStringLiteral("***");

    // An address shown with a star behind names a function the stored configuration lacks or
    // that did not answer; the function itself is the address without it.
    static QString Marked(const QString& address) { return address + QLatin1Char('*'); }
    static QString Unmarked(const QString& shown);

    static constexpr COLORREF kReading = RGB(0, 0, 255);
    static constexpr COLORREF kRead = RGB(0, 0, 0);
    static constexpr COLORREF kInAlarm = RGB(255, 0, 0);
    static constexpr COLORREF kBlocked = RGB(255, 255, 0);
    static constexpr COLORREF kBlockedInAlarm = RGB(0, 255, 0);

    static int AddressRow(int block) { return block * kRowsPerBlock; }
    static int ValueRow(int block) { return block * kRowsPerBlock + 1; }
    static int BlockOfRow(int row) { return row / kRowsPerBlock; }
    static bool IsValueRow(int row) { return row > 0 && (row - 1) % kRowsPerBlock == 0; }
    static int BlockCount(const CGridCtrl& grid);

    // The list of a live view in `parent`: five columns, (0, 0, 1000, 800) until the view sizes
    // it, each change drawn at once, no selection, edited in place. The parent owns it.
    static CGridCtrl* Create(QWidget* parent, int controlId);

    // Appends the three rows of a block; gives its index.
    static int AppendBlock(CGridCtrl& grid, const Row& addressRow, const Row& valueRow);
    // Inserts the three rows of a block before block `block` (at the end when it is the count).
    static int InsertBlock(CGridCtrl& grid, int block, const Row& addressRow, const Row& valueRow);
    // Deletes the three rows of a block.
    static void DeleteBlock(CGridCtrl& grid, int block);

    // The writes of a timer: a cell being edited is left alone, and a cell that already shows
    // the text or colour is not touched, so it is not repainted. False when nothing was written.
    static bool SetText(CGridCtrl& grid, int row, int col, const QString& text);
    static bool SetTextColour(CGridCtrl& grid, int row, int col, COLORREF colour);
    static bool SetBackground(CGridCtrl& grid, int row, int col, COLORREF colour);

    // The block being read gets a blue address, the block read before it (the last one when
    // `block` is 0) a black one again; each only where the cell exists.
    static void MarkBlockBeingRead(CGridCtrl& grid, int block);
    // The address cell of the block before `block` black again.
    static void UnmarkBlockBefore(CGridCtrl& grid, int block);

    // The background of a value of an alarm class (AlarmClass): red, yellow, `blockedInAlarm`
    // or the default.
    static COLORREF AlarmBackground(int alarmClass, COLORREF defaultBackground,
                                    COLORREF blockedInAlarm = kBlockedInAlarm);
    // The alarm class of the value cell of line 3 (column 1) or 4 (column 2) of the value row
    // `row`, judged with the block's address.
    static int AlarmClassOf(const CGridCtrl& grid, int row, int col, const QString& model);
    // Whether Blokkeren (block true) or Deblokkeren may act on a cell: a value of line 3 or 4,
    // not yet blocked or blocked.
    static bool MayBlock(const CGridCtrl& grid, CCellID cell, bool block, const QString& model);
    // An input function can be typed over when it is there and offered: neither empty nor "***".
    static bool InputFunctionEditable(const QString& text);
    // Both value cells of a block coloured by their alarm classes.
    static void ShowAlarmColours(CGridCtrl& grid, int block, const QString& model,
                                 COLORREF defaultBackground, COLORREF line4BlockedInAlarm);

    // The widths of the five columns for a view `cx` pixels wide: the weights' shares of
    // cx - 10, then a pixel at a time taken from the columns in turn until they leave 16 pixels
    // for the scroll bar.
    static std::array<int, kColumns> ColumnWidths(int cx, const Weights& weights);
    // The grid fills the view; the columns take their widths.
    static void Resize(CGridCtrl& grid, int cx, int cy, const Weights& weights);

    // Before the grid's own Up or Down key moves the focus one row: the focus is put where
    // that row step lands on the value row of the block above or below.
    static void PrepareFocusUp(CGridCtrl& grid);
    static void PrepareFocusDown(CGridCtrl& grid);
};
