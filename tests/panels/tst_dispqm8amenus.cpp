// The large-family panel's menu pages and the DISP key's address completion, as pure
// functions over configuration texts and Tot_cnf.
#include "panels/DispQM8AMenus.h"
#include "panels/DispQM8APanel.h"
#include "simulator/ConfigurationController.h"

#include <QTest>

using sim::ConfigurationController;

// Qt's macro specialises a template, so it has to stand at global scope, outside the unnamed
// namespace below, with the complete type already in view.
Q_DECLARE_METATYPE(MenuLines)

namespace {

// A last group page below 5.00 fills its unused line with ten blanks, where the subgroup pages
// leave such a line empty, so the two expectations are not interchangeable.
const QString kBlank10(10, QLatin1Char(' '));

// A configuration text in bit-record form: group index -> subgroups.
QString bits(const QMap<int, QList<int>>& subgroups)
{
    // chopped() needs at least one character in the built text; the last one is dropped so that
    // the records end the text, as they do in the literal texts of subgroupsOf_data().
    return ConfigurationController::bitRecordConfiguration(subgroups).chopped(1);
}
// A configuration text in count form.
QString counts(const QList<int>& perGroup)
{
    return ConfigurationController::countConfiguration(perGroup).chopped(1);
}

// Index 0 of the list is subsystem 1, and the highest LAN address is taken from the list's length.
// A subsystem that is absent must therefore hold its place with an empty string, or the ones
// behind it change number.
DispQM8AMenuInput input500(const QStringList& configs, int connected)
{
    DispQM8AMenuInput in;
    in.version = QStringLiteral("5.00");
    in.connectedSubsystem = connected;
    in.highestLanAddress = int(configs.size());
    in.configs = configs;
    in.exitLabel = QStringLiteral("Einde");
    return in;
}

// Below 5.00 there is one text for the whole installation, a two-letter group followed by two
// digits: "KL06ZO03" gives KL six subgroups and ZO three. No per-subsystem texts are filled in.
DispQM8AMenuInput inputOld(const QString& totCnf, int connected = 1, int highest = 1)
{
    DispQM8AMenuInput in;
    in.version = QStringLiteral("4.40");
    in.totCnf = totCnf;
    in.connectedSubsystem = connected;
    in.highestLanAddress = highest;
    in.exitLabel = QStringLiteral("Escape");
    return in;
}

// Lines left out are null strings. Qt compares a null QString equal to an empty one, so a short
// call also matches a page whose remaining lines were emptied.
MenuLines lines(const QString& a, const QString& b = QString(), const QString& c = QString(),
                const QString& d = QString())
{
    return {a, b, c, d};
}

QString show(const MenuLines& l)
{
    // One joined text lets a failed comparison print the four lines together, with the bars
    // showing where the blanks belong. The four-argument arg() substitutes in a single pass, so a
    // percent sign in a menu line would not be expanded again.
    return QStringLiteral("[%1|%2|%3|%4]").arg(l[0], l[1], l[2], l[3]);
}

} // namespace

// Qt Test calls a slot once for each row of the slot named like it with _data added. The menus are
// built from a filled input value alone, so no panel, link or database has to be set up, and
// position and lines are handed from one call to the next by the test itself.
class TestDispQM8AMenus : public QObject
{
    Q_OBJECT

private slots:
    void subgroupsOf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("group");
        QTest::addColumn<QList<int>>("subgroups");
        // Count form: after the four leading characters come two digits per group. "0001" then
        // "06" gives group 0 the count 6, numbered 0 to 5. In the next row "00" skips group 0 and
        // "03" gives group 1 three numbers, which start at 1 because ZO has no 00.
        QTest::newRow("count: KL 6 from 00") << "000106" << 0 << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("count: ZO 3 from 01") << "00010003" << 1 << QList<int>{1, 2, 3};
        QTest::newRow("count: 00 is absent") << "00010003" << 0 << QList<int>{};
        QTest::newRow("count: past the text") << "000106" << 5 << QList<int>{};
        // Bit form: in 12 81 the low digit of the first byte is the record's length, 2 bytes, and
        // its high digit holds subgroups 0 to 3, lowest bit first. The 1 gives subgroup 0; the
        // next byte covers 4 to 11, so 81 gives 4 and 11.
        QTest::newRow("bits: 1281") << "00031281" << 0 << QList<int>{0, 4, 11};
        // Group 1 is found by stepping over group 0's record by its length of 2. The record 22 01
        // then yields bit 1 of the high digit, subgroup 1, and bit 0 of the second byte, subgroup
        // 4.
        QTest::newRow("bits: next record two bytes on") << "000312812201" << 1 << QList<int>{1, 4};
        // A length of 0 gives no distance to the next record. The walk has to stop there, which is
        // why the same text is tried again for group 1 and must be empty as well.
        QTest::newRow("bits: length 0 names nothing") << "00031021" << 0 << QList<int>{};
        QTest::newRow("bits: and ends the records") << "00031021" << 1 << QList<int>{};
        QTest::newRow("bits: no hexadecimal pair") << "00031Z81" << 0 << QList<int>{};
        // 13 promises three bytes and the text holds two. What is present still counts: the high
        // digit 1 gives subgroup 0 and F0 sets bits 4 to 7, subgroups 8 to 11; the missing byte
        // adds nothing.
        QTest::newRow("bits: record longer than the text") << "000313F0" << 0
                                                           << QList<int>{0, 8, 9, 10, 11};
        // The leading digits read as the number 11, yet the text is taken in count form as with
        // "0001", and "03" gives three subgroups.
        QTest::newRow("form by the character code, not the number") << "001103" << 0 << QList<int>{0, 1, 2};
    }
    void subgroupsOf()
    {
        QFETCH(QString, text);
        QFETCH(int, group);
        QFETCH(QList<int>, subgroups);
        QCOMPARE(DispQM8AMenus::SubgroupsOf(text, group), subgroups);
    }

    // An expected list is a run of seven-character entries without separators: two digits of
    // subsystem, the group, a colon and two digits of subgroup. "02KL:0001KL:02" is thus 02KL:00
    // followed by 01KL:02.
    void collectSubgroups_data()
    {
        QTest::addColumn<QStringList>("configs");
        QTest::addColumn<int>("connected");
        QTest::addColumn<int>("subsystem");
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("list");
        const QString kl02 = bits({{0, {0, 2}}});
        const QString kl03 = bits({{0, {0, 3}}});
        // Both subsystems have KL 00, and a number is listed once. With subsystem 2 connected its
        // own 00 wins, while 02 and 03 come from the subsystem that has them, in order of subgroup
        // number.
        QTest::newRow("whole system: local 00 preferred")
            << QStringList{kl02, kl03} << 2 << 0 << 0 << "02KL:0001KL:0202KL:03";
        // The connected subsystem, 3, has no text in the list, so there is no local 00 to prefer
        // and the lowest subsystem supplies it.
        QTest::newRow("whole system: first 00 without the local one")
            << QStringList{kl02, kl03} << 3 << 0 << 0 << "01KL:0001KL:0202KL:03";
        QTest::newRow("shared number from the lowest subsystem")
            << QStringList{bits({{0, {2}}}), bits({{0, {2, 5}}})} << 1 << 0 << 0 << "01KL:0202KL:05";
        QTest::newRow("one subsystem") << QStringList{kl02, kl03} << 1 << 2 << 0 << "02KL:0002KL:03";
        // Flagged subgroups of subsystem 2 come first and the counted ones of subsystem 1 follow.
        // The two parts are not merged, so 00 stands in the list twice, once per form.
        QTest::newRow("count form after the bits")
            << QStringList{counts({2}), kl03} << 1 << 0 << 0 << "02KL:0002KL:0301KL:0001KL:01";
        QTest::newRow("input functions: bits widen to all, counts left out")
            << QStringList{kl03, counts({2})} << 1 << 1 << int(InputFunctionScreen) << "01KL:0001KL:03";
        // The empty first text is passed over without renumbering: the second text is still
        // subsystem 02.
        QTest::newRow("absent subsystem skipped")
            << QStringList{QString(), kl03} << 2 << 0 << 0 << "02KL:0002KL:03";
    }
    void collectSubgroups()
    {
        QFETCH(QStringList, configs);
        QFETCH(int, connected);
        QFETCH(int, subsystem);
        QFETCH(int, screen);
        QFETCH(QString, list);
        DispQM8AMenuInput in = input500(configs, connected);
        in.screen = screen;
        QString out;
        // The second argument is the group index, 0 for KL. The result 1 reports that the list
        // holds something; collectGroups() checks the 0 of an empty one.
        QCOMPARE(DispQM8AMenus(in).CollectSubgroups(subsystem, 0, connected, &out), 1);
        QCOMPARE(out, list);
    }

    void collectGroups()
    {
        // Subsystem 1 counts KL and BO, subsystem 2 flags ZO and KL: one list in group order.
        const QStringList configs{counts({1, 0, 2}), bits({{0, {0}}, {1, {1}}})};
        QString out;
        QCOMPARE(DispQM8AMenus(input500(configs, 1)).CollectGroups(0, 1, &out), 1);
        QCOMPARE(out, QString("KLZOBO"));
        // Restricted to subsystem 2, BO disappears because it is counted in subsystem 1 alone, and
        // KL stays because both have it.
        QCOMPARE(DispQM8AMenus(input500(configs, 1)).CollectGroups(2, 1, &out), 1);
        QCOMPARE(out, QString("KLZO"));
        // The wide rule of the input-function screen keeps the flagged groups only.
        DispQM8AMenuInput in = input500({bits({{1, {1}}}), counts({1})}, 1);
        in.screen = InputFunctionScreen;
        QCOMPARE(DispQM8AMenus(in).CollectGroups(0, 1, &out), 1);
        QCOMPARE(out, QString("ZO"));
        // The text still holds "ZO" from the call before, so the check that follows proves that a
        // search without result empties it.
        QCOMPARE(DispQM8AMenus(input500({QString(), QString()}, 1)).CollectGroups(0, 1, &out), 0);
        QVERIFY(out.isEmpty());
    }

    // The rows walk one list: 00 and 02 of subsystem 1, then 03 of subsystem 2. Subsystem 2 also
    // flags 00, but that number belongs to the connected subsystem 1, so stepping on from 1/02
    // lands on 2/03. Direction 1 is forward and 0 is back.
    void stepSubgroup_data()
    {
        QTest::addColumn<int>("subsystem");
        QTest::addColumn<int>("subgroup");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("toSubsystem");
        QTest::addColumn<int>("toSubgroup");
        QTest::newRow("forward within a subsystem") << 1 << 0 << 1 << 1 << 1 << 2;
        QTest::newRow("forward into the next subsystem") << 1 << 2 << 1 << 1 << 2 << 3;
        QTest::newRow("forward from the last") << 2 << 3 << 1 << 0 << 2 << 3;
        QTest::newRow("back from the first") << 1 << 0 << 0 << 0 << 1 << 0;
        QTest::newRow("back across subsystems") << 2 << 3 << 0 << 1 << 1 << 2;
        QTest::newRow("not in the list") << 2 << 7 << 1 << 0 << 2 << 7;
    }
    void stepSubgroup()
    {
        QFETCH(int, subsystem);
        QFETCH(int, subgroup);
        QFETCH(int, direction);
        QFETCH(int, result);
        QFETCH(int, toSubsystem);
        QFETCH(int, toSubgroup);
        const DispQM8AMenus menus(input500({bits({{0, {0, 2}}}), bits({{0, {0, 3}}})}, 1));
        // Subsystem and subgroup are read and written through the pointers. At either end, or for
        // a pair that is not in the list, the result is 0 and both must keep their values.
        QCOMPARE(menus.StepSubgroup(&subsystem, 0, &subgroup, true, direction), result);
        QCOMPARE(subsystem, toSubsystem);
        QCOMPARE(subgroup, toSubgroup);
    }

    void subgroupPagesBelow500()
    {
        // KL counted 6 numbers from 00; ZO counted 3 from 01.
        const DispQM8AMenus menus(inputOld(QStringLiteral("KL06ZO03")));
        MenuLines l = lines(QStringLiteral("KL"));
        QCOMPARE(menus.BuildSubgroupPage(l, 1), 1);
        QCOMPARE(show(l), show(lines("  KL:00   ", "  KL:01   ", "  KL:02   ", "  KL:03  >")));
        l[3] = QStringLiteral("KL:03");
        QCOMPARE(menus.BuildSubgroupPage(l, 1), 1);
        QCOMPARE(show(l), show(lines("< KL:04   ", "  KL:05   ")));
        l[0] = QStringLiteral("KL:04");
        QCOMPARE(menus.BuildSubgroupPage(l, 0), 1);
        QCOMPARE(show(l), show(lines("  KL:00   ", "  KL:01   ", "  KL:02   ", "  KL:03  >")));
        l = lines(QStringLiteral("KL:00"));
        // Nothing comes before 00, so the call reports 0 and leaves the line as it was; the old
        // page can stay on display.
        QCOMPARE(menus.BuildSubgroupPage(l, 0), 0);
        QCOMPARE(l[0], QString("KL:00"));
        l = lines(QStringLiteral("ZO"));
        QCOMPARE(menus.BuildSubgroupPage(l, 1), 1);
        QCOMPARE(show(l), show(lines("  ZO:01   ", "  ZO:02   ", "  ZO:03   ")));
        // BO does not occur in the configuration text, so there is no page to build.
        l = lines(QStringLiteral("BO"));
        QCOMPARE(menus.BuildSubgroupPage(l, 1), 0);
    }

    void subgroupPagesFrom500()
    {
        // Subsystem 1 (the connected one) counts KL 2; subsystem 2 flags KL 02.
        DispQM8AMenuInput in = input500({counts({2}), bits({{0, {2}}})}, 1);
        const DispQM8AMenus menus(in);
        MenuLines l = lines(QStringLiteral("KL"));
        // With a 5.00 input the same call gives the configuration layout: two lines go to the exit
        // and "Groepen", two to subgroups. The flagged 02KL:02 precedes the counted ones, and the
        // connected subsystem's KL:00 carries no number.
        QCOMPARE(menus.BuildSubgroupPage(l, 1), 1);
        QCOMPARE(show(l), show(lines("Einde", " Groepen  ", " 02KL:02  ", "  KL:00  >")));
        l = lines(QString(), QString(), QString(), QStringLiteral("KL:00"));
        QCOMPARE(menus.BuildSubgroupPageFromConfig(l, 1), 1);
        QCOMPARE(show(l), show(lines("<  KL:01  ")));
        l = lines(QStringLiteral("KL:01"));
        QCOMPARE(menus.BuildSubgroupPageFromConfig(l, 0), 1);
        QCOMPARE(l[1], QString(" Groepen  "));
        // One subgroup: the exit, "Groepen", the subgroup and an empty line 4.
        const DispQM8AMenus one(input500({bits({{0, {0}}})}, 1));
        l = lines(QStringLiteral("KL"));
        QCOMPARE(one.BuildSubgroupPageFromConfig(l, 1), 1);
        QCOMPARE(show(l), show(lines("Einde", " Groepen  ", "  KL:00   ")));
        // No group mnemonic in the reference: nothing.
        l = lines(QStringLiteral("Einde"));
        QCOMPARE(one.BuildSubgroupPageFromConfig(l, 1), 0);
    }

    void groupPagesBelow500()
    {
        DispQM8AMenus menus(inputOld(QStringLiteral("KL01ZO02BO01KE01AL01MB01")));
        MenuLines l;
        // The position counts characters of the configuration text, four per group. Three groups
        // beside the exit line take it to 12.
        int pos = 0;
        QCOMPARE(menus.BuildGroupPage(l, &pos, 1, FunctionScreen), 1);
        QCOMPARE(show(l), show(lines("  Escape  ", "    KL    ", "    ZO    ", "    BO   >")));
        QCOMPARE(pos, 12);
        QCOMPARE(menus.BuildGroupPage(l, &pos, 1, FunctionScreen), 1);
        QCOMPARE(show(l), show(lines("<   KE    ", "    AL    ", "    MB    ", kBlank10)));
        // The second page has four group lines, so the position moves on by 16 to 28 although the
        // text ends at 24. The full step is what lets paging back find 12 again.
        QCOMPARE(pos, 28);
        QCOMPARE(menus.BuildGroupPage(l, &pos, 1, FunctionScreen), 0);
        QCOMPARE(menus.BuildGroupPage(l, &pos, 0, FunctionScreen), 1);
        QCOMPARE(l[0], QString("  Escape  "));
        QCOMPARE(pos, 12);
        QCOMPARE(menus.BuildGroupPage(l, &pos, 0, FunctionScreen), 0);
        pos = 0;
        QCOMPARE(menus.BuildGroupPage(l, &pos, 1, InputFunctionScreen), 1);
        QCOMPARE(show(l), show(lines("  Escape  ", "  Clear   ", "    KL    ", "    ZO   >")));
        // "Clear" takes one more line on the input-function screen, which leaves two groups: 2
        // times 4 is 8.
        QCOMPARE(pos, 8);
    }

    // The rows vary how many groups remain for page three. With the extra "Subsysteem" line, pages
    // one and two take 2 and 4 groups, so 10, 8 and 7 groups leave 4, 2 and 1. Without it they
    // take 3 and 4, and 9 groups leave 2.
    void groupPagesFrom500_data()
    {
        QTest::addColumn<QString>("groups");
        QTest::addColumn<bool>("special");
        QTest::addColumn<int>("thirdPageEnd");
        QTest::newRow("third page full") << "KLZOBOKEALMBRPUTPTGD" << true << 11;
        QTest::newRow("third page of two") << "KLZOBOKEALMBRPUT" << true << 10;
        QTest::newRow("third page of one") << "KLZOBOKEALMBRP" << true << 9;
        QTest::newRow("plain, third page of two") << "KLZOBOKEALMBRPUTPT" << false << 11;
    }
    void groupPagesFrom500()
    {
        QFETCH(QString, groups);
        QFETCH(bool, special);
        QFETCH(int, thirdPageEnd);
        DispQM8AMenuInput in = input500({}, 1);
        in.groupList = groups;
        in.multiSubsystem = special;
        const DispQM8AMenus menus(in);
        MenuLines l;
        int pos = 0;
        // Position 0 means no page has been shown yet, so there is nothing to go back to.
        QCOMPARE(menus.BuildGroupPageFromConfig(l, &pos, 0, FunctionScreen), 0);
        QCOMPARE(menus.BuildGroupPageFromConfig(l, &pos, 1, FunctionScreen), 1);
        if (special)
            QCOMPARE(show(l), show(lines("  Einde  ", "Subsysteem", "    KL    ", "    ZO   >")));
        else
            QCOMPARE(show(l), show(lines("  Einde  ", "    KL    ", "    ZO    ", "    BO   >")));
        // Copies are kept because paging overwrites the lines. Going back must give the same two
        // pages again, also from a third page that was not full.
        const MenuLines first = l;
        QCOMPARE(menus.BuildGroupPageFromConfig(l, &pos, 1, FunctionScreen), 1);
        const MenuLines second = l;
        QCOMPARE(l[0], special ? QString("<   BO     ") : QString("<   KE     "));
        QCOMPARE(menus.BuildGroupPageFromConfig(l, &pos, 1, FunctionScreen), 1);
        QCOMPARE(pos, thirdPageEnd);
        QCOMPARE(menus.BuildGroupPageFromConfig(l, &pos, 0, FunctionScreen), 1);
        QCOMPARE(show(l), show(second));
        QCOMPARE(menus.BuildGroupPageFromConfig(l, &pos, 0, FunctionScreen), 1);
        QCOMPARE(show(l), show(first));
    }

    void groupPageSpecialEntries()
    {
        DispQM8AMenuInput in = input500({}, 1);
        in.groupList = QStringLiteral("KLZO");
        int pos = 0;
        MenuLines l;
        QCOMPARE(DispQM8AMenus(in).BuildGroupPageFromConfig(l, &pos, 1, InputFunctionScreen), 1);
        QCOMPARE(show(l), show(lines("  Einde  ", "Maak leeg", "    KL    ", "    ZO    ")));
        in.multiSubsystem = true;
        // With the display limited to one subsystem the extra entry offers the way back to
        // "Systeem" in place of "Subsysteem".
        in.wholeSystem = false;
        pos = 0;
        QCOMPARE(DispQM8AMenus(in).BuildGroupPageFromConfig(l, &pos, 1, FunctionScreen), 1);
        QCOMPARE(l[1], QString("Systeem"));
    }

    void subsystemPagesBelow500()
    {
        MenuLines l;
        int pos = 0;
        QCOMPARE(DispQM8AMenus(inputOld(QString(), 1, 1)).BuildSubsystemPage(l, &pos, 1), 1);
        QCOMPARE(show(l), show(lines("  Lokaal  ")));
        const DispQM8AMenus six(inputOld(QString(), 1, 6));
        // The position is shared by the calls that follow, so a new series of pages has to start
        // from 0.
        pos = 0;
        six.BuildSubsystemPage(l, &pos, 1);
        QCOMPARE(show(l), show(lines("  Lokaal  ", " Subsys 2", " Subsys 3", "Subsys 4 >")));
        six.BuildSubsystemPage(l, &pos, 1);
        QCOMPARE(show(l), show(lines("< Subsys 5", " Subsys 6")));
        six.BuildSubsystemPage(l, &pos, 0);
        QCOMPARE(l[0], QString("  Lokaal  "));
        // The connected subsystem is never listed by number.
        pos = 0;
        DispQM8AMenus(inputOld(QString(), 3, 4)).BuildSubsystemPage(l, &pos, 1);
        QCOMPARE(show(l), show(lines("  Lokaal  ", " Subsys 1", " Subsys 2", "Subsys 4 ")));
    }

    void subsystemPagesFrom500()
    {
        // This constructor makes 96 empty strings, each an absent subsystem. Filling 1, 2, 3 and 5
        // leaves a gap at 4 that the second page must skip.
        QStringList configs(96);
        for (int n : {1, 2, 3, 5})
            configs[n - 1] = bits({{0, {0}}});
        DispQM8AMenuInput in = input500(configs, 1);
        MenuLines l;
        int pos = 0;
        QCOMPARE(DispQM8AMenus(in).BuildSubsystemPageFromConfig(l, &pos, 1), 1);
        QCOMPARE(show(l), show(lines("  Einde  ", "Groepen", " Subsys 1 ", "Subsys 2 >")));
        DispQM8AMenus(in).BuildSubsystemPageFromConfig(l, &pos, 1);
        QCOMPARE(show(l), show(lines("< Subsys 3", " Subsys 5 ")));
        DispQM8AMenus(in).BuildSubsystemPageFromConfig(l, &pos, 0);
        QCOMPARE(l[1], QString("Groepen"));
        // The trend screen has no "Groepen" line, so a third subsystem fits on the first page and
        // the page ends at 3 instead of 2.
        in.screen = TrendPageScreen;
        pos = 0;
        DispQM8AMenus(in).BuildSubsystemPageFromConfig(l, &pos, 1);
        QCOMPARE(show(l), show(lines("  Einde  ", " Subsys 1 ", " Subsys 2 ", "Subsys 3 >")));
        // The 96th entry has none after it.
        QStringList last(96);
        last[95] = bits({{0, {0}}});
        in.configs = last;
        pos = 0;
        DispQM8AMenus(in).BuildSubsystemPageFromConfig(l, &pos, 1);
        QCOMPARE(show(l), show(lines("  Einde  ", " Subsys96 ")));
    }

    void completeTypedAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("currentAfter");
        // Without typed text the result is the first function, and the current subsystem is left
        // alone.
        QTest::newRow("empty") << "" << "5.00" << 3 << "KL:00:00" << 3;
        QTest::newRow("KL:02:") << "KL:02:" << "4.40" << 0 << "KL:02:00" << 0;
        QTest::newRow("KL:02:1") << "KL:02:1" << "4.40" << 0 << "KL:02:10" << 0;
        // A subgroup typed as 0 becomes the first one of its group: 01 for ZO, and 00 for KL in
        // the next row.
        QTest::newRow("ZO:0") << "ZO:0" << "4.40" << 0 << "ZO:01:00" << 0;
        QTest::newRow("KL:0") << "KL:0" << "4.40" << 0 << "KL:00:00" << 0;
        QTest::newRow("03KL:") << "03KL:" << "5.00" << 0 << "03KL:00:00" << 3;
        QTest::newRow("03ZO") << "03ZO" << "5.00" << 0 << "03ZO:01:00" << 3;
        QTest::newRow("01KL:02:1") << "01KL:02:1" << "5.00" << 0 << "01KL:02:10" << 1;
        QTest::newRow("B with Tot_cnf") << "B" << "4.40" << 0 << "BO:01:00" << 0;
        // K fits both KL and KE. KL stands first in the configuration text and is taken.
        QTest::newRow("K with Tot_cnf") << "K" << "4.40" << 0 << "KL:00:00" << 0;
        QTest::newRow("letter of no group") << "X" << "4.40" << 0 << "KL:00:00" << 0;
        QTest::newRow("letter from 5.00") << "B" << "5.00" << 0 << "KL:00:00" << 0;
        QTest::newRow("a digit") << "7" << "4.40" << 0 << "KL:00:00" << 0;
        // Two digits alone give an address in subsystem 3 but leave the current subsystem at 0,
        // unlike "03KL:" above, where the group is typed too.
        QTest::newRow("03") << "03" << "5.00" << 0 << "03KL:00:00" << 0;
        // From 5.00 a complete address without a number means the connected subsystem, so 3 goes
        // back to 0. Below 5.00 the address does not carry the subsystem and the 3 is kept.
        QTest::newRow("eight letters back to local") << "KL:00:05" << "5.00" << 3 << "KL:00:05" << 0;
        QTest::newRow("eight letters below 5.00") << "KL:00:05" << "4.40" << 3 << "KL:00:05" << 3;
        QTest::newRow("ten characters") << "03KL:00:05" << "5.00" << 0 << "03KL:00:05" << 3;
        QTest::newRow("ten characters below 5.00") << "03KL:00:05" << "4.40" << 0 << "03KL:00:05" << 0;
        // The shown line may have the alarm marker behind the address. The first eight characters
        // are used, and the current subsystem stays 2.
        QTest::newRow("longer") << "KL:00:05 <Alarm>" << "5.00" << 2 << "KL:00:05" << 2;
    }
    void completeTypedAddress()
    {
        QFETCH(QString, typed);
        QFETCH(QString, version);
        QFETCH(int, current);
        QFETCH(QString, address);
        QFETCH(int, currentAfter);
        const QString totCnf = QStringLiteral("KL01ZO02BO01KE01");
        QCOMPARE(DispQM8APanel::CompleteTypedAddress(typed, version, true, totCnf, 4, &current), address);
        QCOMPARE(current, currentAfter);
    }

    void quotedName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nine characters") << "Ketelhuis" << "\"Ketelhuis\"";
        // The quoted name has to fit a line of 20 characters, so at most 18 of the name are kept
        // between the quotes.
        QTest::newRow("twenty characters") << "Verwarming noordzijd" << "\"Verwarming noordzi\"";
    }
    void quotedName()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(DispQM8APanel::QuotedName(name), shown);
    }
};

// Supplies main(). The moc output is included behind it because the class with Q_OBJECT is defined
// in this source file and not in a header.
QTEST_MAIN(TestDispQM8AMenus)
#include "tst_dispqm8amenus.moc"
