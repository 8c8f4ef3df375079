/*
 * Presents a grid whose row numbers include the heading row on top of a Qt table view whose rows
 * begin below it, so the code keeps converting by m_fixedRows: with a heading, grid row 1 is view
 * row 0. Contents live in the model's cells, and changes to text, colour and check state pass
 * through changeCell, which decides whether the view is told. Rows appended while nothing is drawn
 * can be held back, so methods that need view indexes or geometry announce them first. Sorting
 * hands the model a new row order and remembers column and direction for SortedRowFor.
 */
#include "common/CGridCtrl.h"

#include "common/GridCellDelegate.h"
#include "common/GridDate.h"
#include "common/GridModel.h"
#include "common/GridPrinter.h"
#include "platform/OwnerOnlyFile.h"
#include "platform/SiteSettings.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <numeric>

namespace {

// Leading blanks, a sign and the digits after it, as the C library's atol reads a number.
long long leadingNumber(const QString& text)
{
    // Text after the number is ignored and text without one counts as zero: " -12 m" gives -12,
    // "abc" gives 0.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    long long value = 0;
    // Stopping at 2^53 keeps the next multiplication by ten far inside a long long, and leaves
    // room for subtracting two results in pfnCellNumericCompare; further digits are dropped.
    for (; i < text.size() && text[i].isDigit() && value < (1LL << 53); ++i)
        value = value * 10 + (text[i].unicode() - '0');
    return negative ? -value : value;
}

QString textOf(const GridCell* cell)
{
    // A null cell compares as an empty text, so the public compare functions accept null pointers.
    return cell ? cell->text : QString();
}

int sign(long long value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int /*nFixedCols: none offered*/)
    : m_model(new GridModel(this)), m_delegate(new GridCellDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setWordWrap(false);
    verticalHeader()->hide();
    // Without a minimum of zero the headers would raise small row heights and column widths to the
    // style's own minimum.
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = horizontalHeader();
    header->setMinimumSectionSize(0);
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    header->hide();
    connect(header, &QHeaderView::sectionClicked, this, &CGridCtrl::onHeaderClicked);
    // The heading is a widget of its own, so its double clicks do not reach mouseDoubleClickEvent;
    // they are reported here as grid row 0.
    connect(header, &QHeaderView::sectionDoubleClicked, this, [this](int column) {
        if (m_fixedRows > 0)
            emit gridDoubleClick(0, column);
    });
    SetEditable(true);
    applySelectionMode();
    // The heading row is set up before the row count, which includes it: 10 rows with 1 fixed
    // gives a heading and 9 rows below it. Asking for 0 rows with a heading is refused by
    // SetRowCount, and the heading row stays.
    SetColumnCount(nCols);
    SetFixedRowCount(nFixedRows);
    SetRowCount(nRows);
}

CGridCtrl::~CGridCtrl() = default;

bool CGridCtrl::Create(const QRect& rect, QWidget* parent, int nID)
{
    // Qt hides a widget when its parent is set, so show() has to come after this.
    setParent(parent);
    setGeometry(rect);
    m_controlId = nID;
    show();
    return true;
}

int CGridCtrl::GetRowCount() const
{
    return m_model->gridRowCount();
}

int CGridCtrl::GetColumnCount() const
{
    return m_model->gridColumnCount();
}

bool CGridCtrl::SetRowCount(int nRows)
{
    // The count includes the heading row, so it cannot fall below the number of fixed rows.
    if (nRows < m_fixedRows)
        return false;
    m_model->setGridRowCount(nRows);
    if (m_autoRedraw)
        viewport()->update();
    return true;
}

bool CGridCtrl::SetColumnCount(int nCols)
{
    if (nCols < 0)
        return false;
    m_model->setGridColumnCount(nCols);
    // One sort mode is kept per column, in step with the model; added columns start as text. A
    // sort column that has been cut off is forgotten below, so that it cannot index past the end.
    m_sortModes.resize(std::size_t(nCols), SortText);
    if (m_sortColumn >= nCols)
        m_sortColumn = -1;
    return true;
}

bool CGridCtrl::SetFixedRowCount(int nFixedRows)
{
    // The heading row is the view's horizontal header, of which there is one, so no more than one
    // fixed row can be offered.
    if (nFixedRows < 0 || nFixedRows > 1)
        return false;
    if (nFixedRows == m_fixedRows)
        return true;
    // The first row becomes the heading row, or the heading row an ordinary one, so the row
    // count stays; an empty grid gets the heading row itself.
    m_model->setFixedRowCount(nFixedRows);
    m_fixedRows = nFixedRows;
    horizontalHeader()->setVisible(m_fixedRows > 0);
    return true;
}

bool CGridCtrl::SetFixedColumnCount(int nFixedCols)
{
    return nFixedCols == 0;
}

void CGridCtrl::holdAppendsWhileNotDrawn()
{
    // Updates switched off or a hidden widget both mean that nothing is drawn. The test is
    // repeated at each InsertRow, so the hold also ends at the first insert after drawing has
    // resumed.
    const bool hold = !updatesEnabled() || !isVisible();
    if (hold != m_model->holdsAppends())
        m_model->holdAppends(hold);
}

void CGridCtrl::showHeldRows() const
{
    // Const, because getters such as GetRowHeight and CellRect need it too: the view cannot give a
    // height or a rectangle for a row it has not heard of.
    m_model->announceAppends();
}

int CGridCtrl::InsertRow(const QString& heading, int row)
{
    // Row -1 asks for an append; a place above or at the heading row is refused with -1.
    if (row < -1 || (row >= 0 && row < m_fixedRows))
        return -1;
    // A row past the end becomes an append: with 5 rows, asking for row 9 inserts at row 5, and 5
    // is returned.
    if (row == -1 || row > GetRowCount())
        row = GetRowCount();
    // Settled before the insert, so that the model already knows whether to hold this row when it
    // arrives.
    holdAppendsWhileNotDrawn();
    m_model->insertGridRow(row);
    if (GetColumnCount() > 0)
        SetItemText(row, 0, heading);
    return row;
}

int CGridCtrl::InsertColumn(const QString& heading, int column)
{
    if (column < -1)
        return -1;
    if (column == -1 || column > GetColumnCount())
        column = GetColumnCount();
    m_model->insertGridColumn(column);
    // The modes of later columns move along with their columns, and so does the sort column:
    // inserting at 2 while sorted on 2 makes it 3.
    m_sortModes.insert(m_sortModes.begin() + column, SortText);
    if (m_sortColumn >= column)
        ++m_sortColumn;
    if (m_fixedRows > 0)
        SetItemText(0, column, heading);
    return column;
}

bool CGridCtrl::DeleteRow(int row)
{
    // The heading row cannot be deleted here; SetFixedRowCount turns it into an ordinary row
    // first.
    if (row < m_fixedRows || row >= GetRowCount())
        return false;
    m_model->removeGridRow(row);
    afterRowsDeleted();
    return true;
}

bool CGridCtrl::DeleteColumn(int column)
{
    if (column < 0 || column >= GetColumnCount())
        return false;
    m_model->removeGridColumn(column);
    // The sort modes must shrink together with the model, or later columns would sort by their
    // neighbour's mode. Deleting the sort column itself leaves the grid with no sort column.
    m_sortModes.erase(m_sortModes.begin() + column);
    if (m_sortColumn == column)
        m_sortColumn = -1;
    else if (m_sortColumn > column)
        --m_sortColumn;
    return true;
}

bool CGridCtrl::DeleteNonFixedRows()
{
    m_model->removeRowsBelowFixed();
    afterRowsDeleted();
    return true;
}

void CGridCtrl::afterRowsDeleted()
{
    if (m_autoRedraw && updatesEnabled())
        viewport()->update();
}

bool CGridCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= GetColumnCount() || width < 0)
        return false;
    // Width 0 hides the column, and GetColumnWidth reports a hidden column as 0 again. A positive
    // width shows the column first and then sizes it.
    setColumnHidden(column, width == 0);
    if (width > 0)
        setColumnWidth(column, width);
    return true;
}

int CGridCtrl::GetColumnWidth(int column) const
{
    if (column < 0 || column >= GetColumnCount() || isColumnHidden(column))
        return 0;
    return columnWidth(column);
}

bool CGridCtrl::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= GetRowCount() || height < 0)
        return false;
    // A held row is unknown to the view, so it has to be announced before a height can be set on
    // it.
    showHeldRows();
    // The heading's height belongs to the header widget. Other rows are shifted to the view's
    // numbering: with a heading, grid row 3 is view row 2.
    if (row < m_fixedRows)
        horizontalHeader()->setFixedHeight(height);
    else
        setRowHeight(row - m_fixedRows, height);
    if (m_autoRedraw)
        viewport()->update();
    return true;
}

int CGridCtrl::GetRowHeight(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return 0;
    showHeldRows();
    if (row < m_fixedRows)
        return horizontalHeader()->height();
    return rowHeight(row - m_fixedRows);
}

void CGridCtrl::SetRedraw(bool allowDraw, bool /*resetScrollBars: the view keeps them right*/)
{
    setUpdatesEnabled(allowDraw);
    // A grid that is still hidden keeps its held rows; showEvent releases them once it appears.
    if (allowDraw && isVisible())
        releaseHeldRows();
}

void CGridCtrl::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    // The counterpart of SetRedraw: a grid shown while its updates are off waits for
    // SetRedraw(true) instead.
    if (updatesEnabled())
        releaseHeldRows();
}

void CGridCtrl::releaseHeldRows()
{
    m_model->holdAppends(false);
    // Laid out now, so the next single-cell change repaints only its cell.
    executeDelayedItemsLayout();
}

void CGridCtrl::EnableSelection(bool enable)
{
    m_selectable = enable;
    applySelectionMode();
}

void CGridCtrl::SetEditable(bool editable)
{
    // This sets which user actions open an editor; beginCellEdit can still refuse a single cell.
    m_editable = editable;
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                   | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

void CGridCtrl::SetListMode(bool enable)
{
    m_listMode = enable;
    applySelectionMode();
}

void CGridCtrl::SetSingleRowSelection(bool single)
{
    m_singleRowSelection = single;
    applySelectionMode();
}

void CGridCtrl::applySelectionMode()
{
    // Worked out afresh from all three flags, so their setters may be called in any order.
    // Disabled selection wins over the single-row flag, and without list mode that flag limits the
    // selection to one cell.
    setSelectionBehavior(m_listMode ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    if (!m_selectable)
        setSelectionMode(QAbstractItemView::NoSelection);
    else if (m_singleRowSelection)
        setSelectionMode(QAbstractItemView::SingleSelection);
    else
        setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void CGridCtrl::SetTextColor(COLORREF colour)
{
    // Kept in the widget's palette and not in the cells, whose own colours are set with
    // SetItemFgColour.
    setPaletteColour(*this, QPalette::Text, colour);
}

COLORREF CGridCtrl::GetTextColor() const
{
    return toColorRef(palette().color(QPalette::Text));
}

void CGridCtrl::SetTextBkColor(COLORREF colour)
{
    setPaletteColour(*this, QPalette::Base, colour);
}

COLORREF CGridCtrl::GetTextBkColor() const
{
    return toColorRef(palette().color(QPalette::Base));
}

bool CGridCtrl::exists(int row, int col) const
{
    return m_model->exists(row, col);
}

std::optional<GridCell> CGridCtrl::GetCell(int row, int col) const
{
    // The caller gets a copy of the cell, so later changes to the grid do not show in it, and no
    // value at all for a cell that does not exist.
    if (!exists(row, col))
        return std::nullopt;
    return m_model->cell(row, col);
}

QRect CGridCtrl::CellRect(int row, int col) const
{
    showHeldRows();
    const QModelIndex index = m_model->indexOf(row, col);
    // The rectangle is in viewport coordinates, and empty when the model has no index for the
    // cell.
    return index.isValid() ? visualRect(index) : QRect();
}

QString CGridCtrl::GetItemText(int row, int col) const
{
    return m_model->cell(row, col).text;
}

bool CGridCtrl::IsItemEditing(int row, int col) const
{
    // The edit index is persistent, so it follows its cell when rows are inserted or removed above
    // it. It holds a view row, hence the subtraction; a heading cell is never being edited.
    return m_editIndex.isValid() && row >= m_fixedRows && m_editIndex.row() == row - m_fixedRows
        && m_editIndex.column() == col;
}

// Without auto-redraw a change waits for the next paint instead of repainting its cell; while
// nothing is drawn the view needs no word of it either.
template <typename Change>
bool CGridCtrl::changeCell(int row, int col, bool skipWhileEditing, Change change)
{
    // A refused write returns false and leaves the cell as it was, so a value that is polled in
    // does not disturb what the user is typing.
    if (skipWhileEditing && IsItemEditing(row, col))
        return false;
    if (!exists(row, col))
        return false;
    // The cell is changed before the view is told, because the view reads the new contents when it
    // repaints. The result is true even when the view is not told.
    change(m_model->cellToChange(row, col));
    if (m_autoRedraw && updatesEnabled())
        m_model->cellChanged(row, col);
    return true;
}

template <typename Change> bool CGridCtrl::changeRow(int row, Change change)
{
    for (int col = 0; col < GetColumnCount(); ++col) {
        // Goes from left to right and stops at the first cell that refuses, such as one being
        // edited; cells before it keep the new value.
        if (!changeCell(row, col, true, change))
            return false;
    }
    return true;
}

bool CGridCtrl::SetItemText(int row, int col, const QString& text, bool skipWhileEditing)
{
    return changeCell(row, col, skipWhileEditing, [&](GridCell& cell) {
        cell.text = text;
        // Set on every write, even of an equal text; code that fills the grid clears it with
        // SetModified when it wants to see later edits only.
        cell.modified = true;
    });
}

bool CGridCtrl::SetItemFgColour(int row, int col, COLORREF colour, bool skipWhileEditing)
{
    return changeCell(row, col, skipWhileEditing, [colour](GridCell& cell) { cell.fgColour = colour; });
}

bool CGridCtrl::SetItemBkColour(int row, int col, COLORREF colour, bool skipWhileEditing)
{
    return changeCell(row, col, skipWhileEditing, [colour](GridCell& cell) { cell.bkColour = colour; });
}

COLORREF CGridCtrl::GetItemFgColour(int row, int col) const
{
    return m_model->cell(row, col).fgColour;
}

COLORREF CGridCtrl::GetItemBkColour(int row, int col) const
{
    return m_model->cell(row, col).bkColour;
}

bool CGridCtrl::SetRowFgColour(int row, COLORREF colour)
{
    return changeRow(row, [colour](GridCell& cell) { cell.fgColour = colour; });
}

bool CGridCtrl::SetRowBkColour(int row, COLORREF colour)
{
    return changeRow(row, [colour](GridCell& cell) { cell.bkColour = colour; });
}

bool CGridCtrl::SetItemData(int row, int col, qintptr data)
{
    if (!exists(row, col))
        return false;
    // Written straight into the cell: the view is not told, and an open editor does not block it.
    m_model->cellToChange(row, col).data = data;
    return true;
}

qintptr CGridCtrl::GetItemData(int row, int col) const
{
    return m_model->cell(row, col).data;
}

bool CGridCtrl::SetItemCheck(int row, int col, bool checked)
{
    if (row < m_fixedRows)
        return false;
    return changeCell(row, col, false, [checked](GridCell& cell) {
        // Either value makes the cell checkable, so passing false gives an unchecked cell, not one
        // without a check state. An open editor does not block the change.
        cell.checkable = true;
        cell.checked = checked;
    });
}

bool CGridCtrl::GetItemCheck(int row, int col) const
{
    const GridCell& cell = m_model->cell(row, col);
    // False stands both for an unchecked cell and for one that was never made checkable.
    return cell.checkable && cell.checked;
}

bool CGridCtrl::SetItemToolTip(int row, int col, const QString& tip)
{
    if (!exists(row, col))
        return false;
    m_model->setToolTip(row, col, tip);
    return true;
}

QString CGridCtrl::GetItemToolTip(int row, int col) const
{
    return m_model->toolTip(row, col);
}

bool CGridCtrl::GetModified(int row, int col) const
{
    return m_model->cell(row, col).modified;
}

bool CGridCtrl::SetModified(bool modified, int row, int col)
{
    if (!exists(row, col))
        return false;
    m_model->cellToChange(row, col).modified = modified;
    return true;
}

bool CGridCtrl::FindInColumn(int column, const QString& text, CCellID* cell) const
{
    if (column < 0 || column >= GetColumnCount())
        return false;
    // Starts at row 0, so a heading text can match as well. The comparison is exact and
    // case-sensitive, the topmost match wins, and the caller's cell stays untouched when nothing
    // is found.
    for (int row = 0; row < GetRowCount(); ++row) {
        if (GetItemText(row, column) == text) {
            if (cell)
                *cell = CCellID(row, column);
            return true;
        }
    }
    return false;
}

CCellID CGridCtrl::cellOf(const QModelIndex& index) const
{
    // An invalid index becomes (-1, -1), which the signals and getters here use for no cell.
    if (!index.isValid())
        return {};
    return {index.row() + m_fixedRows, index.column()};
}

CCellID CGridCtrl::GetFocusCell() const
{
    return cellOf(currentIndex());
}

void CGridCtrl::SetFocusCell(int row, int col)
{
    showHeldRows();
    // NoUpdate moves the focus alone and leaves the selected cells as they are.
    selectionModel()->setCurrentIndex(m_model->indexOf(row, col), QItemSelectionModel::NoUpdate);
}

CCellID CGridCtrl::GetCellFromPt(const QPoint& point) const
{
    showHeldRows();
    const QHeaderView* header = horizontalHeader();
    // The heading lies outside the viewport, so indexAt cannot find it and it is tested first. The
    // point is in this widget's coordinates and is converted for whichever part it hits.
    if (m_fixedRows > 0 && header->isVisible() && header->geometry().contains(point)) {
        const int column = header->logicalIndexAt(point - header->pos());
        // A point on the header beyond the last column has no logical index and gives no cell.
        return column < 0 ? CCellID() : CCellID(0, column);
    }
    const QPoint inViewport = viewport()->mapFrom(this, point);
    if (!viewport()->rect().contains(inViewport))
        return {};
    return cellOf(indexAt(inViewport));
}

CCellRange CGridCtrl::GetSelectedCellRange() const
{
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty())
        return {};
    // The bounds start at opposite extremes so that the first range replaces them all. The result
    // encloses every selected range: cells (1, 1) and (4, 3) alone give rows 1 to 4 and columns 1
    // to 3, with unselected cells in between.
    int minRow = INT_MAX, minCol = INT_MAX, maxRow = -1, maxCol = -1;
    for (const QItemSelectionRange& range : selection) {
        minRow = std::min(minRow, range.top());
        minCol = std::min(minCol, range.left());
        maxRow = std::max(maxRow, range.bottom());
        maxCol = std::max(maxCol, range.right());
    }
    return {minRow + m_fixedRows, minCol, maxRow + m_fixedRows, maxCol};
}

void CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRepaint,
                                 bool selectCells)
{
    showHeldRows();
    // The request is cut to the cells below the heading: rows 0 to 99 in a grid of 10 rows with a
    // heading become 1 to 9.
    minRow = std::max(minRow, m_fixedRows);
    maxRow = std::min(maxRow, GetRowCount() - 1);
    minCol = std::max(minCol, 0);
    maxCol = std::min(maxCol, GetColumnCount() - 1);
    // A range with nothing left after cutting clears the selection, so passing -1 four times
    // deselects everything.
    if (!selectCells || minRow > maxRow || minCol > maxCol) {
        selectionModel()->clearSelection();
    } else {
        const QItemSelection range(m_model->indexOf(minRow, minCol), m_model->indexOf(maxRow, maxCol));
        selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
    }
    if (forceRepaint)
        viewport()->update();
}

bool CGridCtrl::SetColumnSortMode(int column, int mode)
{
    if (column < 0 || column >= GetColumnCount())
        return false;
    // Stored without a check; a value that is none of the known modes sorts as text through the
    // default branches.
    m_sortModes[std::size_t(column)] = unsigned(mode);
    return true;
}

int CGridCtrl::GetColumnSortMode(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return -1;
    return int(m_sortModes[std::size_t(column)]);
}

void CGridCtrl::SetSortColumn(int column)
{
    // Only remembers the column and moves no rows. SortedRowFor then relies on the rows already
    // standing in that column's order.
    m_sortColumn = column >= 0 && column < GetColumnCount() ? column : -1;
}

int CGridCtrl::pfnCellTextCompare(const GridCell* cell1, const GridCell* cell2, qintptr)
{
    return sign(textOf(cell1).compare(textOf(cell2)));
}

int CGridCtrl::pfnCellNumericCompare(const GridCell* cell1, const GridCell* cell2, qintptr)
{
    // Compares by value, so "9" comes before "10", which as texts would be the other way round.
    return sign(leadingNumber(textOf(cell1)) - leadingNumber(textOf(cell2)));
}

int CGridCtrl::pfnCellDateCompare(const GridCell* cell1, const GridCell* cell2, qintptr)
{
    return GridDate::compare(GridDate::parse(textOf(cell1)), GridDate::parse(textOf(cell2)));
}

namespace {

// A stable sort of the rows; descending puts the later of two unequal rows first and keeps
// equal rows as they stood.
template <typename Less> void stableSort(std::vector<int>& order, bool ascending, Less less)
{
    if (ascending)
        std::stable_sort(order.begin(), order.end(), less);
    else
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(b, a); });
}

// The same by keys made once per row.
template <typename Key, typename Less>
void sortByKeys(std::vector<int>& order, const std::vector<Key>& keys, int first, bool ascending, Less less)
{
    // Keys start at the first row below the heading while the order holds grid rows: with a
    // heading, row 5 has its key at place 4.
    stableSort(order, ascending,
               [&](int a, int b) { return less(keys[std::size_t(a - first)], keys[std::size_t(b - first)]); });
}

} // namespace

std::vector<int> CGridCtrl::sortedOrder(int column, bool ascending, qintptr data) const
{
    const int first = m_fixedRows;
    // Holds grid row numbers in their new sequence, without the heading row: texts 30, 10, 20 in
    // rows 1 to 3 give 2, 3, 1 when ascending.
    std::vector<int> order(std::size_t(std::max(0, GetRowCount() - first)));
    std::iota(order.begin(), order.end(), first);
    const auto cell = [&](int row) -> const GridCell& { return m_model->cell(row, column); };
    switch (effectiveSortMode(column)) {
    case SortNumeric: {
        std::vector<long long> keys;
        keys.reserve(order.size());
        for (int row : order)
            keys.push_back(leadingNumber(cell(row).text));
        sortByKeys(order, keys, first, ascending, std::less<long long>());
        break;
    }
    case SortDate: {
        // Each text is read as a date once, not once per comparison.
        std::vector<GridDate::Key> keys;
        keys.reserve(order.size());
        for (int row : order)
            keys.push_back(GridDate::parse(cell(row).text));
        sortByKeys(order, keys, first, ascending,
                   [](const GridDate::Key& a, const GridDate::Key& b) { return GridDate::compare(a, b) < 0; });
        break;
    }
    case SortCompareFunction:
        // The caller's function takes whole cells, so no keys can be made beforehand and it runs
        // at each comparison.
        stableSort(order, ascending, [&](int a, int b) { return m_compare(&cell(a), &cell(b), data) < 0; });
        break;
    default:
        stableSort(order, ascending, [&](int a, int b) { return cell(a).text.compare(cell(b).text) < 0; });
        break;
    }
    return order;
}

bool CGridCtrl::SortItems(int column, bool ascending, qintptr data)
{
    if (column < 0 || column >= GetColumnCount())
        return false;
    // Remembered for SortedRowFor, which must search with the same column and direction, and for
    // the next heading click, which turns the direction round.
    m_sortColumn = column;
    m_sortAscending = ascending;
    const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, order);
    // Rows are about to move, so the selection would point at other contents. This also drops the
    // current index, so there is no focus cell after a sort.
    selectionModel()->clear();

    // Kept so that SortedRowFor passes the compare function the same extra value as this sort did.
    m_sortData = data;
    m_model->reorder(sortedOrder(column, ascending, data));
    return true;
}

unsigned CGridCtrl::effectiveSortMode(int column) const
{
    const unsigned mode = m_sortModes[std::size_t(column)];
    // Without a compare function set, this mode falls back to text; sorting and searching both ask
    // here, so they agree and never call an empty function.
    return mode == SortCompareFunction && !m_compare ? SortText : mode;
}

int CGridCtrl::SortedRowFor(const QString& text) const
{
    // With no sort column the answer is -1, which InsertRow takes as an append.
    if (m_sortColumn < 0 || m_sortColumn >= GetColumnCount())
        return -1;
    // The text is wrapped in a cell so that it goes through the same comparison as the stored
    // cells.
    const GridCell probe(text);
    const unsigned mode = effectiveSortMode(m_sortColumn);
    const auto compare = [&](const GridCell* cell) {
        switch (mode) {
        case SortNumeric:
            return pfnCellNumericCompare(cell, &probe, m_sortData);
        case SortDate:
            return pfnCellDateCompare(cell, &probe, m_sortData);
        case SortCompareFunction:
            return m_compare(cell, &probe, m_sortData);
        default:
            return pfnCellTextCompare(cell, &probe, m_sortData);
        }
    };
    int first = m_fixedRows;
    int last = GetRowCount();
    while (first < last) {
        const int middle = first + (last - first) / 2;
        const int order = compare(&m_model->cell(middle, m_sortColumn));
        // Finds the first row that does not come before the text. With 10, 20, 30 in rows 1 to 3
        // ascending, 25 tests row 2, then row 3, and gives 3; 20 gives 2, ahead of its equal; 40
        // gives 4, the end. Descending order turns the test round.
        if (m_sortAscending ? order < 0 : order > 0)
            first = middle + 1;
        else
            last = middle;
    }
    return first;
}

void CGridCtrl::onHeaderClicked(int column)
{
    if (!m_headerSort || m_fixedRows == 0)
        return;
    // A second click on the same heading turns the order round.
    SortItems(column, column == m_sortColumn ? !m_sortAscending : true);
}

bool CGridCtrl::beginCellEdit(const QModelIndex& index)
{
    const CCellID cell = cellOf(index);
    int result = 0;
    // The listener answers through the pointer to a local variable, so it must be connected
    // directly and reply before the emit returns; with no listener the edit is allowed.
    emit beginLabelEdit(cell.row, cell.col, &result);
    if (result < 0)
        return false;
    // Set only once the edit is accepted; from here on IsItemEditing protects the cell.
    m_editIndex = QPersistentModelIndex(index);
    return true;
}

void CGridCtrl::endCellEdit(const QModelIndex& index, const QString& text)
{
    // The parent hears of the edit when the cell is no longer being edited, so the texts it
    // writes in reply are not refused.
    cellEditClosed();
    // The listener may insert or remove rows in reply, so the cell is tracked by a persistent
    // index and not by its old row number.
    const QPersistentModelIndex edited(index);
    const CCellID cell = cellOf(index);
    const QString before = GetItemText(cell.row, cell.col);
    // An unchanged text ends here: no signal is sent and the modified flag keeps its value.
    if (text == before)
        return;
    const bool wasModified = GetModified(cell.row, cell.col);
    SetItemText(cell.row, cell.col, text);
    int result = 0;
    emit endLabelEdit(cell.row, cell.col, &result);
    // A negative answer rejects the edit. The old text goes back to wherever the cell now stands,
    // and is dropped when the cell is gone. SetItemText marks the cell as modified, so the earlier
    // flag is restored after it.
    if (result < 0 && edited.isValid()) {
        const CCellID now = cellOf(edited);
        SetItemText(now.row, now.col, before);
        SetModified(wasModified, now.row, now.col);
    }
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class goes first, so an editor opened by the double click exists before listeners
    // hear of it. A double click beside the cells is reported as (-1, -1).
    QTableView::mouseDoubleClickEvent(event);
    const CCellID cell = cellOf(indexAt(event->position().toPoint()));
    emit gridDoubleClick(cell.row, cell.col);
}

bool CGridCtrl::Print(QPrinter& printer)
{
    return GridPrinter::print(*this, printer);
}

bool CGridCtrl::Print(bool showDialog)
{
    QPrinter printer(QPrinter::HighResolution);
    const QString pdfFile = platform::SiteSettings().printerPdfFile();
    // A configured PDF file takes precedence over showDialog, so no dialog appears then. Otherwise
    // a cancelled dialog returns false with nothing printed, and without a dialog the default
    // printer is used.
    if (!pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
        // Kept like the data folder's other files.
        platform::OwnerOnlyFile::create(pdfFile);
    } else if (showDialog) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    return Print(printer);
}
