// The large-family panel's line keys against the simulator over TCP, on a real SQLite
// database: refusals, the cursor, menu navigation, subsystem entries and leaving a screen.
#include "LargePanelFixture.h"

#include "simulator/ConfigurationController.h"

#include <QTest>

using large_panel::Panel;

// Lets Qt Test keep a PanelScreen in a data column. It has to stand outside any namespace and
// before the first addColumn that uses the type.
Q_DECLARE_METATYPE(PanelScreen)

namespace {

// The map goes from group index to subgroup numbers: {{0, {0}}, {1, {1}}} stands for KL:00 and
// ZO:01. The controller's record is one character longer than what the panel's configuration
// takes, so the last one is dropped.
QString bits(const QMap<int, QList<int>>& subgroups)
{
    return sim::ConfigurationController::bitRecordConfiguration(subgroups).chopped(1);
}

// Calls the handlers directly, without a click on a widget. Any number other than 1 to 3 presses
// key 4, also the 0 of a failed search, so callers that look for a label check their result first.
void press(Panel& p, int key)
{
    switch (key) {
    case 1:
        return p.panel->OnVeld1();
    case 2:
        return p.panel->OnVeld2();
    case 3:
        return p.panel->OnVeld3();
    default:
        return p.panel->OnVeld4();
    }
}

// Puts labels over the line keys (and a screen) as another key would have.
void label(Panel& p, const MenuLines& fields, PanelScreen screen = FunctionScreen, int menu = 0)
{
    // Starts from what is shown, so that the other lines survive when ShowTexts writes the display
    // back.
    p.panel->display() = p.shown();
    p.panel->display().veld = fields;
    p.s().screen = screen;
    p.s().menuActive = menu;
    p.panel->ShowTexts();
    // Emptied last, so that whatever a test takes afterwards comes from the key it presses and not
    // from the preparation.
    p.requests->take();
    p.rig.takeBeeps();
}

// Subsystems 1 to n of a newer controller with KL:00 each, subsystem 2 also ZO:01.
void configure(Panel& p, int n)
{
    for (int i = 0; i < n; ++i)
        *p.rig.frame()->GetSubsystemConfig(i) = i == 1 ? bits({{0, {0}}, {1, {1}}}) : bits({{0, {0}}});
}

// The cursor mark fills a field of ten characters, and comparisons include the padding.
const QString kMark = QStringLiteral("_         ");

// Empty fields keep their separators: two labels followed by two empty ones end in "||", so the
// position of a label can be read from the text.
QString joined(const MenuLines& fields) { return QStringList(fields.begin(), fields.end()).join('|'); }

} // namespace

class TestDispQM8ALines : public QObject
{
    Q_OBJECT

private slots:
    // The keys missing from these lists do have a task on their screen: key 4 of the system info
    // is tested in backFromSystemInfo, key 1 of the network status and of the history in
    // leavingScreens.
    void refusals_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<PanelScreen>("screen");
        QTest::addColumn<int>("key");
        QTest::addColumn<MenuLines>("fields");
        const MenuLines labels{"Einde", "Doorstap", "Blokkeer", "Deblokkr"};
        for (int key : {1, 2, 3})
            QTest::addRow("system info, key %d", key) << "5.00" << SystemInfoScreen << key << labels;
        for (int key : {1, 2, 3, 4})
            QTest::addRow("key code, key %d", key) << "5.00" << KeyCodeScreen << key << labels;
        for (int key : {2, 3, 4})
            QTest::addRow("network status, key %d", key) << "5.00" << NetworkStatusScreen << key << labels;
        for (int key : {3, 4})
            QTest::addRow("history below 5.00, key %d", key) << "4.40" << AlarmHistoryScreen << key << labels;
        // The neighbouring key has a label in both rows, so the refusal must come from the pressed
        // key's own empty field.
        QTest::newRow("key 1 on nothing") << "5.00" << FunctionScreen << 1 << MenuLines{"", "x", kMark, ""};
        QTest::newRow("key 2 on nothing") << "4.40" << FunctionScreen << 2 << MenuLines{"x", "", kMark, ""};
    }
    // A refusal is one beep and nothing else: no request goes out, and the display and the screen
    // stay as they were.
    void refusals()
    {
        QFETCH(QString, version);
        QFETCH(PanelScreen, screen);
        QFETCH(int, key);
        QFETCH(MenuLines, fields);
        Panel p;
        QVERIFY2(p.start("QM8A", version), qPrintable(p.rig.error));
        label(p, fields, screen);
        // Taken after label(), whose texts are part of the state that must survive.
        const DispQM8APanel::Display before = p.shown();
        press(p, key);
        QCOMPARE(p.rig.takeBeeps(), 1);
        QVERIFY(p.requests->take().isEmpty());
        QCOMPARE(p.shown(), before);
        QCOMPARE(p.s().screen, screen);
    }

    // One panel goes through the whole test, so each step starts from the cursor and menu that the
    // previous one left.
    void cursor()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "4.40"), qPrintable(p.rig.error));
        p.requests->take();
        // Line 4 chosen: the mark moves over key 4.
        press(p, 4);
        QCOMPARE(p.s().selectedLine, 4);
        QCOMPARE(p.shown().veld, (MenuLines{"", "", "", kMark}));
        press(p, 3);
        // The field over key 4 is cleared again, so there is one mark at a time.
        QCOMPARE(p.shown().veld, (MenuLines{"", "", kMark, ""}));
        QCOMPARE(p.s().selectedLine, 3);
        // With SHIFT on a menu the mark goes under the value on row 3 and the menu stays.
        p.rig.frame()->GetInstallation()->m_Tot_cnf = "KL06ZO02";
        p.panel->OnMenu();
        // Kept for comparison, because the shifted key must leave these labels alone.
        const MenuLines menu = p.shown().veld;
        QCOMPARE(p.s().menuActive, 1);
        p.panel->OnShift();
        p.s().shiftArmed = 1; // SHIFT does not arm over a menu; as if pressed just before it
        press(p, 4);
        QCOMPARE(p.s().selectedLine, 4);
        // Over a menu the mark has its own lines, since the fields above the keys are taken by the
        // menu items.
        QCOMPARE(p.shown().cursor4Line, kMark);
        QCOMPARE(p.shown().cursor3Line, QString());
        QCOMPARE(p.shown().veld, menu);
        // The key uses up SHIFT, which is why the next press of key 3 acts as a plain one.
        QCOMPARE(p.s().shiftArmed, 0);
        QVERIFY(!p.host.lit);
        QVERIFY(p.requests->take().isEmpty());
        // Without SHIFT key 3 takes the item above it.
        press(p, 3);
        QCOMPARE(p.shown().inputFunctionLine, QString("ZO:"));
        // The count 02 in "ZO02" gives ZO:01 and ZO:02, starting at one, whereas KL starts at
        // KL:00, as menuItems shows.
        QCOMPARE(joined(p.shown().veld), QString("  ZO:01   |  ZO:02   ||"));
    }

    // The length of the item decides what a key does: a group name opens its subgroups, a
    // five-character subgroup becomes the start of an address, and another length is ignored.
    void menuItems()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "4.40"), qPrintable(p.rig.error));
        p.rig.frame()->GetInstallation()->m_Tot_cnf = "KL06ZO02BO01KE01AL01MB01";
        p.rig.set("KL:03:05", "POMP", "Aan");
        // A group behind the scroll mark on key 1 offers its subgroups.
        label(p, {"<   KL    ", "", "", ""}, FunctionScreen, 1);
        press(p, 1);
        QCOMPARE(p.shown().inputFunctionLine, QString("KL:"));
        // KL06 has more subgroups than the four keys can show, so the last field gives its final
        // blank to the ">" mark.
        QCOMPARE(joined(p.shown().veld), QString("  KL:00   |  KL:01   |  KL:02   |  KL:03  >"));
        // A subgroup item: its address waits for the function number.
        label(p, {"", "  KL:03   ", "", ""}, FunctionScreen, 1);
        press(p, 2);
        // The item moves to key 1 without its padding and with a colon added. Nothing is requested
        // yet, because the address still lacks its function number.
        QCOMPARE(p.shown().veld, (MenuLines{"KL:03:", "", "", ""}));
        QCOMPARE(p.shown().inputFunctionLine, QString());
        QVERIFY(p.requests->take().isEmpty());
        // The digits 0 and 5 complete "KL:03:" to KL:03:05, and DISP then reads it.
        p.panel->OnNul();
        p.panel->OnVijf();
        p.panel->OnDisp();
        QCOMPARE(p.shown().addressLine, QString("KL:03:05"));
        QCOMPARE(p.shown().value3Line, QString("Aan"));
        // An item of another length does nothing.
        label(p, {"", "", "", "KL:03:0"}, FunctionScreen, 1);
        press(p, 4);
        // Unlike an empty field, which is refused with a beep, an item of seven characters is
        // passed over in silence.
        QCOMPARE(p.rig.takeBeeps(), 0);
        QVERIFY(p.requests->take().isEmpty());
    }

    // The number must be found wherever the ten-character field puts it: after a leading mark,
    // before a trailing one, or between blanks.
    void subsystemEntryFrom500_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("entry");
        QTest::newRow("key 1 behind the mark") << 1 << "< Subsys 7";
        QTest::newRow("key 4 before the mark") << 4 << "Subsys 7 >";
        QTest::newRow("key 2") << 2 << " Subsys 7 ";
    }
    void subsystemEntryFrom500()
    {
        QFETCH(int, key);
        QFETCH(QString, entry);
        Panel p;
        // prepare() leaves the panel closed, so that the eight configurations are in place before
        // open().
        QVERIFY2(p.prepare("QM8A", "5.00", 8), qPrintable(p.rig.error));
        configure(p, 8);
        p.open();
        MenuLines fields;
        // Keys count from 1 and fields from 0. The other three fields stay empty.
        fields[std::size_t(key - 1)] = entry;
        label(p, fields, FunctionScreen, 1);
        press(p, key);
        QCOMPARE(p.rig.takeBeeps(), 0);
        QCOMPARE(p.s().currentSubsystem, 7);
        QCOMPARE(p.s().wholeSystem, 0);
        QCOMPARE(p.s().menuActive, 1);
        // The groups come from the configuration the frame already holds, so choosing a subsystem
        // costs no request.
        QVERIFY(p.requests->take().isEmpty());
        QVERIFY2(p.s().groupList.startsWith("KL"), qPrintable(p.s().groupList));
        QVERIFY2(joined(p.shown().veld).contains("KL"), qPrintable(joined(p.shown().veld)));
        // Back to the whole system's groups, then its subsystems.
        QString systeem;
        // The item's place on the page is not fixed, so it is looked up and kept with its padding
        // for the label() calls below.
        for (const QString& f : p.shown().veld)
            if (f.contains("Systeem"))
                systeem = f;
        QVERIFY2(!systeem.isEmpty(), qPrintable(joined(p.shown().veld)));
        label(p, {"", systeem, "", ""}, FunctionScreen, 1);
        p.showAddress("07KL:00:00");
        label(p, {"", systeem, "", ""}, FunctionScreen, 1);
        press(p, 2);
        QCOMPARE(p.s().wholeSystem, 1);
        // Going back to the whole system changes wholeSystem but not currentSubsystem; the two are
        // kept apart.
        QCOMPARE(p.s().currentSubsystem, 7);
        QCOMPARE(p.s().menuActive, 1);
        label(p, {"", "Subsysteem", "", ""}, FunctionScreen, 1);
        press(p, 2);
        QVERIFY2(joined(p.shown().veld).contains("Subsys 1"), qPrintable(joined(p.shown().veld)));
        QVERIFY(p.requests->take().isEmpty());
    }

    void subsystemsBelow500()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "4.40", 3), qPrintable(p.rig.error));
        p.rig.frame()->GetInstallation()->m_Tot_cnf = "KL06SE01";
        // The prefix 03 files this value under subsystem 3. The connected controller's own values
        // are set without a prefix.
        p.rig.set("03SE:00:00", "DRUK", "1.5", "bar");
        p.rig.set("KL:00:00", "TIJD", "12:30");
        // "SE" offers the subsystems, the connected one as "Lokaal".
        label(p, {"  SE      ", "", "", ""}, FunctionScreen, 1);
        press(p, 1);
        QCOMPARE(p.shown().inputFunctionLine, QString("SE"));
        QVERIFY2(p.shown().veld[0].contains("Lokaal"), qPrintable(joined(p.shown().veld)));
        int key = 0;
        // Both ways of padding the number are accepted, and the key is taken from wherever the
        // entry stands.
        for (int i = 0; i < 4; ++i)
            if (p.shown().veld[std::size_t(i)].contains("Subsys  3") || p.shown().veld[std::size_t(i)].contains("Subsys 3"))
                key = i + 1;
        QVERIFY2(key > 0, qPrintable(joined(p.shown().veld)));
        // Drops what building the list may have sent, so that the requests below belong to the
        // choice itself.
        p.requests->take();
        press(p, key);
        QCOMPARE(p.s().screen, SubsystemScreen);
        QCOMPARE(p.s().currentSubsystem, 3);
        const QStringList sent = p.requests->take();
        // Request 15 carries the subsystem number, while the address in the read keeps the prefix
        // 00. Subsystem 3's DRUK on the display shows that the read still reached the right
        // controller.
        QVERIFY2(sent.contains("15/3"), qPrintable(sent.join(',')));
        QVERIFY2(sent.contains("2/206 00SE:00:00"), qPrintable(sent.join(',')));
        QCOMPARE(p.shown().addressLine, QString("SE:00:00"));
        QCOMPARE(p.shown().descriptionLine, QString("DRUK"));
        QCOMPARE(p.shown().inputFunctionLine, QString("Subsysteem  3"));
        QCOMPARE(p.shown().veld, (MenuLines{"Lokaal", "", "", ""}));
        // "Lokaal" reads the connected controller's KL:00:00 and the tick stays there.
        press(p, 1);
        // The whole list is compared, so a second request next to this read would fail the test.
        QCOMPARE(p.requests->take(), QStringList{"2/206 00KL:00:00"});
        QCOMPARE(p.s().screen, FunctionScreen);
        QCOMPARE(p.s().currentSubsystem, 0);
        QCOMPARE(p.shown().addressLine, QString("KL:00:00"));
        QCOMPARE(p.shown().descriptionLine, QString("TIJD"));
        QCOMPARE(p.shown().veld, (MenuLines{"", "", kMark, ""}));
        QCOMPARE(p.shown().inputFunctionLine, QString());
        p.ticks(1);
        const QStringList polled = p.requests->take();
        // Another 15/3 here would mean that the tick still polls subsystem 3 although the panel
        // shows the connected controller.
        QVERIFY2(!polled.contains("15/3"), qPrintable(polled.join(',')));
        QCOMPARE(p.shown().value3Line, QString("12:30"));
    }

    // Row 3 depends on two things: below 5.00 it stays empty, and from there on quotes mark the
    // name when one subsystem is chosen.
    void exitLabel_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("wholeSystem");
        QTest::addColumn<QString>("row3");
        QTest::newRow("below 5.00") << "4.40" << 1 << "";
        QTest::newRow("whole system: the name plain") << "5.00" << 1 << "Ketel";
        QTest::newRow("one subsystem: in quotes") << "5.00" << 0 << "\"Ketel\"";
    }
    void exitLabel()
    {
        QFETCH(QString, version);
        QFETCH(int, wholeSystem);
        QFETCH(QString, row3);
        Panel p;
        QVERIFY2(p.start("QM8A", version), qPrintable(p.rig.error));
        p.s().subsystemNames[0] = "Ketel";
        p.s().wholeSystem = wholeSystem;
        // The exit label's wording depends on the firmware, so the test has to offer the text that
        // the version in hand uses.
        const QString exit = version == "5.00" ? "  Einde   " : "  Escape  ";
        label(p, {exit, "  KL      ", "  ZO      ", "  BO     >"}, FunctionScreen, 1);
        // As if the menu had been scrolled. The exit must set this back to 0, or the next menu
        // would not begin at its first page.
        p.s().groupPagePos = 4;
        press(p, 1);
        // Leaving the menu changes labels and state only; the function underneath was never left,
        // so nothing is read again.
        QVERIFY(p.requests->take().isEmpty());
        QCOMPARE(p.shown().veld, (MenuLines{"", "", kMark, ""}));
        QCOMPARE(p.shown().inputFunctionLine, row3);
        QCOMPARE(p.s().menuActive, 0);
        QCOMPARE(p.s().groupPagePos, 0);
        QCOMPARE(p.s().screen, FunctionScreen);
    }

    // Two ways back: a screen laid over the current function refreshes its values with request 12,
    // and one that replaced the function reads the saved address with request 206.
    void leavingScreens_data()
    {
        QTest::addColumn<PanelScreen>("screen");
        QTest::addColumn<QString>("read");
        QTest::newRow("block choice: the values again") << BlockChoiceScreen << "2/12 00BO:01:02";
        QTest::newRow("input functions: the values again") << InputFunctionScreen << "2/12 00BO:01:02";
        QTest::newRow("alarm list: the saved function") << CurrentAlarmScreen << "2/206 00KL:00:04";
        QTest::newRow("history") << AlarmHistoryScreen << "2/206 00KL:00:04";
        QTest::newRow("trend pages") << TrendPageScreen << "2/206 00KL:00:04";
        QTest::newRow("network status") << NetworkStatusScreen << "2/206 00KL:00:04";
    }
    void leavingScreens()
    {
        QFETCH(PanelScreen, screen);
        QFETCH(QString, read);
        Panel p;
        QVERIFY2(p.start("QM8A", "5.00"), qPrintable(p.rig.error));
        p.rig.set("BO:01:02", "KLEP", "40", "%");
        p.rig.set("KL:00:04", "BUITEN", "7.5");
        // The saved and the shown address differ on purpose, so the request tells which of the two
        // was used.
        p.s().savedAddress = "KL:00:04";
        p.showAddress("BO:01:02");
        *p.rig.frame()->GetSubsystemConfig(0) = bits({{0, {0}}});
        // The input functions are themselves a menu, so that row alone starts with menuActive set.
        label(p, {"Einde", "Doorstap", "Blokkeer", ""}, screen, screen == InputFunctionScreen ? 1 : 0);
        p.s().groupList = "ZO"; // as the input functions may have left it
        press(p, 1);
        // Leaving the input functions gathers the function display's groups again.
        QCOMPARE(p.s().groupList, QString(screen == InputFunctionScreen ? "KL" : "ZO"));
        // One read per exit, whatever the screen.
        QCOMPARE(p.requests->take(), QStringList{read});
        QCOMPARE(p.s().screen, FunctionScreen);
        QCOMPARE(p.shown().veld, (MenuLines{"", "", kMark, ""}));
        // The expected request already tells which address should be on the display, so no further
        // column is needed.
        const bool saved = read.startsWith("2/206");
        QCOMPARE(p.shown().addressLine, QString(saved ? "KL:00:04" : "BO:01:02"));
        QCOMPARE(p.shown().value3Line, QString(saved ? "7.5" : "40"));
        if (saved)
            QCOMPARE(p.shown().descriptionLine, QString("BUITEN"));
    }

    // The same walk on each model and firmware range: a group from the menu (BO, which both the QM8 and the QM5 families have), a subgroup, the
    // function typed and read, and the exit label back.
    void menuWalk_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::newRow("QM8A 4.40") << "QM8A" << "4.40";
        QTest::newRow("QM8A 4.50") << "QM8A" << "4.50";
        QTest::newRow("QM8A 5.00") << "QM8A" << "5.00";
        QTest::newRow("QM9B 4.40") << "QM9B" << "4.40";
        QTest::newRow("QM5A 5.00") << "QM5A" << "5.00";
    }
    void menuWalk()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        Panel p;
        QVERIFY2(p.prepare(model, version), qPrintable(p.rig.error));
        // The configuration is given in both forms, the text that the 4.40 tests use and the bit
        // record that the 5.00 tests use. Both describe BO:01 and BO:02, so one walk serves every
        // row.
        p.rig.frame()->GetInstallation()->m_Tot_cnf = "KL06BO02";
        *p.rig.frame()->GetSubsystemConfig(0) = bits({{0, {0}}, {DispQM8AMenus::GroupIndex("BO"), {1, 2}}});
        // Set before the panel opens; the value comes up only when the walk types this address.
        p.rig.set("BO:02:03", "RUIMTE", "21.0");
        p.open();
        p.requests->take();
        p.panel->OnMenu();
        // The place of BO depends on the model's groups, so the key is searched for. The match is
        // exact after trimming: a BO field with a scroll mark would not be found.
        int bo = 0;
        for (int i = 0; i < 4; ++i)
            if (p.shown().veld[std::size_t(i)].trimmed() == "BO")
                bo = i + 1;
        QVERIFY2(bo > 0, qPrintable(joined(p.shown().veld)));
        press(p, bo);
        int sub = 0;
        // A looser match than for the group, so a scroll mark beside the subgroup does no harm.
        for (int i = 0; i < 4; ++i)
            if (p.shown().veld[std::size_t(i)].contains("BO:02"))
                sub = i + 1;
        QVERIFY2(sub > 0, qPrintable(joined(p.shown().veld)));
        press(p, sub);
        // Only the end is compared, which leaves room for something in front of the address.
        QVERIFY2(p.shown().veld[0].endsWith("BO:02:"), qPrintable(p.shown().veld[0]));
        p.panel->OnNul();
        p.panel->OnDrie();
        p.panel->OnDisp();
        // Compared as text, so that an unexpected message box shows its wording in the failure.
        QCOMPARE(p.rig.boxes().texts().join(","), QString());
        QCOMPARE(p.shown().addressLine, QString("BO:02:03"));
        QCOMPARE(p.shown().value3Line, QString("21.0"));
        QCOMPARE(p.rig.takeBeeps(), 0);
        // The menu again, and its exit label.
        p.panel->OnMenu();
        QVERIFY(p.shown().veld[0].contains(version == "5.00" ? "Einde" : "Escape"));
        press(p, 1);
        QCOMPARE(p.shown().veld, (MenuLines{"", "", kMark, ""}));
        QCOMPARE(p.s().menuActive, 0);
        // The exit drops the menu but keeps the function that was read before it was opened.
        QCOMPARE(p.shown().addressLine, QString("BO:02:03"));
    }

    void backFromSystemInfo()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "5.00"), qPrintable(p.rig.error));
        p.rig.set("KL:00:04", "BUITEN", "7.5");
        p.s().savedAddress = "KL:00:04";
        p.s().subsystemNames[0] = "Ketel";
        // A failed read leaves the screen.
        p.rig.simulator().store().failReads("KL:00:04", 1, 54);
        label(p, {"LAN : 1", "         P", "01 V01 H01", "Einde"}, SystemInfoScreen);
        press(p, 4);
        QCOMPARE(p.requests->take(), QStringList{"2/206 00KL:00:04"});
        // The labels have changed although the read failed, but the screen has not. The second
        // press therefore still leaves the system info, even with nothing above key 4: the screen
        // decides here, not the label.
        QCOMPARE(p.s().screen, SystemInfoScreen);
        QCOMPARE(p.shown().veld, (MenuLines{"", "", kMark, ""}));
        press(p, 4);
        QCOMPARE(p.requests->take(), QStringList{"2/206 00KL:00:04"});
        QCOMPARE(p.s().screen, FunctionScreen);
        QCOMPARE(p.shown().addressLine, QString("KL:00:04"));
        QCOMPARE(p.shown().inputFunctionLine, QString("Ketel"));
        // Covers both presses, so the failed read was silent too.
        QCOMPARE(p.rig.takeBeeps(), 0);
    }
};

QTEST_MAIN(TestDispQM8ALines)
#include "tst_dispqm8alines.moc"
