#pragma once

#include "common/CommonExport.h"
#include "common/GridCell.h"

#include <QAbstractTableModel>
#include <memory>
#include <vector>

// The cells of a CGridCtrl. The grid works in its own rows, the fixed (heading) row first; the
// views see the rows below it, and the heading as the horizontal header. A row keeps no cells
// until one of them is written, so a long list of short rows stays small.
//
// Rows appended while the grid is not drawn can be held back from the views and announced
// together (holdAppends / announceAppends), so a fill of many rows costs one notification.
class COMMON_EXPORT GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    // The views' side.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The grid's side, in grid rows.
    int gridRowCount() const { return int(m_rows.size()); }
    int gridColumnCount() const { return m_columns; }
    int fixedRowCount() const { return m_fixedRows; }
    bool exists(int row, int col) const;
    // The grid row of a view index and back.
    int gridRow(const QModelIndex& index) const { return index.row() + m_fixedRows; }
    QModelIndex indexOf(int row, int col) const;

    // The first row becomes the heading row or the heading row an ordinary one; an empty grid
    // gets the heading row itself.
    void setFixedRowCount(int fixed);
    void setGridRowCount(int rows);
    void setGridColumnCount(int columns);
    void insertGridRow(int row);
    void removeGridRow(int row);
    void removeRowsBelowFixed();
    void insertGridColumn(int column);
    void removeGridColumn(int column);

    // An empty cell for a cell never written or outside the grid.
    const GridCell& cell(int row, int col) const;
    // The cell to write; the caller then tells the views with cellChanged when they should see it.
    GridCell& cellToChange(int row, int col);
    void cellChanged(int row, int col);
    QString toolTip(int row, int col) const;
    void setToolTip(int row, int col, const QString& tip);

    // Puts the rows below the fixed rows in a new order: order[i] is the grid row that becomes
    // row fixedRowCount() + i. The views' persistent indexes move with their rows.
    void reorder(const std::vector<int>& order);

    // While held, rows appended at the end stay unknown to the views until announceAppends.
    void holdAppends(bool hold);
    bool holdsAppends() const { return m_holdAppends; }
    void announceAppends();

private:
    struct Row
    {
        std::vector<GridCell> cells;                    // empty: every cell still empty
        std::unique_ptr<std::vector<QString>> toolTips; // null: no tool tips
    };

    // Rows the views know of, fixed rows included.
    int shownRows() const { return m_shownRows; }
    void insertRows(int row, int count);

    std::vector<Row> m_rows;
    int m_columns = 0;
    int m_fixedRows = 0;
    int m_shownRows = 0;
    bool m_holdAppends = false;
    bool m_announcePending = false;
};
