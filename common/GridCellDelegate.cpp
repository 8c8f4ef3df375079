/*
 * Runs a cell edit in step with the grid: beginCellEdit may refuse it, endCellEdit receives the
 * typed text in place of a write to the model, and cellEditClosed follows when the editor goes.
 */
#include "common/GridCellDelegate.h"

#include "common/CGridCtrl.h"

#include <QLineEdit>

namespace {
const char* const kLoaded = "gridEditorLoaded";
}

GridCellDelegate::GridCellDelegate(CGridCtrl* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const
{
    if (!m_grid->beginCellEdit(index))
        return nullptr;
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    return editor;
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The view reloads an open editor whenever its cell changes; the user's text must stay.
    if (editor->property(kLoaded).toBool())
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(index.data(Qt::DisplayRole).toString());
    // The mark sits on the editor itself, so each new editor loads its cell's text once.
    editor->setProperty(kLoaded, true);
}

void GridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                    const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        m_grid->endCellEdit(index, edit->text());
}

void GridCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // The grid is told before the base class disposes of the editor.
    m_grid->cellEditClosed();
    QStyledItemDelegate::destroyEditor(editor, index);
}
