#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace datastore {

enum class Dialect
{
    SQLite,
    PostgreSQL
};

// How SQL text is written for one kind of database.
//
// Names keep the schema's spelling on SQLite, which compares names without regard to case.
// PostgreSQL folds unquoted names to lower case, so there every table and column is created
// under its lower-case name: a filter may then write a column bare in any spelling
// ("Instalnr = ?" finds InstalNr) and the same text runs on both. Generated SQL always quotes
// names through quote(); hand-written SQL writes a name with blanks in brackets
// ("[Historische Alarmen]") and passes the text through translate().
class SqlDialect
{
public:
    explicit SqlDialect(Dialect kind = Dialect::SQLite) : m_kind(kind) {}

    Dialect kind() const { return m_kind; }
    QString quote(const QString& name) const;
    // Every [name] outside string literals becomes quote(name).
    QString translate(const QString& sql) const;

    // The number of ? placeholders outside string literals and quoted names.
    static int countPlaceholders(const QString& sql);

    // A text to be matched literally by LIKE: escapes \, % and _ with a backslash. The
    // condition must say so: "Column LIKE ?" + likeEscapeClause().
    static QString escapeLike(const QString& text);
    static QString likeEscapeClause() { return QStringLiteral(" ESCAPE '\\'"); }

    // Dates travel as "yyyy-MM-dd HH:mm:ss" local wall-clock text, whole seconds, on both
    // databases: SQLite keeps that text and compares it in order, PostgreSQL casts it to its
    // timestamp column. An invalid date is NULL.
    static QVariant dateToStorage(const QDateTime& value);
    static QDateTime dateFromStorage(const QVariant& value);
    // The same from the bytes of a stored text.
    static QDateTime dateFromText(const char* text, qsizetype size);

private:
    Dialect m_kind;
};

} // namespace datastore
