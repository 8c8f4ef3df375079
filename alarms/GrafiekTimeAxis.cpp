/*
 * Turns the length of a trend period into an axis whose ends and ticks fall on round clock or
 * calendar times. Choose picks a class from the whole days, hours and minutes, testing the longest
 * first, and moves both ends outwards to the unit of that class. Ticks then walks from the aligned
 * begin to the aligned end in the step that Choose set. A period under a minute, or one with an
 * invalid end, keeps its ends and gets no fixed ticks.
 */
#include "alarms/GrafiekTimeAxis.h"

#include "link/CChecks.h"

#include <QTimeZone>

namespace {

const QString kDateMinutes = QStringLiteral("dd-MM-yyyy HH:mm");
const QString kDateSeconds = QStringLiteral("dd-MM-yyyy HH:mm:ss");
const QString kMinutes = QStringLiteral("HH:mm");
const QString kSeconds = QStringLiteral("HH:mm:ss");
const QString kCaption = QStringLiteral("dd-MM-yyyy");

// More labels than this cannot be read on any axis; a period of centuries stops there.
constexpr int kMaxTicks = 500;

QDateTime At(const QDate& date, const QTime& time)
{
    return QDateTime(date, time);
}

} // namespace

GrafiekTimeAxis GrafiekTimeAxis::Choose(const QDateTime& from, const QDateTime& to)
{
    GrafiekTimeAxis axis;
    axis.from = from;
    axis.to = to;
    // Whole units of the length, rounded to the second first.
    const qint64 seconds = from.isValid() && to.isValid() ? (from.msecsTo(to) + 500) / 1000 : 0;
    // Each unit is the full length cut to whole units, not a remainder: 36 hours give D = 1, H =
    // 36 and M = 2160. D is not above 1, so the hours decide and class 7 results. The rounding
    // before it makes 59.6 seconds count as a minute.
    const qint64 D = seconds / 86400;
    const qint64 H = seconds / 3600;
    const qint64 M = seconds / 60;
    const QDate fromDay = from.date();
    const QDate toDay = to.date();

    auto calendar = [&](int number, int step, int months) {
        axis.number = number;
        axis.step = step;
        axis.unit = Months;
        axis.monthsPerUnit = months;
        axis.labelFormat = kDateMinutes;
    };
    auto fixed = [&](int number, int step, Unit unit) {
        axis.number = number;
        axis.step = step;
        axis.unit = unit;
    };
    const bool sameDay = fromDay == toDay;

    // Ticks lie a year, a quarter or two months apart. Starting on 1 January puts them on calendar
    // boundaries, in class 3 on January, March, May and so on.
    if (D > 1461 || D > 730 || D >= 365) {
        if (D > 1461)
            calendar(1, 1, 12);
        else if (D > 730)
            calendar(2, 1, 3);
        else
            calendar(3, 2, 1);
        axis.from = At(QDate(fromDay.year(), 1, 1), QTime(0, 0));
        axis.to = At(QDate(toDay.year(), 12, 31), QTime(23, 59, 59));
    } else if (D > 92) {
        calendar(4, 1, 1);
        axis.from = At(QDate(fromDay.year(), fromDay.month(), 1), QTime(0, 0));
        axis.to = At(QDate(toDay.year(), toDay.month(), CChecks::DaysInMonth(toDay.month(), toDay.year())),
                     QTime(23, 59, 59));
    } else if (D > 7) {
        fixed(5, 168, Hours);
        axis.labelFormat = kDateMinutes;
        // Qt counts Monday 1 to Sunday 7.
        axis.from = At(fromDay.addDays(-(fromDay.dayOfWeek() % 7)), QTime(0, 0));
        // Weeks run from Sunday to Saturday. A Wednesday (3) goes back 3 days for the begin and
        // forward 3 for the end; a Sunday (7) stays as a begin and moves 6 days on as an end.
        axis.to = At(toDay.addDays((6 - toDay.dayOfWeek() + 7) % 7), QTime(23, 59, 59));
    } else if (D > 1) {
        fixed(6, D > 4 ? 24 : 12, Hours);
        axis.labelFormat = kDateMinutes;
        axis.from = At(fromDay, QTime(0, 0));
        axis.to = At(toDay, QTime(23, 59, 59));
    } else if (H >= 1) {
        if (H > 12)
            fixed(7, 2, Hours);
        else if (H > 8)
            fixed(8, 1, Hours);
        else if (H >= 2)
            fixed(9, 15, Minutes);
        else
            fixed(10, 10, Minutes);
        // A period of a few hours can still cross midnight, and then the labels need the date.
        axis.labelFormat = sameDay ? kMinutes : kDateMinutes;
        axis.from = At(fromDay, QTime(from.time().hour(), 0));
        axis.to = At(toDay, QTime(to.time().hour(), 59, 59));
    } else if (M > 0) {
        if (M > 30)
            fixed(11, 5, Minutes);
        else if (M > 15)
            fixed(12, 2, Minutes);
        else if (M > 5)
            fixed(13, 1, Minutes);
        else if (M > 3)
            fixed(14, 30, Seconds);
        else
            fixed(15, 15, Seconds);
        axis.labelFormat = sameDay ? kSeconds : kDateSeconds;
        axis.from = At(fromDay, QTime(from.time().hour(), from.time().minute(), 0));
        axis.to = At(toDay, QTime(to.time().hour(), to.time().minute(), 59));
    } else {
        fixed(16, 1, Hours);
        axis.labelFormat = kMinutes;
        // Returns before the caption is set and with from and to as they were passed in.
        return axis;
    }
    if (axis.number >= 7 && sameDay)
        axis.caption = axis.from.toString(kCaption);
    return axis;
}

QList<QDateTime> GrafiekTimeAxis::Ticks() const
{
    QList<QDateTime> ticks;
    if (!fixedTicks() || !from.isValid() || !to.isValid())
        return ticks;
    // Steps are counted on the clock's fields, so a summer-time change moves no label off the
    // hour.
    const QDateTime base(from.date(), from.time(), QTimeZone::utc());
    const QDateTime end(to.date(), to.time(), QTimeZone::utc());
    qint64 seconds = 0;
    if (unit == Hours)
        seconds = 3600;
    else if (unit == Minutes)
        seconds = 60;
    else if (unit == Seconds)
        seconds = 1;
    // For 08:10 to 22:30 on one day the axis runs from 08:00 to 23:59:59 in steps of two hours,
    // which gives eight ticks, 08:00 to 22:00.
    for (int i = 0; i < kMaxTicks; ++i) {
        const QDateTime t = unit == Months ? base.addMonths(i * step * monthsPerUnit)
                                           : base.addSecs(qint64(i) * step * seconds);
        if (t > end)
            break;
        // The clock fields go back into local time unchanged, undoing the detour through UTC.
        ticks.append(QDateTime(t.date(), t.time()));
    }
    return ticks;
}
