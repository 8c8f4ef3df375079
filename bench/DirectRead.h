#pragma once

#include "datastore/Connection.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariantList>
#include <sqlite3.h>

// The database itself, for the figures our classes are measured against.
inline sqlite3* SqliteHandle(const datastore::Connection& conn)
{
    const QVariant h = conn.database().driver()->handle();
    return qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.constData()) : nullptr;
}

// Reads the rows of sql directly, with parameters bound in order: sqlite3_step on SQLite, a
// forward-only Qt SQL query elsewhere. kinds names each column read: 't' a text (its length),
// 'd' a time (on SQLite the text it is stored as, elsewhere its second), 'n' a number. The time
// taken.
inline qint64 DirectRead(datastore::Connection& conn, const char* sql, const QVariantList& parameters,
                         const char* kinds, int& rows)
{
    QElapsedTimer t;
    rows = 0;
    double sum = 0;
    const int columns = int(qstrlen(kinds));
    if (sqlite3* db = SqliteHandle(conn)) {
        QList<QByteArray> texts;
        for (const QVariant& p : parameters)
            texts << p.toString().toUtf8();
        t.start();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        for (int i = 0; i < parameters.size(); ++i) {
            if (parameters[i].metaType().id() == QMetaType::Int)
                sqlite3_bind_int(stmt, i + 1, parameters[i].toInt());
            else
                sqlite3_bind_text(stmt, i + 1, texts[i].constData(), int(texts[i].size()), SQLITE_STATIC);
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i)
                sum += kinds[i] == 'n' ? sqlite3_column_double(stmt, i) : sqlite3_column_bytes(stmt, i);
            ++rows;
        }
        sqlite3_finalize(stmt);
        return sum != 0 ? t.nsecsElapsed() : 0;
    }
    t.start();
    QSqlQuery q = conn.query();
    q.setForwardOnly(true);
    q.prepare(QString::fromLatin1(sql));
    for (const QVariant& p : parameters)
        q.addBindValue(p);
    q.exec();
    while (q.next()) {
        for (int i = 0; i < columns; ++i) {
            const QVariant v = q.value(i);
            sum += kinds[i] == 't'   ? v.toString().size()
                   : kinds[i] == 'd' ? v.toDateTime().time().second()
                                     : v.toDouble();
        }
        ++rows;
    }
    return sum != 0 ? t.nsecsElapsed() : 0;
}
