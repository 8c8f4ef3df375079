// The configuration fetch of the large and the QM5 family as a whole, against simulated
// controllers over TCP on a real database: the order of the subsystems, the progress marker
// with stop and resume, the identification refresh, and the ways a fetch ends early.
#include "FetchScenario.h"

#include "datastore/DatabaseFixture.h"
#include "datastore/Orvelix_db.h"
#include "installations/config/Cnf_ophl.h"
#include "link/FirmwareVersion.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CProgressCtrl.h"
#include "shell/CMainFrame.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace fetchtest;

// Runs whole configuration fetches through the Cnf_ophl view and judges them by what the simulated
// controller was asked, which rows are in the database, which texts were shown or logged, and how
// far the fetched marker got. A test makes a fresh database, builds a ConfigFetchFixture on it,
// describes the installation in a Scenario, calls f.start and then fills the simulator's store.
// Tests that let the fetch end by itself use runFetch; those that step in halfway use openFetch
// and hold the view in a QPointer, because the view is destroyed when it closes.
class TestConfigFetchSubsystems : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

private Q_SLOTS:
    // Qt Test calls this once, after the last test function. The current data source is set
    // through a static call, so it is not tied to the scope of a single test and has to be cleared
    // here.
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    // Below "5.00" the connected subsystem comes last and is reached without selection; from
    // "5.00" the subsystems come in their own order, each by its own prefix. A connected
    // subsystem outside the installation leaves the plain order.
    void subsystemOrder_data()
    {
        // identified is the order of the masks in the 27 exchanges. firstServiceRead and selected
        // run in parallel: entry i of selected is the selection that was in force when entry i of
        // firstServiceRead was asked.
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<int>("connectedTo");
        QTest::addColumn<QList<int>>("identified");
        QTest::addColumn<QStringList>("firstServiceRead");
        QTest::addColumn<QList<int>>("selected");

        // Subsystems 1 and 3 are selected by number and read under 01 and 03. Subsystem 2, the
        // connected one, is read last as 00SE:00:00 with selection 0, so prefix 00 here means the
        // subsystem at the other end of the line.
        QTest::newRow("4.80, connected to 2")
            << "4.80" << 2 << QList<int>{1, 3, 2}
            << QStringList{"01SE:00:00", "03SE:00:00", "00SE:00:00"} << QList<int>{1, 3, 0};
        // The prefix in the function's address names the subsystem, so the selection stays 0 for
        // all three, and being connected to 2 changes nothing in the order.
        QTest::newRow("5.00, connected to 2")
            << "5.00" << 2 << QList<int>{1, 2, 3}
            << QStringList{"01SE:00:00", "02SE:00:00", "03SE:00:00"} << QList<int>{0, 0, 0};
        // With three subsystems none has number 7, so none is moved to the end or read under 00;
        // each is selected by its own number.
        QTest::newRow("4.80, connected to 7")
            << "4.80" << 7 << QList<int>{1, 2, 3}
            << QStringList{"01SE:00:00", "02SE:00:00", "03SE:00:00"} << QList<int>{1, 2, 3};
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
        // The three subsystems get the same configuration and, after the start, one KL:00 subgroup
        // each. That makes the 3 subgroup rows counted at the end.
        for (int n = 1; n <= 3; ++n)
            s.subsystem(n, ConfigurationController::countConfiguration({1}));
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        for (int n = 1; n <= 3; ++n) {
            s.plainServiceList(f.simulator().store(), n);
            s.subgroup(f.simulator().store(), n, QStringLiteral("KL:00"), 3);
        }
        QVERIFY(runFetch(f));

        QCOMPARE(masksOf(*s.controller, 27), identified);
        QStringList firstReads;
        QList<int> selections;
        for (const Exchange& e : s.controller->exchanges(2)) {
            // The match is on the end of the address because the prefix differs per case:
            // 00SE:00:00 and 03SE:00:00 both count. Other service functions and the subgroup reads
            // are passed over, which leaves one entry per subsystem in the order the fetch took
            // them.
            if (e.function.endsWith(QLatin1String("SE:00:00"))) {
                firstReads << e.function;
                selections << e.selected;
            }
        }
        QCOMPARE(firstReads, firstServiceRead);
        QCOMPARE(selections, selected);
        const QList<QVariantList> rows = f.subsystems();
        QCOMPARE(rows.size(), 3);
        // The rows are expected by subsystem number, not in the order of fetching: in the first
        // case subsystem 2 is fetched last but still has to be rows[1].
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(rows[n - 1][0].toInt(), n);
        QCOMPARE(f.subgroups().size(), 3);
        QCOMPARE(f.fetched(), 3);
        QCOMPARE(f.boxes().texts(),
                 QStringList{"De configuratie van installatie 7 Ketelhuis is opgehaald."});
        QVERIFY(f.log().contains("De configuratie van installatie 7 Ketelhuis is opgehaald."));
        // The getter hands out a pointer to the frame's own flag. It has to be back at 0 once the
        // view has closed, whatever way the fetch went.
        QCOMPARE(*f.frame()->GetFetchConfigOpen(), 0);
    }

    // The progress range before the first tick: from the total configuration for firmware
    // from "2.00" below "5.00", else 0 to 10.
    void progressRange_data()
    {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("highestLan");
        QTest::addColumn<int>("maximum");
        QTest::newRow("4.80, one subsystem") << "4.80"
                                             << "QM8A" << 1 << 13;
        // Three subsystems give 38, not three times the 13 of one subsystem, so this maximum
        // cannot be had by scaling the row above.
        QTest::newRow("4.80, three subsystems") << "4.80"
                                                << "QM8A" << 3 << 38;
        // This row and the "1.90" one stand on either side of the lower bound: "2.00" itself still
        // takes its range from the total configuration, "1.90" falls back to 10.
        QTest::newRow("2.00") << "2.00"
                              << "QM9A" << 1 << 13;
        QTest::newRow("1.90") << "1.90"
                              << "QM8A" << 1 << 10;
        QTest::newRow("5.00") << "5.00"
                              << "QM8A" << 1 << 10;
        // Firmware "4.80" lies inside the range that counts the total configuration, yet the
        // maximum is 10: the QM5 family takes the plain range whatever its firmware.
        QTest::newRow("QM5 family") << "4.80"
                                    << "QM5A" << 1 << 10;
    }
    void progressRange()
    {
        QFETCH(QString, firmware);
        QFETCH(QString, model);
        QFETCH(int, highestLan);
        QFETCH(int, maximum);
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        Scenario s(firmware, model, highestLan, 1, QStringLiteral("KL02SE01"));
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        // The range has to be read straight after opening, before an event loop turn lets the
        // first tick change it. No subsystem is set up for the controller, so the fetch is not
        // left to run but stopped as soon as the three values are checked.
        QPointer<Cnf_ophl> view = openFetch(f);
        QVERIFY(view);
        QCOMPARE(view->progress()->minimum(), 0);
        QCOMPARE(view->progress()->maximum(), maximum);
        QCOMPARE(view->progress()->value(), 0);
        view->stopButton()->click();
        QVERIFY(ConfigFetchFixture::waitClosed(view));
    }

    // Stopped during subsystem 3 of 4, the marker says 2 finished; the next fetch takes up
    // subsystem 3 and ends with all 4.
    void stopAndResume_data() { DatabaseFixture::backendsOnly(); }
    void stopAndResume()
    {
        // The data function supplies only the backend column, so the scenario is the same for each
        // database; what differs is where the marker and the rows are kept between the two
        // fetches.
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_databases, backend);
        ConfigFetchFixture f(db);
        Scenario s(QStringLiteral("5.00"), QStringLiteral("QM8A"), 4, 1);
        for (int n = 1; n <= 4; ++n)
            s.subsystem(n, ConfigurationController::bitRecordConfiguration({{0, {0}}}));
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        for (int n = 1; n <= 4; ++n) {
            s.plainServiceList(f.simulator().store(), n);
            s.subgroup(f.simulator().store(), n, QStringLiteral("KL:00"), 5);
        }
        // Subsystem 3 measures its control cycles: time enough to stop it.
        f.simulator().store().set([] {
            // The lambda is called on the spot: the function needs its address filled in before it
            // goes into the store, and set takes the finished object.
            sim::SimFunction cycles = fn(QStringLiteral("REGELCYCLI"), QStringLiteral("100"));
            // Prefix 03 puts the value in subsystem 3. Under another prefix the wait below, for
            // position 3 with a running cycle counter, would be looking at the wrong subsystem.
            cycles.address = QStringLiteral("03SE:00:03");
            return cycles;
        }());
        QPointer<Cnf_ophl> view = openFetch(f);
        QVERIFY(view);
        // Position counts from 1, so 3 means that two subsystems are finished and the third is
        // under way; a cycle counter of 5 or less shows that its measurement is running. The test
        // on view comes first because the condition is evaluated again and again, and a view that
        // closed too early leaves a null QPointer.
        QTRY_VERIFY(view && view->cursor().position == 3 && view->cursor().cycleCounter <= 5);
        view->stopButton()->click();
        QVERIFY(ConfigFetchFixture::waitClosed(view));
        // The marker exists twice, as f.fetched() reports it and in the frame's installation. Both
        // have to say 2, or a later fetch could start from a different place than the stored one
        // says.
        QCOMPARE(f.fetched(), 2);
        QCOMPARE(f.frame()->GetInstallation()->m_Cnf_opgehaald, 2);
        // The interrupted subsystem leaves no row behind, so the next fetch takes it from its
        // beginning and finds nothing half filled.
        QCOMPARE(f.subsystems().size(), 2);
        QVERIFY(f.log().contains("Ophalen van de configuratie is gestopt"));
        // Stopping is the user's own act: it is written to the log but shows no message box.
        QVERIFY(f.boxes().texts().isEmpty());

        // The controller keeps its exchanges over both fetches. With 1, 2 and 3 asked in the
        // first, asked is 3 and mid(3) leaves what the second fetch asked.
        const qsizetype asked = masksOf(*s.controller, 27).size();
        view = openFetch(f);
        QVERIFY(view);
        QVERIFY(ConfigFetchFixture::waitClosed(view));
        // Opening a fetch marks the configuration outdated, as startRules checks, but that does
        // not send this one back to subsystem 1: with 2 of 4 finished, the incomplete marker
        // decides where it begins. Subsystem 3 is identified a second time because it was not
        // finished.
        QCOMPARE(masksOf(*s.controller, 27).mid(asked), (QList<int>{3, 4}));
        QCOMPARE(f.fetched(), 4);
        QCOMPARE(f.subsystems().size(), 4);
        QCOMPARE(f.subgroups().size(), 4);
    }

    // With the last fetch complete and the configuration current, a fetch only refreshes the
    // identification (from "4.50"); older firmware, or an outdated configuration, fetches all.
    void startRules_data()
    {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<int>("outdated");
        QTest::addColumn<bool>("full");
        // The two firmware bounds matter here: "4.80" and "5.00" are both past "4.50" and refresh,
        // while "4.20" fetches in full although its configuration is just as current.
        QTest::newRow("4.80, current") << "4.80" << 0 << false;
        QTest::newRow("5.00, current") << "5.00" << 0 << false;
        QTest::newRow("4.20, current") << "4.20" << 0 << true;
        QTest::newRow("4.80, outdated") << "4.80" << 1 << true;
    }
    void startRules()
    {
        QFETCH(QString, firmware);
        QFETCH(int, outdated);
        QFETCH(bool, full);
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        const long id = f.addSubsystem(1, QStringLiteral("Ketel links"));
        // Projectnr has to equal the number the identity reports, otherwise a refresh ends with
        // the message of projectNumberChanged. Iden_nr starts at 1, so that an untouched row can
        // be told from one holding 555 or 4711.
        QVERIFY(DatabaseFixture::exec(db,
                                      "UPDATE Subsystems SET Projectnr = '1234', Iden_nr = 1 "
                                      "WHERE SubsysID = ?",
                                      {QVariant::fromValue(id)}));
        Scenario s(firmware, QStringLiteral("QM8A"), 1, 1, QStringLiteral("KL01"));
        // One subsystem finished out of a highest LAN address of 1 makes the last fetch complete.
        // A lower marker would test the resuming of a fetch instead of the start rules.
        s.options.fetched = 1;
        s.options.outdated = outdated;
        Identity identity = s.identity();
        identity.identification = 555;
        s.subsystem(1, identity, ConfigurationController::countConfiguration({1}));
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        s.plainServiceList(f.simulator().store(), 1);
        QVERIFY(runFetch(f));
        // The flag ends at 1 in all four rows, also where it began at 0, because opening the view
        // sets it and a refresh does not take it back.
        QCOMPARE(*f.frame()->GetOutdatedConfig(), 1);
        // A refresh is recognised by the absence of function reads: it sends identifications and
        // nothing else. It also ends without the closing message, hence the count of 0 or 1 boxes.
        QCOMPARE(!s.controller->exchanges(2).isEmpty(), full);
        QCOMPARE(f.boxes().texts().size(), full ? 1 : 0);
        const QList<QVariantList> rows = f.subsystems();
        QCOMPARE(rows.size(), 1);
        // The name in the existing row survives both ways of fetching, so a full fetch updates the
        // row of a known subsystem and does not replace the name.
        QCOMPARE(rows[0][1].toString(), QString("Ketel links"));
        // The service list's number wins in a full fetch; the refresh takes the identification's.
        const bool identified = FirmwareVersion::from(firmware, QStringLiteral("4.50"));
        // Column 5 is Iden_nr. The two refreshing rows expect 555 from the identification; "4.20"
        // and the outdated "4.80" expect 4711 from the service list.
        QCOMPARE(rows[0][5].toInt(), full ? 4711 : identified ? 555 : 1);
    }

    // Opening a fetch marks the configuration outdated: the next one in the same connection
    // fetches everything again.
    void secondFetchIsFull()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        const long id = f.addSubsystem(1, QStringLiteral("Ketel links"));
        QVERIFY(DatabaseFixture::exec(db,
                                      "UPDATE Subsystems SET Projectnr = '1234' WHERE SubsysID = ?",
                                      {QVariant::fromValue(id)}));
        Scenario s(QStringLiteral("4.80"), QStringLiteral("QM8A"), 1, 1, QStringLiteral("KL01"));
        s.options.fetched = 1;
        s.options.outdated = 0;
        s.subsystem(1);
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        s.plainServiceList(f.simulator().store(), 1);
        s.subgroup(f.simulator().store(), 1, QStringLiteral("KL:00"), 3);
        QVERIFY(runFetch(f));
        // The store does hold a service list and KL:00, so the empty results come from the fetch
        // not asking, not from a controller with nothing to give.
        QVERIFY(s.controller->exchanges(2).isEmpty());
        QVERIFY(f.subgroups().isEmpty());
        // The fixture is not started again, so the outdated option of 0 is not applied a second
        // time and the flag left by the first fetch is what this one meets.
        QVERIFY(runFetch(f));
        // Each of the two runs identifies subsystem 1 once. The difference between them shows in
        // the subgroup row, which only the second one brings.
        QCOMPARE(masksOf(*s.controller, 27), (QList<int>{1, 1}));
        QCOMPARE(f.subgroups().size(), 1);
        QCOMPARE(f.fetched(), 1);
    }

    // The refresh changes the rows it finds and adds none: an inactive subsystem is passed.
    void refreshAddsNoRow()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        const long id = f.addSubsystem(1, QStringLiteral("Ketel links"));
        QVERIFY(DatabaseFixture::exec(db,
                                      "UPDATE Subsystems SET Projectnr = '1234', Iden_nr = 1, "
                                      "Aantal_startups = 2 WHERE SubsysID = ?",
                                      {QVariant::fromValue(id)}));
        Scenario s(QStringLiteral("5.11"), QStringLiteral("QM8A"), 2, 1);
        // Two finished out of two makes the fetch complete although the database has a row for
        // subsystem 1 alone; the missing row is what the refresh must leave missing.
        s.options.fetched = 2;
        s.options.outdated = 0;
        Identity identity = s.identity();
        identity.identification = 555;
        identity.startUps = 12;
        identity.lanRole = QStringLiteral("S");
        s.subsystem(1, identity);
        s.subsystem(2, s.identity());
        // Subsystem 2 is described to the controller and then switched off, so its lack of an
        // answer is due to being inactive and not to being unknown.
        s.controller->setActive(2, false);
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        QVERIFY(runFetch(f));
        // The inactive subsystem is still asked. Two exchanges in total mean it is asked once,
        // without a repeat, and that nothing follows the identifications.
        QCOMPARE(masksOf(*s.controller, 27), (QList<int>{1, 2}));
        QCOMPARE(s.controller->exchanges().size(), 2);
        QVERIFY(f.boxes().texts().isEmpty());
        QCOMPARE(f.subsystems().size(), 1);
        // The role "S" is stored as the word Slave, and 555 and 12 replace the 1 and 2 written
        // above. Projectnr is the value that was compared, and stays.
        QCOMPARE(DatabaseFixture::rows(db,
                                       "SELECT Iden_nr, Aantal_startups, Lan_type, Projectnr "
                                       "FROM Subsystems WHERE SubsysID = ?",
                                       {QVariant::fromValue(id)}),
                 (QList<QVariantList>{{555, 12, "Slave", "1234"}}));
        QCOMPARE(f.fetched(), 2);
    }

    // A subsystem that reports another project number (or whose stored one is empty) stops
    // the refresh with the message; its row stays as it was.
    void projectNumberChanged_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("reported");
        QTest::newRow("changed") << "1234"
                                 << "9999";
        QTest::newRow("none stored") << ""
                                     << "1234";
    }
    void projectNumberChanged()
    {
        QFETCH(QString, stored);
        QFETCH(QString, reported);
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        const long id = f.addSubsystem(1, QStringLiteral("Ketel links"));
        // An empty stored number goes in as NULL, not as an empty text. In the message it still
        // appears as nothing, so that row reads "(was  is 1234)" and the other "(was 1234 is
        // 9999)".
        QVERIFY(DatabaseFixture::exec(
            db,
            "UPDATE Subsystems SET Projectnr = ?, Iden_nr = 1 "
            "WHERE SubsysID = ?",
            {stored.isEmpty() ? QVariant() : QVariant(stored), QVariant::fromValue(id)}));
        Scenario s(QStringLiteral("4.80"), QStringLiteral("QM8A"), 1, 1, QStringLiteral("KL01"));
        s.options.fetched = 1;
        s.options.outdated = 0;
        Identity identity = s.identity(reported);
        // The identification differs from the stored 1, so a row written before the project
        // numbers are compared would show up as 555 in column 5.
        identity.identification = 555;
        s.subsystem(1, identity);
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        QVERIFY(runFetch(f));
        QCOMPARE(f.boxes().texts(),
                 QStringList{
                     QStringLiteral("Projectnummer (was %1 is %2) van subsysteem 1 is gewijzigd.\n "
                                    "Verwijder huidige installatie en voeg daarna een nieuwe "
                                    "installatie toe. \nHierna kan de configuratie weer "
                                    "opgehaald worden.")
                         .arg(stored, reported)});
        QCOMPARE(ConfigFetchFixture::field(f.subsystems(), 0, 5).toInt(), 1);
        // One exchange: the refresh ends at the identification that brought the other project
        // number, and no full fetch follows it.
        QCOMPARE(s.controller->exchanges().size(), 1);
    }

    // From "5.00" a subsystem configured anew since the last fetch makes the fetch start over.
    void changedConfigurationStartsOver()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        // The configuration is kept without its last character, both in Subsys_cnf and in the
        // frame, while the controller reports it whole. Hence the chopped(1) here, at the frame's
        // copy and in the comparison at the end.
        const QString before =
            ConfigurationController::bitRecordConfiguration({{0, {0}}}).chopped(1);
        const QString now = ConfigurationController::bitRecordConfiguration({{0, {0, 1}}});
        const long id = f.addSubsystem(1, QStringLiteral("Ketel links"));
        QVERIFY(DatabaseFixture::exec(db,
                                      "UPDATE Subsystems SET Projectnr = '1234', Subsys_cnf = ? "
                                      "WHERE SubsysID = ?",
                                      {before, QVariant::fromValue(id)}));
        Scenario s(QStringLiteral("5.00"));
        s.options.fetched = 1;
        s.options.outdated = 0;
        s.subsystem(1, now);
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        *f.frame()->GetSubsystemConfig(0) = now.chopped(1);
        s.plainServiceList(f.simulator().store(), 1);
        s.subgroup(f.simulator().store(), 1, QStringLiteral("KL:00"), 2);
        s.subgroup(f.simulator().store(), 1, QStringLiteral("KL:01"), 2);
        QVERIFY(runFetch(f));
        // The first identification belongs to the refresh, which meets the new configuration; the
        // second belongs to the full fetch that starts from subsystem 1. A fetch that was full
        // from the beginning would have asked once.
        QCOMPARE(masksOf(*s.controller, 27), (QList<int>{1, 1}));
        QCOMPARE(f.subgroups().size(), 2);
        // Column 10 is Subsys_cnf. It has to hold the new text afterwards, or the next refresh
        // would see a change again.
        QCOMPARE(ConfigFetchFixture::field(f.subsystems(), 0, 10).toString(), now.chopped(1));
        QCOMPARE(f.fetched(), 1);
    }

    // Installations the fetch cannot walk are refused with a message before anything is sent.
    void refused_data()
    {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<int>("highestLan");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("message");
        const QString lan = QStringLiteral("Het hoogste LAN adres (%1) van de installatie is "
                                           "ongeldig; het moet tussen 1 en 96 liggen.");
        // 0 and 97 lie just outside the accepted 1 to 96, and the two rows use firmware from both
        // sides of "5.00", so the check does not depend on the order of fetching.
        QTest::newRow("LAN address 0") << "5.00" << 0 << "KL01" << lan.arg(0);
        QTest::newRow("LAN address 97") << "4.80" << 97 << "KL01" << lan.arg(97);
        QTest::newRow("no total configuration")
            << "4.80" << 2 << ""
            << "Van installatie 7 is geen totale configuratie bekend; er valt geen configuratie op "
               "te halen.";
    }
    void refused()
    {
        QFETCH(QString, firmware);
        QFETCH(int, highestLan);
        QFETCH(QString, total);
        QFETCH(QString, message);
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        Scenario s(firmware, QStringLiteral("QM8A"), highestLan, 1, total);
        // The controller does have a subsystem 1 to answer for, so the empty list of exchanges
        // shows that the fetch refused before sending, not that nobody replied.
        s.subsystem(1);
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        QVERIFY(runFetch(f));
        QCOMPARE(f.boxes().texts(), QStringList{message});
        QVERIFY(s.controller->exchanges().isEmpty());
        QVERIFY(f.subsystems().isEmpty());
        QCOMPARE(f.fetched(), 0);
    }

    // An installation row that has gone is waited for a while, then reported.
    void installationRowMissing()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        Scenario s(QStringLiteral("5.00"));
        s.subsystem(1);
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        // The row is deleted after the start, when the connection is up and the program already
        // knows it is dealing with installation 7, the number it needs for its message.
        QVERIFY(DatabaseFixture::exec(db, "DELETE FROM Installaties WHERE InstalNr = 7", {}));
        QVERIFY(runFetch(f));
        QCOMPARE(f.boxes().texts(),
                 QStringList{"Installatie 7 staat niet in de database; de configuratie kan niet "
                             "opgehaald worden."});
        QVERIFY(s.controller->exchanges().isEmpty());
    }

    // A table the fetch cannot open is said once; the view stays until the connection ends.
    void tableFailure()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        Scenario s(QStringLiteral("5.00"));
        s.subsystem(1, ConfigurationController::bitRecordConfiguration({{0, {0}}}));
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        s.plainServiceList(f.simulator().store(), 1);
        s.subgroup(f.simulator().store(), 1, QStringLiteral("KL:00"), 2);
        QString error;
        QVERIFY2(DatabaseFixture::exec(db, "DROP TABLE Subgroepen", {}, &error), qPrintable(error));
        // A halted view does not close by itself, so runFetch, which waits for the closing, would
        // not do here.
        QPointer<Cnf_ophl> view = openFetch(f);
        QVERIFY(view);
        QTRY_VERIFY(view && view->halted());
        // The fetch stays in the state whose table failed. It got this far through the service
        // list and the subgroup read, which is why the subsystem row is there afterwards and the
        // subgroup is not.
        QCOMPARE(view->state(), int(Cnf_ophl::StoreSubgroup));
        // The wait gives a halted fetch time to tick on; a step that was tried again would show a
        // second box.
        QTest::qWait(100);
        QCOMPARE(f.boxes().texts().size(), 1);
        QVERIFY(f.log().contains("Subgroepen"));
        QCOMPARE(f.subsystems().size(), 1);
        *f.frame()->GetLinkState() = 0;
        QVERIFY(ConfigFetchFixture::waitClosed(view));
        QCOMPARE(f.boxes().texts().size(), 1);
        // Subsystem 1 has its row but not its subgroups, so it does not count as finished and the
        // marker stays at 0.
        QCOMPARE(f.fetched(), 0);
    }

    // The line drops while the service list is read: the fetch ends without a word.
    void lineDrops()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        Scenario s(QStringLiteral("5.00"), QStringLiteral("QM8A"), 2, 1);
        s.subsystem(1, ConfigurationController::bitRecordConfiguration({{0, {0}}}));
        s.subsystem(2, ConfigurationController::bitRecordConfiguration({{0, {0}}}));
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        s.serviceList(f.simulator().store(), 1,
                      {fn("SERVICE", "", "5.00"), fn("REGELCYCLI", "100"), fn("TAAL", "NL")});
        QPointer<Cnf_ophl> view = openFetch(f);
        QVERIFY(view);
        // As in stopAndResume, the counter tells that the cycle measurement is running, so the
        // line goes down in the middle of the service list and not between two subsystems.
        QTRY_VERIFY(view && view->cursor().cycleCounter <= 5);
        f.simulator().dropLine();
        QVERIFY(ConfigFetchFixture::waitClosed(view));
        QVERIFY(f.boxes().texts().isEmpty());
        // No row is written until the service list is complete, so losing the line here leaves the
        // database as it was.
        QVERIFY(f.subsystems().isEmpty());
        QCOMPARE(f.fetched(), 0);
    }

    // On a modem line whose carrier has gone the service list is not read.
    void modemCarrierLost()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        Scenario s(QStringLiteral("5.00"));
        s.options.transport = sim::Simulator::Transport::Pty;
        s.options.modem = true;
        s.subsystem(1, ConfigurationController::bitRecordConfiguration({{0, {0}}}));
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        s.plainServiceList(f.simulator().store(), 1);
        QVERIFY(runFetch(f));
        QCOMPARE(f.boxes().texts(),
                 QStringList{"Modemverbinding is weggevallen.\nVerbreek de verbinding en probeer "
                             "opnieuw verbinding te maken."});
        // The identification still goes out; the carrier is checked between it and the service
        // list. So there is one mask and not a single function read.
        QCOMPARE(masksOf(*s.controller, 27), QList<int>{1});
        QVERIFY(s.controller->exchanges(2).isEmpty());
        QVERIFY(f.subsystems().isEmpty());
    }

    // The same fetch over a pseudo-terminal.
    void overPseudoTerminal()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        Scenario s(QStringLiteral("5.00"));
        s.options.transport = sim::Simulator::Transport::Pty;
        // Two records make two subgroups: {0, {0}} goes with KL:00 and {12, {1}} with AI:01. A
        // subgroup put in the store without its record here would not be one the configuration
        // announces.
        s.subsystem(1, ConfigurationController::bitRecordConfiguration({{0, {0}}, {12, {1}}}));
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        s.plainServiceList(f.simulator().store(), 1);
        s.subgroup(f.simulator().store(), 1, QStringLiteral("KL:00"), 4);
        s.subgroup(f.simulator().store(), 1, QStringLiteral("AI:01"), 7, QStringLiteral("AI8I"));
        QVERIFY(runFetch(f));
        // The rows come sorted by code, AI before KL, though they were set the other way round.
        // The last column is the number given to s.subgroup, 7 and 4, and the type AI8I is what
        // adds "(8)" to the name.
        QCOMPARE(f.subgroups(),
                 (QList<QVariantList>{{1, "AI:01", "Analoge ingangen (8)", "AI8I", "1.00", 7},
                                      {1, "KL:00", "Klok algemeen", "KLOK", "1.00", 4}}));
        QCOMPARE(f.fetched(), 1);
    }
};

// QTEST_MAIN supplies main(), which makes this a test program of its own. The class with Q_OBJECT
// is declared in a .cpp, so its generated .moc has to be included after it.
QTEST_MAIN(TestConfigFetchSubsystems)
#include "tst_configfetchsubsystems.moc"
