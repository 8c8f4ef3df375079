/*
 * Table-driven checks of address, group and calendar helpers, and of a tree search. The address,
 * group and month tests each pair a _data slot, which fills the rows, with a slot of the same base
 * name, which QTest calls once per row and which fetches the columns by name. The address and
 * group helpers rewrite the string they are given, so those tests compare the text after the call
 * as well as the returned value. The tree test has no table: it builds one small tree and searches
 * it from different starting points.
 */
#include "link/CChecks.h"
#include "link/FindTreeItem.h"

#include <QTest>
#include <QTreeWidget>

class TestCChecks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void completeAddress_data();
    void completeAddress();
    void knownGroup_data();
    void knownGroup();
    void daysInMonth_data();
    void daysInMonth();
    void findTreeItem();
};

// A refused input is expected as an empty string, a completed one in capitals with the missing
// digits filled in. The default subgroup depends on group and model: do gives DO:01:00 on QM8A and
// QM5B but DO:00:00 on QM7B, while kl gives KL:00:00.
void TestCChecks::completeAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("keepSubsystem");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("completed");
    const QString large = QStringLiteral("QM8A");
    const QString small = QStringLiteral("QM7B");
    const QString qm5 = QStringLiteral("QM5B");

    // Group only.
    QTest::newRow("kl large") << "kl" << false << large << "KL:00:00";
    QTest::newRow("do large") << "do" << false << large << "DO:01:00";
    QTest::newRow("do small") << "do" << false << small << "DO:00:00";
    QTest::newRow("do QM5") << "do" << false << qm5 << "DO:01:00";
    QTest::newRow("se large") << "se" << false << large << "SE:00:00";
    QTest::newRow("kL: with colon") << "kL:" << false << large << "KL:00:00";
    QTest::newRow("I0 is not two letters") << "i0" << false << large << "";
    QTest::newRow("I0 is not two letters on small") << "I0" << false << small << "";
    QTest::newRow("AA large") << "aa" << false << large << "AA:01:00";
    QTest::newRow("digit in group") << "k1" << false << large << "";
    // A third character has to be the colon: kL: passes and klx is refused, while 03dix below
    // merely loses its fifth character.
    QTest::newRow("no colon") << "klx" << false << large << "";
    QTest::newRow("unknown group") << "xy" << false << large << "";
    QTest::newRow("one character") << "k" << false << large << "";
    QTest::newRow("empty") << "" << false << large << "";

    // Subsystem and group.
    QTest::newRow("03kl without subsystem") << "03kl" << false << large << "KL:00:00";
    // For this short form the flag decides whether the leading 03 survives; nothing else differs
    // from the row above.
    QTest::newRow("03kl with subsystem") << "03kl" << true << large << "03KL:00:00";
    QTest::newRow("03di with subsystem") << "03di" << true << large << "03DI:01:00";
    QTest::newRow("03dix fifth dropped") << "03dix" << false << small << "DI:00:00";
    QTest::newRow("03xy") << "03xy" << true << large << "";

    // Group, colon and subgroup digits.
    QTest::newRow("AL:1 large") << "AL:1" << false << large << "AL:10:00";
    // A single subgroup digit is taken as the tens, so 1 becomes 10. A single 0 gives the default
    // instead: DI:0 ends as DI:01:00 on the large model and DI:00:00 on the small one.
    QTest::newRow("ai:1 QM5") << "ai:1" << false << qm5 << "AI:10:00";
    QTest::newRow("DI:0 large") << "DI:0" << false << large << "DI:01:00";
    QTest::newRow("DI:1 large") << "DI:1" << false << large << "DI:10:00";
    QTest::newRow("DI:0 small") << "DI:0" << false << small << "DI:00:00";
    QTest::newRow("DI:12") << "DI:12" << false << large << "DI:12:00";
    QTest::newRow("DI:0x fifth dropped") << "DI:0x" << false << large << "DI:01:00";
    QTest::newRow("DI:x") << "DI:x" << false << large << "";
    QTest::newRow("XY:1") << "XY:1" << false << large << "";

    // Subsystem, group, colon, digit.
    QTest::newRow("03KL:12 large") << "03KL:12" << false << large << "03KL:12:00";
    // SE keeps only the first digit, 12 becoming 10, where KL above keeps both.
    QTest::newRow("03SE:12 large") << "03SE:12" << false << large << "03SE:10:00";
    QTest::newRow("03DI:0 large") << "03DI:0" << false << large << "03DI:01:00";
    // Two digits are taken as they stand: 05 stays 05, where the lone 0 above became 01.
    QTest::newRow("03DI:05 large") << "03DI:05" << false << large << "03DI:05:00";
    QTest::newRow("03DI:1 large") << "03DI:1" << false << large << "03DI:10:00";
    QTest::newRow("03DI:0x large") << "03DI:0x" << false << large << "03DI:01:00";
    QTest::newRow("03DI:123 eighth dropped") << "03DI:123" << true << large << "03DI:12:00";
    QTest::newRow("03AI:0 large") << "03ai:0" << false << large << "03AI:00:00";
    // With a colon in the text the model decides about the subsystem, not the flag: the small
    // model drops 03 here although the flag is true, and the large rows above keep it although
    // theirs is false.
    QTest::newRow("03KL:1 small") << "03KL:1" << true << small << "KL:10:00";
    QTest::newRow("03DI:0 small") << "03DI:0" << false << small << "DI:00:00";
    QTest::newRow("03XY:1") << "03XY:1" << false << large << "";

    // Group, subgroup, colon.
    QTest::newRow("KL:00:") << "KL:00:" << false << large << "KL:00:00";
    // The last pair follows the same tens rule, 1 becoming 10. A character there that is no digit
    // turns into 0, so 1x also gives 10 and x gives 00.
    QTest::newRow("KL:00:1") << "kl:00:1" << false << large << "KL:00:10";
    QTest::newRow("KL:00:x") << "KL:00:x" << false << large << "KL:00:00";
    QTest::newRow("KL:00:12") << "KL:00:12" << false << large << "KL:00:12";
    QTest::newRow("KL:00:1x") << "KL:00:1x" << false << large << "KL:00:10";
    QTest::newRow("KL:00:00 and star") << "KL:00:00*" << false << large << "KL:00:00";
    QTest::newRow("XY:00:00") << "XY:00:00" << false << large << "";
    QTest::newRow("KL:0a:00") << "KL:0a:00" << false << large << "";

    // Full address with subsystem.
    QTest::newRow("03KL:00:1") << "03KL:00:1" << false << large << "03KL:00:10";
    QTest::newRow("03kl:00:12") << "03kl:00:12" << false << small << "03KL:00:12";
    QTest::newRow("03KL:00:12 and star") << "03KL:00:12*" << false << large << "03KL:00:12";
    QTest::newRow("03XY:00:12") << "03XY:00:12" << false << large << "";
    QTest::newRow("03KL-00:12") << "03KL-00:12" << false << large << "";
    // This has eleven characters like the starred address above, but an extra digit is refused
    // where the star was dropped.
    QTest::newRow("eleven characters") << "03KL:00:123" << false << large << "";
    QTest::newRow("twelve characters") << "03KL:00:12:0" << false << large << "";
}

void TestCChecks::completeAddress()
{
    QFETCH(QString, typed);
    QFETCH(bool, keepSubsystem);
    QFETCH(QString, model);
    QFETCH(QString, completed);
    const CChecks checks;
    // The result is 1 for refused input too, so a caller learns of a refusal only from the emptied
    // text.
    QCOMPARE(checks.CompleteAddress(&typed, keepSubsystem, model), 1);
    QCOMPARE(typed, completed);
}

void TestCChecks::knownGroup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("after");
    QTest::newRow("di") << "di" << true << "DI";
    // The group is looked up behind the subsystem, and the whole address comes back in capitals.
    QTest::newRow("address") << "03ai:00:01" << true << "03AI:00:01";
    QTest::newRow("last of the list") << "i3" << true << "I3";
    QTest::newRow("cr") << "Cr" << true << "CR";
    QTest::newRow("unknown") << "xy" << false << "";
    QTest::newRow("QM5 only group") << "sk" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestCChecks::knownGroup()
{
    QFETCH(QString, text);
    QFETCH(bool, known);
    QFETCH(QString, after);
    const CChecks checks;
    // A refusal returns false and also empties the text, so a caller that still needs the typed
    // text has to copy it first.
    QCOMPARE(checks.IsKnownGroup(&text), known);
    QCOMPARE(text, after);
}

void TestCChecks::daysInMonth_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("days");
    QTest::newRow("january") << 1 << 2001 << 31;
    QTest::newRow("april") << 4 << 2001 << 30;
    QTest::newRow("july") << 7 << 2001 << 31;
    QTest::newRow("august") << 8 << 2001 << 31;
    QTest::newRow("november") << 11 << 2001 << 30;
    QTest::newRow("december") << 12 << 2001 << 31;
    QTest::newRow("february 2001") << 2 << 2001 << 28;
    QTest::newRow("february 2004") << 2 << 2004 << 29;
    // 1900 divides by 4 and so gives 29: the expected rule is a plain division by four, with no
    // exception for centuries.
    QTest::newRow("february 1900 by the four-year rule") << 2 << 1900 << 29;
    // Months outside 1 to 12 give -1, which a caller has to test for before calculating with the
    // result.
    QTest::newRow("month 13") << 13 << 2001 << -1;
    QTest::newRow("month 0") << 0 << 2001 << -1;
}

void TestCChecks::daysInMonth()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, days);
    QCOMPARE(CChecks::DaysInMonth(month, year), days);
}

// The third argument is the starting point: null begins at the first root, an item begins at that
// item and goes on through its later siblings. Case counts, and the search does not descend into
// children.
void TestCChecks::findTreeItem()
{
    QTreeWidget tree;
    QCOMPARE(FindTreeItem(tree, QStringLiteral("A"), nullptr), nullptr);

    auto* a = new QTreeWidgetItem(&tree, {QStringLiteral("A")});
    auto* b = new QTreeWidgetItem(&tree, {QStringLiteral("B")});
    auto* c = new QTreeWidgetItem(&tree, {QStringLiteral("C")});
    auto* b1 = new QTreeWidgetItem(b, {QStringLiteral("B1")});
    auto* b2 = new QTreeWidgetItem(b, {QStringLiteral("B2")});
    // The same text twice under one parent shows which of two equal items a given start reaches.
    // The tree owns the items and deletes them when it goes out of scope.
    auto* b3 = new QTreeWidgetItem(b, {QStringLiteral("B1")});

    QCOMPARE(FindTreeItem(tree, QStringLiteral("B"), nullptr), b);
    QCOMPARE(FindTreeItem(tree, QStringLiteral("A"), a), a);
    QCOMPARE(FindTreeItem(tree, QStringLiteral("A"), c), nullptr); // only following siblings
    QCOMPARE(FindTreeItem(tree, QStringLiteral("b"), nullptr), nullptr);
    QCOMPARE(FindTreeItem(tree, QStringLiteral("B2"), nullptr), nullptr); // roots only
    QCOMPARE(FindTreeItem(tree, QStringLiteral("B2"), b1), b2);
    QCOMPARE(FindTreeItem(tree, QStringLiteral("B1"), b2), b3);
    // The start itself is a candidate, so finding the next equal item means passing the sibling
    // after the last hit; passing the hit returns it again.
    QCOMPARE(FindTreeItem(tree, QStringLiteral("B1"), b1), b1);
}

QTEST_MAIN(TestCChecks)
#include "tst_cchecks.moc"
