#pragma once

#include "datastore/Schema.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>

namespace converter {

class TargetDatabase;

// New rows of one table of the current database, with the columns a copy fills, through one
// prepared statement in the conversion's transaction. A column left out gets NULL.
class TargetRows
{
public:
    TargetRows(TargetDatabase& database, QString table, QList<datastore::Column> columns);
    ~TargetRows();
    TargetRows(const TargetRows&) = delete;
    TargetRows& operator=(const TargetRows&) = delete;

    // values: one per column, as ColumnValue made them. False with errorText() when the
    // database refuses the row.
    bool insert(const QVariantList& values);
    QString errorText() const { return m_error; }

private:
    bool prepare();

    TargetDatabase& m_database;
    QString m_table;
    QList<datastore::Column> m_columns;
    std::unique_ptr<QSqlQuery> m_insert;
    QString m_error;
};

} // namespace converter
