#include "datastore/RowCursor.h"

#include "datastore/Connection.h"
#include "datastore/SqlDialect.h"

#include <QSqlDriver>
#include <QSqlError>
#include <cstring>
#include <sqlite3.h>

namespace datastore {
namespace {

sqlite3* sqliteHandle(const Connection& connection)
{
    const QSqlDatabase db = connection.database();
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// A null QString binds as NULL, as Qt's drivers do; Connection::toStorage keeps texts non-null.
bool isNullValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    return value.metaType().id() == QMetaType::QString && value.toString().isNull();
}

} // namespace

RowCursor::RowCursor(Connection& connection)
    : m_connection(connection), m_db(sqliteHandle(connection))
{
    if (!m_db) {
        m_query = connection.query();
        m_query.setForwardOnly(true);
    }
}

RowCursor::~RowCursor()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

bool RowCursor::prepare(const QString& sql)
{
    m_error.clear();
    if (!m_db) {
        if (m_query.prepare(sql))
            return true;
        m_error = m_query.lastError().text();
        return false;
    }
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    const QByteArray utf8 = sql.toUtf8();
    auto* db = static_cast<sqlite3*>(m_db);
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(db));
        m_stmt = nullptr;
        return false;
    }
    const int columns = sqlite3_column_count(m_stmt);
    m_texts.assign(size_t(columns), TextCache());
    m_dates.assign(size_t(columns), DateCache());
    return true;
}

bool RowCursor::bind(int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (isNullValue(value)) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.metaType().id()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        default: {
            const QString text = value.toString();
            rc = sqlite3_bind_text16(m_stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc == SQLITE_OK)
        return true;
    m_error = QString::fromUtf8(sqlite3_errmsg(static_cast<sqlite3*>(m_db)));
    return false;
}

bool RowCursor::exec(const QVariantList& values)
{
    m_error.clear();
    if (!m_db) {
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values[i]);
        if (m_query.exec())
            return true;
        m_error = m_query.lastError().text();
        return false;
    }
    if (!m_stmt) {
        m_error = QStringLiteral("no statement");
        return false;
    }
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    for (int i = 0; i < values.size(); ++i) {
        if (!bind(i + 1, values[i]))
            return false;
    }
    m_done = false;
    return true;
}

bool RowCursor::stepFailed(int rc)
{
    m_done = true;
    if (rc != SQLITE_DONE)
        m_error = QString::fromUtf8(sqlite3_errmsg(static_cast<sqlite3*>(m_db)));
    sqlite3_reset(m_stmt);
    return false;
}

bool RowCursor::next()
{
    if (!m_db) {
        if (m_query.next())
            return true;
        if (m_query.lastError().isValid())
            m_error = m_query.lastError().text();
        return false;
    }
    if (m_done || !m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    return rc == SQLITE_ROW || stepFailed(rc);
}

void RowCursor::finish()
{
    if (!m_db) {
        m_query.finish();
        return;
    }
    m_done = true;
    if (m_stmt)
        sqlite3_reset(m_stmt);
}

bool RowCursor::isNull(int column) const
{
    if (!m_db)
        return m_query.isNull(column);
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 RowCursor::integer(int column) const
{
    if (!m_db)
        return m_query.value(column).toLongLong();
    return sqlite3_column_int64(m_stmt, column);
}

double RowCursor::real(int column) const
{
    if (!m_db)
        return m_query.value(column).toDouble();
    return sqlite3_column_double(m_stmt, column);
}

QString RowCursor::text(int column)
{
    if (!m_db)
        return m_query.value(column).toString();
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!bytes)
        return QString();
    const int size = sqlite3_column_bytes(m_stmt, column);
    if (size > 64)
        return QString::fromUtf8(bytes, size);
    quint32 hash = 2166136261u;
    for (int i = 0; i < size; ++i)
        hash = (hash ^ uchar(bytes[i])) * 16777619u;
    TextCache& cache = m_texts[size_t(column)];
    const size_t slot = hash % std::size(cache.bytes);
    QByteArray& known = cache.bytes[slot];
    if (known.size() != size || std::memcmp(known.constData(), bytes, size_t(size)) != 0) {
        known = QByteArray(bytes, size);
        cache.texts[slot] = QString::fromUtf8(known);
    }
    return cache.texts[slot];
}

QDateTime RowCursor::date(int column)
{
    if (!m_db)
        return SqlDialect::dateFromStorage(m_query.value(column));
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!bytes)
        return QDateTime();
    const int size = sqlite3_column_bytes(m_stmt, column);
    DateCache& cache = m_dates[size_t(column)];
    if (cache.bytes.size() != size || std::memcmp(cache.bytes.constData(), bytes, size_t(size)) != 0) {
        cache.bytes = QByteArray(bytes, size);
        cache.date = SqlDialect::dateFromText(bytes, size);
    }
    return cache.date;
}

QVariant RowCursor::value(int column) const
{
    if (!m_db)
        return m_query.value(column);
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                                          sqlite3_column_bytes(m_stmt, column)));
    }
}

} // namespace datastore
