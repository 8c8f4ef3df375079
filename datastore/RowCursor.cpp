/*
 * Runs one prepared SQL statement and hands out the columns of its current row, either straight
 * through the SQLite C API, when the connection's driver exposes a sqlite3 handle, or else through
 * a QSqlQuery. The constructor settles which of the two, and the methods branch on m_db
 * accordingly. A statement goes through prepare(), then exec() and next() for a walk over rows, or
 * run() where a single step is enough, and finish() ends it early. Short texts and dates pass
 * through caches kept per column, which prepare() renews, so that repeated values are not decoded
 * again. Failures return false and leave their text in m_error.
 */
#include "datastore/RowCursor.h"

#include "datastore/Connection.h"
#include "datastore/SqlDialect.h"

#include <QSqlDriver>
#include <QSqlError>
#include <algorithm>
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
    // The type name guards the cast below: another driver's handle holds some other pointer type,
    // and the null returned here sends the cursor to the QSqlQuery path.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant holds the pointer itself, so constData() points to a sqlite3* and is read
    // through once. The handle still belongs to the connection.
    return *static_cast<sqlite3* const*>(handle.constData());
}

// A null QString binds as NULL, as Qt's drivers do; Connection::toStorage keeps texts non-null.
bool isNullValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    // In Qt 6 a variant holding a null QString does not itself count as null, so that case needs
    // its own test.
    return value.metaType().id() == QMetaType::QString && value.toString().isNull();
}

// Whether two short byte runs are equal, compared in place: for the few bytes of an address or
// a time the library call cost more than the comparison.
inline bool sameBytes(const char* a, const char* b, int size)
{
    int i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 x, y;
        // Copied rather than read through a cast pointer, since neither run need be aligned. A
        // time of 19 bytes takes two of these steps and then three single bytes.
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            return false;
    }
    for (; i < size; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Copies text into out when it is plain ASCII and fits; false otherwise.
bool asciiInto(const QString& text, char* out, size_t room)
{
    if (size_t(text.size()) > room)
        return false;
    const QChar* c = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = c[i].unicode();
        // Below 0x80 a character is one byte in UTF-8, so bind() can pass the character count as
        // the byte count. On false, out may already hold the first characters and must not be
        // used.
        if (u >= 0x80)
            return false;
        out[i] = char(u);
    }
    return true;
}

} // namespace

// Called a few times a row: kept out of a call of its own.
inline sqlite3_value* RowCursor::cell(int column) const
{
    // The value belongs to the statement and lasts only until the next step, reset or finalize, so
    // readers fetch it anew on each call.
    return sqlite3_column_value(m_stmt, column);
}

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

// On SQLite a new statement replaces the old one. After a failure m_stmt is null, which exec()
// reports and next() treats as the end.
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
    // Cleared before resizing, as a resize alone would keep the entries of the old statement's
    // columns.
    m_texts.clear();
    m_texts.resize(size_t(columns));
    m_dates.assign(size_t(columns), DateCache());
    return true;
}

// Reached only on the SQLite path; index counts from 1.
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
            // In the database's own encoding: SQLite's conversion of UTF-16 is the slower one.
            // A short plain text (an address, a time) is written out on the stack: the trend
            // fetch binds two a value, and an allocation each cost more than the copy.
            const QString text = value.toString();
            char plain[64];
            if (asciiInto(text, plain, sizeof plain)) {
                // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns; both plain
                // and utf8 are gone before the statement is stepped.
                rc = sqlite3_bind_text(m_stmt, index, plain, int(text.size()), SQLITE_TRANSIENT);
                break;
            }
            const QByteArray utf8 = text.toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc == SQLITE_OK)
        return true;
    m_error = QString::fromUtf8(sqlite3_errmsg(static_cast<sqlite3*>(m_db)));
    return false;
}

// With QSqlQuery the statement is executed here. On SQLite it is only reset and bound: the first
// step, and any error from running it, comes in next() or run().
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
        m_error = QStringLiteral("geen voorbereide opdracht");
        return false;
    }
    // SQLite refuses to bind to a statement that has been stepped and not reset. A reset keeps the
    // old bindings.
    sqlite3_reset(m_stmt);
    // Values bound to every placeholder replace the last run's; only the ones left need clearing.
    if (values.size() < sqlite3_bind_parameter_count(m_stmt))
        sqlite3_clear_bindings(m_stmt);
    for (int i = 0; i < values.size(); ++i) {
        if (!bind(i + 1, values[i]))
            return false;
    }
    m_done = false;
    return true;
}

// Ends a run both at the last row and on an error. SQLITE_DONE adds no error text, so an empty
// m_error after a false next() means the rows ran out.
bool RowCursor::stepFailed(int rc)
{
    m_done = true;
    // The message is fetched before the reset, which is a further call on the same statement and
    // may change it.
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
    // Stepping a statement that was reset would run it again from its first row; m_done prevents
    // that after the end or finish().
    if (m_done || !m_stmt)
        return false;
    // Counting on makes the text caches of the row before stale. exec() does not set the number
    // back, so rows of an earlier run do not match either.
    ++m_row;
    const int rc = sqlite3_step(m_stmt);
    return rc == SQLITE_ROW || stepFailed(rc);
}

bool RowCursor::run(const QVariantList& values)
{
    if (!exec(values))
        return false;
    if (!m_db)
        return true;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // This returns false even for SQLITE_DONE, the normal end of a write, so success is judged
    // from rc. When a row came back instead, the statement stays on it and its columns can be
    // read.
    stepFailed(rc);
    return rc == SQLITE_DONE;
}

qint64 RowCursor::rowsAffected() const
{
    if (!m_db)
        return m_query.numRowsAffected();
    // SQLite keeps this count per connection, not per statement: read it before another write runs
    // on the connection.
    return sqlite3_changes(static_cast<sqlite3*>(m_db));
}

QVariant RowCursor::lastInsertId() const
{
    if (!m_db)
        return m_query.lastInsertId();
    // Also kept per connection, so a later insert through another cursor replaces it.
    return QVariant(qlonglong(sqlite3_last_insert_rowid(static_cast<sqlite3*>(m_db))));
}

void RowCursor::finish()
{
    if (!m_db) {
        m_query.finish();
        return;
    }
    // The statement stays prepared, and exec() can start it again; until then next() returns
    // false.
    m_done = true;
    if (m_stmt)
        sqlite3_reset(m_stmt);
}

bool RowCursor::isNull(int column) const
{
    if (!m_db)
        return m_query.isNull(column);
    return sqlite3_value_type(cell(column)) == SQLITE_NULL;
}

qint64 RowCursor::integer(int column) const
{
    if (!m_db)
        return m_query.value(column).toLongLong();
    // SQLite converts NULL to 0 here; the overload with an output argument tells the two apart.
    return sqlite3_value_int64(cell(column));
}

double RowCursor::real(int column) const
{
    if (!m_db)
        return m_query.value(column).toDouble();
    return sqlite3_value_double(cell(column));
}

// For NULL returns false and leaves value as it was, with one look at the column for both the test
// and the number.
bool RowCursor::integer(int column, qint64& value) const
{
    if (!m_db) {
        const QVariant v = m_query.value(column);
        if (v.isNull())
            return false;
        value = v.toLongLong();
        return true;
    }
    sqlite3_value* v = cell(column);
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return false;
    value = sqlite3_value_int64(v);
    return true;
}

bool RowCursor::real(int column, double& value) const
{
    if (!m_db) {
        const QVariant v = m_query.value(column);
        if (v.isNull())
            return false;
        value = v.toDouble();
        return true;
    }
    sqlite3_value* v = cell(column);
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return false;
    value = sqlite3_value_double(v);
    return true;
}

namespace {
// text() returns a reference, so NULL needs an object that outlives the call.
const QString kNullText;
} // namespace

// The reference points into storage of the cursor that reading later rows may overwrite; a caller
// that keeps the text must copy it.
const QString& RowCursor::text(int column)
{
    const auto plain = [this, column](QString text) -> const QString& {
        if (m_plainTexts.size() <= size_t(column))
            m_plainTexts.resize(size_t(column) + 1);
        return m_plainTexts[size_t(column)] = std::move(text);
    };
    if (!m_db)
        return m_query.isNull(column) ? kNullText : plain(m_query.value(column).toString());
    std::unique_ptr<TextCache>& made = m_texts[size_t(column)];
    if (made && made->row == m_row) // read before in this row (a row filter, then the row)
        return made->texts[made->slot];
    // NULL has no text.
    sqlite3_value* v = cell(column);
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (!bytes)
        return kNullText;
    // Asked after sqlite3_value_text(), because the length wanted is that of the UTF-8 form which
    // that call produces.
    const int size = sqlite3_value_bytes(v);
    if (size > 64)
        return plain(QString::fromUtf8(bytes, size));
    // Eight bytes a step: an address is one or two.
    quint64 hash = quint64(size);
    int i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    }
    for (; i < size; ++i)
        hash = (hash ^ uchar(bytes[i])) * 0x9E3779B97F4A7C15ull;
    if (!made)
        made = std::make_unique<TextCache>();
    TextCache& cache = *made;
    static_assert(std::extent_v<decltype(TextCache::bytes)> == 256); // a slot from the top byte
    // A text may stand in the slot of its hash or the few after it, so that two addresses of a
    // graph that share a slot do not take it from each other on every row.
    const size_t first = size_t(hash >> 56);
    size_t slot = first;
    for (size_t probe = 0;; ++probe) {
        // With first at 254 the slots tried are 254, 255, 0 and 1. An unused slot on the way is
        // filled; when all four hold other texts, the one at first is replaced.
        const QByteArray& known = cache.bytes[(first + probe) % 256];
        if (known.size() == size && sameBytes(known.constData(), bytes, size)) {
            slot = (first + probe) % 256;
            break;
        }
        if (known.isNull() || probe == 3) {
            slot = known.isNull() ? (first + probe) % 256 : first;
            // A deep copy, since SQLite's bytes do not outlast the row. The decoded QString beside
            // it is then shared by the rows that repeat the text.
            cache.bytes[slot] = QByteArray(bytes, size);
            cache.texts[slot] = QString::fromUtf8(cache.bytes[slot]);
            break;
        }
    }
    cache.row = m_row;
    cache.slot = slot;
    return cache.texts[slot];
}

QDateTime RowCursor::date(int column)
{
    if (!m_db)
        return SqlDialect::dateFromStorage(m_query.value(column));
    sqlite3_value* v = cell(column);
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (!bytes)
        return QDateTime();
    const int size = sqlite3_value_bytes(v);
    DateCache& cache = m_dates[size_t(column)];
    if (cache.size != size || !sameBytes(cache.bytes, bytes, size)) {
        // Must come before the new bytes are stored: parseDate() compares them with the previous
        // text still in the cache.
        cache.date = parseDate(cache, bytes, size);
        // A text too long for the buffer leaves -1, which equals no length, so the next one is
        // parsed afresh.
        cache.size = size <= int(sizeof cache.bytes) ? size : -1;
        if (cache.size >= 0)
            std::memcpy(cache.bytes, bytes, size_t(size));
    }
    return cache.date;
}

// Within an hour already found free of clock changes, a time is the start of the hour plus its
// minutes and seconds: 14 minutes 30 seconds adds 870 seconds, or 870000 ms. Other texts take the
// full conversion.
QDateTime RowCursor::parseDate(DateCache& cache, const char* bytes, int size)
{
    const auto digits = [&](int at) {
        // A character that is no digit gives -1, which fails the range test of inTime and so rules
        // out the short way.
        const int hi = bytes[at] - '0', lo = bytes[at + 1] - '0';
        return hi >= 0 && hi <= 9 && lo >= 0 && lo <= 9 ? hi * 10 + lo : -1;
    };
    const bool plain = size == 19 && bytes[13] == ':' && bytes[16] == ':';
    const int minute = plain ? digits(14) : -1, second = plain ? digits(17) : -1;
    const bool inTime = minute >= 0 && minute < 60 && second >= 0 && second < 60;
    const bool sameHour = inTime && cache.hourChecked && sameBytes(cache.hour, bytes, int(sizeof cache.hour));
    // An hour checked and found unsuitable still counts as sameHour: its times are converted in
    // full, but the check below is not repeated for each.
    if (sameHour && cache.hourLinear)
        return QDateTime::fromMSecsSinceEpoch(cache.hourStart + (minute * 60 + second) * qint64(1000));
    const QDateTime date = SqlDialect::dateFromText(bytes, size);
    // A second time of an hour: whether the hour is clear of a change of the clock (no change
    // within two hours of it, so no time in it is skipped or repeated).
    if (inTime && !sameHour && date.isValid() && cache.size == 19
        && sameBytes(cache.bytes, bytes, int(sizeof cache.hour))) {
        std::memcpy(cache.hour, bytes, sizeof cache.hour);
        cache.hourChecked = true;
        const QDateTime start(date.date(), QTime(date.time().hour(), 0));
        const qint64 ms = start.toMSecsSinceEpoch();
        const int offset = start.offsetFromUtc();
        // Where the clock skips the full hour, start is invalid or shows another time. A different
        // offset two hours before or after reveals a change nearby.
        cache.hourLinear = start.isValid() && start.time() == QTime(date.time().hour(), 0)
                           && QDateTime::fromMSecsSinceEpoch(ms - 7200000).offsetFromUtc() == offset
                           && QDateTime::fromMSecsSinceEpoch(ms + 7200000).offsetFromUtc() == offset;
        cache.hourStart = ms;
    }
    return date;
}

QVariant RowCursor::value(int column) const
{
    if (!m_db)
        return m_query.value(column);
    sqlite3_value* v = cell(column);
    // The type is that of the value stored in this row, so one column may give different variant
    // types from row to row.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    // Texts and blobs both arrive here and are decoded as UTF-8.
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QVariant(QString::fromUtf8(text, sqlite3_value_bytes(v)));
    }
    }
}

} // namespace datastore
