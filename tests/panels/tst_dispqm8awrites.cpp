// The writes of the large-family panel against the simulator over TCP, on a real SQLite
// database, without its window: ENTER on each screen, the block choice and clearing an input
// function; the log lines, the shadow file and the request trace they leave.
#include "LargePanelFixture.h"

#include "platform/Clock.h"
#include "shell/setup.h"
#include "simulator/ConfigurationController.h"
#include "simulator/ConnectController.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

using large_panel::Panel;

namespace {

// The exit label with its padding, two spaces on each side. inputFunction compares it with the
// field untrimmed, so the spaces count, while the block choice screen carries the same word
// without them.
const QString kExit = QStringLiteral("  Einde  ");

// Presses the digit, colon and minus keys of a text.
void type(Panel& p, const QString& keys)
{
    using Key = void (DispQM8APanel::*)();
    // Indexed by digitValue(), so the order 0 to 9 is fixed. Any character that is not a digit,
    // colon or minus has digitValue() -1 and would read before the table; callers must pass only
    // those three kinds.
    static const Key digits[] = {&DispQM8APanel::OnNul,  &DispQM8APanel::OnEen,
                                 &DispQM8APanel::OnTwee, &DispQM8APanel::OnDrie,
                                 &DispQM8APanel::OnVier, &DispQM8APanel::OnVijf,
                                 &DispQM8APanel::OnZes,  &DispQM8APanel::OnZeven,
                                 &DispQM8APanel::OnAcht, &DispQM8APanel::OnNegen};
    // Each character goes through the key handler a user's press would reach, so refusals and
    // masking during typing take part in the test. Keys may beep, which is why many cases empty
    // the beep counter between typing and ENTER.
    for (const QChar c : keys) {
        if (c == QLatin1Char(':'))
            p.panel->OnDubpunt();
        else if (c == QLatin1Char('-'))
            p.panel->OnMin();
        else
            (p.panel.get()->*digits[c.digitValue()])();
    }
}

// The installation's log line of an action: "In installatie 7 Woonhuis <action>".
bool logged(Panel& p, const QString& action)
{
    // Searches the whole log for a substring, so it finds a line wherever it stands and says
    // nothing of order or count. It depends on init() removing the log before each data row;
    // otherwise a line from an earlier row would satisfy it.
    return p.rig.log().contains(QStringLiteral("In installatie 7 Woonhuis ") + action);
}

// A shadow-file row for function `number` of subgroup `group` of a subsystem: its SubGroepID.
long shadowRow(Panel& p, int subsystem, const QString& group, int number,
               const DatabaseFixture::FunctionTexts& texts, quint8 changed = 0)
{
    // Looks the subsystem up before adding it, so a row that the fixture or an earlier call made
    // is used again and the function does not end up under a second row with the same SubsysNr.
    long subsys =
        DatabaseFixture::value(
            p.rig.db, "SELECT SubsysID FROM Subsystems WHERE InstalNr = ? AND SubsysNr = ?",
            {panel_rig::kInstalNr, subsystem})
            .toLongLong();
    // No row found converts to 0, and only then is the subsystem added. Several rows for different
    // subsystems can therefore be made in one case, as shadowOfTheRequestedSubsystem does for 1, 2
    // and 3.
    if (subsys <= 0)
        subsys = DatabaseFixture::addSubsystem(p.rig.db, panel_rig::kInstalNr, subsystem);
    const long subgroup = DatabaseFixture::addSubgroup(p.rig.db, subsys, group);
    DatabaseFixture::addFunction(p.rig.db, subgroup, number, texts, changed);
    return subgroup;
}

// Invoer_3, Invoer_4, Ingfun_3, Ingfun_4 and Veranderd of a shadow-file row.
QVariantList shadow(Panel& p, long subgroup, int number)
{
    // The list positions follow the SELECT: 0 and 1 are the values, 2 and 3 the input functions, 4
    // is Veranderd. The cases index by these numbers, so a new column belongs at the end. A
    // missing row gives an empty list, whose elements read as empty text and 0. The cast to
    // qlonglong is needed because QVariant has no constructor for long.
    return DatabaseFixture::rows(
               p.rig.db,
               "SELECT Invoer_3, Invoer_4, Ingfun_3, Ingfun_4, Veranderd FROM Functies "
               "WHERE SubGroepID = ? AND FunctieNr = ?",
               {qlonglong(subgroup), number})
        .value(0);
}

QString bits(const QMap<int, QList<int>>& subgroups)
{
    // The simulator's record without its last character, ready to be assigned to the
    // installation's subsystem configuration. The assignment has to come between prepare() and
    // open(). In inputFunction a map with two keys leads to a menu with the two groups KL and KE.
    return sim::ConfigurationController::bitRecordConfiguration(subgroups).chopped(1);
}

// The block choice as SHIFT, ING leaves it, on `address`, the cursor under `line`.
void openBlockChoice(Panel& p, const QString& address, int line, const QString& value3,
                     const QString& value4 = QString())
{
    // Sets the state directly instead of pressing SHIFT and ING, so a block choice case does not
    // depend on those keys working.
    p.s().screen = BlockChoiceScreen;
    p.s().selectedLine = line;
    // Starts from a copy of what is on show, so the fields not assigned below keep their present
    // content when ShowTexts() puts the display up.
    p.panel->display() = p.shown();
    auto& d = p.panel->display();
    d.addressLine = address;
    d.value3Line = value3;
    d.value4Line = value4;
    d.veld = {"Einde", "Blokkeer", "Deblokkr", ""};
    // Exactly one of the two cursor lines is filled, in step with selectedLine; the other is
    // emptied because the copied display may still have its cursor there.
    d.cursor3Line = line == 3 ? "_         " : "";
    d.cursor4Line = line == 4 ? "_         " : "";
    p.panel->ShowTexts();
    // Empties the request list and the beep counter, so that the caller's first take holds only
    // what its own key press caused.
    p.requests->take();
    p.rig.takeBeeps();
}

// The input-function screen as ING leaves it: `address` with its input functions, the cursor
// under `line`, `fields` over the line keys and `row3` on display row 3.
void openInputFunctions(Panel& p, const QString& address, int line, const MenuLines& fields,
                        int menu, const QString& row3 = QString())
{
    p.s().screen = InputFunctionScreen;
    p.s().selectedLine = line;
    // The value of menuActive decides what ENTER makes of the fields: with 0 the first field holds
    // the chosen address, with 1 the fields hold menu labels or groups still to be chosen from.
    p.s().menuActive = menu;
    p.panel->display() = p.shown();
    auto& d = p.panel->display();
    d.addressLine = address;
    // Fixed texts, the same two addresses that withInputs stores. They are only on the display: a
    // case that does not call withInputs shows them without the controller having them.
    d.value3Line = "KL:00:01";
    d.value4Line = "KL:00:02";
    d.inputFunctionLine = row3;
    d.veld = fields;
    d.cursor3Line = line == 3 ? "_         " : "";
    d.cursor4Line = line == 4 ? "_         " : "";
    p.panel->ShowTexts();
    p.requests->take();
    p.rig.takeBeeps();
}

// KL:00:05 with the input functions KL:00:01 and KL:00:02, in the controller and in the
// shadow file of subsystem 1 (marked changed there); its SubGroepID.
long withInputs(Panel& p)
{
    // Goes into the store as a complete SimFunction because input3 and input4 have to be filled as
    // well as the value.
    sim::SimFunction f;
    f.address = "KL:00:05";
    f.description = "GEWENST";
    f.value3 = "20";
    f.input3 = "KL:00:01";
    f.input4 = "KL:00:02";
    p.rig.simulator().store().set(f);
    return shadowRow(p, 1, "KL:00", 5, {"", "", "GEWENST", "20", "", "KL:00:01", "KL:00:02"}, 0x30);
}

// Global because a Qt message handler is a plain function pointer and cannot carry an object
// along. It keeps its content after TraceOn has gone, so a case can examine it afterwards.
QStringList g_trace;

// Collects the messages of the trace categories by prefix and does not pass anything on to the
// previous handler. While it is installed, other Qt messages, warnings among them, disappear from
// the output, so keep its lifetime short.
void keepTrace(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArray(context.category).startsWith("ovelt.link.trace"))
        g_trace << message;
}

// The request trace switched on for as long as it lives.
struct TraceOn
{
    // The handler to give back on destruction, usually the one QtTest installed for its own
    // output.
    QtMessageHandler previous;
    TraceOn()
    {
        // Cleared before the category is switched on, so the list starts with the first message of
        // this scope. Two of these must not overlap, since the inner one would empty the outer
        // one's list.
        g_trace.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("ovelt.link.trace.debug=true"));
        previous = qInstallMessageHandler(keepTrace);
    }
    ~TraceOn()
    {
        // The handler is restored before the category is switched off. setFilterRules replaces the
        // whole rule set, so after this the rules consist of this one line, whatever was set
        // through it before.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QStringLiteral("ovelt.link.trace.debug=false"));
    }
};

} // namespace

// Each case builds its own Panel with its own controller and database, so the cases do not depend
// on their order. What they share is the process: its working directory, the log file in it and
// the trace list. QtTest pairs a case with its rows by name, so renaming one means renaming its
// _data slot too.
class TestDispQM8AWrites : public QObject
{
    Q_OBJECT

    // The program's files (its log among them) in a folder of this run's own.
    QTemporaryDir m_home;

private slots:
    // QtTest runs this once before the cases and skips them all when it fails. That matters here,
    // because without the folder the cases would write their log elsewhere.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The program writes its log relative to the working directory. init() removes Ovelt.log
        // in this same folder, so the two must stay together.
        QVERIFY(QDir::setCurrent(m_home.path()));
    }
    // Each case reads only its own log lines.
    void init() { QFile::remove(m_home.filePath("Ovelt.log")); }

    void defCommands_data()
    {
        // Each row gives a firmware version, the keys typed after DEF - and what ENTER must then
        // send. The number in n is kept apart from the typed text because they can differ: the row
        // with 05 must send 26/0 and log DEF -5.
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QStringList>("requests"); // before the read back
        QTest::addColumn<int>("n");                // logged; 0 refused
        QTest::newRow("5 clears the alarm history") << "5.00"
                                                    << "5" << QStringList{"26/0"} << 5;
        QTest::newRow("1 sets the clock") << "4.40"
                                          << "1" << QStringList{"5/0"} << 1;
        QTest::newRow("2") << "5.00"
                           << "2" << QStringList{"6/0"} << 2;
        QTest::newRow("3") << "5.00"
                           << "3" << QStringList{"7/0"} << 3;
        QTest::newRow("91") << "4.40"
                            << "91" << QStringList{"8/0"} << 91;
        QTest::newRow("92") << "5.00"
                            << "92" << QStringList{"9/0"} << 92;
        QTest::newRow("93 from 5.00") << "5.00"
                                      << "93" << QStringList{"32/0"} << 93;
        QTest::newRow("94 from 5.00") << "5.10"
                                      << "94" << QStringList{"33/0"} << 94;
        QTest::newRow("95 from 5.00") << "5.00"
                                      << "95" << QStringList{"34/0"} << 95;
        // Unlike 93 and 95, which the rows below refuse under 5.00, this command must go out at
        // 4.40 as well.
        QTest::newRow("96, address check off") << "4.40"
                                               << "96" << QStringList{"35/0"} << 96;
        QTest::newRow("96 from 5.00") << "5.00"
                                      << "96" << QStringList{"35/0"} << 96;
        QTest::newRow("4 is none") << "5.00"
                                   << "4" << QStringList{} << 0;
        QTest::newRow("DEF - alone") << "5.00"
                                     << "" << QStringList{} << 0;
        QTest::newRow("93 below 5.00") << "4.40"
                                       << "93" << QStringList{} << 0;
        QTest::newRow("95 below 5.00") << "4.50"
                                       << "95" << QStringList{} << 0;
        QTest::newRow("05 is 5") << "5.00"
                                 << "05" << QStringList{"26/0"} << 5;
        // The colon is accepted while typing and the whole text is refused on ENTER. The digit
        // before it must not be taken as command 5, or the alarm history would be cleared.
        QTest::newRow("a colon is no number") << "5.00"
                                              << "5:" << QStringList{} << 0;
        QTest::newRow("a minus is no command") << "5.00"
                                               << "-7" << QStringList{} << 0;
        QTest::newRow("three digits are too long") << "5.00"
                                                   << "911" << QStringList{} << 0;
    }
    void defCommands()
    {
        QFETCH(QString, version);
        QFETCH(QString, digits);
        QFETCH(QStringList, requests);
        QFETCH(int, n);
        Panel p;
        QVERIFY2(p.start("QM8A", version), qPrintable(p.rig.error));
        // Drops the requests that starting the panel made, so the list taken after ENTER holds
        // only those of the command.
        p.requests->take();
        p.panel->OnShift();
        p.panel->OnEen();
        QCOMPARE(p.s().screen, DefCommandScreen);
        type(p, digits);
        // Checked for the refused rows too: the field shows whatever was typed, for example DEF
        // -911 or DEF --7, and the judgement falls only on ENTER.
        QCOMPARE(p.shown().veld[0], "DEF -" + digits);
        p.rig.takeBeeps();
        // Changed in the controller after the screen was opened, so the display can show 12:31
        // only if the command was followed by a fresh read.
        p.rig.set("KL:00:00", "TIJD", "12:31");
        p.panel->OnEnter();
        QCOMPARE(p.s().screen, FunctionScreen);
        QCOMPARE(p.shown().veld[0], QString());
        const QStringList sent = p.requests->take();
        // A refused number gives one beep, no request and no log line. The screen has been left
        // and the field emptied all the same, as checked before this branch.
        if (n == 0) {
            QCOMPARE(p.rig.takeBeeps(), 1);
            QVERIFY(sent.isEmpty());
            QVERIFY(!p.rig.log().contains("commando DEF"));
            return;
        }
        QCOMPARE(p.rig.takeBeeps(), 0);
        // After the command itself the panel reads the function on display, KL:00:00. The mask 206
        // contains 4 and 8, the bits of the two value lines.
        QCOMPARE(sent, requests + QStringList{"2/206 00KL:00:00"});
        QVERIFY(logged(p, QString("commando DEF -%1 uitgevoerd.").arg(n)));
        QCOMPARE(p.shown().value3Line, QString("12:31"));
    }

    void defCommandFails()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "5.00"), qPrintable(p.rig.error));
        // A controller that rejects the command with its status: nothing logged or read back.
        p.rig.simulator().withController([](sim::ControllerSim& c) {
            // Frame 26 is the number before the slash in 26/0, the request of command 5. The
            // handler answers it with status 9 instead of carrying it out; other frames keep their
            // normal answer.
            c.onFrame(26, [](const QByteArray&, sim::ControllerSim&) {
                return sim::FrameAnswer::statusCode(9);
            });
        });
        p.requests->take();
        p.panel->OnShift();
        p.panel->OnEen();
        type(p, "5");
        p.rig.takeBeeps();
        p.panel->OnEnter();
        // The list ends with the command: after a rejection the panel must not read back. It does
        // leave the command screen and empty the field, just as after a success.
        QCOMPARE(p.requests->take(), QStringList{"26/0"});
        QCOMPARE(p.rig.takeBeeps(), 1);
        QCOMPARE(p.shown().veld[0], QString());
        QCOMPARE(p.s().screen, FunctionScreen);
        QVERIFY(!p.rig.log().contains("commando DEF"));
    }

    void keyCode_data()
    {
        // Both ways of entering a code send the same write to SE:00:03. They differ in the read
        // that follows: the key code screen returns to KL:00:00, while the function display reads
        // SE:00:03 again.
        QTest::addColumn<bool>("keyCodeScreen");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("SHIFT, MENU") << true << QStringList{"1/4 00SE:00:03", "2/206 00KL:00:00"};
        // The key level on the function display: what is typed there is a code all the same.
        QTest::newRow("typed as a value of SE:00:03")
            << false << QStringList{"1/4 00SE:00:03", "2/206 00SE:00:03"};
    }
    void keyCode()
    {
        QFETCH(bool, keyCodeScreen);
        QFETCH(QStringList, requests);
        Panel p;
        QVERIFY2(p.start("QM8A", "5.00"), qPrintable(p.rig.error));
        // Switched on deliberately. With the shadow file off, the unchanged row at the end would
        // prove nothing about key codes.
        p.rig.frame()->GetSetup()->m_KeepShadowCurrent = 1;
        sim::ConnectController::Options o;
        o.levelOfCode = {{"4711", 3}};
        // Shared between the simulator, which calls it as a handler, and the test, which asks it
        // afterwards which codes arrived. It maps 4711 to level 3, the value that SE:00:03 must
        // hold in the end.
        auto controller = std::make_shared<sim::ConnectController>(o);
        p.rig.simulator().withController([&](sim::ControllerSim& c) { c.addHandler(controller); });
        p.rig.set("SE:00:03", "SLEUTELNIVEAU", "", "1");
        const long se =
            shadowRow(p, 1, "SE:00", 3, {"", "", "SLEUTELNIVEAU", "", "1", "", ""}, 0x04);
        const QVariantList before = shadow(p, se, 3);
        if (keyCodeScreen) {
            p.requests->take();
            p.panel->OnShift();
            p.panel->OnMenu();
            QCOMPARE(p.s().screen, KeyCodeScreen);
            type(p, "4711");
            // The display gets one star for each digit while the state keeps the real code for the
            // write. ENTER has to clear that copy, which is checked further down.
            QCOMPARE(p.shown().veld[0], QString("Code:****"));
            QCOMPARE(p.s().keyCode, QString("4711"));
        } else {
            p.showAddress("SE:00:03");
            type(p, "4711");
        }
        p.rig.takeBeeps();
        {
            // The trace is on for the ENTER alone, in a block of its own, so it is off again
            // before the checks that may end the case early.
            TraceOn trace;
            p.panel->OnEnter();
        }
        QCOMPARE(p.rig.takeBeeps(), 0);
        QCOMPARE(p.requests->take(), requests);
        QCOMPARE(controller->codesTaken(), QStringList{"4711"});
        QCOMPARE(p.rig.get("SE:00:03")->value4, QString("3"));
        QCOMPARE(p.s().keyCode, QString());
        QCOMPARE(p.s().screen, FunctionScreen);
        QCOMPARE(p.shown().veld[0], QString());
        QCOMPARE(p.shown().addressLine, QString(keyCodeScreen ? "KL:00:00" : "SE:00:03"));
        // Written, logged and traced as stars; the shadow file does not get it.
        QVERIFY(logged(p, "functie SE:00:03 gewijzigd naar waarde ****."));
        // The stars must be the only form of the code in the log, so the whole file is searched
        // and not just the line found above. The trace gets the same search below.
        QVERIFY(!p.rig.log().contains("4711"));
        const QString trace = g_trace.join('\n');
        QVERIFY(trace.contains("SEND:INP_M_RET (01) FUNCTIE:"));
        QVERIFY(trace.contains("SE:00:03 | INV_3:**** (0004)"));
        QVERIFY2(!trace.contains("4711"), qPrintable(trace));
        QCOMPARE(shadow(p, se, 3), before);
    }

    void valueWrite_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("keepShadow");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<QVariantList>("row"); // Invoer_3, Invoer_4, Ingfun_3, Ingfun_4, Veranderd
        QTest::newRow("line 3") << 3 << true << "4"
                                << "functie KL:00:05 gewijzigd naar waarde 21."
                                << QVariantList{"21", "off", "", "", 0x08};
        QTest::newRow("line 4 is logged KL:00-05") << 4 << true << "8"
                                                   << "functie KL:00-05 gewijzigd naar waarde 21."
                                                   << QVariantList{"20", "21", "", "", 0x04};
        QTest::newRow("shadow file not kept") << 4 << false << "8"
                                              << "functie KL:00-05 gewijzigd naar waarde 21."
                                              << QVariantList{"20", "off", "", "", 0x0C};
    }
    void valueWrite()
    {
        QFETCH(int, line);
        QFETCH(bool, keepShadow);
        QFETCH(QString, mask);
        QFETCH(QString, logLine);
        QFETCH(QVariantList, row);
        Panel p;
        QVERIFY2(p.start("QM8A", "5.00"), qPrintable(p.rig.error));
        p.rig.frame()->GetSetup()->m_KeepShadowCurrent = keepShadow ? 1 : 0;
        p.rig.set("KL:00:05", "GEWENST", "20", "off");
        const long kl = shadowRow(p, 1, "KL:00", 5, {"", "", "GEWENST", "20", "off", "", ""}, 0x0C);
        p.s().selectedLine = line;
        p.showAddress("KL:00:05");
        type(p, "21");
        p.panel->OnEnter();
        QCOMPARE(p.rig.takeBeeps(), 0);
        // A write and then a read of the same address. The display takes its 21 from that read, so
        // a write that the controller ignored would show up as the old value.
        QCOMPARE(p.requests->take(),
                 (QStringList{"1/" + mask + " 00KL:00:05", "2/206 00KL:00:05"}));
        const auto f = p.rig.get("KL:00:05");
        QCOMPARE(line == 3 ? f->value3 : f->value4, QString("21"));
        QCOMPARE(line == 3 ? p.shown().value3Line : p.shown().value4Line, QString("21"));
        QCOMPARE(p.shown().veld[0], QString());
        QCOMPARE(p.shown().descriptionLine, QString("GEWENST"));
        QVERIFY(logged(p, logLine));
        const QVariantList got = shadow(p, kl, 5);
        // Compared as text, so it makes no difference whether the database returns 21 as a number
        // or as a string.
        QCOMPARE(got.value(0).toString(), row.value(0).toString());
        QCOMPARE(got.value(1).toString(), row.value(1).toString());
        QCOMPARE(got.value(4).toInt(), row.value(4).toInt());
    }

    void valueWriteFails()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "5.00"), qPrintable(p.rig.error));
        p.showAddress("KL:00:07"); // the controller has no such function
        type(p, "21");
        p.panel->OnEnter();
        // Only the write goes out: a failed value write is not followed by a read back. The typed
        // text is dropped, while the address stays so that the user can try again.
        QCOMPARE(p.requests->take(), QStringList{"1/4 00KL:00:07"});
        QCOMPARE(p.rig.takeBeeps(), 1);
        QCOMPARE(p.shown().veld[0], QString());
        QCOMPARE(p.shown().addressLine, QString("KL:00:07"));
        QVERIFY(!p.rig.log().contains("gewijzigd naar waarde"));
    }

    void shadowOfTheRequestedSubsystem_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("connected"); // Connect_to_sys_nr
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("address"); // on the display
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QString>("shownAfter");
        QTest::addColumn<int>("shadowed"); // the subsystem whose shadow row changes
        // From 5.00 the subsystem travels in the address, 03 for subsystem 3. The prefix 00 means
        // the subsystem the panel is connected to.
        const QStringList on3{"1/4 03KL:00:05", "2/206 03KL:00:05"};
        const QStringList local{"1/4 00KL:00:05", "2/206 00KL:00:05"};
        // The other way, for the large family below 5.00: 15/3 selects subsystem 3, the request
        // then uses the prefix 00, and 16/0 ends the selection. The write and the read each get
        // their own selection, hence six requests.
        const QStringList selected{"15/3", "1/4 00KL:00:05",   "16/0",
                                   "15/3", "2/206 00KL:00:05", "16/0"};
        QTest::newRow("5.00, prefixed")
            << "QM8A"
            << "5.00" << 1 << 3 << "03KL:00:05" << on3 << "03KL:00:05" << 3;
        QTest::newRow("5.00, chosen subsystem")
            << "QM8A"
            << "5.00" << 1 << 3 << "KL:00:05" << on3 << "03KL:00:05" << 3;
        // With no subsystem chosen the request says 00, yet the shadow row must be the one of the
        // connected subsystem, here 2. Connecting to 2 instead of 1 exposes code that would take
        // 00 for the first subsystem.
        QTest::newRow("5.00, connected subsystem")
            << "QM8A"
            << "5.00" << 2 << 0 << "KL:00:05" << local << "KL:00:05" << 2;
        QTest::newRow("5.10, connected subsystem")
            << "QM8A"
            << "5.10" << 2 << 0 << "KL:00:05" << local << "KL:00:05" << 2;
        QTest::newRow("4.40, chosen subsystem through the selection")
            << "QM8A"
            << "4.40" << 1 << 3 << "KL:00:05" << selected << "03KL:00:05" << 3;
        QTest::newRow("4.40, connected subsystem")
            << "QM8A"
            << "4.40" << 2 << 0 << "KL:00:05" << local << "KL:00:05" << 2;
        // The prefix typed in the address must be taken off and turned into a selection:
        // 03KL:00:05 leads to 15/3 and a request for 00KL:00:05.
        QTest::newRow("4.50, prefixed")
            << "QM8A"
            << "4.50" << 1 << 3 << "03KL:00:05" << selected << "03KL:00:05" << 3;
        QTest::newRow("QM9B 4.40, through the selection")
            << "QM9B"
            << "4.40" << 1 << 3 << "KL:00:05" << selected << "03KL:00:05" << 3;
        // The QM5 family takes the subsystem in the address at every firmware.
        QTest::newRow("QM5A 4.40, by its address")
            << "QM5A"
            << "4.40" << 1 << 3 << "KL:00:05" << on3 << "03KL:00:05" << 3;
    }

    void shadowOfTheRequestedSubsystem()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(int, connected);
        QFETCH(int, current);
        QFETCH(QString, address);
        QFETCH(QStringList, requests);
        QFETCH(QString, shownAfter);
        QFETCH(int, shadowed);
        Panel p;
        QVERIFY2(p.start(model, version, 3), qPrintable(p.rig.error));
        p.rig.frame()->GetInstallation()->m_Connect_to_sys_nr = connected;
        p.rig.frame()->GetSetup()->m_KeepShadowCurrent = 1;
        // The same function exists in both places with different values, so a request that reaches
        // the wrong subsystem changes the wrong one and is noticed.
        p.rig.set("KL:00:05", "LOKAAL", "10");
        p.rig.set("03KL:00:05", "DRIE", "30");
        // A row in every subsystem; "any subsystem" would take the first of them.
        QMap<int, long> rows;
        // The rows start as 10, 20 and 30, each with 0x04 set, so every subsystem can be
        // recognised by its value.
        for (int n = 1; n <= 3; ++n)
            rows[n] = shadowRow(p, n, "KL:00", 5, {"", "", "", QString::number(10 * n), "", "", ""},
                                0x04);
        p.s().currentSubsystem = current;
        p.showAddress(address);
        type(p, "55");
        p.panel->OnEnter();
        QCOMPARE(p.rig.takeBeeps(), 0);
        QCOMPARE(p.requests->take(), requests);
        const bool onLocal = current == 0;
        // One of the two functions must become 55 and the other must keep its value. A choice of
        // subsystem 3 leaves the local 10 alone; no choice leaves the 30 alone.
        QCOMPARE(p.rig.get("KL:00:05")->value3, QString(onLocal ? "55" : "10"));
        QCOMPARE(p.rig.get("03KL:00:05")->value3, QString(onLocal ? "30" : "55"));
        QCOMPARE(p.shown().addressLine, shownAfter);
        QCOMPARE(p.shown().value3Line, QString("55"));
        // All three rows are checked, not just the expected one. With connection 2 and no choice
        // they must read 10, 55 and 30, with the changed bit cleared in the second alone.
        for (int n = 1; n <= 3; ++n) {
            const QVariantList row = shadow(p, rows[n], 5);
            QCOMPARE(row.value(0).toString(),
                     n == shadowed ? QString("55") : QString::number(10 * n));
            QCOMPARE(row.value(4).toInt(), n == shadowed ? 0 : 0x04);
        }
    }

    void nothingTyped()
    {
        Panel p;
        // Preparation and opening are separate here because the subsystem's name has to be in the
        // database before the panel opens and puts it on row 3.
        QVERIFY2(p.prepare("QM8A", "5.00", 1), qPrintable(p.rig.error));
        QVERIFY(DatabaseFixture::addSubsystem(p.rig.db, panel_rig::kInstalNr, 1, "Ketelhuis") > 0);
        p.open();
        QCOMPARE(p.shown().inputFunctionLine, QString("Ketelhuis"));
        p.requests->take();
        // Changed behind the panel's back. ENTER with nothing typed sends no write, only a read,
        // and the new values show that it took place.
        p.rig.set("KL:00:00", "TIJD", "12:45", "aan");
        p.panel->OnEnter();
        QCOMPARE(p.rig.takeBeeps(), 0);
        QCOMPARE(p.requests->take(), QStringList{"2/206 00KL:00:00"});
        QCOMPARE(p.shown().value3Line, QString("12:45"));
        QCOMPARE(p.shown().value4Line, QString("aan"));
        QCOMPARE(p.shown().inputFunctionLine, QString("Ketelhuis"));
        QCOMPARE(p.shown().veld[2], QString("_         "));
        // A read that fails beeps and keeps the display.
        p.rig.simulator().store().failReads("KL:00:00", 1);
        p.panel->OnEnter();
        QCOMPARE(p.rig.takeBeeps(), 1);
        QCOMPARE(p.shown().value3Line, QString("12:45"));
    }

    void refusals_data()
    {
        // Screens are stored as int in the table and turned back into PanelScreen in the case, so
        // the enum needs no registration as a column type.
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("menu");
        QTest::newRow("trend page") << "5.00" << int(TrendPageScreen) << 0;
        QTest::newRow("alarm history") << "5.00" << int(AlarmHistoryScreen) << 0;
        QTest::newRow("current alarms") << "5.00" << int(CurrentAlarmScreen) << 0;
        QTest::newRow("system information") << "5.00" << int(SystemInfoScreen) << 0;
        QTest::newRow("block choice") << "5.00" << int(BlockChoiceScreen) << 0;
        QTest::newRow("network status") << "5.00" << int(NetworkStatusScreen) << 0;
        QTest::newRow("a menu on the function display") << "5.00" << int(FunctionScreen) << 1;
        // Below 5.00 row 3 is empty: nothing typed is nothing to do.
        QTest::newRow("nothing at all below 5.00") << "4.40" << int(FunctionScreen) << 0;
    }
    void refusals()
    {
        QFETCH(QString, version);
        QFETCH(int, screen);
        QFETCH(int, menu);
        Panel p;
        QVERIFY2(p.start("QM8A", version), qPrintable(p.rig.error));
        p.requests->take();
        // SHIFT is pressed first to check that a refused ENTER still releases it; its light must
        // be off at the end.
        p.panel->OnShift();
        p.s().screen = PanelScreen(screen);
        p.s().menuActive = menu;
        p.panel->display() = p.shown();
        // From 5.00 there is typed text, so ENTER has something it could write and must refuse
        // because of the screen or the menu. At 4.40 the field is empty, since there the lack of
        // input is itself the reason.
        p.panel->display().veld[0] = version == "4.40" ? QString() : QString("21");
        p.panel->display().veld[2].clear();
        p.panel->ShowTexts();
        // A copy, not a reference: it is compared with the whole display after ENTER, so a change
        // in any field fails the case.
        const DispQM8APanel::Display before = p.shown();
        p.rig.takeBeeps();
        p.panel->OnEnter();
        QCOMPARE(p.rig.takeBeeps(), 1);
        QVERIFY(p.requests->take().isEmpty());
        QCOMPARE(p.shown(), before);
        QCOMPARE(int(p.s().screen), screen);
        QVERIFY(!p.host.lit); // SHIFT let go all the same
    }

    void inputFunction_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("line 3") << 3 << "16"
                                << "van functie KL:00:05 ingangsfunctie gewijzigd naar KL:03:05.";
        QTest::newRow("line 4") << 4 << "32"
                                << "van functie KL:00-05 ingangsfunctie gewijzigd naar KL:03:05.";
    }
    void inputFunction()
    {
        QFETCH(int, line);
        QFETCH(QString, mask);
        QFETCH(QString, logLine);
        Panel p;
        QVERIFY2(p.prepare("QM8A", "5.00", 1), qPrintable(p.rig.error));
        *p.rig.frame()->GetSubsystemConfig(0) = bits({{0, {0, 3}}, {3, {1}}});
        // The panel opens after the configuration has been filled in, because the group menu
        // expected after the write is built from it.
        p.open();
        p.rig.frame()->GetSetup()->m_KeepShadowCurrent = 1;
        const long kl = withInputs(p);
        p.rig.set("KL:03:05", "BRON", "7");
        // The input-function screen with KL:03:05 chosen from its menu.
        openInputFunctions(p, "KL:00:05", line, {"KL:03:05", "", "", ""}, 0);
        p.panel->OnEnter();
        QCOMPARE(p.rig.takeBeeps(), 0);
        // The read back uses 242 instead of 206: it contains 16 and 32 for the input functions
        // where the other contains 4 and 8 for the values.
        QCOMPARE(p.requests->take(),
                 (QStringList{"1/" + mask + " 00KL:00:05", "2/242 00KL:00:05"}));
        const auto after = p.rig.get("KL:00:05");
        QCOMPARE(line == 3 ? after->input3 : after->input4, QString("KL:03:05"));
        // The input function on the other line must survive, in the controller here and in the
        // shadow row below.
        QCOMPARE(line == 3 ? after->input4 : after->input3,
                 QString(line == 3 ? "KL:00:02" : "KL:00:01"));
        QVERIFY(logged(p, logLine));
        // The input functions read back, the group menu again for the next choice.
        QCOMPARE(p.s().screen, InputFunctionScreen);
        QCOMPARE(line == 3 ? p.shown().value3Line : p.shown().value4Line, QString("KL:03:05"));
        QCOMPARE(p.shown().descriptionLine, QString("GEWENST"));
        QCOMPARE(p.s().menuActive, 1);
        QCOMPARE(p.shown().veld[0], kExit);
        QCOMPARE(p.shown().veld[1], QString("Maak leeg"));
        QCOMPARE(p.shown().veld[2].trimmed(), QString("KL"));
        QCOMPARE(p.shown().veld[3].trimmed(), QString("KE"));
        const QVariantList row = shadow(p, kl, 5);
        QCOMPARE(row.value(line == 3 ? 2 : 3).toString(), QString("KL:03:05"));
        QCOMPARE(row.value(line == 3 ? 3 : 2).toString(),
                 QString(line == 3 ? "KL:00:02" : "KL:00:01"));
        QCOMPARE(row.value(4).toInt(), line == 3 ? 0x20 : 0x10);
    }

    void inputFunctionTypedOnRow3()
    {
        // Below 5.00 the group chosen from the menu stands on row 3 with what was typed after it.
        Panel p;
        QVERIFY2(p.start("QM8A", "4.40"), qPrintable(p.rig.error));
        p.rig.set("KL:00:05", "GEWENST", "20");
        // The fields still offer the groups KL:01 and KL:03 and the menu is active, yet the write
        // must take the complete address on row 3, not the first field.
        openInputFunctions(p, "KL:00:05", 3, {"KL:01", "KL:03", "", ""}, 1, "KL:03:05");
        p.panel->OnEnter();
        QCOMPARE(p.requests->take(), (QStringList{"1/16 00KL:00:05", "2/242 00KL:00:05"}));
        QCOMPARE(p.rig.get("KL:00:05")->input3, QString("KL:03:05"));
        QVERIFY(logged(p, "van functie KL:00:05 ingangsfunctie gewijzigd naar KL:03:05."));
    }

    void inputFunctionRefusedAndFailed()
    {
        Panel p;
        QVERIFY2(p.prepare("QM8A", "5.00", 1), qPrintable(p.rig.error));
        *p.rig.frame()->GetSubsystemConfig(0) = bits({{0, {0}}});
        p.open();
        // A menu page and nothing typed: there is nothing to write.
        openInputFunctions(p, "KL:00:07", 3, {kExit, "Maak leeg", "KL", ""}, 1); // no such function
        // The first field holds the exit label at this point. ENTER must not take it for an
        // address, so it beeps and sends nothing.
        p.panel->OnEnter();
        QCOMPARE(p.rig.takeBeeps(), 1);
        QVERIFY(p.requests->take().isEmpty());
        // A failed write beeps; the menu comes back and the function is read all the same.
        p.panel->display() = p.shown();
        // Puts an address where the menu label stood, with the same missing function KL:00:07
        // still on display, so that this time ENTER does write.
        p.panel->display().veld = {"KL:00:01", "", "", ""};
        p.panel->ShowTexts();
        p.panel->OnEnter();
        QCOMPARE(p.requests->take(), (QStringList{"1/16 00KL:00:07", "2/242 00KL:00:07"}));
        QCOMPARE(p.rig.takeBeeps(), 2); // the write and the read back
        QCOMPARE(p.s().menuActive, 1);
        QCOMPARE(p.shown().veld[1], QString("Maak leeg"));
        QVERIFY(!p.rig.log().contains("ingangsfunctie"));
    }
    void blockChoice_data()
    {
        // The request is the same for blocking and unblocking, 4/4 or 4/8 by line. It does not
        // show which of the two was asked, so the case also looks at the controller's own flag
        // after each press.
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("logged");
        QTest::newRow("line 3") << 3 << "4/4"
                                << "KL:00:05";
        QTest::newRow("line 4 in the line-4 notation") << 4 << "4/8"
                                                       << "KL:00-05";
    }
    void blockChoice()
    {
        QFETCH(int, line);
        QFETCH(QString, request);
        QFETCH(QString, logged);
        Panel p;
        QVERIFY2(p.start("QM8A", "5.00"), qPrintable(p.rig.error));
        p.rig.frame()->GetSetup()->m_KeepShadowCurrent = 1;
        p.rig.set("KL:00:05", "GEWENST", "20", "21");
        const long kl = shadowRow(p, 1, "KL:00", 5, {"", "", "GEWENST", "20", "21", "", ""}, 0x0C);
        openBlockChoice(p, "KL:00:05", line, "20", "21");
        // Has to be a reference to the displayed line: it is compared after each key, going from
        // 20 to 20B and back, and a copy would stay at 20.
        const QString& shownValue = line == 3 ? p.shown().value3Line : p.shown().value4Line;
        // Fetches the function anew at each call, so it gives the controller's state at that
        // moment.
        const auto blocked = [&] {
            const auto f = p.rig.get("KL:00:05");
            return line == 3 ? f->blocked3 : f->blocked4;
        };
        p.panel->OnVeld2();
        QCOMPARE(p.rig.takeBeeps(), 0);
        QCOMPARE(p.requests->take(), QStringList{request});
        QVERIFY(blocked());
        QCOMPARE(shownValue, QString(line == 3 ? "20B" : "21B"));
        // The global qualifier is needed because the column variable fetched above has the same
        // name and hides the function.
        QVERIFY(::logged(p, "functie " + logged + " geblokkeerd."));
        QVariantList row = shadow(p, kl, 5);
        QCOMPARE(row.value(line == 3 ? 0 : 1).toString(), QString(line == 3 ? "20B" : "21B"));
        QCOMPARE(row.value(4).toInt(), line == 3 ? 0x08 : 0x04);
        // Blocked already: a second press beeps and sends nothing.
        p.panel->OnVeld2();
        QCOMPARE(p.rig.takeBeeps(), 1);
        QVERIFY(p.requests->take().isEmpty());
        // The tick shows the controller's value, with its B.
        p.panel->OnTimer();
        QCOMPARE(shownValue, QString(line == 3 ? "20B" : "21B"));
        // Drops the requests the timer made, so the next list contains only the unblock.
        p.requests->take();
        p.panel->OnVeld3();
        QCOMPARE(p.rig.takeBeeps(), 0);
        QCOMPARE(p.requests->take(), QStringList{request});
        QVERIFY(!blocked());
        QCOMPARE(shownValue, QString(line == 3 ? "20" : "21"));
        QVERIFY(::logged(p, "functie " + logged + " gedeblokkeerd."));
        row = shadow(p, kl, 5);
        QCOMPARE(row.value(line == 3 ? 0 : 1).toString(), QString(line == 3 ? "20" : "21"));
        p.panel->OnVeld3();
        QCOMPARE(p.rig.takeBeeps(), 1);
        QVERIFY(p.requests->take().isEmpty());
        QCOMPARE(p.s().screen, BlockChoiceScreen);
        QCOMPARE(p.shown().veld[1], QString("Blokkeer"));
    }

    void blockChoiceOnChosenSubsystem_data()
    {
        // At 4.40 the display has the plain address and the subsystem comes from the selection
        // around the request. At 5.00 the address names it and one request is enough. The log
        // repeats the address as displayed in both cases.
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("4.40, through the selection")
            << "4.40"
            << "KL:00:05" << QStringList{"15/3", "4/4", "16/0"};
        QTest::newRow("5.00, by its address") << "5.00"
                                              << "03KL:00:05" << QStringList{"4/4"};
    }
    void blockChoiceOnChosenSubsystem()
    {
        QFETCH(QString, version);
        QFETCH(QString, address);
        QFETCH(QStringList, requests);
        Panel p;
        QVERIFY2(p.start("QM8A", version, 3), qPrintable(p.rig.error));
        p.rig.frame()->GetSetup()->m_KeepShadowCurrent = 1;
        p.rig.set("KL:00:05", "EEN", "10");
        p.rig.set("03KL:00:05", "DRIE", "30");
        const long three = shadowRow(p, 3, "KL:00", 5, {"", "", "DRIE", "30", "", "", ""});
        const long one = shadowRow(p, 1, "KL:00", 5, {"", "", "EEN", "10", "", "", ""});
        p.s().currentSubsystem = 3;
        openBlockChoice(p, address, 3, "30");
        p.panel->OnVeld2();
        QCOMPARE(p.rig.takeBeeps(), 0);
        QCOMPARE(p.requests->take(), requests);
        // Both controllers' functions and both shadow rows are checked, since KL:00:05 exists in
        // subsystem 1 as well and must not be blocked there.
        QVERIFY(p.rig.get("03KL:00:05")->blocked3);
        QVERIFY(!p.rig.get("KL:00:05")->blocked3);
        QCOMPARE(shadow(p, three, 5).value(0).toString(), QString("30B"));
        QCOMPARE(shadow(p, one, 5).value(0).toString(), QString("10"));
        QVERIFY(logged(p, "functie " + address + " geblokkeerd."));
    }

    void blockChoiceEdges()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "5.00"), qPrintable(p.rig.error));
        // A B for another reason counts as the marker: block beeps, unblock drops the last letter.
        p.rig.set("KL:00:06", "STAND", "Bezet");
        openBlockChoice(p, "KL:00:06", 3, "Bezet");
        p.panel->OnVeld2();
        QCOMPARE(p.rig.takeBeeps(), 1);
        QVERIFY(p.requests->take().isEmpty());
        p.panel->OnVeld3();
        QCOMPARE(p.rig.takeBeeps(), 0);
        QCOMPARE(p.requests->take(), QStringList{"4/4"});
        QCOMPARE(p.shown().value3Line, QString("Beze"));
        // A block the controller refuses beeps; nothing is logged.
        openBlockChoice(p, "KL:00:07", 3, "20"); // the controller has no such function
        p.panel->OnVeld2();
        QCOMPARE(p.requests->take(), QStringList{"4/4"});
        QCOMPARE(p.rig.takeBeeps(), 1);
        QCOMPARE(p.shown().value3Line, QString("20"));
        // The successful unblock above has logged gedeblokkeerd, which does not contain this text,
        // so the check concerns the refused block alone.
        QVERIFY(!p.rig.log().contains(" geblokkeerd."));
    }

    void clearInputFunction_data()
    {
        // Clearing reads back just the bit it wrote, 32 or 16, where ENTER reads the full 242.
        // Below 2.00 the list holds lines of console text instead of number pairs, and their order
        // is compared too.
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QString>("logged");
        QTest::newRow("line 4 from 5.00")
            << "5.00" << 4 << "Maak leeg" << QStringList{"1/32 00KL:00:05", "2/32 00KL:00:05"}
            << "KL:00-05";
        QTest::newRow("line 4 over the console, below 2.00")
            << "1.90" << 4 << "  Clear   "
            << QStringList{"KL:00:05#", "C:4", "?@", "KL:00:05#", "F:", "I:", "KL:00:05#"}
            << "KL:00-05";
        QTest::newRow("line 3 below 5.00")
            << "4.40" << 3 << "  Clear   " << QStringList{"1/16 00KL:00:05", "2/16 00KL:00:05"}
            << "KL:00:05";
    }
    void clearInputFunction()
    {
        QFETCH(QString, version);
        QFETCH(int, line);
        QFETCH(QString, label);
        QFETCH(QStringList, requests);
        QFETCH(QString, logged);
        Panel p;
        QVERIFY2(p.start("QM8A", version), qPrintable(p.rig.error));
        p.rig.frame()->GetSetup()->m_KeepShadowCurrent = 1;
        const long kl = withInputs(p);
        openInputFunctions(p, "KL:00:05", line, {kExit, label, "    KL    ", "    KE    "}, 1);
        // The controller gets half a second before the input function is read back.
        const double scale = platform::Clock::scale();
        // Scale 1.0 makes the panel's wait last its real time, so that it can be measured with a
        // clock that does not follow the scale.
        platform::Clock::setScale(1.0);
        QElapsedTimer clock;
        clock.start();
        p.panel->OnVeld2();
        const qint64 took = clock.elapsed();
        // Restored before the first check, because a failing check returns from the case at once
        // and would leave the changed scale to the cases after it.
        platform::Clock::setScale(scale);
        QVERIFY2(took >= 500, qPrintable(QString::number(took)));
        QCOMPARE(p.rig.takeBeeps(), 0);
        QCOMPARE(p.requests->take(), requests);
        const auto after = p.rig.get("KL:00:05");
        QCOMPARE(line == 3 ? after->input3 : after->input4, QString());
        QCOMPARE(line == 3 ? after->input4 : after->input3,
                 QString(line == 3 ? "KL:00:02" : "KL:00:01"));
        QVERIFY(::logged(p, "van functie " + logged + " ingangsfunctie gewist."));
        QCOMPARE(line == 3 ? p.shown().value3Line : p.shown().value4Line, QString());
        QCOMPARE(line == 3 ? p.shown().value4Line : p.shown().value3Line,
                 QString(line == 3 ? "KL:00:02" : "KL:00:01"));
        QCOMPARE(p.s().screen, InputFunctionScreen);
        const QVariantList row = shadow(p, kl, 5);
        // The shadow file records a cleared input function as a question mark, while the
        // controller and the display have it empty. The changed bit of that line is cleared as
        // after any other write.
        QCOMPARE(row.value(line == 3 ? 2 : 3).toString(), QString("?"));
        QCOMPARE(row.value(4).toInt(), line == 3 ? 0x20 : 0x10);
    }

    void clearInputFunctionEdges()
    {
        Panel p;
        QVERIFY2(p.start("QM8A", "5.00"), qPrintable(p.rig.error));
        // Nothing shown, nothing to clear.
        openInputFunctions(p, "", 3, {kExit, "Maak leeg", "    KL    ", ""}, 1);
        // Without an address the key does nothing at all, not even a beep, unlike ENTER with
        // nothing to write.
        p.panel->OnVeld2();
        QCOMPARE(p.rig.takeBeeps(), 0);
        QVERIFY(p.requests->take().isEmpty());
        // A clear the controller refuses beeps and is not logged; the read back still comes.
        p.panel->display() = p.shown();
        p.panel->display().addressLine = "KL:00:07"; // the controller has no such function
        p.panel->ShowTexts();
        p.panel->OnVeld2();
        QCOMPARE(p.requests->take(), (QStringList{"1/16 00KL:00:07", "2/16 00KL:00:07"}));
        // One beep for the two requests together, where ENTER on the same missing function gives
        // two.
        QCOMPARE(p.rig.takeBeeps(), 1);
        QVERIFY(!p.rig.log().contains("gewist"));
    }
};

// Supplies main() and runs the slots above. The generated moc file is included after it because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestDispQM8AWrites)
#include "tst_dispqm8awrites.moc"
