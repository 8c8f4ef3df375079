/*
 * Fills one table by preparing an INSERT at the first insert() and running it again for each later
 * row. A refusal is recorded on the connection, copied to m_error and then rolled back through
 * TargetDatabase::failed().
 */
#include "converter/TargetRows.h"

#include "converter/TargetDatabase.h"

#include <QSqlError>

namespace converter {

TargetRows::TargetRows(TargetDatabase& database, QString table, QList<datastore::Column> columns)
    : m_database(database), m_table(std::move(table)), m_columns(std::move(columns))
{
}

TargetRows::~TargetRows() = default;

bool TargetRows::prepare()
{
    datastore::Connection& conn = m_database.connection();
    const datastore::SqlDialect& d = conn.dialect();
    QStringList names;
    for (const datastore::Column& c : m_columns)
        names << d.quote(c.name);
    // Columns A and B of table T give INSERT INTO T (A, B) VALUES (?, ?), with the names quoted,
    // so values must come in column order.
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(d.quote(m_table), names.join(QStringLiteral(", ")),
                 QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    m_insert = std::make_unique<QSqlQuery>(conn.query());
    if (!m_insert->prepare(sql)) {
        conn.fail(m_insert->lastError().text());
        m_error = conn.errorText();
        m_insert.reset();
        return m_database.failed();
    }
    return true;
}

bool TargetRows::insert(const QVariantList& values)
{
    Q_ASSERT(values.size() == m_columns.size());
    if (!m_insert && !prepare())
        return false;
    for (int i = 0; i < values.size(); ++i)
        m_insert->bindValue(i, values[i]);
    if (!m_insert->exec()) {
        datastore::Connection& conn = m_database.connection();
        // Comes before failed(): with an error recorded, rollback() leaves the connection open
        // while m_insert still exists on it.
        conn.fail(m_insert->lastError().text());
        m_error = conn.errorText();
        return m_database.failed();
    }
    m_insert->finish();
    return true;
}

} // namespace converter
