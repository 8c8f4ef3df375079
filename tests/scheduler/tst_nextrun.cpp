// The next due time of an agenda item, as tables: each kind's step, the retry step after a
// failure, the calendar rules, the self-learning step, and the steps across a change of daylight
// saving time (the program runs in Europe/Amsterdam here).
#include "scheduler/ComputeNextRun.h"
#include "support/CaseWatchdog.h"

#include <QTest>
#include <ctime>

using scheduler::ComputeNextRun;
using scheduler::NextRun;
using scheduler::NextRunInput;

namespace {

// Text that does not fit the pattern gives an invalid QDateTime rather than an error. The text
// carries no offset, so the result is local time and depends on the zone that main sets.
QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// Qt Test runs each slot once per row of its _data partner, with init and cleanup around every
// row, so the watchdog limit counts per row and not for the whole table. Each test fills a
// NextRunInput, calls ComputeNextRun and checks the returned NextRun; no state is carried from one
// row to the next.
class TestNextRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A step that never reaches "now" would loop for good: each case has a few seconds.
    void init() { m_watchdog.arm(); }
    void cleanup() { m_watchdog.disarm(); }
    void steps_data();
    void steps();
    void selfLearning_data();
    void selfLearning();
    void farBehindIsComputedDirectly();
    void nothingToStepFrom_data();
    void nothingToStepFrom();

private:
    CaseWatchdog m_watchdog{std::chrono::seconds(10)};
};

// The values of a row are streamed in the order of the addColumn calls, and steps() fetches them
// by column name and type. A new column therefore needs a value at the same place in each row.
void TestNextRun::steps_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<int>("retry");
    QTest::addColumn<QDateTime>("work");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("expected");
    QTest::addColumn<bool>("belowOne");

    const QDateTime now = at("2026-03-10 09:30:00");
    // One step from 9 March gives 10 March 08:00, which is already past at 09:30, so a second step
    // follows.
    QTest::newRow("daily success") << 4 << 1 << false << 15 << at("2026-03-09 08:00:00") << now
                                   << at("2026-03-11 08:00:00") << false;
    // A failure steps by the retry minutes instead of the period. From 9 March 08:00 to now is
    // 1530 minutes, exactly 102 steps of 15, so the 102nd lands on now and the next one, 09:45, is
    // the answer.
    QTest::newRow("daily failure") << 4 << 1 << true << 15 << at("2026-03-09 08:00:00") << now
                                   << at("2026-03-10 09:45:00") << false;
    // The pause is 783000 seconds, exactly 26100 steps of 30, so now itself lies on the grid and
    // the answer is one period later.
    QTest::newRow("seconds after a pause") << 1 << 30 << false << 15 << at("2026-03-01 08:00:00") << now
                                           << now.addSecs(30) << false;
    // Fifteen steps of 120 seconds from 09:00:10 give 09:30:10. The odd ten seconds show that the
    // grid of the work time is kept and not restarted at now.
    QTest::newRow("seconds 120 keeps step") << 1 << 120 << false << 15 << at("2026-03-10 09:00:10") << now
                                            << at("2026-03-10 09:30:10") << false;
    QTest::newRow("minutes") << 2 << 20 << false << 15 << at("2026-03-10 08:00:00") << now
                             << at("2026-03-10 09:40:00") << false;
    QTest::newRow("hours") << 3 << 2 << false << 15 << at("2026-03-10 01:00:00") << now
                           << at("2026-03-10 11:00:00") << false;
    QTest::newRow("weeks") << 5 << 2 << false << 15 << at("2026-03-01 07:00:00") << now
                           << at("2026-03-15 07:00:00") << false;
    // The steps are taken one after the other: 31 January becomes 28 February, and from there 28
    // March. Adding two months to 31 January in one go would give 31 March and break this row.
    QTest::newRow("monthly on the 31st") << 6 << 1 << false << 15 << at("2026-01-31 06:00:00") << now
                                         << at("2026-03-28 06:00:00") << false;
    QTest::newRow("monthly over the year") << 6 << 5 << false << 15 << at("2025-11-20 06:00:00") << now
                                           << at("2026-04-20 06:00:00") << false;
    QTest::newRow("yearly from 29 February") << 7 << 1 << false << 15 << at("2024-02-29 12:00:00")
                                             << at("2024-03-01 00:00:00") << at("2025-02-28 12:00:00") << false;
    // The steps pass 28 February 2025 and 2026, both before now, and stop at 2027.
    QTest::newRow("yearly stays on the 28th") << 7 << 1 << false << 15 << at("2024-02-29 12:00:00") << now
                                              << at("2027-02-28 12:00:00") << false;
    // A one-off item has no period, yet after a failure it is retried: 09:10, 09:20 and 09:30 are
    // not later than now, so 09:40 is.
    QTest::newRow("one-off failed") << 0 << 0 << true << 10 << at("2026-03-10 09:00:00") << now
                                    << at("2026-03-10 09:40:00") << false;
    // A period below one cannot move the time forward, so the retry minutes take its place and
    // periodBelowOne reports it. Here 09:15 and 09:30 are not later than now, which leaves 09:45.
    QTest::newRow("period 0 steps by the retry time") << 2 << 0 << false << 15 << at("2026-03-10 09:00:00") << now
                                                     << at("2026-03-10 09:45:00") << true;
    QTest::newRow("negative period") << 4 << -3 << false << 15 << at("2026-03-10 09:20:00") << now
                                     << at("2026-03-10 09:35:00") << true;
    QTest::newRow("period 0 in seconds") << 1 << 0 << false << 15 << at("2026-03-10 09:00:00") << now
                                         << now.addSecs(900) << true;
    QTest::newRow("monthly period 0") << 6 << 0 << false << 15 << at("2026-03-10 09:29:00") << now
                                      << at("2026-03-10 09:44:00") << true;
    // The retry step does not depend on the kind, so an unknown kind still gets 09:20 plus 15
    // minutes. The period is 1, hence no periodBelowOne.
    QTest::newRow("kind outside the table failed") << 12 << 1 << true << 15 << at("2026-03-10 09:20:00") << now
                                                   << at("2026-03-10 09:35:00") << false;
    QTest::newRow("due exactly now steps once more") << 2 << 30 << false << 15 << at("2026-03-10 09:00:00") << now
                                                     << at("2026-03-10 10:00:00") << false;
    // Summer time starts on 29 March 2026 at 02:00: a daily item keeps its hour, an hourly item
    // keeps its spacing in real time.
    QTest::newRow("daily across DST start") << 4 << 1 << false << 15 << at("2026-03-28 08:00:00")
                                            << at("2026-03-28 09:00:00") << at("2026-03-29 08:00:00") << false;
    // This day lasts 25 hours, so adding 86400 seconds would end at 07:00 instead of 08:00.
    QTest::newRow("daily across DST end") << 4 << 1 << false << 15 << at("2026-10-24 08:00:00")
                                          << at("2026-10-24 09:00:00") << at("2026-10-25 08:00:00") << false;
    // One hour of real time after 01:30 is 03:30 on the clock, because the hour from 02:00 is
    // skipped that night.
    QTest::newRow("hourly across DST start") << 3 << 1 << false << 15 << at("2026-03-29 01:30:00")
                                             << at("2026-03-29 01:40:00") << at("2026-03-29 03:30:00") << false;
}

void TestNextRun::steps()
{
    QFETCH(int, kind);
    QFETCH(int, period);
    QFETCH(bool, failed);
    QFETCH(int, retry);
    QFETCH(QDateTime, work);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, expected);
    QFETCH(bool, belowOne);
    NextRunInput in;
    in.kind = kind;
    in.period = period;
    in.failed = failed;
    in.retryMinutes = retry;
    in.workTime = work;
    in.now = now;
    const NextRun next = ComputeNextRun(in);
    // Comparing the ISO texts makes a failing row print both times in readable form, to the
    // second.
    QCOMPARE(next.time.toString(Qt::ISODate), expected.toString(Qt::ISODate));
    QCOMPARE(next.periodBelowOne, belowOne);
    // The result must lie strictly after now in every row; a time equal to now is not enough.
    QVERIFY(next.time > now);
}

// The interval is in seconds, and so is the "minutes" column: it holds the interval rounded to
// whole minutes. With 240 s the step is 240 times the interval plus 600 s for 3.00 (57600 + 600),
// and 90 times plus 600 s for 2.10 (21600 + 600).
void TestNextRun::selfLearning_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("retry");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<qint64>("step");
    QTest::newRow("240 s, 3.00") << 240 << 10 << "3.00" << "QM8A" << 240 << qint64(58200);
    QTest::newRow("240 s, 2.10") << 240 << 10 << "2.10" << "QM8A" << 240 << qint64(22200);
    QTest::newRow("no records, 2.10") << 0 << 10 << "2.10" << "QM8A" << 0 << qint64(4800);
    QTest::newRow("no records, 3.00") << 0 << 10 << "3.00" << "QM8A" << 0 << qint64(13200);
    QTest::newRow("QM5 below 3.00") << 240 << 10 << "2.10" << "QM5A" << 240 << qint64(58200);
    // This row expects the step of 2.10: as text, "10.00" sorts before "3.00".
    QTest::newRow("10.00 is below 3.00") << 240 << 10 << "10.00" << "QM8A" << 240 << qint64(22200);
    QTest::newRow("44 s") << 44 << 10 << "3.00" << "QM8A" << 0 << qint64(13200);
    // Rounding goes up from 45 seconds: 44 gives 0 and takes the step without records, 45 gives
    // 60, and 104 (60 + 44) stays at 60. The step is 240 * 60 + 600 = 15000, also with a retry
    // time of 0.
    QTest::newRow("45 s") << 45 << 0 << "3.00" << "QM8A" << 60 << qint64(15000);
    QTest::newRow("104 s") << 104 << 0 << "3.00" << "QM8A" << 60 << qint64(15000);
}

void TestNextRun::selfLearning()
{
    QFETCH(int, interval);
    QFETCH(int, retry);
    QFETCH(QString, version);
    QFETCH(QString, model);
    QFETCH(int, minutes);
    QFETCH(qint64, step);
    NextRunInput in;
    in.kind = 8;
    in.retryMinutes = retry;
    in.minRecordInterval = interval;
    in.version = version;
    in.model = model;
    in.now = at("2026-03-10 09:30:00");
    // One minute behind now is less than the shortest step in the table, 4800 s, so a single step
    // passes now and secsTo measures exactly that step.
    in.workTime = at("2026-03-10 09:29:00");
    const NextRun next = ComputeNextRun(in);
    QCOMPARE(next.minRecordInterval, minutes);
    QCOMPARE(in.workTime.secsTo(next.time), step);
}

void TestNextRun::farBehindIsComputedDirectly()
{
    // An item stopped for a century still lands on its own grid of steps just after now.
    NextRunInput in;
    // A century is about 3.16 billion seconds, more than a signed 32-bit count can hold.
    in.kind = 1;
    in.period = 7200;
    in.workTime = at("1926-03-10 09:00:00");
    in.now = at("2026-03-10 09:30:00");
    const NextRun next = ComputeNextRun(in);
    QVERIFY(next.time > in.now);
    QVERIFY(next.time <= in.now.addSecs(7200));
    QCOMPARE(in.workTime.secsTo(next.time) % 7200, 0);
    // After 1200 monthly steps the time is 10 March 2026 09:00, still before 09:30, so one more
    // month follows.
    in.kind = 6;
    in.period = 1;
    QCOMPARE(ComputeNextRun(in).time, at("2026-04-10 09:00:00"));
}

void TestNextRun::nothingToStepFrom_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QDateTime>("work");
    // A default QDateTime is invalid, which stands for an item without a work time. The period of
    // 1 in the rows is valid, so the missing time alone decides the result.
    const QDateTime none;
    for (int kind = 0; kind <= 8; ++kind) {
        QTest::addRow("kind %d without a work time", kind) << kind << 1 << false << none;
        QTest::addRow("kind %d without a work time, failed", kind) << kind << 1 << true << none;
    }
}

void TestNextRun::nothingToStepFrom()
{
    QFETCH(int, kind);
    QFETCH(int, period);
    QFETCH(bool, failed);
    QFETCH(QDateTime, work);
    NextRunInput in;
    in.kind = kind;
    in.period = period;
    in.failed = failed;
    in.workTime = work;
    in.now = at("2026-03-10 09:30:00");
    QVERIFY(!ComputeNextRun(in).time.isValid());
}

int main(int argc, char** argv)
{
    // The zone must be set before the first local time is converted, which is why there is a main
    // of its own instead of QTEST_MAIN. tzset makes the C library read the variable again.
    qputenv("TZ", "Europe/Amsterdam");
    tzset();
    QCoreApplication app(argc, argv);
    TestNextRun test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nextrun.moc"
