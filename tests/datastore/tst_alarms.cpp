/*
 * Tests how AlarmenTabel stores received alarms, counts and walks the unprinted ones, marks them
 * printed and acknowledges them, and how a caller of hisalrm_db avoids storing a history alarm
 * twice. A walk begins with FirstUnprinted, can mark the current row with MarkPrinted, goes on
 * with NextUnprinted and ends with CloseIfOpen; it runs from the newest alarm to the oldest. The
 * helpers add() and unprintedWalk() hold these calls for the tests.
 */
#include "DatabaseFixture.h"

#include "datastore/AlarmenTabel.h"
#include "datastore/hisalrm_db.h"
#include "platform/Clock.h"

#include <QTest>

using datastore::AlarmenTabel;

namespace {

// The two times lie 32 seconds apart, so swapped columns would show in the comparisons.
const QDateTime kBrixor(QDate(2024, 3, 1), QTime(8, 15, 30));
const QDateTime kReceived(QDate(2024, 3, 1), QTime(8, 16, 2));

// Only the function and the printed flag vary. The description is made from the function, so "C"
// must come back with "Omschrijving C".
bool add(AlarmenTabel& t, const QString& function, long& id, int& msgId, bool printed = false)
{
    return t.AddAlarm(4, function, "Omschrijving " + function, "Opkomend", 2, false, printed,
                      QDateTime(), kBrixor, kReceived, id, msgId);
}

// Gives the functions in the order of the walk. The row is copied into alarm while t stays on it,
// so MarkPrinted on t marks the row just read. After a complete walk msgId holds the number set by
// the call that ended it, since CloseIfOpen does not touch it.
QStringList unprintedWalk(AlarmenTabel& t, int& msgId, bool mark)
{
    QStringList out;
    AlarmenTabel alarm;
    for (bool on = t.FirstUnprinted(alarm, msgId); on; on = t.NextUnprinted(alarm, msgId)) {
        out << alarm.m_AlFunctie;
        if (mark && !t.MarkPrinted(msgId))
            return {"mark failed"};
    }
    t.CloseIfOpen();
    return out;
}

} // namespace

class TestAlarms : public QObject
{
    Q_OBJECT
    DatabaseFixture m_fixture;

private Q_SLOTS:
    void addReturnsOwnIdWhileAnotherConnectionAdds_data() { DatabaseFixture::backendsOnly(); }
    void addReturnsOwnIdWhileAnotherConnectionAdds()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        // Two objects add in turn, so each must get the id of its own row and not the one the
        // other has just added.
        AlarmenTabel reception(db), other(db);
        long ids[4] = {};
        int msgId = 0;
        QVERIFY(add(reception, "KL:00:01", ids[0], msgId));
        QVERIFY(add(other, "KL:00:02", ids[1], msgId));
        QVERIFY(add(reception, "KL:00:03", ids[2], msgId));
        // A row with a higher id of its own comes in from elsewhere; the next id is still ours.
        QVERIFY(DatabaseFixture::exec(
            db, "INSERT INTO Alarmen (OntvangenAlarmID, AlFunctie) VALUES (?, ?)",
            {9000, "elders"}));
        QVERIFY(add(reception, "KL:00:04", ids[3], msgId));
        QVERIFY(ids[0] < ids[1] && ids[1] < ids[2] && ids[2] < ids[3]);
        // The highest id in the table is now 9000, so the next is 9000 + 1. A counter kept in
        // reception would have gone on from its own last id.
        QCOMPARE(ids[3], 9001L);
        // The function ends in i + 1: ids[2] must lead to "KL:00:03". An id that belonged to
        // another alarm would bring back another text.
        for (int i = 0; i < 4; ++i) {
            const auto row =
                DatabaseFixture::rows(db,
                                      "SELECT AlFunctie, AlBrixorDatumTijd, AlUitgemeld, "
                                      "AlUitmeldDatumTijd, AlBevestDatumTijd "
                                      "FROM Alarmen WHERE OntvangenAlarmID = ?",
                                      {qlonglong(ids[i])})[0];
            QCOMPARE(row[0].toString(), QStringLiteral("KL:00:0%1").arg(i + 1));
            QCOMPARE(datastore::SqlDialect::dateFromStorage(row[1]), kBrixor);
            QVERIFY(!row[2].toBool()); // a flag is never NULL: not signed off
            // The alarm was added with an invalid QDateTime and has not been acknowledged; both
            // dates must be NULL and not some default date.
            QVERIFY(row[3].isNull());
            QVERIFY(row[4].isNull());
        }
    }

    void countUnprinted_data()
    {
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<int>("waiting");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("count");
        for (QTestData* r : DatabaseFixture::newRows("five, at most three"))
            *r << 5 << 3 << 3;
        for (QTestData* r : DatabaseFixture::newRows("two, at most three"))
            *r << 2 << 3 << 2;
        // The limit does not hold back the first row: with a maximum of 0, one waiting alarm still
        // counts as 1.
        for (QTestData* r : DatabaseFixture::newRows("one, at most zero"))
            *r << 1 << 0 << 1;
        for (QTestData* r : DatabaseFixture::newRows("none"))
            *r << 0 << 3 << 0;
    }
    void countUnprinted()
    {
        QFETCH(QString, backend);
        QFETCH(int, waiting);
        QFETCH(int, maximum);
        QFETCH(int, count);
        FRESH_DATABASE(db, m_fixture, backend);
        AlarmenTabel t(db);
        long id = 0;
        int msgId = 0;
        // One alarm that is already printed is there in each case. If it were counted, "two, at
        // most three" would give 3 instead of 2.
        QVERIFY(add(t, "printed", id, msgId, true));
        for (int i = 0; i < waiting; ++i)
            QVERIFY(add(t, QString::number(i), id, msgId));
        // Starts at -1, so the 0 expected when nothing waits must have been written by the call.
        int got = -1;
        // The result tells whether any alarm waits: with none it is false, the count is 0 and
        // msgId is set.
        QCOMPARE(t.CountUnprinted(got, maximum, msgId), waiting > 0);
        QCOMPARE(got, count);
        if (!waiting)
            QCOMPARE(msgId, 63549);
        QVERIFY(!t.IsOpen());
    }

    void unprintedWalkMarksOnlyWhatWasPrinted_data() { DatabaseFixture::backendsOnly(); }
    void unprintedWalkMarksOnlyWhatWasPrinted()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        AlarmenTabel t(db);
        long id = 0;
        int msgId = 0;
        for (const char* f : {"A", "B", "C"})
            QVERIFY(add(t, f, id, msgId));

        // A print-out that failed marks nothing: the next batch finds them all again.
        QCOMPARE(unprintedWalk(t, msgId, false), (QStringList{"C", "B", "A"}));
        // A walk that runs out of rows ends with this number; 63549, further down, comes when
        // there is no row to start with.
        QCOMPARE(msgId, 63547);
        QCOMPARE(unprintedWalk(t, msgId, false), (QStringList{"C", "B", "A"}));

        // A fresh object walks newest first too.
        AlarmenTabel later(db);
        // Has no data source: it only receives the fields of the row that later stands on.
        AlarmenTabel alarm;
        QVERIFY(later.FirstUnprinted(alarm, msgId));
        QCOMPARE(alarm.m_AlFunctie, QString("C"));
        QCOMPARE(alarm.m_AlOmschijving, QString("Omschrijving C"));
        QCOMPARE(alarm.m_AlFlank, QString("Opkomend"));
        QCOMPARE(alarm.m_AlPrio, 2L);
        QCOMPARE(alarm.m_AlBrixorDatumTijd, kBrixor);
        QCOMPARE(alarm.m_AlOntvangstDatumTijd, kReceived);
        QVERIFY(!alarm.m_AlDirectGeprint);
        QCOMPARE(alarm.m_OntvangenAlarmID, 0L); // the id is not copied
        // Called on later, which still stands on the row; alarm could not name it, as its id is 0.
        QVERIFY(later.MarkPrinted(msgId));      // C printed
        later.CloseIfOpen();

        // C was marked through the other object, so B and A are left. Marking B during the walk
        // must not keep it from reaching A.
        QCOMPARE(unprintedWalk(t, msgId, true), (QStringList{"B", "A"}));
        QVERIFY(!t.FirstUnprinted(alarm, msgId));
        QCOMPARE(msgId, 63549);
        // C from the single mark, B and A from the walk.
        QCOMPARE(DatabaseFixture::value(
                     db, "SELECT COUNT(*) FROM Alarmen WHERE AlDirectGeprint = ?", {true})
                     .toInt(),
                 3);
    }

    void acknowledge_data() { DatabaseFixture::backendsOnly(); }
    void acknowledge()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        AlarmenTabel t(db);
        long id = 0;
        int msgId = 0;
        QVERIFY(add(t, "A", id, msgId));
        // The offset is static and so shared by the whole program; it is set here so that the test
        // does not depend on what ran before.
        platform::Clock::setOffsetSeconds(0);
        const QDateTime before = platform::Clock::now().addSecs(-1);
        QVERIFY(t.AcknowledgeAlarm(id, msgId));
        const auto row = DatabaseFixture::rows(
            db, "SELECT AlBevestiging, AlBevestDatumTijd FROM Alarmen WHERE OntvangenAlarmID = ?",
            {qlonglong(id)})[0];
        QVERIFY(row[0].toBool());
        const QDateTime when = datastore::SqlDialect::dateFromStorage(row[1]);
        QVERIFY(when >= before && when <= platform::Clock::now().addSecs(1));
        // The table holds one alarm, so id + 100 matches nothing and the call must fail.
        QVERIFY(!t.AcknowledgeAlarm(id + 100, msgId));
        QCOMPARE(msgId, 63549);
    }

    // The history view stores an alarm fetched twice once.
    void historicalAlarmStoredOnce_data() { DatabaseFixture::backendsOnly(); }
    void historicalAlarmStoredOnce()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        // Looks the alarm up by installation, time and function, and adds it only when the set is
        // empty. The values are bound to the question marks, so the quote in "KL:00:01'" below is
        // plain data and cannot end the SQL text.
        const auto store = [&](const QString& function, long unixTime) {
            datastore::hisalrm_db set(db);
            set.setFilter("InstalNr = ? AND HisAlUnixTijd = ? AND HisAlFunctie = ?",
                          {5, qlonglong(unixTime), function});
            if (!set.Open())
                return false;
            // Already stored: true without writing. The result therefore does not tell whether a
            // row was added, which is why the test counts them at the end.
            if (!set.IsEOF())
                return true;
            if (!set.AddNew())
                return false;
            set.m_InstalNr = 5;
            set.m_HisAlUnixTijd = unixTime;
            set.m_HisAlFunctie = function;
            set.m_HisAlFlank = "Afvallend";
            set.m_HisAlDatumTijd = "01-03-24 08:15";
            return set.Update();
        };
        QVERIFY(store("KL:00:01", 1709280900));
        QVERIFY(store("KL:00:01", 1709280900));
        QVERIFY(store("KL:00:01'", 1709280900));
        QVERIFY(store("KL:00:01", 1709280901));
        // Four calls, three rows: the second repeats the first, the third differs by the quote and
        // the fourth by one second.
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM [Historische Alarmen]").toInt(),
                 3);
    }
};

QTEST_GUILESS_MAIN(TestAlarms)
#include "tst_alarms.moc"
