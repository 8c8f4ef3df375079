#pragma once

#include "common/CCellID.h"
#include "common/CCellRange.h"
#include "common/ColorRef.h"
#include "common/CommonExport.h"
#include "common/GridCell.h"

#include <QPersistentModelIndex>
#include <QTableView>
#include <optional>
#include <vector>

class QPrinter;
class GridCellDelegate;
class GridModel;

// Compares two cells for a sort: negative, zero or positive. Either cell may be null.
using GridCompareFunction = int (*)(const GridCell* cell1, const GridCell* cell2, qintptr data);

// The grid control of the screens' lists.
//
// Rows and columns are the grid's own: with one fixed row, row 0 is that heading row (shown as
// the table's header) and the data rows start at 1. Use the members below; the view's model
// (a GridModel) and its indexes count data rows only.
//
// Timer-driven refreshes write cells while the user may be editing one: the setters with
// skip-while-editing leave such a cell alone, and with auto-redraw on each change repaints only
// its own cell. Rows appended while drawing is off or the grid is hidden reach the view
// together, when it is drawn again.
class COMMON_EXPORT CGridCtrl : public QTableView
{
    Q_OBJECT

public:
    enum SortMode : unsigned {
        SortText = 0,
        SortNumeric = 1,
        SortDate = 2,
        SortCompareFunction = 3, // the function of SetCompareFunction; text when none is set
    };

    explicit CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
    ~CGridCtrl() override;

    // Places the grid in its parent and shows it.
    bool Create(const QRect& rect, QWidget* parent, int nID);
    int GetDlgCtrlID() const { return m_controlId; }

    // Size. Only no or one fixed row is offered, and no fixed columns.
    int GetRowCount() const;
    int GetColumnCount() const;
    int GetFixedRowCount() const { return m_fixedRows; }
    int GetFixedColumnCount() const { return 0; }
    bool SetRowCount(int nRows);
    bool SetColumnCount(int nCols);
    bool SetFixedRowCount(int nFixedRows);
    bool SetFixedColumnCount(int nFixedCols);
    // The heading goes into column 0; row -1 appends. Gives the new row, -1 on failure.
    int InsertRow(const QString& heading, int row = -1);
    // The heading goes into the fixed row; column -1 appends. Gives the new column or -1.
    int InsertColumn(const QString& heading, int column = -1);
    bool DeleteRow(int row);
    bool DeleteColumn(int column);
    bool DeleteNonFixedRows();
    // A width of 0 hides the column.
    bool SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    bool SetRowHeight(int row, int height);
    int GetRowHeight(int row) const;

    // Drawing.
    void SetRedraw(bool allowDraw, bool resetScrollBars = false);
    void SetAutoRedraw(bool on) { m_autoRedraw = on; }
    bool GetAutoRedraw() const { return m_autoRedraw; }

    // Behaviour.
    void EnableSelection(bool enable = true);
    bool IsSelectable() const { return m_selectable; }
    void SetEditable(bool editable = true);
    bool IsEditable() const { return m_editable; }
    void SetHeaderSort(bool sortOnClick = true) { m_headerSort = sortOnClick; }
    bool GetHeaderSort() const { return m_headerSort; }
    void SetListMode(bool enable = true);
    bool GetListMode() const { return m_listMode; }
    void SetSingleRowSelection(bool single = true);
    bool GetSingleRowSelection() const { return m_singleRowSelection; }

    // The default text and background colours of the cells.
    void SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    void SetTextBkColor(COLORREF colour);
    COLORREF GetTextBkColor() const;

    // Cells. GetCell is a copy of the cell, none for a cell that does not exist.
    std::optional<GridCell> GetCell(int row, int col) const;
    // Where the cell of a data row is drawn, in the viewport's coordinates; empty for the
    // heading row and cells that do not exist.
    QRect CellRect(int row, int col) const;
    QString GetItemText(int row, int col) const;
    // False, changing nothing, when the cell does not exist or, with skipWhileEditing, when
    // the user is editing it. Setting the text marks the cell modified.
    bool SetItemText(int row, int col, const QString& text, bool skipWhileEditing = false);
    bool SetItemFgColour(int row, int col, COLORREF colour = CLR_DEFAULT,
                         bool skipWhileEditing = false);
    bool SetItemBkColour(int row, int col, COLORREF colour = CLR_DEFAULT,
                         bool skipWhileEditing = false);
    // CLR_DEFAULT for a cell whose colour was never set.
    COLORREF GetItemFgColour(int row, int col) const;
    COLORREF GetItemBkColour(int row, int col) const;
    // Every cell of the row, fixed columns included, left to right; stops with false at the
    // first cell that is being edited or missing, the cells before it keep the new colour.
    bool SetRowFgColour(int row, COLORREF colour);
    bool SetRowBkColour(int row, COLORREF colour);
    bool SetItemData(int row, int col, qintptr data);
    qintptr GetItemData(int row, int col) const;
    // Makes the cell a check-box cell with that state.
    bool SetItemCheck(int row, int col, bool checked);
    bool GetItemCheck(int row, int col) const;
    bool SetItemToolTip(int row, int col, const QString& tip);
    QString GetItemToolTip(int row, int col) const;
    bool GetModified(int row, int col) const;
    bool SetModified(bool modified, int row, int col);
    bool IsItemEditing(int row, int col) const;
    // The first row from 0 (fixed rows included) whose text in the column equals the text
    // exactly; its cell goes into *cell when given.
    bool FindInColumn(int column, const QString& text, CCellID* cell = nullptr) const;

    // Focus and selection.
    CCellID GetFocusCell() const;
    void SetFocusCell(int row, int col);
    void SetFocusCell(CCellID cell) { SetFocusCell(cell.row, cell.col); }
    // The cell under a point in the grid's coordinates; an invalid cell when there is none.
    CCellID GetCellFromPt(const QPoint& point) const;
    CCellRange GetSelectedCellRange() const;
    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRepaint = false,
                          bool selectCells = true);

    // Sorting of the non-fixed rows. Every column has a sort mode (SortMode), 0 when created.
    bool SetColumnSortMode(int column, int mode);
    int GetColumnSortMode(int column) const;
    void SetCompareFunction(GridCompareFunction compare) { m_compare = compare; }
    // Sorts by the column's mode; the order is stable. False for a column that does not exist.
    bool SortItems(int column, bool ascending, qintptr data = 0);
    // The row where a row whose cell in the sort column reads `text` belongs among rows kept in
    // order by the last SortItems: before the rows it equals, where that sort would put a row
    // inserted at the top. Lets one row go in without sorting a long list again; -1 when the
    // grid has not been sorted.
    int SortedRowFor(const QString& text) const;
    int GetSortColumn() const { return m_sortColumn; }
    void SetSortColumn(int column);
    bool GetSortAscending() const { return m_sortAscending; }
    void SetSortAscending(bool ascending) { m_sortAscending = ascending; }

    static int pfnCellTextCompare(const GridCell* cell1, const GridCell* cell2, qintptr data);
    // The leading whole numbers of the texts.
    static int pfnCellNumericCompare(const GridCell* cell1, const GridCell* cell2, qintptr data);
    // Dates ascending, texts that are no date after every date and equal among themselves.
    static int pfnCellDateCompare(const GridCell* cell1, const GridCell* cell2, qintptr data);

    // Prints the whole grid. With the dialog the user picks the printer first, without it the
    // job goes to the default printer; a PDF file named in Site.ini ([Printer] PdfFile) takes
    // the place of both. False when nothing was printed.
    bool Print(bool showDialog = true);
    // On a printer the caller has set up, without a dialog.
    bool Print(QPrinter& printer);

signals:
    // Before an in-place edit starts (GVN_BEGINLABELEDIT); *result = -1 refuses it.
    void beginLabelEdit(int row, int column, int* result);
    // After an in-place edit that changed the text (GVN_ENDLABELEDIT); the cell holds the new
    // text, *result = -1 puts the old one back.
    void endLabelEdit(int row, int column, int* result);
    // A double click (NM_DBLCLK), on a cell or (-1, -1) beside the cells.
    void gridDoubleClick(int row, int column);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class GridCellDelegate;

    bool exists(int row, int col) const;
    template <typename Change> bool changeCell(int row, int col, bool skipWhileEditing, Change change);
    template <typename Change> bool changeRow(int row, Change change);
    void afterRowsDeleted();
    void applySelectionMode();
    void onHeaderClicked(int column);
    CCellID cellOf(const QModelIndex& index) const;
    // Rows held back from the view while it is not drawn reach it now.
    void showHeldRows() const;
    // Appends are held back while nothing is drawn.
    void holdAppendsWhileNotDrawn();
    void releaseHeldRows();

    // The sort mode SortItems uses for the column.
    unsigned effectiveSortMode(int column) const;
    // The data rows in the order of the column's sort, stable: the grid rows top to bottom.
    std::vector<int> sortedOrder(int column, bool ascending, qintptr data) const;
    bool beginCellEdit(const QModelIndex& index);
    void endCellEdit(const QModelIndex& index, const QString& text);
    void cellEditClosed() { m_editIndex = QPersistentModelIndex(); }

    GridModel* m_model;
    GridCellDelegate* m_delegate;
    int m_controlId = 0;
    int m_fixedRows = 0;
    bool m_autoRedraw = true;
    bool m_selectable = true;
    bool m_editable = true;
    bool m_headerSort = false;
    bool m_listMode = false;
    bool m_singleRowSelection = false;
    std::vector<unsigned> m_sortModes;
    GridCompareFunction m_compare = nullptr;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    qintptr m_sortData = 0;
    QPersistentModelIndex m_editIndex;
};
