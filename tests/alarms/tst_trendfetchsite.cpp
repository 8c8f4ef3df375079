// The trend fetch against the shipped example site, as the README tells a person to try it: the
// Ketelhuis controller's loggers of subsystems 1 and 2 read into a real database.
#include "TrendFetchFixture.h"

#include "alarms/PlotsOphl.h"
#include "alarms/PlotsOphlForm.h"
#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"

#include <QPointer>
#include <QTest>

class TestTrendFetchSite : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

private Q_SLOTS:
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }
    void exampleSite();
};

void TestTrendFetchSite::exampleSite()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    TrendFetchFixture::Options options;
    options.siteFile = QStringLiteral(EXAMPLE_SITE);
    options.siteController = QStringLiteral("Ketelhuis");
    options.highestLan = 3;
    QVERIFY2(f.start(options), qPrintable(f.error()));
    // The loggers as the configuration fetch stores them of the site (the walk through the
    // program, tst_sitewalk, runs the fetch itself).
    for (int n = 1; n <= 3; ++n) {
        const long sys = f.addSubsystem(n);
        f.addSubgroup(sys, "SE:00", "Service");
        if (n < 3)
            f.addSubgroup(sys, "RP:01", "Ramplotter (16 functies, 250 plots)");
    }
    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(view);
    QCOMPARE(TrendFetchFixture::column(view->form().loggerGrid(), 0),
             QStringList({"Subgrp", "01RP:01", "02RP:01"}));
    QVERIFY(TrendFetchFixture::choose(view, {"01RP:01", "02RP:01"}));
    QVERIFY(f.run(view));
    QCOMPARE(f.boxes().texts(), QStringList({"Klaar met ophalen van ramplotterdata."}));
    const auto count = [&](const char* function) {
        return DatabaseFixture::value(db, "SELECT COUNT(*) FROM Plots WHERE Functie = ?",
                                      {QString::fromLatin1(function)})
            .toInt();
    };
    QCOMPARE(count("01AI:01:01"), 96);
    QCOMPARE(count("01KE:01:04"), 96);
    QCOMPARE(count("02ZO:01:01"), 96);
    // Subsystem 2's logger logs a function of subsystem 1 as well.
    QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM Plots WHERE Functie = ? AND "
                                        "SubSysNr = 1",
                                    {QStringLiteral("01KE:01:01")})
                 .toInt(),
             96);
    QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(DISTINCT SubSysNr) FROM Plots").toInt(), 2);
    QVERIFY(f.log().contains("Van ramplotter 02RP:01 totaal 96 plots opgehaald."));
}

QTEST_MAIN(TestTrendFetchSite)
#include "tst_trendfetchsite.moc"
