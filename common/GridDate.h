#pragma once

#include <QString>
#include <optional>

// Cell texts read as date and time for the date sort. A text that is no date has no key.
class GridDate
{
public:
    using Key = std::optional<qint64>;

    // Day-month-year with a four-digit year ("01-02-2007", "1/2/2007 10:00", "01.02.2007
    // 10:00:05"), as the screens write their dates, else the user's locale formats, else ISO.
    static Key parse(const QString& text);

    // A total order: dates ascending, every text that is no date after them, those equal
    // among themselves. Negative, zero or positive.
    static int compare(const Key& a, const Key& b);
};
