/*
 * Wraps one named Qt connection, which DataSource::connect() fills in and close() gives back.
 * m_error decides its end: a connection without an error is parked for reuse, one that has failed
 * is removed. exec() does not clear an earlier error when it succeeds; only a new connect() does.
 */
#include "datastore/Connection.h"

#include "datastore/DataSource.h"
#include "platform/StringTable.h"

#include <QDateTime>
#include <QSqlError>

namespace datastore {

Connection::~Connection()
{
    close();
}

bool Connection::isOpen() const
{
    // The false keeps Qt from opening the database merely because it is asked for.
    return !m_name.isEmpty() && QSqlDatabase::database(m_name, false).isOpen();
}

void Connection::close()
{
    if (m_name.isEmpty())
        return;
    if (m_source && m_error.isEmpty() && isOpen()) {
        m_source->park(m_name, m_dialect);
        // Once parked, the name belongs to the data source; clearing it keeps a second close()
        // from parking it twice.
        m_name.clear();
        return;
    }
    discard();
}

void Connection::discard()
{
    if (m_name.isEmpty())
        return;
    {
        // The handle lives in its own block, since removeDatabase() expects that no QSqlDatabase
        // for the name is left.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

QSqlQuery Connection::query() const
{
    return QSqlQuery(database());
}

QVariant Connection::toStorage(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return SqlDialect::dateToStorage(value.toDateTime());
    // A null QString would be bound as NULL, which no comparison matches.
    if (value.metaType().id() == QMetaType::QString && value.toString().isNull())
        return QVariant(QString(""));
    return value;
}

bool Connection::exec(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    if (!isOpen())
        return fail(platform::LoadString(DataSource::kNotConnected));
    // Without values the text runs as it is: PostgreSQL prepares no DDL or TRUNCATE.
    if (values.isEmpty()) {
        if (!query.exec(m_dialect.translate(sql)))
            return fail(query.lastError().text());
        return true;
    }
    if (!query.prepare(m_dialect.translate(sql)))
        return fail(query.lastError().text());
    for (const QVariant& v : values)
        query.addBindValue(toStorage(v));
    if (!query.exec())
        return fail(query.lastError().text());
    return true;
}

bool Connection::fail(const QString& what)
{
    // Scrubbed before it is stored, so errorText() can be shown as it is.
    const QString text = m_source ? m_source->scrub(what) : what;
    m_error = m_source ? QStringLiteral("%1: %2").arg(m_source->description(), text) : text;
    return false;
}

bool OpenDatabase(Connection& db)
{
    return DataSource::current()->connect(db);
}

} // namespace datastore
