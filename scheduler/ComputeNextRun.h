#pragma once

#include <QDateTime>
#include <QString>

namespace scheduler {

// What the next due time of an agenda item is computed from.
struct NextRunInput
{
    int kind = 0;            // SoortPeriode
    int period = 0;          // Periode, in the kind's unit
    QDateTime workTime;      // WerkTijdstip, the time the steps start from
    bool failed = false;     // the attempt failed: the step is the retry time
    int retryMinutes = 15;
    int minRecordInterval = 0; // seconds between the item's trend records (kind 8)
    QString version;         // firmware text (kind 8)
    QString model;           // model text (kind 8)
    QDateTime now;
};

// Passes a next-run computation may take, whatever the row holds.
constexpr int kMaxPasses = 10000;

struct NextRun
{
    // Invalid when the row gives nothing to step from (no work time) or the step leaves the
    // calendar or goes past the last time the table holds (year 9999): such a row cannot be
    // scheduled.
    QDateTime time;
    // A periodic kind with a period below 1 was stepped by the retry time.
    bool periodBelowOne = false;
    // Kind 8: the record interval brought to whole minutes.
    int minRecordInterval = 0;
};

// The next due time: the work time stepped by the item's period (or, after a failure, by the
// retry time) until it lies after now. Seconds, minutes and hours step in elapsed time; days,
// weeks, months and years in local wall-clock time, so a daily item keeps its hour across a
// change of daylight saving. Months take at most day 28; 29 February steps to 28 February.
// The result is computed directly, without stepping pass by pass, and never takes more than
// kMaxPasses passes.
NextRun ComputeNextRun(const NextRunInput& input);

// The self-learning step in seconds for a record interval already in whole minutes.
qint64 SelfLearningStep(int interval, int retryMinutes, const QString& version, const QString& model);

} // namespace scheduler
