#pragma once

#include "datastore/Connection.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <sqlite3.h>

// The database itself, for the figures our classes are measured against.
inline sqlite3* SqliteHandle(const datastore::Connection& conn)
{
    const QVariant h = conn.database().driver()->handle();
    return qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.constData()) : nullptr;
}

// Reads the rows of sql (three columns: a text, a date, a number; one integer parameter)
// directly: sqlite3_step on SQLite, a forward-only Qt SQL query elsewhere. The time taken.
inline qint64 DirectRead(datastore::Connection& conn, const char* sql, int parameter, int& rows)
{
    QElapsedTimer t;
    rows = 0;
    double sum = 0;
    if (sqlite3* db = SqliteHandle(conn)) {
        t.start();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        sqlite3_bind_int(stmt, 1, parameter);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            sum += sqlite3_column_bytes(stmt, 0) + sqlite3_column_bytes(stmt, 1) + sqlite3_column_double(stmt, 2);
            ++rows;
        }
        sqlite3_finalize(stmt);
        return sum != 0 ? t.nsecsElapsed() : 0;
    }
    t.start();
    QSqlQuery q = conn.query();
    q.setForwardOnly(true);
    q.prepare(QString::fromLatin1(sql));
    q.addBindValue(parameter);
    q.exec();
    while (q.next()) {
        sum += q.value(0).toString().size() + q.value(1).toDateTime().time().second() + q.value(2).toDouble();
        ++rows;
    }
    return sum != 0 ? t.nsecsElapsed() : 0;
}
