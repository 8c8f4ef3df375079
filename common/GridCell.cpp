/*
 * Orders table items by their CGridCtrl's own rule, or by Qt's without such a grid.
 */
#include "common/GridCell.h"

#include "common/CGridCtrl.h"

bool GridCell::operator<(const QTableWidgetItem& other) const
{
    if (const auto* grid = qobject_cast<const CGridCtrl*>(tableWidget()))
        return grid->sortsBefore(*this, other);
    return QTableWidgetItem::operator<(other);
}
