/*
 * Begins a write transaction in the constructor and rolls it back in the destructor unless commit
 * succeeded; m_open carries that state between them. Callers check started() before they write.
 */
#include "datastore/WriteTransaction.h"

#include "datastore/Connection.h"
#include "datastore/DataSource.h"
#include "platform/StringTable.h"

#include <QSqlError>
#include <QSqlQuery>

namespace datastore {

WriteTransaction::WriteTransaction(Connection& db) : m_db(db)
{
    QSqlDatabase database = m_db.database();
    if (!m_db.isOpen()) {
        m_db.fail(platform::LoadString(DataSource::kNotConnected));
        return;
    }
    // Qt's transaction() sends SQLite a plain BEGIN, which takes no write lock until the first
    // write, so the statement is sent explicitly here.
    if (m_db.dialect().kind() == Dialect::SQLite && database.driverName() == QLatin1String("QSQLITE")) {
        QSqlQuery begin(database);
        m_open = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!m_open)
            m_db.fail(begin.lastError().text());
        return;
    }
    m_open = database.transaction();
    if (!m_open)
        m_db.fail(database.lastError().text());
}

WriteTransaction::~WriteTransaction()
{
    if (m_open)
        m_db.database().rollback();
}

bool WriteTransaction::commit()
{
    if (!m_open)
        return false;
    QSqlDatabase database = m_db.database();
    if (database.commit()) {
        // Cleared only on success, so the destructor leaves a committed transaction alone.
        m_open = false;
        return true;
    }
    // Still open: the destructor rolls it back.
    return m_db.fail(database.lastError().text());
}

} // namespace datastore
