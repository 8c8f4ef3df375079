#include "common/CGridCtrl.h"

#include "common/GridCell.h"
#include "common/GridCellDelegate.h"
#include "common/GridPrinter.h"
#include "platform/OwnerOnlyFile.h"
#include "platform/SiteSettings.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalBlocker>

namespace {

// Leading blanks, a sign and the digits after it, as the C library's atol reads a number.
long long leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    long long value = 0;
    for (; i < text.size() && text[i].isDigit() && value < (1LL << 53); ++i)
        value = value * 10 + (text[i].unicode() - '0');
    return negative ? -value : value;
}

QString textOf(const QTableWidgetItem* cell)
{
    return cell ? cell->text() : QString();
}

// Sets a colour role of a cell; the default colour takes the role away.
auto colourChange(int role, COLORREF colour)
{
    const QVariant value = colour == CLR_DEFAULT ? QVariant() : QVariant(QBrush(toQColor(colour)));
    return [role, value](GridCell& cell) { cell.setData(role, value); };
}

// The grid's own cell for an item; an item put in through QTableWidget itself is taken over
// with its roles.
template <typename Put> GridCell* ownCell(QTableWidgetItem* item, Put put)
{
    auto* cell = dynamic_cast<GridCell*>(item);
    if (!cell) {
        cell = new GridCell;
        if (item)
            static_cast<QTableWidgetItem&>(*cell) = *item;
        put(cell);
    }
    return cell;
}

int sign(long long value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int /*nFixedCols: none offered*/)
    : m_delegate(new GridCellDelegate(this))
{
    setItemPrototype(new GridCell);
    setItemDelegate(m_delegate);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = horizontalHeader();
    header->setMinimumSectionSize(0);
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    header->hide();
    connect(header, &QHeaderView::sectionClicked, this, &CGridCtrl::onHeaderClicked);
    connect(header, &QHeaderView::sectionDoubleClicked, this, [this](int column) {
        if (m_fixedRows > 0)
            emit gridDoubleClick(0, column);
    });
    SetEditable(true);
    applySelectionMode();
    SetColumnCount(nCols);
    SetFixedRowCount(nFixedRows);
    SetRowCount(nRows);
}

CGridCtrl::~CGridCtrl() = default;

bool CGridCtrl::Create(const QRect& rect, QWidget* parent, int nID)
{
    setParent(parent);
    setGeometry(rect);
    m_controlId = nID;
    show();
    return true;
}

int CGridCtrl::GetRowCount() const
{
    return rowCount() + m_fixedRows;
}

int CGridCtrl::GetColumnCount() const
{
    return columnCount();
}

bool CGridCtrl::SetRowCount(int nRows)
{
    if (nRows < m_fixedRows)
        return false;
    setRowCount(nRows - m_fixedRows);
    if (m_autoRedraw)
        viewport()->update();
    return true;
}

bool CGridCtrl::SetColumnCount(int nCols)
{
    if (nCols < 0)
        return false;
    setColumnCount(nCols);
    m_sortModes.resize(std::size_t(nCols), SortText);
    if (m_sortColumn >= nCols)
        m_sortColumn = -1;
    ensureHeaderItems();
    return true;
}

bool CGridCtrl::SetFixedRowCount(int nFixedRows)
{
    if (nFixedRows < 0 || nFixedRows > 1)
        return false;
    if (nFixedRows == m_fixedRows)
        return true;
    // The first row becomes the heading row, or the heading row an ordinary one, so the row
    // count stays; an empty grid gets (or loses) the heading row itself.
    if (nFixedRows == 1) {
        if (rowCount() > 0) {
            for (int c = 0; c < columnCount(); ++c) {
                QTableWidgetItem* cell = takeItem(0, c);
                setHorizontalHeaderItem(c, cell ? cell : new GridCell);
            }
            removeRow(0);
        }
    } else {
        insertRow(0);
        for (int c = 0; c < columnCount(); ++c) {
            setItem(0, c, takeHorizontalHeaderItem(c));
        }
    }
    m_fixedRows = nFixedRows;
    ensureHeaderItems();
    horizontalHeader()->setVisible(m_fixedRows > 0);
    return true;
}

bool CGridCtrl::SetFixedColumnCount(int nFixedCols)
{
    return nFixedCols == 0;
}

int CGridCtrl::InsertRow(const QString& heading, int row)
{
    if (row < -1 || (row >= 0 && row < m_fixedRows))
        return -1;
    if (row == -1 || row > GetRowCount())
        row = GetRowCount();
    insertRow(row - m_fixedRows);
    if (columnCount() > 0)
        SetItemText(row, 0, heading);
    return row;
}

int CGridCtrl::InsertColumn(const QString& heading, int column)
{
    if (column < -1)
        return -1;
    if (column == -1 || column > columnCount())
        column = columnCount();
    insertColumn(column);
    m_sortModes.insert(m_sortModes.begin() + column, SortText);
    if (m_sortColumn >= column)
        ++m_sortColumn;
    ensureHeaderItems();
    if (m_fixedRows > 0)
        SetItemText(0, column, heading);
    return column;
}

bool CGridCtrl::DeleteRow(int row)
{
    if (row < m_fixedRows || row >= GetRowCount())
        return false;
    removeRow(row - m_fixedRows);
    afterRowsDeleted();
    return true;
}

bool CGridCtrl::DeleteColumn(int column)
{
    if (column < 0 || column >= columnCount())
        return false;
    removeColumn(column);
    m_sortModes.erase(m_sortModes.begin() + column);
    if (m_sortColumn == column)
        m_sortColumn = -1;
    else if (m_sortColumn > column)
        --m_sortColumn;
    return true;
}

bool CGridCtrl::DeleteNonFixedRows()
{
    setRowCount(0);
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
    if (column < 0 || column >= columnCount() || width < 0)
        return false;
    setColumnHidden(column, width == 0);
    if (width > 0)
        setColumnWidth(column, width);
    return true;
}

int CGridCtrl::GetColumnWidth(int column) const
{
    if (column < 0 || column >= columnCount() || isColumnHidden(column))
        return 0;
    return columnWidth(column);
}

bool CGridCtrl::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= GetRowCount() || height < 0)
        return false;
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
    if (row < m_fixedRows)
        return horizontalHeader()->height();
    return rowHeight(row - m_fixedRows);
}

void CGridCtrl::SetRedraw(bool allowDraw, bool /*resetScrollBars: the view keeps them right*/)
{
    setUpdatesEnabled(allowDraw);
}

void CGridCtrl::EnableSelection(bool enable)
{
    m_selectable = enable;
    applySelectionMode();
}

void CGridCtrl::SetEditable(bool editable)
{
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

void CGridCtrl::ensureHeaderItems()
{
    for (int c = 0; c < columnCount(); ++c) {
        if (!horizontalHeaderItem(c))
            setHorizontalHeaderItem(c, new GridCell);
    }
}

bool CGridCtrl::exists(int row, int col) const
{
    return row >= 0 && col >= 0 && row < GetRowCount() && col < columnCount();
}

const QTableWidgetItem* CGridCtrl::peek(int row, int col) const
{
    if (!exists(row, col))
        return nullptr;
    return row < m_fixedRows ? horizontalHeaderItem(col) : item(row - m_fixedRows, col);
}

GridCell* CGridCtrl::cellAt(int row, int col)
{
    if (!exists(row, col))
        return nullptr;
    if (row < m_fixedRows)
        return ownCell(horizontalHeaderItem(col), [&](GridCell* cell) { setHorizontalHeaderItem(col, cell); });
    // Cells get their item when first written, so a large grid fills quickly.
    return ownCell(item(row - m_fixedRows, col), [&](GridCell* cell) { setItem(row - m_fixedRows, col, cell); });
}

QTableWidgetItem* CGridCtrl::GetCell(int row, int col)
{
    return cellAt(row, col);
}

QString CGridCtrl::GetItemText(int row, int col) const
{
    return textOf(peek(row, col));
}

bool CGridCtrl::IsItemEditing(int row, int col) const
{
    return m_editIndex.isValid() && row >= m_fixedRows && m_editIndex.row() == row - m_fixedRows
        && m_editIndex.column() == col;
}

// Without auto-redraw a change waits for the next paint instead of repainting its cell.
template <typename Change>
bool CGridCtrl::changeCell(int row, int col, bool skipWhileEditing, Change change)
{
    if (skipWhileEditing && IsItemEditing(row, col))
        return false;
    if (!exists(row, col))
        return false;
    const QSignalBlocker blocker(m_autoRedraw ? nullptr : model());
    change(*cellAt(row, col));
    return true;
}

template <typename Change> bool CGridCtrl::changeRow(int row, Change change)
{
    for (int col = 0; col < columnCount(); ++col) {
        if (!changeCell(row, col, true, change))
            return false;
    }
    return true;
}

bool CGridCtrl::SetItemText(int row, int col, const QString& text, bool skipWhileEditing)
{
    return changeCell(row, col, skipWhileEditing, [&](GridCell& cell) {
        cell.setText(text);
        cell.modified = true;
    });
}

bool CGridCtrl::SetItemFgColour(int row, int col, COLORREF colour, bool skipWhileEditing)
{
    return changeCell(row, col, skipWhileEditing, colourChange(Qt::ForegroundRole, colour));
}

bool CGridCtrl::SetItemBkColour(int row, int col, COLORREF colour, bool skipWhileEditing)
{
    return changeCell(row, col, skipWhileEditing, colourChange(Qt::BackgroundRole, colour));
}

namespace {
COLORREF colourOf(const QTableWidgetItem* cell, int role)
{
    if (!cell)
        return CLR_DEFAULT;
    const QVariant value = cell->data(role);
    if (!value.isValid())
        return CLR_DEFAULT;
    return toColorRef(value.value<QBrush>().color());
}
} // namespace

COLORREF CGridCtrl::GetItemFgColour(int row, int col) const
{
    return colourOf(peek(row, col), Qt::ForegroundRole);
}

COLORREF CGridCtrl::GetItemBkColour(int row, int col) const
{
    return colourOf(peek(row, col), Qt::BackgroundRole);
}

bool CGridCtrl::SetRowFgColour(int row, COLORREF colour)
{
    return changeRow(row, colourChange(Qt::ForegroundRole, colour));
}

bool CGridCtrl::SetRowBkColour(int row, COLORREF colour)
{
    return changeRow(row, colourChange(Qt::BackgroundRole, colour));
}

bool CGridCtrl::SetItemData(int row, int col, qintptr data)
{
    GridCell* cell = cellAt(row, col);
    if (!cell)
        return false;
    cell->data = data;
    return true;
}

qintptr CGridCtrl::GetItemData(int row, int col) const
{
    const auto* cell = dynamic_cast<const GridCell*>(peek(row, col));
    return cell ? cell->data : 0;
}

bool CGridCtrl::SetItemCheck(int row, int col, bool checked)
{
    if (row < m_fixedRows)
        return false;
    return changeCell(row, col, false, [&](GridCell& cell) {
        cell.setFlags(cell.flags() | Qt::ItemIsUserCheckable);
        cell.setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    });
}

bool CGridCtrl::GetItemCheck(int row, int col) const
{
    const QTableWidgetItem* cell = peek(row, col);
    return cell && cell->checkState() == Qt::Checked;
}

bool CGridCtrl::GetModified(int row, int col) const
{
    const auto* cell = dynamic_cast<const GridCell*>(peek(row, col));
    return cell && cell->modified;
}

bool CGridCtrl::SetModified(bool modified, int row, int col)
{
    GridCell* cell = cellAt(row, col);
    if (!cell)
        return false;
    cell->modified = modified;
    return true;
}

bool CGridCtrl::FindInColumn(int column, const QString& text, CCellID* cell) const
{
    if (column < 0 || column >= columnCount())
        return false;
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
    const QModelIndex index = row >= m_fixedRows && exists(row, col)
        ? model()->index(row - m_fixedRows, col)
        : QModelIndex();
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

CCellID CGridCtrl::GetCellFromPt(const QPoint& point) const
{
    const QHeaderView* header = horizontalHeader();
    if (m_fixedRows > 0 && header->isVisible() && header->geometry().contains(point)) {
        const int column = header->logicalIndexAt(point - header->pos());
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
    minRow = std::max(minRow, m_fixedRows);
    maxRow = std::min(maxRow, GetRowCount() - 1);
    minCol = std::max(minCol, 0);
    maxCol = std::min(maxCol, columnCount() - 1);
    if (!selectCells || minRow > maxRow || minCol > maxCol) {
        selectionModel()->clearSelection();
    } else {
        const QItemSelection range(model()->index(minRow - m_fixedRows, minCol),
                                   model()->index(maxRow - m_fixedRows, maxCol));
        selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
    }
    if (forceRepaint)
        viewport()->update();
}

bool CGridCtrl::SetColumnSortMode(int column, int mode)
{
    if (column < 0 || column >= columnCount())
        return false;
    m_sortModes[std::size_t(column)] = unsigned(mode);
    return true;
}

int CGridCtrl::GetColumnSortMode(int column) const
{
    if (column < 0 || column >= columnCount())
        return -1;
    return int(m_sortModes[std::size_t(column)]);
}

void CGridCtrl::SetSortColumn(int column)
{
    m_sortColumn = column >= 0 && column < columnCount() ? column : -1;
}

int CGridCtrl::pfnCellTextCompare(const QTableWidgetItem* cell1, const QTableWidgetItem* cell2, qintptr)
{
    return sign(textOf(cell1).compare(textOf(cell2)));
}

int CGridCtrl::pfnCellNumericCompare(const QTableWidgetItem* cell1, const QTableWidgetItem* cell2,
                                     qintptr)
{
    return sign(leadingNumber(textOf(cell1)) - leadingNumber(textOf(cell2)));
}

int CGridCtrl::pfnCellDateCompare(const QTableWidgetItem* cell1, const QTableWidgetItem* cell2, qintptr)
{
    return GridDate::compare(GridDate::parse(textOf(cell1)), GridDate::parse(textOf(cell2)));
}

bool CGridCtrl::sortsBefore(const QTableWidgetItem& a, const QTableWidgetItem& b) const
{
    switch (m_activeSort.mode) {
    case SortNumeric:
        return pfnCellNumericCompare(&a, &b, m_activeSort.data) < 0;
    case SortDate:
        // Parsed once per cell before the sort.
        return GridDate::compare(static_cast<const GridCell&>(a).dateKey,
                                 static_cast<const GridCell&>(b).dateKey)
            < 0;
    case SortCompareFunction:
        return m_activeSort.compare(&a, &b, m_activeSort.data) < 0;
    default:
        return pfnCellTextCompare(&a, &b, m_activeSort.data) < 0;
    }
}

bool CGridCtrl::SortItems(int column, bool ascending, qintptr data)
{
    if (column < 0 || column >= columnCount())
        return false;
    m_sortColumn = column;
    m_sortAscending = ascending;
    const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, order);
    selectionModel()->clear();

    m_sortData = data;
    const unsigned mode = effectiveSortMode(column);
    // Every row needs its cell in the column, or the model would leave the row out of the order.
    for (int row = m_fixedRows; row < GetRowCount(); ++row) {
        GridCell* cell = cellAt(row, column);
        if (mode == SortDate)
            cell->dateKey = GridDate::parse(cell->text());
    }
    m_activeSort = ActiveSort{mode, m_compare, data};
    sortItems(column, order);
    m_activeSort = ActiveSort{};
    return true;
}

unsigned CGridCtrl::effectiveSortMode(int column) const
{
    const unsigned mode = m_sortModes[std::size_t(column)];
    return mode == SortCompareFunction && !m_compare ? SortText : mode;
}

int CGridCtrl::SortedRowFor(const QString& text) const
{
    if (m_sortColumn < 0 || m_sortColumn >= columnCount())
        return -1;
    GridCell probe;
    probe.setText(text);
    const unsigned mode = effectiveSortMode(m_sortColumn);
    const auto compare = [&](const QTableWidgetItem* cell) {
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
        const int order = compare(peek(middle, m_sortColumn));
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
    emit beginLabelEdit(cell.row, cell.col, &result);
    if (result < 0)
        return false;
    m_editIndex = QPersistentModelIndex(index);
    return true;
}

void CGridCtrl::endCellEdit(const QModelIndex& index, const QString& text)
{
    // The parent hears of the edit when the cell is no longer being edited, so the texts it
    // writes in reply are not refused.
    cellEditClosed();
    const QPersistentModelIndex edited(index);
    const CCellID cell = cellOf(index);
    const QString before = GetItemText(cell.row, cell.col);
    if (text == before)
        return;
    const bool wasModified = GetModified(cell.row, cell.col);
    SetItemText(cell.row, cell.col, text);
    int result = 0;
    emit endLabelEdit(cell.row, cell.col, &result);
    if (result < 0 && edited.isValid()) {
        const CCellID now = cellOf(edited);
        SetItemText(now.row, now.col, before);
        SetModified(wasModified, now.row, now.col);
    }
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableWidget::mouseDoubleClickEvent(event);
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
