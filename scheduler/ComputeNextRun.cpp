#include "scheduler/ComputeNextRun.h"

#include "link/FirmwareVersion.h"
#include "link/ModelFamily.h"

#include <QtGlobal>
#include <limits>

namespace scheduler {

namespace {

const QDateTime kLastStorableTime(QDate(9999, 12, 31), QTime(23, 59, 59));

QDateTime Local(const QDateTime& time)
{
    return QDateTime(time.date(), time.time());
}

// A step past the calendar's end (a period of millions of days) gives no date at all; the loops
// below stop there and after kMaxPasses passes, whatever the row holds.
bool Beyond(const QDateTime& next, const QDateTime& now)
{
    return !next.isValid() || next > now;
}

// The smallest work + k * seconds (k >= 1) after now.
QDateTime StepSeconds(const QDateTime& work, qint64 seconds, const QDateTime& now)
{
    const QDateTime first = work.addSecs(seconds);
    if (Beyond(first, now))
        return first;
    const qint64 behind = work.secsTo(now);
    return work.addSecs((behind / seconds + 1) * seconds);
}

// The same in wall-clock days.
QDateTime StepDays(const QDateTime& work, qint64 days, const QDateTime& now)
{
    qint64 k = qMax<qint64>(1, work.date().daysTo(now.date()) / days);
    QDateTime next = work.addDays(k * days);
    for (int pass = 0; !Beyond(next, now) && pass < kMaxPasses; ++pass)
        next = work.addDays(++k * days);
    return next;
}

QDateTime StepMonths(const QDateTime& work, int months, const QDateTime& now)
{
    const QDate date = work.date();
    const qint64 zeroBased = qint64(date.month()) + months - 1;
    const qint64 year = date.year() + zeroBased / 12;
    if (year > std::numeric_limits<int>::max() / 2)
        return {};
    const QDate first(int(year), int(zeroBased % 12) + 1, qMin(date.day(), 28));
    QDateTime next(first, work.time());
    if (Beyond(next, now))
        return next;
    const int behind = (now.date().year() - first.year()) * 12 + now.date().month() - first.month();
    qint64 k = qMax(0, behind / months - 1);
    QDateTime stepped(first.addMonths(int(k * months)), work.time());
    for (int pass = 0; !Beyond(stepped, now) && pass < kMaxPasses; ++pass)
        stepped = QDateTime(first.addMonths(int(++k * months)), work.time());
    return stepped;
}

QDateTime StepYears(const QDateTime& work, int years, const QDateTime& now)
{
    // Past the last year the table holds there is nothing to compute (nor a year to overflow).
    if (qint64(work.date().year()) + years > kLastStorableTime.date().year())
        return {};
    // 29 February becomes 28 February in the first year without it and stays there.
    QDate date = work.date().addYears(years);
    QDateTime next(date, work.time());
    if (Beyond(next, now))
        return next;
    const int behind = now.date().year() - date.year();
    qint64 k = qMax(0, behind / years - 1);
    date = date.addYears(int(k * years));
    next = QDateTime(date, work.time());
    for (int pass = 0; !Beyond(next, now) && pass < kMaxPasses; ++pass) {
        date = date.addYears(years);
        next = QDateTime(date, work.time());
    }
    return next;
}

} // namespace

qint64 SelfLearningStep(int interval, int retryMinutes, const QString& version, const QString& model)
{
    const qint64 retry = qint64(retryMinutes) * 180;
    if (FirmwareVersion::below(version, QStringLiteral("3.00")) && !IsQM5Family(model))
        return qMax<qint64>(qint64(interval) * 100 - retry, 4800);
    return qMax<qint64>(qint64(interval) * 250 - retry, 13200);
}

NextRun ComputeNextRun(const NextRunInput& in)
{
    NextRun out;
    out.minRecordInterval = in.minRecordInterval;
    const QDateTime work = Local(in.workTime);
    const QDateTime now = Local(in.now);
    // Without a work time there is nothing to step from: the row cannot be scheduled.
    if (!work.isValid() || !now.isValid())
        return out;
    const qint64 retrySeconds = qint64(qMax(1, in.retryMinutes)) * 60;
    const bool periodic = in.kind >= 1 && in.kind <= 7;

    qint64 seconds = retrySeconds;
    int calendarKind = 0;
    qint64 days = 0;
    if (!in.failed && periodic && in.period < 1) {
        out.periodBelowOne = true;
    } else if (!in.failed) {
        switch (in.kind) {
        case 1:
            seconds = in.period;
            break;
        case 2:
            seconds = qint64(in.period) * 60;
            break;
        case 3:
            seconds = qint64(in.period) * 3600;
            break;
        case 4:
            days = in.period;
            break;
        case 5:
            days = qint64(in.period) * 7;
            break;
        case 6:
        case 7:
            calendarKind = in.kind;
            break;
        case 8:
            out.minRecordInterval = (in.minRecordInterval + 15) / 60 * 60;
            seconds = SelfLearningStep(out.minRecordInterval, in.retryMinutes, in.version, in.model);
            break;
        default:
            // A one-off item (or a kind the table does not have) is deleted after a success
            // and never stepped; the retry time serves when it is asked for anyway.
            break;
        }
    }

    if (calendarKind == 6)
        out.time = StepMonths(work, in.period, now);
    else if (calendarKind == 7)
        out.time = StepYears(work, in.period, now);
    else if (days > 0)
        out.time = StepDays(work, days, now);
    else if (in.kind == 1 && in.period < 120 && work.addSecs(seconds) <= now)
        // A short period is counted from now rather than kept in step with the old time.
        out.time = now.addSecs(seconds);
    else
        out.time = StepSeconds(work, seconds, now);
    // A time the table cannot hold and give back (past year 9999) is no next run either.
    if (!out.time.isValid() || out.time > kLastStorableTime)
        out.time = QDateTime();
    return out;
}

} // namespace scheduler
