// The times the trend fetch stores: the controller's seconds plus the PC's zone bias (minus its
// standard offset, so without daylight saving in summer too) as a wall-clock time, fetched over
// TCP from the simulator into a real database under several zones; and the record texts the
// fetch reads.
#include "TrendFetchFixture.h"

#include "alarms/PlotsOphl.h"
#include "link/TrendRecord.h"
#include "datastore/DatabaseFixture.h"

#include <QPointer>
#include <QTest>

#include <ctime>

using sim::SimTrendRecord;

namespace {

quint32 utc(int year, int month, int day, int hour, int minute)
{
    return quint32(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).toSecsSinceEpoch());
}

void setZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    tzset();
}

} // namespace

class TestTrendFetchTime : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;
    QByteArray m_zone;

private Q_SLOTS:
    void initTestCase() { m_zone = qgetenv("TZ"); }
    void cleanupTestCase()
    {
        if (m_zone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_zone);
        tzset();
        datastore::DataSource::setCurrent(nullptr);
    }

    void storedTimes_data();
    void storedTimes();
    void recordTexts_data();
    void recordTexts();
};

void TestTrendFetchTime::storedTimes_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("bias");
    QTest::addColumn<QStringList>("times");
    // The controller's seconds are those of 12:00 UTC (and of 02:30 UTC on 27 October).
    QTest::newRow("Europe/Amsterdam")
        << QByteArray("Europe/Amsterdam") << -60
        << QStringList({"2024-01-15 11:00:00", "2024-07-01 11:00:00", "2024-10-27 01:30:00"});
    QTest::newRow("UTC") << QByteArray("UTC") << 0
                         << QStringList({"2024-01-15 12:00:00",
                                         "2024-07-01 12:00:00", "2024-10-27 02:30:00"});
    QTest::newRow("America/New_York")
        << QByteArray("America/New_York") << 300
        << QStringList({"2024-01-15 17:00:00", "2024-07-01 17:00:00", "2024-10-27 07:30:00"});
}

// Records in winter and summer and one in the hour that repeats when summer time ends in
// Europe; a record whose seconds cannot be broken down, or that lies before 1980, stores
// nothing but is counted.
void TestTrendFetchTime::storedTimes()
{
    QFETCH(QByteArray, zone);
    QFETCH(int, bias);
    QFETCH(QStringList, times);
    setZone(zone);
    QCOMPARE(TrendRecord::SystemZoneBias(), bias);

    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    QVERIFY2(f.start(TrendFetchFixture::Options()), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1), "RP:00", "Ketelhuis");
    QStringList names(16, "?");
    names[0] = "01AI:00:01";
    sim::TrendLoggers::fillInputs(f.simulator().store(), "01RP:00", names);
    QList<SimTrendRecord> records;
    for (quint32 seconds : {quint32(100), utc(2024, 1, 15, 11, 0), utc(2024, 7, 1, 11, 0),
                            utc(2024, 10, 27, 1, 30)}) {
        SimTrendRecord r;
        r.seconds = seconds + quint32(3600);
        r.values[0] = 20.5f;
        records << r;
    }
    // Before 1970 once the bias is taken off in Europe; elsewhere before 1980, older than
    // anything the fetch stores.
    records[0].seconds = 100;
    f.loggers().setRecords(1, records);

    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(view);
    QCOMPARE(view->zoneBias(), bias);
    QVERIFY(f.run(view));
    QStringList stored;
    for (const QVariantList& row : f.plots())
        stored << row[2].toString();
    QCOMPARE(stored, times);
    QVERIFY(f.log().contains("Van ramplotter 01RP:00 totaal 4 plots opgehaald."));
}

void TestTrendFetchTime::recordTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<double>("last");
    QString full = QStringLiteral("01709287200");
    for (int k = 0; k < 16; ++k)
        full += QString::asprintf(" %4.1f", k - 2.5);
    QTest::newRow("sixteen values") << full << true << qint64(1709287200) << 12.5;
    QTest::newRow("fifteen values") << full.left(full.lastIndexOf(' ')) << false << qint64(1709287200)
                                    << 0.0;
    QTest::newRow("empty") << QString() << false << qint64(0) << 0.0;
    QTest::newRow("no number") << QString("Einde") << false << qint64(0) << 0.0;
}

// What the fetch takes from the record text: the seconds and sixteen values, the values text
// from the thirteenth character; anything short of that is no record.
void TestTrendFetchTime::recordTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(qint64, seconds);
    QFETCH(double, last);
    TrendRecord record;
    QCOMPARE(record.Parse(text), read);
    QCOMPARE(record.seconds(), seconds);
    if (read) {
        QCOMPARE(double(record.value(15)), last);
        QCOMPARE(record.valuesText(), text.mid(12));
    }
}

QTEST_MAIN(TestTrendFetchTime)
#include "tst_trendfetchtime.moc"
