#pragma once

#include <QStyledItemDelegate>

class CGridCtrl;

// The in-place editor of a CGridCtrl: asks the grid before an edit starts, keeps what the user
// types even when the cell changes underneath, and hands the typed text back to the grid.
class GridCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridCellDelegate(CGridCtrl* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

private:
    CGridCtrl* m_grid;
};
