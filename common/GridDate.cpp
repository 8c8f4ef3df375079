#include "common/GridDate.h"

#include <QDateTime>
#include <QLocale>

namespace {

constexpr qint64 kMsecsPerDay = 86400000;

GridDate::Key keyOf(const QDate& date, const QTime& time)
{
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return date.toJulianDay() * kMsecsPerDay + time.msecsSinceStartOfDay();
}

// Reads 1 to maxDigits digits at pos; -1 when there are none.
int readNumber(const QString& text, qsizetype& pos, int maxDigits)
{
    int value = 0;
    int digits = 0;
    while (pos < text.size() && digits < maxDigits && text[pos].isDigit()) {
        value = value * 10 + (text[pos].unicode() - '0');
        ++pos;
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

// Exactly `digits` digits at pos; -1 otherwise.
int readFixed(const QString& text, qsizetype& pos, int digits)
{
    const qsizetype start = pos;
    const int value = readNumber(text, pos, digits);
    return pos - start == digits ? value : -1;
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('.');
}

// The numeric day-month-year form, without going through the slower locale parser.
std::optional<GridDate::Key> parseDayMonthYear(const QString& text)
{
    qsizetype pos = 0;
    const int day = readNumber(text, pos, 2);
    if (day < 0 || pos >= text.size() || !isSeparator(text[pos]))
        return std::nullopt;
    const QChar separator = text[pos++];
    const int month = readNumber(text, pos, 2);
    if (month < 0 || pos >= text.size() || text[pos] != separator)
        return std::nullopt;
    ++pos;
    const int year = readFixed(text, pos, 4);
    if (year < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    if (pos == text.size())
        return keyOf(date, QTime(0, 0));
    if (!text[pos].isSpace())
        return std::nullopt;
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
    const int hour = readNumber(text, pos, 2);
    if (hour < 0 || pos >= text.size() || text[pos] != QLatin1Char(':'))
        return std::nullopt;
    ++pos;
    const int minute = readFixed(text, pos, 2);
    if (minute < 0)
        return std::nullopt;
    int second = 0;
    if (pos < text.size() && text[pos] == QLatin1Char(':')) {
        ++pos;
        second = readFixed(text, pos, 2);
        if (second < 0)
            return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;
    return keyOf(date, QTime(hour, minute, second));
}

GridDate::Key parseLocale(const QString& text)
{
    const QLocale locale = QLocale::system();
    for (const auto format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDateTime dateTime = locale.toDateTime(text, format);
        if (dateTime.isValid())
            return keyOf(dateTime.date(), dateTime.time());
        const QDate date = locale.toDate(text, format);
        if (date.isValid())
            return keyOf(date, QTime(0, 0));
    }
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
    if (iso.isValid())
        return keyOf(iso.date(), iso.time());
    return std::nullopt;
}

} // namespace

GridDate::Key GridDate::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (trimmed[0].isDigit()) {
        if (const auto key = parseDayMonthYear(trimmed))
            return *key;
    }
    return parseLocale(trimmed);
}

int GridDate::compare(const Key& a, const Key& b)
{
    if (a && b)
        return *a < *b ? -1 : (*a == *b ? 0 : 1);
    if (a)
        return -1;
    if (b)
        return 1;
    return 0;
}
