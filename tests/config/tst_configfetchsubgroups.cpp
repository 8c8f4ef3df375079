// The subgroups of a configuration fetch against simulated controllers over TCP: the probes
// that find a subgroup's last function below "5.00", the subgroups a configuration text names
// from "5.00", the QM5 walk, the names a subgroup gets, its tree entry, and the question after
// a failed read.
#include "FetchScenario.h"

#include "datastore/DatabaseFixture.h"
#include "installations/Inst_kz.h"
#include "installations/config/Cnf_ophl.h"
#include "shell/CMainFrame.h"

#include <QPointer>
#include <QTest>
#include <QTreeWidgetItem>

using namespace fetchtest;

namespace {

// The function numbers read of one subgroup (store address "00KL:01"), header left out.
QList<int> probesOf(const ConfigurationController& controller, const QString& subgroup)
{
    // Order and repeats are kept, since the tests compare the whole course of a search and a
    // function may be read twice.
    QList<int> probes;
    for (const Exchange& e : controller.exchanges(2)) {
        // The subgroup has to include the subsystem digits, as in "00KL:01". Of "00KL:01:64" the
        // last two characters give 64, while "00KL:01:00" is the header and is left out.
        if (!e.function.startsWith(subgroup) || e.function.endsWith(QLatin1String(":00")))
            continue;
        probes << e.function.right(2).toInt();
    }
    return probes;
}

// Reduces a row to subsystem number and code, such as "1 KL:00", for tests where name, module and
// last function do not matter.
QStringList codesOf(const QList<QVariantList>& rows)
{
    QStringList codes;
    for (const QVariantList& row : rows)
        codes << QStringLiteral("%1 %2").arg(row[0].toInt()).arg(row[1].toString());
    return codes;
}

// A bare braced list cannot stand to the right of <<, so the data rows wrap theirs in this call.
QList<int> intList(std::initializer_list<int> values)
{
    return QList<int>(values);
}

} // namespace

// The tests work in a fixed order: database, fixture, scenario, f.start(), then service lists and
// subgroups in the simulator's store, then the fetch. In the recorded traffic, exchanges(2) holds
// reads of single functions, such as service list, headers and probes, and exchanges(31) the read
// that gives a subgroup's last function at once.
class TestConfigFetchSubgroups : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

    // One subsystem at firmware 5.00 whose configuration text is `configuration`.
    static Scenario from500(const QString& configuration, const QString& total = QString())
    {
        // From "5.00" the subgroups come from `configuration`; `total` is left empty except in the
        // alarm test, where it decides how alarm groups are named.
        Scenario s(QStringLiteral("5.00"), QStringLiteral("QM8A"), 1, 1, total);
        s.subsystem(1, configuration);
        return s;
    }

private Q_SLOTS:
    // Clears the current data source while m_databases still exists.
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    // Below "5.00" the last function is found by probing from the table value of the group,
    // with its variants by header description and model.
    void probes_data()
    {
        // `last` is the highest function the simulated subgroup has, `probes` the numbers asked in
        // order, and `found` what is stored. The two differ where the table value is answered at
        // once, because the search then stops without looking higher.
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("subgroup");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QList<int>>("probes");
        QTest::addColumn<int>("found");

        // The table value 92 misses, so the search halves its steps: 64 misses, 32 answers, 48, 40
        // and 36 miss, 34 answers and 35 answers. The last step was 1, so 35 is the result.
        QTest::newRow("KL to 35") << "KL02"
                                  << "KL:01" << 35 << ""
                                  << "QM8A" << intList({92, 64, 32, 48, 40, 36, 34, 35}) << 35;
        // The table value itself answers, so one probe is enough.
        QTest::newRow("KL to 92") << "KL02"
                                  << "KL:01" << 92 << ""
                                  << "QM8A" << intList({92}) << 92;
        // Subgroup 0 of KL has a table value of its own, 35 and not 92. It answers, so 35 is
        // stored although the functions run to 40.
        QTest::newRow("KL subgroup 0") << "KL01"
                                       << "KL:00" << 40 << ""
                                       << "QM8A" << intList({35}) << 35;
        // The halving does not start from the table value: after 6 misses it begins at 64 and
        // comes down to 2, which answers, and then 3.
        QTest::newRow("GD to 3") << "GD01"
                                 << "GD:01" << 3 << ""
                                 << "QM8A" << intList({6, 64, 32, 16, 8, 4, 2, 3}) << 3;
        // No probe answers down to 1. The subgroup is still stored, with last function 0, because
        // its header was read.
        QTest::newRow("DI header only") << "DI01"
                                        << "DI:01" << 0 << ""
                                        << "QM8A" << intList({21, 16, 8, 4, 2, 1}) << 0;
        // Here the search climbs: 16, 24, 28 and 30 answer and 31 misses. After a miss on the last
        // step, the highest function that answered is read once more, hence the second 30.
        // Searches that end on a hit, such as KL to 35, have no such repeat.
        QTest::newRow("ZO to 30") << "ZO01"
                                  << "ZO:01" << 30 << "Zone lucht"
                                  << "QM8A" << intList({97, 64, 32, 16, 24, 28, 30, 31, 30}) << 30;
        // The word "water" in the header's description changes the table value from 97 to 30. The
        // header must therefore be read before the first probe.
        QTest::newRow("ZO water") << "ZO01"
                                  << "ZO:01" << 30 << "Zone water"
                                  << "QM8A" << intList({30}) << 30;
        // On a QM9A the table value for DI is 10 where a QM8A has 21. It answers, so 10 is stored
        // although the functions go on to 21.
        QTest::newRow("DI of a QM9A") << "DI01"
                                      << "DI:01" << 21 << ""
                                      << "QM9A" << intList({10}) << 10;
    }
    void probes()
    {
        QFETCH(QString, total);
        QFETCH(QString, subgroup);
        QFETCH(int, last);
        QFETCH(QString, description);
        QFETCH(QString, model);
        QFETCH(QList<int>, probes);
        QFETCH(int, found);
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        Scenario s(QStringLiteral("4.80"), QStringLiteral("QM8A"), 1, 1, total);
        Identity identity = s.identity();
        // The variant follows the model in the identification; the scenario itself stays at QM8A
        // in all rows.
        identity.model = model;
        s.subsystem(1, identity);
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        s.plainServiceList(f.simulator().store(), 1);
        // The same module DI8I is used for all groups, so one expected name serves all rows. It
        // also shows that the name comes from the module code: "Zone lucht" steers the probes but
        // is not stored.
        s.subgroup(f.simulator().store(), 1, subgroup, last, QStringLiteral("DI8I"),
                   QStringLiteral("1.20"), description);
        QVERIFY(runFetch(f));

        QCOMPARE(probesOf(*s.controller, "00" + subgroup), probes);
        // A header is read with mask 0x0E and a probe with 0x0C, so the header read has one bit
        // more, 0x02.
        for (const Exchange& e : s.controller->exchanges(2)) {
            if (e.function.startsWith("00" + subgroup))
                QCOMPARE(e.mask, quint8(e.function.endsWith(QLatin1String(":00")) ? 0x0E : 0x0C));
        }
        QCOMPARE(f.subgroups(), (QList<QVariantList>{{1, subgroup, "Digitale ingangen (8)", "DI8I",
                                                      "1.20", found}}));
    }

    // An entry KL02 is subgroups KL:00 and KL:01 only.
    void totalConfigurationRange()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        Scenario s(QStringLiteral("4.80"), QStringLiteral("QM8A"), 1, 1,
                   QStringLiteral("KL02DI01"));
        s.subsystem(1);
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        s.plainServiceList(f.simulator().store(), 1);
        // KL:02 and DI:00 exist in the controller on purpose: if they are missing from the result,
        // it is because they were not asked. With functions up to 92 each table value answers, so
        // the searches end at their first probe.
        for (const char* code : {"KL:00", "KL:01", "KL:02", "DI:00", "DI:01"})
            s.subgroup(f.simulator().store(), 1, code, 92);
        QVERIFY(runFetch(f));
        // KL is numbered from 0 and DI from 1, so KL02 gives KL:00 and KL:01 while DI01 gives
        // DI:01. The rows come back in order of code, not in the order of the total.
        QCOMPARE(codesOf(f.subgroups()), (QStringList{"1 DI:01", "1 KL:00", "1 KL:01"}));
        QVERIFY(functionsAsked(*s.controller, 2, "00KL:02").isEmpty());
        QVERIFY(functionsAsked(*s.controller, 2, "00DI:00").isEmpty());
    }

    // Below "5.00" on several subsystems a subgroup stored under another subsystem is left to
    // it; every read of a subsystem, probes included, goes to that subsystem.
    void subgroupsOfOtherSubsystems_data() { DatabaseFixture::backendsOnly(); }
    void subgroupsOfOtherSubsystems()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_databases, backend);
        ConfigFetchFixture f(db);
        // KL04 makes KL:00 to KL:03 candidates for each of the three subsystems.
        Scenario s(QStringLiteral("4.80"), QStringLiteral("QM8A"), 3, 3, QStringLiteral("KL04"));
        for (int n = 1; n <= 3; ++n)
            s.subsystem(n);
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        sim::FunctionStore& store = f.simulator().store();
        for (int n = 1; n <= 3; ++n) {
            // KL:00 ends at 11, 12 and 13, so a probe sent to the wrong subsystem would show as a
            // wrong last function in the row.
            s.plainServiceList(store, n);
            s.subgroup(store, n, QStringLiteral("KL:00"), 10 + n);
        }
        s.subgroup(store, 1, QStringLiteral("KL:03"), 20);
        s.subgroup(store, 2, QStringLiteral("KL:01"), 12);
        // KL:03 is in subsystems 1 and 2 with different ends, 20 and 30. Subsystem 1 is read first
        // and stores it, so the row must show 20 and subsystem 2 must not ask for it.
        s.subgroup(store, 2, QStringLiteral("KL:03"), 30);
        QVERIFY(runFetch(f));

        // KL:00 is the exception to the rule: it is stored under each subsystem, while KL:01 and
        // KL:03 appear once.
        QCOMPARE(f.subgroups(),
                 (QList<QVariantList>{{1, "KL:00", "Klok algemeen", "KLOK", "1.00", 11},
                                      {1, "KL:03", "Klok algemeen", "KLOK", "1.00", 20},
                                      {2, "KL:00", "Klok algemeen", "KLOK", "1.00", 12},
                                      {2, "KL:01", "Klok algemeen", "KLOK", "1.00", 12},
                                      {3, "KL:00", "Klok algemeen", "KLOK", "1.00", 13}}));
        QVERIFY(functionsAsked(*s.controller, 2, "02KL:03").isEmpty());
        // With several subsystems an address begins with the subsystem's own number; a request
        // beginning with 00 would not say which one is meant.
        QVERIFY(functionsAsked(*s.controller, 2, "00KL:01").isEmpty());
        QVERIFY(functionsAsked(*s.controller, 2, "00KL:03").isEmpty());
    }

    // From "5.00" the configuration text names the subgroups: as presence flags, or as counts
    // per group; a subgroup the controller does not have is passed.
    void configurationText_data()
    {
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("stored");
        // The first number is the place of the group, 0 for KL and 12 for AI, and the inner list
        // holds the subgroups present. KL:01 exists in the controller but has no flag, so it is
        // not asked.
        QTest::newRow("flags") << ConfigurationController::bitRecordConfiguration(
                                      {{0, {0, 2}}, {12, {1}}})
                               << QStringList{"KL:00", "KL:01", "KL:02", "AI:01"}
                               << QStringList{"00KL:00:00", "00KL:02:00", "00AI:01:00"}
                               << QStringList{"1 AI:01", "1 KL:00", "1 KL:02"};
        // The first flagged group is number 11, DI. KL:00 is present in the controller to show
        // that the groups before it are not asked.
        QTest::newRow("flags from a later group")
            << ConfigurationController::bitRecordConfiguration({{11, {3}}})
            << QStringList{"KL:00", "DI:03"} << QStringList{"00DI:03:00"} << QStringList{"1 DI:03"};
        // Place 0 counts two KL subgroups, numbered from 0, and place 11 one DI subgroup, numbered
        // from 1. That asks for KL:00, KL:01 and DI:01; the controller lacks KL:00, which is asked
        // but not stored.
        QList<int> counts(12, 0);
        counts[0] = 2;
        counts[11] = 1;
        QTest::newRow("counts") << ConfigurationController::countConfiguration(counts)
                                << QStringList{"KL:01", "DI:01"}
                                << QStringList{"00KL:00:00", "00KL:01:00", "00DI:01:00"}
                                << QStringList{"1 DI:01", "1 KL:01"};
        // A record that gives no length is one byte long; one that runs past the text ends
        // with it.
        QTest::newRow("record without length")
            << "0003"
               "10" +
                   QString("01").repeated(23) + "FF\r"
            << QStringList{"KL:00", "ZO:01"} << QStringList{"00KL:00:00"} << QStringList{"1 KL:00"};
        // KL:04 is in the controller but must not be asked, so KL:00 is the single request.
        QTest::newRow("record past the end")
            << "0003"
               "1F"
               "FF\r"
            << QStringList{"KL:00", "KL:04"} << QStringList{"00KL:00:00"} << QStringList{"1 KL:00"};
        // The same counts as above with 0 as second argument: KL:01 and DI:01 are no longer asked,
        // but KL:00 still is, and it is stored when the controller has it.
        QTest::newRow("nothing present")
            << ConfigurationController::countConfiguration(counts, 0) << QStringList{"KL:00"}
            << QStringList{"00KL:00:00"} << QStringList{"1 KL:00"};
    }
    void configurationText()
    {
        QFETCH(QString, configuration);
        QFETCH(QStringList, present);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, stored);
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        Scenario s = from500(configuration);
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        s.plainServiceList(f.simulator().store(), 1);
        // The same module and last function are used for all groups, so the name checked below has
        // to come from ZAC1 and not from the group.
        for (const QString& code : present)
            s.subgroup(f.simulator().store(), 1, code, 7, QStringLiteral("ZAC1"));
        QVERIFY(runFetch(f));
        // The whole list is compared, so this also fixes the order of the groups and one request
        // for each subgroup. The last function 7 comes from that one answer, without probing.
        QCOMPARE(functionsAsked(*s.controller, 31), asked);
        for (const Exchange& e : s.controller->exchanges(31))
            QCOMPARE(e.mask, quint8(0x0D));
        QCOMPARE(codesOf(f.subgroups()), stored);
        for (const QVariantList& row : f.subgroups()) {
            QCOMPARE(row[2].toString(), QString("Zone airconditioning"));
            QCOMPARE(row[5].toInt(), 7);
        }
        // No header is read but an alarm group's.
        QVERIFY(functionsAsked(*s.controller, 2, "00SE").size() ==
                s.controller->exchanges(2).size());
    }

    // From "5.00" an alarm group from 1 up is named by its priority, when the installation
    // has alarm groups at all.
    void alarmPriority_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("name");
        QTest::newRow("alarm groups") << "KL01AL02"
                                      << "Alarm verzamelaar prio 3";
        QTest::newRow("none in the total") << "KL01"
                                           << "Alarmgroep algemeen";
    }
    void alarmPriority()
    {
        QFETCH(QString, total);
        QFETCH(QString, name);
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        // Place 4 is the group AL. Its numbering starts at 0, so a count of 2 gives AL:00 and
        // AL:01.
        QList<int> counts(5, 0);
        counts[4] = 2;
        Scenario s = from500(ConfigurationController::countConfiguration(counts), total);
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        s.plainServiceList(f.simulator().store(), 1);
        s.subgroup(f.simulator().store(), 1, "AL:00", 4, "ALAL", "2");
        // The "3" in the version's place is the priority in the expected name. AL:00 has "2" there
        // and keeps the general name, as the rule starts at subgroup 1.
        s.subgroup(f.simulator().store(), 1, "AL:01", 5, "ALAL", "3");
        QVERIFY(runFetch(f));
        QCOMPARE(f.subgroups(),
                 (QList<QVariantList>{{1, "AL:00", "Alarmgroep algemeen", "ALAL", "2", 4},
                                      {1, "AL:01", name, "ALAL", "3", 5}}));
        const bool priority = total.contains("AL");
        // Naming by priority costs one extra read, the header of AL:01. Without AL in the total no
        // alarm header is read.
        QCOMPARE(functionsAsked(*s.controller, 2, "00AL"),
                 priority ? QStringList{"00AL:01:00"} : QStringList{});
        for (const Exchange& e : s.controller->exchanges(2)) {
            if (e.function.startsWith("00AL"))
                QCOMPARE(e.mask, quint8(0x08));
        }
    }

    // The QM5 family walks the groups its configuration text counts; a subgroup is named by
    // its function 00, or by its code when that has no description.
    void qm5Walk()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        // The places mean other groups here than in the QM8 texts: 0 is SK and 8 is AI. SK is
        // numbered from 1, so a count of 2 gives SK:01 and SK:02.
        QList<int> counts(9, 0);
        counts[0] = 2;
        counts[8] = 1;
        // 1.10 is far below "5.00", yet the subgroups come from the configuration text without
        // probes: for this family the model decides, not the firmware.
        Scenario s(QStringLiteral("1.10"), QStringLiteral("QM5A"));
        s.subsystem(1, ConfigurationController::countConfiguration(counts, 1, true));
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        sim::FunctionStore& store = f.simulator().store();
        s.plainServiceList(store, 1);
        s.subgroup(store, 1, "SK:01", 14, "SKL1", "1.00", "Schakelklok hal");
        s.subgroup(store, 1, "SK:02", 9, "SKL1", "1.00");
        // Without a description in its header, SK:02 must be stored with its own code as name.
        store.update("00SK:02:00", [](sim::SimFunction& header) { header.description.clear(); });
        s.subgroup(store, 1, "AI:01", 8, "AI8I", "2.00", "Temperaturen");
        QVERIFY(runFetch(f));
        QCOMPARE(functionsAsked(*s.controller, 31),
                 (QStringList{"00SK:01:00", "00SK:02:00", "00AI:01:00"}));
        // The names come from the headers and not from the module: AI8I would otherwise give
        // "Analoge ingangen (8)", and here the row has "Temperaturen".
        QCOMPARE(f.subgroups(),
                 (QList<QVariantList>{{1, "AI:01", "Temperaturen", "AI8I", "2.00", 8},
                                      {1, "SK:01", "Schakelklok hal", "SKL1", "1.00", 14},
                                      {1, "SK:02", "SK:02", "SKL1", "1.00", 9}}));
        for (const Exchange& e : s.controller->exchanges(2)) {
            if (!e.function.contains("SE:"))
                QCOMPARE(e.mask, quint8(0x02));
        }
        QCOMPARE(ConfigFetchFixture::field(f.subsystems(), 0, 6).toInt(), 4);
        QCOMPARE(f.fetched(), 1);
    }

    // The name of a subgroup from its module code and version.
    void typeNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("name");
        QTest::newRow("ZAC1") << "ZAC1"
                              << "1.00"
                              << "Zone airconditioning";
        // The version takes part in the name: between 1.90 and 2.50 the same RAMP goes from 8 to
        // 16 functions.
        QTest::newRow("RAMP 1.90") << "RAMP"
                                   << "1.90"
                                   << "Ramplotter (8 functies, 100 plots)";
        QTest::newRow("RAMP 2.50") << "RAMP"
                                   << "2.50"
                                   << "Ramplotter (16 functies, 100 plots)";
        // The two blanks before "(16)" belong to the expected text.
        QTest::newRow("AOFO") << "AOFO"
                              << "1.00"
                              << "Analoge uitgangen  (16)";
        // A code that is not known becomes the name itself, so the name is not left empty.
        QTest::newRow("unknown") << "XYZ9"
                                 << "1.00"
                                 << "XYZ9";
    }
    void typeNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, version);
        QFETCH(QString, name);
        // Checks the static function by itself first. If this fails the fault is in the naming; if
        // the comparison at the end fails, it is in how the fetch uses it.
        QString direct;
        Cnf_ophl::SubgroupTypeName(code, version, direct);
        QCOMPARE(direct, name);
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        // The subgroup is KL:00 for all codes, so a name such as "Ramplotter" can come only from
        // the module code.
        Scenario s = from500(ConfigurationController::bitRecordConfiguration({{0, {0}}}));
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        s.plainServiceList(f.simulator().store(), 1);
        s.subgroup(f.simulator().store(), 1, "KL:00", 3, code, version);
        QVERIFY(runFetch(f));
        QCOMPARE(f.subgroups(), (QList<QVariantList>{{1, "KL:00", name, code, version, 3}}));
    }

    // Stored subgroups keep the operator's names and get the new values; new ones get an
    // entry in the tree, in order under their subsystem.
    void storedSubgroupsAndEntries_data() { DatabaseFixture::backendsOnly(); }
    void storedSubgroupsAndEntries()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_databases, backend);
        ConfigFetchFixture f(db);
        const long subsystem = f.addSubsystem(1, QStringLiteral("Ketel links"));
        // The module "OUD" and last function 1 differ from what the controller sends, so the row
        // shows that both are replaced while "Mijn klok" stays.
        f.addSubgroup(subsystem, "KL:00", "Mijn klok", "OUD", 1);
        // A stored subgroup without a name: the fetch fills in "Klok algemeen" in the database,
        // but its existing tree entry is not rewritten and still reads "KL:01".
        f.addSubgroup(subsystem, "KL:01", QString(), "OUD", 1);
        Scenario s =
            from500(ConfigurationController::bitRecordConfiguration({{0, {0, 1, 2}}, {12, {1}}}));
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        // Looked up before the fetch and used again after it, so the new entries must be added
        // under this same item.
        QTreeWidgetItem* node = f.window().entry({"Ketelhuis", "Ketel links   1"});
        QVERIFY(node);
        QCOMPARE(node->childCount(), 2);
        s.plainServiceList(f.simulator().store(), 1);
        for (const char* code : {"KL:00", "KL:01", "KL:02"})
            s.subgroup(f.simulator().store(), 1, code, 6);
        s.subgroup(f.simulator().store(), 1, "AI:01", 7, "AI8I");
        QVERIFY(runFetch(f));
        QCOMPARE(f.subgroups(),
                 (QList<QVariantList>{{1, "AI:01", "Analoge ingangen (8)", "AI8I", "1.00", 7},
                                      {1, "KL:00", "Mijn klok", "KLOK", "1.00", 6},
                                      {1, "KL:01", "Klok algemeen", "KLOK", "1.00", 6},
                                      {1, "KL:02", "Klok algemeen", "KLOK", "1.00", 6}}));
        // The texts are trimmed because an entry is the code followed by the name, and KL:01 was
        // entered with an empty name. AI:01 must come first although it was added to an existing
        // KL list: new entries go in by code, not at the end.
        QStringList children;
        for (int i = 0; i < node->childCount(); ++i)
            children << node->child(i)->text(0).trimmed();
        QCOMPARE(children, (QStringList{"AI:01 Analoge ingangen (8)", "KL:00 Mijn klok", "KL:01",
                                        "KL:02 Klok algemeen"}));
        QCOMPARE(ConfigFetchFixture::field(f.subsystems(), 0, 1).toString(), QString("Ketel links"));
    }

    // A read that fails otherwise than on a missing subgroup asks whether to go on: No ends
    // the fetch, Yes reads the same subgroup again.
    void errorQuestion_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << "QM8A" << int(platform::IDNO);
        QTest::newRow("Yes") << "QM8A" << int(platform::IDYES);
        QTest::newRow("QM5, Yes") << "QM5A" << int(platform::IDYES);
    }
    void errorQuestion()
    {
        QFETCH(QString, model);
        QFETCH(int, answer);
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        const bool qm5 = model == QLatin1String("QM5A");
        Scenario s(QStringLiteral("5.00"), model);
        // Both forms name the single subgroup AI:01, as place 8 in the counts of a QM5 and as
        // place 12 in the flags of a QM8. The refused address is therefore the same for both.
        s.subsystem(1, qm5 ? ConfigurationController::countConfiguration(
                                 {0, 0, 0, 0, 0, 0, 0, 0, 1}, 1, true)
                           : ConfigurationController::bitRecordConfiguration({{12, {1}}}));
        const QString address = QStringLiteral("00AI:01:00");
        // The refusal holds for one read, so after Yes the second read of the same address
        // succeeds.
        s.controller->refuseLastFunction(address, sim::SubgroupController::kKeyLevelTooLow, 1);
        QVERIFY2(f.start(s.options), qPrintable(f.error()));
        s.plainServiceList(f.simulator().store(), 1);
        s.subgroup(f.simulator().store(), 1, "AI:01", 7, "AI8I");
        // Set before the fetch, because the question comes up while runFetch() is still running.
        f.boxes().answer(answer);
        // This holds for No as well: it does not tell whether the fetch was completed, which is
        // why fetched() is checked below.
        QVERIFY(runFetch(f));
        const QStringList texts = f.boxes().texts();
        QVERIFY(!texts.isEmpty());
        QCOMPARE(texts.first(),
                 QString("Ophalen van configuratie.\n\nSleutelniveau is te laag.\n\nDoorgaan ?"));
        QCOMPARE(f.boxes().shown().first().type,
                 unsigned(platform::MB_YESNO | platform::MB_ICONQUESTION));
        QVERIFY(f.log().contains("Sleutelniveau is te laag."));
        if (answer == platform::IDNO) {
            // After No the question is the only box: there is no closing message, no row and
            // nothing counted.
            QCOMPARE(texts.size(), 1);
            QVERIFY(f.subgroups().isEmpty());
            QCOMPARE(f.fetched(), 0);
            return;
        }
        // The address appears twice, so Yes repeats the failed read and does not move on to the
        // next subgroup.
        QCOMPARE(functionsAsked(*s.controller, 31), (QStringList{address, address}));
        QCOMPARE(codesOf(f.subgroups()), QStringList{"1 AI:01"});
        // The question and one more box, which fits a fetch that reaches its end.
        QCOMPARE(texts.size(), 2);
        QCOMPARE(f.fetched(), 1);
    }
};

QTEST_MAIN(TestConfigFetchSubgroups)
#include "tst_configfetchsubgroups.moc"
