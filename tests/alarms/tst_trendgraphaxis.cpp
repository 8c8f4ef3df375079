// The time axis of the trend graph: the class chosen from the length of the period, its ticks,
// labels and caption, and the period aligned to the class's units.
#include "alarms/GrafiekTimeAxis.h"

#include <QTest>

namespace {

// Builds a local time whose omitted parts are zero, so at(2026, 3, 1) is midnight. Qt turns an
// invalid time on a valid date into midnight, so a mistyped hour goes unnoticed.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Expected where the labels must carry the date themselves; the caption is then empty.
const QString kDateMinutes = "dd-MM-yyyy HH:mm";
const QString kDateSeconds = "dd-MM-yyyy HH:mm:ss";

} // namespace

// Qt Test pairs the slots by name: classes_data() fills a table and classes() runs once for each
// row. The class holds no state, so rows can be added or reordered freely.
class TestTrendGraphAxis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void classes_data();
    void classes();
    void boundaries_data();
    void boundaries();
    void ticks_data();
    void ticks();
};

// Each row streams its values in the order of the addColumn calls, and the types must match too.
// Plain literals such as "HH:mm" fit the QString columns through Qt Test's own overload.
void TestTrendGraphAxis::classes_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("step");
    // The enum travels as int, and classes() casts axis.unit the same way, because QTEST needs the
    // value and the column to have the same type.
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QDateTime>("alignedFrom");
    QTest::addColumn<QDateTime>("alignedTo");

    using A = GrafiekTimeAxis;
    // Steps of 168 hours are weeks, running from Sunday to Saturday: Wednesday 4 March goes back
    // to the 1st, and the end, already a Saturday, only moves to the end of its day.
    QTest::newRow("10 days, the last value on a Saturday")
        << at(2026, 3, 4, 10, 20) << at(2026, 3, 14, 10, 20) << 5 << 168 << int(A::Hours) << kDateMinutes << ""
        << at(2026, 3, 1) << at(2026, 3, 14, 23, 59, 59);
    QTest::newRow("10 days from a Sunday to a Wednesday")
        << at(2026, 3, 1, 0, 0) << at(2026, 3, 11, 0, 0) << 5 << 168 << int(A::Hours) << kDateMinutes << ""
        << at(2026, 3, 1) << at(2026, 3, 14, 23, 59, 59);
    // Aligned to whole hours, not to the 15-minute step: 13:10 becomes 13:59:59. Within one day
    // the labels show only the time and the caption gives the date.
    QTest::newRow("5 hours within a day")
        << at(2026, 3, 4, 8, 10) << at(2026, 3, 4, 13, 10) << 9 << 15 << int(A::Minutes) << "HH:mm" << "04-03-2026"
        << at(2026, 3, 4, 8) << at(2026, 3, 4, 13, 59, 59);
    // The same length and class as the row above, but midnight lies inside, so the date moves from
    // the caption into the labels.
    QTest::newRow("5 hours across midnight")
        << at(2026, 3, 4, 21, 30) << at(2026, 3, 5, 2, 30) << 9 << 15 << int(A::Minutes) << kDateMinutes << ""
        << at(2026, 3, 4, 21) << at(2026, 3, 5, 2, 59, 59);
    // Aligned to whole minutes, not to the step of 5: the end 10:51:15 becomes 10:51:59, not
    // 10:54:59.
    QTest::newRow("31 minutes")
        << at(2026, 3, 4, 10, 20, 15) << at(2026, 3, 4, 10, 51, 15) << 11 << 5 << int(A::Minutes) << "HH:mm:ss"
        << "04-03-2026" << at(2026, 3, 4, 10, 20) << at(2026, 3, 4, 10, 51, 59);
    QTest::newRow("59 minutes")
        << at(2026, 3, 4, 10, 20) << at(2026, 3, 4, 11, 19) << 11 << 5 << int(A::Minutes) << "HH:mm:ss"
        << "04-03-2026" << at(2026, 3, 4, 10, 20) << at(2026, 3, 4, 11, 19, 59);
    // Without any length the period falls into class 16, which leaves both ends as given and has
    // no caption.
    QTest::newRow("a single time stamp")
        << at(2026, 3, 4, 10, 20) << at(2026, 3, 4, 10, 20) << 16 << 1 << int(A::Hours) << "HH:mm" << ""
        << at(2026, 3, 4, 10, 20) << at(2026, 3, 4, 10, 20);
    // A reversed period is neither swapped nor aligned; it gets class 16 like an empty one.
    QTest::newRow("end before begin")
        << at(2026, 3, 4, 10, 20) << at(2026, 3, 2, 10, 20) << 16 << 1 << int(A::Hours) << "HH:mm" << ""
        << at(2026, 3, 4, 10, 20) << at(2026, 3, 2, 10, 20);
    // Step and unit say one month, yet ticks_data() expects one label a year for this same period,
    // so these two fields alone do not give the tick distance.
    QTest::newRow("class 1: years")
        << at(2020, 6, 15, 12) << at(2024, 6, 20, 12) << 1 << 1 << int(A::Months) << kDateMinutes << ""
        << at(2020, 1, 1) << at(2024, 12, 31, 23, 59, 59);
    // Quarters are still aligned to whole years: May 2022 goes back to 1 January and June 2024 on
    // to 31 December.
    QTest::newRow("class 2: quarters")
        << at(2022, 5, 10) << at(2024, 6, 1) << 2 << 1 << int(A::Months) << kDateMinutes << ""
        << at(2022, 1, 1) << at(2024, 12, 31, 23, 59, 59);
    QTest::newRow("class 3: two months")
        << at(2025, 2, 10) << at(2026, 3, 1) << 3 << 2 << int(A::Months) << kDateMinutes << ""
        << at(2025, 1, 1) << at(2026, 12, 31, 23, 59, 59);
    // From this class on the period is aligned to whole months instead of years, here 1 November
    // to 31 March.
    QTest::newRow("class 4: months")
        << at(2025, 11, 15, 8) << at(2026, 3, 4, 8) << 4 << 1 << int(A::Months) << kDateMinutes << ""
        << at(2025, 11, 1) << at(2026, 3, 31, 23, 59, 59);
    // The end must be 29 February, which a fixed month length of 28 days would miss.
    QTest::newRow("class 4: ending in a leap February")
        << at(2023, 10, 10) << at(2024, 2, 10) << 4 << 1 << int(A::Months) << kDateMinutes << ""
        << at(2023, 10, 1) << at(2024, 2, 29, 23, 59, 59);
    QTest::newRow("class 6: two days")
        << at(2026, 3, 4, 10, 20) << at(2026, 3, 6, 18) << 6 << 12 << int(A::Hours) << kDateMinutes << ""
        << at(2026, 3, 4) << at(2026, 3, 6, 23, 59, 59);
    // Class 6 again, but with a step of 24 hours where the two-day row has 12: the step depends on
    // the length within the class.
    QTest::newRow("class 6: five days")
        << at(2026, 3, 4, 10, 20) << at(2026, 3, 9, 18) << 6 << 24 << int(A::Hours) << kDateMinutes << ""
        << at(2026, 3, 4) << at(2026, 3, 9, 23, 59, 59);
    QTest::newRow("class 7: 14 hours")
        << at(2026, 3, 4, 6, 10) << at(2026, 3, 4, 20, 40) << 7 << 2 << int(A::Hours) << "HH:mm" << "04-03-2026"
        << at(2026, 3, 4, 6) << at(2026, 3, 4, 20, 59, 59);
    QTest::newRow("class 7: 40 hours")
        << at(2026, 3, 4, 6, 10) << at(2026, 3, 5, 22, 10) << 7 << 2 << int(A::Hours) << kDateMinutes << ""
        << at(2026, 3, 4, 6) << at(2026, 3, 5, 22, 59, 59);
    QTest::newRow("class 8: 9 hours")
        << at(2026, 3, 4, 9, 5) << at(2026, 3, 4, 18, 5) << 8 << 1 << int(A::Hours) << "HH:mm" << "04-03-2026"
        << at(2026, 3, 4, 9) << at(2026, 3, 4, 18, 59, 59);
    // Steps of 10 minutes, but aligned to whole hours: 10:20 to 11:25 becomes 10:00 to 11:59:59.
    // The 59-minute row, one class further, keeps its 10:20.
    QTest::newRow("class 10: 65 minutes")
        << at(2026, 3, 4, 10, 20) << at(2026, 3, 4, 11, 25) << 10 << 10 << int(A::Minutes) << "HH:mm"
        << "04-03-2026" << at(2026, 3, 4, 10) << at(2026, 3, 4, 11, 59, 59);
    QTest::newRow("class 12: 20 minutes")
        << at(2026, 3, 4, 10, 20, 30) << at(2026, 3, 4, 10, 40, 30) << 12 << 2 << int(A::Minutes) << "HH:mm:ss"
        << "04-03-2026" << at(2026, 3, 4, 10, 20) << at(2026, 3, 4, 10, 40, 59);
    QTest::newRow("class 13: 10 minutes")
        << at(2026, 3, 4, 10, 20) << at(2026, 3, 4, 10, 30) << 13 << 1 << int(A::Minutes) << "HH:mm:ss"
        << "04-03-2026" << at(2026, 3, 4, 10, 20) << at(2026, 3, 4, 10, 30, 59);
    QTest::newRow("class 14: 4 minutes")
        << at(2026, 3, 4, 10, 20) << at(2026, 3, 4, 10, 24) << 14 << 30 << int(A::Seconds) << "HH:mm:ss"
        << "04-03-2026" << at(2026, 3, 4, 10, 20) << at(2026, 3, 4, 10, 24, 59);
    QTest::newRow("class 15: 2 minutes across midnight")
        << at(2026, 3, 4, 23, 59) << at(2026, 3, 5, 0, 1, 30) << 15 << 15 << int(A::Seconds) << kDateSeconds << ""
        << at(2026, 3, 4, 23, 59) << at(2026, 3, 5, 0, 1, 59);
}

void TestTrendGraphAxis::classes()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    const GrafiekTimeAxis axis = GrafiekTimeAxis::Choose(from, to);
    QTEST(axis.number, "number");
    QTEST(axis.step, "step");
    QTEST(int(axis.unit), "unit");
    QTEST(axis.labelFormat, "format");
    QTEST(axis.caption, "caption");
    QTEST(axis.from, "alignedFrom");
    QTEST(axis.to, "alignedTo");
    // Class 16 is the one without fixed ticks; for it the graph places the ticks itself.
    QCOMPARE(axis.fixedTicks(), axis.number != 16);
}

// The first class whose condition holds, at each boundary of the table; lengths in seconds.
void TestTrendGraphAxis::boundaries_data()
{
    // 1462 days are 126,316,800,000 ms, too many for 32 bits, so the column and the constants
    // below are qint64.
    QTest::addColumn<qint64>("msecs");
    QTest::addColumn<int>("number");
    constexpr qint64 s = 1000;
    constexpr qint64 m = 60 * s;
    constexpr qint64 h = 60 * m;
    constexpr qint64 d = 24 * h;
    // Neighbouring rows straddle a boundary. Lengths count in whole units: 47 hours are one day
    // (class 7), 119 minutes one hour (class 10) and 59 seconds no minute (class 16). With the
    // rounding, 59 min 59.6 s reaches 3600 s, while 59 min 59.4 s stays at 3599 s.
    const QList<std::tuple<const char*, qint64, int>> rows = {
        {"D 1462", 1462 * d, 1}, {"D 1461", 1461 * d, 2}, {"D 731", 731 * d, 2},  {"D 730", 730 * d, 3},
        {"D 365", 365 * d, 3},   {"D 364", 364 * d, 4},   {"D 93", 93 * d, 4},    {"D 92", 92 * d, 5},
        {"D 8", 8 * d, 5},       {"D 7", 7 * d, 6},       {"D 2", 2 * d, 6},      {"D 1 (47 h)", 47 * h, 7},
        {"H 13", 13 * h, 7},     {"H 12", 12 * h, 8},     {"H 9", 9 * h, 8},      {"H 8", 8 * h, 9},
        {"H 2", 2 * h, 9},       {"H 1 (119 min)", 119 * m, 10}, {"H 1", 1 * h, 10}, {"M 59", 59 * m, 11},
        {"M 31", 31 * m, 11},    {"M 30", 30 * m, 12},    {"M 16", 16 * m, 12},   {"M 15", 15 * m, 13},
        {"M 6", 6 * m, 13},      {"M 5", 5 * m, 14},      {"M 4", 4 * m, 14},     {"M 3", 3 * m, 15},
        {"M 1", 1 * m, 15},      {"M 0 (59 s)", 59 * s, 16}, {"zero", 0, 16},      {"negative", -5 * d, 16},
        // Half a second is added before the fraction is dropped.
        {"59 min 59.6 s is an hour", 59 * m + 59600, 10}, {"59 min 59.4 s is not", 59 * m + 59400, 11},
    };
    // The tuple has already made the bare 0 a qint64, as the column requires.
    for (const auto& [name, msecs, number] : rows)
        QTest::newRow(name) << msecs << number;
}

void TestTrendGraphAxis::boundaries()
{
    QFETCH(qint64, msecs);
    // In real seconds, so no summer-time change moves a boundary.
    const QDateTime from = at(2026, 1, 10, 10, 20);
    QTEST(GrafiekTimeAxis::Choose(from, from.addMSecs(msecs)).number, "number");
}

// Ticks start at the aligned begin, not at the given one, and stop before the aligned end, so
// 23:59:59 gets no label.
void TestTrendGraphAxis::ticks_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("years") << at(2020, 6, 15, 12) << at(2024, 6, 20, 12)
                           << QStringList{"01-01-2020 00:00", "01-01-2021 00:00", "01-01-2022 00:00",
                                          "01-01-2023 00:00", "01-01-2024 00:00"};
    QTest::newRow("quarters") << at(2022, 5, 10) << at(2024, 6, 1)
                              << QStringList{"01-01-2022 00:00", "01-04-2022 00:00", "01-07-2022 00:00",
                                             "01-10-2022 00:00", "01-01-2023 00:00", "01-04-2023 00:00",
                                             "01-07-2023 00:00", "01-10-2023 00:00", "01-01-2024 00:00",
                                             "01-04-2024 00:00", "01-07-2024 00:00", "01-10-2024 00:00"};
    QTest::newRow("months") << at(2025, 11, 15, 8) << at(2026, 3, 4, 8)
                            << QStringList{"01-11-2025 00:00", "01-12-2025 00:00", "01-01-2026 00:00",
                                           "01-02-2026 00:00", "01-03-2026 00:00"};
    // Two labels only: the next Sunday, 15 March, lies past the aligned end of 14 March.
    QTest::newRow("weeks") << at(2026, 3, 4, 10, 20) << at(2026, 3, 14, 10, 20)
                           << QStringList{"01-03-2026 00:00", "08-03-2026 00:00"};
    QTest::newRow("12 hours") << at(2026, 3, 4, 10, 20) << at(2026, 3, 6, 18)
                              << QStringList{"04-03-2026 00:00", "04-03-2026 12:00", "05-03-2026 00:00",
                                             "05-03-2026 12:00", "06-03-2026 00:00", "06-03-2026 12:00"};
    // Two hours from 08:10 are aligned to 08:00 until 10:59:59, three full hours of four ticks,
    // hence 12 labels up to 10:45.
    QTest::newRow("15 minutes") << at(2026, 3, 4, 8, 10) << at(2026, 3, 4, 10, 10)
                                << QStringList{"08:00", "08:15", "08:30", "08:45", "09:00", "09:15", "09:30",
                                               "09:45", "10:00", "10:15", "10:30", "10:45"};
    QTest::newRow("15 seconds") << at(2026, 3, 4, 10, 20) << at(2026, 3, 4, 10, 21)
                                << QStringList{"10:20:00", "10:20:15", "10:20:30", "10:20:45", "10:21:00",
                                               "10:21:15", "10:21:30", "10:21:45"};
    // Equal ends give class 16, so no ticks are expected.
    QTest::newRow("chosen by the graph") << at(2026, 3, 4, 10, 20) << at(2026, 3, 4, 10, 20) << QStringList();
}

void TestTrendGraphAxis::ticks()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    const GrafiekTimeAxis axis = GrafiekTimeAxis::Choose(from, to);
    QStringList labels;
    // Formatting with the axis's own labelFormat makes a wrong format fail here too, not just a
    // wrong tick.
    for (const QDateTime& t : axis.Ticks())
        labels << t.toString(axis.labelFormat);
    QTEST(labels, "labels");
}

// Supplies main(). The moc file is included after it because the Q_OBJECT class is defined in this
// .cpp; without it the class's meta-object would be missing at link time.
QTEST_MAIN(TestTrendGraphAxis)
#include "tst_trendgraphaxis.moc"
