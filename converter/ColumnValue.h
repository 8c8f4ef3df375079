#pragma once

#include "datastore/Schema.h"

#include <QVariant>

namespace converter {

// A value of an older database as the current one stores it, by the column's type: numbers
// and flags as they are, a Single as a 32-bit float, a date as its wall-clock time in whole
// seconds, an empty text and any NULL as NULL.
class ColumnValue
{
public:
    // False when the value cannot be one of that type (a word in a number column, a text that
    // is no date, a Single out of range); *stored is then left alone.
    static bool toTarget(const QVariant& value, datastore::ColumnType type, QVariant* stored);
    // A NULL of that type, for the driver.
    static QVariant null(datastore::ColumnType type);
};

} // namespace converter
