#include "scheduler/ComputeNextRun.h"

#include "link/FirmwareVersion.h"
#include "link/ModelFamily.h"

#include <QtGlobal>

namespace scheduler {

namespace {

QDateTime Local(const QDateTime& time)
{
    return QDateTime(time.date(), time.time());
}

// The smallest work + k * seconds (k >= 1) after now.
QDateTime StepSeconds(const QDateTime& work, qint64 seconds, const QDateTime& now)
{
    const QDateTime first = work.addSecs(seconds);
    if (first > now)
        return first;
    const qint64 behind = work.secsTo(now);
    return work.addSecs((behind / seconds + 1) * seconds);
}

// The same in wall-clock days.
QDateTime StepDays(const QDateTime& work, qint64 days, const QDateTime& now)
{
    qint64 k = qMax<qint64>(1, work.date().daysTo(now.date()) / days);
    QDateTime next = work.addDays(k * days);
    while (next <= now)
        next = work.addDays(++k * days);
    return next;
}

QDateTime StepMonths(const QDateTime& work, int months, const QDateTime& now)
{
    const QDate date = work.date();
    const int zeroBased = date.month() + months - 1;
    const QDate first(date.year() + zeroBased / 12, zeroBased % 12 + 1, qMin(date.day(), 28));
    QDateTime next(first, work.time());
    if (next > now)
        return next;
    const int behind = (now.date().year() - first.year()) * 12 + now.date().month() - first.month();
    qint64 k = qMax(0, behind / months - 1);
    QDateTime stepped(first.addMonths(int(k * months)), work.time());
    while (stepped <= now)
        stepped = QDateTime(first.addMonths(int(++k * months)), work.time());
    return stepped;
}

QDateTime StepYears(const QDateTime& work, int years, const QDateTime& now)
{
    // 29 February becomes 28 February in the first year without it and stays there.
    QDate date = work.date().addYears(years);
    QDateTime next(date, work.time());
    if (next > now)
        return next;
    const int behind = now.date().year() - date.year();
    qint64 k = qMax(0, behind / years - 1);
    date = date.addYears(int(k * years));
    next = QDateTime(date, work.time());
    while (next <= now) {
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
    return out;
}

} // namespace scheduler
