// The Hayes modem dialogue of the link object against the simulator's modem, over a real
// pseudo-terminal; the modem's carrier and DTR reach the link through the simulator's modem
// lines, as they would through a modem cable.
#include "link/comm.h"
#include "simulator/ClockScale.h"
#include "simulator/Simulator.h"

#include <QTest>

#include <memory>

using sim::HayesModem;
using sim::Simulator;

namespace {

// The modem's pauses and guard times run at a twentieth of their length.
constexpr double kScale = 0.1;

// The order of the members matters: they are destroyed in reverse, so the link goes first while
// the simulator at the other end of the terminal still exists.
struct ModemLine
{
    std::unique_ptr<Simulator> simulator;
    comm link;
};

// A port opened on the simulator's modem, in numeric mode as the connect procedure leaves it.
std::unique_ptr<ModemLine> openModem(bool numeric = true)
{
    auto m = std::make_unique<ModemLine>();
    Simulator::Options options;
    options.modem = true;
    m->simulator = std::make_unique<Simulator>(options);
    QString error;
    // QVERIFY returns without a value and cannot be used in a helper that returns one, so a failed
    // setup ends the whole test program here.
    if (!m->simulator->start(&error))
        qFatal("simulator: %s", qPrintable(error));
    unsigned code = 0;
    if (!m->link.OpenPort(m->simulator->devicePath(), &code) ||
        !m->link.SetPortTimeouts(20000, &code))
        qFatal("port: %u", code);
    // The reset has to come first, because it restores the modem's default settings and would undo
    // numeric mode.
    if (numeric && (!m->link.ModemFactoryReset(&code) || !m->link.ModemNumericMode(&code)))
        qFatal("modem: %u", code);
    // Drops the setup commands from the record, so that received() starts with the bytes the test
    // itself causes.
    m->simulator->clearReceived();
    return m;
}

// The default is a connect at 28800 with no suffix. The rows for busy, no carrier and no dial tone
// pass a speed of 0.
HayesModem::DialAnswer answer(HayesModem::DialAnswer::Kind kind, int speed = 28800,
                              const QByteArray& suffix = {})
{
    HayesModem::DialAnswer a;
    a.kind = kind;
    a.speed = speed;
    a.suffix = suffix;
    a.delayMs = 2000;
    return a;
}

// Reads result lines until one is not empty once its leading LFs are dropped, as the connect
// procedure does.
QByteArray readResult(comm& link, unsigned* error)
{
    // The limit of five keeps a stream of empty lines from holding the test forever; after that an
    // empty result is returned, which no caller expects.
    for (int i = 0; i < 5; ++i) {
        QByteArray result;
        // This text equals no result code, so a failed read fails the caller's comparison and
        // explains itself in the output.
        if (!link.ModemReadResult(&result, error))
            return "read failed";
        // Lines are split at CR, so the LF of a CR LF pair ends up at the start of the next line:
        // "\nCONNECT 28800" becomes "CONNECT 28800".
        while (result.startsWith('\n'))
            result.remove(0, 1);
        if (!result.isEmpty())
            return result;
    }
    return {};
}

// A failed query ends the program, so false from here means that the line has no carrier and not
// that its state is unknown.
bool carrier(comm& link)
{
    bool present = false;
    unsigned error = 0;
    if (!link.IsCarrierPresent(&present, &error))
        qFatal("carrier: %u", error);
    return present;
}

// Dials and connects at 28800.
void dialAndConnect(ModemLine& m)
{
    // The answer must be set before the number is dialled, since the modem acts on it then.
    m.simulator->withModem(
        [](HayesModem& modem) { modem.setDialAnswer(answer(HayesModem::DialAnswer::Connect)); });
    unsigned error = 0;
    // The steps run from left to right and stop at the first failure. "64" is the numeric result
    // for a connect at 28800, so the modem must still be in numeric mode.
    if (!m.link.ModemInit("X4", &error) || !m.link.ModemDial("0201234567", &error) ||
        readResult(m.link, &error) != "64")
        qFatal("connect failed: %u", error);
}

// How many times `needle` stands in `haystack`, the occurrences not overlapping.
int count(const QByteArray& haystack, const QByteArray& needle)
{
    int n = 0;
    // The search resumes behind the whole match, so "++++++" counts as two escape sequences and
    // not as the four places where "+++" could begin.
    for (qsizetype at = haystack.indexOf(needle); at >= 0;
         at = haystack.indexOf(needle, at + needle.size()))
        ++n;
    return n;
}

// Reads that are meant to find nothing need not wait long.
void shortTimeouts(comm& link)
{
    // Replaces the 20000 set by openModem. The tests call it after the connect, so that dialling
    // still has the long timeout.
    unsigned error = 0;
    link.SetPortTimeouts(2000, &error);
}

} // namespace

// Each test opens a simulator and port of its own and looks at both ends: what the link reports,
// and what the modem received or which state it is in. The clock scale is the one thing the class
// holds, and it is made anew for each run, so no test depends on another.
class TestModem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before each test function and each data row, and cleanup after it, also
    // when the test failed. The scale is thus in force before the simulator starts, and the test's
    // own objects are gone before it is removed.
    void init() { m_scale = std::make_unique<sim::ClockScale>(kScale); }
    void cleanup() { m_scale.reset(); }

    void resetAndNumericMode();
    void initString_data();
    void initString();
    void initRefusesControlCharacters_data();
    void initRefusesControlCharacters();
    void dialCutTo30();
    void dialRefusesWhatIsNoDialString_data();
    void dialRefusesWhatIsNoDialString();
    void dialResults_data();
    void dialResults();
    void verbalConnectWithSuffix();
    void connectedLineCarriesData();
    void escapeAndHangUp();
    void escapeWithNoAnswer_data();
    void escapeWithNoAnswer();
    void hangUpWithNoAnswer();
    void pulseDtrDropsTheCall();
    void carrierLostWhenFarEndHangsUp();
    void fenlaskPortSelection();
    void modemCallsWithoutPort();

private:
    std::unique_ptr<sim::ClockScale> m_scale;
};

void TestModem::resetAndNumericMode()
{
    // Without the numeric setup, because the two commands it would send are what is tested here.
    auto m = openModem(false);
    unsigned error = 0;
    QVERIFY(m->link.ModemFactoryReset(&error));
    QVERIFY(m->link.ModemNumericMode(&error));
    QCOMPARE(m->simulator->received(), QByteArray("AT&F\rATE0V0\r"));
    // Both start as the opposite of what is expected, so the test cannot pass unless the callback
    // has set them.
    bool echo = true, verbal = true;
    // The state is copied out and checked afterwards: a failing QVERIFY inside the lambda would
    // return from the lambda only, and the test would run on.
    m->simulator->withModem([&](HayesModem& modem) {
        echo = modem.echo();
        verbal = modem.verbal();
    });
    QVERIFY(!echo);
    QVERIFY(!verbal);
    // The modem's answers were drained: nothing waits.
    int waiting = -1;
    // An answer left in the port would be taken for the answer to the next command.
    QVERIFY(m->link.PortBytesWaiting(&waiting, &error));
    QCOMPARE(waiting, 0);
}

void TestModem::initString_data()
{
    QTest::addColumn<QString>("initString");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("verbalAfter");
    QTest::newRow("numeric answer") << "X4&C1" << true << false;
    // With V1 the modem answers in words, and these start with an empty line. Stopping at that
    // line would miss the OK behind it.
    QTest::newRow("V1: empty line, then OK") << "V1X4" << true << true;
    QTest::newRow("lower-case v1") << "x4v1" << true << true;
    QTest::newRow("S7 and a backslash command") << "S7=60\\N1" << true << false;
    QTest::newRow("modem answers ERROR") << "X9" << false << false;
    // The modem carries out the commands in turn, so V1 is in force by the time X9 is refused. The
    // init fails, yet the modem stays in verbal mode and its ERROR comes as text.
    QTest::newRow("V1 and ERROR") << "V1X9" << false << true;
}

void TestModem::initString()
{
    QFETCH(QString, initString);
    QFETCH(bool, ok);
    QFETCH(bool, verbalAfter);
    auto m = openModem();
    unsigned error = 0;
    QCOMPARE(m->link.ModemInit(initString, &error), ok);
    if (!ok)
        QCOMPARE(error, comm::kModemInitFailed);
    // The string is sent as given, with its case kept: "x4v1" goes out as "ATx4v1" and a CR.
    QCOMPARE(m->simulator->received(), "AT" + initString.toLatin1() + '\r');
    bool verbal = !verbalAfter;
    m->simulator->withModem([&](HayesModem& modem) { verbal = modem.verbal(); });
    QCOMPARE(verbal, verbalAfter);
    // Nothing of the answer is left for the next read.
    int waiting = -1;
    QVERIFY(m->link.PortBytesWaiting(&waiting, &error));
    QCOMPARE(waiting, 0);
}

void TestModem::initRefusesControlCharacters_data()
{
    QTest::addColumn<QString>("initString");
    // A CR ends a modem command, so the rest of this text would run as a second one and dial 123.
    QTest::newRow("CR and a second command") << "X4\rATD123";
    QTest::newRow("LF") << "X4\n";
    QTest::newRow("escape") << "X4\x1b";
    // Put together from parts because a plain string literal would be cut at its NUL, and the row
    // would test "X4" alone.
    QTest::newRow("NUL") << QString("X4") + QChar(0) + "ATH";
    QTest::newRow("DEL") << "X4\x7f";
}

void TestModem::initRefusesControlCharacters()
{
    QFETCH(QString, initString);
    auto m = openModem();
    unsigned error = 0;
    QVERIFY(!m->link.ModemInit(initString, &error));
    QCOMPARE(error, comm::kModemInitFailed);
    // Bytes reach the simulator with some delay. Without the pause the check for an empty record
    // could pass just because it came too early.
    QTest::qWait(20);
    QCOMPARE(m->simulator->received(), QByteArray());
}

void TestModem::dialCutTo30()
{
    auto m = openModem();
    // The modem gives no result at all, and ModemDial still succeeds: it only sends the number,
    // and the result is read in a separate step.
    m->simulator->withModem(
        [](HayesModem& modem) { modem.setDialAnswer(answer(HayesModem::DialAnswer::Silent)); });
    // The first 30 of the 35 characters end within the last run of digits, so the modem gets
    // "0031-20 5551234 W,,12345678901". Blanks, hyphen, comma and W are allowed and count towards
    // the 30.
    const QString number = "0031-20 5551234 W,,1234567890123456";
    QCOMPARE(number.size(), 35);
    unsigned error = 0;
    QVERIFY(m->link.ModemDial(number, &error));
    QCOMPARE(m->simulator->received(), "ATDT" + number.left(30).toLatin1() + '\r');
    QString dialled;
    m->simulator->withModem([&](HayesModem& modem) { dialled = modem.lastDialled(); });
    QCOMPARE(dialled, number.left(30));
}

void TestModem::dialRefusesWhatIsNoDialString_data()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("CR and a command") << "123\rATH";
    QTest::newRow("LF") << "123\n";
    // The W in the number of dialCutTo30 is accepted, so letters are not refused as such, only
    // those with no meaning in a dial string.
    QTest::newRow("letters") << "0800-CALLNOW";
    QTest::newRow("plus sign") << "+31205551234";
    // A semicolon ends the dialling and returns the modem to command mode, so "&F" behind it would
    // be carried out as a factory reset.
    QTest::newRow("semicolon inside AT command") << "12;&F";
}

void TestModem::dialRefusesWhatIsNoDialString()
{
    QFETCH(QString, number);
    auto m = openModem();
    unsigned error = 0;
    // A number with a forbidden character is refused whole. Leaving the character out would dial a
    // different number.
    QVERIFY(!m->link.ModemDial(number, &error));
    QCOMPARE(error, comm::kDialFailed);
    QTest::qWait(20);
    QCOMPARE(m->simulator->received(), QByteArray());
}

void TestModem::dialResults_data()
{
    using K = HayesModem::DialAnswer::Kind;
    // The kind travels as int, which the table can hold without a meta-type declaration, and is
    // cast back where the answer is built.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<bool>("carrierAfter");
    // In numeric mode each connect speed has its own code, so a caller must know several codes for
    // success: 12, 64 and 177 are all connects.
    QTest::newRow("CONNECT 28800") << int(K::Connect) << 28800 << QByteArray("64") << true;
    QTest::newRow("CONNECT 9600") << int(K::Connect) << 9600 << QByteArray("12") << true;
    QTest::newRow("CONNECT 56000") << int(K::Connect) << 56000 << QByteArray("177") << true;
    QTest::newRow("BUSY") << int(K::Busy) << 0 << QByteArray("7") << false;
    QTest::newRow("NO CARRIER") << int(K::NoCarrier) << 0 << QByteArray("3") << false;
    QTest::newRow("NO DIALTONE") << int(K::NoDialtone) << 0 << QByteArray("6") << false;
}

void TestModem::dialResults()
{
    QFETCH(int, kind);
    QFETCH(int, speed);
    QFETCH(QByteArray, result);
    QFETCH(bool, carrierAfter);
    auto m = openModem();
    m->simulator->withModem([&](HayesModem& modem) {
        modem.setDialAnswer(answer(HayesModem::DialAnswer::Kind(kind), speed), "5551234");
    });
    unsigned error = 0;
    QVERIFY(m->link.ModemInit("X4", &error));
    // Checked before dialling, so that a carrier found afterwards is known to come from this call.
    QVERIFY(!carrier(m->link));
    QVERIFY(m->link.ModemDial("5551234", &error));
    QCOMPARE(readResult(m->link, &error), result);
    QCOMPARE(carrier(m->link), carrierAfter);
}

void TestModem::verbalConnectWithSuffix()
{
    auto m = openModem();
    m->simulator->withModem([](HayesModem& modem) {
        modem.setDialAnswer(answer(HayesModem::DialAnswer::Connect, 28800, "/ARQ"));
    });
    unsigned error = 0;
    // V1 cancels the numeric mode that openModem has set.
    QVERIFY(m->link.ModemInit("V1X4", &error));
    QVERIFY(m->link.ModemDial("5551234", &error));
    // Verbal results start with an empty line.
    QByteArray first;
    // Read directly and not through readResult, which would skip the empty line that is to be
    // shown here.
    QVERIFY(m->link.ModemReadResult(&first, &error));
    QCOMPARE(first, QByteArray());
    QByteArray second;
    QVERIFY(m->link.ModemReadResult(&second, &error));
    // The link keeps the leading LF, so code that compares results has to strip it first. The
    // suffix arrives joined to the speed, so a comparison with "CONNECT 28800" alone would not
    // match.
    QCOMPARE(second, QByteArray("\nCONNECT 28800/ARQ"));
    QVERIFY(carrier(m->link));
}

void TestModem::connectedLineCarriesData()
{
    auto m = openModem();
    // The controller's reply is set up before the connect, so it is ready when the line is sent.
    m->simulator->withController([](sim::ControllerSim& c) {
        c.onConsoleLine("SE", [](const QByteArray&, sim::ControllerSim&) {
            return QByteArray("0SE:00:00 reply\r");
        });
    });
    dialAndConnect(*m);
    unsigned error = 0;
    // Discards what may still follow the connect result, so that ReadLine begins with the
    // controller's reply.
    QVERIFY(m->link.Drain(200, &error));
    QVERIFY(m->link.WriteText("SE:00:00#\r", &error));
    QByteArray line;
    int length = 0;
    QVERIFY(m->link.ReadLine(&line, &length, false, &error));
    // The CR that ended the reply is not part of the line.
    QCOMPARE(line, QByteArray("0SE:00:00 reply"));
}

void TestModem::escapeAndHangUp()
{
    auto m = openModem();
    dialAndConnect(*m);
    m->simulator->clearReceived();
    unsigned error = 0;
    QVERIFY2(m->link.ModemEscape(3, &error), qPrintable(QString::number(error)));
    // Three attempts were allowed but one sequence went out, so sending stops at the first answer.
    // No CR follows the plus signs.
    QCOMPARE(m->simulator->received(), QByteArray("+++"));
    bool dataMode = true;
    m->simulator->withModem([&](HayesModem& modem) { dataMode = modem.dataMode(); });
    QVERIFY(!dataMode);
    // Still on the call after the escape, until the hang-up.
    QVERIFY(carrier(m->link));

    // The escape has to come before this: in data mode the modem would pass ATH0 on as data, as
    // hangUpWithNoAnswer shows.
    QVERIFY2(m->link.ModemHangUp(3, &error), qPrintable(QString::number(error)));
    // The record was not cleared in between, so it shows both steps in their order.
    QCOMPARE(m->simulator->received(), QByteArray("+++ATH0\r"));
    QVERIFY(!carrier(m->link));
}

void TestModem::escapeWithNoAnswer_data()
{
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("sequences");
    QTest::newRow("one attempt") << 1 << 1;
    QTest::newRow("two attempts") << 2 << 2;
    // The count is a limit on repeats, not a way to skip the escape: 0 acts like 1.
    QTest::newRow("no attempts still sends one") << 0 << 1;
}

void TestModem::escapeWithNoAnswer()
{
    QFETCH(int, attempts);
    QFETCH(int, sequences);
    auto m = openModem();
    dialAndConnect(*m);
    // Set after the connect, so only the escape goes unanswered.
    m->simulator->withModem([](HayesModem& modem) { modem.setAnswersEscape(false); });
    m->simulator->clearReceived();
    shortTimeouts(m->link);
    unsigned error = 0;
    QVERIFY(!m->link.ModemEscape(attempts, &error));
    QCOMPARE(error, comm::kEscapeFailed);
    QCOMPARE(count(m->simulator->received(), "+++"), sequences);
}

void TestModem::hangUpWithNoAnswer()
{
    // A modem still in data mode passes "ATH0" on to the controller, which does not answer.
    auto m = openModem();
    dialAndConnect(*m);
    m->simulator->clearReceived();
    shortTimeouts(m->link);
    unsigned error = 0;
    QVERIFY(!m->link.ModemHangUp(2, &error));
    QCOMPARE(error, comm::kHangUpFailed);
    // Both attempts are sent in full, each with its own CR, before the call gives up.
    QCOMPARE(m->simulator->received(), QByteArray("ATH0\rATH0\r"));
    QVERIFY(carrier(m->link));
}

void TestModem::pulseDtrDropsTheCall()
{
    auto m = openModem();
    dialAndConnect(*m);
    unsigned error = 0;
    QVERIFY(m->link.PulseDtr(&error));
    QList<bool> changes;
    m->simulator->withModem([&](HayesModem& modem) { changes = modem.dtrChanges(); });
    // One drop and one rise, in that order: the pulse leaves DTR on again, but the call is lost.
    QCOMPARE(changes, (QList<bool>{false, true}));
    QVERIFY(!carrier(m->link));

    // Unlike the pulse, this leaves both lines in the state given, so they are still off when the
    // modem is asked.
    QVERIFY(m->link.SetDtrRts(false, false, &error));
    bool dtr = true, rts = true;
    m->simulator->withModem([&](HayesModem& modem) {
        dtr = modem.dtr();
        rts = modem.rts();
    });
    QVERIFY(!dtr);
    QVERIFY(!rts);
}

void TestModem::carrierLostWhenFarEndHangsUp()
{
    auto m = openModem();
    dialAndConnect(*m);
    QVERIFY(carrier(m->link));
    m->simulator->dropLine();
    unsigned error = 0;
    // The link has sent nothing, so this "3", the code for NO CARRIER, comes unasked. Code waiting
    // for controller data must expect it on the same line.
    QCOMPARE(readResult(m->link, &error), QByteArray("3"));
    QVERIFY(!carrier(m->link));
}

void TestModem::fenlaskPortSelection()
{
    auto m = openModem();
    dialAndConnect(*m);
    m->simulator->clearReceived();
    unsigned error = 0;
    QVERIFY(m->link.SelectFenlaskPort(&error));
    // The CR in front ends whatever was begun on the line, so X11 stands on a line of its own.
    QCOMPARE(m->simulator->received(), QByteArray("\rX11\r"));
}

void TestModem::modemCallsWithoutPort()
{
    // OpenPort is not called. The init string and the number below are valid, so the failure can
    // only come from the closed port.
    comm link;
    unsigned error = 0;
    QVERIFY(!link.SelectFenlaskPort(&error));
    QCOMPARE(error, comm::kWriteFailed);
    QVERIFY(!link.ModemInit("X4", &error));
    // Not kModemInitFailed: that code is for a string refused or answered with ERROR, so a caller
    // can tell a port problem from a modem problem. Dialling makes the same distinction.
    QCOMPARE(error, comm::kWriteFailed);
    QVERIFY(!link.ModemDial("123", &error));
    QCOMPARE(error, comm::kWriteFailed);
}

QTEST_GUILESS_MAIN(TestModem)
#include "tst_modem.moc"
