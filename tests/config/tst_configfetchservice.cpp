// The subsystems of a configuration fetch against simulated controllers over TCP: what the
// identification and the service list give each [Subsystems] row, the measured control-cycle
// rate, the subsystems passed over, and the subsystem entries of the installation tree.
#include "FetchScenario.h"

#include "datastore/DatabaseFixture.h"
#include "installations/Inst_kz.h"
#include "installations/config/Cnf_ophl.h"
#include "shell/CMainFrame.h"
#include "shell/Update_param.h"

#include <QPointer>
#include <QTest>
#include <QTreeWidgetItem>

using namespace fetchtest;

namespace {

// Lists column 0 of the direct children in tree order, without going deeper. A null item gives an
// empty list because the loop tests item before childCount(), so a missing entry shows up as a
// failed comparison and not as a crash.
QStringList childTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; item && i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

} // namespace

// Each test follows one order: a fresh database, the fixture on it, a Scenario with its
// subsystems, f.start(), then the service lists written to the simulator's store, and then the
// fetch. Results are checked from two sides: the rows that ended up in the database and the
// exchanges the simulated controller recorded.
class TestConfigFetchService : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

private Q_SLOTS:
    // Runs once after the last test, while m_databases still exists, so the current data source is
    // cleared before the fixture is destroyed.
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    // Every keyword of the service list to its column; the list ends where the controller
    // has no function 07. From "5.00" function 01 names the subsystem.
    void serviceValues()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        Scenario s(QStringLiteral("5.00"));
        Identity identity = s.identity(QStringLiteral("8821"));
        identity.model = QStringLiteral("QM9A");
        // 99 appears nowhere in the expected row: the 4711 that function 01 carries beside the
        // name stands there instead.
        identity.identification = 99;
        // An empty set of flags names no subgroup, which is why the test can expect no
        // exchanges(31) at the end.
        const QString configuration = ConfigurationController::bitRecordConfiguration({});
        s.subsystem(1, identity, configuration);
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        // The position in this list is the function number: SERVICE is 00, the name is 01 and TAAL
        // is 06, so 07 is the first number the controller lacks. The name has trailing blanks and
        // capitals to show that both are tidied before it is stored.
        s.serviceList(f.simulator().store(), 1,
                      {fn("SERVICE", "", "5.12"), fn("KETELHUIS NOORD   ", "4711"),
                       fn("HAYES MODEM", "Ja"), fn("Aantal", "2", "", "Brixor QM8B"),
                       fn("SYSTEEM STARTUPS", "17"), fn("VRIJ GEHEUGEN", "1200", "300"),
                       fn("TAAL", "NL")});
        QVERIFY(runFetch(f));

        // Eight requests for seven functions: the end is found by the refusal of 07. Since the
        // whole list is compared, a request after 07, a repeat or another order would fail too.
        QStringList asked;
        for (int i = 0; i <= 7; ++i)
            asked << QStringLiteral("00SE:00:%1").arg(i, 2, 10, QLatin1Char('0'));
        QCOMPARE(functionsAsked(*s.controller, 2), asked);
        for (const Exchange& e : s.controller->exchanges(2))
            QCOMPARE(e.mask, quint8(0x4E));
        // "KETELHUIS NOORD   " becomes "Ketelhuis noord" with the model behind it. The version is
        // the 5.12 of the SERVICE function, not the 5.00 the scenario was made with. The rate in
        // column 7 is empty because this list has no REGELCYCLI, and the configuration is stored
        // without its last character.
        QCOMPARE(f.subsystems(),
                 (QList<QVariantList>{{1, "Ketelhuis noord QM9A", "QM9A", "5.12", "8821", 4711, 2,
                                       "", 1, "Onbekend", configuration.chopped(1)}}));
        // One function can fill two columns: VRIJ GEHEUGEN gives 1200 to Vrije_ram and 300 to
        // Vrije_eeprom. For "Aantal" the column follows from the type in the description, here
        // QM8B.
        QCOMPARE(DatabaseFixture::rows(db, "SELECT Aantal_QM8B, Aantal_startups, Vrije_ram, "
                                           "Vrije_eeprom, Taal FROM Subsystems"),
                 (QList<QVariantList>{{2, 17, "1200", "300", "NL"}}));
        // No subgroups: the subsystem ends after its list.
        QVERIFY(s.controller->exchanges(31).isEmpty());
        QCOMPARE(f.fetched(), 1);
    }

    // The control cycles counted over the time that really passed between the two reads of
    // the function (six ticks of a second), not over five seconds.
    void controlCycles_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("measured");
        QTest::newRow("counted") << "1000"
                                 << "1600" << true;
        // A first count of 0 gives no rate, although the second count is a valid 600.
        QTest::newRow("first count 0") << "0"
                                       << "600" << false;
        QTest::newRow("no second count") << "1000"
                                         << "" << false;
    }
    // Uses openFetch() where other tests use runFetch(), because the count has to change while the
    // fetch is still running, between the first and the second read.
    void controlCycles()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, measured);
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        Scenario s(QStringLiteral("5.00"));
        s.subsystem(1, ConfigurationController::bitRecordConfiguration({}));
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        // The count is put between blanks, so the measured case also shows that " 1000 " is read
        // as 1000.
        s.serviceList(f.simulator().store(), 1,
                      {fn("SERVICE", "", "5.00"), fn("NAAM"), fn("REGELCYCLI", " " + first + " ")});
        QPointer<Cnf_ophl> view = openFetch(f);
        QVERIFY(view);
        // The new count may go in only after the first read has been asked. Written earlier, it
        // would replace the first count and leave no difference to measure.
        QTRY_VERIFY(functionsAsked(*s.controller, 2).contains("00SE:00:02"));
        f.simulator().store().update("00SE:00:02", [&](sim::SimFunction& c) { c.value3 = second; });
        QVERIFY(ConfigFetchFixture::waitClosed(view));
        // Exactly two reads are expected in all three cases, also where no rate comes out of them.
        QCOMPARE(functionsAsked(*s.controller, 2).count("00SE:00:02"), 2);
        const QString rate = ConfigFetchFixture::field(f.subsystems(), 0, 7).toString();
        if (!measured) {
            QCOMPARE(rate, QString("?"));
            return;
        }
        // 600 over five seconds would be 120.00; six timer intervals at least have passed.
        QCOMPARE(rate, QString::asprintf("%5.2f", rate.toDouble()));
        bool number = false;
        const double perSecond = rate.toDouble(&number);
        // The difference is 600, so a rate below 106 means that more than 5.66 seconds were
        // counted; dividing by a fixed five would give 120 and fail. The lower bound of 5 leaves
        // room up to 120 seconds on a slow machine.
        QVERIFY2(number && perSecond > 5.0 && perSecond < 106.0, qPrintable(rate));
    }

    void hayesModem_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("present");
        QTest::newRow("Ja") << "Ja" << true;
        QTest::newRow("Ja among blanks") << "  Ja  " << true;
        QTest::newRow("Nee") << "Nee" << false;
        // An empty value counts as no modem, the same as "Nee".
        QTest::newRow("empty") << "" << false;
    }
    void hayesModem()
    {
        QFETCH(QString, value);
        QFETCH(bool, present);
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        Scenario s(QStringLiteral("5.00"));
        s.subsystem(1, ConfigurationController::bitRecordConfiguration({}));
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        s.serviceList(f.simulator().store(), 1,
                      {fn("SERVICE", "", "5.00"), fn("NAAM"), fn("HAYES MODEM", value)});
        QVERIFY(runFetch(f));
        // Checked first, so that field 8 below is read from a row that exists.
        QCOMPARE(f.subsystems().size(), 1);
        QCOMPARE(ConfigFetchFixture::field(f.subsystems(), 0, 8).toBool(), present);
    }

    // Below "4.50" no identification is asked: the model comes from the service function
    // "REGELAAR". Where the identification answered, its model stays.
    void controllerModel_data()
    {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QString>("identified");
        QTest::addColumn<QString>("regelaar");
        QTest::addColumn<QString>("model");
        QTest::newRow("4.20, SERV") << "4.20"
                                    << ""
                                    << "SERV"
                                    << "QM9A";
        QTest::newRow("4.20, other") << "4.20"
                                     << ""
                                     << "SER4"
                                     << "QM8A";
        // "SERV" alone would give QM9A, as in the first row, so QM8C in the result proves that the
        // identification wins.
        QTest::newRow("4.80, identified") << "4.80"
                                          << "QM8C"
                                          << "SERV"
                                          << "QM8C";
    }
    void controllerModel()
    {
        QFETCH(QString, firmware);
        QFETCH(QString, identified);
        QFETCH(QString, regelaar);
        QFETCH(QString, model);
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        // The last argument is the total configuration. Below "5.00" subgroups are looked up from
        // it, so subsystem() gets no configuration text here.
        Scenario s(firmware, QStringLiteral("QM8A"), 1, 1, QStringLiteral("KL01"));
        Identity identity = s.identity();
        identity.model = identified;
        s.subsystem(1, identity);
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        s.serviceList(f.simulator().store(), 1,
                      {fn("SERVICE", "", firmware), fn("REGELAAR", regelaar)});
        QVERIFY(runFetch(f));
        // exchanges(27) holds the identification requests: none for 4.20, one for 4.80.
        QCOMPARE(s.controller->exchanges(27).size(), identified.isEmpty() ? 0 : 1);
        // value(0) gives an empty list when no row was stored, so the comparisons fail without an
        // out-of-range access.
        const QVariantList row = f.subsystems().value(0);
        // No function in this list supplies a name, so the row falls back to "Subsysteem" and the
        // model, for example "Subsysteem QM9A".
        QCOMPARE(row.value(1).toString(), "Subsysteem " + model);
        QCOMPARE(row.value(2).toString(), model);
        QCOMPARE(row.value(3).toString(), firmware);
        QCOMPARE(row.value(6).toInt(), 1);
    }

    // Subsystems passed over: one the controller says is not there (on its identification or
    // a service function) is skipped and counts as finished; another failure of the list ends
    // the fetch without a word.
    void subsystemsPassedOver_data()
    {
        QTest::addColumn<bool>("inactive");
        QTest::addColumn<int>("listStatus");
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<int>("fetched");
        QTest::newRow("inactive") << true << 0 << QList<int>{2} << 2;
        QTest::newRow("wrong subsystem in the list")
            << false << int(ConfigurationController::kNoSuchSubsystem) << QList<int>{2} << 2;
        // Subsystem 2 would answer, but the fetch ends before its row is stored. Subsystem 1
        // leaves no row either, although function 00 of its list was not refused.
        QTest::newRow("key level too low in the list")
            << false << int(sim::SubgroupController::kKeyLevelTooLow) << QList<int>{} << 0;
    }
    void subsystemsPassedOver()
    {
        QFETCH(bool, inactive);
        QFETCH(int, listStatus);
        QFETCH(QList<int>, stored);
        QFETCH(int, fetched);
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        Scenario s(QStringLiteral("5.00"), QStringLiteral("QM8A"), 2, 1);
        s.subsystem(1, ConfigurationController::bitRecordConfiguration({}));
        s.subsystem(2, ConfigurationController::bitRecordConfiguration({}));
        s.controller->setActive(1, !inactive);
        // A status of 0 means that nothing is refused. The address begins with 01, the subsystem's
        // number, because there are two subsystems; with a single one the list is read as 00SE.
        if (listStatus)
            s.controller->functions().refuse("01SE:00:01", listStatus);
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        s.plainServiceList(f.simulator().store(), 1);
        s.plainServiceList(f.simulator().store(), 2);
        QVERIFY(runFetch(f));
        QList<int> numbers;
        for (const QVariantList& row : f.subsystems())
            numbers << row[0].toInt();
        QCOMPARE(numbers, stored);
        // In the skipped cases one row is stored but the count is 2, since the subsystem passed
        // over is counted as well.
        QCOMPARE(f.fetched(), fetched);
        // A fetch that reaches its end shows one message box, one that is broken off shows none.
        QCOMPARE(f.boxes().texts().size(), stored.isEmpty() ? 0 : 1);
    }

    // A new subsystem gets its entry under the installation (at most 40 characters) and the
    // tree hears of the new configuration; a stored one keeps the operator's name.
    void subsystemEntries()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        // Stored before f.start(), so the tree already has this entry when the fetch begins.
        f.addSubsystem(1, QStringLiteral("Ketel links"));
        Scenario s(QStringLiteral("5.00"), QStringLiteral("QM8A"), 3, 1);
        for (int n = 1; n <= 3; ++n)
            s.subsystem(n, ConfigurationController::bitRecordConfiguration({}));
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        // An entry is the name, three blanks and the subsystem number.
        QCOMPARE(childTexts(theConnectedItem), QStringList{"Ketel links   1"});
        for (int n = 1; n <= 2; ++n)
            s.serviceList(f.simulator().store(), n,
                          {fn("SERVICE", "", "5.00"), fn("LUCHTBEHANDELING"), fn("TAAL", "NL")});
        // This name has 35 characters and " QM8A" makes it 40. The row keeps all of that, but the
        // tree entry would be 44 with its "   3" and is cut to 40, so the number drops off.
        s.serviceList(f.simulator().store(), 3,
                      {fn("SERVICE", "", "5.00"), fn("ZUIDVLEUGEL MET EEN HEEL LANGE NAAM")});
        QVERIFY(runFetch(f));

        QCOMPARE(f.subsystems().size(), 3);
        // The service list of subsystem 1 sends LUCHTBEHANDELING too, yet the stored name stays
        // and gets no model behind it.
        QCOMPARE(ConfigFetchFixture::field(f.subsystems(), 0, 1).toString(), QString("Ketel links"));
        QCOMPARE(ConfigFetchFixture::field(f.subsystems(), 1, 1).toString(), QString("Luchtbehandeling QM8A"));
        QCOMPARE(ConfigFetchFixture::field(f.subsystems(), 2, 1).toString(),
                 QString("Zuidvleugel met een heel lange naam QM8A"));
        QCOMPARE(childTexts(theConnectedItem),
                 (QStringList{"Ketel links   1", "Luchtbehandeling QM8A   2",
                              QString("Zuidvleugel met een heel lange naam QM8A   3").left(40)}));
        // Two hints for three subsystems: 2 and 3 are new, 1 was already stored. The hint carries
        // the name of the installation, not that of the subsystem.
        QCOMPARE(f.window().hints().count(Hint::ConfigurationRead), 2);
        QCOMPARE(f.window().paramOf(Hint::ConfigurationRead).a, QString("Ketelhuis"));
        QCOMPARE(theConnectedItem->text(0), QString("Ketelhuis"));
    }
};

// Supplies main() and runs the private slots as tests. The .moc file is included below because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestConfigFetchService)
#include "tst_configfetchservice.moc"
