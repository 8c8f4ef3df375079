#pragma once

#include "common/CommonExport.h"

#include <QString>
#include <optional>

class QDateTime;

// Dates in grid cells: the text a grid shows for a date and time, and cell texts read back as
// date and time for the date sort. A text that is no date has no key. "The user's locale" is
// the default QLocale.
class COMMON_EXPORT GridDate
{
public:
    using Key = std::optional<qint64>;

    // The date and time in the user's locale: the short date with a four-digit year, a blank
    // and the time with seconds; at exactly midnight the date alone.
    static QString text(const QDateTime& dateTime);
    // The user's short date format with a four-digit year (a two-digit one would be read back
    // into the wrong century).
    static QString dateFormat();

    // Day-month-year with a four-digit year ("01-02-2007", "1/2/2007 10:00", "01.02.2007
    // 10:00:05"), as the screens write their dates, and the form text() writes, else the
    // user's locale formats, else ISO. Where the locale writes the month first, its own form
    // is tried before the day-month-year one.
    static Key parse(const QString& text);

    // A total order: dates ascending, every text that is no date after them, those equal
    // among themselves. Negative, zero or positive.
    static int compare(const Key& a, const Key& b);
};
