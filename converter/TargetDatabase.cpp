/*
 * Runs the statements of one conversion inside a single transaction on one connection. begin() has
 * to come first; the reads and writes then go through Connection::exec(), and commit() ends the
 * run. When exec() refuses a statement, failed() rolls back at once, so a later commit() finds no
 * transaction and returns false.
 */
#include "converter/TargetDatabase.h"

#include "datastore/DataSource.h"
#include "datastore/Schema.h"

#include <QSqlQuery>

namespace converter {

using datastore::Schema;

TargetDatabase::TargetDatabase(std::shared_ptr<datastore::DataSource> source)
    : m_source(std::move(source))
{
}

TargetDatabase::~TargetDatabase()
{
    rollback();
}

bool TargetDatabase::run(const QString& sql, const QVariantList& values)
{
    QSqlQuery q = m_connection.query();
    if (!m_connection.exec(q, sql, values))
        return failed();
    // finish() releases the statement, so that it is no longer active when the next one or the
    // commit runs.
    q.finish();
    return true;
}

bool TargetDatabase::failed()
{
    // PostgreSQL takes nothing more in a transaction once a statement failed; the statements
    // still prepared are let go after the rollback.
    rollback();
    return false;
}

bool TargetDatabase::begin()
{
    // Ends a transaction left from an earlier begin() before connect() closes the connection under
    // it.
    rollback();
    if (!m_source->connect(m_connection))
        return false;
    m_transaction.emplace(m_connection);
    if (!m_transaction->started()) {
        m_transaction.reset();
        return false;
    }
    return true;
}

bool TargetDatabase::commit()
{
    if (!m_transaction)
        return m_connection.fail(QStringLiteral("COMMIT zonder transactie"));
    if (!m_transaction->commit()) {
        m_transaction.reset();
        return false;
    }
    m_transaction.reset();
    // The transaction object is gone by now, so the connection can go back to its data source.
    m_connection.close();
    return true;
}

void TargetDatabase::rollback()
{
    m_transaction.reset();
    // After a failure the connection goes with this object; a healthy one waits for the next.
    if (m_connection.errorText().isEmpty())
        m_connection.close();
}

bool TargetDatabase::readVersion(bool* present, QString* text)
{
    QSqlQuery q = m_connection.query();
    if (!m_connection.exec(
            q,
            QStringLiteral("SELECT [ParamTekst] FROM [OveltSysParameter] WHERE [OveltParamID] = ?"),
            {Schema::kVersionParamId}))
        return failed();
    *present = q.next();
    *text = *present ? q.value(0).toString() : QString();
    q.finish();
    return true;
}

bool TargetDatabase::insertVersion(const QString& text)
{
    return run(QStringLiteral(
                   "INSERT INTO [OveltSysParameter] ([OveltParamID], [ParamTekst]) VALUES (?, ?)"),
               {Schema::kVersionParamId, text});
}

// An UPDATE that matches no row succeeds as well, so readVersion() has to tell beforehand whether
// the row exists. The values follow the placeholders: text first, then id.
bool TargetDatabase::updateVersion(const QString& text)
{
    return run(
        QStringLiteral("UPDATE [OveltSysParameter] SET [ParamTekst] = ? WHERE [OveltParamID] = ?"),
        {text, Schema::kVersionParamId});
}

bool TargetDatabase::hasRows(const QString& table, bool* rows)
{
    QSqlQuery q = m_connection.query();
    // A placeholder cannot stand for a table name, so the name goes into the text itself. On
    // failure *rows keeps its old value.
    if (!m_connection.exec(q, QStringLiteral("SELECT 1 FROM [%1] LIMIT 1").arg(table)))
        return failed();
    *rows = q.next();
    q.finish();
    return true;
}

bool TargetDatabase::deleteAll(const QString& table)
{
    return run(QStringLiteral("DELETE FROM [%1]").arg(table));
}

bool TargetDatabase::canAppend(const QString& table)
{
    // A null source gives false, so no write is allowed to such a table.
    const datastore::Source* source = Schema::instance().source(table);
    return source && source->appendable;
}

bool TargetDatabase::canUpdate(const QString& table)
{
    const datastore::Source* source = Schema::instance().source(table);
    return source && !source->writeTable.isEmpty();
}

} // namespace converter
