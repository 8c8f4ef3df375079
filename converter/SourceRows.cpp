#include "converter/SourceRows.h"

#include "converter/SourceDatabase.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>

namespace converter {

SourceRows::SourceRows(SourceDatabase& database, const TableClass& tableClass)
    : m_database(database), m_class(tableClass)
{
}

SourceRows::~SourceRows() = default;

bool SourceRows::open()
{
    m_error.clear();
    // SQLite reads a quoted name that is no column as a text: a column the older table lacks
    // would arrive as its own name in every row. Ask the catalogue first.
    const QSqlRecord record = m_database.database().record(m_class.table);
    if (!record.isEmpty()) {
        for (const datastore::Column& c : m_class.columns) {
            bool found = false;
            for (int i = 0; i < record.count() && !found; ++i)
                found = record.fieldName(i).compare(c.name, Qt::CaseInsensitive) == 0;
            if (!found) {
                m_error = QStringLiteral("Kolom %1 ontbreekt in tabel %2 van de database van de "
                                         "vorige versie.")
                              .arg(c.name, m_class.table);
                return false;
            }
        }
    }
    QStringList columns;
    for (const datastore::Column& c : m_class.columns)
        columns << m_database.quote(c.name, false);
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2")
            .arg(columns.join(QStringLiteral(", ")), m_database.quote(m_class.table, true));
    m_query = std::make_unique<QSqlQuery>(m_database.database());
    m_query->setForwardOnly(true);
    if (!m_query->exec(sql)) {
        m_error = m_query->lastError().text();
        if (m_error.trimmed().isEmpty())
            m_error = sql;
        m_query.reset();
        return false;
    }
    return true;
}

bool SourceRows::next()
{
    if (!m_query)
        return false;
    if (m_query->next())
        return true;
    // The end of the rows, or a read that failed on the way.
    const QSqlError error = m_query->lastError();
    if (error.isValid() && error.type() != QSqlError::NoError)
        m_error = error.text();
    return false;
}

} // namespace converter
