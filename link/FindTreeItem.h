#pragma once

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// The first item, from `first` (or the first root item when it is null) along its following
// siblings, whose text equals `text` exactly; null when none does.
QTreeWidgetItem* FindTreeItem(QTreeWidget& tree, const QString& text, QTreeWidgetItem* first);
