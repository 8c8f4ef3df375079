/*
 * Cuts a fixed-column reply text into fields and converts its local date and time to seconds since
 * 1970. Read fills the text fields even when that conversion fails and leaves the seconds at 0, so
 * a caller must check valid first. The subsystem number is kept apart from the address and joined
 * to it only for display.
 */
#include "alarms/HistoricalAlarmRecord.h"

#include "link/TextNumber.h"
#include "platform/StringTable.h"

#include <ctime>
#include <limits>

namespace {
constexpr unsigned kIdFalling = 63245;
constexpr unsigned kIdRising = 63246;
} // namespace

bool HistoricalAlarmRecord::LocalToUnix(int year, int month, int day, int hour, int minute,
                                        int second, qint32* seconds)
{
    if (year < 1970 || year > 2038 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0
        || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1; // daylight saving as the zone has it on that date
    local.tm_wday = -1;  // set by a conversion that worked; -1 alone is also a moment
    const std::time_t t = std::mktime(&local);
    if (local.tm_wday < 0)
        return false;
    // Signed 32-bit seconds end on 19 January 2038 at 03:14:07 UTC, so later moments in 2038 pass
    // the year check and are refused here.
    if (t < std::numeric_limits<qint32>::min() || t > std::numeric_limits<qint32>::max())
        return false;
    *seconds = qint32(t);
    return true;
}

HistoricalAlarmRecord HistoricalAlarmRecord::Read(const QString& text)
{
    HistoricalAlarmRecord r;
    r.HisAlPrio = TextNumber::decimalAt(text, 7, 1);
    r.HisAlSubsysNr = TextNumber::decimalAt(text, 10, 2);
    r.HisAlFunctie = text.mid(14, 8);
    r.HisAlOmschijving = text.mid(25, 20);
    r.HisAlDatumTijd = text.mid(61, 10) + QLatin1Char(' ') + text.mid(49, 8);
    r.HisAlFlank = platform::LoadString(text.mid(72, 1) == QLatin1String("+") ? kIdRising : kIdFalling);
    // With "31-12-2024" at 61, the day starts at 61, the month at 64 and the year at 67.
    const int year = TextNumber::decimalAt(text, 67, 4);
    const int month = TextNumber::decimalAt(text, 64, 2);
    const int day = TextNumber::decimalAt(text, 61, 2);
    const int hour = TextNumber::decimalAt(text, 49, 2);
    const int minute = TextNumber::decimalAt(text, 52, 2);
    const int second = TextNumber::decimalAt(text, 55, 2);
    r.valid = LocalToUnix(year, month, day, hour, minute, second, &r.HisAlUnixTijd);
    return r;
}

QString HistoricalAlarmRecord::DisplayedAddress(int highestLanAddress) const
{
    // Subsystem 3 with "ABCDEFGH" gives "03ABCDEFGH"; subsystem 1 gets its "01" only when the
    // highest address is above 1.
    if (HisAlSubsysNr > 1 || highestLanAddress > 1)
        return QString::asprintf("%02d", HisAlSubsysNr) + HisAlFunctie;
    return HisAlFunctie;
}
