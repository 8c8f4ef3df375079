#pragma once

#include "converter/TableClass.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>

namespace converter {

class SourceDatabase;

// The rows of one source class, read one at a time in the order the database returns them
// (no sort, no filter).
class SourceRows
{
public:
    SourceRows(SourceDatabase& database, const TableClass& tableClass);
    ~SourceRows();
    SourceRows(const SourceRows&) = delete;
    SourceRows& operator=(const SourceRows&) = delete;

    // False with errorText() when the table cannot be read: missing (the driver's text), or
    // without one of the class's columns.
    bool open();
    // The next row; false at the end and on a failure (failed() tells them apart).
    bool next();
    bool failed() const { return !m_error.isEmpty(); }
    QVariant value(int column) const { return m_query ? m_query->value(column) : QVariant(); }
    const TableClass& tableClass() const { return m_class; }
    QString errorText() const { return m_error; }

private:
    SourceDatabase& m_database;
    const TableClass& m_class;
    std::unique_ptr<QSqlQuery> m_query;
    QString m_error;
};

} // namespace converter
