// The large-family panel's rules against the simulator over TCP, on a real SQLite database,
// without its window: start-up, the tick, SHIFT, DISP and the arrow keys.
#include "LargePanelFixture.h"

#include "link/TheLinks.h"
#include "simulator/ConfigurationController.h"

#include <QTest>
#include <functional>

using panel_rig::Requests;
using panel_rig::Rig;
using large_panel::Host;
using large_panel::Panel;

namespace {

QString bits(const QMap<int, QList<int>>& subgroups)
{
    // As chopped() needs a character to drop, the built text must not be empty. The map's keys are
    // group indices: in startUp() 0, 1 and 3 become KL, ZO and KE.
    return sim::ConfigurationController::bitRecordConfiguration(subgroups).chopped(1);
}

} // namespace

// The tests drive the panel's key and timer handlers directly and look at three things: the shown
// lines, the panel's state, and the requests and beeps since they were last taken. prepare()
// leaves room to change the database or configuration before open() runs the start-up; start()
// serves where nothing has to be changed first.
class TestDispQM8APanel : public QObject
{
    Q_OBJECT

private slots:
    void startUp()
    {
        Panel p;
        // prepare() and open() are used apart because names, groups and the presence of several
        // subsystems are worked out during start-up. Rows and configuration texts added after
        // open() would come too late for the checks below.
        QVERIFY2(p.prepare("QM8A", "5.00", 2), qPrintable(p.rig.error));
        QVERIFY(DatabaseFixture::addSubsystem(p.rig.db, panel_rig::kInstalNr, 1, "Ketelhuis") > 0);
        QVERIFY(DatabaseFixture::addSubsystem(p.rig.db, panel_rig::kInstalNr, 2, "Verwarming") > 0);
        *p.rig.frame()->GetSubsystemConfig(0) = bits({{0, {0}}, {3, {1}}});
        *p.rig.frame()->GetSubsystemConfig(1) = bits({{1, {1, 2}}});
        p.open();
        // Start-up reads the first function as DISP would. The leading 00 stands for the connected
        // subsystem and is left off the shown address.
        QCOMPARE(p.requests->take(), QStringList{"2/206 00KL:00:00"});
        QCOMPARE(p.shown().addressLine, QString("KL:00:00"));
        QCOMPARE(p.shown().descriptionLine, QString("TIJD"));
        QCOMPARE(p.shown().value3Line, QString("12:30"));
        QCOMPARE(p.shown().veld[2], QString("_         "));
        QCOMPARE(p.shown().inputFunctionLine, QString("Ketelhuis"));
        QCOMPARE(p.s().subsystemNames[2], QString("Verwarming"));
        // The groups of both subsystems are joined in group order: KL and KE from the first, ZO
        // from the second, giving KL, ZO, KE.
        QCOMPARE(p.s().groupList, QString("KLZOKE"));
        QCOMPARE(p.s().multiSubsystem, 1);
        QCOMPARE(p.host.armed, QList<int>{1000});
        QVERIFY(!p.host.lit);
    }

    void startUpWithoutSubsystemsTable()
    {
        Panel p;
        QVERIFY2(p.prepare("QM8A", "5.00", 2), qPrintable(p.rig.error));
        // Renaming the table makes the query for the names fail while the database itself stays
        // open and usable.
        QVERIFY(DatabaseFixture::exec(p.rig.db, "ALTER TABLE Subsystems RENAME TO Weg"));
        p.open();
        // The names stay empty; the rest of the start-up goes on, so the tick closes the panel.
        QCOMPARE(p.shown().addressLine, QString("KL:00:00"));
        // An armed timer is the proof that start-up ran on to its end after the failed query.
        // Without it a lost link would not be noticed.
        QCOMPARE(p.host.armed, QList<int>{1000});
        QVERIFY(p.rig.boxes().shown().isEmpty());
        *p.rig.frame()->GetLinkState() = 0;
        // The link state was set to 0 above, and the tick is where the panel looks at it and
        // closes.
        p.panel->OnTimer();
        QCOMPARE(p.host.closes, 1);
    }

    void tickPollsAndAlarmPoll()
    {
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        p.requests->take();
        QStringList all;
        // Thirteen ticks cover two alarm polls: the first comes at tick 5 and the next eight ticks
        // later.
        for (int tick = 1; tick <= 13; ++tick) {
            // The value changes before each tick, 12:01, 12:02 and so on, so the shown value
            // proves that this tick's own answer reached the display.
            p.rig.set("KL:00:00", "TIJD", QString("12:%1").arg(tick, 2, 10, QChar('0')));
            p.panel->OnTimer();
            const QStringList r = p.requests->take();
            const bool alarm = tick == 5 || tick == 13;
            // The function's value is read first on each tick, and the alarm request follows it
            // where one is due. The tick asks with 2/12, while start-up and DISP use 2/206.
            QCOMPARE(r.first(), QString("2/12 00KL:00:00"));
            QCOMPARE(r.size(), alarm ? 2 : 1);
            if (alarm)
                QCOMPARE(r.last(), QString("2/4 00AL:00:00"));
            QCOMPARE(p.shown().value3Line, QString("12:%1").arg(tick, 2, 10, QChar('0')));
        }
        // Start-up armed the timer with 1000; once the ticks run it is armed with 500.
        QCOMPARE(p.host.armed.last(), 500);
        // Only the polled screens are read.
        p.s().screen = SystemInfoScreen;
        p.panel->OnTimer();
        QVERIFY(p.requests->take().isEmpty());
    }

    void alarmMarker_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("marked");
        QTest::newRow("5.00") << "5.00" << "KL:00:00 <Alarm>";
        QTest::newRow("4.40") << "4.40" << "KL:00:00 <<Alarm>>";
    }
    void alarmMarker()
    {
        QFETCH(QString, version);
        QFETCH(QString, marked);
        Panel p;
        QVERIFY2(p.start("QM8A", version), qPrintable(p.rig.error));
        p.rig.set("AL:00:00", "ALARM", "1 Alarm");
        // The alarm is set after start-up, and the fifth tick is the first to ask for it. That
        // tick sets the pending flag but leaves the address line unmarked.
        p.ticks(5); // the alarm poll finds it
        QCOMPARE(p.s().alarmPending, 1);
        QCOMPARE(p.shown().addressLine, QString("KL:00:00"));
        // The marker blinks: it comes on with one tick and goes with the next, hence the single
        // steps.
        p.ticks(1);
        QCOMPARE(p.shown().addressLine, marked);
        p.ticks(1);
        QCOMPARE(p.shown().addressLine, QString("KL:00:00"));
        p.ticks(1);
        QCOMPARE(p.shown().addressLine, marked);
        // Off screens that are not polled the marker does not show.
        p.s().screen = SystemInfoScreen;
        // Two ticks cover both halves of the blink, so a marker still running would not be missed.
        p.ticks(2);
        QCOMPARE(p.shown().addressLine, QString("KL:00:00"));
        // A cleared alarm stops it at the next alarm poll.
        p.s().screen = FunctionScreen;
        p.rig.set("AL:00:00", "ALARM", "Geen");
        // Alarm polls are eight ticks apart, so eight ticks contain one wherever the count stands.
        p.ticks(8);
        QCOMPARE(p.s().alarmPending, 0);
        p.ticks(3);
        QCOMPARE(p.shown().addressLine, QString("KL:00:00"));
    }

    void lamps()
    {
        Panel p;
        // Two subsystems are needed because the network lamp is checked too, and the flag for
        // several subsystems is confirmed first.
        QVERIFY2(p.start("QM9B", "4.40", 2), qPrintable(p.rig.error));
        QCOMPARE(p.s().multiSubsystem, 1);
        p.rig.set("AL:00:00", "ALARM", "Alarm");
        p.ticks(1); // even: the lit RUN lamp goes out
        QCOMPARE(p.host.lamps.value(DispQM8AHost::kRunLamp), false);
        QVERIFY(!p.host.lamps.contains(DispQM8AHost::kNetworkLamp));
        p.ticks(1); // odd: RUN and network change
        QCOMPARE(p.host.lamps.value(DispQM8AHost::kRunLamp), true);
        QCOMPARE(p.host.lamps.value(DispQM8AHost::kNetworkLamp), true);
        // Two ticks have run; three more reach the fifth, the one with the alarm poll.
        p.ticks(3); // the fifth tick polls the alarm
        QCOMPARE(p.s().alarmPending, 1);
        p.ticks(1);
        QCOMPARE(p.host.lamps.value(DispQM8AHost::kAlarmLamp), true);
        p.ticks(1);
        QCOMPARE(p.host.lamps.value(DispQM8AHost::kAlarmLamp), false);
        // The controller stops answering the shown function: RUN stays as it was.
        QVERIFY(p.rig.simulator().store().remove("KL:00:00"));
        p.ticks(1);
        QCOMPARE(p.s().pollOk, 0);
        // Both lamps are noted after the failing tick. From there the RUN lamp must hold its state
        // over two ticks, while the network lamp goes over and back.
        const bool run = p.host.lamps.value(DispQM8AHost::kRunLamp);
        const bool network = p.host.lamps.value(DispQM8AHost::kNetworkLamp);
        p.ticks(1);
        QCOMPARE(p.host.lamps.value(DispQM8AHost::kRunLamp), run);
        QCOMPARE(p.host.lamps.value(DispQM8AHost::kNetworkLamp), !network);
        p.ticks(1);
        QCOMPARE(p.host.lamps.value(DispQM8AHost::kRunLamp), run);
        QCOMPARE(p.host.lamps.value(DispQM8AHost::kNetworkLamp), network);
    }

    // SHIFT arms on the function screen if no menu is active, on the input functions even with
    // one, and on the block choice. The other rows expect a release.
    void shiftArming_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("menu");
        QTest::addColumn<bool>("armed");
        QTest::newRow("function screen") << int(FunctionScreen) << 0 << true;
        QTest::newRow("function screen with a menu") << int(FunctionScreen) << 1 << false;
        QTest::newRow("input functions") << int(InputFunctionScreen) << 1 << true;
        QTest::newRow("block choice") << int(BlockChoiceScreen) << 0 << true;
        QTest::newRow("current alarms") << int(CurrentAlarmScreen) << 0 << false;
        QTest::newRow("trend pages") << int(TrendPageScreen) << 0 << false;
    }
    void shiftArming()
    {
        QFETCH(int, screen);
        QFETCH(int, menu);
        QFETCH(bool, armed);
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        p.s().screen = PanelScreen(screen);
        p.s().menuActive = menu;
        p.s().shiftArmed = 1; // a release shows in both directions
        p.panel->OnShift();
        QCOMPARE(p.s().shiftArmed, armed ? 1 : 0);
        QCOMPARE(p.host.lit, armed);
        // A refused SHIFT makes no sound; it just leaves the key unarmed and unlit.
        QCOMPARE(p.rig.takeBeeps(), 0);
        // The lit key has its own handler, which releases SHIFT whether or not the press before it
        // had armed it.
        p.panel->OnShiftLit();
        QCOMPARE(p.s().shiftArmed, 0);
        QVERIFY(!p.host.lit);
    }

    void dispCompletes()
    {
        Panel p;
        QVERIFY2(p.prepare("QM8A", "5.00", 3), qPrintable(p.rig.error));
        QVERIFY(DatabaseFixture::addSubsystem(p.rig.db, panel_rig::kInstalNr, 3, "Warm water") > 0);
        p.open();
        p.rig.set("03KL:00:05", "BOILER", "60.0", "55.0");
        p.rig.set("KL:02:10", "ZOMERTIJD", "Aan");
        p.rig.set("01KL:00:05", "KETEL", "70.0");
        // A ten-character address keeps its subsystem.
        p.s().currentSubsystem = 3;
        p.s().wholeSystem = 0;
        p.showAddress("03KL:00:05");
        p.panel->OnDisp();
        QCOMPARE(p.requests->take(), QStringList{"2/206 03KL:00:05"});
        QCOMPARE(p.shown().addressLine, QString("03KL:00:05"));
        QCOMPARE(p.shown().value4Line, QString("55.0"));
        // The name of a subsystem other than the connected one is shown in quotes, unlike the
        // plain "Ketelhuis" at start-up.
        QCOMPARE(p.shown().inputFunctionLine, QString("\"Warm water\""));
        QCOMPARE(p.s().currentSubsystem, 3);
        // Typed on a menu: KL:02:1 is KL:02:10, of the connected subsystem again.
        p.s().wholeSystem = 1;
        // Starting from the shown lines keeps those the test does not change; ShowTexts() then
        // puts the edited display out. The typed text must win over the address still shown from
        // the step before.
        p.panel->display() = p.shown();
        p.panel->display().veld = {"KL:02:1", "", "", ""};
        p.panel->display().inputFunctionLine.clear();
        p.s().menuActive = 1;
        // 12 is where the first group page ends. DISP has to reset it, or the next menu would open
        // in the middle of the list.
        p.s().groupPagePos = 12;
        p.panel->ShowTexts();
        p.panel->OnDisp();
        // The missing digit is filled in, so KL:02:1 becomes KL:02:10, and 00 shows that the
        // earlier subsystem 3 was dropped.
        QCOMPARE(p.requests->take(), QStringList{"2/206 00KL:02:10"});
        QCOMPARE(p.shown().addressLine, QString("KL:02:10"));
        QCOMPARE(p.s().currentSubsystem, 0);
        QCOMPARE(p.s().menuActive, 0);
        QCOMPARE(p.s().groupPagePos, 0);
        QCOMPARE(p.shown().veld, (MenuLines{"", "", "_         ", ""}));
        // The connected subsystem typed with its number is shown without it.
        p.showAddress("01KL:00:05");
        p.panel->OnDisp();
        // The request goes out with 01 as typed. The number is taken off afterwards for the
        // display, and the current subsystem becomes 0, the value for the connected one.
        QCOMPARE(p.requests->take(), QStringList{"2/206 01KL:00:05"});
        QCOMPARE(p.shown().addressLine, QString("KL:00:05"));
        QCOMPARE(p.s().currentSubsystem, 0);
        // From the system information the saved address comes back, read or not.
        p.s().screen = SystemInfoScreen;
        // DISP on this screen returns to the saved address and reads it again. No function with a
        // changed value is needed: the checks look at the request, the screen and the address.
        p.s().savedAddress = "03KL:00:05";
        p.panel->OnDisp();
        QCOMPARE(p.requests->take(), QStringList{"2/206 03KL:00:05"});
        QCOMPARE(p.s().screen, FunctionScreen);
        QCOMPARE(p.shown().addressLine, QString("03KL:00:05"));
    }

    void dispRefusesAndFails()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "4.40"), qPrintable(p.rig.error));
        for (PanelScreen screen : {InputFunctionScreen, AlarmHistoryScreen, CurrentAlarmScreen,
                                   KeyCodeScreen, BlockChoiceScreen, DefCommandScreen,
                                   SubsystemScreen, NetworkStatusScreen, TrendPageScreen}) {
            // Each round sets the screen and arms SHIFT afresh, then discards earlier requests and
            // beeps, so one round's count cannot hide a fault in the next.
            p.s().screen = screen;
            p.s().shiftArmed = 1;
            p.requests->take();
            p.rig.takeBeeps();
            p.panel->OnDisp();
            QCOMPARE(p.rig.takeBeeps(), 1);
            QVERIFY(p.requests->take().isEmpty());
            // The refusal comes before SHIFT is used up, so it stays armed. The digit keys differ:
            // refused on such a screen, they release it.
            QCOMPARE(p.s().shiftArmed, 1);
        }
        p.s().screen = FunctionScreen;
        p.s().shiftArmed = 0;
        p.panel->display() = p.shown();
        // A recognisable text in the header lets the test see that a failed read leaves it
        // untouched.
        p.panel->display().headerLeft = "Gemeten";
        p.panel->display().veld = {"KL:09:09", "", "", ""};
        p.s().menuActive = 1;
        p.panel->ShowTexts();
        p.panel->OnDisp();
        // A function that does not exist is told in a box and also written to the log, with the
        // address as typed.
        QCOMPARE(p.rig.boxes().texts(), QStringList{"Niet bestaande functie (KL:09:09)."});
        QVERIFY(p.rig.log().contains("Niet bestaande functie (KL:09:09)."));
        // The fields are cleared completely; the cursor mark on row 3 that a successful DISP puts
        // back is missing. The address line keeps the last function shown.
        QCOMPARE(p.shown().veld, MenuLines{});
        QCOMPARE(p.shown().headerLeft, QString("Gemeten"));
        QCOMPARE(p.shown().addressLine, QString("KL:00:00"));
    }

    void shiftDispTrendPages()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "4.40"), qPrintable(p.rig.error));
        p.requests->take();
        // SHIFT has to come first: with it DISP asks for the trend data, R:0, and not for a
        // function.
        p.panel->OnShift();
        p.panel->OnDisp();
        QCOMPARE(p.requests->take(), QStringList{"R:0"});
        const DispQM8APanel::Display& d = p.shown();
        QVERIFY2(d.addressLine.startsWith("Ramplotterdata "), qPrintable(d.addressLine));
        // The date behind the title may differ from run to run, so the test checks the title and
        // the full width of 20 characters, not the text itself.
        QCOMPARE(d.addressLine.size(), 20);
        QCOMPARE(d.headerRight, QString("00 K1..K8"));
        QCOMPARE(d.descriptionLine, QString("      20.0      22.0"));
        QCOMPARE(d.value3Line, QString("      24.0"));
        QCOMPARE(d.cursor4Line, QString("      34.0"));
        QCOMPARE(d.veld, (MenuLines{"Escape", "Volgende", "Vorige", "K9..K16"}));
        // Eight channels fill the lines now; the second half is kept in the state for the line
        // "K9..K16" that offers it.
        QVERIFY(p.s().trendHalf2.endsWith("50.0"));
        QCOMPARE(p.s().screen, TrendPageScreen);
        // The address is saved before the trend title overwrites the line, so that leaving the
        // screen can bring the function back.
        QCOMPARE(p.s().savedAddress, QString("KL:00:00"));
        QVERIFY(!p.host.lit);
    }

    void shiftDispFrom500()
    {
        Panel p;
        QVERIFY2(p.prepare("QM8A", "5.00", 3), qPrintable(p.rig.error));
        *p.rig.frame()->GetSubsystemConfig(0) = bits({{0, {0}}});
        *p.rig.frame()->GetSubsystemConfig(2) = bits({{0, {0}}});
        p.open();
        p.requests->take();
        p.panel->OnShift();
        p.panel->OnDisp();
        // From 5.00 a subsystem has to be chosen before trend data can be asked for, so the key
        // builds a menu and sends nothing. Subsystem 2 has no configuration text and is left out
        // of it.
        QVERIFY(p.requests->take().isEmpty());
        QCOMPARE(p.s().screen, TrendPageScreen);
        // The title is longer than the 20 characters of the address line. The rest, "ken", goes on
        // in the header, filled up to 10.
        QCOMPARE(p.shown().addressLine, QString("Ramplotterdata bekij"));
        QCOMPARE(p.shown().headerLeft, QString("ken       "));
        QCOMPARE(p.shown().descriptionLine, QString());
        QCOMPARE(p.shown().veld, (MenuLines{"Einde", " Subsys 1 ", " Subsys 3 ", ""}));
    }

    // Version 1.90 has no trend pages: SHIFT and DISP stay on the function display and R:0 is not
    // sent.
    void shiftDispBelow200()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "1.90"), qPrintable(p.rig.error));
        p.requests->take();
        p.panel->OnShift();
        p.panel->OnDisp();
        QCOMPARE(p.s().screen, FunctionScreen);
        QCOMPARE(p.shown().addressLine, QString("KL:00:00"));
        QVERIFY(!p.requests->take().contains("R:0"));
    }

    // The arrows step the last number of the address within 00 to 99. At either end the key beeps
    // and sends nothing, which a row states with an empty expected request.
    void upAndDown_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("read"); // empty: refused
        QTest::newRow("down to 99") << "KL:00:98" << true << "2/206 00KL:00:99";
        QTest::newRow("down from 99") << "KL:00:99" << true << "";
        QTest::newRow("up from 00") << "KL:00:00" << false << "";
        QTest::newRow("up to 00") << "KL:00:01" << false << "2/206 00KL:00:00";
        // The request takes its subsystem from the state, 2, not from the 05 on the address line.
        // Only the group and numbers of the line are used, so KL:00:03 becomes 02KL:00:04.
        QTest::newRow("the shown subsystem is not used") << "05KL:00:03" << true << "2/206 02KL:00:04";
    }
    void upAndDown()
    {
        QFETCH(QString, shown);
        QFETCH(bool, down);
        QFETCH(QString, read);
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        // The neighbours have to exist in the simulator, or a correct step would fail on the read
        // and beep like a refused one.
        for (const char* a : {"KL:00:99", "KL:00:01"})
            p.rig.set(a, "F", "1");
        p.rig.set("02KL:00:04", "ANDER", "2");
        if (shown.startsWith("05"))
            p.s().currentSubsystem = 2;
        p.showAddress(shown);
        p.s().shiftArmed = 1;
        down ? p.panel->OnDown() : p.panel->OnUp();
        // SHIFT is released by an accepted step and by a refused one alike.
        QCOMPARE(p.s().shiftArmed, 0);
        QCOMPARE(p.requests->take(), read.isEmpty() ? QStringList{} : QStringList{read});
        QCOMPARE(p.rig.takeBeeps(), read.isEmpty() ? 1 : 0);
        // The expected address is cut from the expected request. "2/206 " is 6 characters, so
        // mid(6) gives the address with its subsystem and mid(8) also drops the 00 of the
        // connected one.
        if (!read.isEmpty())
            QCOMPARE(p.shown().addressLine, p.s().currentSubsystem ? read.mid(6) : read.mid(8));
    }

    void downShowsInputFunctions()
    {
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        sim::SimFunction f;
        f.address = "KL:00:01";
        f.description = "DATUM";
        f.value3 = "27:12";
        // The function has a value as well as input addresses. If the wrong read were used, 27:12
        // would appear where AI:01:01 is expected.
        f.input3 = "AI:01:01";
        f.input4 = "AI:01:02";
        p.rig.simulator().store().set(f);
        p.s().screen = InputFunctionScreen;
        p.showAddress("KL:00:00");
        p.panel->OnDown();
        // The screen decides the kind of read: with input functions shown the arrow asks with
        // 2/242, and the value lines then hold the addresses of the inputs.
        QCOMPARE(p.requests->take(), QStringList{"2/242 00KL:00:01"});
        QCOMPARE(p.shown().value3Line, QString("AI:01:01"));
        QCOMPARE(p.shown().value4Line, QString("AI:01:02"));
        QCOMPARE(p.s().screen, InputFunctionScreen);
    }

    void sidewaysBelow500()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "4.40", 3), qPrintable(p.rig.error));
        p.rig.set("KL:03:05", "LOKAAL", "1");
        p.rig.set("03KL:03:05", "DRIE", "3");
        p.showAddress("KL:02:05");
        // Left and right change the middle number and keep the last one: KL:02:05 goes to
        // KL:03:05.
        p.panel->OnRight();
        QCOMPARE(p.requests->take(), QStringList{"2/206 00KL:03:05"});
        QCOMPARE(p.shown().addressLine, QString("KL:03:05"));
        // For another subsystem below 5.00 the address in the request stays 00. The panel switches
        // over with 15/3, reads, and returns with 16/0.
        p.s().currentSubsystem = 3;
        p.showAddress("KL:02:05");
        p.panel->OnRight();
        QCOMPARE(p.requests->take(), (QStringList{"15/3", "2/206 00KL:03:05", "16/0"}));
        // Both subsystems have a KL:03:05 with a different description, so "DRIE" proves that the
        // read happened between the two switches.
        QCOMPARE(p.shown().descriptionLine, QString("DRIE"));
        p.showAddress("KL:00:05");
        // Below 5.00 the range is 00 to 99 by number, without a look at the configuration: left
        // from 00 and right from 99 are refused.
        p.panel->OnLeft();
        QCOMPARE(p.rig.takeBeeps(), 1);
        p.showAddress("KL:99:05");
        p.panel->OnRight();
        QCOMPARE(p.rig.takeBeeps(), 1);
        // The list screens refuse; the subsystem screen steps.
        p.s().screen = CurrentAlarmScreen;
        p.showAddress("KL:02:05");
        p.panel->OnRight();
        QCOMPARE(p.rig.takeBeeps(), 1);
        QVERIFY(p.requests->take().isEmpty());
        p.s().screen = SubsystemScreen;
        p.panel->OnRight();
        QCOMPARE(p.rig.takeBeeps(), 0);
        // Subsystem 3 is still current, so one accepted step makes three requests: switch, read
        // and return.
        QCOMPARE(p.requests->take().size(), 3);
    }

    void sidewaysFrom500CrossesSubsystems()
    {
        Panel p;
        QVERIFY2(p.prepare("QM8A", "5.00", 2), qPrintable(p.rig.error));
        *p.rig.frame()->GetSubsystemConfig(0) = bits({{0, {0, 1}}});
        *p.rig.frame()->GetSubsystemConfig(1) = bits({{0, {2}}});
        p.open();
        p.rig.set("KL:01:05", "EEN", "1");
        p.rig.set("02KL:02:05", "TWEE", "2");
        // From 5.00 the arrows follow the list of configured subgroups: 00 and 01 of subsystem 1,
        // then 02 of subsystem 2. Right from 01 therefore goes on in the other subsystem and keeps
        // function 05.
        p.showAddress("KL:01:05");
        p.panel->OnRight();
        QCOMPARE(p.requests->take(), QStringList{"2/206 02KL:02:05"});
        QCOMPARE(p.shown().addressLine, QString("02KL:02:05"));
        QCOMPARE(p.s().currentSubsystem, 2);
        // At the end of the list there is nothing further, yet the key does not beep: the same
        // function is read once more.
        p.panel->OnRight(); // the last item: read again
        QCOMPARE(p.requests->take(), QStringList{"2/206 02KL:02:05"});
        p.panel->OnLeft();
        // Back in the connected subsystem the request has 00 again and the current subsystem
        // returns to 0.
        QCOMPARE(p.requests->take(), QStringList{"2/206 00KL:01:05"});
        QCOMPARE(p.shown().addressLine, QString("KL:01:05"));
        QCOMPARE(p.s().currentSubsystem, 0);
        p.showAddress("KL:00:05");
        // The start of the list is treated differently from its end: left from the first subgroup
        // beeps.
        p.panel->OnLeft();
        QCOMPARE(p.rig.takeBeeps(), 1);
        p.s().screen = CurrentAlarmScreen;
        p.panel->OnRight();
        QCOMPARE(p.rig.takeBeeps(), 1);
        QVERIFY(p.requests->take().isEmpty());
    }

    void failedArrowReads()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "4.40"), qPrintable(p.rig.error));
        p.rig.set("KL:00:01", "DATUM", "27:12");
        // The function exists and would be the next one down; its reads are made to fail with 54,
        // which the panel gets as 63054.
        p.rig.simulator().store().failReads("KL:00:01", -1, 54);
        p.showAddress("KL:00:00");
        p.panel->OnDown(); // 63054
        p.panel->OnRight(); // 60990: KL:01:00 does not exist
        // Both failures end in a beep without a box, and the address line keeps the function that
        // was shown before the key.
        QCOMPARE(p.rig.takeBeeps(), 2);
        QVERIFY(p.rig.boxes().shown().isEmpty());
        QCOMPARE(p.shown().addressLine, QString("KL:00:00"));
        // A line that cannot be written names it.
        unsigned ignored = 0;
        // The line is closed beneath the panel, so the next key fails while writing the request
        // and not on an answer.
        theLink.CloseTcp(&ignored);
        p.panel->OnDown();
        // A failed write does get a box, naming the line as the cause, but no entry in the log.
        QCOMPARE(p.rig.boxes().texts(), QStringList{"Schrijven naar internet poort mislukt."});
        QVERIFY(!p.rig.log().contains("Schrijven naar"));
    }

    void menuPaging()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "4.40"), qPrintable(p.rig.error));
        // Six groups need two pages: three beside the exit line, then three more. The text is set
        // after start-up because the page is built further down, from a fresh MenuInput().
        p.rig.frame()->GetInstallation()->m_Tot_cnf = "KL01ZO02BO01KE01AL01MB01";
        p.panel->display() = p.shown();
        int pos = 0;
        DispQM8AMenus(p.panel->MenuInput()).BuildGroupPage(p.panel->display().veld, &pos, 1, FunctionScreen);
        // The position the builder returns has to go into the state together with the menu flag.
        // The arrow keys page on from there; with 0 the right arrow would not reach the second
        // page.
        p.s().groupPagePos = pos;
        p.s().menuActive = 1;
        p.panel->ShowTexts();
        p.requests->take();
        p.panel->OnRight();
        QCOMPARE(p.shown().veld[0], QString("<   KE    "));
        // The second page covers four lines of four characters, from 12 to 28.
        QCOMPARE(p.s().groupPagePos, 28);
        // The missing ">" tells the key that no page follows. It beeps and leaves the page as it
        // is.
        p.panel->OnRight(); // no mark on line 4
        QCOMPARE(p.rig.takeBeeps(), 1);
        p.panel->OnLeft();
        QCOMPARE(p.shown().veld[0], QString("  Escape  "));
        p.panel->OnLeft(); // the first page has no "<"
        QCOMPARE(p.rig.takeBeeps(), 1);
        // While a menu is open the arrows turn its pages; no function is read by any of the four
        // presses.
        QVERIFY(p.requests->take().isEmpty());
        QCOMPARE(p.s().menuActive, 1);
    }

    void modemCarrierLost()
    {
        // A modem installation on a line whose carrier has gone (the modem was never dialled).
        Panel p;
        QVERIFY2(p.rig.start("QM9A", sim::Simulator::Transport::Pty, QString(), true), qPrintable(p.rig.error));
        // The version is set before open() because the start-up already works by it.
        p.rig.frame()->GetInstallation()->m_Versie = "5.00";
        p.requests = std::make_unique<Requests>(p.rig);
        p.open();
        // DISP at start-up: told and logged, nothing sent, the panel stays.
        const QString lost = "Modemverbinding is weggevallen.\nVerbreek de verbinding en probeer "
                             "opnieuw verbinding te maken.";
        QCOMPARE(p.rig.boxes().texts(), QStringList{lost});
        QVERIFY(p.rig.log().contains("Modemverbinding is weggevallen."));
        // A lost carrier at start-up is reported but does not close the panel; the timer is armed,
        // and closing is left to its tick.
        QCOMPARE(p.host.closes, 0);
        QCOMPARE(p.host.armed, QList<int>{1000});
        // The tick closes it.
        p.panel->OnTimer();
        // The tick reports the loss a second time and then closes, so two boxes in total are
        // expected.
        QCOMPARE(p.rig.boxes().texts(), (QStringList{lost, lost}));
        QCOMPARE(p.host.closes, 1);
        QVERIFY(p.requests->take().isEmpty());
        // Checked on both sides: the panel recorded no request and the simulator received nothing.
        QVERIFY(p.rig.simulator().received().isEmpty());
    }

    void typing()
    {
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        p.s().shiftArmed = 1;
        // Ten characters fill the field without a beep. The first of them also releases SHIFT.
        for (int i = 0; i < 10; ++i)
            p.panel->OnVier();
        QCOMPARE(p.s().shiftArmed, 0);
        QCOMPARE(p.shown().veld[0], QString("4444444444"));
        QCOMPARE(p.rig.takeBeeps(), 0);
        // The eleventh character is refused with a beep and the text stays at ten, so the
        // backspace that follows makes room for exactly one.
        p.panel->OnDubpunt();
        QCOMPARE(p.rig.takeBeeps(), 1);
        p.panel->OnBs();
        p.panel->OnMin();
        QCOMPARE(p.shown().veld[0], QString("444444444-"));
        // CORR empties the fields and puts the cursor mark back.
        p.panel->OnCorr();
        QCOMPARE(p.shown().veld, (MenuLines{"", "", "_         ", ""}));
        // Typed and shown with DISP.
        p.rig.set("KL:00:01", "DATUM", "27:12");
        p.panel->display() = p.shown();
        // The address is put in one digit short, so that the key completes it and DISP has to read
        // the field as it stands after typing.
        p.panel->display().veld = {"KL:00:0", "", "", ""};
        p.s().menuActive = 1;
        p.panel->ShowTexts();
        p.panel->OnEen();
        QCOMPARE(p.shown().veld[0], QString("KL:00:01"));
        p.panel->OnDisp();
        QCOMPARE(p.shown().addressLine, QString("KL:00:01"));
        // The refused screens; CORR beeps on the subsystem screen.
        p.s().screen = CurrentAlarmScreen;
        p.s().shiftArmed = 1;
        p.panel->OnZes();
        QCOMPARE(p.rig.takeBeeps(), 1);
        // On a refused screen the digit is not entered, but SHIFT is still released.
        QCOMPARE(p.s().shiftArmed, 0);
        p.s().screen = SubsystemScreen;
        p.panel->OnCorr();
        QCOMPARE(p.rig.takeBeeps(), 1);
    }

    void keyCodeAndDefEntry()
    {
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        p.s().screen = KeyCodeScreen;
        p.panel->display() = p.shown();
        p.panel->display().veld[0] = "Code:";
        p.panel->ShowTexts();
        // The ten keys are pressed in the order 1 to 9 and 0, so the stored code 1234567890 shows
        // a key that is wired to the wrong digit.
        for (auto key : {&DispQM8APanel::OnEen, &DispQM8APanel::OnTwee, &DispQM8APanel::OnDrie,
                         &DispQM8APanel::OnVier, &DispQM8APanel::OnVijf, &DispQM8APanel::OnZes,
                         &DispQM8APanel::OnZeven, &DispQM8APanel::OnAcht, &DispQM8APanel::OnNegen,
                         &DispQM8APanel::OnNul})
            (p.panel.get()->*key)();
        // The display gets an asterisk per digit while the state keeps the digits. Both have to
        // change together, as the backspace below checks.
        QCOMPARE(p.shown().veld[0], QString("Code:**********"));
        QCOMPARE(p.s().keyCode, QString("1234567890"));
        // Ten digits is the limit; one more beeps and changes neither text.
        p.panel->OnEen();
        QCOMPARE(p.rig.takeBeeps(), 1);
        p.panel->OnBs();
        QCOMPARE(p.shown().veld[0], QString("Code:*********"));
        QCOMPARE(p.s().keyCode, QString("123456789"));
        p.panel->OnCorr();
        QCOMPARE(p.s().screen, FunctionScreen);
        // Leaving with CORR also empties the stored code, so nothing is carried over to the next
        // entry.
        QVERIFY(p.s().keyCode.isEmpty());
        // SHIFT, 1, 5: the DEF command entry.
        p.panel->OnShift();
        p.panel->OnEen();
        p.panel->OnVijf();
        QCOMPARE(p.s().screen, DefCommandScreen);
        QCOMPARE(p.shown().veld[0], QString("DEF -5"));
        p.panel->OnCorr();
        QCOMPARE(p.s().screen, FunctionScreen);
        QCOMPARE(p.shown().veld[0], QString());
        // From the input functions: the menu makes room for the number, ENTER sends it.
        *p.rig.frame()->GetSubsystemConfig(0) = "000101";
        // Start-up has already worked out the group list, so the new configuration text needs a
        // matching list set by hand for the menu to have a group.
        p.s().groupList = "KL";
        p.panel->OnIng();
        QCOMPARE(p.s().screen, InputFunctionScreen);
        QCOMPARE(p.s().menuActive, 1);
        p.panel->OnShift();
        p.panel->OnEen();
        p.panel->OnVijf();
        QCOMPARE(p.s().screen, DefCommandScreen);
        // The input-function menu occupied these fields. It is closed and the four lines are
        // replaced, so that the number does not end up among menu entries.
        QCOMPARE(p.shown().veld, (MenuLines{"DEF -5", "", "", ""}));
        QCOMPARE(p.s().menuActive, 0);
        p.requests->take();
        p.panel->OnEnter();
        QCOMPARE(p.rig.takeBeeps(), 0);
        // value(0) gives an empty string if nothing was sent, so a missing request fails the
        // comparison instead of stopping on an index out of range.
        QCOMPARE(p.requests->take().value(0), QString("26/0"));
        QCOMPARE(p.s().screen, FunctionScreen);
    }

    void shiftZero_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("4.40") << "4.40";
        QTest::newRow("5.00") << "5.00";
    }
    void shiftZero()
    {
        QFETCH(QString, version);
        Panel p;
        QVERIFY2(p.start("QM8A", version), qPrintable(p.rig.error));
        // The handler answers frame 30 with 20 characters of text, four digits and a closing zero
        // byte, which the panel has to split over its lines.
        p.rig.simulator().withController([](sim::ControllerSim& c) {
            c.onFrame(30, [](const QByteArray&, sim::ControllerSim&) {
                return sim::FrameAnswer::reply(QByteArray("Netwerk in orde     0003") + '\0');
            });
        });
        p.panel->OnShift();
        p.panel->OnNul();
        QCOMPARE(p.s().shiftArmed, 0);
        // Below 5.00 SHIFT gives 0 no second meaning: the digit is typed and SHIFT is released as
        // with other digits.
        if (version == "4.40") {
            QCOMPARE(p.shown().veld[0], QString("0"));
            QCOMPARE(p.s().screen, FunctionScreen);
            return;
        }
        QCOMPARE(p.s().screen, NetworkStatusScreen);
        QCOMPARE(p.shown().addressLine, QString("Netwerkstatus:"));
        // The first 20 characters of the answer go to the description line with their trailing
        // blanks; the four behind them, 0003, go to the third line.
        QCOMPARE(p.shown().descriptionLine, QString("Netwerk in orde     "));
        QCOMPARE(p.shown().value3Line, QString("0003"));
        QCOMPARE(p.shown().veld, (MenuLines{"Einde", "", "", ""}));
        QCOMPARE(p.s().savedAddress, QString("KL:00:00"));
    }

    void typingOnMenus()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "4.40"), qPrintable(p.rig.error));
        // A group page and nothing typed: the keys beep.
        p.panel->display() = p.shown();
        // These lines hold a menu page and no typed text. Adding to or deleting from them would
        // spoil the entries, so both keys are refused.
        p.panel->display().veld = {"  Escape  ", "    KL    ", "    ZO    ", "    BO   >"};
        p.panel->display().inputFunctionLine.clear();
        p.s().menuActive = 1;
        p.panel->ShowTexts();
        p.panel->OnDrie();
        p.panel->OnBs();
        QCOMPARE(p.rig.takeBeeps(), 2);
        // KL chosen from the menu: the rest is typed on row 3.
        p.panel->display() = p.shown();
        // With a group chosen the typed characters go behind "KL:" on the input-function line, and
        // the subgroup menu in the fields is not touched.
        p.panel->display().inputFunctionLine = "KL:";
        p.panel->display().veld = {"  KL:00   ", "  KL:01   ", "", ""};
        p.panel->ShowTexts();
        for (auto key : {&DispQM8APanel::OnNul, &DispQM8APanel::OnDrie, &DispQM8APanel::OnDubpunt,
                         &DispQM8APanel::OnNul, &DispQM8APanel::OnVijf})
            (p.panel.get()->*key)();
        QCOMPARE(p.shown().inputFunctionLine, QString("KL:03:05"));
        // Backspace on a typed KL:03: shortens it; emptied, the menu is left.
        p.panel->display() = p.shown();
        p.panel->display().inputFunctionLine.clear();
        // This time the typed text stands in the first field itself and no group is chosen, so
        // backspace works there.
        p.panel->display().veld = {"KL:03:", "", "", ""};
        p.panel->ShowTexts();
        p.panel->OnBs();
        QCOMPARE(p.shown().veld[0], QString("KL:03"));
        // One press has turned six characters into five; five more empty the field. That closes
        // the menu and puts the cursor mark back on row 3.
        for (int i = 0; i < 5; ++i)
            p.panel->OnBs();
        QCOMPARE(p.s().menuActive, 0);
        QCOMPARE(p.shown().veld, (MenuLines{"", "", "_         ", ""}));
    }

    void menuKey_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("second");
        QTest::newRow("4.40") << "4.40" << "    KL    ";
        QTest::newRow("5.00, two subsystems") << "5.00" << "Subsysteem";
    }
    void menuKey()
    {
        QFETCH(QString, version);
        QFETCH(QString, second);
        Panel p;
        QVERIFY2(p.prepare("QM8A", version, 2), qPrintable(p.rig.error));
        // Both sources are filled so that the two versions can share the test: 4.40 takes its
        // groups from this text, 5.00 from the two subsystem configurations.
        p.rig.frame()->GetInstallation()->m_Tot_cnf = "KL01ZO02BO01KE01";
        *p.rig.frame()->GetSubsystemConfig(0) = bits({{0, {0}}, {1, {1}}});
        *p.rig.frame()->GetSubsystemConfig(1) = bits({{2, {1}}, {3, {1}}});
        p.open();
        p.panel->OnMenu();
        QCOMPARE(p.s().menuActive, 1);
        QCOMPARE(p.shown().veld[1], second);
        // Four groups do not fit on one page in either version, so the ">" must be there for the
        // step to the next page.
        QVERIFY(p.shown().veld[3].endsWith(">"));
        // The next page, then MENU again shows the first one.
        p.panel->OnRight();
        QVERIFY(p.shown().veld[0].startsWith("<"));
        // MENU on an open menu starts again at the first page and does not continue from the
        // current position.
        p.panel->OnMenu();
        QCOMPARE(p.shown().veld[1], second);
        // DISP closes the menu; SHIFT, MENU asks for the key code.
        p.panel->display() = p.shown();
        // With the fields emptied DISP finds no typed text; the menu entries must not be taken for
        // an address.
        p.panel->display().veld = {};
        p.panel->ShowTexts();
        p.panel->OnDisp();
        QCOMPARE(p.s().menuActive, 0);
        p.panel->OnShift();
        p.panel->OnMenu();
        QCOMPARE(p.s().screen, KeyCodeScreen);
        QCOMPARE(p.shown().veld[0], QString("Code:"));
        QCOMPARE(p.s().shiftArmed, 0);
        // Outside the function display it refuses.
        p.panel->OnMenu();
        QCOMPARE(p.rig.takeBeeps(), 1);
    }

    void droppedBehindAKeysBox()
    {
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        p.showAddress("BO:07:07");
        // The starting value -1 cannot come from the close counter, so the later comparison with 0
        // also proves that the callback ran.
        int closesWhileShown = -1;
        // The callback runs while DISP waits in its message box for a function that does not
        // exist. Dropping the link and ticking there puts the timer handler inside the key
        // handler.
        p.rig.boxes().whileShown([&](const platform::MessageBoxScript::Shown&) {
            *p.rig.frame()->GetLinkState() = 0;
            p.panel->OnTimer();
            // A second tick behind the same box must not add a second close.
            p.panel->OnTimer();
            closesWhileShown = p.host.closes;
        });
        p.panel->OnDisp();
        QCOMPARE(p.rig.boxes().shown().size(), 1);
        // Closing is put off while the box is up, because DISP still has to return through the
        // panel. Afterwards it happens once, for both ticks together.
        QCOMPARE(closesWhileShown, 0);
        QCOMPARE(p.host.closes, 1);
        // The panel count goes back to 0 when the panel is destroyed, which shows that the
        // postponed close has left no panel registered.
        p.panel->Destroyed();
        QCOMPARE(*p.rig.frame()->GetPanelCount(), 0);
    }
};

// Supplies main() for this test program; the moc output has to follow the class, since its
// Q_OBJECT stands in a source file.
QTEST_MAIN(TestDispQM8APanel)
#include "tst_dispqm8apanel.moc"
