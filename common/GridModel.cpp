/*
 * Stores the grid's cells row by row and answers Qt's views from them. Grid rows count from the
 * heading, view rows from the first row below it, so the two differ by m_fixedRows. m_rows may run
 * ahead of m_shownRows while appends are held; other changes of rows or columns first call
 * announceAppends, since the ranges given to Qt must match what the views know. The grid's side
 * writes with cellToChange and then cellChanged, whereas setData sends its own signal.
 */
#include "common/GridModel.h"

#include <QBrush>

namespace {

const GridCell kEmptyCell;

QVariant brushOf(COLORREF colour)
{
    // No value lets the view use its own palette colour.
    return colour == CLR_DEFAULT ? QVariant() : QVariant(QBrush(toQColor(colour)));
}

// A colour given as a brush or a colour; nothing is the default colour.
COLORREF colourOf(const QVariant& value)
{
    if (!value.isValid())
        return CLR_DEFAULT;
    if (value.typeId() == QMetaType::QColor)
        return toColorRef(value.value<QColor>());
    return toColorRef(value.value<QBrush>().color());
}

// Applies a change of the columns to the cells and tool tips of every row that keeps them.
template <typename Rows, typename Change> void changeColumns(Rows& rows, Change change)
{
    for (auto& row : rows) {
        // A row without cells is empty at any column count; inserting or erasing at a column
        // position in its empty vector would be out of range.
        if (!row.cells.empty())
            change(row.cells);
        if (row.toolTips)
            change(*row.toolTips);
    }
}

// What a cell and a heading show alike: the text and its colours.
QVariant looks(const GridCell& cell, int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell.text;
    case Qt::ForegroundRole:
        return brushOf(cell.fgColour);
    case Qt::BackgroundRole:
        return brushOf(cell.bkColour);
    default:
        return {};
    }
}

} // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_shownRows - m_fixedRows;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

bool GridModel::exists(int row, int col) const
{
    // Counts held rows too, so they can be read and written before the views know them.
    return row >= 0 && col >= 0 && row < gridRowCount() && col < m_columns;
}

QModelIndex GridModel::indexOf(int row, int col) const
{
    // The heading and held rows have no view index; with one heading row, grid row 3 is view row
    // 2.
    if (row < m_fixedRows || row >= m_shownRows || col < 0 || col >= m_columns)
        return {};
    return index(row - m_fixedRows, col);
}

const GridCell& GridModel::cell(int row, int col) const
{
    if (!exists(row, col))
        return kEmptyCell;
    const Row& stored = m_rows[std::size_t(row)];
    return stored.cells.empty() ? kEmptyCell : stored.cells[std::size_t(col)];
}

// Row and column must exist, as nothing is checked here. The first write gives the row all its
// m_columns cells, so a row has either none or one per column. A reference got from cell() before
// that write still names the shared empty cell.
GridCell& GridModel::cellToChange(int row, int col)
{
    Row& stored = m_rows[std::size_t(row)];
    if (stored.cells.empty())
        stored.cells.resize(std::size_t(m_columns));
    return stored.cells[std::size_t(col)];
}

// A held row needs no signal: the views read it once it is announced.
void GridModel::cellChanged(int row, int col)
{
    if (row < m_fixedRows) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else if (row < m_shownRows) {
        const QModelIndex changed = index(row - m_fixedRows, col);
        emit dataChanged(changed, changed);
    }
}

QString GridModel::toolTip(int row, int col) const
{
    if (!exists(row, col))
        return {};
    const Row& stored = m_rows[std::size_t(row)];
    return stored.toolTips ? (*stored.toolTips)[std::size_t(col)] : QString();
}

// Row and column must exist. No signal is sent from here; setData sends it for its own callers.
void GridModel::setToolTip(int row, int col, const QString& tip)
{
    Row& stored = m_rows[std::size_t(row)];
    if (!stored.toolTips)
        stored.toolTips = std::make_unique<std::vector<QString>>(std::size_t(m_columns));
    (*stored.toolTips)[std::size_t(col)] = tip;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = gridRow(index);
    const GridCell& shown = cell(row, index.column());
    switch (role) {
    case Qt::CheckStateRole:
        return shown.checkable ? QVariant(shown.checked ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::ToolTipRole: {
        const QString tip = toolTip(row, index.column());
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    default:
        return looks(shown, role);
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Without a heading row, and for the vertical header, Qt's own headings are used.
    if (orientation != Qt::Horizontal || m_fixedRows == 0 || section < 0 || section >= m_columns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return looks(cell(0, section), role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid index counts as editable here; GridCellDelegate asks the grid before it opens an
    // editor.
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    if (cell(gridRow(index), index.column()).checkable)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = index.isValid() ? gridRow(index) : -1;
    if (!exists(row, index.column()))
        return false;
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        cellToChange(row, col).text = value.toString();
        break;
    case Qt::ForegroundRole:
        cellToChange(row, col).fgColour = colourOf(value);
        break;
    case Qt::BackgroundRole:
        cellToChange(row, col).bkColour = colourOf(value);
        break;
    case Qt::CheckStateRole: {
        GridCell& changed = cellToChange(row, col);
        // Setting a state, even unchecked, gives the cell its check box.
        changed.checkable = true;
        changed.checked = value.toInt() == Qt::Checked;
        break;
    }
    case Qt::ToolTipRole:
        setToolTip(row, col, value.toString());
        break;
    default:
        return false;
    }
    emit dataChanged(index, index, {role});
    return true;
}

// In a filled grid the stored rows stay as they are; what changes is whether the views count the
// first one, so they are told of a removed or inserted row 0. Any value but 1 means no heading.
void GridModel::setFixedRowCount(int fixed)
{
    announceAppends();
    if (fixed == m_fixedRows)
        return;
    if (fixed == 1) {
        // The views saw no rows and still see none (1 - 1 = 0), so no row signal is due.
        if (m_rows.empty()) {
            m_rows.emplace_back();
            m_shownRows = 1;
            m_fixedRows = 1;
        } else {
            beginRemoveRows({}, 0, 0);
            m_fixedRows = 1;
            endRemoveRows();
        }
    } else {
        beginInsertRows({}, 0, 0);
        m_fixedRows = 0;
        endInsertRows();
    }
    if (m_columns > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

void GridModel::setGridRowCount(int rows)
{
    announceAppends();
    // With one heading row, growing from 5 to 8 grid rows announces view rows 4 to 6; shrinking
    // back removes the same range.
    if (rows > gridRowCount()) {
        beginInsertRows({}, m_shownRows - m_fixedRows, rows - m_fixedRows - 1);
        m_rows.resize(std::size_t(rows));
        m_shownRows = rows;
        endInsertRows();
    } else if (rows < gridRowCount()) {
        beginRemoveRows({}, rows - m_fixedRows, m_shownRows - m_fixedRows - 1);
        m_rows.erase(m_rows.begin() + rows, m_rows.end());
        m_shownRows = rows;
        endRemoveRows();
    }
}

void GridModel::insertGridRow(int row)
{
    // Only m_rows grows here; m_shownRows stays, which is how announceAppends later finds the held
    // rows.
    if (m_holdAppends && row == gridRowCount()) {
        m_rows.emplace_back();
        if (!m_announcePending) {
            // Views that ask the model itself learn of the held rows once control is back.
            m_announcePending = true;
            QMetaObject::invokeMethod(this, [this] {
                // Cleared first, so that a later held append queues a new call.
                m_announcePending = false;
                announceAppends();
            }, Qt::QueuedConnection);
        }
        return;
    }
    announceAppends();
    beginInsertRows({}, row - m_fixedRows, row - m_fixedRows);
    m_rows.emplace(m_rows.begin() + row);
    ++m_shownRows;
    endInsertRows();
}

void GridModel::removeGridRow(int row)
{
    announceAppends();
    beginRemoveRows({}, row - m_fixedRows, row - m_fixedRows);
    m_rows.erase(m_rows.begin() + row);
    --m_shownRows;
    endRemoveRows();
}

void GridModel::removeRowsBelowFixed()
{
    if (gridRowCount() > m_fixedRows)
        setGridRowCount(m_fixedRows);
}

void GridModel::setGridColumnCount(int columns)
{
    announceAppends();
    if (columns == m_columns)
        return;
    if (columns > m_columns)
        beginInsertColumns({}, m_columns, columns - 1);
    else
        beginRemoveColumns({}, columns, m_columns - 1);
    // Worked out before m_columns changes, so that the end call matches the begin call.
    const bool growing = columns > m_columns;
    changeColumns(m_rows, [columns](auto& cells) { cells.resize(std::size_t(columns)); });
    m_columns = columns;
    if (growing)
        endInsertColumns();
    else
        endRemoveColumns();
}

void GridModel::insertGridColumn(int column)
{
    announceAppends();
    beginInsertColumns({}, column, column);
    changeColumns(m_rows, [column](auto& cells) { cells.emplace(cells.begin() + column); });
    ++m_columns;
    endInsertColumns();
}

void GridModel::removeGridColumn(int column)
{
    announceAppends();
    beginRemoveColumns({}, column, column);
    changeColumns(m_rows, [column](auto& cells) { cells.erase(cells.begin() + column); });
    --m_columns;
    endRemoveColumns();
}

// order must name each row below the heading exactly once, because rows are moved out of m_rows
// and a repeated one would arrive empty. newRow is the inverse, in view rows: with one heading row
// and order {3, 1, 2}, view row 2 goes to 0, 0 to 1 and 1 to 2.
void GridModel::reorder(const std::vector<int>& order)
{
    announceAppends();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::size_t first = std::size_t(m_fixedRows);
    std::vector<Row> sorted;
    sorted.reserve(order.size());
    std::vector<int> newRow(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(m_rows[std::size_t(order[i])]));
        newRow[std::size_t(order[i]) - first] = int(i);
    }
    std::move(sorted.begin(), sorted.end(), m_rows.begin() + std::ptrdiff_t(first));

    // Fetched only after layoutAboutToBeChanged, as views may create persistent indexes in answer
    // to it.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& moved : before)
        after << index(newRow[std::size_t(moved.row())], moved.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void GridModel::holdAppends(bool hold)
{
    m_holdAppends = hold;
    if (!hold)
        announceAppends();
}

// Does nothing when no rows are held. m_shownRows moves between begin and end, as Qt expects
// rowCount() to give the old count at the first and the new one at the second.
void GridModel::announceAppends()
{
    if (m_shownRows >= gridRowCount())
        return;
    beginInsertRows({}, m_shownRows - m_fixedRows, gridRowCount() - m_fixedRows - 1);
    m_shownRows = gridRowCount();
    endInsertRows();
}
