/*
 * Checks the decoding classes of the configuration fetch on plain values, with no window, database
 * or line. Covered are the search for a subgroup's highest function, the names of subgroup types,
 * the configuration texts, the identification reply, the keywords of service functions and the
 * order of subsystems. Where a test has a _data partner, QtTest calls that first to build the rows
 * and then runs the test once for each row. The helpers ahead of the class build input texts and
 * turn a search or a walk into a list that can be compared whole.
 */
#include "installations/config/HighestFunctionSearch.h"
#include "installations/config/HighestFunctionTable.h"
#include "installations/config/IdentificationReply.h"
#include "installations/config/ServiceFunctionKeyword.h"
#include "installations/config/SubgroupTypeNames.h"
#include "installations/config/SubsystemConfiguration.h"
#include "installations/config/SubsystemOrder.h"
#include "installations/config/TotalConfiguration.h"
#include "platform/StringTable.h"

#include <QTest>

using Keyword = ServiceFunctionKeyword::Keyword;
// QtTest keeps the values of a column as metatypes, so the enum has to be declared as one before
// it can be a column and be fetched.
Q_DECLARE_METATYPE(Keyword)

namespace {

// Texts set at fixed columns, blanks between them.
QString placed(std::initializer_list<std::pair<int, const char*>> texts)
{
    QString line;
    // Padding stretches the line to the column but does not cut it. The columns therefore have to
    // ascend, and a text that runs past the next column pushes the following one to the right.
    // With "5.11 " at 0 and the model at 5 the two just touch.
    for (const auto& [column, text] : texts)
        line = line.leftJustified(column) + QLatin1String(text);
    return line;
}

// The probes a search makes on a subgroup whose functions 00..last exist; stops at 40 probes
// so that a search that never ends fails instead of hanging.
QList<int> probesOf(HighestFunctionSearch& search, int first, int last)
{
    QList<int> probes;
    search.Start(first);
    // Each round asks NextProbe() twice, which has to give the same number until Answer() moves
    // the search on. A function exists exactly when its number is at most `last`.
    while (!search.Done() && probes.size() < 40) {
        probes << search.NextProbe();
        search.Answer(search.NextProbe() <= last);
    }
    return probes;
}

// Every present subgroup of a configuration as "g:s", walked flag after flag.
QStringList walk(const SubsystemConfiguration& configuration)
{
    QStringList flags;
    int group = 0;
    int subgroup = 0;
    bool found = configuration.FirstFlag(&group, &subgroup);
    // The flag just found is also where the next step starts. The bound makes a walk that never
    // ends fail in the comparison instead of hanging.
    while (found && flags.size() < 1000) {
        flags << QStringLiteral("%1:%2").arg(group).arg(subgroup);
        found = configuration.NextFlag(group, subgroup, &group, &subgroup);
    }
    return flags;
}

// A bit-record configuration: status 03, the records, and the closing pair.
QString records(const QString& pairs)
{
    // The closing 7E must not be read as a record: taken as one, its bits 4 to 6 would give the
    // next group three subgroups.
    return QStringLiteral("0003") + pairs + QStringLiteral("7E");
}

// Records of one byte without flags for the groups from `from` to 23.
QString emptyRecords(int from)
{
    // 01 is a length of one byte in the low four bits and no flag in the high four.
    // emptyRecords(1) gives 23 of them, for the groups 1 to 23.
    return QStringLiteral("01").repeated(SubsystemConfiguration::kRecordGroups - from);
}

} // namespace

class TestConfigBlocks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstProbe_data();
    void firstProbe();
    void searchSequence_data();
    void searchSequence();
    void searchFindsEveryBorder();
    void searchEndsOnAnyAnswers();
    void typeNames_data();
    void typeNames();
    void bitRecords_data();
    void bitRecords();
    void nextFlagAfterMissingSubgroup();
    void counts_data();
    void counts();
    void keptText();
    void identification_data();
    void identification();
    void serviceKeyword_data();
    void serviceKeyword();
    void serviceName_data();
    void serviceName();
    void totalConfiguration_data();
    void totalConfiguration();
    void subsystemOrder_data();
    void subsystemOrder();
};

void TestConfigBlocks::firstProbe_data()
{
    QTest::addColumn<QString>("mnemonic");
    QTest::addColumn<int>("subgroup");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("expected");

    const QList<std::pair<const char*, int>> plain = {
        {"KL", 92}, {"ZO", 97}, {"BO", 18}, {"KE", 36}, {"AL", 17}, {"MB", 20},
        {"RP", 12}, {"UT", 18}, {"PT", 10}, {"GD", 6},  {"SE", 32}, {"DI", 21},
        {"AI", 21}, {"DO", 21}, {"AO", 21}, {"LO", 99}, {"TM", 8},  {"GB", 36},
        {"KO", 17}, {"TI", 34}, {"IR", 99}, {"PI", 19}, {"CC", 46}, {"EF", 99}};
    for (const auto& [mnemonic, value] : plain) {
        QTest::addRow("%s:01", mnemonic)
            << QString::fromLatin1(mnemonic) << 1 << QString() << "QM8A" << value;
    }
    // SE keeps its 32 at subgroup 00, while KL drops from 92 to 35, AL rises from 17 to 20 and ZO
    // from 97 to 99.
    QTest::newRow("SE:00 uses the table") << "SE" << 0 << "" << "QM8A" << 32;
    QTest::newRow("KL:00") << "KL" << 0 << "" << "QM8A" << 35;
    QTest::newRow("AL:00") << "AL" << 0 << "" << "QM8A" << 20;
    QTest::newRow("AI:00") << "AI" << 0 << "" << "QM9A" << 50;
    QTest::newRow("ZO:00") << "ZO" << 0 << "" << "QM8A" << 99;
    QTest::newRow("ZO water") << "ZO" << 2 << "Zone water" << "QM8A" << 30;
    QTest::newRow("ZO Water is another word") << "ZO" << 2 << "Zone Water" << "QM8A" << 97;
    // One description can hold several of these words, so the order in which they are tested
    // matters: Aan gives 22 before tweetraps can give 25, and tweetraps goes before PID with its
    // 30. With none of them KE stays at 36.
    QTest::newRow("KE Aan first") << "KE" << 1 << "Ketel Aan tweetraps PID" << "QM8A" << 22;
    QTest::newRow("KE tweetraps") << "KE" << 1 << "Ketel tweetraps PID" << "QM8A" << 25;
    QTest::newRow("KE PID") << "KE" << 1 << "Ketel PID" << "QM8A" << 30;
    // On QM9A, QM9B and QM8C the rows for inputs and outputs expect 10 instead of the 21 of a
    // QM8A.
    QTest::newRow("DI of a QM9A") << "DI" << 1 << "" << "QM9A" << 10;
    QTest::newRow("AI of a QM8C") << "AI" << 3 << "" << "QM8C" << 10;
    QTest::newRow("DO of a QM9B") << "DO" << 1 << "" << "QM9B" << 10;
    QTest::newRow("AO of a QM9A") << "AO" << 1 << "" << "QM9A" << 10;
    QTest::newRow("DI of a QM8A") << "DI" << 1 << "" << "QM8A" << 21;
    QTest::newRow("LO FLOATS") << "LO" << 1 << "Logica FLOATS" << "QM8A" << 22;
    QTest::newRow("water only for ZO") << "BO" << 1 << "water" << "QM8A" << 18;
    QTest::newRow("unknown mnemonic") << "XX" << 1 << "" << "QM8A" << 99;
    QTest::newRow("no mnemonic") << "" << 0 << "" << "QM8A" << 99;
}

void TestConfigBlocks::firstProbe()
{
    QFETCH(QString, mnemonic);
    QFETCH(int, subgroup);
    QFETCH(QString, description);
    QFETCH(QString, model);
    QFETCH(int, expected);
    QCOMPARE(HighestFunctionTable::FirstProbe(mnemonic, subgroup, description, model), expected);
}

void TestConfigBlocks::searchSequence_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QList<int>>("probes");

    // With 00 to 35 present, 92 and 64 fail and 32 is there. From 32 the steps halve: 48, 40 and
    // 36 fail, 34 and 35 are there, so 35 is the result.
    QTest::newRow("KL up to 35") << 92 << 35 << QList<int>{92, 64, 32, 48, 40, 36, 34, 35};
    QTest::newRow("KL 92 exists") << 92 << 92 << QList<int>{92};
    QTest::newRow("more than the table value") << 92 << 99 << QList<int>{92};
    // The halving starts at 64 here although the first probe was just 6; for 21 it starts at 16
    // and for 10 at 8.
    QTest::newRow("GD up to 3") << 6 << 3 << QList<int>{6, 64, 32, 16, 8, 4, 2, 3};
    // Once 01 fails only 00 is left, and the search takes it without asking.
    QTest::newRow("DI only 00") << 21 << 0 << QList<int>{21, 16, 8, 4, 2, 1};
    // 31 fails as the last step up, and the search asks for 30 once more before it settles.
    QTest::newRow("ZO up to 30") << 97 << 30 << QList<int>{97, 64, 32, 16, 24, 28, 30, 31, 30};
    QTest::newRow("KE up to 20") << 36 << 20 << QList<int>{36, 32, 16, 24, 20, 22, 21, 20};
    QTest::newRow("DI of a QM9A up to 9") << 10 << 9 << QList<int>{10, 8, 10, 9};
    QTest::newRow("function 01 only") << 6 << 1 << QList<int>{6, 64, 32, 16, 8, 4, 2, 1};
}

void TestConfigBlocks::searchSequence()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QList<int>, probes);
    HighestFunctionSearch search;
    QCOMPARE(probesOf(search, first, last), probes);
    QVERIFY(search.Done());
    // The first probe is also the upper limit: when it is answered the search ends, so with 92 as
    // first probe a subgroup that reaches 99 still gives 92.
    QCOMPARE(search.Result(), std::min(first, last));
}

void TestConfigBlocks::searchFindsEveryBorder()
{
    // Every first probe the table gives, every highest function from 00 to above it.
    HighestFunctionSearch search;
    // One search object serves all runs, so Start() has to clear what the run before left behind.
    for (int first : {6, 8, 10, 12, 17, 18, 19, 20, 21, 22, 25, 30, 32, 34, 35, 36, 46, 50, 92,
                      97, 99}) {
        for (int last = 0; last <= first + 2; ++last) {
            const QList<int> probes = probesOf(search, first, last);
            QVERIFY2(search.Done(), qPrintable(QStringLiteral("%1/%2").arg(first).arg(last)));
            QCOMPARE(search.Result(), std::min(first, last));
            // Ten probes limit the exchanges one search may cost. 00 must not be among them, as it
            // is what remains when 01 is missing.
            QVERIFY(probes.size() <= 10);
            QVERIFY(!probes.contains(0));
        }
    }
}

void TestConfigBlocks::searchEndsOnAnyAnswers()
{
    // A controller whose answers contradict each other still ends the search.
    HighestFunctionSearch search;
    for (int first : {6, 21, 97}) {
        // All 4096 patterns of twelve answers are tried, bit 0 for the first probe; from the
        // thirteenth probe the pattern repeats. The answers need not fit a real subgroup, so only
        // an end and a result of at least 0 can be asked for.
        for (int pattern = 0; pattern < (1 << 12); ++pattern) {
            search.Start(first);
            int probes = 0;
            while (!search.Done() && probes < 40) {
                search.Answer(((pattern >> (probes % 12)) & 1) != 0);
                ++probes;
            }
            QVERIFY2(search.Done(), qPrintable(QString::number(pattern)));
            QVERIFY(search.Result() >= 0);
        }
    }
}

void TestConfigBlocks::typeNames_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("name");

    const QList<std::pair<const char*, const char*>> rules = {
        {"ZAC1", "Zone airconditioning"},
        {"XZOW", "Zone water"},
        {"VBVR", "Zone voorbehandelverzamelaar"},
        {"MAXB", "Maximaal begrenzer"},
        {"KLOK", "Klok algemeen"},
        {"SKL2", "Schakelklok"},
        {"ALAL", "Alarmgroep algemeen"},
        {"TAP1", "Boiler"},
        {"KPI1", "Ketel P.I.D."},
        {"KEA1", "Ketel aan/uit"},
        {"KET2", "Ketel tweetraps"},
        {"KEM1", "Ketel modulerend"},
        {"UREN", "Urentellers"},
        {"PULS", "Pulstellers"},
        {"PI4I", "Snelle pulsteller (4 ingangen)"},
        {"PI8I", "Snelle pulsteller (8 ingangen)"},
        {"GRDD", "Graaddagen"},
        {"DI8I", "Digitale ingangen (8)"},
        {"DIFI", "Digitale ingangen (16)"},
        {"AITY", "Analoge ingangen algemeen"},
        {"AI8I", "Analoge ingangen (8)"},
        {"AIFI", "Analoge ingangen (16)"},
        {"DO8O", "Digitale uitgangen (8)"},
        {"DOFO", "Digitale uitgangen (16)"},
        {"AO8O", "Analoge uitgangen (8)"},
        {"AOFO", "Analoge uitgangen  (16)"},
        {"PLC1", "Logica"},
        {"LOGF", "Logica met floating point"},
        {"VERL", "Logica met verlichting regelaar"},
        {"LGAO", "Logica met analoge uitgangen"},
        {"TMID", "Logica met gemiddelde temperatuur berekening"},
        {"TMIN", "Minimum buitentemperatuur"},
        {"GRBW", "Grensbewaking"},
        {"SERV", "Service"},
        {"SER4", "Service"},
        {"KOM1", "Koelregelaar modulerend"},
        {"KOT1", "Koelregelaar tweetraps"},
        {"KOP1", "Koelregelaar P.I.D."},
        {"VIO8", "Vertraagde ingangen (8)"},
        {"DIO8", "Vertraagde ingangen (8)"},
        {"IVR", "Individuele ruimteregeling"},
        {"PIBL", "Proportioneel integrerende regeling"},
        {"CASC", "Cascade"},
        {"EXFN", "Externe functies"},
    };
    for (const auto& [code, name] : rules) {
        QTest::addRow("%s", code)
            << QString::fromLatin1(code) << "1.00" << QString::fromLatin1(name);
    }

    // For RAMP the version picks the name, with borders at 2.00 and 3.00. The order is that of
    // text: 10.00 begins with a 1 and so falls below 2.00.
    QTest::newRow("RAMP 1.99") << "RAMP" << "1.99" << "Ramplotter (8 functies, 100 plots)";
    QTest::newRow("RAMP 2.00") << "RAMP" << "2.00" << "Ramplotter (16 functies, 100 plots)";
    QTest::newRow("RAMP 2.50") << "RAMP" << "2.50" << "Ramplotter (16 functies, 100 plots)";
    QTest::newRow("RAMP 3.00") << "RAMP" << "3.00" << "Ramplotter (16 functies, 250 plots)";
    QTest::newRow("RAMP 10.00 is below 2.00") << "RAMP" << "10.00"
                                              << "Ramplotter (8 functies, 100 plots)";
    // KETKPI holds both KET and KPI, and ZACALAL both ZAC and ALAL, so these rows fix the order of
    // the rules. A code that has to be equal, such as KLOK, is not matched inside a longer one,
    // and a code without a rule is its own name.
    QTest::newRow("the first rule wins") << "KETKPI" << "" << "Ketel P.I.D.";
    QTest::newRow("contains before equals") << "ZACALAL" << "" << "Zone airconditioning";
    QTest::newRow("equals is exact") << "KLOK1" << "" << "KLOK1";
    QTest::newRow("RAMP is exact") << "RAMP2" << "2.50" << "RAMP2";
    QTest::newRow("unknown code") << "XYZ9" << "1.00" << "XYZ9";
    QTest::newRow("no code") << "" << "" << "";
}

void TestConfigBlocks::typeNames()
{
    QFETCH(QString, code);
    QFETCH(QString, version);
    QFETCH(QString, name);
    QCOMPARE(SubgroupTypeNames::Name(code, version), name);
}

// A record's first byte has its length in bytes in the low four bits and the flags of subgroups 0
// to 3 in bits 4 to 7; each further byte holds eight more flags, lowest bit first. So 51 hex is
// length 1 with bits 4 and 6, subgroups 0 and 2, and 81 as second byte has bits 0 and 7, subgroups
// 4 and 11.
void TestConfigBlocks::bitRecords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<QStringList>("flags");

    // KL: one byte, flags of subgroups 0 and 2 (bits 4 and 6).
    QTest::newRow("KL:00 and KL:02")
        << records("51" + emptyRecords(1)) << true << QStringList{"0:0", "0:2"};
    // AL (group 4): two bytes, subgroup 0 in the first, 4 and 11 in the second.
    QTest::newRow("two-byte record")
        << records("51010101" "1281" + emptyRecords(5)) << true
        << QStringList{"0:0", "0:2", "4:0", "4:4", "4:11"};
    QTest::newRow("last group EF") << records(emptyRecords(1) + "F1") << true
                                   << QStringList{"23:0", "23:1", "23:2", "23:3"};
    QTest::newRow("no flags") << records(emptyRecords(0)) << true << QStringList{};
    QTest::newRow("lower-case hex") << records("f1" + emptyRecords(1)) << true
                                    << QStringList{"0:0", "0:1", "0:2", "0:3"};
    // A record of length 0 is its first byte alone, so the next record starts after it.
    QTest::newRow("length 0") << records("70" "11" + emptyRecords(2)) << true
                              << QStringList{"0:0", "0:1", "0:2", "1:0"};
    // A record of nine bytes (the longest lengths use all four length bits): subgroup 0 in
    // its first byte, 67 in its last; the next group's record follows it.
    QTest::newRow("long record, then the next group's")
        << records("19" "00000000000000" "80" "11" + emptyRecords(2)) << true
        << QStringList{"0:0", "0:67", "1:0"};
    // A record longer than the text ends with it; the groups after it have no flags.
    QTest::newRow("record past the end") << records("1F" "80") << true
                                         << QStringList{"0:0", "0:11"};
    // 11 has bit 4 set and 21 has bit 5, for groups 0 and 1. The groups the text does not reach
    // have no flags, and it is still well formed.
    QTest::newRow("fewer records") << records("11" "21") << true << QStringList{"0:0", "1:1"};
    QTest::newRow("only status") << "0003" << true << QStringList{};
    QTest::newRow("empty") << "" << true << QStringList{};
    // A bad digit or an odd count of digits spoils the whole text: even the intact 51 that begins
    // the next row yields no flags.
    QTest::newRow("not hexadecimal") << records("5G" + emptyRecords(1)) << false << QStringList{};
    QTest::newRow("half a pair") << records("515" + emptyRecords(1)) << false << QStringList{};
    QTest::newRow("status 02 is not present") << "0002" "51" + emptyRecords(1) + "00" << true
                                              << QStringList{};
}

void TestConfigBlocks::bitRecords()
{
    QFETCH(QString, text);
    QFETCH(bool, wellFormed);
    QFETCH(QStringList, flags);
    const SubsystemConfiguration configuration(text);
    QCOMPARE(configuration.Text(), text);
    QCOMPARE(configuration.IsWellFormed(), wellFormed);
    QCOMPARE(walk(configuration), flags);
    QCOMPARE(configuration.FlagCount(), flags.size());
    int present = 0;
    // The loops go one past each end of the groups and up to subgroup 129, beyond the 115 that the
    // longest record of fifteen bytes reaches (4 + 14 * 8 - 1). Every hit has to be in the list
    // and the number of hits has to agree, so HasSubgroup() and the walk must accept the same set.
    for (int group = -1; group <= SubsystemConfiguration::kRecordGroups; ++group) {
        for (int subgroup = -1; subgroup < 130; ++subgroup) {
            if (configuration.HasSubgroup(group, subgroup)) {
                QVERIFY(flags.contains(QStringLiteral("%1:%2").arg(group).arg(subgroup)));
                ++present;
            }
        }
    }
    QCOMPARE(present, flags.size());
    QCOMPARE(configuration.CountSum(), 0);
}

void TestConfigBlocks::nextFlagAfterMissingSubgroup()
{
    // From a subgroup that is not present the walk goes on with the next group, leaving the
    // rest of its own.
    const SubsystemConfiguration configuration(records("51" "01" "11" + emptyRecords(3)));
    QVERIFY(configuration.IsPresent());
    QVERIFY(configuration.HasBitRecords());
    int group = -1;
    int subgroup = -1;
    // Group 0 has the subgroups 0 and 2, so 1 is missing: the walk goes to group 2 and passes over
    // 0:2. To see every flag, a caller has to go on from one it was given.
    QVERIFY(configuration.NextFlag(0, 1, &group, &subgroup));
    QCOMPARE(group, 2);
    QCOMPARE(subgroup, 0);
    QVERIFY(configuration.NextFlag(0, 2, &group, &subgroup));
    QCOMPARE(group, 2);
    // After the last flag, and from a group beyond the last, nothing is found. A negative group
    // starts the walk from the beginning.
    QVERIFY(!configuration.NextFlag(2, 0, &group, &subgroup));
    QVERIFY(!configuration.NextFlag(23, 5, &group, &subgroup));
    QVERIFY(!configuration.NextFlag(40, 0, &group, &subgroup));
    QVERIFY(configuration.NextFlag(-7, 0, &group, &subgroup));
    QCOMPARE(group, 0);
    QCOMPARE(subgroup, 0);
}

void TestConfigBlocks::counts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QStringList>("expected"); // group:first-last of the groups with subgroups

    // There is one count for each of 23 groups, written as two hexadecimal digits: 10 becomes 0A
    // and 255 becomes FF, the largest that fits.
    QList<int> counts(SubsystemConfiguration::kCountGroups, 0);
    counts[0] = 2;
    counts[4] = 10;
    counts[10] = 1;
    counts[12] = 3;
    counts[22] = 255;
    QString pairs;
    for (int count : counts)
        pairs += QStringLiteral("%1").arg(count, 2, 16, QLatin1Char('0')).toUpper();
    const QList<int> none(SubsystemConfiguration::kCountGroups, 0);

    // A range holds as many subgroups as the count says. Groups that start at 0 end one below it,
    // so 10 in group 4 gives 0-9; groups that start at 1 end at it, so 255 in group 22 gives
    // 1-255. Groups with a count of 0 are not listed.
    const QStringList ranges = {"0:0-1", "4:0-9", "10:0-0", "12:0-2", "22:1-255"};

    QTest::newRow("counts") << "0001" + pairs << true << true << counts << ranges;
    QTest::newRow("more after the counts") << "0001" + pairs + "FFFF" << true << true << counts
                                           << ranges;
    // Under status 00 the pairs are not read. Under 01 a text that is too short or has a bad digit
    // gives no counts at all, not even from the good pairs ahead of it; the X1 below takes the
    // place of group 20.
    QTest::newRow("status 00") << "0000" + pairs << false << true << none << QStringList{};
    QTest::newRow("one pair short") << "0001" + pairs.left(44) << true << false << none
                                    << QStringList{};
    QTest::newRow("not hexadecimal") << "0001" + pairs.left(40) + "X1" + pairs.mid(42) << true
                                     << false << none << QStringList{};
    QTest::newRow("status only") << "0001" << true << false << none << QStringList{};
    QTest::newRow("status cut") << "000" << false << true << none << QStringList{};
}

void TestConfigBlocks::counts()
{
    QFETCH(QString, text);
    QFETCH(bool, present);
    QFETCH(bool, wellFormed);
    QFETCH(QList<int>, counts);
    QFETCH(QStringList, expected);
    const SubsystemConfiguration configuration(text);
    QCOMPARE(configuration.IsPresent(), present);
    QVERIFY(!configuration.HasBitRecords());
    QCOMPARE(configuration.IsWellFormed(), wellFormed);
    QList<int> read;
    int sum = 0;
    for (int group = 0; group < SubsystemConfiguration::kCountGroups; ++group) {
        read << configuration.Count(group);
        sum += counts[group];
    }
    QCOMPARE(read, counts);
    QCOMPARE(configuration.CountSum(), sum);
    // Groups outside 0 to 22 count as 0, and a text with counts answers the flag methods as if it
    // had no subgroups.
    QCOMPARE(configuration.Count(-1), 0);
    QCOMPARE(configuration.Count(23), 0);
    QCOMPARE(configuration.FlagCount(), 0);
    QVERIFY(!configuration.HasSubgroup(0, 0));

    // The groups with subgroups, in order, each with its range.
    QStringList ranges;
    // -1 stands before group 0, and a negative result ends the loop.
    for (int group = configuration.NextCountedGroup(-1); group >= 0;
         group = configuration.NextCountedGroup(group)) {
        ranges << QStringLiteral("%1:%2-%3")
                      .arg(group)
                      .arg(SubsystemConfiguration::FirstSubgroup(group))
                      .arg(configuration.LastSubgroup(group));
    }
    QCOMPARE(ranges, expected);
    QCOMPARE(SubsystemConfiguration::FirstSubgroup(1), 1);
    QCOMPARE(SubsystemConfiguration::FirstSubgroup(11), 1);
}

void TestConfigBlocks::keptText()
{
    const QString reply = QStringLiteral("00010203\r");
    // With false the last character of the reply is cut off, here the carriage return; with true
    // the reply stays as it is. An empty reply stays empty.
    QCOMPARE(SubsystemConfiguration::KeptText(reply, false), QStringLiteral("00010203"));
    QCOMPARE(SubsystemConfiguration::KeptText(reply, true), reply);
    QCOMPARE(SubsystemConfiguration::KeptText(QString(), false), QString());
    // The x is that last character. It is no hexadecimal digit, so if it were kept the text would
    // be malformed and the walk would find nothing.
    const SubsystemConfiguration fromReply =
        SubsystemConfiguration::FromReply(records("51" + emptyRecords(1)) + "x", false);
    QCOMPARE(walk(fromReply), (QStringList{"0:0", "0:2"}));
    QCOMPARE(fromReply.Status(), 3);
}

void TestConfigBlocks::identification_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<bool>("qm5");
    QTest::addColumn<QStringList>("texts"); // version, model, project, RAM, EEPROM, LAN role
    QTest::addColumn<QList<long>>("numbers"); // identification, start-ups, QM8B units

    // Below 5.00 the version has four columns and the model runs from column 4 to the first dash;
    // the project number lies between the two dashes. The blanks after 12345 are dropped and the
    // numbers lose their leading zeros. The S at column 75 is not taken as a role at this
    // firmware.
    const QString old = placed({{0, "4.50"}, {4, "QM8A-123456-x"}, {24, "12345  "},
                                {31, "2048"}, {48, "0123456789"}, {60, "00042"}, {66, "03"},
                                {75, "S "}});
    QTest::newRow("below 5.00") << old << "4.50" << false
                                << QStringList{"4.50", "QM8A", "123456", "12345", "2048",
                                               "Onbekend"}
                                << QList<long>{123456789, 42, 3};
    // From 5.00 everything after the version lies one column further right, and the version keeps
    // its fifth character, a blank. 3000000000 is above 2147483647, so the identification number
    // needs a long of more than 32 bits.
    const QString shifted = placed({{0, "5.11 "}, {5, "QM9A-P77-3"}, {25, "800"},
                                    {32, "64     "}, {49, "3000000000"}, {61, "  117"},
                                    {67, " 1"}, {76, " S"}});
    QTest::newRow("5.11 slave") << shifted << "5.11" << false
                                << QStringList{"5.11 ", "QM9A", "P77", "800", "64", "Slave"}
                                << QList<long>{3000000000L, 117, 1};
    // The same reply gives no role when it is read with firmware 5.00: the firmware passed in
    // decides, not the 5.11 in the reply.
    QTest::newRow("5.00 reads no role") << shifted << "5.00" << false
                                        << QStringList{"5.11 ", "QM9A", "P77", "800", "64",
                                                       "Onbekend"}
                                        << QList<long>{3000000000L, 117, 1};
    const QString master = placed({{0, "1.20 "}, {5, "QM8D-9-"}, {76, "M"}});
    // A QM5 has the shifted columns and the role even at 1.20, and a QM8D in the reply is expected
    // as QM8A. Blank fields come out empty and blank numbers as 0.
    QTest::newRow("QM5 master") << master << "1.20" << true
                                << QStringList{"1.20 ", "QM8A", "9", "", "", "Master"}
                                << QList<long>{0, 0, 0};
    QTest::newRow("short") << "5.20 QM8A" << "5.20" << false
                           << QStringList{"5.20 ", "QM8A", "", "", "", "Onbekend"}
                           << QList<long>{0, 0, 0};
    QTest::newRow("empty") << "" << "5.20" << true
                           << QStringList{"", "", "", "", "", "Onbekend"} << QList<long>{0, 0, 0};
}

void TestConfigBlocks::identification()
{
    QFETCH(QString, reply);
    QFETCH(QString, firmware);
    QFETCH(bool, qm5);
    QFETCH(QStringList, texts);
    QFETCH(QList<long>, numbers);
    const IdentificationReply identity(reply, firmware, qm5);
    QCOMPARE((QStringList{identity.Version(), identity.Model(), identity.ProjectNumber(),
                          identity.FreeRam(), identity.FreeEeprom(), identity.LanRole()}),
             texts);
    QCOMPARE((QList<long>{identity.IdentificationNumber(), identity.StartUps(),
                          identity.QM8BCount()}),
             numbers);
}

void TestConfigBlocks::serviceKeyword_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("function");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<bool>("qm5");
    QTest::addColumn<Keyword>("keyword");

    using K = ServiceFunctionKeyword;
    QTest::newRow("cycles") << "REGELCYCLI" << "" << 4 << "4.50" << false << K::ControlCycles;
    QTest::newRow("service") << "SERVICE  4.50" << "" << 2 << "4.50" << false << K::Service;
    QTest::newRow("identification") << "IDENTIFICATIENUMMER" << "" << 3 << "4.50" << false
                                    << K::Identification;
    QTest::newRow("modem") << "HAYES MODEM" << "" << 5 << "4.50" << false << K::HayesModem;
    QTest::newRow("QM8B") << "Brixor QM8B" << "" << 6 << "4.50" << false << K::QM8BCount;
    QTest::newRow("start-ups") << "SYSTEEM STARTUPS" << "" << 7 << "4.50" << false << K::StartUps;
    QTest::newRow("memory") << "VRIJ GEHEUGEN" << "" << 8 << "4.50" << false << K::FreeMemory;
    QTest::newRow("language") << "TAAL" << "" << 9 << "4.50" << false << K::Language;
    QTest::newRow("controller") << "REGELAAR" << "" << 10 << "4.50" << false << K::Controller;
    // The keyword is split over description and header and is found only in the two joined.
    QTest::newRow("in the header") << "HAYES" << " MODEM" << 5 << "4.50" << false
                                   << K::HayesModem;
    // Both words occur in the text, so the order of the tests shows: cycles win although SERVICE
    // stands first.
    QTest::newRow("order: cycles before service") << "SERVICE REGELCYCLI" << "" << 2 << "4.50"
                                                  << false << K::ControlCycles;
    QTest::newRow("order: service before controller") << "REGELAAR SERVICE" << "" << 2
                                                      << "4.50" << false << K::Service;
    // From firmware 5.00, and on a QM5 at 1.00 as well, function 01 is the identification whatever
    // its text, unless a keyword tested earlier matches: SERVICE still wins, Brixor QM8B does not.
    QTest::newRow("01 from 5.00") << "KETELHUIS" << "" << 1 << "5.00" << false
                                  << K::Identification;
    QTest::newRow("01 from 5.00 before QM8B") << "Brixor QM8B" << "" << 1 << "5.00" << false
                                              << K::Identification;
    QTest::newRow("01 from 5.00 after service") << "SERVICE" << "" << 1 << "5.00" << false
                                                << K::Service;
    QTest::newRow("01 of QM5") << "KETELHUIS" << "" << 1 << "1.00" << true << K::Identification;
    QTest::newRow("01 below 5.00") << "KETELHUIS" << "" << 1 << "4.80" << false << K::None;
    QTest::newRow("02 from 5.00") << "KETELHUIS" << "" << 2 << "5.00" << false << K::None;
    QTest::newRow("case matters") << "Regelaar" << "" << 3 << "4.50" << false << K::None;
    QTest::newRow("SERV is no keyword") << "SERV" << "" << 3 << "4.50" << false << K::None;
}

void TestConfigBlocks::serviceKeyword()
{
    QFETCH(QString, description);
    QFETCH(QString, header);
    QFETCH(int, function);
    QFETCH(QString, firmware);
    QFETCH(bool, qm5);
    QFETCH(Keyword, keyword);
    const QString joined = ServiceFunctionKeyword::JoinedText(description, header);
    QCOMPARE(joined, description + header);
    QCOMPARE(ServiceFunctionKeyword::Match(joined, function, firmware, qm5), keyword);
}

void TestConfigBlocks::serviceName_data()
{
    QTest::addColumn<QString>("joined");
    QTest::addColumn<QString>("name");
    // The first character stays as it is, the rest turns to lower case and white space at the end
    // goes. A blank in front counts as the first character, so the K after it is lowered too.
    QTest::newRow("upper case") << "KETELHUIS NOORD   " << "Ketelhuis noord";
    QTest::newRow("first as it is") << "kETELHUIS" << "ketelhuis";
    QTest::newRow("leading blank") << " KETEL\t" << " ketel";
    QTest::newRow("accents") << QString::fromUtf8("ÉCOLE ÉÉN") << QString::fromUtf8("École één");
    QTest::newRow("one character") << "K " << "K";
    QTest::newRow("empty") << "" << "";
}

void TestConfigBlocks::serviceName()
{
    QFETCH(QString, joined);
    QFETCH(QString, name);
    QCOMPARE(ServiceFunctionKeyword::Name(joined), name);
}

void TestConfigBlocks::totalConfiguration_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries"); // mnemonic:first-last
    QTest::addColumn<int>("sum");
    QTest::addColumn<int>("progressOne");
    QTest::addColumn<int>("progressThree");

    // An entry is two letters and a two-digit count: KL02 has the subgroups 0 and 1, SE01 only 0,
    // so the sum is 3. In these rows ProgressMaximum(1) is the sum plus 10 and ProgressMaximum(3)
    // the sum plus 35, here 13 and 38.
    QTest::newRow("KL02SE01") << "KL02SE01" << QStringList{"KL:0-1", "SE:0-0"} << 3 << 13 << 38;
    QTest::newRow("from 1") << "ZO03BO01DI12" << QStringList{"ZO:1-3", "BO:1-1", "DI:1-12"} << 16
                            << 26 << 51;
    QTest::newRow("AI and AL from 0") << "AI04AL10" << QStringList{"AI:0-3", "AL:0-9"} << 14 << 24
                                      << 49;
    QTest::newRow("a cut entry is no entry") << "KL02SE0" << QStringList{"KL:0-1"} << 2 << 12
                                             << 37;
    // A count that is no number reads as 0 and the entry stays, with the empty range 1-0.
    QTest::newRow("count that is no number") << "DIxx" << QStringList{"DI:1-0"} << 0 << 10 << 35;
    QTest::newRow("empty") << "" << QStringList{} << 0 << 10 << 35;
}

void TestConfigBlocks::totalConfiguration()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    QFETCH(int, sum);
    QFETCH(int, progressOne);
    QFETCH(int, progressThree);
    const TotalConfiguration total(text);
    QStringList read;
    for (int entry = 0; entry < total.EntryCount(); ++entry) {
        read << QStringLiteral("%1:%2-%3")
                    .arg(total.Mnemonic(entry))
                    .arg(total.FirstSubgroup(entry))
                    .arg(total.LastSubgroup(entry));
        QCOMPARE(total.LastSubgroup(entry) - total.FirstSubgroup(entry) + 1, total.Count(entry));
    }
    QCOMPARE(read, entries);
    QCOMPARE(total.CountSum(), sum);
    QCOMPARE(total.ProgressMaximum(1), progressOne);
    QCOMPARE(total.ProgressMaximum(3), progressThree);
    QCOMPARE(total.Mnemonic(total.EntryCount()), QString());
    QCOMPARE(total.Count(-1), 0);
}

void TestConfigBlocks::subsystemOrder_data()
{
    QTest::addColumn<int>("highest");
    QTest::addColumn<int>("connectTo");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<int>>("order");

    QList<int> wide;
    for (int subsystem = 2; subsystem <= 96; ++subsystem)
        wide << subsystem;
    wide << 1;

    // The subsystems run upwards with the connect-to number moved to the end, so 1, 2, 3 with 2
    // becomes 1, 3, 2. With 96 and 1 the order is 2 to 96 and then 1.
    QTest::newRow("connect-to last") << 3 << 2 << true << QList<int>{1, 3, 2};
    QTest::newRow("connect-to is last already") << 3 << 3 << true << QList<int>{1, 2, 3};
    QTest::newRow("single") << 1 << 1 << true << QList<int>{1};
    QTest::newRow("96 subsystems") << 96 << 1 << true << wide;
    // A connect-to number outside 1 to n moves nothing and does not make the order invalid.
    QTest::newRow("connect-to 0") << 3 << 0 << true << QList<int>{1, 2, 3};
    QTest::newRow("connect-to above n") << 3 << 5 << true << QList<int>{1, 2, 3};
    QTest::newRow("connect-to negative") << 2 << -1 << true << QList<int>{1, 2};
    // Valid counts are 1 to 96; outside them the order is empty.
    QTest::newRow("no subsystems") << 0 << 0 << false << QList<int>{};
    QTest::newRow("97") << 97 << 1 << false << QList<int>{};
    QTest::newRow("negative") << -3 << 1 << false << QList<int>{};
}

void TestConfigBlocks::subsystemOrder()
{
    QFETCH(int, highest);
    QFETCH(int, connectTo);
    QFETCH(bool, valid);
    QFETCH(QList<int>, order);
    SubsystemOrder subsystems;
    subsystems.Build(7, 7); // a second build starts afresh
    QCOMPARE(subsystems.Build(highest, connectTo), valid);
    QCOMPARE(subsystems.IsValid(), valid);
    QList<int> read;
    for (int position = 1; position <= subsystems.Count(); ++position)
        read << subsystems.At(position);
    QCOMPARE(read, order);
    // Positions count from 1, and those just outside the order give 0.
    QCOMPARE(subsystems.At(0), 0);
    QCOMPARE(subsystems.At(subsystems.Count() + 1), 0);
    // The message has to name both the rejected number and the limit of 96.
    if (!valid) {
        const QString message =
            platform::FormatString(SubsystemOrder::kInvalidHighestLanMessage, {highest});
        QVERIFY(message.contains(QString::number(highest)));
        QVERIFY(message.contains(QStringLiteral("96")));
    }
}

// No test here needs a window, so a QCoreApplication is enough and no display is required.
QTEST_GUILESS_MAIN(TestConfigBlocks)
#include "tst_configblocks.moc"
