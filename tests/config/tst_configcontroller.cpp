// The simulated controllers of a multi-subsystem installation, asked over a real TCP line by
// the program's own link: identification (27), configuration texts (29), the last function of
// a subgroup (31) and the functions of every subsystem (2), parsed by the fetch's own readers.
#include "installations/config/IdentificationReply.h"
#include "installations/config/SubsystemConfiguration.h"
#include "link/ControllerCommand.h"
#include "link/FunctionRecord.h"
#include "link/comm.h"
#include "simulator/ClockScale.h"
#include "simulator/ConfigurationController.h"
#include "simulator/LinkedSimulator.h"
#include "simulator/Simulator.h"

#include <QTest>

#include <memory>

using sim::ConfigurationController;
using sim::Simulator;

namespace {

using Line = sim::LinkedSimulator<comm>;
using Identity = ConfigurationController::Identity;

// Each test builds its own rig, so no simulator state carries over from one data row to the next.
// The model given here goes both into the simulator's options and into every request made through
// ask().
struct Rig
{
    std::unique_ptr<Line> line;
    // The initializer runs before the constructor body, so the controller exists when it is handed
    // to addHandler. The rig keeps its own reference, through which tests set answers and later
    // read the recorded exchanges.
    std::shared_ptr<ConfigurationController> controller =
        std::make_shared<ConfigurationController>();
    QString model;

    explicit Rig(const QString& model_ = QStringLiteral("QM8A"))
        : model(model_)
    {
        Simulator::Options options;
        options.transport = Simulator::Transport::Tcp;
        options.model = model;
        line = Line::start(options);
        line->with([&](sim::ControllerSim& c) { c.addHandler(controller); });
    }

    // One request as the fetch makes it; the message id, 1 on success.
    unsigned ask(quint8 command, quint8 mask, FunctionRecord* record, const QString& firmware,
                 bool onSubsystem = false)
    {
        // Starting at 0 keeps a failure that leaves no message id apart from both success (1) and
        // the refusal codes the tables expect.
        unsigned id = 0;
        const int ok = onSubsystem ? line->link.TransactOnSubsystem(command, mask, record, firmware,
                                                                    model, 0, 3, false, &id)
                                   : line->link.Transact(command, mask, record, firmware, model, 0,
                                                         3, false, &id);
        return ok ? 1 : id;
    }
    sim::FunctionStore& store() { return line->simulator->store(); }
};

// Walks the configuration with FirstFlag and NextFlag and writes each pair as "group:subgroup", so
// a whole configuration can be compared with one list, for example 0:0, 0:2, 4:1, 4:11, 23:0.
QStringList flagsOf(const SubsystemConfiguration& configuration)
{
    QStringList flags;
    int group = 0;
    int subgroup = 0;
    bool found = configuration.FirstFlag(&group, &subgroup);
    // The cap ends a walk in which NextFlag keeps reporting success. The list is then far longer
    // than the five flags expected, so the test fails instead of hanging.
    while (found && flags.size() < 200) {
        flags << QStringLiteral("%1:%2").arg(group).arg(subgroup);
        // The pair just reported is both the starting point and the place for the next one, so the
        // walk needs no other state.
        found = configuration.NextFlag(group, subgroup, &group, &subgroup);
    }
    return flags;
}

} // namespace

class TestConfigController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init and cleanup around each data row. The rig is a local of the test
    // function, so the clock scale is in place before the simulator starts and outlives it.
    void init() { m_scale = std::make_unique<sim::ClockScale>(0.05); }
    void cleanup() { m_scale.reset(); }

    void identification_data();
    void identification();
    void configurationTexts_data();
    void configurationTexts();
    void builtLayout();
    void lastFunction_data();
    void lastFunction();
    void functionsOfEverySubsystem_data();
    void functionsOfEverySubsystem();
    void refusals_data();
    void refusals();

private:
    std::unique_ptr<sim::ClockScale> m_scale;
};

void TestConfigController::identification_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("mask");
    QTest::addColumn<unsigned>("result");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("role");

    QTest::newRow("5.11 subsystem 1") << "QM8A" << "5.11" << 1 << 1u << "P1" << "Slave";
    QTest::newRow("5.11 subsystem 3") << "QM8A" << "5.11" << 3 << 1u << "P3" << "Master";
    // Mask 0 names no subsystem. The answer comes from the one set as connected, which the test
    // makes number 3.
    QTest::newRow("connected subsystem") << "QM8A" << "5.11" << 0 << 1u << "P3" << "Master";
    // The simulated subsystem 1 has role S here too, but for firmware below 5.00 the reader must
    // report the role as Onbekend.
    QTest::newRow("below 5.00") << "QM8A" << "4.50" << 1 << 1u << "P1" << "Onbekend";
    // Firmware 1.10 sorts below 5.00, yet a QM5 uses the shifted layout, so the model has to be
    // weighed as well as the version.
    QTest::newRow("QM5") << "QM5A" << "1.10" << 1 << 1u << "P1" << "Slave";
    // Subsystem 2 is configured but inactive, which gives 60830. Subsystem 4 in the next row was
    // never configured and gives 60860.
    QTest::newRow("inactive") << "QM8A" << "5.11" << 2 << 60830u << "" << "";
    QTest::newRow("no such subsystem") << "QM8A" << "5.11" << 4 << 60860u << "" << "";
}

void TestConfigController::identification()
{
    QFETCH(QString, model);
    QFETCH(QString, firmware);
    QFETCH(int, mask);
    QFETCH(unsigned, result);
    QFETCH(QString, project);
    QFETCH(QString, role);

    Rig rig(model);
    const bool qm5 = model.startsWith(QLatin1String("QM5"));
    // This is a comparison of text, not of numbers. It orders the versions in the table correctly
    // because each has a single digit before the point.
    const bool shifted = qm5 || firmware >= QLatin1String("5.00");
    for (int number : {1, 2, 3}) {
        Identity identity;
        identity.version = firmware;
        // Nearly every field depends on the number, so an answer from the wrong subsystem shows up
        // in the comparisons below.
        identity.model = number == 3 ? QStringLiteral("QM9A") : QStringLiteral("QM8A");
        identity.project = QStringLiteral("P%1").arg(number);
        // Values such as 4000000001 exceed a signed 32-bit integer and fill all ten digits of the
        // field.
        identity.identification = 4000000000L + number;
        identity.startUps = 100 + number;
        identity.qm8bUnits = number;
        identity.lanRole = number == 1 ? QStringLiteral("S") : QStringLiteral("M");
        const QString text = ConfigurationController::identityText(identity, shifted);
        // The three parts are the identification text, the configuration text and the active flag.
        // Only subsystem 2 is switched off.
        rig.controller->setSubsystem(number, {text, QString(), number != 2});
    }
    rig.controller->setConnectedSubsystem(3);

    FunctionRecord r;
    QCOMPARE(rig.ask(SID_OUT_M_RET, static_cast<quint8>(mask), &r, firmware), result);
    const QList<ConfigurationController::Exchange> asked = rig.controller->exchanges(27);
    // Exactly one exchange means that the link did not repeat the request, not even after a
    // refusal.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(int(asked[0].mask), mask);
    if (result != 1)
        return;
    const IdentificationReply identity(r.TEKST, firmware, qm5);
    // The number comes from the expected project, not from the mask: with mask 0 the project P3
    // still gives 3, the subsystem that really answered.
    const int number = project.mid(1).toInt();
    // The version field is five characters wide in the shifted layout and four otherwise, so 5.11
    // comes back with a trailing space and 4.50 without one.
    QCOMPARE(identity.Version(), firmware.leftJustified(shifted ? 5 : 4));
    QCOMPARE(identity.Model(), number == 3 ? QStringLiteral("QM9A") : QStringLiteral("QM8A"));
    QCOMPARE(identity.ProjectNumber(), project);
    // The test sets neither memory figure, so these two values are the defaults of Identity.
    QCOMPARE(identity.FreeRam(), QStringLiteral("12000"));
    QCOMPARE(identity.FreeEeprom(), QStringLiteral("4000"));
    QCOMPARE(identity.IdentificationNumber(), 4000000000L + number);
    QCOMPARE(identity.StartUps(), 100 + number);
    QCOMPARE(identity.QM8BCount(), number);
    QCOMPARE(identity.LanRole(), role);
}

void TestConfigController::configurationTexts_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("records");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<QList<int>>("counts");

    // The list stops at group 12. Later groups are expected to be 0, and the 12 in the last place
    // needs more than one decimal digit.
    const QList<int> counts = {2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1, 0, 12};
    const QStringList flags = {"0:0", "0:2", "4:1", "4:11", "23:0"};
    QTest::newRow("bit records") << "QM8A" << true << flags << QList<int>{};
    QTest::newRow("QM5 bit records") << "QM5A" << true << flags << QList<int>{};
    QTest::newRow("counts") << "QM8A" << false << QStringList{} << counts;
    QTest::newRow("QM5 counts") << "QM5B" << false << QStringList{} << counts;
}

void TestConfigController::configurationTexts()
{
    QFETCH(QString, model);
    QFETCH(bool, records);
    QFETCH(QStringList, flags);
    QFETCH(QList<int>, counts);

    Rig rig(model);
    const bool qm5 = model.startsWith(QLatin1String("QM5"));
    // Group 4 lists 11 before 1 while the expected flags have 4:1 first, so the order read back
    // must not depend on the order given.
    const QMap<int, QList<int>> present = {{0, {0, 2}}, {4, {11, 1}}, {23, {0}}};
    const QString text = records ? ConfigurationController::bitRecordConfiguration(present, 3, qm5)
                                 : ConfigurationController::countConfiguration(counts, 1, qm5);
    // Subsystem 1 answers with zeros only, which the reader must take as no configuration present.
    rig.controller->setSubsystem(1, {QString(), QStringLiteral("0000"), true});
    rig.controller->setSubsystem(2, {QString(), text, true});

    FunctionRecord r;
    QCOMPARE(rig.ask(LEES_CNF_M_RET, 2, &r, "5.00"), 1u);
    QCOMPARE(r.TEKST, text);
    const SubsystemConfiguration configuration = SubsystemConfiguration::FromReply(r.TEKST, qm5);
    QVERIFY(configuration.IsWellFormed());
    QVERIFY(configuration.IsPresent());
    QCOMPARE(configuration.HasBitRecords(), records);
    QCOMPARE(flagsOf(configuration), flags);
    // Reading past the end of the list yields 0. The bit record rows have an empty list, so there
    // every count must be 0.
    for (int group = 0; group < SubsystemConfiguration::kCountGroups; ++group)
        QCOMPARE(configuration.Count(group), counts.value(group));

    QCOMPARE(rig.ask(LEES_CNF_M_RET, 1, &r, "5.00"), 1u);
    QVERIFY(!SubsystemConfiguration::FromReply(r.TEKST, qm5).IsPresent());
    QCOMPARE(rig.ask(LEES_CNF_M_RET, 5, &r, "5.00"), 60860u);
    // Switched off only now, because the first request needs subsystem 2 to answer. The same
    // request then changes from 1 to 60830.
    rig.controller->setActive(2, false);
    QCOMPARE(rig.ask(LEES_CNF_M_RET, 2, &r, "5.00"), 60830u);
}

void TestConfigController::builtLayout()
{
    // The texts as the controllers lay them out, written out by hand.
    QCOMPARE(ConfigurationController::bitRecordConfiguration({{0, {0, 2}}, {1, {4}}}, 3, true),
             "0003" "51" "0201" + QStringLiteral("01").repeated(22) + "6A");
    // The first four characters hold the version argument. The closing pair is the hexadecimal sum
    // of the pairs after them: 1 + 0 + 17 = 18, written 12. In the bit record text above, 51 + 02
    // + 01 and 22 times 01 likewise add up to 6A.
    QCOMPARE(ConfigurationController::countConfiguration({1, 0, 17}, 1, false),
             "0001" "010011" + QStringLiteral("00").repeated(20) + "12\r");
    Identity identity;
    identity.version = "4.50";
    identity.model = "QM8A";
    identity.project = "77";
    identity.freeRam = "1";
    identity.freeEeprom = "2";
    identity.identification = 42;
    identity.startUps = 7;
    identity.qm8bUnits = 3;
    identity.lanRole = "S";
    const QString text = ConfigurationController::identityText(identity, false);
    // The offsets below hold for the unshifted layout, in which text fields are padded on the
    // right, the identification number has leading zeros and the two counters are padded on the
    // left.
    QCOMPARE(text.size(), 77);
    QCOMPARE(text.left(31), QStringLiteral("4.50QM8A-77-            1      "));
    QCOMPARE(text.mid(31, 7), QStringLiteral("2      "));
    QCOMPARE(text.mid(48, 10), QStringLiteral("0000000042"));
    QCOMPARE(text.mid(60, 8), QStringLiteral("    7  3"));
    QCOMPARE(text.mid(75), QStringLiteral("S "));
    // The shifted layout differs only by one space after the four version characters, which moves
    // every later field up by one.
    QCOMPARE(ConfigurationController::identityText(identity, true),
             text.left(4) + " " + text.mid(4));
}

void TestConfigController::lastFunction_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<unsigned>("result");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("version");

    QTest::newRow("subsystem 1") << "01KL:03:00" << 1u << "01KL:03:17" << "ZAC1" << "2.10";
    QTest::newRow("subsystem 2") << "02KL:03:00" << 1u << "02KL:03:05" << "KEA1" << "1.00";
    QTest::newRow("only function 00") << "02AI:00:00" << 1u << "02AI:00:00" << "AI8I" << "3.00";
    // The store holds this subgroup under KL:01, without a subsystem prefix, while the request and
    // the answer both carry 00.
    QTest::newRow("single subsystem") << "00KL:01:00" << 1u << "00KL:01:35" << "KLOK" << "1.50";
    QTest::newRow("no such subgroup") << "01KL:04:00" << 60990u << "" << "" << "";
    // The store does hold function 05 of this subgroup, but without a function 00 the request is
    // refused as if the subgroup did not exist.
    QTest::newRow("no function 00") << "01ZO:01:00" << 60990u << "" << "" << "";
}

void TestConfigController::lastFunction()
{
    QFETCH(QString, address);
    QFETCH(unsigned, result);
    QFETCH(QString, last);
    QFETCH(QString, code);
    QFETCH(QString, version);

    Rig rig;
    ConfigurationController::fillSubgroup(rig.store(), "01KL:03", 17, "ZAC1", "2.10");
    ConfigurationController::fillSubgroup(rig.store(), "02KL:03", 5, "KEA1", "1.00");
    ConfigurationController::fillSubgroup(rig.store(), "02AI:00", 0, "AI8I", "3.00");
    ConfigurationController::fillSubgroup(rig.store(), "KL:01", 35, "KLOK", "1.50");
    // Stored directly instead of through fillSubgroup, so that the subgroup has no function 00.
    sim::SimFunction orphan;
    orphan.address = "01ZO:01:05";
    rig.store().set(orphan);

    FunctionRecord r;
    r.FUNCTIE = address;
    QCOMPARE(rig.ask(OUTPLASTFMRET, 0x0D, &r, "5.00"), result);
    const auto asked = rig.controller->exchanges(31);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].wire, address);
    QCOMPARE(int(asked[0].mask), 0x0D);
    if (result != 1)
        return;
    // FUNCTIE is input and output at once: it went out as function 00 and returns as the address
    // of the last function.
    QCOMPARE(r.FUNCTIE, last);
    QCOMPARE(r.INV_3, code);
    QCOMPARE(r.INV_4, version);
}

void TestConfigController::functionsOfEverySubsystem_data()
{
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("address");
    QTest::addColumn<unsigned>("result");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("wire");

    QTest::newRow("5.00 by prefix") << "5.00" << "02SE:00:01" << 1u << 0 << "02SE:00:01";
    QTest::newRow("5.00 single subsystem") << "5.00" << "00SE:00:01" << 1u << 0 << "00SE:00:01";
    // Below 5.00 the prefix does not go over the line. Subsystem 2 is selected first and the
    // address is then sent with 00, whereas 5.00 sends 02 as it stands.
    QTest::newRow("4.50 selected") << "4.50" << "02SE:00:01" << 1u << 2 << "00SE:00:01";
    QTest::newRow("4.50 connected") << "4.50" << "00SE:00:01" << 1u << 0 << "00SE:00:01";
    // The subgroup is filled up to function 06, so 07 lies just past its end.
    QTest::newRow("end of the list") << "5.00" << "02SE:00:07" << 60990u << 0 << "02SE:00:07";
    QTest::newRow("refused subsystem") << "5.00" << "03SE:00:00" << 60860u << 0 << "03SE:00:00";
}

void TestConfigController::functionsOfEverySubsystem()
{
    QFETCH(QString, firmware);
    QFETCH(QString, address);
    QFETCH(unsigned, result);
    QFETCH(int, selected);
    QFETCH(QString, wire);

    Rig rig;
    ConfigurationController::fillSubgroup(rig.store(), "SE:00", 6, "SERV", "5.00");
    ConfigurationController::fillSubgroup(rig.store(), "02SE:00", 6, "SERV", "5.00");
    ConfigurationController::fillSubgroup(rig.store(), "03SE:00", 6, "SERV", "5.00");
    rig.line->with([&](sim::ControllerSim&) {
        // The functions of subsystem 3 are in the store, so the 60860 comes from this refusal and
        // not from a missing function.
        rig.controller->functions().refuseSubsystem(3, ConfigurationController::kNoSuchSubsystem);
    });

    FunctionRecord r;
    r.FUNCTIE = address;
    QCOMPARE(rig.ask(OUTP_M_RET, 0x4E, &r, firmware, true), result);
    const auto reads = rig.controller->exchanges(2);
    QCOMPARE(reads.size(), 1);
    QCOMPARE(reads[0].selected, selected);
    QCOMPARE(reads[0].wire, wire);
    // Whatever prefix was on the wire, the function looked up must belong to the subsystem asked
    // for. In the 4.50 row, 00SE:00:01 on the wire still leads to the key of 02SE:00:01.
    QCOMPARE(reads[0].function, sim::FunctionStore::key(address));
    if (selected > 0) {
        // Command 15 makes the selection. It must go out once, with the subsystem number as its
        // mask.
        QCOMPARE(rig.controller->exchanges(15).size(), 1);
        QCOMPARE(int(rig.controller->exchanges(15)[0].mask), selected);
    }
    if (result != 1)
        return;
    QCOMPARE(r.OMSCH, QStringLiteral("Omschr ") + sim::FunctionStore::key(address).mid(2));
    QCOMPARE(r.KOP_L, QStringLiteral("Links 01"));
    QCOMPARE(r.INV_3, QStringLiteral("11"));
}

void TestConfigController::refusals_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("times");
    QTest::addColumn<QList<unsigned>>("results"); // three requests in a row

    // The refusal is used up by the first request, so the next two succeed. A count of -1 never
    // runs out.
    QTest::newRow("27 once") << 27 << 2 << "" << 1 << QList<unsigned>{60988, 1, 1};
    // The refusal is set for subsystem 2 only, so requests to subsystem 1 pass even though it has
    // no end.
    QTest::newRow("27 of another subsystem") << 27 << 1 << "" << -1 << QList<unsigned>{1, 1, 1};
    QTest::newRow("29 twice") << 29 << 2 << "" << 2 << QList<unsigned>{60988, 60988, 1};
    QTest::newRow("31 always") << 31 << 0x0D << "02KL:03:00" << -1
                               << QList<unsigned>{60988, 60988, 60988};
    QTest::newRow("31 of another subgroup")
        << 31 << 0x0D << "02KL:04:00" << -1 << QList<unsigned>{1, 1, 1};
}

void TestConfigController::refusals()
{
    QFETCH(int, command);
    QFETCH(int, mask);
    QFETCH(QString, address);
    QFETCH(int, times);
    QFETCH(QList<unsigned>, results);

    Rig rig;
    rig.controller->setSubsystem(1,
                                 {QStringLiteral("5.00 QM8A-1-"), QStringLiteral("0000\r"), true});
    rig.controller->setSubsystem(2,
                                 {QStringLiteral("5.00 QM8A-2-"), QStringLiteral("0000\r"), true});
    ConfigurationController::fillSubgroup(rig.store(), "02KL:03", 4, "KPI1", "1.00");
    ConfigurationController::fillSubgroup(rig.store(), "02KL:04", 4, "KPI1", "1.00");
    constexpr int kKeyLevelTooLow = sim::SubgroupController::kKeyLevelTooLow; // 60988
    // All three refusals are set in every row, but a row sends a single command, so the others are
    // never met.
    rig.controller->refuse(27, 2, kKeyLevelTooLow, times);
    rig.controller->refuse(29, 2, kKeyLevelTooLow, times);
    rig.controller->refuseLastFunction("02KL:03:00", kKeyLevelTooLow, times);

    QList<unsigned> got;
    for (int i = 0; i < 3; ++i) {
        // A fresh record each round matters for command 31, which overwrites FUNCTIE with the last
        // function. A reused record would ask for a different address the second time.
        FunctionRecord r;
        r.FUNCTIE = address;
        got << rig.ask(static_cast<quint8>(command), static_cast<quint8>(mask), &r, "5.00");
    }
    QCOMPARE(got, results);
    // Refused requests are recorded too, so three requests must give three exchanges, with no
    // repeats by the link.
    QCOMPARE(rig.controller->exchanges(command).size(), 3);
}

// The guiless main provides an event loop without needing a display. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestConfigController)
#include "tst_configcontroller.moc"
