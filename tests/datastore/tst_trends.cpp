/*
 * Checks storing and reading plot values through PlotsToevoeg, which appends rows and finds the
 * newest time, and PlotsQuery, which walks a selected period. Each test starts on a fresh
 * database, fills it through build() or its own appends, opens a selection and compares the
 * delivered rows as short texts. A query must be opened before it is read, and the read position
 * carries over between reads, moves and deletes, so the order of calls is itself under test. Row
 * counts taken afterwards show what was deleted and what was left alone.
 */
#include "DatabaseFixture.h"

#include "datastore/PlotsQuery.h"
#include "datastore/PlotsToevoeg.h"
#include "datastore/SqlDialect.h"

#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <ctime>

using datastore::PlotsQuery;
using datastore::PlotsToevoeg;

namespace {

// Zero point of the test times, in local time as QDateTime takes it by default. Minutes in the
// expected texts count from here.
const QDateTime kT0(QDate(2024, 2, 1), QTime(12, 0, 0));

// Gives the time a number of whole minutes after kT0, so at(4) is 12:04:00. Because the result has
// no odd seconds, readAll() can turn it back into the same minute.
QDateTime at(int minute)
{
    return kT0.addSecs(60 * minute);
}

// Installation 1: subsystem 1 logs RP:00:01 and RP:00:02 at minutes 0 to 4, subsystem 2 logs
// RP:00:01 at minutes 0 to 4. Installation 2: subsystem 1 RP:00:01 at minutes 0 to 4.
// Installation 3: one value at minute 2. Each value is minute + 100 * installation + 10 *
// subsystem.
bool build(const std::shared_ptr<datastore::DataSource>& db)
{
    // Four series of five minutes plus one single row make 21 rows; the tests that count what is
    // left after deleting start from that number.
    PlotsToevoeg t(db);
    int msgId = 0;
    const struct
    {
        int instal;
        long subsys;
        const char* function;
    } series[] = {{1, 1, "RP:00:01"}, {1, 1, "RP:00:02"}, {1, 2, "RP:00:01"}, {2, 1, "RP:00:01"}};
    for (const auto& s : series) {
        for (int m = 0; m < 5; ++m) {
            // The added quarter is exact in a float, so the value survives the narrowing from
            // double. Minute 4 of installation 1, subsystem 1 gives 4 + 100 + 10 + 0.25 = 114.25.
            if (!t.AddPlot(s.instal, s.subsys, s.function, at(m),
                           float(m + 100 * s.instal + 10 * s.subsys + 0.25), msgId))
                return false;
        }
    }
    // The closing counts as part of the result, so a set that cannot be closed fails the build as
    // a refused row does.
    return t.AddPlot(3, 1, "RP:00:01", at(2), 302.25f, msgId) && t.CloseIfOpen();
}

// One delivered row, with its time reduced to minutes after kT0. The rows are filled by position
// in braces, so the order of the fields matters.
struct Plot
{
    int instal;
    long subsys;
    QString function;
    int minute;
    float value;
};

// Reads from where the query stands until ReadPlot returns false, and gives the rows in the order
// delivered. With keep false the reading also deletes them. The list does not tell an end from a
// failure; callers that need to know compare msgId with 63511 afterwards.
QList<Plot> readAll(PlotsQuery& q, bool keep, int& msgId)
{
    QList<Plot> out;
    int instal = 0;
    long subsys = 0;
    QString function;
    QDateTime time;
    float value = 0;
    // The division drops seconds: a row at 12:04:40 would be shown as minute 4.
    while (q.ReadPlot(instal, subsys, function, time, value, keep, msgId))
        out.append({instal, subsys, function, int(kT0.secsTo(time) / 60), value});
    return out;
}

// The out values of a row as ReadLastPlot gives them.
struct LastPlot
{
    // The defaults matter when a step fails and leaves the row unfilled. The order of the fields
    // is that of the braces in walksThatLeaveTheForwardRead().
    int instal = 0;
    long subsys = 0;
    QString function;
    QDateTime time;
    float value = 0;
};

// Looks up the last row of the open selection without first walking to it. Tests follow it with
// moves, reads and deletes, because it changes where the query stands.
bool readLast(PlotsQuery& q, LastPlot& last, int& msgId)
{
    return q.ReadLastPlot(last.instal, last.subsys, last.function, last.time, last.value, msgId);
}

// Turns rows into texts such as "1/2 RP:00:01 @3": installation, subsystem, function and minute.
// The value is left out, so tests that care about it compare it separately.
QStringList describe(const QList<Plot>& plots)
{
    QStringList out;
    for (const Plot& p : plots)
        out << QStringLiteral("%1/%2 %3 @%4")
                   .arg(p.instal)
                   .arg(p.subsys)
                   .arg(p.function)
                   .arg(p.minute);
    return out;
}

// Counts the stored rows of all installations with a statement of its own, independent of the
// query under test.
int plotCount(const std::shared_ptr<datastore::DataSource>& db)
{
    return DatabaseFixture::value(db, "SELECT COUNT(*) FROM Plots").toInt();
}

} // namespace

// Qt Test calls each slot once per row of its matching _data slot, so the same checks run against
// each backend the fixture adds. The tests share only the fixture and rely on none of the others
// having run.
class TestTrends : public QObject
{
    Q_OBJECT
    DatabaseFixture m_fixture;

private Q_SLOTS:
    void appendAndFindNewest_data() { DatabaseFixture::backendsOnly(); }
    // Follows one appending object through searching, appending, closing and searching again. The
    // time passed to FindLastPlotTime is both the lower bound of the search and the place for the
    // answer, so it is reset before searches that must look from the start.
    void appendAndFindNewest()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        PlotsToevoeg t(db);
        int msgId = 0;
        // A bound one day before the first row, so that finding nothing is due to the empty table
        // and not to the bound.
        QDateTime time = kT0.addDays(-1);
        QVERIFY(!t.FindLastPlotTime(1, 1, "RP:00:01", time, msgId));
        QCOMPARE(msgId, 63511);
        QVERIFY(t.IsOpen());
        // The set left open after finding nothing still appends.
        QVERIFY(t.AddPlot(1, 1, "RP:00:01", at(0), 21.5f, msgId));
        QVERIFY(t.AddPlot(1, 1, "RP:00:01", at(3), -4.125f, msgId));
        QVERIFY(t.AddPlot(1, 1, "", at(9), 1.0f, msgId)); // no function address: stored NULL
        QVERIFY(t.AddPlot(1, 2, "RP:00:01", at(8), 1.0f, msgId));
        // Goes round AddPlot to store an empty text as function, where AddPlot stores NULL. Both
        // rows are later than minute 3, so a search that mixed them in with RP:00:01 would answer
        // minute 9 or 10.
        QVERIFY(DatabaseFixture::exec(db,
                                      "INSERT INTO Plots (InstalNr, SubSysNr, Functie, Tijdstip, "
                                      "Waarde) VALUES (?, ?, ?, ?, ?)",
                                      {1, 1, QString(""), at(10), 2.0}));
        QVERIFY(t.CloseIfOpen());
        QVERIFY(!t.IsOpen());
        // Closing a set that is already closed counts as success, so callers need not ask IsOpen()
        // first.
        QVERIFY(t.CloseIfOpen());
        QCOMPARE(
            DatabaseFixture::value(db, "SELECT COUNT(*) FROM Plots WHERE Functie IS NULL").toInt(),
            1);

        time = kT0.addDays(-1);
        QVERIFY(t.FindLastPlotTime(1, 1, "RP:00:01", time, msgId));
        QCOMPARE(time, at(3));
        // The bound is now the newest time itself and is exclusive, so the row at minute 3 is not
        // found again. A failed search leaves the passed time as it was.
        QVERIFY(!t.FindLastPlotTime(1, 1, "RP:00:01", time, msgId)); // nothing after the newest
        QCOMPARE(msgId, 63511);
        QCOMPARE(time, at(3));
        // Per function: another function of the subsystem, and the row without one, have their
        // own newest times.
        time = kT0.addDays(-1);
        QVERIFY(!t.FindLastPlotTime(1, 1, "RP:00:02", time, msgId));
        QCOMPARE(msgId, 63511);
        QCOMPARE(time, kT0.addDays(-1));
        // The failed search before this left the bound at a day before kT0, which is why it is not
        // reset here. Subsystem 2 has its own newest time, minute 8, for the same function.
        QVERIFY(t.FindLastPlotTime(1, 2, "RP:00:01", time, msgId));
        QCOMPARE(time, at(8));
        t.CloseIfOpen();

        // A closed set opens itself for an append and stores it.
        PlotsToevoeg fresh(db);
        // Neither opened nor searched with beforehand. The row is read back while this set is
        // still open, so an append must be visible without closing.
        QVERIFY(fresh.AddPlot(7, 1, "RP:01:00", at(1), 0.1f, msgId));
        const auto row =
            DatabaseFixture::rows(db, "SELECT Waarde, Tijdstip FROM Plots WHERE InstalNr = 7")[0];
        QCOMPARE(row[0].toFloat(), 0.1f);
        QCOMPARE(datastore::SqlDialect::dateFromStorage(row[1]), at(1));
        // Four rows appended through t, one inserted directly and one appended through fresh.
        QCOMPARE(plotCount(db), 6);
    }

    void periodOfOneInstallation_data()
    {
        DatabaseFixture::addBackendColumn();
        // The flag goes to OpenForPeriod. Both values share one set of expected rows, so it may
        // not change what reading forward delivers.
        QTest::addColumn<bool>("stepBack");
        for (QTestData* r : DatabaseFixture::newRows("with step back"))
            *r << true;
        for (QTestData* r : DatabaseFixture::newRows("without step back"))
            *r << false;
    }
    // Reads three periods in turn with one query object: several minutes, a single moment and a
    // stretch without rows. CloseSet comes before each new opening.
    void periodOfOneInstallation()
    {
        QFETCH(QString, backend);
        QFETCH(bool, stepBack);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(build(db));
        PlotsQuery q(db);
        // Set before opening, and still in force when the same object is opened again. It settles
        // the order of rows with equal times, which the second period depends on.
        q.m_strSort = "Tijdstip ASC, SubSysNr ASC, Functie ASC";
        int instal = 2, msgId = 0;
        QVERIFY(
            q.OpenForPeriod(instal, at(1), at(3), PlotsQuery::kInstallation, {}, stepBack, msgId));
        // OpenForPeriod may change the installation number it is given; selecting one installation
        // leaves it alone.
        QCOMPARE(instal, 2);
        // The first read delivers the first row, both ends of the period included.
        QCOMPARE(describe(readAll(q, true, msgId)),
                 (QStringList{"2/1 RP:00:01 @1", "2/1 RP:00:01 @2", "2/1 RP:00:01 @3"}));
        // Shows that the reading stopped because the rows ran out.
        QCOMPARE(msgId, 63511);
        q.CloseSet();

        instal = 1;
        // Begin and end are the same moment, which still selects the rows at that moment since
        // both ends are included.
        QVERIFY(
            q.OpenForPeriod(instal, at(4), at(4), PlotsQuery::kInstallation, {}, stepBack, msgId));
        const QList<Plot> plots = readAll(q, true, msgId);
        QCOMPARE(describe(plots),
                 (QStringList{"1/1 RP:00:01 @4", "1/1 RP:00:02 @4", "1/2 RP:00:01 @4"}));
        QCOMPARE(plots[0].value, 114.25f);
        q.CloseSet();

        // An empty period is no error.
        msgId = 4711;
        // The odd number put in msgId beforehand must still be there: an empty period returns
        // false without setting a message and leaves the query closed.
        QVERIFY(!q.OpenForPeriod(instal, at(10), at(20), PlotsQuery::kInstallation, {}, stepBack,
                                 msgId));
        QCOMPARE(msgId, 4711);
        QVERIFY(!q.IsOpen());
    }

    void periodOfInstallationsAbove_data() { DatabaseFixture::backendsOnly(); }
    void periodOfInstallationsAbove()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(build(db));
        PlotsQuery q(db);
        int instal = 1, msgId = 0;
        // The given number is an exclusive lower limit: installation 1 has three rows at minute 2
        // and none of them may appear. The variable comes back as 2, the installation of the first
        // row delivered.
        QVERIFY(q.OpenForPeriod(instal, at(2), at(2), PlotsQuery::kInstallationsAbove, {}, false,
                                msgId));
        QCOMPARE(instal, 2);
        const QList<Plot> plots = readAll(q, true, msgId);
        QCOMPARE(plots.size(), 2);
        QCOMPARE(plots[0].instal, 2);
        QCOMPARE(plots[1].instal, 3);
    }

    void functionList_data()
    {
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<QStringList>("expected");
        // Adds one case per backend under the same name, with the list to ask for and the rows to
        // expect.
        const auto row = [](const char* name, const QStringList& functions,
                            const QStringList& expected) {
            for (QTestData* r : DatabaseFixture::newRows(name))
                *r << functions << expected;
        };
        // An address without a prefix matches in both subsystems. Times ascend, while within one
        // time RP:00:02 comes before RP:00:01.
        row("every subsystem, equal times by address descending", {"RP:00:01", "RP:00:02"},
            {"1/1 RP:00:02 @3", "1/1 RP:00:01 @3", "1/2 RP:00:01 @3", "1/1 RP:00:02 @4",
             "1/1 RP:00:01 @4", "1/2 RP:00:01 @4"});
        // Two digits in front of the address limit that entry to one subsystem.
        row("subsystem prefix", {"02RP:00:01"}, {"1/2 RP:00:01 @3", "1/2 RP:00:01 @4"});
        // The prefix applies to its own entry only, so RP:00:01 of subsystem 2 is missing while
        // RP:00:02 is asked for in any subsystem.
        row("prefix and plain", {"01RP:00:01", "RP:00:02"},
            {"1/1 RP:00:02 @3", "1/1 RP:00:01 @3", "1/1 RP:00:02 @4", "1/1 RP:00:01 @4"});
        // RP:00:02 has rows in this period, so its absence shows that entries after an empty one
        // are ignored.
        row("list ends at the first empty entry", {"02RP:00:01", "", "RP:00:02"},
            {"1/2 RP:00:01 @3", "1/2 RP:00:01 @4"});
        // The quote has to be treated as part of the address. The test also demands an empty
        // lastError(), so a broken statement would not pass as finding nothing.
        row("quote matches nothing", {"RP:00:01'--"}, {});
        // No functions means no rows, not a selection without a restriction on function.
        row("empty list selects nothing", {}, {});
        row("empty first entry selects nothing", {"", "RP:00:01"}, {});
    }
    void functionList()
    {
        QFETCH(QString, backend);
        QFETCH(QStringList, functions);
        QFETCH(QStringList, expected);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(build(db));
        PlotsQuery q(db);
        int instal = 1, msgId = 0;
        const bool found = q.OpenForPeriod(instal, at(3), at(4), PlotsQuery::kFunctionList,
                                           functions, true, msgId);
        // OpenForPeriod returns false both for an empty selection and for an error; the error text
        // tells them apart.
        QVERIFY2(q.lastError().isEmpty(), qPrintable(q.lastError()));
        QCOMPARE(msgId, 0);
        QCOMPARE(found, !expected.isEmpty());
        QCOMPARE(q.IsOpen(), found);
        if (found)
            QCOMPARE(describe(readAll(q, true, msgId)), expected);
    }

    void readingWithoutKeepDeletes_data() { DatabaseFixture::backendsOnly(); }
    // Reads five of the 21 rows with keep false. All five must still arrive in order, so deleting
    // a row may not make the walk skip the one after it.
    void readingWithoutKeepDeletes()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(build(db));
        QCOMPARE(plotCount(db), 21);
        PlotsQuery q(db);
        int instal = 1, msgId = 0;
        QVERIFY(q.OpenForPeriod(instal, at(0), at(4), PlotsQuery::kFunctionList, {"01RP:00:01"},
                                false, msgId));
        const QList<Plot> plots = readAll(q, false, msgId);
        QCOMPARE(plots.size(), 5);
        for (int m = 0; m < 5; ++m)
            QCOMPARE(plots[m].minute, m);
        QCOMPARE(msgId, 63511);
        q.CloseSet();
        QCOMPARE(plotCount(db), 16);
        // Together with the count of 16 this shows that exactly the selected rows went, and that
        // RP:00:01 of subsystem 2 stayed.
        QCOMPARE(
            DatabaseFixture::value(
                db,
                "SELECT COUNT(*) FROM Plots WHERE InstalNr = 1 AND SubSysNr = 1 AND Functie = ?",
                {QString("RP:00:01")})
                .toInt(),
            0);
        QVERIFY(!q.OpenForPeriod(instal, at(0), at(4), PlotsQuery::kFunctionList, {"01RP:00:01"},
                                 false, msgId));
    }

    // Times of one hour, in zones with summer time, read back as they were stored: the hour
    // the clock skips, the hour it repeats (in whole and half hours), and an hour of no change.
    void timesAroundClockChangesReadAsStored_data()
    {
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QStringList>("times");
        const struct
        {
            const char* name;
            const char* zone;
            QStringList times;
        } cases[] = {
            {"summer time begins", "Europe/Amsterdam",
             {"2024-03-31 00:59:59", "2024-03-31 01:00:00", "2024-03-31 01:30:00", "2024-03-31 01:59:59",
              "2024-03-31 03:00:00", "2024-03-31 03:00:01", "2024-03-31 03:45:00", "2024-03-31 04:10:00"}},
            {"summer time ends", "Europe/Amsterdam",
             {"2024-10-27 00:30:00", "2024-10-27 01:00:00", "2024-10-27 01:59:59", "2024-10-27 02:00:00",
              "2024-10-27 02:15:00", "2024-10-27 02:59:59", "2024-10-27 03:00:00", "2024-10-27 03:20:00",
              "2024-10-27 04:00:00", "2024-10-27 04:30:00"}},
            {"no change", "Europe/Amsterdam",
             {"2024-06-01 12:00:00", "2024-06-01 12:00:01", "2024-06-01 12:30:15", "2024-06-01 12:59:59",
              "2024-06-01 13:00:00", "2024-06-01 13:07:00"}},
            {"half an hour skipped", "Australia/Lord_Howe",
             {"2024-10-06 01:30:00", "2024-10-06 01:59:59", "2024-10-06 02:30:00", "2024-10-06 02:40:00",
              "2024-10-06 02:59:59", "2024-10-06 03:00:00", "2024-10-06 03:10:00"}},
            {"half an hour repeated", "Australia/Lord_Howe",
             {"2024-04-07 00:30:00", "2024-04-07 01:00:00", "2024-04-07 01:20:00", "2024-04-07 01:45:00",
              "2024-04-07 01:59:59", "2024-04-07 02:00:00", "2024-04-07 02:30:00"}},
        };
        for (const auto& c : cases) {
            for (QTestData* r : DatabaseFixture::newRows(c.name))
                *r << QByteArray(c.zone) << c.times;
        }
    }
    void timesAroundClockChangesReadAsStored()
    {
        QFETCH(QString, backend);
        QFETCH(QByteArray, zone);
        QFETCH(QStringList, times);
        if (!QFile::exists("/usr/share/zoneinfo/" + zone))
            QSKIP("no zone data");
        // An empty TZ and a missing one read alike here, so whether it was set is kept apart in
        // order to restore the right state.
        const QByteArray before = qgetenv("TZ");
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        // Made before the zone is changed, so that it also runs when a check fails and returns
        // early. Being declared first it is destroyed last, after the database objects have
        // finished in the test's zone.
        const auto restore = qScopeGuard([&] {
            if (hadZone)
                qputenv("TZ", before);
            else
                qunsetenv("TZ");
            tzset();
        });
        qputenv("TZ", zone);
        // The C library takes over a changed TZ on this call. It comes before the database is made
        // and before the texts are turned into times, so that both use the new zone.
        tzset();
        FRESH_DATABASE(db, m_fixture, backend);
        QList<QDateTime> stored;
        PlotsToevoeg t(db);
        int msgId = 0;
        for (const QString& text : times) {
            stored << QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss");
            QVERIFY(t.AddPlot(1, 1, "RP:00:01", stored.last(), 1.0f, msgId));
        }
        QVERIFY(t.CloseIfOpen());
        PlotsQuery q(db);
        int instal = 1;
        QVERIFY(q.OpenForPeriod(instal, stored.first(), stored.last(), PlotsQuery::kInstallation, {}, true,
                                msgId));
        long subsys = 0;
        QString function;
        QDateTime time;
        float value = 0;
        QStringList read;
        for (int i = 0; q.ReadPlot(instal, subsys, function, time, value, true, msgId); ++i) {
            read << time.toString("yyyy-MM-dd HH:mm:ss");
            // Stops on a surplus row before the list is indexed past its end. Rows that are
            // missing are caught by comparing the whole lists after the loop.
            QVERIFY(i < stored.size());
            QCOMPARE(time, stored[i]);
            // Equality of two QDateTime values concerns the moment; the offset also fixes how it
            // is shown locally. In Amsterdam 02:15 on the autumn day is 7200 seconds ahead of UTC
            // the first time and 3600 the second.
            QCOMPARE(time.offsetFromUtc(), stored[i].offsetFromUtc());
        }
        QCOMPARE(read, times);
    }

    // The last row of a list lies before later rows of functions not on it.
    void lastPlotOfAFunctionList_data() { DatabaseFixture::backendsOnly(); }
    void lastPlotOfAFunctionList()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(build(db));
        int msgId = 0;
        PlotsToevoeg later(db);
        // Both extra rows fall inside the period opened below. This one shares only the subsystem
        // with the listed entry, the next one only the function, so a lookup that checks half of
        // the entry would return one of them.
        QVERIFY(later.AddPlot(1, 2, "RP:00:09", at(4).addSecs(30), 1.0f, msgId));
        QVERIFY(later.AddPlot(1, 1, "RP:00:01", at(4).addSecs(40), 2.0f, msgId));
        QVERIFY(later.CloseIfOpen());
        PlotsQuery q(db);
        int instal = 1;
        LastPlot last;
        QVERIFY(q.OpenForPeriod(instal, at(0), at(5), PlotsQuery::kFunctionList, {"02RP:00:01"}, true, msgId));
        QVERIFY(readLast(q, last, msgId));
        QCOMPARE(last.subsys, 2L);
        QCOMPARE(last.function, QString("RP:00:01"));
        QCOMPARE(last.time, at(4));
        // Minute 4 of installation 1, subsystem 2: 4 + 100 + 20 + 0.25.
        QCOMPARE(last.value, 124.25f);
        q.CloseSet();
        // Opened anew, the walk begins at the first row again; the lookup has left nothing behind
        // that shortens it.
        QVERIFY(q.OpenForPeriod(instal, at(0), at(5), PlotsQuery::kFunctionList, {"02RP:00:01"}, true, msgId));
        QCOMPARE(describe(readAll(q, true, msgId)),
                 QStringList({"1/2 RP:00:01 @0", "1/2 RP:00:01 @1", "1/2 RP:00:01 @2", "1/2 RP:00:01 @3",
                              "1/2 RP:00:01 @4"}));
    }

    // After the last row was looked up, a walk from the first row still ends on it.
    void walkAfterTheLastPlot_data() { DatabaseFixture::backendsOnly(); }
    void walkAfterTheLastPlot()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(build(db));
        PlotsQuery q(db);
        int instal = 2, msgId = 0;
        LastPlot last;
        QVERIFY(q.OpenForPeriod(instal, at(0), at(4), PlotsQuery::kInstallation, {}, true, msgId));
        QVERIFY(readLast(q, last, msgId));
        QCOMPARE(last.time, at(4));
        // MoveFirst puts the row in the query's members and stands on it. The next ReadPlot
        // therefore delivers minute 1, unlike the first read after opening, which delivers the
        // first row itself.
        QVERIFY(q.MoveFirst());
        QCOMPARE(q.m_Tijdstip, at(0));
        QCOMPARE(describe(readAll(q, true, msgId)),
                 QStringList({"2/1 RP:00:01 @1", "2/1 RP:00:01 @2", "2/1 RP:00:01 @3", "2/1 RP:00:01 @4"}));
    }

    // A walk that reads forward and then turns back, looks up the last row or deletes: every
    // step sees the rows of the selection as a walk over all of them would. Steps: r reads
    // with keep, d reads without, l reads the last row, p and f move back and to the first,
    // D2 deletes the two rows delivered before the one the walk stands on.
    void walksThatLeaveTheForwardRead_data()
    {
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<int>("left");
        const auto row = [](const char* name, const QString& steps, const QStringList& seen, int left) {
            for (QTestData* r : DatabaseFixture::newRows(name))
                *r << steps << seen << left;
        };
        // The selection holds six rows in this order: 02@0, 01@0, 02@1, 01@1, 02@2, 01@2. Three
        // reads end on 02@1, two steps back reach 02@0, and the next read gives 01@0 again.
        row("back after reading", "r r r p p r", {"02@0", "01@0", "02@1", "01@0", "02@0", "01@0"}, 21);
        row("first after reading", "r r r f r", {"02@0", "01@0", "02@1", "02@0", "01@0"}, 21);
        // The read after the last row fails and leaves the walk behind it, so one step back lands
        // on that last row again.
        row("past the last row and back", "r l r p", {"02@0", "01@2", "-", "01@2"}, 21);
        // The first D2 stands on 02@1 and removes both rows of minute 0. The last stands past the
        // end and removes both rows of minute 2. Six rows gone leaves 15.
        row("deleted group by group", "r r r D2 r r D2 r r D2",
            {"02@0", "01@0", "02@1", "ok", "01@1", "02@2", "ok", "01@2", "-", "ok"}, 15);
        // Only the two rows read with d disappear, 02@1 and 01@1; the rows read earlier with keep
        // stay.
        row("deleted while read after reading", "r r d d r", {"02@0", "01@0", "02@1", "01@1", "02@2"}, 19);
        // Nothing was delivered before the row the walk stands on, so the delete removes nothing,
        // still succeeds and does not disturb the next read.
        row("more to delete than was read", "r D2 r", {"02@0", "ok", "01@0"}, 21);
    }
    void walksThatLeaveTheForwardRead()
    {
        QFETCH(QString, backend);
        QFETCH(QString, steps);
        QFETCH(QStringList, seen);
        QFETCH(int, left);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(build(db));
        PlotsQuery q(db);
        int instal = 1, msgId = 0;
        QVERIFY(q.OpenForPeriod(instal, at(0), at(2), PlotsQuery::kFunctionList, {"01RP:00:01", "RP:00:02"}, true,
                                msgId));
        // Shows a row as the last two characters of its function and the minute. A row of another
        // subsystem becomes a question mark, since it could otherwise pass for one of subsystem 1.
        const auto shown = [](long subsys, const QString& function, const QDateTime& time) {
            return subsys == 1 ? function.right(2) + QLatin1Char('@') + QString::number(kT0.secsTo(time) / 60)
                               : QStringLiteral("?");
        };
        QStringList out;
        for (const QString& step : steps.split(QLatin1Char(' '))) {
            LastPlot p;
            bool ok = false;
            if (step == "r" || step == "d")
                ok = q.ReadPlot(p.instal, p.subsys, p.function, p.time, p.value, step == "r", msgId);
            else if (step == "l")
                ok = readLast(q, p, msgId);
            else if (step == "D2")
                ok = q.DeleteDelivered(2, msgId);
            else
                ok = step == "p" ? q.MovePrev() : q.MoveFirst();
            // The moves return no row through arguments, so it is copied from the query's members.
            // After a failed move the copy goes unused, because the step is noted as "-".
            if (step == "p" || step == "f")
                p = {q.m_InstalNr, q.m_SubSysNr, q.m_Functie, q.m_Tijdstip, q.m_Waarde};
            out << (!ok ? QStringLiteral("-") : step == "D2" ? QStringLiteral("ok") : shown(p.subsys, p.function, p.time));
        }
        QCOMPARE(out, seen);
        q.CloseSet();
        QCOMPARE(plotCount(db), left);
    }

    // A time at which 200 subsystems logged three functions, between two ordinary times: the
    // walk of a function list holds the whole group, delivers each row once with the addresses
    // descending, and hands the rest of the group to the snapshot when it deletes in the middle
    // of it. Rows read before DeleteDelivered(2) (0: no delete), keep or not, rows left.
    void largeGroupOfEqualTimes_data()
    {
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<int>("readBeforeDelete");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<int>("left");
        const auto row = [](const char* name, int readBeforeDelete, bool keep, int left) {
            for (QTestData* r : DatabaseFixture::newRows(name))
                *r << readBeforeDelete << keep << left;
        };
        // The 603 rows are one at minute 0, 600 in the group, one with an address not listed and
        // one at minute 2.
        row("read whole", 0, true, 603);
        // After 301 reads the walk stands at index 300, halfway through the 200 rows of RP:00:02,
        // with part of the group still to come.
        row("delivered rows deleted in the middle of the group", 301, true, 601);
        // After three reads the walk stands on the second row of the group, so the two before it
        // are the row of minute 0 and the first of the group.
        row("delivered rows deleted back into the time before", 3, true, 601);
        row("each deleted as read", 0, false, 1); // the address not listed stays
    }
    void largeGroupOfEqualTimes()
    {
        QFETCH(QString, backend);
        QFETCH(int, readBeforeDelete);
        QFETCH(bool, keep);
        QFETCH(int, left);
        FRESH_DATABASE(db, m_fixture, backend);
        // Neither ascending nor descending, so the expected order cannot come from the list
        // itself.
        const QStringList functions{"RP:00:01", "RP:00:03", "RP:00:02"};
        {
            PlotsToevoeg t(db);
            int msgId = 0;
            QVERIFY(t.AddPlot(1, 1, "RP:00:01", at(0), 1.0f, msgId));
            // Stored in address order, so that the walk turns every group round.
            for (long subsys = 1; subsys <= 200; ++subsys) {
                for (const char* f : {"RP:00:01", "RP:00:02", "RP:00:03"})
                    QVERIFY(t.AddPlot(1, subsys, f, at(1), float(subsys), msgId));
            }
            // It has the same time as the group, so the time alone does not keep it out.
            QVERIFY(t.AddPlot(1, 7, "RP:00:04", at(1), 7.0f, msgId)); // not listed
            QVERIFY(t.AddPlot(1, 2, "RP:00:02", at(2), 2.0f, msgId));
            QVERIFY(t.CloseIfOpen());
        }
        PlotsQuery q(db);
        int instal = 1, msgId = 0;
        QVERIFY(q.OpenForPeriod(instal, at(0), at(2), PlotsQuery::kFunctionList, functions, true, msgId));
        QList<Plot> plots;
        // Reads one row, adds it to the list and tells whether there was one. Both loops below use
        // it, so plots holds the whole walk across the delete.
        const auto readOne = [&] {
            Plot p{0, 0, QString(), 0, 0};
            QDateTime time;
            if (!q.ReadPlot(p.instal, p.subsys, p.function, time, p.value, keep, msgId))
                return false;
            p.minute = int(kT0.secsTo(time) / 60);
            plots << p;
            return true;
        };
        // The count is tested first, so no row beyond the wanted number is read. With 0 this loop
        // reads nothing and the delete is skipped.
        while (plots.size() < readBeforeDelete && readOne()) {
        }
        if (readBeforeDelete > 0)
            QVERIFY(q.DeleteDelivered(2, msgId));
        while (readOne()) {
        }
        QCOMPARE(msgId, 63511);
        q.CloseSet();

        // The listed rows, each counted once: the delete halfway neither loses rows still to come
        // nor brings back delivered ones.
        QCOMPARE(plots.size(), 602);
        QCOMPARE(describe(plots.mid(0, 1)), QStringList({"1/1 RP:00:01 @0"}));
        QCOMPARE(describe(plots.mid(601)), QStringList({"1/2 RP:00:02 @2"}));
        QSet<QString> seen;
        for (qsizetype i = 1; i <= 600; ++i) {
            const Plot& p = plots[i];
            QCOMPARE(p.minute, 1);
            // 200 of each address, the highest first.
            QCOMPARE(p.function, QStringLiteral("RP:00:0%1").arg(3 - (i - 1) / 200));
            QCOMPARE(p.value, float(p.subsys));
            seen.insert(QStringLiteral("%1 %2").arg(p.subsys).arg(p.function));
        }
        // Subsystem and function together identify a row of the group, so 600 different texts rule
        // out repeats. The order of the subsystems within one address is left open.
        QCOMPARE(seen.size(), 600);
        QCOMPARE(plotCount(db), left);
        if (readBeforeDelete > 0) {
            // The two rows delivered before the one the walk stood on are the ones gone.
            const auto stored = [&](const Plot& p) {
                // Subsystem, function and time together match at most one row in this data, so the
                // answer is 1 or 0. The minute is enough to rebuild the time, as these rows lie on
                // whole minutes.
                return DatabaseFixture::value(db,
                                              "SELECT COUNT(*) FROM Plots WHERE SubSysNr = ? AND Functie = ?"
                                              " AND Tijdstip = ?",
                                              {int(p.subsys), p.function,
                                               datastore::SqlDialect::dateToStorage(at(p.minute))})
                    .toInt();
            };
            // With 301 rows read, indexes 298 and 299 are gone, while 300, where the walk stood,
            // and 301, the next one, remain.
            QCOMPARE(stored(plots[readBeforeDelete - 3]), 0);
            QCOMPARE(stored(plots[readBeforeDelete - 2]), 0);
            QCOMPARE(stored(plots[readBeforeDelete - 1]), 1);
            QCOMPARE(stored(plots[readBeforeDelete]), 1);
        }
    }

    // The last row looked up while it was already read as the first of the next time: a walk
    // from the first row still delivers it once.
    void lastPlotReadAheadComesOnce_data() { DatabaseFixture::backendsOnly(); }
    void lastPlotReadAheadComesOnce()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(build(db));
        PlotsQuery q(db);
        int instal = 1, msgId = 0;
        LastPlot last;
        // Only two rows are selected, minutes 0 and 1, so the last row is also the first one of
        // the next time.
        QVERIFY(q.OpenForPeriod(instal, at(0), at(1), PlotsQuery::kFunctionList, {"01RP:00:01"}, true, msgId));
        QVERIFY(readLast(q, last, msgId));
        QCOMPARE(last.time, at(1));
        QVERIFY(q.MoveFirst());
        QCOMPARE(q.m_Tijdstip, at(0));
        // Standing on minute 0, the walk has one row left; a row kept from the lookup and then
        // read again would show up twice.
        QCOMPARE(describe(readAll(q, true, msgId)), QStringList({"1/1 RP:00:01 @1"}));
    }

    void lastPlotAndDeleteAndMoveNext_data() { DatabaseFixture::backendsOnly(); }
    void lastPlotAndDeleteAndMoveNext()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(build(db));
        PlotsQuery q(db);
        int instal = 2, msgId = 0;
        LastPlot last;
        QVERIFY(q.OpenForPeriod(instal, at(0), at(4), PlotsQuery::kFunctionList, {"RP:00:01"}, true,
                                msgId));
        QVERIFY(readLast(q, last, msgId));
        QCOMPARE(last.time, at(4));
        // Minute 4 of installation 2, subsystem 1, 214.25 in all.
        QCOMPARE(last.value, 204.0f + 10.25f);
        // Deletes the row found by the lookup. It succeeds although no row follows; the next call
        // has no row to stand on, returns false and deletes nothing, so four of the five rows
        // remain.
        QVERIFY(q.DeleteAndMoveNext(msgId)); // the last one
        QVERIFY(!q.DeleteAndMoveNext(msgId));
        QCOMPARE(msgId, 63511);
        QCOMPARE(
            DatabaseFixture::value(db, "SELECT COUNT(*) FROM Plots WHERE InstalNr = 2").toInt(), 4);
        q.CloseSet();
    }
};

// Runs the tests on a QCoreApplication, without a display. The include after it is needed because
// a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestTrends)
#include "tst_trends.moc"
