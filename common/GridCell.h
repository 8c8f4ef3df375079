#pragma once

#include "common/GridDate.h"

#include <QTableWidgetItem>

// One cell of a CGridCtrl: the item plus what the grid keeps per cell besides its roles.
// Its order is the one the grid's current sort chose, so the model's own stable sort does
// the moving of the rows.
class GridCell : public QTableWidgetItem
{
public:
    GridCell() : QTableWidgetItem(QTableWidgetItem::UserType) {}

    QTableWidgetItem* clone() const override { return new GridCell(*this); }
    bool operator<(const QTableWidgetItem& other) const override;

    bool modified = false;
    qintptr data = 0;
    // The parsed date of the text, filled just before a date sort.
    GridDate::Key dateKey;
};
