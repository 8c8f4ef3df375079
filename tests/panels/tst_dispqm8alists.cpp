// The large-family panel's ING, HELPP and ALARM keys and the alarm and trend lists under its line
// keys, against the simulator over TCP on a real SQLite database.
#include "LargePanelFixture.h"

#include "platform/Win1252.h"
#include "simulator/ConfigurationController.h"
#include "simulator/CurrentAlarmList.h"
#include "simulator/HistoricalAlarmList.h"

#include <QDateTime>
#include <QTest>

using large_panel::Panel;
using sim::ConfigurationController;

namespace {

// Takes a map of subgroup to its numbers and gives the record text for it. The last character of
// the controller's record is cut off, so the result is one shorter than what
// bitRecordConfiguration() returns.
QString bits(const QMap<int, QList<int>>& subgroups)
{
    return ConfigurationController::bitRecordConfiguration(subgroups).chopped(1);
}

// The controller answers command 27 with this identification text.
void answerIdentity(Panel& p, const QString& text)
{
    // The outer lambda captures by reference, so withController() has to run it before this
    // function returns. The inner one copies `text`, because it stays installed and answers frames
    // long after the caller's string may be gone. The reply ends in a zero byte, like the
    // hand-made command 12 reply in blockedAlarmInLine4Notation().
    p.rig.simulator().withController([&](sim::ControllerSim& c) {
        c.onFrame(27, [text](const QByteArray&, sim::ControllerSim&) {
            return sim::FrameAnswer::reply(platform::toWin1252(text) + '\0');
        });
    });
}

// Installs an empty list as a handler and hands back the same object, so a test can fill it after
// the panel is open and before it presses ALARM.
std::shared_ptr<sim::CurrentAlarmList> currentAlarms(Panel& p)
{
    auto list = std::make_shared<sim::CurrentAlarmList>();
    p.rig.simulator().withController([&](sim::ControllerSim& c) { c.addHandler(list); });
    return list;
}

// The counterpart of currentAlarms() for the history. The caller can add records to the returned
// list, or clear it halfway through a test as historyFrom500WholeSystem() does.
std::shared_ptr<sim::HistoricalAlarmList> history(Panel& p)
{
    auto list = std::make_shared<sim::HistoricalAlarmList>();
    p.rig.simulator().withController([&](sim::ControllerSim& c) { c.addHandler(list); });
    return list;
}

// Time, date and priority are fixed, so the expected display texts can be constants: each record
// reads "P2 Van:...", "10:15:30" and "24-12-2026". What differs between records is the subsystem,
// the address, the description and the edge, which the panel shows as "+" for rising and "-" for
// falling.
sim::HistoricalAlarmList::Record edge(int subsystem, const QString& address, const QString& description,
                                      bool rising = true)
{
    sim::HistoricalAlarmList::Record r;
    r.subsystem = subsystem;
    r.address = address;
    r.description = description;
    r.time = QStringLiteral("10:15:30");
    r.date = QStringLiteral("24-12-2026");
    r.rising = rising;
    r.priority = QStringLiteral("2");
    return r;
}

// A panel of subsystems 1 to `highest` from firmware "5.00", each with a configuration and a name.
bool startWithSubsystems(Panel& p, const QString& model, const QString& version, int highest)
{
    // prepare() is used instead of start(), so that the subsystem rows and configurations are in
    // place before open() shows the panel.
    if (!p.prepare(model, version, highest))
        return false;
    // Names repeat after four: subsystem 1 is "Ketelhuis", 2 is "Verwarming", and 5 would be
    // "Ketelhuis" again. The tests for "5.00" expect these words on the display.
    const char* names[] = {"Ketelhuis", "Verwarming", "Warm water", "Kantoor"};
    for (int n = 1; n <= highest; ++n) {
        // Subsystem numbers count from 1 in the database, but GetSubsystemConfig() below counts
        // from 0, hence n here and n - 1 there.
        if (DatabaseFixture::addSubsystem(p.rig.db, panel_rig::kInstalNr, n, names[(n - 1) % 4]) <= 0)
            return false;
        *p.rig.frame()->GetSubsystemConfig(n - 1) = bits({{0, {0}}});
    }
    p.open();
    // Requests and beeps made while opening are thrown away, so a test that starts here counts
    // just what its own key presses cause.
    p.requests->take();
    p.rig.takeBeeps();
    return true;
}

// What the program log got since `mark`, which moves on.
QString logSince(Panel& p, qsizetype* mark)
{
    // `mark` is a position in the log text, so this works as long as the log only grows. With a
    // mark of 0 the whole log comes back; tests call it once and drop the result to skip what was
    // logged before their first key press.
    const QString log = p.rig.log();
    const QString added = log.mid(*mark);
    *mark = log.size();
    return added;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data", once per row. Each test builds its own Panel, so they share no state and can run
// alone or in any order. Within a test the steps do depend on each other: take() and takeBeeps()
// empty what they return, so every check covers the time since the previous take.
class TestDispQM8ALists : public QObject
{
    Q_OBJECT

private slots:
    // --- ING

    void ingShowsInputFunctions_data()
    {
        // Key 2's label differs by firmware in its padding as well as its words: "  Clear   "
        // fills ten characters, "Maak leeg" is compared without padding.
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("clearEntry");
        QTest::newRow("QM8A 4.40") << "4.40" << "  Clear   ";
        QTest::newRow("QM8A 5.00") << "5.00" << "Maak leeg";
    }
    void ingShowsInputFunctions()
    {
        QFETCH(QString, version);
        QFETCH(QString, clearEntry);
        Panel p;
        QVERIFY2(p.prepare("QM8A", version), qPrintable(p.rig.error));
        p.rig.frame()->GetInstallation()->m_Tot_cnf = "KL01ZO02";
        *p.rig.frame()->GetSubsystemConfig(0) = bits({{0, {0}}, {1, {1}}});
        p.open();
        sim::SimFunction f;
        f.address = "KL:00:00";
        f.description = "TIJD";
        f.value3 = "12:30";
        f.input3 = "AI:01:01";
        f.input4 = "?";
        // The function is stored after open(), so the input functions checked below must have come
        // in with the request that ING sends.
        p.rig.simulator().store().set(f);
        p.requests->take();
        QCOMPARE(p.rig.takeBeeps(), 0);
        p.panel->OnIng();
        // One request brings the input functions of both lines; a second one here would fail the
        // comparison.
        QCOMPARE(p.requests->take(), QStringList{"2/48 00KL:00:00"});
        QCOMPARE(p.s().screen, InputFunctionScreen);
        QCOMPARE(p.s().menuActive, 1);
        QCOMPARE(p.shown().value3Line, QString("AI:01:01"));
        QCOMPARE(p.shown().value4Line, QString("?"));
        QCOMPARE(p.shown().veld[1], clearEntry);
        QCOMPARE(p.shown().cursor3Line, QString("_         "));
        QCOMPARE(p.shown().inputFunctionLine, QString());
        QCOMPARE(p.rig.takeBeeps(), 0);
        // A second press refuses: the input functions are shown already.
        p.panel->OnIng();
        QVERIFY(p.requests->take().isEmpty());
        QCOMPARE(p.rig.takeBeeps(), 1);
        // The exit label goes back to the values.
        p.panel->OnVeld1();
        QCOMPARE(p.s().screen, FunctionScreen);
        QCOMPARE(p.shown().value3Line, QString("12:30"));
        // ING while MENU's group menu is shown does nothing, without a beep.
        p.panel->OnMenu();
        // MENU may send requests or beep itself. Both records are emptied so the checks below see
        // ING alone.
        p.requests->take();
        p.rig.takeBeeps();
        // A copy, not a reference: it has to keep the display from before the key press to compare
        // with afterwards.
        const DispQM8APanel::Display menu = p.shown();
        p.panel->OnIng();
        QVERIFY(p.requests->take().isEmpty());
        QCOMPARE(p.rig.takeBeeps(), 0);
        QCOMPARE(p.s().screen, FunctionScreen);
        QCOMPARE(p.shown(), menu);
    }

    void ingFailedReadKeepsTheMenu()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "4.40"), qPrintable(p.rig.error));
        p.rig.frame()->GetInstallation()->m_Tot_cnf = "KL01ZO02";
        p.showAddress("KL:07:07"); // a function the controller lacks
        p.panel->OnIng();
        QCOMPARE(p.requests->take(), QStringList{"2/48 00KL:07:07"});
        QCOMPARE(p.s().screen, InputFunctionScreen);
        QCOMPARE(p.shown().value3Line, QString("12:30"));
        QCOMPARE(p.shown().veld[0], QString("  Escape  "));
        QCOMPARE(p.rig.takeBeeps(), 0);
        QVERIFY(p.rig.boxes().shown().isEmpty());
    }

    // The two rows pair each exit word with another selected line, so both firmware texts and both
    // cursor positions are covered without a full cross of the two.
    void shiftIngBlockChoice_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("exit");
        QTest::newRow("4.40, line 3") << "4.40" << 3 << "Escape";
        QTest::newRow("5.00, line 4") << "5.00" << 4 << "Einde";
    }
    // SHIFT+ING opens the choice between blocking and unblocking for the selected line. It needs
    // no answer from the controller, so no request may go out.
    void shiftIngBlockChoice()
    {
        QFETCH(QString, version);
        QFETCH(int, line);
        QFETCH(QString, exit);
        Panel p;
        QVERIFY2(p.start("QM9B", version), qPrintable(p.rig.error));
        // The line is set directly in the panel's state, which spares the test the key presses
        // that would select it.
        p.s().selectedLine = line;
        p.requests->take();
        p.panel->OnShift();
        p.panel->OnIng();
        QVERIFY(p.requests->take().isEmpty());
        QCOMPARE(p.s().screen, BlockChoiceScreen);
        // The key uses SHIFT up: both the armed flag and the lamp must be off, or the next key
        // would count as shifted while the user sees no light.
        QCOMPARE(p.s().shiftArmed, 0);
        QVERIFY(!p.host.lit);
        QCOMPARE(p.shown().veld, (MenuLines{exit, "Blokkeer", "Deblokkr", ""}));
        QCOMPARE(p.shown().cursor3Line, line == 3 ? QString("_         ") : QString());
        QCOMPARE(p.shown().cursor4Line, line == 4 ? QString("_         ") : QString());
        // The block choice is polled; ING refuses there and releases SHIFT.
        p.panel->OnShift();
        p.panel->OnIng();
        QCOMPARE(p.rig.takeBeeps(), 1);
        // ALARM differs here: refused on another screen, it leaves SHIFT armed, as
        // alarmRefusedWithoutTheAlarmFunction() checks.
        QCOMPARE(p.s().shiftArmed, 0);
    }

    // --- HELPP

    void helppLayouts_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("connected");
        QTest::addColumn<int>("highest");
        QTest::addColumn<QStringList>("requests");
        // Text runs on from one field into the next, so words are split where a field is full.
        // "RAM vrij : 11520 byt" is 20 characters, which fills descriptionLine, and "es" lands in
        // value3Line.
        QTest::addColumn<QStringList>("rows"); // the 13 display fields, row by row
        // The requests from "4.50" on: the identification, the LAN state and the key level. The
        // "4.40" rows ask for the free RAM as a function instead of command 27, and do not ask for
        // the LAN state.
        const QStringList identity = {"27/0", "2/4 00AL:00:17", "2/8 00SE:00:03"};
        QTest::newRow("QM8A 4.40, one subsystem")
            << "QM8A" << "4.40" << 1 << 1 << QStringList{"2/4 00SE:00:28", "2/8 00SE:00:03"}
            << QStringList{"Brixor : QM8A-01", "", "CP V4.40", "RAM vrij : 11520 byt", "es",
                           "KD V4.40", "Baudrate : 9600", "Sleutelniv", "eau : 3", "LAN : Niet",
                           " Actief   ", "", "Einde"};
        QTest::newRow("QM9B 4.40, two subsystems")
            << "QM9B" << "4.40" << 2 << 2 << QStringList{"2/4 00SE:00:28", "2/8 00SE:00:03"}
            << QStringList{"Brixor : QM9B-02", "", "CP V4.40", "RAM vrij : 11520 byt", "es",
                           "KD V4.40", "Baudrate : 9600", "Sleutelniv", "eau : 3", "LAN : Akti",
                           "ef        ", "", "Einde"};
        QTest::newRow("QM8A 4.50") << "QM8A" << "4.50" << 1 << 2 << identity
                                   << QStringList{"Brixor : QM8A-1234", "-  ", "CP V4.50",
                                                  "RAM vrij : 12000   b", "ytes", "KD V4.50",
                                                  "Baudrate : 19200 ", "Sleutelniv", "eau : 3",
                                                  "LAN :OK   ", "", "_         ", "Einde"};
        // The last line reads P03 V04 H04: connected to 3, then 4, highest 4. With 4 of 4 in the
        // next row the middle number is 01, and with 1 of 1 it is 01 too, which fits the next
        // subsystem with a wrap from the highest back to 1. The "4.50" and "4.60" rows show the
        // cursor there instead.
        QTest::newRow("QM8A 5.00, subsystem 3 of 4")
            << "QM8A" << "5.00" << 3 << 4 << identity
            << QStringList{"Brixor : QM8A-1234", "-  ", "CP V5.00 ", "RAM vrij : 12000   b", "ytes",
                           "KD V5.00 ", "Baudrate : 19200 ", "Sleutelniv", "eau : 3", "LAN :OK   ",
                           "         P", "03 V04 H04", "Einde"};
        QTest::newRow("QM9B 5.00, subsystem 4 of 4")
            << "QM9B" << "5.00" << 4 << 4 << identity
            << QStringList{"Brixor : QM9B-1234", "-  ", "CP V5.00 ", "RAM vrij : 12000   b", "ytes",
                           "KD V5.00 ", "Baudrate : 19200 ", "Sleutelniv", "eau : 3", "LAN :OK   ",
                           "         P", "04 V01 H04", "Einde"};
        // The test gives every row's identity the role "M", but this is the one row where it
        // appears, as "-   M " in headerLeft. The "5.00" rows expect "-  ".
        QTest::newRow("QM8A 5.20 with the LAN role")
            << "QM8A" << "5.20" << 1 << 1 << identity
            << QStringList{"Brixor : QM8A-1234", "-   M ", "CP V5.20 ", "RAM vrij : 12000   b",
                           "ytes", "KD V5.20 ", "Baudrate : 19200 ", "Sleutelniv", "eau : 3",
                           "LAN :OK   ", "         P", "01 V01 H01", "Einde"};
        // The QM5 family shifts its identification at every firmware, as the connect reads it.
        QTest::newRow("QM5A 4.60") << "QM5A" << "4.60" << 1 << 1 << identity
                                   << QStringList{"Brixor : QM5A-1234", "-  ", "CP V4.60 ",
                                                  "RAM vrij : 12000   b", "ytes", "KD V4.60 ",
                                                  "Baudrate : 19200 ", "Sleutelniv", "eau : 3",
                                                  "LAN :OK   ", "", "_         ", "Einde"};
    }
    // The same facts are given different values in different places, so the expected rows show
    // where the panel got them. Baud rate 9600 comes from the installation and 19200 from the
    // identification; free RAM 11520 comes from the function SE:00:28 and 12000 from the
    // identification.
    void helppLayouts()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(int, connected);
        QFETCH(int, highest);
        QFETCH(QStringList, requests);
        QFETCH(QStringList, rows);
        Panel p;
        QVERIFY2(p.prepare(model, version, highest), qPrintable(p.rig.error));
        // A reference into the frame's installation, so the two assignments change what the panel
        // itself will read. They are made before open().
        datastore::Orvelix_db& row = *p.rig.frame()->GetInstallation();
        row.m_Connect_to_sys_nr = connected;
        row.m_Baudrate = 9600;
        p.open();
        ConfigurationController::Identity id;
        id.version = version;
        id.model = model;
        id.baudRate = "19200";
        id.lanRole = "M";
        // Versions are compared as text. That orders them rightly while they all have one digit, a
        // point and two digits: "4.60" sorts before "5.00", but "10.00" would too.
        const bool shifted = version >= QLatin1String("5.00") || model.startsWith("QM5");
        answerIdentity(p, ConfigurationController::identityText(id, shifted));
        p.rig.set("AL:00:17", "LAN STATUS", "OK");
        p.rig.set("SE:00:28", "RAM VRIJ", "11520");
        p.rig.set("SE:00:03", "SLEUTELNIVEAU", "", "3");
        p.showAddress("KL:00:00");
        p.panel->OnHelpp();
        QCOMPARE(p.requests->take(), requests);
        const DispQM8APanel::Display& d = p.shown();
        // The fields are listed in the order of the `rows` column; change one and the other has to
        // follow.
        const QStringList shown = {d.addressLine,     d.headerLeft,  d.headerRight, d.descriptionLine,
                                   d.value3Line,      d.value4Line,  d.inputFunctionLine,
                                   d.cursor3Line,     d.cursor4Line, d.veld[0],
                                   d.veld[1],         d.veld[2],     d.veld[3]};
        QCOMPARE(shown, rows);
        QCOMPARE(p.s().screen, SystemInfoScreen);
        QCOMPARE(p.s().savedAddress, QString("KL:00:00"));
        QCOMPARE(p.rig.takeBeeps(), 0);
        // Not polled; key 4 "Einde" goes back to the function.
        p.ticks(2);
        // Rules out the poll of the function, "2/12 00KL:00:00", and nothing more, so other
        // requests made by the ticks do not fail the test.
        QVERIFY(!p.requests->take().contains("2/12 00KL:00:00"));
        p.panel->OnVeld4();
        QCOMPARE(p.s().screen, FunctionScreen);
        QCOMPARE(p.shown().addressLine, QString("KL:00:00"));
    }

    // Two failures in one panel: first no identification at all, then an identification without
    // the LAN state and key level. Each missing answer empties or marks its own part of the screen
    // and leaves the rest readable.
    void helppFailures()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "4.50"), qPrintable(p.rig.error));
        p.rig.set("SE:00:03", "SLEUTELNIVEAU", "", "3");
        p.rig.simulator().withController([](sim::ControllerSim& c) {
            c.onFrame(27, [](const QByteArray&, sim::ControllerSim&) { return sim::FrameAnswer::none(); });
        });
        p.requests->take();
        // No answer to command 27: lines 1 and 2 empty, the key level and "Einde" still there.
        p.panel->OnHelpp();
        // The LAN state, "2/4 00AL:00:17", is missing from the list: once command 27 has gone
        // unanswered the panel does not ask for it, but it does go on to the key level.
        QCOMPARE(p.requests->take(), (QStringList{"27/0", "2/8 00SE:00:03"}));
        QCOMPARE(p.rig.takeBeeps(), 1);
        const DispQM8APanel::Display& d = p.shown();
        // These eight fields are what the identification and the LAN state would have filled.
        for (const QString& text : {d.addressLine, d.headerLeft, d.headerRight, d.descriptionLine,
                                    d.value3Line, d.value4Line, d.veld[0], d.veld[1]})
            QCOMPARE(text, QString());
        QCOMPARE(d.cursor3Line, QString("Sleutelniv"));
        QCOMPARE(d.cursor4Line, QString("eau : 3"));
        QCOMPARE(d.veld[2], QString("_         "));
        QCOMPARE(d.veld[3], QString("Einde"));
        QCOMPARE(p.s().screen, SystemInfoScreen);
        QVERIFY(p.rig.boxes().shown().isEmpty());
        // DISP goes back; then the identity answers but the LAN state and key level do not.
        p.panel->OnDisp();
        QCOMPARE(p.s().screen, FunctionScreen);
        answerIdentity(p, ConfigurationController::identityText({}, false));
        // The check on remove() makes sure the function was there, so the failure seen below is
        // due to taking it away.
        QVERIFY(p.rig.simulator().store().remove("SE:00:03"));
        p.requests->take();
        p.panel->OnHelpp();
        QCOMPARE(p.rig.takeBeeps(), 2);
        QCOMPARE(p.shown().veld[0], QString("LAN : ??"));
        QCOMPARE(p.shown().cursor4Line, QString("eau : ??"));
        QCOMPARE(p.shown().addressLine, QString("Brixor : QM8A-1234"));
    }

    // While a menu is shown, HELPP and ALARM each beep once, send nothing and leave the screen as
    // it was.
    void helppRefusals()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "4.40"), qPrintable(p.rig.error));
        p.rig.frame()->GetInstallation()->m_Tot_cnf = "KL01ZO02";
        p.panel->OnMenu();
        p.requests->take();
        p.rig.takeBeeps();
        p.panel->OnShift(); // not armed while a menu is shown
        p.panel->OnHelpp();
        // The single beep is counted over both presses, SHIFT and HELPP together.
        QCOMPARE(p.rig.takeBeeps(), 1);
        p.panel->OnAlarm();
        QCOMPARE(p.rig.takeBeeps(), 1);
        QVERIFY(p.requests->take().isEmpty());
        QCOMPARE(p.s().screen, FunctionScreen);
    }

    // --- ALARM: the current alarm list

    void alarmOnAnEmptyList_data()
    {
        // The rows carry no expectations: all three panels must behave the same on an empty list.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::newRow("QM8A 4.40") << "QM8A" << "4.40";
        QTest::newRow("QM8A 5.00") << "QM8A" << "5.00";
        QTest::newRow("QM5A 5.00") << "QM5A" << "5.00";
    }
    // The controller answers the first request for an alarm with the end-of-list status, so there
    // is no record to show. The panel reports that in a box with one beep and stays on the
    // function.
    void alarmOnAnEmptyList()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        Panel p;
        QVERIFY2(p.start(model, version), qPrintable(p.rig.error));
        p.rig.simulator().withController([](sim::ControllerSim& c) {
            c.onFrame(12, [](const QByteArray&, sim::ControllerSim&) {
                return sim::FrameAnswer::statusCode(sim::HistoricalAlarmList::kEndOfList);
            });
        });
        p.requests->take();
        const DispQM8APanel::Display before = p.shown();
        p.panel->OnAlarm();
        // The order matters: ALARM reads the function AL:00:00 first and asks for the list after
        // that. alarmRefusedWithoutTheAlarmFunction() shows the second request left out when the
        // first fails.
        QCOMPARE(p.requests->take(), (QStringList{"2/12 00AL:00:00", "12/0"}));
        QCOMPARE(p.rig.boxes().texts(), QStringList{"Einde alarmlijst !!!."});
        QCOMPARE(p.rig.takeBeeps(), 1);
        QCOMPARE(p.shown(), before);
        // The function display stays usable: without the list's labels no key could leave.
        QCOMPARE(p.s().screen, FunctionScreen);
        p.ticks(1);
        // The function is still polled, which shows the panel really stayed there. value(0) gives
        // an empty string on an empty list, so a missing poll fails the comparison instead of
        // reading outside the list.
        QCOMPARE(p.requests->take().value(0), QString("2/12 00KL:00:00"));
    }

    // Without AL:00:00 the list is not asked for: one request, one beep, no box. An empty list, in
    // contrast, does bring up a box.
    void alarmRefusedWithoutTheAlarmFunction()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "5.00"), qPrintable(p.rig.error));
        QVERIFY(p.rig.simulator().store().remove("AL:00:00"));
        p.requests->take();
        p.panel->OnAlarm();
        QCOMPARE(p.requests->take(), QStringList{"2/12 00AL:00:00"});
        QCOMPARE(p.rig.takeBeeps(), 1);
        QCOMPARE(p.s().screen, FunctionScreen);
        QVERIFY(p.rig.boxes().shown().isEmpty());
        // SHIFT stays armed when ALARM refuses in another screen.
        p.panel->OnShift();
        // The screen is set by hand to reach the refusal without going through ING, which would
        // have used up SHIFT.
        p.s().screen = InputFunctionScreen;
        p.panel->OnAlarm();
        QCOMPARE(p.s().shiftArmed, 1);
        QCOMPARE(p.rig.takeBeeps(), 1);
    }

    // The third row names the alarm's subsystem: by number below "5.00", by its name from the
    // database from there on. "Verwarming" is the name startWithSubsystems() gives to number 2.
    void currentAlarmList_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("row3");
        QTest::addColumn<QString>("exit");
        QTest::newRow("4.40") << "4.40" << "Subsysteem : 02" << "Escape";
        QTest::newRow("5.00") << "5.00" << "Verwarming" << "Einde";
    }
    // Walks the list from the first alarm to its end record and out again, blocking and unblocking
    // on the way. The first alarm belongs to subsystem 2 while the panel is on 1, so a block sent
    // to the panel's own subsystem would be noticed.
    void currentAlarmList()
    {
        QFETCH(QString, version);
        QFETCH(QString, row3);
        QFETCH(QString, exit);
        Panel p;
        QVERIFY2(startWithSubsystems(p, "QM8A", version, 2), qPrintable(p.rig.error));
        p.rig.set("02KL:00:05", "KETEL STORING", "Alarm");
        p.rig.set("01AL:00:01", "STORING BRANDER", "Alarm");
        auto list = currentAlarms(p);
        list->add("02KL:00:05", 2);
        list->add("01AL:00:01", 1);
        list->setOwnSubsystem(1);
        qsizetype mark = 0;
        // Skips what was logged while opening; the result is not needed.
        logSince(p, &mark);
        p.panel->OnAlarm();
        QCOMPARE(p.requests->take(), (QStringList{"2/12 00AL:00:00", "12/0"}));
        QCOMPARE(p.s().screen, CurrentAlarmScreen);
        const DispQM8APanel::Display& d = p.shown();
        QCOMPARE(d.addressLine, QString("Omschrijving"));
        QCOMPARE(d.headerLeft, QString("I/O functi"));
        QCOMPARE(d.headerRight, QString("e Priorit."));
        QCOMPARE(d.descriptionLine, QString("KETEL STORING       "));
        // The address is shown without its subsystem: "02KL:00:05" becomes "KL:00:05".
        QCOMPARE(d.value3Line, QString("KL:00:05"));
        QCOMPARE(d.value4Line, QString("  2"));
        QCOMPARE(d.inputFunctionLine, row3);
        QCOMPARE(d.veld, (MenuLines{exit, "Doorstap", "Blokkeer", "Deblokkr"}));
        QCOMPARE(p.s().savedAddress, QString("KL:00:00"));
        // With the subsystem gone from the displayed address, this number is what still tells
        // where the alarm belongs. Keys 3 and 4 below must act on 02KL:00:05.
        QCOMPARE(p.s().listedAlarmSubsystem, 2);
        // Not polled.
        p.ticks(1);
        QVERIFY(!p.requests->take().contains("2/12 00KL:00:00"));

        // Blocked on its own subsystem; the shadow file is left alone.
        p.panel->OnVeld3();
        // Looks in the simulator's store, so the block has reached the controller and not just the
        // display. The "B" behind the address is the panel's sign for it.
        QVERIFY(p.rig.get("02KL:00:05")->blocked3);
        QCOMPARE(p.shown().value3Line, QString("KL:00:05B"));
        QVERIFY(logSince(p, &mark).contains("In installatie 7 Woonhuis functie 02KL:00:05 geblokkeerd."));
        QCOMPARE(p.rig.takeBeeps(), 0);
        p.requests->take();
        // Blocked already: key 3 beeps and sends nothing.
        p.panel->OnVeld3();
        QCOMPARE(p.rig.takeBeeps(), 1);
        QVERIFY(p.requests->take().isEmpty());
        // Unblocked again on subsystem 2.
        p.panel->OnVeld4();
        QVERIFY(!p.rig.get("02KL:00:05")->blocked3);
        QCOMPARE(p.shown().value3Line, QString("KL:00:05"));
        QVERIFY(logSince(p, &mark).contains("functie 02KL:00:05 gedeblokkeerd."));
        p.requests->take();
        p.panel->OnVeld4();
        QCOMPARE(p.rig.takeBeeps(), 1);

        // "Doorstap": the next alarm, of subsystem 1, then the list's end record.
        p.panel->OnVeld2();
        QCOMPARE(p.requests->take(), QStringList{"12/0"});
        QCOMPARE(p.shown().value3Line, QString("AL:00:01"));
        QCOMPARE(p.shown().value4Line, QString("  1"));
        QCOMPARE(p.s().listedAlarmSubsystem, 1);
        p.panel->OnVeld2();
        // The end record is laid out as a function, with its address on addressLine instead of
        // value3Line, and has no subsystem line. The key labels stay, so the user can still leave
        // or step on.
        QCOMPARE(p.shown().addressLine, QString("AL:00:00"));
        QCOMPARE(p.shown().headerLeft, QString());
        QCOMPARE(p.shown().descriptionLine, QString("ALARM               "));
        QCOMPARE(p.shown().value3Line, QString("Geen    "));
        QCOMPARE(p.shown().inputFunctionLine, QString());
        QCOMPARE(p.shown().veld, (MenuLines{exit, "Doorstap", "Blokkeer", "Deblokkr"}));
        QCOMPARE(p.rig.takeBeeps(), 0);

        // The exit label reads the saved function again.
        p.requests->take();
        p.panel->OnVeld1();
        // The address comes from savedAddress, which was kept when the list opened.
        QCOMPARE(p.requests->take(), QStringList{"2/206 00KL:00:00"});
        QCOMPARE(p.s().screen, FunctionScreen);
        QCOMPARE(p.shown().addressLine, QString("KL:00:00"));
        QCOMPARE(p.shown().veld[2], QString("_         "));
    }

    void blockedAlarmInLine4Notation_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("4.40") << "4.40";
        QTest::newRow("5.00") << "5.00";
    }
    void blockedAlarmInLine4Notation()
    {
        QFETCH(QString, version);
        Panel p;
        QVERIFY2(startWithSubsystems(p, "QM8A", version, 2), qPrintable(p.rig.error));
        p.rig.set("02KL:00:05", "KETEL STORING", "Aan", "Alarm");
        p.rig.simulator().store().update("02KL:00:05", [](sim::SimFunction& f) { f.blocked3 = true; });
        // An alarm of line 4, listed in line-4 notation, its value blocked.
        p.rig.simulator().withController([](sim::ControllerSim& c) {
            c.onFrame(12, [](const QByteArray&, sim::ControllerSim&) {
                // Fields of fixed width: 12 for the address, 20 for the description, 10 for the
                // value, 16 spaces and "02", 60 characters in all. The "B" behind "Alarm" is what
                // marks the value as blocked.
                const QString text = QString("02KL:00-05  ") + QString("KETEL STORING").leftJustified(20)
                                     + QString("AlarmB").leftJustified(10) + QString(16, ' ') + "02";
                return sim::FrameAnswer::reply(platform::toWin1252(text) + '\0');
            });
        });
        qsizetype mark = 0;
        logSince(p, &mark);
        p.panel->OnAlarm();
        QCOMPARE(p.shown().value3Line, QString("KL:00-05B"));
        // Key 3 refuses a blocked one; key 4 unblocks line 4 of KL:00:05 on subsystem 2.
        p.panel->OnVeld3();
        QCOMPARE(p.rig.takeBeeps(), 1);
        p.rig.simulator().store().update("02KL:00:05", [](sim::SimFunction& f) { f.blocked4 = true; });
        p.requests->take();
        p.panel->OnVeld4();
        // The filter picks out the block commands, because the key may send other requests too.
        QCOMPARE(p.requests->take().filter("4/").value(0), QString("4/8"));
        QVERIFY(!p.rig.get("02KL:00:05")->blocked4);
        QVERIFY(p.rig.get("02KL:00:05")->blocked3);
        QCOMPARE(p.shown().value3Line, QString("KL:00-05"));
        // Now key 3 blocks it with mask 8 and the address in colon form.
        p.panel->OnVeld3();
        QCOMPARE(p.requests->take().filter("4/").value(0), QString("4/8"));
        QVERIFY(p.rig.get("02KL:00:05")->blocked4);
        QCOMPARE(p.shown().value3Line, QString("KL:00-05B"));
        // Kept in a variable because both checks need the same text, and a second call would start
        // after it.
        const QString logged = logSince(p, &mark);
        QVERIFY2(logged.contains("functie 02KL:00:05 gedeblokkeerd."), qPrintable(logged));
        QVERIFY2(logged.contains("functie 02KL:00:05 geblokkeerd."), qPrintable(logged));
        QCOMPARE(p.rig.takeBeeps(), 0);
    }

    // The list names a function that the store does not have, so the block cannot succeed. The
    // address must stay without a "B" and the log must not claim a block; the user gets no beep or
    // box.
    void failedBlockIsNotLogged()
    {
        Panel p;
        QVERIFY2(startWithSubsystems(p, "QM8A", "5.00", 2), qPrintable(p.rig.error));
        auto list = currentAlarms(p);
        list->add("02KL:00:05", 2); // the store lacks it: the block fails
        qsizetype mark = 0;
        logSince(p, &mark);
        p.panel->OnAlarm();
        QCOMPARE(p.shown().value3Line, QString("KL:00:05"));
        p.panel->OnVeld3();
        QCOMPARE(p.shown().value3Line, QString("KL:00:05"));
        QCOMPARE(p.rig.takeBeeps(), 0);
        QVERIFY(!logSince(p, &mark).contains("geblokkeerd"));
        QVERIFY(p.rig.boxes().shown().isEmpty());
    }

    // --- SHIFT+ALARM: the historical alarm list

    void historyBelow500()
    {
        // Below "5.00" SHIFT+ALARM goes straight to the records, with no prompt. The record text
        // runs on over the fields: "POMP ZONE NOORD" is cut into "POM", "P ZONE NOO" and "RD",
        // with the edge sign at the end of headerRight.
        Panel p;
        QVERIFY2(p.start("QM9B", "4.40", 2), qPrintable(p.rig.error));
        auto list = history(p);
        list->add(edge(2, "ZO:01:03", "POMP ZONE NOORD"));
        list->add(edge(1, "AL:00:01", "STORING BRANDER", false));
        p.requests->take();
        p.panel->OnShift();
        p.panel->OnAlarm();
        // Command 11 asks for the first record and command 10 for each one after it. The 0 stands
        // for all subsystems; historyFrom500() sends 2 or 3 there.
        QCOMPARE(p.requests->take(), QStringList{"11/0"});
        QCOMPARE(p.s().screen, AlarmHistoryScreen);
        QCOMPARE(p.s().shiftArmed, 0);
        const DispQM8APanel::Display& d = p.shown();
        QCOMPARE(d.addressLine, QString("P2 Van:ZO:01:03  POM"));
        QCOMPARE(d.headerLeft, QString("P ZONE NOO"));
        QCOMPARE(d.headerRight, QString("RD       +"));
        QCOMPARE(d.descriptionLine, QString("   Om :10:15:30  Op:"));
        QCOMPARE(d.value3Line, QString("24-12-2026"));
        QCOMPARE(d.value4Line, QString());
        QCOMPARE(d.inputFunctionLine, QString("Subsysteem : 02"));
        QCOMPARE(d.veld, (MenuLines{"Escape", "Doorstap", "", ""}));
        p.panel->OnVeld2();
        QCOMPARE(p.requests->take(), QStringList{"10/0"});
        QCOMPARE(p.shown().addressLine, QString("P2 Van:AL:00:01  STO"));
        QCOMPARE(p.shown().headerRight, QString("ER       -"));
        QCOMPARE(p.shown().inputFunctionLine, QString("Subsysteem : 01"));
        // Past the last record: the end display, without a beep; "Doorstap" asks again.
        p.panel->OnVeld2();
        QCOMPARE(p.shown().addressLine, QString("Einde historische al"));
        QCOMPARE(p.shown().headerLeft, QString("armlijst  "));
        QCOMPARE(p.shown().descriptionLine, QString());
        // The subsystem line has to be emptied here, or the end display would still carry
        // "Subsysteem : 01" from the last record.
        QCOMPARE(p.shown().inputFunctionLine, QString());
        QCOMPARE(p.shown().veld, (MenuLines{"Escape", "Doorstap", "", ""}));
        QCOMPARE(p.rig.takeBeeps(), 0);
        p.requests->take();
        p.panel->OnVeld2();
        QCOMPARE(p.requests->take(), QStringList{"10/0"});
        QCOMPARE(p.rig.takeBeeps(), 0);
        // Keys 3 and 4 are refused here below "5.00".
        p.panel->OnVeld3();
        p.panel->OnVeld4();
        QCOMPARE(p.rig.takeBeeps(), 2);
        p.panel->OnVeld1();
        QCOMPARE(p.s().screen, FunctionScreen);
        QCOMPARE(p.shown().addressLine, QString("KL:00:00"));
    }

    // An empty history still opens the list screen, with the end display and no beep. From "5.00"
    // a whole-system start on an empty list behaves differently: it beeps and stays at the prompt.
    void historyBelow500WithoutRecords()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "4.40"), qPrintable(p.rig.error));
        history(p);
        p.panel->OnShift();
        p.panel->OnAlarm();
        QCOMPARE(p.s().screen, AlarmHistoryScreen);
        const DispQM8APanel::Display& d = p.shown();
        QCOMPARE(d.addressLine, QString("Einde historische al"));
        QCOMPARE(d.headerLeft, QString("armlijst  "));
        QCOMPARE(d.value3Line, QString());
        QCOMPARE(d.veld, (MenuLines{"Escape", "Doorstap", "", ""}));
        QCOMPARE(p.rig.takeBeeps(), 0);
    }

    // Goes from the prompt to the choice of subsystem and then through one subsystem's records.
    // The record of subsystem 1 sits between the two of subsystem 2, so stepping on must skip it.
    void historyFrom500()
    {
        Panel p;
        QVERIFY2(startWithSubsystems(p, "QM8A", "5.00", 3), qPrintable(p.rig.error));
        auto list = history(p);
        list->add(edge(2, "ZO:01:03", "POMP ZONE NOORD"));
        list->add(edge(1, "AL:00:01", "STORING BRANDER"));
        list->add(edge(2, "ZO:01:03", "POMP ZONE NOORD", false));
        p.panel->OnShift();
        p.panel->OnAlarm();
        // The prompt first: nothing is asked yet.
        QVERIFY(p.requests->take().isEmpty());
        QCOMPARE(p.s().screen, AlarmHistoryScreen);
        QCOMPARE(p.shown().addressLine, QString("Historische alarmlijs"));
        QCOMPARE(p.shown().headerLeft, QString("t opvragen"));
        // "Hele" and "Per" belong to the labels beneath them: with keys 2 and 3 they read "Hele
        // Systeem" and "Per Subsysteem".
        QCOMPARE(p.shown().inputFunctionLine, QString("             Hele"));
        QCOMPARE(p.shown().cursor3Line, QString("   Per"));
        QCOMPARE(p.shown().veld, (MenuLines{"Einde", "Systeem", "Subsysteem", ""}));

        // The subsystems: no request, the prompt's words go.
        p.panel->OnVeld3();
        QVERIFY(p.requests->take().isEmpty());
        // Keys 2, 3 and 4 now stand for subsystems 1, 2 and 3, one lower than the key number.
        QCOMPARE(p.shown().veld, (MenuLines{"  Einde  ", " Subsys 1 ", " Subsys 2 ", "Subsys 3 "}));
        QCOMPARE(p.shown().inputFunctionLine, QString());
        QCOMPARE(p.shown().cursor3Line, QString());
        // Subsystem 3 has no records: the end display without a beep, the list stays.
        p.panel->OnVeld4();
        // The number in the request is the subsystem's, not the key's: key 4 asks for 3.
        QCOMPARE(p.requests->take(), QStringList{"11/3"});
        QCOMPARE(p.shown().addressLine, QString("Einde historische al"));
        // (key 4 trims its label as it reads it)
        QCOMPARE(p.shown().veld, (MenuLines{"  Einde  ", " Subsys 1 ", " Subsys 2 ", "Subsys 3"}));
        QCOMPARE(p.rig.takeBeeps(), 0);
        // Subsystem 2: its records only, with the subsystem's name.
        p.panel->OnVeld3();
        QCOMPARE(p.requests->take(), QStringList{"11/2"});
        // Kept for the steps that follow: "Doorstap" sends "10/2" from it, so stepping stays
        // within the chosen subsystem.
        QCOMPARE(p.s().listSubsystem, 2);
        QCOMPARE(p.shown().addressLine, QString("P2 Van:ZO:01:03  POM"));
        QCOMPARE(p.shown().inputFunctionLine, QString("Verwarming"));
        QCOMPARE(p.shown().veld, (MenuLines{"Einde", "Doorstap", "", ""}));
        p.panel->OnVeld2();
        QCOMPARE(p.requests->take(), QStringList{"10/2"});
        // The "-" identifies the third record added, the falling edge, so the one of subsystem 1
        // was passed over.
        QCOMPARE(p.shown().headerRight, QString("RD       -"));
        p.panel->OnVeld2();
        QCOMPARE(p.shown().addressLine, QString("Einde historische al"));
        QCOMPARE(p.rig.takeBeeps(), 0);
    }

    // Key 2 at the prompt starts the list for all subsystems, with 0 in the request. The name
    // shown, "Ketelhuis", is that of the record's own subsystem.
    void historyFrom500WholeSystem()
    {
        Panel p;
        QVERIFY2(startWithSubsystems(p, "QM8A", "5.00", 2), qPrintable(p.rig.error));
        auto list = history(p);
        list->add(edge(1, "AL:00:01", "STORING BRANDER"));
        p.panel->OnShift();
        p.panel->OnAlarm();
        p.panel->OnVeld2();
        QCOMPARE(p.requests->take(), QStringList{"11/0"});
        QCOMPARE(p.shown().inputFunctionLine, QString("Ketelhuis"));
        QCOMPARE(p.shown().cursor3Line, QString());
        QCOMPARE(p.shown().veld, (MenuLines{"Einde", "Doorstap", "", ""}));
        // A whole-system start on an empty list beeps and changes nothing.
        list->clear();
        // Leaves the list and opens the prompt afresh, because the labels of the running list have
        // replaced it on the keys.
        p.panel->OnVeld1();
        p.panel->OnShift();
        p.panel->OnAlarm();
        p.rig.takeBeeps();
        const DispQM8APanel::Display before = p.shown();
        p.panel->OnVeld2();
        QCOMPARE(p.rig.takeBeeps(), 1);
        QCOMPARE(p.shown(), before);
    }

    // --- The trend pages

    void trendHalvesKept_data()
    {
        // From "5.00" each request carries the logger as a third part, "R:0:02"; below that there
        // is none. The middle part is 0 for the first page, -1 for a step back and 1 for a step
        // on.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("first");    // the request of the first page
        QTest::addColumn<QString>("previous"); // ... of "Vorige"
        QTest::addColumn<QString>("next");     // ... of "Volgende"
        QTest::addColumn<QString>("title");
        QTest::newRow("QM8A 4.40") << "QM8A" << "4.40" << "R:0" << "R:-1" << "R:1" << "Ramplotterdata ";
        QTest::newRow("QM9B 4.50") << "QM9B" << "4.50" << "R:0" << "R:-1" << "R:1" << "Ramplotterdata ";
        QTest::newRow("QM8A 5.00, logger 2")
            << "QM8A" << "5.00" << "R:0:02" << "R:-1:02" << "R:1:02" << "RPdata subsys 2";
        QTest::newRow("QM5A 5.00, logger 2")
            << "QM5A" << "5.00" << "R:0:02" << "R:-1:02" << "R:1:02" << "RPdata subsys 2";
    }
    // A page holds 16 channels shown in halves of eight. The test steps back and on through the
    // pages and checks that the chosen half stays and that the time on display belongs to the
    // page.
    void trendHalvesKept()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(QString, first);
        QFETCH(QString, previous);
        QFETCH(QString, next);
        QFETCH(QString, title);
        Panel p;
        QVERIFY2(startWithSubsystems(p, model, version, 2), qPrintable(p.rig.error));
        const bool newer = version >= QLatin1String("5.00");
        p.panel->OnShift();
        p.panel->OnDisp();
        // From "5.00" the user first picks a logger, and key 3 takes subsystem 2. Below that
        // SHIFT+DISP shows the first page at once.
        if (newer) {
            QCOMPARE(p.shown().veld, (MenuLines{"Einde", " Subsys 1 ", " Subsys 2 ", ""}));
            p.panel->OnVeld3();
        }
        QCOMPARE(p.requests->take(), QStringList{first});
        QCOMPARE(p.s().screen, TrendPageScreen);
        const QString exit = newer ? "Einde" : "Escape";
        QCOMPARE(p.shown().veld, (MenuLines{exit, "Volgende", "Vorige", "K9..K16"}));
        QVERIFY2(p.shown().addressLine.startsWith(title), qPrintable(p.shown().addressLine));
        // Both titles are 15 characters long, which leaves exactly 5 for the time as "HH:mm".
        QCOMPARE(p.shown().addressLine.size(), 20);
        const QString logger = newer ? "02" : "00";
        // Builds a value as the panel lays it out: four spaces, then one decimal right-aligned in
        // six places. 24 gives "      24.0", ten characters.
        const auto channel = [](double v) { return QString("    ") + QString::number(v, 'f', 1).rightJustified(6); };
        QCOMPARE(p.shown().headerRight, logger + " K1..K8");
        QCOMPARE(p.shown().value3Line, channel(24));

        // The other half without a request.
        p.panel->OnVeld4();
        // Both halves arrived with the page and are kept in trendHalf1 and trendHalf2, so
        // switching is a matter of display.
        QVERIFY(p.requests->take().isEmpty());
        QCOMPARE(p.shown().headerRight, logger + " K9..K16");
        QCOMPARE(p.shown().veld[3], QString("K1..K8"));
        QCOMPARE(p.shown().value3Line, channel(40));
        QCOMPARE(p.shown().cursor4Line, channel(50));

        // "Vorige" steps back (below "5.00" too) to a page 15 minutes older and keeps the
        // second half.
        const QString newest = p.shown().addressLine;
        // The first 14 characters are the time and date, 5 + 1 + 8. Qt reads a two-digit year as
        // 19xx, so a hundred years are added.
        const QDateTime newestTime =
            QDateTime::fromString(p.s().trendHalf1.left(14), "HH:mm dd-MM-yy").addYears(100);
        // Without this check two unreadable times could compare as equal further down, and the 15
        // minutes would not be tested at all.
        QVERIFY(newestTime.isValid());
        p.panel->OnVeld3();
        QCOMPARE(p.requests->take(), QStringList{previous});
        QCOMPARE(p.shown().headerRight, logger + " K9..K16");
        QCOMPARE(p.shown().value3Line, channel(40));
        const QString older = p.shown().addressLine;
        QCOMPARE(QDateTime::fromString(p.s().trendHalf2.left(14), "HH:mm dd-MM-yy").addYears(100),
                 newestTime.addSecs(-15 * 60));
        QVERIFY2(older.startsWith(title), qPrintable(older));
        // The half's text is spread over two fields: characters 0 to 4, the time, follow the
        // title, and the ten from position 5 go to headerLeft.
        QCOMPARE(older.mid(title.size()), p.s().trendHalf2.left(5));
        QCOMPARE(p.shown().headerLeft, p.s().trendHalf2.mid(5, 10));
        p.panel->OnVeld3();
        QVERIFY(p.shown().addressLine != older);
        // "Volgende" steps on, still on the second half.
        p.panel->OnVeld2();
        // Covers two presses, since the second "Vorige" was not taken yet. It sent the same
        // request as the first but brought another page, so the steps count from the page last
        // shown, not from the newest.
        QCOMPARE(p.requests->take(), (QStringList{previous, next}));
        QCOMPARE(p.shown().headerRight, logger + " K9..K16");
        QCOMPARE(p.shown().addressLine, older);
        QCOMPARE(p.shown().value3Line, channel(40));
        // Back to the first half, then "Volgende" keeps it, up to the newest page.
        p.panel->OnVeld4();
        QCOMPARE(p.shown().headerRight, logger + " K1..K8");
        QCOMPARE(p.shown().veld[3], QString("K9..K16"));
        QCOMPARE(p.shown().value3Line, channel(24));
        // Switching halves leaves the page time alone; a change here would mean another page had
        // been read.
        QCOMPARE(p.shown().addressLine, older);
        p.panel->OnVeld2();
        QCOMPARE(p.shown().headerRight, logger + " K1..K8");
        QCOMPARE(p.shown().value3Line, channel(24));
        QCOMPARE(p.shown().addressLine, newest);
        p.panel->OnVeld2();
        // "Volgende" on the newest page leaves the display as it is, without a beep.
        QCOMPARE(p.shown().addressLine, newest);
        QCOMPARE(p.rig.takeBeeps(), 0);
        // The exit label leaves the pages.
        p.panel->OnVeld1();
        QCOMPARE(p.s().screen, FunctionScreen);
        QCOMPARE(p.shown().addressLine, QString("KL:00:00"));
    }

    // The first page and a later page fail differently. The first has to leave the logger choice,
    // so it beeps and puts up the page labels; a later one leaves the display untouched.
    void trendPageFailures()
    {
        Panel p;
        QVERIFY2(startWithSubsystems(p, "QM8A", "5.00", 2), qPrintable(p.rig.error));
        p.panel->OnShift();
        p.panel->OnDisp();
        // A logger whose page is not answered: a beep, the page labels over the keys.
        p.rig.simulator().injectFault(sim::Fault::Silence, -1);
        p.panel->OnVeld2();
        QCOMPARE(p.rig.takeBeeps(), 1);
        QCOMPARE(p.shown().veld, (MenuLines{"Einde", "Volgende", "Vorige", "K9..K16"}));
        QCOMPARE(p.s().screen, TrendPageScreen);
        // The next page failing changes nothing, silently.
        const DispQM8APanel::Display before = p.shown();
        // The same key as before, but its label is now "Volgende" where it was the first logger.
        p.panel->OnVeld2();
        QCOMPARE(p.rig.takeBeeps(), 0);
        QCOMPARE(p.shown(), before);
    }
};

// Supplies main(), which creates the application object and runs the slots. The moc output is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestDispQM8ALists)
#include "tst_dispqm8alists.moc"
