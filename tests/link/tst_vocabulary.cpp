/*
 * Pins down the rules by which controller texts, codes and masks are turned into the program's own
 * terms, without any line or simulator. Most rules are plain functions checked against tables of
 * rows, where neighbouring rows often differ in one condition to show which one decides. Text
 * passes through several of them: a type text is split into model and version, the model selects
 * the screen layout, and the layout cuts a line into record fields. The walk over configured
 * functions is the exception, as it must be called repeatedly with its own earlier results.
 */
#include "link/AlarmClass.h"
#include "link/ConfiguredFunctionWalk.h"
#include "link/ControllerCommand.h"
#include "link/DegreeSign.h"
#include "link/FieldMask.h"
#include "link/FirmwareVersion.h"
#include "link/FunctionRecord.h"
#include "link/ModelFamily.h"
#include "link/ScreenText.h"
#include "link/TypeAndVersion.h"

#include <QTest>

namespace {

// Builds a screen line by padding with blanks up to each column before adding its text. Columns
// must ascend and texts must not overlap: padding never shortens, so a text that is too long
// pushes the following ones to the right. {2, "KL:00:01"} ends at 10 and is padded to 12 for the
// next entry. Latin-1 decoding turns byte 0xF8 into the character U+00F8.
QString placed(std::initializer_list<std::pair<int, const char*>> texts)
{
    QString line;
    for (const auto& [column, text] : texts) {
        line = line.leftJustified(column, QLatin1Char(' '));
        line += QString::fromLatin1(text);
    }
    return line;
}

} // namespace

class TestVocabulary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordFields();
    void commandNames_data();
    void commandNames();
    void fieldMask();
    void modelFamilies_data();
    void modelFamilies();
    void firmwareVersions_data();
    void firmwareVersions();
    void typeAndVersion_data();
    void typeAndVersion();
    void typeAndVersionOutputsMayBeNull();
    void tabToDegree();
    void classifyAlarm_data();
    void classifyAlarm();
    void screenText_data();
    void screenText();
    void screenTextOnlyForReads();
    void configuredWalk();
    void configuredWalkNumbersInTens();
    void configuredWalkOfEmptyConfiguration();
};

void TestVocabulary::recordFields()
{
    FunctionRecord record;
    for (int i = 0; i < FunctionRecord::FieldCount; ++i)
        QVERIFY(record.field(i).isEmpty());
    // field() gives a reference to the named member, so a write by index has to show up under the
    // name. First, fourth and last index are tried.
    record.field(0) = QStringLiteral("a");
    record.field(3) = QStringLiteral("d");
    record.field(8) = QStringLiteral("t");
    QCOMPARE(record.FUNCTIE, QStringLiteral("a"));
    QCOMPARE(record.INV_4, QStringLiteral("d"));
    QCOMPARE(record.TEKST, QStringLiteral("t"));
    QStringList names;
    for (int i = 0; i < FunctionRecord::FieldCount; ++i)
        names << FunctionRecord::fieldName(i);
    // The order of the names is the index order, which masks and screen parsing also rely on.
    QCOMPARE(names.join(' '),
             QStringLiteral("FUNCTIE OMSCH INV_3 INV_4 ING_3 ING_4 KOP_L KOP_R TEKST"));
    // Index 9 is one past the last field and yields an empty name.
    QVERIFY(FunctionRecord::fieldName(9).isEmpty());
}

void TestVocabulary::commandNames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    // 1 and 39 are the outer codes with a name; 0 and 40 just outside them must give "Unknown", as
    // must the higher codes.
    QTest::newRow("1") << 1 << "INP_M_RET";
    QTest::newRow("2") << 2 << "OUTP_M_RET";
    QTest::newRow("13") << 13 << "RAM_PLOT_M_RET";
    QTest::newRow("15") << 15 << "REMOTE_SER_M_RET";
    QTest::newRow("24") << 24 << "ALREQ_M_RET";
    QTest::newRow("28") << 28 << "RESERVE";
    QTest::newRow("31") << 31 << "OUTPLASTFMRET";
    QTest::newRow("39") << 39 << "LEES_EEPROM_NEXT_M_RET";
    QTest::newRow("0") << 0 << "Unknown";
    QTest::newRow("40") << 40 << "Unknown";
    QTest::newRow("console only 52") << 52 << "Unknown";
    QTest::newRow("seralo 59") << 59 << "Unknown";
}

void TestVocabulary::commandNames()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(ControllerCommandName(code), name);
}

void TestVocabulary::fieldMask()
{
    // Bit n stands for field n. The casts to int make both sides of QCOMPARE the same type.
    QCOMPARE(int(FieldMask::bit(0)), 0x01);
    QCOMPARE(int(FieldMask::bit(7)), 0x80);
    // Inv3 and Inv4 are bits 2 and 3, so 4 + 8 = 12.
    QCOMPARE(int(FieldMask::Inv3 | FieldMask::Inv4), 12);
    QVERIFY(FieldMask::has(0x06, 1));
    QVERIFY(!FieldMask::has(0x06, 0));
    // 0x06 is binary 110, so bit 0 is the lowest one free. In 0x07 the lowest free bit is bit 3,
    // hence 0x08.
    QCOMPARE(int(FieldMask::lowestClearBit(0x06)), 0x01);
    QCOMPARE(int(FieldMask::lowestClearBit(0x07)), 0x08);
    // With all eight bits set there is no free one, and the result is 0, which is no valid bit.
    QCOMPARE(int(FieldMask::lowestClearBit(0xFF)), 0);
}

void TestVocabulary::modelFamilies_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("qm5");
    QTest::addColumn<bool>("largeOrQm5");
    QTest::addColumn<bool>("largeScreen");
    const int small = int(ModelFamily::Small);
    const int large = int(ModelFamily::Large);
    const int qm5 = int(ModelFamily::QM5);
    QTest::newRow("QM5A") << "QM5A" << qm5 << true << true << true;
    QTest::newRow("QM5B") << "QM5B" << qm5 << true << true << true;
    // The trailing blank breaks the exact comparison behind the family, so the model counts as
    // small. The screen layout only looks for the name within the text and still finds it.
    QTest::newRow("QM5A with blank") << "QM5A " << small << false << false << true;
    QTest::newRow("QM8A") << "QM8A" << large << false << true << true;
    QTest::newRow("QM9A") << "QM9A" << large << false << true << true;
    QTest::newRow("QM8C") << "QM8C" << large << false << true << true;
    QTest::newRow("QM9B") << "QM9B" << large << false << true << true;
    // "QM8D" is not known here because SplitTypeAndVersion has already replaced it by "QM8A"; a
    // raw text passed in directly is treated as small.
    QTest::newRow("QM8D is not a model text") << "QM8D" << small << false << false << false;
    QTest::newRow("QM7B") << "QM7B" << small << false << false << false;
    QTest::newRow("Seralo") << "Seralo" << int(ModelFamily::Seralo) << false << false << false;
    QTest::newRow("lower case") << "qm8a" << small << false << false << false;
    QTest::newRow("empty") << "" << small << false << false << false;
}

void TestVocabulary::modelFamilies()
{
    QFETCH(QString, model);
    QFETCH(int, family);
    QFETCH(bool, qm5);
    QFETCH(bool, largeOrQm5);
    QFETCH(bool, largeScreen);
    QCOMPARE(int(ModelFamilyOf(model)), family);
    QCOMPARE(IsQM5Family(model), qm5);
    QCOMPARE(IsLargeOrQM5(model), largeOrQm5);
    QCOMPARE(HasLargeScreenLayout(model), largeScreen);
    // IsSmallModel is narrower than the family Small. "QM8D", "qm8a" and the empty text fall into
    // that family but do not begin with "QM7", so they are not small models.
    QCOMPARE(IsSmallModel(model), model.startsWith(QLatin1String("QM7")));
}

void TestVocabulary::firmwareVersions_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<bool>("below");
    QTest::newRow("4.40 below 5.00") << "4.40" << "5.00" << true;
    QTest::newRow("5.00 from 5.00") << "5.00" << "5.00" << false;
    // Versions are compared as text, character by character: "1" sorts before "2", so 10.00 lies
    // below 2.00. Changing this to numbers would change the result of this row.
    QTest::newRow("10.00 below 2.00 as text") << "10.00" << "2.00" << true;
    QTest::newRow("1.90 below 2.00") << "1.90" << "2.00" << true;
    QTest::newRow("4.45 from 4.40") << "4.45" << "4.40" << false;
    // "4.4" is the beginning of "4.40", and a shorter text sorts before the longer one that
    // continues it.
    QTest::newRow("4.4 below 4.40") << "4.4" << "4.40" << true;
    QTest::newRow("empty below anything") << "" << "2.00" << true;
    QTest::newRow("6.0 from 5.00") << "6.0" << "5.00" << false;
}

void TestVocabulary::firmwareVersions()
{
    QFETCH(QString, version);
    QFETCH(QString, limit);
    QFETCH(bool, below);
    QCOMPARE(FirmwareVersion::below(version, limit), below);
    // from() is the exact opposite of below(), so a version equal to the limit counts as from it.
    QCOMPARE(FirmwareVersion::from(version, limit), !below);
}

void TestVocabulary::typeAndVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("version");
    // With two dashes the model is what precedes the first and the version is what lies between
    // them.
    QTest::newRow("dashes") << "QM9B-5.00-0123" << "QM9B" << "5.00";
    QTest::newRow("QM8D becomes QM8A") << "QM8D-4.40-x" << "QM8A" << "4.40";
    // Without two dashes, fixed positions apply: 4 characters of model, one skipped, then 5 of
    // version. "4.40" is followed by a blank, which the fifth position takes in; it is not
    // trimmed.
    QTest::newRow("fixed layout") << "QM8A 4.40 Brixor" << "QM8A" << "4.40 ";
    QTest::newRow("fixed layout QM8D") << "QM8D 2.00" << "QM8A" << "2.00";
    QTest::newRow("one dash is the fixed layout") << "QM7B-3.10" << "QM7B" << "3.10";
    // The first dash is at index 21, so the dashes are ignored and the fixed positions give "ABCD"
    // and "FGHIJ". The next row has it at index 19, which is still accepted.
    QTest::newRow("first dash too far") << "ABCDEFGHIJKLMNOPQRSTU-1-2" << "ABCD" << "FGHIJ";
    QTest::newRow("dash at 19 still splits") << "ABCDEFGHIJKLMNOPQRS-1.0-2"
                                             << "ABCDEFGHIJKLMNOPQRS" << "1.0";
    QTest::newRow("short text clips") << "QM7" << "QM7" << "";
    QTest::newRow("empty") << "" << "" << "";
    // An empty part between the dashes is kept as an empty version. Falling back to the fixed
    // positions would have given "-x".
    QTest::newRow("empty version between dashes") << "QM5A--x" << "QM5A" << "";
}

void TestVocabulary::typeAndVersion()
{
    QFETCH(QString, text);
    QFETCH(QString, model);
    QFETCH(QString, version);
    // Both outputs start with a wrong value, so a row with an empty result also proves that they
    // are overwritten.
    QString m = QStringLiteral("stale");
    QString v = QStringLiteral("stale");
    TypeAndVersion::SplitTypeAndVersion(text, &m, &v);
    QCOMPARE(m, model);
    QCOMPARE(v, version);
}

void TestVocabulary::typeAndVersionOutputsMayBeNull()
{
    QString v;
    TypeAndVersion::SplitTypeAndVersion("QM8A-5.00-1", nullptr, &v);
    QCOMPARE(v, QStringLiteral("5.00"));
    QString m;
    TypeAndVersion::SplitTypeAndVersion("QM8D-5.00-1", &m, nullptr);
    QCOMPARE(m, QStringLiteral("QM8A"));
    // With neither output wanted there is nothing to compare; the call only has to return.
    TypeAndVersion::SplitTypeAndVersion("QM8A-5.00-1", nullptr, nullptr);
}

void TestVocabulary::tabToDegree()
{
    QCOMPARE(DegreeSign::TabToDegree(QStringLiteral("21\tC\t")),
             QStringLiteral("21") + QChar(0xB0) + "C" + QChar(0xB0));
    QCOMPARE(DegreeSign::TabToDegree(QString()), QString());

    // 301 characters to convert, more than the limit of 240 passed below, so 301 - 240 = 61 must
    // stay as they were.
    QString screen = QString(QChar(0xF8)) + QString(300, QChar(0xF8));
    DegreeSign::fromControllerText(screen, 240);
    QCOMPARE(screen.count(QChar(0xB0)), 240);
    QCOMPARE(screen.count(QChar(0xF8)), 61);
    quint8 bytes[4] = {0xF8, 0x41, 0xF8, 0xF8};
    // The limit 3 is smaller than the size 4: the bytes at index 0 and 2 are converted in place,
    // while the last one keeps 0xF8.
    DegreeSign::fromControllerBytes(bytes, 4, 3);
    QCOMPARE(bytes[0], quint8(0xB0));
    QCOMPARE(bytes[2], quint8(0xB0));
    QCOMPARE(bytes[3], quint8(0xF8));
}

void TestVocabulary::classifyAlarm_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("alarmClass");
    QTest::addColumn<QString>("trimmed");
    // An ordinary address that does not end in ":00", so the header rule of the later rows stays
    // out of play.
    const QString a = QStringLiteral("DI:01:03");
    // The classes combine: 1 for A, 2 for B and 3 for both. "AlarmB" is 3, not 2, since the word
    // "Alarm" alone already counts as 1.
    QTest::newRow("AlarmB") << "AlarmB" << a << 4 << "QM8A" << 3 << "AlarmB";
    QTest::newRow("ALARMAB inside") << " x ALARMAB y " << a << 4 << "QM8A" << 3 << "x ALARMAB y";
    QTest::newRow("Alarm") << "Alarm" << a << 4 << "QM8A" << 1 << "Alarm";
    QTest::newRow("ALARMA") << "ALARMA" << a << 8 << "QM7B" << 1 << "ALARMA";
    // The logic words ANDB, ORB, NANDB and XORB end in B without being an alarm, so they must be
    // exempt from the rule that gives "12B" class 2. DOUTA is the same case for A.
    QTest::newRow("ANDB") << "ANDB" << a << 8 << "QM8A" << 0 << "ANDB";
    QTest::newRow("ORB") << "ORB" << a << 8 << "QM8A" << 0 << "ORB";
    QTest::newRow("NANDB") << "NANDB" << a << 8 << "QM8A" << 0 << "NANDB";
    QTest::newRow("XORB") << "XORB" << a << 8 << "QM8A" << 0 << "XORB";
    QTest::newRow("12B") << "12B" << a << 8 << "QM8A" << 2 << "12B";
    QTest::newRow("ends AB") << "5AB" << a << 8 << "QM8A" << 3 << "5AB";
    QTest::newRow("ends A") << " 5A " << a << 8 << "QM8A" << 1 << "5A";
    QTest::newRow("DOUTA") << "DOUTA" << a << 8 << "QM8A" << 0 << "DOUTA";
    QTest::newRow("blanks only") << "   " << a << 8 << "QM8A" << 0 << "";
    // Without an address even the word "Alarm" gives class 0.
    QTest::newRow("empty address") << "Alarm" << "" << 8 << "QM8A" << 0 << "Alarm";
    QTest::newRow("plain value") << "21.5" << a << 4 << "QM8A" << 0 << "21.5";
    // First of the header rows: a "5B" that would be class 2 gives 0 when the address ends in
    // ":00", the mask is 4 and the model has the large layout. The rows after it change one
    // condition at a time.
    QTest::newRow("header function on line 3") << "5B" << "DI:01:00" << 4 << "QM8A" << 0
                                               << "5B";
    // The address may carry a two-digit subsystem, making it 10 characters instead of 8.
    QTest::newRow("header function with subsystem") << "5B" << "03DI:01:00" << 4 << "QM5A" << 0
                                                    << "5B";
    QTest::newRow("header function of AL group") << "5B" << "AL:01:00" << 4 << "QM8A" << 2
                                                 << "5B";
    QTest::newRow("header function on line 4") << "5B" << "DI:01:00" << 8 << "QM8A" << 2
                                               << "5B";
    QTest::newRow("header function small model") << "5B" << "DI:01:00" << 4 << "QM7B" << 2
                                                 << "5B";
    // "DI:1:00" also ends in ":00" but has 7 characters, so the header rule does not apply and
    // class 2 remains.
    QTest::newRow("header rule skips other lengths") << "5B" << "DI:1:00" << 4 << "QM8A" << 2
                                                     << "5B";
    // The alarm words are decided before the header rule, so the same address and mask do not
    // suppress "Alarm".
    QTest::newRow("alarm word beats header rule") << "Alarm" << "DI:01:00" << 4 << "QM8A" << 1
                                                  << "Alarm";
}

void TestVocabulary::classifyAlarm()
{
    QFETCH(QString, value);
    QFETCH(QString, address);
    QFETCH(int, mask);
    QFETCH(QString, model);
    QFETCH(int, alarmClass);
    QFETCH(QString, trimmed);
    // ClassifyAlarm trims the value in place through the pointer, so the comparison with `trimmed`
    // has to come after it.
    QCOMPARE(AlarmClass::ClassifyAlarm(&value, address, mask, model), alarmClass);
    QCOMPARE(value, trimmed);
}

void TestVocabulary::screenText_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");

    // A screen line with texts at the columns of the large layout.
    const QString large = placed({{2, "KL:00:01"}, {12, "Buitentemperatuur"}, {32, "21.5\xf8" "C"},
                                  {42, "22.0"}, {57, "AI:00:01"}, {67, "AI:00:02"},
                                  {75, "KopLinks"}, {85, "KopRechts"}});
    // Degree signs arrive as 0xF8 and must come out as U+00B0. The literal above is split before
    // "C" because C is a hex digit and would otherwise join the escape. "AI:00:02" fills columns
    // 67 to 74 and "KopLinks" starts at 75, so only cutting by column can separate them.
    const QString deg = QString(QChar(0xB0));
    QTest::newRow("large, every field")
        << "QM8A" << 0xFF << large
        << QStringList{"KL:00:01", "Buitentemperatuur", "21.5" + deg + "C", "22.0",
                       "AI:00:01", "AI:00:02", "KopLinks", "KopRechts"};
    // In the small layout the third and fourth fields start at 22 and 32 instead of 32 and 42. The
    // mask 0x0F asks for the first four fields, and the empty text at 45 only pads the line.
    QTest::newRow("small layout")
        << "QM7B" << 0x0F << placed({{2, "KL:00:01"}, {12, "Buiten"}, {22, "21.5"}, {32, "22.0"}, {45, ""}})
        << QStringList{"KL:00:01", "Buiten", "21.5", "22.0", "", "", "", ""};
    // Mask 0x04 selects field 2 alone; the others stay empty although the line has text for them.
    QTest::newRow("large layout by contains") << "xQM5Bx" << 0x04 << large
                                              << QStringList{"", "", "21.5" + deg + "C", "", "",
                                                             "", "", ""};
    // The line ends at column 16, inside the second field, which starts at 12. It yields the four
    // characters present, and the columns beyond yield empty texts.
    QTest::newRow("short line clips") << "QM8A" << 0xFF << QStringLiteral("  KL:00:01  Buit")
                                      << QStringList{"KL:00:01", "Buit", "", "", "", "", "", ""};
    QTest::newRow("empty line") << "QM8A" << 0xFF << QString()
                                << QStringList{"", "", "", "", "", "", "", ""};
}

void TestVocabulary::screenText()
{
    QFETCH(QString, model);
    QFETCH(int, mask);
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    FunctionRecord record;
    QCOMPARE(ScreenText::ParseScreenText(2, static_cast<quint8>(mask), &line, record, model), 1);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(record.field(i), fields[i]);
    // The degree conversion is applied to the caller's line itself, not only to the fields copied
    // from it.
    QVERIFY(!line.contains(QChar(0xF8)));
}

void TestVocabulary::screenTextOnlyForReads()
{
    FunctionRecord record;
    record.OMSCH = QStringLiteral("stale");
    QString line = QStringLiteral("  KL:00:01  Buiten\xf8");
    // Command 1 is not a read: record and line stay untouched, stale text and 0xF8 included. The
    // return value is 1 all the same, so it does not tell whether anything was parsed.
    QCOMPARE(ScreenText::ParseScreenText(1, 0xFF, &line, record, "QM8A"), 1);
    QCOMPARE(record.OMSCH, QStringLiteral("stale"));
    QVERIFY(line.contains(QChar(0xF8)));
}

void TestVocabulary::configuredWalk()
{
    // Declared counts from position 4: SK 2, RD 0, LU 0, BO 0, KR 2, KE..PI 0, RP 1.
    const QString cnf = QStringLiteral("xxxx") + "02" + "00" + "00" + "00" + "02" + "00" + "00" +
                        "00" + "00" + "00" + "00" + "00" + "00" + "00" + "00" + "00" + "00" +
                        "01";
    ConfiguredFunctionWalk walk;
    // Group -1 marks the start of a walk. Afterwards group and number are both input and output:
    // each step continues from the values the previous one left.
    int group = -1;
    int number = 0;
    QList<QPair<int, int>> seen;
    bool found = false;
    // `found` reports whether the function of the previous step existed. Nothing has been visited
    // before the first step, so it starts as false.
    while (walk.StepConfiguredFunction(&group, &number, found, cnf)) {
        seen << qMakePair(group, number);
        found = true;
        // Stops the test if the walk never ends; only five steps are expected.
        QVERIFY(seen.size() < 50);
    }
    // Numbering depends on the group: group 0 counts 1, 2 while group 4 counts 10, 20. Groups with
    // a count of zero are skipped.
    const QList<QPair<int, int>> expected = {{0, 1}, {0, 2}, {4, 10}, {4, 20}, {17, 1}};
    QCOMPARE(seen, expected);
    // The end is group 21, although this text declares only 18 groups; the counts it lacks are
    // taken as zero.
    QCOMPARE(group, 21);
}

void TestVocabulary::configuredWalkNumbersInTens()
{
    // RD (group 1) declares 0x0A functions; a missing one skips to the next ten.
    QString cnf = QStringLiteral("xxxx00") + "0A" + QString(38, QLatin1Char('0'));
    ConfiguredFunctionWalk walk;
    int group = -1;
    int number = 0;
    // Group 0 declares nothing, so the first step lands in group 1, whose numbers start at 11.
    QVERIFY(walk.StepConfiguredFunction(&group, &number, false, cnf));
    QCOMPARE(group, 1);
    QCOMPARE(number, 11);
    QVERIFY(walk.StepConfiguredFunction(&group, &number, true, cnf));
    QCOMPARE(number, 12);
    // Reporting 12 as missing abandons the rest of that ten and moves on to 21, whereas a found
    // function leads to the next number.
    QVERIFY(walk.StepConfiguredFunction(&group, &number, false, cnf));
    QCOMPARE(number, 21);
    QVERIFY(walk.StepConfiguredFunction(&group, &number, true, cnf));
    QCOMPARE(number, 22);
    // A new walk starts over with group -1.
    ConfiguredFunctionWalk again;
    // Only the group is reset. The number still holds 22 and `found` is passed as true, yet the
    // walk starts at 11, so neither matters when the group is -1.
    group = -1;
    QVERIFY(again.StepConfiguredFunction(&group, &number, true, cnf));
    QCOMPARE(group, 1);
    QCOMPARE(number, 11);
}

void TestVocabulary::configuredWalkOfEmptyConfiguration()
{
    ConfiguredFunctionWalk walk;
    int group = -1;
    int number = 5;
    // An empty text counts as zero functions in every group, so the first step already reports the
    // end and leaves the group at 21.
    QVERIFY(!walk.StepConfiguredFunction(&group, &number, false, QString()));
    QCOMPARE(group, 21);
}

QTEST_GUILESS_MAIN(TestVocabulary)
#include "tst_vocabulary.moc"
