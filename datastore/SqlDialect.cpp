#include "datastore/SqlDialect.h"

namespace datastore {
namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Calls visit(i) for every character position outside '...' literals and "..." names.
template <typename Visit> void walkOutsideQuotes(const QString& sql, Visit visit)
{
    QChar inside;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!inside.isNull()) {
            if (c == inside)
                inside = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            inside = c;
            continue;
        }
        i = visit(i);
    }
}

} // namespace

QString SqlDialect::quote(const QString& name) const
{
    QString n = m_kind == Dialect::PostgreSQL ? name.toLower() : name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString SqlDialect::translate(const QString& sql) const
{
    QString out;
    out.reserve(sql.size() + 16);
    qsizetype copied = 0;
    walkOutsideQuotes(sql, [&](qsizetype i) {
        if (sql[i] != QLatin1Char('['))
            return i;
        const qsizetype end = sql.indexOf(QLatin1Char(']'), i + 1);
        if (end < 0)
            return i;
        out += QStringView(sql).mid(copied, i - copied);
        out += quote(sql.mid(i + 1, end - i - 1));
        copied = end + 1;
        return end;
    });
    out += QStringView(sql).mid(copied);
    return out;
}

int SqlDialect::countPlaceholders(const QString& sql)
{
    int count = 0;
    walkOutsideQuotes(sql, [&](qsizetype i) {
        if (sql[i] == QLatin1Char('?'))
            ++count;
        return i;
    });
    return count;
}

QString SqlDialect::escapeLike(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QVariant SqlDialect::dateToStorage(const QDateTime& value)
{
    if (!value.isValid())
        return QVariant();
    return value.toString(kDateFormat);
}

QDateTime SqlDialect::dateFromStorage(const QVariant& value)
{
    if (value.isNull())
        return QDateTime();
    if (value.metaType().id() == QMetaType::QDateTime) {
        // Drivers hand out timestamps as local times; keep the wall clock, drop milliseconds.
        const QDateTime dt = value.toDateTime();
        const QTime t = dt.time();
        return QDateTime(dt.date(), QTime(t.hour(), t.minute(), t.second()));
    }
    const QString text = value.toString().trimmed();
    QDateTime dt = QDateTime::fromString(text.left(19), kDateFormat);
    if (!dt.isValid())
        dt = QDateTime::fromString(text.left(19), Qt::ISODate);
    return dt;
}

} // namespace datastore
