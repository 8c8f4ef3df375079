/*
 * Converts a value from an older database to the form the current column type needs. NULL and
 * empty text are settled first for every type; after that the type picks the conversion, and a
 * value is stored only once it has succeeded.
 */
#include "converter/ColumnValue.h"

#include "datastore/SqlDialect.h"

#include <QDateTime>
#include <cfloat>
#include <cmath>

namespace converter {

using datastore::ColumnType;

QVariant ColumnValue::null(ColumnType type)
{
    switch (type) {
    case ColumnType::Counter:
    case ColumnType::Long:
    case ColumnType::Int:
    case ColumnType::Byte:
        // The null carries a type, the same one that toTarget stores for a filled column of this
        // kind.
        return QVariant(QMetaType::fromType<qlonglong>());
    case ColumnType::Bool:
        return QVariant(QMetaType::fromType<bool>());
    case ColumnType::Single:
        return QVariant(QMetaType::fromType<double>());
    case ColumnType::Date:
    case ColumnType::Text:
        break;
    }
    return QVariant(QMetaType::fromType<QString>());
}

bool ColumnValue::toTarget(const QVariant& value, ColumnType type, QVariant* stored)
{
    const bool isText = value.metaType().id() == QMetaType::QString;
    if (value.isNull() || (isText && value.toString().isEmpty())) {
        *stored = null(type);
        return true;
    }
    switch (type) {
    case ColumnType::Counter:
    case ColumnType::Long:
    case ColumnType::Int:
    case ColumnType::Byte: {
        if (value.metaType().id() == QMetaType::Bool) {
            *stored = qlonglong(value.toBool() ? 1 : 0);
            return true;
        }
        bool ok = false;
        // Spaces around a number are dropped, so " 12 " gives 12. A text of spaces alone is not
        // empty to the test above and fails here.
        const qlonglong n =
            isText ? value.toString().trimmed().toLongLong(&ok) : value.toLongLong(&ok);
        if (!ok)
            return false;
        *stored = n;
        return true;
    }
    case ColumnType::Bool:
        // Access stores true as -1; any number but 0 is true, as are the words but "false".
        *stored = value.toBool();
        return true;
    case ColumnType::Single: {
        bool ok = false;
        const double d = isText ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
        // Only finite values are held to the range of a float; infinities and NaN pass. Going
        // through float rounds the value, so 0.1 is stored as about 0.100000001.
        if (!ok || (std::isfinite(d) && std::fabs(d) > double(FLT_MAX)))
            return false;
        *stored = double(float(d));
        return true;
    }
    case ColumnType::Date: {
        // Reading and writing back brings the different ways a date may arrive into one stored
        // form.
        const QDateTime date = datastore::SqlDialect::dateFromStorage(value);
        if (!date.isValid())
            return false;
        *stored = datastore::SqlDialect::dateToStorage(date);
        return true;
    }
    case ColumnType::Text:
        break;
    }
    *stored = value.toString();
    return true;
}

} // namespace converter
