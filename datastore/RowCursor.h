#pragma once

#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

struct sqlite3_stmt;
struct sqlite3_value;

namespace datastore {

class Connection;

// One prepared statement: a SELECT whose rows are read forward once, each column as the type
// the reader asks for, or a write. On SQLite it steps the database's own statement: no QVariant
// per value, a text that repeats (a function address in every row) shared between the rows,
// and a date parsed once for a run of rows of the same time. On the other databases it goes
// through Qt SQL, forward-only.
class RowCursor
{
public:
    explicit RowCursor(Connection& connection);
    ~RowCursor();
    RowCursor(const RowCursor&) = delete;
    RowCursor& operator=(const RowCursor&) = delete;

    // False with error() set.
    bool prepare(const QString& sql);
    // Runs the statement with values bound in order; the first next() delivers the first row.
    bool exec(const QVariantList& values);
    // The next row; false at the end or on a failure (then error() is set).
    bool next();
    // Runs a write (INSERT, UPDATE, DELETE) with values bound in order; a row it returns
    // (RETURNING) is then read with next(). False with error() set.
    bool run(const QVariantList& values);
    // Of the last run.
    qint64 rowsAffected() const;
    QVariant lastInsertId() const;
    // Ends the run (the database lets go of what it holds for it); exec() starts a new one.
    void finish();
    // Whether the rows come from the database as next() asks for them (SQLite); otherwise
    // the driver already holds them all once exec() returned.
    bool streams() const { return m_stmt != nullptr; }

    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    // The number of a column in value; false (value untouched) when it is NULL.
    bool integer(int column, qint64& value) const;
    bool real(int column, double& value) const;
    // The text of a column, valid until the row's next text of that column: the caller copies
    // what it keeps (a copy of a shared text costs the count of its users, a reference nothing).
    const QString& text(int column);
    QDateTime date(int column);
    QVariant value(int column) const;

    QString error() const { return m_error; }

private:
    // Room for the addresses of a trend graph (30) with few of them sharing a slot.
    struct TextCache
    {
        QByteArray bytes[256];
        QString texts[256];
        quint64 row = ~quint64(0); // the row of the slot last read
        size_t slot = 0;
    };
    struct DateCache
    {
        // The text last parsed and its date.
        char bytes[32];
        int size = -1;
        QDateTime date;
        // An hour ("yyyy-MM-dd HH") whose times lie at a fixed offset from its start, so that
        // a time in it needs no zone lookup of its own; looked at when a second time of an
        // hour comes along.
        char hour[13];
        bool hourChecked = false;
        bool hourLinear = false;
        qint64 hourStart = 0; // ms since the epoch
    };
    static QDateTime parseDate(DateCache& cache, const char* bytes, int size);
    bool bind(int index, const QVariant& value);
    // The current row's value of a column: one call into the database per column and row.
    sqlite3_value* cell(int column) const;
    bool stepFailed(int rc);

    Connection& m_connection;
    QSqlQuery m_query;
    void* m_db = nullptr; // the sqlite3 handle of the connection, or null
    sqlite3_stmt* m_stmt = nullptr;
    bool m_done = true;
    quint64 m_row = 0; // counts the steps, from 1
    std::vector<std::unique_ptr<TextCache>> m_texts; // made for a column when it is read as text
    std::vector<QString> m_plainTexts; // a column's text that no cache holds (long, or not SQLite)
    std::vector<DateCache> m_dates;
    QString m_error;
};

} // namespace datastore
