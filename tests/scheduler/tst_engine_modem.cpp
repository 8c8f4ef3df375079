// The scheduler's engine on a serial line: a direct cable and a Hayes modem on the simulator's
// pseudo-terminal, the modem's result codes, the dial-up devices (Sorvane, Fenlask, Seralo), the
// hang-up and a carrier lost in the middle of a fetch.
#include "EngineRig.h"

#include "simulator/FenlaskDevice.h"
#include "simulator/HayesModem.h"
#include "simulator/SeraloDevice.h"
#include "simulator/SorvaneDevice.h"

#include <QApplication>
#include <ctime>

using engine_rig::Options;
using engine_rig::Rig;
using engine_rig::inputs;
using engine_rig::records;
using scheduler::SchedulerEngine;
using sim::HayesModem;
using sim::Simulator;
using E = SchedulerEngine;

namespace {

// Options for a rig behind the simulated modem. The fill function can change the installation's
// record, for example to name a dial-up device; without one the rig's own values stay.
Options modem(const std::function<void(datastore::Orvelix_db&)>& fill = {})
{
    Options o;
    o.transport = Simulator::Transport::Pty;
    o.modem = true;
    o.fill = fill;
    return o;
}

// Sets what the modem sends back when it is dialled. It is called after rig.start() and before
// rig.open(), as the dial is part of the item. An empty {} as answer gives the default one with
// just the delay changed.
void answer(Rig& rig, HayesModem::DialAnswer a)
{
    // Long enough on the scaled clock for the result to come after the dial's drain.
    a.delayMs = 15000;
    rig.simulator->withModem([&](HayesModem& m) { m.setDialAnswer(a); });
}

// The list is copied inside the callback, so the tests compare a copy of their own and not the
// modem's list.
QStringList modemCommands(Rig& rig)
{
    QStringList out;
    rig.simulator->withModem([&](HayesModem& m) { out = m.commands(); });
    return out;
}

} // namespace

// The first three tests call functions of the engine directly and need no database or rig. The
// others run one agenda item over the pseudo-terminal and compare the log, the modem's commands,
// the states passed and the tries counted in the row.
class TestEngineModem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dialResult_data();
    void dialResult();
    void pollBudget_data();
    void pollBudget();
    void portOfInitString_data();
    void portOfInitString();
    void directCable_data();
    void directCable();
    void resultCodes_data();
    void resultCodes();
    void noAnswer_data();
    void noAnswer();
    void sorvane();
    void sorvaneSilent();
    void sorvaneShortPort();
    void fenlask();
    void seralo_data();
    void seralo();
    void seraloThatNeverSwitches();
    void carrierLostMidFetch();

private:
    DatabaseFixture m_fixture;
};

// Each row gives a modem's result code, the init string, and what must come out: connected or not,
// the id of the failure text, and the line speed. A failure id of 0 goes with a connection. A
// refused code leaves the speed at 9600, the value the test puts in.
void TestEngineModem::dialResult_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("init");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("failure");
    // The column is a long to match the variable DialResult changes. Qt Test checks the type of
    // each value in a row, hence the L after the numbers.
    QTest::addColumn<long>("speed");
    QTest::newRow("0") << 0 << "X4" << false << 63039 << 9600L;
    // Code 1 depends on the init string: with X4 or X1 in it the speed becomes 300, without an X
    // setting it stays as it was.
    QTest::newRow("1 X4") << 1 << "X4" << true << 0 << 300L;
    QTest::newRow("1 X1") << 1 << "ATX1" << true << 0 << 300L;
    QTest::newRow("1 plain") << 1 << "&C1" << true << 0 << 9600L;
    // Codes 2, 3, 4, 6 and 7 each have a failure text of their own. The codes that mean nothing to
    // the engine, such as 8 and 9, share 63582.
    QTest::newRow("2") << 2 << "" << false << 63033 << 9600L;
    QTest::newRow("3") << 3 << "" << false << 63037 << 9600L;
    QTest::newRow("4") << 4 << "" << false << 63036 << 9600L;
    QTest::newRow("5") << 5 << "" << true << 0 << 1200L;
    QTest::newRow("6") << 6 << "" << false << 63034 << 9600L;
    QTest::newRow("7") << 7 << "" << false << 63035 << 9600L;
    QTest::newRow("8") << 8 << "" << false << 63582 << 9600L;
    QTest::newRow("9") << 9 << "" << false << 63582 << 9600L;
    QTest::newRow("10") << 10 << "" << true << 0 << 2400L;
    QTest::newRow("11") << 11 << "" << true << 0 << 4800L;
    QTest::newRow("12") << 12 << "" << true << 0 << 9600L;
    // An unknown code in the midst of known ones: 12 and 14 connect, 13 must not, so a simple
    // range test would not do.
    QTest::newRow("13") << 13 << "" << false << 63582 << 9600L;
    QTest::newRow("14") << 14 << "" << true << 0 << 12000L;
    QTest::newRow("15") << 15 << "" << true << 0 << 14400L;
    QTest::newRow("16") << 16 << "" << true << 0 << 19200L;
    QTest::newRow("17") << 17 << "" << true << 0 << 38400L;
    QTest::newRow("18") << 18 << "" << true << 0 << 57600L;
    QTest::newRow("19") << 19 << "" << true << 0 << 115200L;
    // Code 20 counts as a connection and leaves the speed at 9600.
    QTest::newRow("20") << 20 << "" << true << 0 << 9600L;
    QTest::newRow("58") << 58 << "" << true << 0 << 9600L;
    QTest::newRow("59") << 59 << "" << true << 0 << 16800L;
    QTest::newRow("60") << 60 << "" << true << 0 << 9600L;
    // From here to code 64 each code adds 2400: 21600, 24000, 26400 and 28800.
    QTest::newRow("61") << 61 << "" << true << 0 << 21600L;
    QTest::newRow("62") << 62 << "" << true << 0 << 24000L;
    QTest::newRow("63") << 63 << "" << true << 0 << 26400L;
    QTest::newRow("64") << 64 << "" << true << 0 << 28800L;
    QTest::newRow("65") << 65 << "" << false << 63582 << 9600L;
    QTest::newRow("66") << 66 << "" << true << 0 << 9600L;
    QTest::newRow("68") << 68 << "" << false << 63582 << 9600L;
    QTest::newRow("71") << 71 << "" << false << 63582 << 9600L;
    QTest::newRow("77") << 77 << "" << true << 0 << 9600L;
    QTest::newRow("81") << 81 << "" << true << 0 << 9600L;
    QTest::newRow("83") << 83 << "" << false << 63582 << 9600L;
    QTest::newRow("84") << 84 << "" << true << 0 << 33600L;
    QTest::newRow("90") << 90 << "" << false << 63582 << 9600L;
    QTest::newRow("91") << 91 << "" << true << 0 << 31200L;
    QTest::newRow("131") << 131 << "" << false << 63582 << 9600L;
    QTest::newRow("132") << 132 << "" << true << 0 << 9600L;
    // The codes 164 and 178 lie just outside a block of known codes and are refused. The rows
    // inside it fit steps of 2000 per code: 165 gives 32000, 171 is six further and gives 44000,
    // 177 is twelve further and gives 56000.
    QTest::newRow("164") << 164 << "" << false << 63582 << 9600L;
    QTest::newRow("165") << 165 << "" << true << 0 << 32000L;
    QTest::newRow("171") << 171 << "" << true << 0 << 44000L;
    QTest::newRow("177") << 177 << "" << true << 0 << 56000L;
    QTest::newRow("178") << 178 << "" << false << 63582 << 9600L;
    QTest::newRow("999") << 999 << "" << false << 63582 << 9600L;
}

// The speed goes in by pointer, so the caller keeps its own value when a code brings no speed.
void TestEngineModem::dialResult()
{
    QFETCH(int, code);
    QFETCH(QString, init);
    QFETCH(bool, connected);
    QFETCH(int, failure);
    QFETCH(long, speed);
    long baud = 9600;
    const E::DialOutcome o = E::DialResult(code, init, &baud);
    QCOMPARE(o.connected, connected);
    QCOMPARE(int(o.failureId), failure);
    QCOMPARE(baud, speed);
}

// The expected counts fit S7 times 0.65, rounded down: 60 gives 39, 31 gives 20.15 and so 20, 120
// gives 78. Without S7 the count is the same as for S7=30, 19.5 and so 19. S7 is found at the
// start of the string as well as after other settings.
void TestEngineModem::pollBudget_data()
{
    QTest::addColumn<QString>("init");
    QTest::addColumn<int>("polls");
    QTest::newRow("none") << "X4" << 19;
    QTest::newRow("S7=60") << "X4S7=60" << 39;
    QTest::newRow("S7=30") << "S7=30X4" << 19;
    QTest::newRow("S7=31") << "S7=31" << 20;
    QTest::newRow("S7=120") << "S7=120" << 78;
}

void TestEngineModem::pollBudget()
{
    QFETCH(QString, init);
    QFETCH(int, polls);
    // The second argument is the same in each row, so the differences come from the init string
    // alone.
    QCOMPARE(E::DialPollBudget(init, 25), polls);
}

// An init string that starts with a port name chooses the port. A number of 0, no number, or an
// empty string gives the port passed as second argument. At most three digits are read, so COM1000
// becomes COM100; text after the number is ignored.
void TestEngineModem::portOfInitString_data()
{
    QTest::addColumn<QString>("init");
    QTest::addColumn<QString>("port");
    QTest::newRow("COM12") << "COM12" << "COM12";
    QTest::newRow("COM3 with more") << "COM3 x" << "COM3";
    QTest::newRow("COM0") << "COM0" << "COM1";
    QTest::newRow("COMX") << "COMX" << "COM1";
    QTest::newRow("empty") << "" << "COM1";
    QTest::newRow("COM1000") << "COM1000" << "COM100";
}

void TestEngineModem::portOfInitString()
{
    QFETCH(QString, init);
    QFETCH(QString, port);
    QCOMPARE(E::PortOfInitString(init, "COM1"), port);
}

// The pane shows the port that was chosen with its speed and line settings. COM0 is no usable
// port, so it ends as COM1, as in portOfInitString.
void TestEngineModem::directCable_data()
{
    QTest::addColumn<QString>("init");
    QTest::addColumn<QString>("pane");
    QTest::newRow("direct port") << "" << "Vorozi COM1 9600 8E1";
    QTest::newRow("COM12") << "COM12" << "Vorozi COM12 9600 8E1";
    QTest::newRow("COM0") << "COM0" << "Vorozi COM1 9600 8E1";
}

// Runs an item over the cable and checks the order of states, so that no dial or hang-up slips in
// between.
void TestEngineModem::directCable()
{
    QFETCH(QString, init);
    QFETCH(QString, pane);
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    Options o;
    o.transport = Simulator::Transport::Pty;
    o.scale = 0.5;
    // A filled-in number does not make a direct cable dial.
    o.fill = [&](datastore::Orvelix_db& i) {
        i.m_Initialisatiestring = init;
        i.m_Modemnummer = "0201234567";
    };
    QVERIFY2(rig.start(o), qPrintable(rig.error()));
    const long id = rig.addItem(QString(), "1,");
    rig.open();
    QString seen;
    QVERIFY(rig.runItem(60000, [&] {
        // The pane is filled only while the line is open and is empty again at the end, so the
        // first text seen during the run is kept for comparison.
        if (seen.isEmpty())
            seen = rig.statusBar.GetPaneText(2);
    }));
    QCOMPARE(seen, pane);
    QCOMPARE(rig.statusBar.GetPaneText(2), QString());
    QCOMPARE(rig.item(id).herhalingen, 0);
    const QList<int>& states = rig.engine().StatesOfItem();
    // The first six states go from opening the line straight to the version question, without a
    // dial or a password in between.
    QCOMPARE(states.mid(0, 6), QList<int>({E::kStartItem, E::kOpenLine, E::kPortSettings, E::kPortTimeouts,
                                          E::kVersion, E::kFirmwareCheck}));
    QVERIFY(states.contains(E::kResetPassword));
    // The item ends directly after the password is reset. On a modem the escape and hang-up states
    // would stand between the two.
    QCOMPARE(states.indexOf(E::kEndItem), states.indexOf(E::kResetPassword) + 1);
    quint32 baud = 0;
    platform::SerialPort::Parity parity{};
    int stop = 0, data = 0;
    // Read from the pseudo-terminal itself, so the speed compared is the one really set on the
    // line and not just the one shown in the pane.
    QVERIFY(rig.simulator->lineSettings(&baud, &parity, &stop, &data));
    QCOMPARE(baud, 9600u);
}

// The line is what the modem sends back as it stands, connects tells whether the simulated
// connection then comes up, and lines is the log that must remain when the fixed start and end
// lines are taken out.
void TestEngineModem::resultCodes_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("connects");
    QTest::addColumn<QStringList>("lines");
    // The rig's init string is X4, as the ATX4 command in the test shows, so a bare 1 means 300
    // bps here.
    QTest::newRow("1 in X4") << QByteArray("1") << true << QStringList({"Modemverbinding op 300 bps (1)."});
    QTest::newRow("12") << QByteArray("12") << true << QStringList({"Modemverbinding op 9600 bps (12)."});
    QTest::newRow("132") << QByteArray("132") << true << QStringList({"Modemverbinding op 9600 bps (132)."});
    QTest::newRow("17") << QByteArray("17") << true << QStringList({"Modemverbinding op 38400 bps (17)."});
    QTest::newRow("177") << QByteArray("177") << true << QStringList({"Modemverbinding op 56000 bps (177)."});
    QTest::newRow("7 busy") << QByteArray("7") << false << QStringList({"Telefoonlijn is bezet."});
    QTest::newRow("3") << QByteArray("3") << false
                       << QStringList({"Geen carrier ontvangen. Zit telefoonsnoer erin ?."});
    QTest::newRow("8") << QByteArray("8") << false
                       << QStringList({"Op 9600 bps, onbekende resultaatcode (8) van modem ontvangen."});
    // Four characters are too long for a result code. The length is reported first, then the code
    // is still looked up and refused as unknown.
    QTest::newRow("1234") << QByteArray("1234") << false
                          << QStringList({"Lengte van ontvangen resultaatcode (1234) is incorrect.",
                                          "Op 9600 bps, onbekende resultaatcode (1234) van modem ontvangen."});
    // A word where a number is expected. The simulated line does come up, but the test expects a
    // failed try and no hang-up, as the log does not report a connection.
    QTest::newRow("CONNECT") << QByteArray("CONNECT") << true
                             << QStringList({"Lengte van ontvangen resultaatcode (CONNECT) is incorrect.",
                                             "Onverwacht OK melding van modem ontvangen"});
}

// Plays one result line to the engine and checks the whole log, the count of tries and what was
// sent to the modem afterwards.
void TestEngineModem::resultCodes()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, connects);
    QFETCH(QStringList, lines);
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(rig.start(modem()), qPrintable(rig.error()));
    HayesModem::DialAnswer a;
    // Raw sends the text as given, so rows can hold lines a real modem would not send.
    a.kind = HayesModem::DialAnswer::Raw;
    a.text = line;
    a.connects = connects;
    answer(rig, a);
    const long id = rig.addItem(QString(), "1,");
    rig.open();
    QVERIFY(rig.runItem());
    QStringList log = rig.logLines();
    // These three lines belong to each run. With them removed, the rest can be compared as a
    // whole, so an extra or misplaced line fails too.
    log.removeAll("Vorozi opgestart.");
    log.removeAll("Start agendapunt.");
    log.removeAll("Einde agendapunt");
    QCOMPARE(log, lines);
    // Taken from the expected log and not from connects, since the CONNECT row has a line that
    // comes up without the engine accepting it.
    const bool up = lines.first().startsWith("Modemverbinding op");
    QCOMPARE(rig.item(id).herhalingen, up ? 0 : 1);
    const QStringList commands = modemCommands(rig);
    // ATE0V0 switches the echo off and makes the modem answer with numbers instead of words, which
    // is why the result codes are digits. It has to come before the dial.
    QCOMPARE(commands.mid(0, 4), QStringList({"AT&F", "ATE0V0", "ATX4", "ATDT0201234567"}));
    // A connected modem is hung up: escape, ATH0, DTR; a failed dial sends nothing more.
    QCOMPARE(commands.contains("ATH0"), up);
    QCOMPARE(rig.engine().StatesOfItem().contains(E::kHangUpDtr), up);
}

// A modem that sends nothing and one that sends just line ends must come to the same result: an
// empty line is no answer.
void TestEngineModem::noAnswer_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("silent") << int(HayesModem::DialAnswer::Silent);
    QTest::newRow("empty lines") << int(HayesModem::DialAnswer::EmptyLines);
}

void TestEngineModem::noAnswer()
{
    QFETCH(int, kind);
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(rig.start(modem()), qPrintable(rig.error()));
    HayesModem::DialAnswer a;
    a.kind = HayesModem::DialAnswer::Kind(kind);
    // A thousand empty lines at 20 ms make 20 s of them on the modem's clock, so they keep coming
    // while the engine counts its polls. The dial must still end.
    a.repeat = 1000;
    a.gapMs = 20;
    answer(rig, a);
    const long id = rig.addItem(QString(), "1,");
    rig.open();
    QVERIFY(rig.runItem(120000));
    // The engine gives up by itself once its polls are used; this line is its message for that.
    QVERIFY(rig.logLines().contains("Hoorn wordt niet van de haak genomen (installatie 7)."));
    QCOMPARE(rig.item(id).herhalingen, 1);
}

void TestEngineModem::sorvane()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    // The device is shared between the test and the controller, so that the test can still ask for
    // the words it received after the run.
    auto device = std::make_shared<sim::SorvaneDevice>(sim::SorvaneDevice::Options{});
    Options o = modem([](datastore::Orvelix_db& i) {
        i.m_TypeModemKiezer = "Sorvane";
        i.m_SorvaneWachtwoord = "1234";
        i.m_SorvanePoort = "rs2";
    });
    // The handler is added through the setup function, which the rig calls when it starts, so the
    // device is there before the first byte is sent.
    o.setup = [&](sim::ControllerSim& c) { c.addHandler(device); };
    QVERIFY2(rig.start(o), qPrintable(rig.error()));
    answer(rig, {});
    const long id = rig.addItem(QString(), "1,");
    rig.open();
    QVERIFY(rig.runItem(120000));
    QCOMPARE(rig.item(id).herhalingen, 0);
    QList<QByteArray> words;
    // The words are fetched through the controller and copied, then compared outside the callback.
    rig.simulator->withController([&](sim::ControllerSim&) { words = device->words(); });
    // The log-in, then at the end "stop" and "code" until the fifth "CODE?".
    QCOMPARE(words, QList<QByteArray>({"code", "1234", "rs2", "stop", "code", "code", "code", "code", "code"}));
    // After the device has been logged out, the modem still has to be hung up with its own
    // command.
    QVERIFY(modemCommands(rig).contains("ATH0"));
    // The reporter's password never reaches the log.
    QVERIFY(!rig.logLines().join('\n').contains("1234"));
}

// The device leaves the first four lines it receives unanswered. The engine repeats its first word
// and does not go on to the password, because it has had no question for it.
void TestEngineModem::sorvaneSilent()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    sim::SorvaneDevice::Options so;
    so.silentLines = {1, 2, 3, 4};
    auto device = std::make_shared<sim::SorvaneDevice>(so);
    Options o = modem([](datastore::Orvelix_db& i) {
        i.m_TypeModemKiezer = "Sorvane";
        i.m_SorvaneWachtwoord = "1234";
        i.m_SorvanePoort = "rs2";
    });
    o.setup = [&](sim::ControllerSim& c) { c.addHandler(device); };
    QVERIFY2(rig.start(o), qPrintable(rig.error()));
    answer(rig, {});
    const long id = rig.addItem(QString(), "1,");
    rig.open();
    QVERIFY(rig.runItem(120000));
    QList<QByteArray> words;
    rig.simulator->withController([&](sim::ControllerSim&) { words = device->words(); });
    // Four sends of an unanswered word, then the hang-up.
    QCOMPARE(words, QList<QByteArray>({"code", "code", "code", "code"}));
    QCOMPARE(rig.item(id).herhalingen, 1);
    QVERIFY(modemCommands(rig).contains("ATH0"));
    // The modem itself was connected, so a failed log-in must still go through the escape and the
    // hang-up; otherwise the telephone line would stay open.
    QVERIFY(rig.engine().StatesOfItem().contains(E::kEscape));
}

// A port name of two characters, where the successful test has three, is refused before it is
// sent: the device sees the first word and the password, but no port.
void TestEngineModem::sorvaneShortPort()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    auto device = std::make_shared<sim::SorvaneDevice>(sim::SorvaneDevice::Options{});
    Options o = modem([](datastore::Orvelix_db& i) {
        i.m_TypeModemKiezer = "Sorvane";
        i.m_SorvaneWachtwoord = "1234";
        i.m_SorvanePoort = "rs";
    });
    o.setup = [&](sim::ControllerSim& c) { c.addHandler(device); };
    QVERIFY2(rig.start(o), qPrintable(rig.error()));
    answer(rig, {});
    const long id = rig.addItem(QString(), "1,");
    rig.open();
    QVERIFY(rig.runItem(120000));
    QList<QByteArray> words;
    rig.simulator->withController([&](sim::ControllerSim&) { words = device->words(); });
    QCOMPARE(words, QList<QByteArray>({"code", "1234"}));
    QVERIFY(rig.logLines().contains("Selecteren van Sorvanepoort mislukt."));
    QCOMPARE(rig.item(id).herhalingen, 1);
    // The refusal comes after the connection was made, so the modem must be hung up here as well.
    QVERIFY(modemCommands(rig).contains("ATH0"));
}

// The controller's answers can reach the engine only once the device passes the data on, so the
// test asks for both the success of the item and the device's own state.
void TestEngineModem::fenlask()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    auto device = std::make_shared<sim::FenlaskDevice>();
    Options o = modem([](datastore::Orvelix_db& i) { i.m_TypeModemKiezer = "Fenlask"; });
    o.setup = [&](sim::ControllerSim& c) { c.addHandler(device); };
    QVERIFY2(rig.start(o), qPrintable(rig.error()));
    answer(rig, {});
    const long id = rig.addItem(QString(), "1,");
    rig.open();
    QVERIFY(rig.runItem(120000));
    QCOMPARE(rig.item(id).herhalingen, 0);
    bool passing = false;
    rig.simulator->withController([&](sim::ControllerSim&) { passing = device->passing(); });
    QVERIFY(passing);
    // Shows that the engine took the step meant for this device and did not reach the controller
    // some other way.
    QVERIFY(rig.engine().StatesOfItem().contains(E::kFenlask));
}

// The order of log-in depends on whether the device has a password. With one, the password state
// comes before the console; without one, the console comes first and the password state follows.
void TestEngineModem::seralo_data()
{
    QTest::addColumn<QString>("seraloPassword");
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("with a Seralo password")
        << "4321" << QList<int>({E::kDialResult, E::kPassword, E::kSeraloConsole, E::kVersion, E::kFirmwareCheck});
    QTest::newRow("without") << ""
                             << QList<int>({E::kDialResult, E::kSeraloConsole, E::kPassword, E::kVersion,
                                            E::kFirmwareCheck});
}

void TestEngineModem::seralo()
{
    QFETCH(QString, seraloPassword);
    QFETCH(QList<int>, order);
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    sim::SeraloDevice::Options so;
    so.inFront = false; // the modem reaches the Seralo itself first
    so.password = seraloPassword;
    auto device = std::make_shared<sim::SeraloDevice>(so);
    Options o = modem([&](datastore::Orvelix_db& i) {
        i.m_TypeModemKiezer = "Seralo";
        // The Seralo has no password field of its own in the record: the field named after the
        // Sorvane serves for it too.
        i.m_SorvaneWachtwoord = seraloPassword;
    });
    o.setup = [&](sim::ControllerSim& c) { c.addHandler(device); };
    QVERIFY2(rig.start(o), qPrintable(rig.error()));
    answer(rig, {});
    const long id = rig.addItem(QString(), "1,");
    rig.open();
    QVERIFY(rig.runItem(120000));
    const QList<int>& states = rig.engine().StatesOfItem();
    const qsizetype at = states.indexOf(E::kDialResult);
    // Compares an unbroken run of states from the dial result on, so a state too many in between
    // fails as well as a wrong order.
    QCOMPARE(states.mid(at, order.size()), order);
    QCOMPARE(rig.item(id).herhalingen, 0);
}

void TestEngineModem::seraloThatNeverSwitches()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    sim::SeraloDevice::Options so;
    so.inFront = false;
    // The device accepts the connection but stays in its command mode, so the data never reaches
    // the controller.
    so.staysInCommandMode = true;
    auto device = std::make_shared<sim::SeraloDevice>(so);
    Options o = modem([&](datastore::Orvelix_db& i) { i.m_TypeModemKiezer = "Seralo"; });
    o.setup = [&](sim::ControllerSim& c) { c.addHandler(device); };
    QVERIFY2(rig.start(o), qPrintable(rig.error()));
    answer(rig, {});
    const long id = rig.addItem(QString(), "1,");
    rig.open();
    QVERIFY(rig.runItem(120000));
    QVERIFY(rig.logLines().contains("In transparante-mode zetten van Brixor Searlo is mislukt."));
    // The console state is entered four times before the engine gives up, so a device that does
    // not switch cannot hold the item forever.
    QCOMPARE(rig.engine().StatesOfItem().count(E::kSeraloConsole), 4);
    QCOMPARE(rig.item(id).herhalingen, 1);
}

// The line is dropped while a logger is being read. The item must end as a failed try without a
// hang-up, and rows already stored must not stay locked.
void TestEngineModem::carrierLostMidFetch()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(rig.start(modem()), qPrintable(rig.error()));
    answer(rig, {});
    sim::TrendLoggers::fillInputs(rig.simulator->store(), "01RP:01", inputs({{0, "01AI:00:01"}}));
    // Three hundred records make the fetch long enough for the line to drop while it is still
    // going on.
    rig.loggers->setRecords(1, records(300));
    const long id = rig.addItem();
    rig.open();
    bool dropped = false;
    QVERIFY(rig.runItem(120000, [&] {
        // The line drops once the engine is reading records and at least one row is in the table,
        // so the fetch is truly halfway. The table is queried only when the first two tests pass.
        if (!dropped && rig.engine().State() == E::kLoggerRecord && !rig.plots().isEmpty()) {
            rig.simulator->dropLine();
            dropped = true;
        }
    }));
    QVERIFY(dropped);
    QVERIFY(rig.logLines().contains("Modemverbinding is weggevallen."));
    // With the carrier gone there is nothing to hang up, so the command must not be sent.
    QVERIFY(!modemCommands(rig).contains("ATH0"));
    const QList<int>& states = rig.engine().StatesOfItem();
    // The last states go from the record straight to the end of the item and the rescheduling,
    // with no escape or hang-up in between.
    QCOMPARE(states.mid(states.size() - 3), QList<int>({E::kLoggerRecord, E::kEndItem, E::kReschedule}));
    QCOMPARE(rig.item(id).herhalingen, 1);
    // Nothing stays open: the [Plots] rows stored so far can be removed at once.
    QVERIFY(DatabaseFixture::exec(db, "DELETE FROM Plots"));
}

int main(int argc, char** argv)
{
    // Set before the application starts, so that the times in the agenda and the log are worked
    // out in one fixed zone, whatever the machine's own setting.
    qputenv("TZ", "Europe/Amsterdam");
    tzset();
    QApplication app(argc, argv);
    TestEngineModem test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_engine_modem.moc"
