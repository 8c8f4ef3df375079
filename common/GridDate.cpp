/*
 * Turns dates into cell text and cell text into sortable numbers. Writing and reading share one
 * cached set of formats taken from the default locale, so a text written under a locale can be
 * read back under it. Reading tries several forms, in an order that depends on whether the locale
 * puts the day first, and the first valid date wins.
 */
#include "common/GridDate.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace {

constexpr qint64 kMsecsPerDay = 86400000;

// Milliseconds counted from Julian day 0, without a time zone: 10:00 adds 36000000 to its day's
// midnight. An impossible date or time gives no key.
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
    // pos has moved even on failure: "07" read as four digits returns -1 with pos two further on.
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
    // Two levels of optional: the outer is empty when the text has another form, the inner when
    // the form fits but the date does not exist, as in 31-02-2007.
    qsizetype pos = 0;
    const int day = readNumber(text, pos, 2);
    if (day < 0 || pos >= text.size() || !isSeparator(text[pos]))
        return std::nullopt;
    const QChar separator = text[pos++];
    const int month = readNumber(text, pos, 2);
    // Both separators must be the same, so 1/2-2007 is refused.
    if (month < 0 || pos >= text.size() || text[pos] != separator)
        return std::nullopt;
    ++pos;
    // Exactly four digits; a two-digit year is left to the locale's forms.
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

// The user's formats, worked out again only when the default locale changes.
struct LocaleFormats
{
    QLocale locale;
    QString date;     // short, four-digit year
    QString dateTime; // date, blank, time with seconds
    bool dayFirst = true;
};

QString timeWithSeconds(const QLocale& locale)
{
    // The long time has the seconds, and a time zone the grids leave out.
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?\\bt+\\b\\)?"));
    QString format = locale.timeFormat(QLocale::LongFormat);
    // For example, "HH:mm:ss t" becomes "HH:mm:ss".
    format.remove(zone);
    format = format.trimmed();
    // Without seconds in the format, text() would drop them, and two times in the same minute
    // would read back as equal.
    return format.contains(QLatin1String("ss")) ? format : QStringLiteral("HH:mm:ss");
}

const LocaleFormats& formats()
{
    static LocaleFormats cached;
    static bool ready = false;
    const QLocale locale;
    if (!ready || cached.locale != locale) {
        cached.locale = locale;
        cached.date = locale.dateFormat(QLocale::ShortFormat);
        // The test matters: replacing in "yyyy" would double it to eight letters.
        if (!cached.date.contains(QLatin1String("yyyy")))
            cached.date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        cached.dateTime = cached.date + QLatin1Char(' ') + timeWithSeconds(locale);
        // "dd/MM/yyyy" has its d at 0 and its M at 3, so the day is first; in "M/d/yyyy" and
        // "yyyy-MM-dd" it is not.
        const qsizetype day = cached.date.indexOf(QLatin1Char('d'));
        const qsizetype month = cached.date.indexOf(QLatin1Char('M'));
        cached.dayFirst = day >= 0 && (month < 0 || day < month);
        ready = true;
    }
    return cached;
}

// The form GridDate::text writes.
GridDate::Key parseShown(const QString& text, const LocaleFormats& f)
{
    // The longer format goes first; a date alone counts as midnight, matching how text() leaves
    // midnight out.
    const QDateTime dateTime = f.locale.toDateTime(text, f.dateTime);
    if (dateTime.isValid())
        return keyOf(dateTime.date(), dateTime.time());
    const QDate date = f.locale.toDate(text, f.date);
    if (date.isValid())
        return keyOf(date, QTime(0, 0));
    return std::nullopt;
}

GridDate::Key parseLocale(const QString& text, const QLocale& locale)
{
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

QString GridDate::text(const QDateTime& dateTime)
{
    // An invalid date and time gives an empty text, for which parse() has no key.
    if (!dateTime.isValid())
        return QString();
    const LocaleFormats& f = formats();
    if (dateTime.time() == QTime(0, 0))
        return f.locale.toString(dateTime.date(), f.date);
    return f.locale.toString(dateTime, f.dateTime);
}

QString GridDate::dateFormat()
{
    return formats().date;
}

GridDate::Key GridDate::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const LocaleFormats& f = formats();
    if (trimmed[0].isDigit()) {
        // Day first: the quick numeric reading agrees with the locale's own.
        if (f.dayFirst) {
            if (const auto key = parseDayMonthYear(trimmed); key && *key)
                return *key;
        }
        if (const Key key = parseShown(trimmed, f))
            return key;
        // With "M/d/yyyy", 1/2/2007 was read above as 2 January; 13/2/2007 fails there and becomes
        // 13 February here.
        if (!f.dayFirst) {
            if (const auto key = parseDayMonthYear(trimmed); key && *key)
                return *key;
        }
    }
    // Texts that do not start with a digit, such as those led by a day name, come straight here.
    return parseLocale(trimmed, f.locale);
}

int GridDate::compare(const Key& a, const Key& b)
{
    // Compared, not subtracted: 25 days are 2160000000 ms, more than a 32-bit int holds.
    if (a && b)
        return *a < *b ? -1 : (*a == *b ? 0 : 1);
    if (a)
        return -1;
    if (b)
        return 1;
    return 0;
}
