// Opening the line at connect: TCP addresses, the modem dialogue and its result codes over the
// simulator's modem, a direct cable found at its baud rate, the port a direct cable names, and
// the line of the direct alarm reception, over real pseudo-terminals.
#include "ConnectRig.h"

#include "link/ConnectLineSteps.h"
#include "link/ModemResultCode.h"
#include "platform/MessageBox.h"
#include "simulator/ClockScale.h"
#include "simulator/HayesModem.h"

#include <QPushButton>
#include <QTest>

using namespace connect_rig;
using platform::MessageBoxScript;
using sim::HayesModem;

namespace {

// The modem's dialling delay of 1000 ms in answerDial() lasts about 100 ms under this factor.
constexpr double kScale = 0.1;

// The V1 in the default string makes the modem answer in words. A string without it leaves the
// numeric answers that the earlier ATE0V0 has set, and the dial tests use both forms.
RigOptions modemRig(const QString& init = QStringLiteral("V1X4"))
{
    RigOptions o;
    o.transport = Simulator::Transport::Pty;
    o.modem = true;
    o.fill = [init](datastore::Orvelix_db& i) { i.m_Initialisatiestring = init; };
    return o;
}

// A pseudo-terminal without a modem behaves as a cable straight to the controller.
RigOptions directRig()
{
    RigOptions o;
    o.transport = Simulator::Transport::Pty;
    return o;
}

// Sets the modem's answer before the dial. The suffix is what follows the speed, so 28800 with
// "/ARQ" becomes "CONNECT 28800/ARQ".
void answerDial(Rig& r, HayesModem::DialAnswer::Kind kind, int speed = 28800,
                const QByteArray& suffix = {})
{
    HayesModem::DialAnswer a;
    a.kind = kind;
    a.speed = speed;
    a.suffix = suffix;
    a.delayMs = 1000;
    r.simulator->withModem([&](HayesModem& modem) { modem.setDialAnswer(a); });
}

// Returns a copy of the commands, taken inside withModem(), so a test can compare them at leisure.
QStringList modemCommands(Rig& r)
{
    QStringList out;
    r.simulator->withModem([&](HayesModem& modem) { out = modem.commands(); });
    return out;
}

} // namespace

class TestConnectLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_scale = std::make_unique<sim::ClockScale>(kScale); }
    void cleanup() { m_scale.reset(); }

    void modemResultLines_data();
    void modemResultLines();
    void modemCodeOutcomes_data();
    void modemCodeOutcomes();
    void dialWaits_data();
    void dialWaits();
    void tcpAddressQuestion_data();
    void tcpAddressQuestion();
    void modemConnectsVerbal();
    void modemDialFails_data();
    void modemDialFails();
    void modemWithoutInitString();
    void stopWhileDialling();
    void directCableFoundAtItsRate();
    void directCableNamesItsPort();
    void portThatCannotBeOpened();
    void installationNotFoundWaitsForStop();
    void takeOverFromTheAlarmReception();
    void takeOverTcpFromTheAlarmReception();
    void alarmReceptionOnAnotherLine();

private:
    std::unique_ptr<sim::ClockScale> m_scale;
};

// The kind column is an int because Qt Test columns need a type known to the meta-type system. A
// code of -1 means that the line yields no usable code.
void TestConnectLine::modemResultLines_data()
{
    using R = ModemResultCode::Reading;
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");

    QTest::newRow("nothing") << QByteArray() << int(R::NoLine) << -1;
    // Line feeds in front are skipped. A line with nothing else counts as no line at all, while
    // "\n7" is read as 7.
    QTest::newRow("only LFs") << QByteArray("\n\n") << int(R::NoLine) << -1;
    QTest::newRow("numeric 12") << QByteArray("12") << int(R::Code) << 12;
    QTest::newRow("numeric after LF") << QByteArray("\n7") << int(R::Code) << 7;
    QTest::newRow("numeric 132") << QByteArray("132") << int(R::Code) << 132;
    // A numeric result has at most three digits. "0010" is refused for its length, although its
    // value would be 10.
    QTest::newRow("four digits") << QByteArray("0010") << int(R::TooLong) << -1;
    QTest::newRow("CONNECT alone") << QByteArray("CONNECT") << int(R::Code) << 1;
    QTest::newRow("ends in CONNECT") << QByteArray("V42 CONNECT") << int(R::Code) << 1;
    // The speed is the number after CONNECT, and what follows the slash plays no part.
    QTest::newRow("CONNECT 28800/ARQ") << QByteArray("CONNECT 28800/ARQ") << int(R::Code) << 64;
    // 600 gets the same code as CONNECT without a speed.
    QTest::newRow("CONNECT 600") << QByteArray("CONNECT 600") << int(R::Code) << 1;
    // The word form leads to the same code as the numeric answer "12", so both forms share one
    // table of outcomes.
    QTest::newRow("CONNECT 9600") << QByteArray("CONNECT 9600") << int(R::Code) << 12;
    QTest::newRow("CONNECT 44000") << QByteArray("CONNECT 44000/V42") << int(R::Code) << 171;
    // The line is recognised as a result, hence the kind Code, but the speed has no code, hence
    // -1.
    QTest::newRow("CONNECT at an odd speed") << QByteArray("CONNECT 12345") << int(R::Code) << -1;
    QTest::newRow("OK") << QByteArray("OK") << int(R::Code) << 0;
    QTest::newRow("RING") << QByteArray("RING") << int(R::Code) << 2;
    QTest::newRow("NO CARRIER") << QByteArray("NO CARRIER") << int(R::Code) << 3;
    QTest::newRow("ERROR") << QByteArray("ERROR") << int(R::Code) << 4;
    QTest::newRow("NO DIALTONE") << QByteArray("NO DIALTONE") << int(R::Code) << 6;
    QTest::newRow("BUSY") << QByteArray("BUSY") << int(R::Code) << 7;
    // CARRIER, PROTOCOL and COMPRESSION lines tell about the connection and are not its result.
    // They get a kind of their own, so that they are not taken for an unknown answer.
    QTest::newRow("CARRIER line") << QByteArray("CARRIER 28800") << int(R::Information) << -1;
    QTest::newRow("PROTOCOL line") << QByteArray("PROTOCOL: LAPM") << int(R::Information) << -1;
    QTest::newRow("COMPRESSION line") << QByteArray("COMPRESSION: V42BIS") << int(R::Information)
                                      << -1;
    QTest::newRow("anything else") << QByteArray("HELLO") << int(R::Unknown) << -1;
}

void TestConnectLine::modemResultLines()
{
    QFETCH(QByteArray, line);
    QFETCH(int, kind);
    QFETCH(int, code);
    const auto r = ModemResultCode::Read(line);
    QCOMPARE(int(r.kind), kind);
    // In rows of another kind the code is just a filler and is not compared.
    if (kind == ModemResultCode::Reading::Code)
        QCOMPARE(r.code, code);
}

// A positive speed is the new line speed, and 0 means connected at the speed already set. Code 1,
// CONNECT without a speed, gives -1 and so stays distinct from both.
void TestConnectLine::modemCodeOutcomes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("speed");
    QTest::addColumn<unsigned>("failure");

    // OK is no valid outcome of a dial, so even code 0 counts as a failure and has its own
    // message.
    QTest::newRow("0") << 0 << false << 0 << 63039u;
    QTest::newRow("1") << 1 << true << -1 << 0u;
    QTest::newRow("2") << 2 << false << 0 << 63033u;
    QTest::newRow("3") << 3 << false << 0 << 63037u;
    QTest::newRow("4") << 4 << false << 0 << 63036u;
    QTest::newRow("5") << 5 << true << 1200 << 0u;
    QTest::newRow("6") << 6 << false << 0 << 63034u;
    QTest::newRow("7") << 7 << false << 0 << 63035u;
    // Codes without a meaning of their own share message 63038, as 65 and 178 do further on.
    QTest::newRow("8") << 8 << false << 0 << 63038u;
    QTest::newRow("12") << 12 << true << 9600 << 0u;
    QTest::newRow("132") << 132 << true << 9600 << 0u;
    QTest::newRow("19") << 19 << true << 115200 << 0u;
    QTest::newRow("20 keeps the speed") << 20 << true << 0 << 0u;
    QTest::newRow("58 keeps the speed") << 58 << true << 0 << 0u;
    QTest::newRow("59") << 59 << true << 16800 << 0u;
    QTest::newRow("64") << 64 << true << 28800 << 0u;
    // 65 lies between codes that do connect, 64 and 81. The connect codes are therefore not one
    // closed range, and a test on limits alone would accept it.
    QTest::newRow("65") << 65 << false << 0 << 63038u;
    QTest::newRow("81 keeps the speed") << 81 << true << 0 << 0u;
    QTest::newRow("91") << 91 << true << 31200 << 0u;
    QTest::newRow("165") << 165 << true << 32000 << 0u;
    QTest::newRow("177") << 177 << true << 56000 << 0u;
    QTest::newRow("178") << 178 << false << 0 << 63038u;
}

void TestConnectLine::modemCodeOutcomes()
{
    QFETCH(int, code);
    QFETCH(bool, connected);
    QFETCH(int, speed);
    QFETCH(unsigned, failure);
    const auto o = ModemResultCode::OutcomeOf(code);
    QCOMPARE(o.connected, connected);
    // The speed has a meaning after a connection and the message number after a failure, so one of
    // the two is compared.
    if (connected)
        QCOMPARE(o.speed, speed);
    else
        QCOMPARE(o.failureId, failure);
}

// A value for S7 can raise the number of waits but not bring it below 19: 20 still gives 19, 31
// gives 20 and 60 gives 39. The setting is found at the start of the string as well as after other
// commands.
void TestConnectLine::dialWaits_data()
{
    QTest::addColumn<QString>("init");
    QTest::addColumn<int>("waits");
    QTest::newRow("no S7") << "X4" << 19;
    QTest::newRow("S7=60") << "X4S7=60" << 39;
    QTest::newRow("S7=20 is below the modem's own") << "S7=20X4" << 19;
    QTest::newRow("S7=31") << "S7=31" << 20;
}

void TestConnectLine::dialWaits()
{
    QFETCH(QString, init);
    QFETCH(int, waits);
    QCOMPARE(ConnectLineSteps::DialWaits(init), waits);
}

// Each row has one fault, in the port or in the address. The answer decides whether the connect
// stops at the question or tries the address anyway.
void TestConnectLine::tcpAddressQuestion_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("answer");

    QTest::newRow("port 0, stop") << "127.0.0.1" << "0" << int(platform::IDYES);
    QTest::newRow("port 70000, stop") << "127.0.0.1" << "70000" << int(platform::IDYES);
    QTest::newRow("port with text, stop") << "127.0.0.1" << "502x" << int(platform::IDYES);
    QTest::newRow("a name, stop") << "localhost" << "502" << int(platform::IDYES);
    QTest::newRow("a short address, go on") << "127.1" << "502" << int(platform::IDNO);
    QTest::newRow("five parts, go on") << "1.2.3.4.5" << "502" << int(platform::IDNO);
}

void TestConnectLine::tcpAddressQuestion()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(int, answer);
    RigOptions o;
    // For a TCP link the address is in the field for the telephone number and the port in the
    // field for the modem's initialisation string. The captures by reference hold, because address
    // and port outlive the rig.
    o.fill = [&](datastore::Orvelix_db& i) {
        i.m_Modemnummer = address;
        i.m_Initialisatiestring = port;
    };
    auto r = makeRig(o);
    MessageBoxScript boxes({answer});
    QCOMPARE(r->run(), int(platform::IDCANCEL));
    // Checked first because the next line takes element 0.
    QVERIFY(boxes.texts().size() >= 1);
    QCOMPARE(boxes.texts().at(0), platform::LoadString(ConnectLineSteps::kTcpQuestion));
    QCOMPARE(boxes.shown().at(0).type, unsigned(platform::MB_YESNO | platform::MB_ICONQUESTION));
    QCOMPARE(r->bench.lineOwner, 0);
    // Yes stops at once, with a single box and an empty log. No goes on to a connection attempt
    // that fails, which adds message 63745 both on screen and in the log.
    if (answer == platform::IDYES) {
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(r->bench.log.isEmpty());
    } else {
        QCOMPARE(boxes.texts().at(1), platform::LoadString(63745));
        QCOMPARE(r->bench.logIds(), QList<unsigned>({63745}));
    }
}

// The modem's "CONNECT 28800/ARQ" becomes code 64, and code 64 becomes 28800 bps. That speed ends
// up in the installation, the stored row and the port, and the log message shows both numbers.
void TestConnectLine::modemConnectsVerbal()
{
    auto r = makeRig(modemRig());
    answerDial(*r, HayesModem::DialAnswer::Connect, 28800, "/ARQ");
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(boxes.texts(), QStringList());
    // The owner is the number of the port that the connect opened: 1 here for the modem, 2 for the
    // direct cable, 100 for TCP. The same numbers with a minus sign belong to the alarm reception,
    // and 0 is a free line.
    QCOMPARE(r->bench.lineOwner, 1);
    QVERIFY(r->link.HasPort());
    QCOMPARE(r->bench.installation->m_Baudrate, 28800);
    QCOMPARE(r->bench.storedRow()->m_Baudrate, 28800);
    const LogEntry* connected = r->bench.logged(63581);
    QVERIFY(connected);
    QCOMPARE(connected->message, QStringLiteral("Modemverbinding op 28800 bps (64)."));
    quint32 baud = 0;
    platform::SerialPort::Parity parity{};
    int stop = 0, data = 0;
    // The settings are read back from the pseudo-terminal, so this shows that the port itself went
    // to the new speed and not just the stored value.
    QVERIFY(r->simulator->lineSettings(&baud, &parity, &stop, &data));
    QCOMPARE(baud, 28800u);
    const QStringList commands = modemCommands(*r);
    // The order matters: reset, then echo off and numeric answers, then the installation's own
    // string, then the dial. As its string comes after V0, the V1 in it wins; the other way round
    // the answers would stay numeric.
    QCOMPARE(commands.mid(0, 4),
             QStringList({"AT&F", "ATE0V0", "ATV1X4", "ATDT0201234567"}));
    // Connected: the log-on ran through the modem.
    QCOMPARE(r->codesTaken(), QStringList({ConnectBench::codeOf(10), ConnectBench::codeOf(3)}));
}

// BUSY comes both as a word and as a number, and both must lead to the same message. NO ANSWER has
// no message of its own and ends up as an unknown result code.
void TestConnectLine::modemDialFails_data()
{
    using K = HayesModem::DialAnswer::Kind;
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("init");
    QTest::addColumn<QString>("message");

    QTest::newRow("BUSY, verbal") << int(K::Busy) << "V1X4" << "Telefoonlijn is bezet.";
    QTest::newRow("BUSY, numeric") << int(K::Busy) << "X4" << "Telefoonlijn is bezet.";
    QTest::newRow("NO CARRIER") << int(K::NoCarrier) << "X4"
                                << "Geen carrier ontvangen. Zit telefoonsnoer erin ?.";
    QTest::newRow("NO DIALTONE") << int(K::NoDialtone) << "V1X4"
                                 << "Geen kiestoon ontvangen. Zit telefoonlijn erin?.";
    QTest::newRow("NO ANSWER, a code of its own")
        << int(K::NoAnswer) << "X4"
        << "Onbekende resultaatcode ontvangen. Probeer '\\N1' in initialisatiestring.";
}

void TestConnectLine::modemDialFails()
{
    QFETCH(int, kind);
    QFETCH(QString, init);
    QFETCH(QString, message);
    auto r = makeRig(modemRig(init));
    answerDial(*r, HayesModem::DialAnswer::Kind(kind));
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDCANCEL));
    QCOMPARE(boxes.texts(), QStringList({message}));
    QCOMPARE(boxes.shown().at(0).type, unsigned(platform::MB_OK | platform::MB_ICONEXCLAMATION));
    // After a failed dial nothing stays behind: the port is closed, the line has no owner and the
    // link state is back at 0.
    QVERIFY(!r->link.HasPort());
    QCOMPARE(r->bench.lineOwner, 0);
    QCOMPARE(r->bench.linkState, 0);
}

// An empty initialisation string ends the connect with message 63067 before the number is dialled,
// so no answer needs to be set for the modem.
void TestConnectLine::modemWithoutInitString()
{
    auto r = makeRig(modemRig(QString()));
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDCANCEL));
    QCOMPARE(boxes.texts(), QStringList({platform::LoadString(63067)}));
    QVERIFY(!modemCommands(*r).contains(QStringLiteral("ATDT0201234567")));
    QVERIFY(!r->link.HasPort());
}

// The modem stays silent, so the dialog remains in the state that waits for the dial result until
// the stop comes. A stop by the operator shows no message box, unlike a failed dial.
void TestConnectLine::stopWhileDialling()
{
    auto r = makeRig(modemRig());
    answerDial(*r, HayesModem::DialAnswer::Silent);
    MessageBoxScript boxes;
    const int result =
        r->run([](Maak_verbinding& d) { stopWhen(d, [](int state) { return state == 8; }); });
    QCOMPARE(result, int(platform::IDCANCEL));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(r->bench.logIds().first(), 63971u);
    QVERIFY(!r->bench.logged(63086));
    // Hung up, then DTR pulsed, then the port closed.
    QVERIFY(modemCommands(*r).contains(QStringLiteral("ATH0")));
    // A pulse is two changes, DTR down and up again, so two pulses give at least four entries.
    QList<bool> dtr;
    r->simulator->withModem([&](HayesModem& modem) { dtr = modem.dtrChanges(); });
    QVERIFY(dtr.size() >= 4); // the pulse before the dial and the one after the hang-up
    QVERIFY(!r->link.HasPort());
    QCOMPARE(r->bench.lineOwner, 0);
}

void TestConnectLine::directCableFoundAtItsRate()
{
    RigOptions o = directRig();
    // Only at 1200 baud does the controller get to answer; at other rates the connect has to move
    // on.
    o.onlyRate = 1200;
    auto r = makeRig(o);
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(r->bench.lineOwner, 2);
    // The rate found by the hunt takes the place of the stored 9600, so the next connect can begin
    // with it.
    QCOMPARE(r->bench.storedRow()->m_Baudrate, 1200);
    QList<quint32> rates;
    // The list starts with 9600 five times: four attempts at the stored rate, being the first and
    // three retries, and one from the hunt, which does not skip the rate that has just failed.
    r->simulator->withController([&](sim::ControllerSim&) { rates = r->gate->ratesSeen(); });
    // The stored 9600 with every retry, the hunt's 9600 once, 2400 once, then 1200.
    QCOMPARE(rates.mid(0, 7), QList<quint32>({9600, 9600, 9600, 9600, 9600, 2400, 1200}));
}

void TestConnectLine::directCableNamesItsPort()
{
    RigOptions o = directRig();
    // With a direct cable the field for the initialisation string can name the port to use.
    o.fill = [](datastore::Orvelix_db& i) { i.m_Initialisatiestring = QStringLiteral("COM3"); };
    auto r = makeRig(o);
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    // The owner is the port really opened, not the settings' direct port.
    QCOMPARE(r->bench.lineOwner, 3);
    QCOMPARE(r->link.PortDevice(), r->simulator->devicePath());
}

void TestConnectLine::portThatCannotBeOpened()
{
    RigOptions o = directRig();
    o.fill = [](datastore::Orvelix_db& i) { i.m_Initialisatiestring = QStringLiteral("COM9"); };
    auto r = makeRig(o);
    const QString device = r->simulator->devicePath();
    // COM2 still leads to a working simulator while COM9 leads to a path that does not exist. A
    // silent fall back to the settings' direct port would therefore connect, and the test would
    // notice.
    r->bench.writeSite({{"COM2", device}, {"COM9", r->bench.path() + "/geen-poort"}});
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDCANCEL));
    // The message names the port as the installation does, not the device path behind it.
    QCOMPARE(boxes.texts(), QStringList({platform::FormatString(63059, {QStringLiteral("COM9")})}));
    QCOMPARE(r->bench.lineOwner, 0);
    QVERIFY(!r->link.HasPort());
}

// With an unknown installation the first step ends without a message, a log entry or a next step.
// The dialog stays open in state 0 until the operator presses stop.
void TestConnectLine::installationNotFoundWaitsForStop()
{
    auto r = makeRig(directRig());
    r->bench.selectedName = QStringLiteral("Onbekend");
    MessageBoxScript boxes;
    const int result = r->run([](Maak_verbinding& d) {
        // Once the first step has run and left no timer, the operator stops.
        QTimer::singleShot(platform::Clock::scaled(2000), &d, [&d] {
            QCOMPARE(d.Context().m_State, 0);
            d.findChild<QPushButton*>(QStringLiteral("1028"))->click();
        });
    });
    QCOMPARE(result, int(platform::IDCANCEL));
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(r->bench.log.isEmpty());
    QVERIFY(!r->link.HasPort());
}

void TestConnectLine::takeOverFromTheAlarmReception()
{
    auto r = makeRig(directRig());
    unsigned error = 0;
    // The reception opens the port before the connect starts, and the owner is set to -2 to match:
    // COM2, held by the reception.
    QVERIFY(r->alarmLink.OpenPort(QStringLiteral("COM2"), &error));
    r->bench.lineOwner = -2;
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(r->bench.lineOwner, -2);
    QVERIFY(r->link.HasPort());
    // The connect uses the port without owning it, so closing its link must not close the port for
    // the reception.
    QVERIFY(!r->link.OwnsPort());

    // A failure on the shared line leaves it to the reception.
    r->simulator->store().remove(QStringLiteral("AL:00:00"));
    QCOMPARE(r->run(), int(platform::IDCANCEL));
    QCOMPARE(r->bench.lineOwner, -2);
    QVERIFY(r->alarmLink.HasPort());
    QVERIFY(r->alarmLink.OwnsPort());
    // The connect has let go of the port, while the reception above still has it and owns it.
    QVERIFY(!r->link.HasPort());
}

// The reception's TCP connection to the same controller is used with it, not opened again.
void TestConnectLine::takeOverTcpFromTheAlarmReception()
{
    auto r = makeRig(RigOptions());
    unsigned error = 0;
    const QString port = QString::number(r->simulator->tcpPort());
    // The reception connects to the address and port that the rig's installation also names; that
    // match is what allows the connect to share the socket.
    QVERIFY(r->alarmLink.ConnectTcp(QStringLiteral("127.0.0.1"), port, &error));
    r->bench.lineOwner = -100;
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(r->bench.lineOwner, -100);
    QVERIFY(r->link.HasSocket());
    QVERIFY(!r->link.OwnsSocket());

    // A reception connected elsewhere is not taken: the connect opens its own connection.
    Simulator::Options tcp;
    // A second controller listens on a TCP port of its own, so the reception of the next rig is
    // connected to a different one.
    tcp.transport = Simulator::Transport::Tcp;
    Simulator other(tcp);
    QVERIFY(other.start());
    auto s = makeRig(RigOptions());
    QVERIFY(s->alarmLink.ConnectTcp(QStringLiteral("127.0.0.1"), QString::number(other.tcpPort()), &error));
    // The owner is -100 just as in the first half. The number alone does not decide on sharing;
    // the address and port must match too.
    s->bench.lineOwner = -100;
    QCOMPARE(s->run(), int(platform::IDOK));
    QVERIFY(s->link.OwnsSocket());
    // The connect's own TCP connection replaces the reception's number, so the sign changes from
    // -100 to 100.
    QCOMPARE(s->bench.lineOwner, 100);
}

// The reception holds a different device than the one the installation uses, so the connect may
// not take it over.
void TestConnectLine::alarmReceptionOnAnotherLine()
{
    auto r = makeRig(directRig());
    Simulator other;
    QVERIFY(other.start());
    unsigned error = 0;
    QVERIFY(r->alarmLink.OpenPort(other.devicePath(), &error));
    r->bench.lineOwner = -4;
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    // The connect opened a line of its own.
    QVERIFY(r->link.OwnsPort());
    QCOMPARE(r->link.PortDevice(), r->simulator->devicePath());
    QCOMPARE(r->bench.lineOwner, 2);
    // The reception's port is still open on its own device, although the owner number now belongs
    // to the connect.
    QCOMPARE(r->alarmLink.PortDevice(), other.devicePath());
}

QTEST_MAIN(TestConnectLine)
#include "tst_connect_line.moc"
