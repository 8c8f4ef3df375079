#pragma once

#include "converter/TableClass.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace converter {

class SourceRows;

// How a new row of a target class is filled from the current row of a source class: which
// columns are copied, which get a fixed value and which stay unset (NULL).
class RowPlan
{
public:
    // Every column of the target that the source binds, copied unchanged; the columns the
    // source lacks take the given values, the others stay unset.
    static RowPlan sameColumns(const TableClass& target, const TableClass& source,
                               const QList<std::pair<QString, QVariant>>& lacking = {});
    // [Installaties] from one of its older layouts: the columns both have, except the comment,
    // the extra modem strings, the QM6A numbers and the modem type, which stay unset; the
    // connection kind from the older modem flag where the source has no connection kind.
    static RowPlan installations(const TableClass& source);

    // The target columns the plan fills, in order.
    QList<datastore::Column> columns() const;
    // The values of the current source row for columns(). False when a value does not fit
    // its column; *column then names it.
    bool fill(const SourceRows& row, QVariantList* values, QString* column) const;

private:
    enum class Kind
    {
        Copy,
        ModemToConnection,
        Fixed
    };
    struct Filling
    {
        datastore::Column target;
        Kind kind;
        int source; // position in the source class
        QVariant fixed;
    };
    QList<Filling> m_fillings;
};

} // namespace converter
