/*
 * Turns bracketed names in SQL into quoted ones, counts placeholders, escapes LIKE text and
 * converts dates to and from fixed-width text. translate and countPlaceholders share one scanner
 * that steps over quoted parts, so a bracket or question mark inside a literal is left alone. The
 * positions dateToStorage writes to are the ones parseStored reads from, so the two must change
 * together. Both date readers try parseStored first and fall back to Qt's ISO parser.
 */
#include "datastore/SqlDialect.h"

#include <algorithm>
#include <cstdio>

namespace datastore {
namespace {

// Calls visit(i) for every character position outside '...' literals and "..." names.
template <typename Visit> void walkOutsideQuotes(const QString& sql, Visit visit)
{
    // Null outside quotes, otherwise the character that closes the current one. A doubled quote
    // closes and reopens at once, so 'it''s' is still skipped whole.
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
        // visit returns the last position it consumed; the loop then steps past it.
        i = visit(i);
    }
}

} // namespace

QString SqlDialect::quote(const QString& name) const
{
    // PostgreSQL matches quoted names by exact case but folds unquoted ones to lower case, so
    // [TagId] must become "tagid" there.
    QString n = m_kind == Dialect::PostgreSQL ? name.toLower() : name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString SqlDialect::translate(const QString& sql) const
{
    QString out;
    out.reserve(sql.size() + 16);
    // Start of the text not yet written to out. In SELECT [Id] FROM t the bracket pair sits at 7
    // and 10, so "SELECT " and the quoted Id are written and copied becomes 11.
    qsizetype copied = 0;
    walkOutsideQuotes(sql, [&](qsizetype i) {
        if (sql[i] != QLatin1Char('['))
            return i;
        const qsizetype end = sql.indexOf(QLatin1Char(']'), i + 1);
        // A bracket that is never closed stays in the text as it is.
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

// Dates are written and read by hand: a trend fetch converts one for every value it stores, and
// the format parser of QDateTime costs more than the database does.
QVariant SqlDialect::dateToStorage(const QDateTime& value)
{
    if (!value.isValid())
        return QVariant();
    const QDate d = value.date();
    const QTime t = value.time();
    // The fixed buffer below has room for just four year digits and no sign.
    if (d.year() < 0 || d.year() > 9999) {
        char text[40];
        const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year(),
                                    d.month(), d.day(), t.hour(), t.minute(), t.second());
        return QString::fromLatin1(text, n);
    }
    // By hand: a trend fetch stores thousands of times, and snprintf took a tenth of a row's insert.
    char16_t text[19] = {0, 0, 0, 0, '-', 0, 0, '-', 0, 0, ' ', 0, 0, ':', 0, 0, ':', 0, 0};
    // Fills from the last digit backwards, which pads with zeros: put(5, 7, 2) writes '7' at 6,
    // then '0' at 5.
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char16_t('0' + value % 10);
    };
    put(0, d.year(), 4);
    put(5, d.month(), 2);
    put(8, d.day(), 2);
    put(11, t.hour(), 2);
    put(14, t.minute(), 2);
    put(17, t.second(), 2);
    return QString(reinterpret_cast<const QChar*>(text), 19);
}

namespace {

// "yyyy-MM-dd HH:mm:ss" (or with a T), as dateToStorage writes it; an invalid date otherwise.
template <class Text> QDateTime parseStored(const Text& text, qsizetype size)
{
    const auto number = [&](qsizetype from, qsizetype digits) {
        int v = 0;
        for (qsizetype i = from; i < from + digits; ++i) {
            const int c = text(i);
            if (c < '0' || c > '9')
                return -1;
            v = v * 10 + (c - '0');
        }
        return v;
    };
    // The size test must come first, because text(i) is read unchecked. Position 10 is not tested,
    // which admits both the space and the T; anything after 19 characters is ignored.
    if (size >= 19 && text(4) == '-' && text(7) == '-' && text(13) == ':' && text(16) == ':') {
        const QDate d(number(0, 4), number(5, 2), number(8, 2));
        const QTime t(number(11, 2), number(14, 2), number(17, 2));
        if (d.isValid() && t.isValid())
            return QDateTime(d, t);
    }
    return QDateTime();
}

} // namespace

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
    const QString text = value.toString();
    const QDateTime parsed = parseStored([&](qsizetype i) { return int(text[i].unicode()); }, text.size());
    return parsed.isValid() ? parsed : QDateTime::fromString(text.left(19), Qt::ISODate);
}

QDateTime SqlDialect::dateFromText(const char* text, qsizetype size)
{
    const QDateTime parsed = parseStored([&](qsizetype i) { return int(uchar(text[i])); }, size);
    if (parsed.isValid())
        return parsed;
    // The length is passed along, so the text needs no terminator.
    return QDateTime::fromString(QString::fromUtf8(text, std::min<qsizetype>(size, 19)), Qt::ISODate);
}

} // namespace datastore
