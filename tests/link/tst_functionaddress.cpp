/*
 * Checks the conversion between a function address as text, such as "03DI:02:15", and its wire
 * form of four numbers, {3, 11, 2, 15}, together with the group tables that supply the second
 * number. The model name selects the table: the QM5 family has its own, the other models tested
 * share another, so the same group can have a different number on each. Most tests come in pairs,
 * where the _data function fills a table and the function of the same name runs once for each row.
 * Failed conversions are also checked to leave the caller's output as it was. The tests share no
 * state and can run in any order.
 */
#include "link/FunctionAddress.h"
#include "link/GroupTable.h"
#include "link/ModelFamily.h"

#include <QTest>

// The test tables hold their cells as QVariant, so the type must be declared to the meta-type
// system before addColumn and QFETCH use it further down.
Q_DECLARE_METATYPE(FunctionAddress::Wire)

class TestFunctionAddress : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void encode_data();
    void encode();
    void unknownGroupHasNoWireForm_data();
    void unknownGroupHasNoWireForm();
    void textThatNamesNoFunctionHasNoWireForm_data();
    void textThatNamesNoFunctionHasNoWireForm();
    void decode_data();
    void decode();
    void roundTripOfEveryGroup();
    void groupCode_data();
    void groupCode();
    void groupName_data();
    void groupName();
    void installationRows();
    void knownMnemonics();
    void ioGroups_data();
    void ioGroups();
    void subsystemForms();
};

void TestFunctionAddress::encode_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("model");
    QTest::addColumn<FunctionAddress::Wire>("wire");
    using W = FunctionAddress::Wire;
    // The four numbers are subsystem, group index, subgroup and number. A text without a subsystem
    // gives 0 for the first.
    QTest::newRow("large without subsystem") << "KL:00:00" << "QM8A" << W{0, 0, 0, 0};
    QTest::newRow("large with subsystem") << "03DI:02:15" << "QM9B" << W{3, 11, 2, 15};
    QTest::newRow("large last group") << "12EF:01:07" << "QM8C" << W{12, 23, 1, 7};
    QTest::newRow("small AO") << "AO:03:02" << "QM7A" << W{0, 14, 3, 2};
    QTest::newRow("QM5 without subsystem") << "SK:01:03" << "QM5A" << W{0, 0, 1, 3};
    // KL has index 19 here but 0 in the first row: the index means nothing without the model.
    QTest::newRow("QM5 with subsystem") << "02KL:00:05" << "QM5B" << W{2, 19, 0, 5};
    // Empty places in the QM5 table still count, so RP keeps index 17. Closing them up would
    // change the wire form of the groups behind them.
    QTest::newRow("QM5 RP after the holes") << "RP:01:01" << "QM5A" << W{0, 17, 1, 1};
    QTest::newRow("QM5 SE is last") << "01SE:00:03" << "QM5A" << W{1, 20, 0, 3};
}

void TestFunctionAddress::encode()
{
    QFETCH(QString, address);
    QFETCH(QString, model);
    QFETCH(FunctionAddress::Wire, wire);
    // No expected wire form contains a 9, so a field that the encoder fails to write shows up in
    // the comparison.
    FunctionAddress::Wire out = {9, 9, 9, 9};
    QVERIFY(FunctionAddress::IsReadable(address));
    QVERIFY(FunctionAddress::EncodeAddress(address, &out, model));
    QCOMPARE(out, wire);
}

void TestFunctionAddress::unknownGroupHasNoWireForm_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("model");
    QTest::newRow("unknown mnemonic") << "XY:00:01" << "QM8A";
    // ZO has index 1 in the other table. The lookup does not fall back to that table when the QM5
    // one lacks the group, and the next row checks the same in the other direction.
    QTest::newRow("large group on QM5") << "ZO:01:01" << "QM5A";
    QTest::newRow("QM5 group on large") << "SK:01:01" << "QM8A";
    QTest::newRow("lower case") << "kl:00:01" << "QM8A";
    QTest::newRow("empty") << "" << "QM8A";
    // Known to the operator's checks, but without a place in either wire table.
    QTest::newRow("small key level I0") << "I0:00:00" << "QM7B";
    // LU is a known mnemonic, but it stands at position 25 of that list, counted from 0, and the
    // wire table ends at 23.
    QTest::newRow("LU on large") << "LU:01:01" << "QM8A";
}

void TestFunctionAddress::unknownGroupHasNoWireForm()
{
    QFETCH(QString, address);
    QFETCH(QString, model);
    // Four different values, so that a partial write or a swap is noticed as well as a full
    // overwrite.
    FunctionAddress::Wire out = {1, 2, 3, 4};
    QVERIFY(!FunctionAddress::EncodeAddress(address, &out, model));
    // The inner parentheses are needed: the macro would otherwise take the commas between the
    // braces as separators of its own arguments.
    QCOMPARE(out, (FunctionAddress::Wire{1, 2, 3, 4}));
}

void TestFunctionAddress::textThatNamesNoFunctionHasNoWireForm_data()
{
    QTest::addColumn<QString>("text");
    // Overview entries marked as not configured: read loosely, these named SE:00:00 and
    // KE:00:00, another function than the one shown.
    QTest::newRow("marked address") << "SE:00:03*";
    QTest::newRow("marked address of a subgroup not configured") << "KE:01:09*";
    QTest::newRow("marked address with subsystem") << "01SE:00:03*";
    // A readable address has 8 characters, or 10 with a two-digit subsystem. A single subsystem
    // digit gives 9 and is not padded to "03".
    QTest::newRow("nine characters") << "3KL:00:01";
    // The length fits an address with a subsystem, but the first two characters are letters, so
    // the text is refused and not cut down to "AI:00:01".
    QTest::newRow("ten without a subsystem") << "KLAI:00:01";
    QTest::newRow("blanks for colons") << "KL 00 01";
    QTest::newRow("letter in the subgroup") << "KL:0A:01";
    QTest::newRow("letter in the number") << "KL:00:0B";
    QTest::newRow("digit first") << "1L:00:01";
    QTest::newRow("subsystem not digits") << "x1KL:00:01";
    QTest::newRow("short text") << "DO:1";
    QTest::newRow("group alone") << "DO";
    // Blanks are not trimmed by the check; a caller with padded text has to trim it first.
    QTest::newRow("blank behind") << "KL:00:01 ";
}

// A text that is no function address is never encoded as some function: there is no wire form
// for it, on any model, and it is not readable.
void TestFunctionAddress::textThatNamesNoFunctionHasNoWireForm()
{
    QFETCH(QString, text);
    QVERIFY(!FunctionAddress::IsReadable(text));
    // Models from both table families are tried, since the refusal must come from the text and not
    // from a group missing in one table. The model is passed as the message, so a failure tells
    // which one it was.
    for (const char* model : {"QM8A", "QM5A", "QM7B"}) {
        FunctionAddress::Wire out = {1, 2, 3, 4};
        QVERIFY2(!FunctionAddress::EncodeAddress(text, &out, QLatin1String(model)), model);
        QCOMPARE(out, (FunctionAddress::Wire{1, 2, 3, 4}));
    }
    // Its parts are not looked at apart: the unmarked address is readable where it is whole.
    const QString unmarked = text.endsWith('*') ? text.chopped(1) : QString();
    // Applies to the starred rows only. "SE:00:03*" without its last character is "SE:00:03",
    // which has to be readable, so the star alone caused the refusal. For the other rows the
    // string is empty and the check is skipped.
    if (!unmarked.isEmpty())
        QVERIFY(FunctionAddress::IsReadable(unmarked));
}

void TestFunctionAddress::decode_data()
{
    QTest::addColumn<FunctionAddress::Wire>("wire");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("address");
    using W = FunctionAddress::Wire;
    // Decoding always writes a subsystem, so text does not come back unchanged in every case:
    // "KL:00:00" encodes to {0, 0, 0, 0}, which decodes to "00KL:00:00".
    QTest::newRow("no subsystem decodes as 00") << W{0, 0, 0, 0} << "QM8A" << true
                                                << "00KL:00:00";
    QTest::newRow("large") << W{3, 12, 1, 99} << "QM9A" << true << "03AI:01:99";
    QTest::newRow("large index 23") << W{0, 23, 0, 1} << "QM7B" << true << "00EF:00:01";
    QTest::newRow("large index 24") << W{0, 24, 0, 1} << "QM8A" << false << "";
    QTest::newRow("QM5") << W{2, 0, 1, 3} << "QM5A" << true << "02SK:01:03";
    // Index 13 lies inside the QM5 table but has no group. It is refused like an index behind the
    // end, such as 21 two rows down.
    QTest::newRow("QM5 hole") << W{0, 13, 0, 0} << "QM5A" << false << "";
    QTest::newRow("QM5 index 21") << W{0, 21, 0, 0} << "QM5B" << false << "";
    // Two digits are the least width and not a limit: larger numbers are written in full and make
    // the address longer than 10 characters.
    QTest::newRow("wide numbers") << W{255, 1, 200, 100} << "QM8A" << true << "255ZO:200:100";
}

void TestFunctionAddress::decode()
{
    QFETCH(FunctionAddress::Wire, wire);
    QFETCH(QString, model);
    QFETCH(bool, known);
    QFETCH(QString, address);
    // The start text shows whether the output was touched. On an unknown index it must still be
    // there afterwards; an empty string would be a failure.
    QString out = QStringLiteral("unchanged");
    QCOMPARE(FunctionAddress::DecodeAddress(wire, &out, model), known);
    QCOMPARE(out, known ? address : QStringLiteral("unchanged"));
}

void TestFunctionAddress::roundTripOfEveryGroup()
{
    for (const char* model : {"QM8A", "QM5A"}) {
        // 24 is the length of the longer table. On the QM5 model the indexes from 21 up yield an
        // empty code and are passed over like the holes.
        for (quint8 index = 0; index < 24; ++index) {
            const QString group = GroupTable::GroupCode(model, index);
            if (group.isEmpty())
                continue;
            // The subsystem is written out because decoding adds one anyway; without it the text
            // could not come back equal. For index 11 on QM8A this makes "07DI:03:09", which must
            // encode to {7, 11, 3, 9}.
            const QString address = QStringLiteral("07%1:03:09").arg(group);
            FunctionAddress::Wire wire{};
            QVERIFY(FunctionAddress::EncodeAddress(address, &wire, model));
            QCOMPARE(wire, (FunctionAddress::Wire{7, index, 3, 9}));
            QString back;
            QVERIFY(FunctionAddress::DecodeAddress(wire, &back, model));
            QCOMPARE(back, address);
        }
    }
}

void TestFunctionAddress::groupCode_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("code");
    // An empty code is the only sign of a hole. The same index is AO in the next row, so a lookup
    // with the wrong model gives a plausible but wrong group.
    QTest::newRow("QM5 hole 14") << "QM5A" << 14 << "";
    QTest::newRow("large 14") << "QM8A" << 14 << "AO";
    QTest::newRow("small 14") << "QM7C" << 14 << "AO";
    QTest::newRow("QM5 0") << "QM5B" << 0 << "SK";
    QTest::newRow("QM5 12") << "QM5B" << 12 << "PI";
    QTest::newRow("QM5 20") << "QM5A" << 20 << "SE";
    QTest::newRow("QM5 21") << "QM5A" << 21 << "";
    QTest::newRow("large 23") << "QM9A" << 23 << "EF";
    QTest::newRow("large 24") << "QM9A" << 24 << "";
    // The index is signed here, and a value below 0 gives an empty code just as one past the end
    // does.
    QTest::newRow("negative") << "QM9A" << -1 << "";
    // The model name is compared exactly. One trailing blank takes it out of the QM5 family, and
    // index 0 then yields KL instead of SK.
    QTest::newRow("QM5 with blank is not QM5") << "QM5A " << 0 << "KL";
}

void TestFunctionAddress::groupCode()
{
    QFETCH(QString, model);
    QFETCH(int, index);
    QFETCH(QString, code);
    QCOMPARE(GroupTable::GroupCode(model, index), code);
}

void TestFunctionAddress::groupName_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("name");
    QTest::newRow("SK") << "QM5A" << "SK" << "Schakelklokken";
    QTest::newRow("RD") << "QM5A" << "RD" << "Radgroepen";
    QTest::newRow("LU") << "QM5B" << "LU" << "Luchtgroepen";
    QTest::newRow("KR") << "QM5A" << "KR" << "Ketel PID regelingen";
    QTest::newRow("EG") << "QM5A" << "EG" << "Eigen groepen";
    QTest::newRow("AT") << "QM5A" << "AT" << "Analoge ingangtypes";
    QTest::newRow("PI") << "QM5A" << "PI" << "Pulsteller ingangen";
    QTest::newRow("KL") << "QM5A" << "KL" << "Systeemklokken";
    QTest::newRow("BO") << "QM5A" << "BO" << "Boilers";
    QTest::newRow("KE") << "QM5A" << "KE" << "Ketels";
    QTest::newRow("AI") << "QM5A" << "AI" << "Analoge ingangen";
    QTest::newRow("AO") << "QM5A" << "AO" << "Analoge uitgangen";
    QTest::newRow("DI") << "QM5A" << "DI" << "Digitale ingangen";
    QTest::newRow("DO") << "QM5A" << "DO" << "Digitale uitgangen";
    QTest::newRow("RP") << "QM5A" << "RP" << "Ramplotter";
    QTest::newRow("AL") << "QM5A" << "AL" << "Alarmen";
    QTest::newRow("SE") << "QM5A" << "SE" << "Service";
    // Names exist for the groups of the QM5 family alone. An empty result covers both a group that
    // is not in it and, in the next row, a model outside it.
    QTest::newRow("other mnemonic") << "QM5A" << "ZO" << "";
    QTest::newRow("not QM5") << "QM8A" << "SK" << "";
}

void TestFunctionAddress::groupName()
{
    QFETCH(QString, model);
    QFETCH(QString, group);
    QFETCH(QString, name);
    QCOMPARE(GroupTable::GroupName(model, group), name);
}

namespace {
// The installation functions accept a pointer to any row type and read the model from its
// m_Brix_type, so the member must keep exactly this name.
struct Row
{
    QString m_Brix_type;
};
} // namespace

void TestFunctionAddress::installationRows()
{
    const Row qm5{QStringLiteral("QM5A")};
    const Row large{QStringLiteral("QM8A")};
    // The null pointer needs a type, because a bare nullptr would not tell the functions which row
    // type they are called with.
    const Row* none = nullptr;
    QVERIFY(IsQM5Installation(&qm5));
    QVERIFY(!IsQM5Installation(&large));
    QVERIFY(!IsQM5Installation(none));
    QCOMPARE(GroupTable::GroupCode(&qm5, 14), QString());
    QCOMPARE(GroupTable::GroupCode(&large, 14), QStringLiteral("AO"));
    // No row gives an empty code, although IsQM5Installation is false for it too: a missing row is
    // not treated as a model outside the QM5 family, which would give KL here.
    QCOMPARE(GroupTable::GroupCode(none, 0), QString());
    QCOMPARE(GroupTable::GroupName(&qm5, QStringLiteral("SK")), QStringLiteral("Schakelklokken"));
    QCOMPARE(GroupTable::GroupName(&large, QStringLiteral("SK")), QString());
    QCOMPARE(GroupTable::GroupName(none, QStringLiteral("SK")), QString());
}

void TestFunctionAddress::knownMnemonics()
{
    const QStringList known = GroupTable::KnownGroupMnemonics();
    // Joining the list checks content and order at once. The order matters because a mnemonic
    // inserted among the first 24 would shift the wire index of those behind it.
    QCOMPARE(known.join(' '), QStringLiteral("KL ZO BO KE AL MB RP UT PT GD SE DI AI DO AO LO TM "
                                             "GB KO TI IR PI CC EF AA LU CR I0 I1 I2 I3"));
    // The first 24 are the wire table of the models outside the QM5 family.
    for (int i = 0; i < 24; ++i)
        QCOMPARE(GroupTable::GroupCode("QM8A", i), known[i]);
}

void TestFunctionAddress::ioGroups_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("io");
    for (const char* g : {"AI", "DI", "AO", "DO", "PT", "UT", "LO", "IR", "EF", "TI"})
        QTest::addRow("%s", g) << QStringLiteral("03%1:01:02").arg(QLatin1String(g)) << true;
    QTest::newRow("KL") << "KL:00:01" << false;
    QTest::newRow("empty") << "" << false;
    // The mnemonic is searched for anywhere in the text, with no check of the form. A caller that
    // needs a real address must test that separately.
    QTest::newRow("anywhere") << "xxAIxx" << true;
}

void TestFunctionAddress::ioGroups()
{
    QFETCH(QString, address);
    QFETCH(bool, io);
    QCOMPARE(GroupTable::IsIoGroupAddress(address), io);
}

void TestFunctionAddress::subsystemForms()
{
    // The result is meant to have the 10-character form: "00" is put in front where no subsystem
    // stands, and what lies behind the tenth character is cut off.
    QCOMPARE(FunctionAddress::withSubsystem("KL:00:01"), QStringLiteral("00KL:00:01"));
    QCOMPARE(FunctionAddress::withSubsystem("03KL:00:01"), QStringLiteral("03KL:00:01"));
    QCOMPARE(FunctionAddress::withSubsystem("03KL:00:01xyz"), QStringLiteral("03KL:00:01"));
    QCOMPARE(FunctionAddress::withSubsystem("KL:00:01xyz"), QStringLiteral("00KL:00:01"));
    // Empty text still gets its "00", so a result that is not empty does not prove that there was
    // an address.
    QCOMPARE(FunctionAddress::withSubsystem(""), QStringLiteral("00"));
    QCOMPARE(FunctionAddress::subsystemOf("12AI:00:01"), 12);
    // 0 stands for a missing subsystem as well as for "00", and for text too short to hold one, so
    // the number alone cannot tell these apart.
    QCOMPARE(FunctionAddress::subsystemOf("AI:00:01"), 0);
    QCOMPARE(FunctionAddress::subsystemOf("1"), 0);
}

QTEST_GUILESS_MAIN(TestFunctionAddress)
#include "tst_functionaddress.moc"
