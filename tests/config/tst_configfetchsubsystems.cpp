// The configuration fetch of the large and the QM5 family as a whole, against simulated
// controllers over TCP on a real database: the order of the subsystems, the progress marker
// with stop and resume, the identification refresh, and the ways a fetch ends early.
#include "FetchScenario.h"

#include "datastore/DatabaseFixture.h"
#include "installations/config/Cnf_ophl.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CProgressCtrl.h"
#include "shell/CMainFrame.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace fetchtest;

class TestConfigFetchSubsystems : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

private Q_SLOTS:
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    // Below "5.00" the connected subsystem comes last and is reached without selection; from
    // "5.00" the subsystems come in their own order, each by its own prefix. A connected
    // subsystem outside the installation leaves the plain order.
    void subsystemOrder_data()
    {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<int>("connectedTo");
        QTest::addColumn<QList<int>>("identified");
        QTest::addColumn<QStringList>("firstServiceRead");
        QTest::addColumn<QList<int>>("selected");

        QTest::newRow("4.80, connected to 2") << "4.80" << 2 << QList<int>{1, 3, 2}
                                              << QStringList{"01SE:00:00", "03SE:00:00", "00SE:00:00"}
                                              << QList<int>{1, 3, 0};
        QTest::newRow("5.00, connected to 2") << "5.00" << 2 << QList<int>{1, 2, 3}
                                              << QStringList{"01SE:00:00", "02SE:00:00", "03SE:00:00"}
                                              << QList<int>{0, 0, 0};
        QTest::newRow("4.80, connected to 7") << "4.80" << 7 << QList<int>{1, 2, 3}
                                              << QStringList{"01SE:00:00", "02SE:00:00", "03SE:00:00"}
                                              << QList<int>{1, 2, 3};
    }
    void subsystemOrder()
    {
        QFETCH(QString, firmware);
        QFETCH(int, connectedTo);
        QFETCH(QList<int>, identified);
        QFETCH(QStringList, firstServiceRead);
        QFETCH(QList<int>, selected);
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        Scenario s(firmware, QStringLiteral("QM8A"), 3, connectedTo, QStringLiteral("KL01"));
        for (int n = 1; n <= 3; ++n)
            s.subsystem(n, ConfigurationController::countConfiguration({1}));
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        for (int n = 1; n <= 3; ++n) {
            s.plainServiceList(f.simulator().store(), n);
            s.subgroup(f.simulator().store(), n, QStringLiteral("KL:00"), 3);
        }
        QPointer<Cnf_ophl> view = openFetch(f);
        QVERIFY(view);
        QVERIFY(ConfigFetchFixture::waitClosed(view));

        QCOMPARE(masksOf(*s.controller, 27), identified);
        QStringList firstReads;
        QList<int> selections;
        for (const Exchange& e : s.controller->exchanges(2)) {
            if (e.function.endsWith(QLatin1String("SE:00:00"))) {
                firstReads << e.function;
                selections << e.selected;
            }
        }
        QCOMPARE(firstReads, firstServiceRead);
        QCOMPARE(selections, selected);
        const QList<QVariantList> rows = f.subsystems();
        QCOMPARE(rows.size(), 3);
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(rows[n - 1][0].toInt(), n);
        QCOMPARE(f.subgroups().size(), 3);
        QCOMPARE(f.fetched(), 3);
        QCOMPARE(f.boxes().texts(), QStringList{"De configuratie van installatie 7 Ketelhuis is opgehaald."});
        QVERIFY(f.log().contains("De configuratie van installatie 7 Ketelhuis is opgehaald."));
        QCOMPARE(*f.frame()->GetFetchConfigOpen(), 0);
    }
};

QTEST_MAIN(TestConfigFetchSubsystems)
#include "tst_configfetchsubsystems.moc"
