#pragma once

#include "datastore/Schema.h"

#include <QList>
#include <QString>

namespace converter {

// One record-set class of the converter: a table of the current database (a target class) or
// of an older one (a source class), with its columns in bind order.
struct TableClass
{
    QString name;  // "SubsystemsOld"
    QString table; // "Subsystems"
    QList<datastore::Column> columns;

    // The position of a column in the bind order; -1 when the class does not bind it.
    int indexOf(const QString& column) const;
    // The column that names a row: the installation number, else the record id, which every
    // other class binds first.
    QString keyColumn() const;
};

// Every class of the converter, by name. The target classes bind the current layout; the
// source classes the layouts of V1.20 to V2.20, which differ from it only in [Installaties]
// and [Vorozi].
class TableClasses
{
public:
    static const TableClasses& instance();

    const TableClass& get(const QString& name) const;
    const QList<TableClass>& all() const { return m_classes; }

private:
    TableClasses();
    QList<TableClass> m_classes;
};

} // namespace converter
