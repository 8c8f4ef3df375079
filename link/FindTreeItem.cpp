/*
 * Walks one level of a tree, comparing the text of column 0; children are not entered.
 */
#include "link/FindTreeItem.h"

#include <QTreeWidget>

namespace {

QTreeWidgetItem* nextSibling(QTreeWidget& tree, QTreeWidgetItem* item)
{
    if (QTreeWidgetItem* parent = item->parent()) {
        const int index = parent->indexOfChild(item);
        return parent->child(index + 1);
    }
    const int index = tree.indexOfTopLevelItem(item);
    // An item that is not a root of this tree has index -1; adding 1 would restart the walk at the
    // first root.
    return index < 0 ? nullptr : tree.topLevelItem(index + 1);
}

} // namespace

QTreeWidgetItem* FindTreeItem(QTreeWidget& tree, const QString& text, QTreeWidgetItem* first)
{
    for (QTreeWidgetItem* item = first ? first : tree.topLevelItem(0); item;
         item = nextSibling(tree, item)) {
        if (item->text(0) == text)
            return item;
    }
    return nullptr;
}
