#pragma once

#include "datastore/SqlDialect.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

namespace datastore {

class Connection;

// Column types of the shared database. Counter is a Long id that the database fills when a
// row is added without one.
enum class ColumnType
{
    Counter,
    Long,
    Int,
    Byte,
    Bool,
    Single,
    Date,
    Text
};

struct Column
{
    QString name;
    ColumnType type;
};

struct TableDef
{
    QString name;
    QList<Column> columns;
    QStringList primaryKey;
    QList<QStringList> unique;
    QList<QStringList> indexes;
    QList<QVariantList> rows; // shipped with a new database, in column order
    // Nothing refers to a row by its id, so SQLite may hand out the id of a deleted newest row
    // again; it then need not keep a counter page up to date with every row added.
    bool reusableIds = false;
};

// A saved query: columns picked from tables (table, column), in the order the table classes
// bind them, over a FROM clause that names tables and columns in brackets. An updatable query
// also delivers the key of its base table as its last column; rows are changed or deleted in
// the base table through it.
struct ViewDef
{
    QString name;
    QList<std::pair<QString, QString>> picks;
    QString from;
    QString baseTable;
    QString key;
};

// What a record set sees of a table or saved query.
struct Source
{
    QString name;
    QList<Column> columns;
    QString writeTable; // empty: read only
    QString key;        // the column that names one row of writeTable
    bool counterKey = false;
    bool appendable = false; // rows can be added (tables only)

    const Column* column(const QString& name) const;
};

// The one description of the database layout; the SQL for SQLite and PostgreSQL is made from
// it.
class Schema
{
public:
    static constexpr const char* kVersion = "V2.30";
    static constexpr int kVersionParamId = 0;

    static const Schema& instance();

    const QList<TableDef>& tables() const { return m_tables; }
    const QList<ViewDef>& views() const { return m_views; }
    // A table or saved query by name, whatever its case; null when there is none.
    const Source* source(const QString& name) const;

    // CREATE statements of every table, index, trigger and view.
    QStringList createStatements(const SqlDialect& dialect) const;

    // Whether the version row belongs to the layout: the converter reads and writes it
    // itself, and converts only into a database that does not carry the current version yet.
    enum class VersionRow
    {
        Checked,
        LeftToCaller
    };

    // Checks an open connection: an empty database gets the full layout with its shipped
    // rows; a database of this layout is left as it is; anything else is refused untouched.
    // With the version row left to the caller, a new database gets none and the version of
    // an existing one is not compared. False with the reason in *why.
    bool prepare(Connection& connection, bool* created, QString* why,
                 VersionRow versionRow = VersionRow::Checked) const;

private:
    Schema();
    const TableDef* table(const QString& name) const;
    bool isEmpty(Connection& connection, bool* empty, QString* why) const;
    bool create(Connection& connection, QString* why, VersionRow versionRow) const;
    bool matches(Connection& connection, QString* why, VersionRow versionRow) const;

    QList<TableDef> m_tables;
    QList<ViewDef> m_views;
    QList<Source> m_sources;
};

} // namespace datastore
