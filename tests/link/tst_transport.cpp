// The link object's transports over a real pseudo-terminal and a real loopback socket, with
// the controller simulator on the other end.
#include "link/comm.h"
#include "simulator/ClockScale.h"
#include "simulator/SimFrame.h"
#include "simulator/Simulator.h"
#include "simulator/TestSite.h"

#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QTest>

#include <cerrno>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using platform::SerialPort;
using sim::Fault;
using sim::Simulator;

namespace {

// A simulator that cannot start ends the whole run through qFatal, so callers get a started one
// and need no check. The caller owns it and it lives until the test function ends. Tests declare
// it before their comm, so the link is destroyed first.
std::unique_ptr<Simulator> startSimulator(Simulator::Transport transport, bool modemLines = true)
{
    Simulator::Options options;
    options.transport = transport;
    options.modemLines = modemLines;
    auto s = std::make_unique<Simulator>(options);
    QString error;
    if (!s->start(&error))
        qFatal("simulator: %s", qPrintable(error));
    return s;
}

// A console reply for every line, so reads have something to read.
void echoLines(Simulator& s)
{
    // The reply is built from the line itself: "ID\r" written by the link comes back as "0:ID\r",
    // which ReadLine delivers as "0:ID".
    s.withController([](sim::ControllerSim& c) {
        c.onConsoleLine(
            "", [](const QByteArray& line, sim::ControllerSim&) { return "0:" + line + '\r'; });
    });
}

// A loopback port that nothing listens on.
quint16 unusedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed structure leaves sin_port at 0, which makes bind choose a free port. Nothing
    // calls listen on it, so after the close a connection to that number is refused.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname reads this as the room available before it writes the real size, so it must be
    // set beforehand.
    socklen_t size = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(fd);
    // The kernel stores the port in network byte order; without ntohs a little-endian machine
    // would return its two bytes swapped.
    return ntohs(a.sin_port);
}

// ConnectTcp takes the port as text, so the simulator's number is converted here.
QString tcpPortText(const Simulator& s)
{
    return QString::number(s.tcpPort());
}

// Opens the simulator's pseudo-terminal with the given port time-outs.
bool openSerial(comm& link, const Simulator& s, quint32 timeouts)
{
    unsigned error = 0;
    // The order matters: SetPortTimeouts also succeeds without a port (see noLine), so its result
    // says something only once OpenPort has succeeded. The error code is dropped; callers learn
    // only that one of the two steps failed.
    return link.OpenPort(s.devicePath(), &error) && link.SetPortTimeouts(timeouts, &error);
}

// One line read, or what went wrong.
QByteArray readText(comm& link)
{
    QByteArray line;
    int length = 0;
    unsigned error = 0;
    // The error code and any partial line go into the returned text, so a failing QCOMPARE shows
    // the cause. For example, a time-out after two bytes gives "failed", the code of
    // kReadCountWrong and then those two bytes.
    if (!link.ReadLine(&line, &length, false, &error))
        return "failed " + QByteArray::number(error) + ": " + line;
    return line;
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data supplies the
// rows for the slot with the same name. Tests share no members: each builds the simulator and link
// it needs as locals, so a broken line or a leftover byte cannot reach the next test. Where a
// ClockScale is used it is declared first, so it is in force before the simulator starts and
// outlives both simulator and link.
class TestTransport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noLine();
    void openByName_data();
    void openByName();
    void badPort_data();
    void badPort();
    void busyPortAndReopen();
    void portSettings_data();
    void portSettings();
    void parityText_data();
    void parityText();
    void portSettingsRefused();
    void readLine_data();
    void readLine();
    void readLineTimesOutByPortTimeouts();
    void drainReadsAtLeastHundred();
    void drainDiscardsAndStopsAfterQuiet();
    void drainKeepsPortTimeouts();
    void hungUpPortFailsReads();
    void carrierWithoutModemLines();
    void rawFramesOverSerial();
    void tcpWriteAndRead();
    void tcpPerByteWaits();
    void tcpReadSocket();
    void tcpClosedPeerFailsAtOnce();
    void tcpDrainSocket();
    void tcpBadInput_data();
    void tcpBadInput();
    void failedOpenThenTcp();
    void serialBeforeSocket();
};

// A link with neither port nor socket has two kinds of answers: calls that move data fail, while
// settings, drains and closes succeed as if there were nothing to do.
void TestTransport::noLine()
{
    comm link;
    unsigned error = 0;
    QVERIFY(!link.WriteText("AT\r", &error));
    QCOMPARE(error, comm::kWriteFailed);

    // What only a serial port has succeeds without one.
    error = 0;
    // With error cleared just before, the comparison with 0 further down shows that none of these
    // successful calls left a code behind.
    QVERIFY(link.SetPortSettings(9600, "Even", 1, 8, &error));
    QVERIFY(link.SetPortTimeouts(1000, &error));
    QVERIFY(link.SetDtrRts(true, true, &error));
    QVERIFY(link.PulseDtr(&error));
    QVERIFY(link.Drain(10, &error));
    QVERIFY(link.FlushPort(&error));
    // Starts as true so that the check for false proves the call wrote the flag. A query that
    // fails leaves it alone, as carrierWithoutModemLines shows.
    bool carrier = true;
    QVERIFY(link.IsCarrierPresent(&carrier, &error));
    QVERIFY(!carrier);
    QCOMPARE(error, 0u);
    QVERIFY(link.DrainSocket(&error));

    QByteArray line;
    int length = -1;
    QVERIFY(!link.ReadLine(&line, &length, false, &error));
    QCOMPARE(error, comm::kReadFailed);
    // The byte calls report through a status instead of an error code, and NoLine tells a missing
    // line apart from one the peer closed.
    QCOMPARE(link.SendBytes("x", 1).status, LinkLine::Io::NoLine);
    quint8 buffer[4];
    // Any value but 0 would do: the call must reset the count even when it fails, or a caller
    // would take old buffer contents for data.
    quint32 count = 9;
    QVERIFY(!link.ReadSocket(buffer, 4, &count, 0, &error));
    QCOMPARE(count, 0u);
    QVERIFY(link.ClosePort(&error));
    QVERIFY(link.CloseTcp(&error));
}

// The rows show that case and the device prefix do not matter when a port name is looked up.
void TestTransport::openByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("COM name") << "COM1";
    QTest::newRow("lower case") << "com1";
    // Escaped for C++; the name passed is \\.\COM12, the form Windows needs for ports above 9. It
    // must find the same entry as plain COM12.
    QTest::newRow("device prefix of ports above 9") << "\\\\.\\COM12";
    QTest::newRow("device path") << "";
}

void TestTransport::openByName()
{
    QFETCH(QString, name);
    auto s = startSimulator(Simulator::Transport::Pty);
    // Both names lead to the one simulated device, so the checks below hold for every row.
    sim::TestSite site({{"COM1", s->devicePath()}, {"COM12", s->devicePath()}});
    // A row may leave the name empty to stand for the simulator's own path, which is known only
    // once the simulator runs.
    const QString portName = name.isEmpty() ? s->devicePath() : name;

    comm link;
    unsigned error = 0;
    QVERIFY2(link.OpenPort(portName, &error), qPrintable(QString::number(error)));
    QVERIFY(link.HasPort());
    QVERIFY(link.OwnsPort());
    // The link reports the device the name was mapped to, not the name it was given.
    QCOMPARE(link.PortDevice(), s->devicePath());
    QVERIFY(link.WriteText("hello\r", &error));
    // WriteText returning true shows only that the bytes were taken; this shows that they reached
    // the other end.
    QVERIFY(s->waitForReceived("hello\r", 2000));
    QVERIFY(link.ClosePort(&error));
    QVERIFY(!link.HasPort());
}

// The expected values are system error numbers, one for each stage that can fail: no device for
// the name (ENODEV), a device path that does not exist (ENOENT), and a file that opens but is not
// a terminal (ENOTTY).
void TestTransport::badPort_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected");
    QTest::newRow("maps to nothing") << "LPT1" << ENODEV;
    QTest::newRow("COM0") << "COM0" << ENODEV;
    QTest::newRow("empty") << "" << ENODEV;
    QTest::newRow("mapped to a missing device") << "COM2" << ENOENT;
    // FILE is a marker, not a port name: badPort replaces it with the path of its temporary file,
    // which does not exist yet when the rows are built.
    QTest::newRow("not a terminal") << "FILE" << ENOTTY;
}

void TestTransport::badPort()
{
    QFETCH(QString, name);
    QFETCH(int, expected);
    // Must stay in scope until OpenPort has run, because the file is deleted with this object and
    // the row would then fail with ENOENT instead of ENOTTY.
    QTemporaryFile plain;
    QVERIFY(plain.open());
    sim::TestSite site({{"COM2", "/dev/no-such-port"}});
    const QString portName = name == "FILE" ? plain.fileName() : name;

    comm link;
    unsigned error = 0;
    QVERIFY(!link.OpenPort(portName, &error));
    QCOMPARE(error, unsigned(expected));
    QVERIFY(!link.HasPort());
    // A failed open must leave the link as it was without a line, so writing gives the same error
    // as in noLine.
    QVERIFY(!link.WriteText("x", &error));
    QCOMPARE(error, comm::kWriteFailed);
}

// An open port is held exclusively, even against another link in the same process, and ClosePort
// gives it up. The second link fails while the first has the port and succeeds right after the
// first closes it.
void TestTransport::busyPortAndReopen()
{
    auto s = startSimulator(Simulator::Transport::Pty);
    comm first, second;
    unsigned error = 0;
    QVERIFY(first.OpenPort(s->devicePath(), &error));
    QVERIFY(!second.OpenPort(s->devicePath(), &error));
    QCOMPARE(error, unsigned(EBUSY));
    QVERIFY(!second.HasPort());
    // Opening again closes the port first, so the same object can open it again.
    QVERIFY(first.OpenPort(s->devicePath(), &error));
    QVERIFY(first.ClosePort(&error));
    QVERIFY(second.OpenPort(s->devicePath(), &error));
    QVERIFY(second.WriteText("ok\r", &error));
    QVERIFY(s->waitForReceived("ok\r", 2000));
}

void TestTransport::portSettings_data()
{
    // A pseudo-terminal keeps the rate and the stop bits; parity and byte size are always
    // none and 8 there, so parity is checked by its text below.
    QTest::addColumn<quint32>("baud");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<int>("expectedStopBits");
    QTest::newRow("9600, one stop bit") << 9600u << 1 << 1;
    // POSIX termios has no speed constant for 28800, 33600 or 56000. These rows check that such a
    // rate is set exactly and not refused or moved to a neighbouring one.
    QTest::newRow("modem rate 28800, two stop bits") << 28800u << 2 << 2;
    QTest::newRow("modem rate 33600") << 33600u << 1 << 1;
    QTest::newRow("modem rate 56000") << 56000u << 1 << 1;
    // Only 1 means one stop bit; 0 therefore ends up as two.
    QTest::newRow("stop bits other than 1 are two") << 1200u << 0 << 2;
    QTest::newRow("115200") << 115200u << 1 << 1;
}

void TestTransport::portSettings()
{
    QFETCH(quint32, baud);
    QFETCH(int, stopBits);
    QFETCH(int, expectedStopBits);
    auto s = startSimulator(Simulator::Transport::Pty);
    comm link;
    unsigned error = 0;
    QVERIFY(link.OpenPort(s->devicePath(), &error));
    QVERIFY2(link.SetPortSettings(baud, "Even", stopBits, 8, &error),
             qPrintable(QString::number(error)));
    quint32 gotBaud = 0;
    int gotStop = 0;
    // Read from the simulator's side of the terminal, so this shows what was really set and not
    // what the link remembers. The null arguments skip the values that a pseudo-terminal does not
    // keep.
    QVERIFY(s->lineSettings(&gotBaud, nullptr, &gotStop, nullptr));
    QCOMPARE(gotBaud, baud);
    QCOMPARE(gotStop, expectedStopBits);
}

// Only the exact texts "Even" and "Oneven" select a parity. A different case or a trailing blank
// gives none and no error, so a misspelt setting goes unreported.
void TestTransport::parityText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("parity");
    using P = SerialPort::Parity;
    // Parities are passed as int because a test column needs a type known to Qt's meta-type
    // system, and int needs no registration.
    QTest::newRow("Even") << "Even" << int(P::Even);
    QTest::newRow("Oneven") << "Oneven" << int(P::Odd);
    QTest::newRow("compared exactly") << "even" << int(P::None);
    QTest::newRow("with a blank") << "Even " << int(P::None);
    QTest::newRow("other text") << "Geen" << int(P::None);
    QTest::newRow("empty") << "" << int(P::None);
}

void TestTransport::parityText()
{
    QFETCH(QString, text);
    QFETCH(int, parity);
    QCOMPARE(int(comm::ParityFromText(text)), parity);
}

// Settings are all or nothing. The refused call asks for 9600 along with a byte size of 9, and the
// rate read back afterwards is still 4800, so no part of a refused request reaches the port.
void TestTransport::portSettingsRefused()
{
    auto s = startSimulator(Simulator::Transport::Pty);
    comm link;
    unsigned error = 0;
    QVERIFY(link.OpenPort(s->devicePath(), &error));
    QVERIFY(link.SetPortSettings(4800, "Even", 1, 8, &error));
    QVERIFY(!link.SetPortSettings(9600, "Even", 1, 9, &error));
    QCOMPARE(error, unsigned(EINVAL));
    QVERIFY(!link.SetPortSettings(0, "Even", 1, 8, &error));
    // The port keeps its settings and stays open.
    quint32 baud = 0;
    QVERIFY(s->lineSettings(&baud, nullptr, nullptr, nullptr));
    QCOMPARE(baud, 4800u);
    QVERIFY(link.HasPort());
}

// The rows fix the rules for a console line: CR ends it and is not stored, and the length counts
// the stored characters. On failure, the characters read so far are still delivered.
void TestTransport::readLine_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("checkLinefeed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<unsigned>("expectedError");
    QTest::addColumn<QByteArray>("expectedLine");
    QTest::addColumn<int>("expectedLength");
    QTest::newRow("line up to CR")
        << QByteArray("012345\r") << false << true << 0u << QByteArray("012345") << 6;
    // The size is given because the constructor would otherwise stop at the NUL and send only "A".
    QTest::newRow("NUL read as blank")
        << QByteArray("A\0B\r", 4) << false << true << 0u << QByteArray("A B") << 3;
    QTest::newRow("empty line") << QByteArray("\r") << false << true << 0u << QByteArray() << 0;
    // The linefeed makes the call fail although the line is complete: "OK" and length 2 are still
    // returned, so a caller can use the text.
    QTest::newRow("LF after CR with the check") << QByteArray("OK\r\n") << true << false
                                                << comm::kLinefeedReceived << QByteArray("OK") << 2;
    QTest::newRow("LF after CR without the check")
        << QByteArray("OK\r\n") << false << true << 0u << QByteArray("OK") << 2;
    QTest::newRow("other byte after CR with the check")
        << QByteArray("OK\rX") << true << true << 0u << QByteArray("OK") << 2;
    // The limit is 239 bytes with the CR included. Here the 239th byte is not a CR, so the read
    // fails with 239 characters delivered and the 240th not part of the line.
    QTest::newRow("239 characters without CR") << QByteArray(240, 'x') << false << false
                                               << comm::kLineTooLong << QByteArray(239, 'x') << 239;
    // The longest line that passes: 238 characters plus the CR make exactly 239 bytes.
    QTest::newRow("238 characters and CR")
        << QByteArray(238, 'y') + '\r' << false << true << 0u << QByteArray(238, 'y') << 238;
}

void TestTransport::readLine()
{
    QFETCH(QByteArray, sent);
    QFETCH(bool, checkLinefeed);
    QFETCH(bool, ok);
    QFETCH(unsigned, expectedError);
    QFETCH(QByteArray, expectedLine);
    QFETCH(int, expectedLength);
    sim::ClockScale scale(0.05);

    // The same rules on both transports.
    for (const auto transport : {Simulator::Transport::Pty, Simulator::Transport::Tcp}) {
        auto s = startSimulator(transport);
        comm link;
        unsigned error = 0;
        if (transport == Simulator::Transport::Pty) {
            QVERIFY(link.OpenPort(s->devicePath(), &error));
            // 10000 ms on the scale of 0.05 is 500 ms of real time. The socket branch has no such
            // call because its waits are fixed in the link.
            QVERIFY(link.SetPortTimeouts(10000, &error));
        } else {
            QVERIFY(link.ConnectTcp("127.0.0.1", tcpPortText(*s), &error));
        }
        s->sendFromController(sent);
        // ReadLine appends to the array and does not clear it: "012345\r" gives "kept:012345" with
        // a length of 6, not 11. Callers that reuse an array must clear it themselves.
        QByteArray line = "kept:";
        int length = -1;
        error = 0;
        QCOMPARE(link.ReadLine(&line, &length, checkLinefeed, &error), ok);
        QCOMPARE(error, expectedError);
        QCOMPARE(line, "kept:" + expectedLine);
        QCOMPARE(length, expectedLength);
    }
}

void TestTransport::readLineTimesOutByPortTimeouts()
{
    sim::ClockScale scale(0.05);
    auto s = startSimulator(Simulator::Transport::Pty);
    comm link;
    unsigned error = 0;
    QVERIFY(openSerial(link, *s, 2000));
    QElapsedTimer timer;
    timer.start();
    QByteArray line;
    int length = 0;
    QVERIFY(!link.ReadLine(&line, &length, false, &error));
    // Silence is reported as kReadCountWrong; a line that is gone gives kReadFailed, as in
    // hungUpPortFailsReads. Callers can tell the two apart.
    QCOMPARE(error, comm::kReadCountWrong);
    // The scaled time-out is 100 ms; 5 ms are left for timer rounding.
    QVERIFY(timer.elapsed() >= 95); // 2000 ms on the scale of 0.05
}

void TestTransport::drainReadsAtLeastHundred()
{
    sim::ClockScale scale(0.2);
    auto s = startSimulator(Simulator::Transport::Pty);
    comm link;
    unsigned error = 0;
    QVERIFY(link.OpenPort(s->devicePath(), &error));
    // On a quiet line every read waits its full millisecond: 100 reads, not 10.
    QElapsedTimer timer;
    timer.start();
    QVERIFY(link.Drain(10, &error));
    // One millisecond on the scale of 0.2 is 200000 ns, so 100 reads take at least 20 ms, while
    // the 10 asked for would take about 2 ms.
    QVERIFY2(timer.nsecsElapsed() >= 100 * 200000LL,
             qPrintable(QString::number(timer.nsecsElapsed())));
}

void TestTransport::drainDiscardsAndStopsAfterQuiet()
{
    sim::ClockScale scale(0.2);
    auto s = startSimulator(Simulator::Transport::Pty);
    echoLines(*s);
    comm link;
    unsigned error = 0;
    QVERIFY(openSerial(link, *s, 10000));
    s->sendFromController("stale bytes\r");
    // Gives the bytes time to arrive. The rule for stopping early applies only after data has been
    // seen, so a drain that began on a quiet line would test something else.
    QTest::qWait(50);
    // Once data has come, 41 empty reads end the drain long before its 100000 reads.
    QElapsedTimer timer;
    timer.start();
    QVERIFY(link.Drain(100000, &error));
    // All 100000 reads at 0.2 ms each would take 20 s, so staying under 5 s proves the early stop.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));

    QVERIFY(link.WriteText("ID\r", &error));
    // Had the drain left anything, this read would return "stale bytes" instead of the reply.
    QCOMPARE(readText(link), QByteArray("0:ID"));
}

// Drain reads with waits of a millisecond and must put the port's own time-outs back afterwards.
// If it did not, the late reply here would run into the short wait and the read would fail.
void TestTransport::drainKeepsPortTimeouts()
{
    sim::ClockScale scale(0.05);
    auto s = startSimulator(Simulator::Transport::Pty);
    echoLines(*s);
    comm link;
    unsigned error = 0;
    // 20000 ms becomes 1000 ms of real time and the reply's delay of 5000 ms becomes 250 ms, which
    // leaves a wide margin on a slow machine.
    QVERIFY(openSerial(link, *s, 20000));
    QVERIFY(link.Drain(100, &error));
    // A reply that comes after 5 s (scaled) is still within the port's 20 s.
    s->injectFault(Fault::SlowReply, 1, 5000);
    QVERIFY(link.WriteText("SE\r", &error));
    QCOMPARE(readText(link), QByteArray("0:SE"));
}

void TestTransport::hungUpPortFailsReads()
{
    sim::ClockScale scale(0.05);
    auto s = startSimulator(Simulator::Transport::Pty);
    comm link;
    unsigned error = 0;
    QVERIFY(openSerial(link, *s, 10000));
    s->dropLine();
    // Lets the hang-up reach the link's end before the read starts.
    QTest::qWait(20);
    QByteArray line;
    int length = 0;
    QVERIFY(!link.ReadLine(&line, &length, false, &error));
    QCOMPARE(error, comm::kReadFailed);
    // Drain fails on a broken line although it succeeds on a quiet one, and even without a port.
    QVERIFY(!link.Drain(100, &error));
    QCOMPARE(error, comm::kReadFailed);
    // The port stays open until its owner closes it.
    QVERIFY(link.HasPort());
    QVERIFY(link.ClosePort(&error));
}

void TestTransport::carrierWithoutModemLines()
{
    // A pseudo-terminal has no modem lines of its own: the query fails with the system's
    // error and leaves the flag alone.
    auto s = startSimulator(Simulator::Transport::Pty, false);
    comm link;
    unsigned error = 0;
    QVERIFY(link.OpenPort(s->devicePath(), &error));
    // Set to true so that a query that cleared the flag on failure would be noticed.
    bool carrier = true;
    QVERIFY(!link.IsCarrierPresent(&carrier, &error));
    QVERIFY(error != 0);
    QVERIFY(carrier);
}

void TestTransport::rawFramesOverSerial()
{
    sim::ClockScale scale(0.05);
    auto s = startSimulator(Simulator::Transport::Pty);
    comm link;
    unsigned error = 0;
    QVERIFY(openSerial(link, *s, 10000));

    // The size is explicit because the payload contains NUL bytes.
    const QByteArray request = sim::SimFrame::frame(QByteArray("\x02\x06\x00\x01\x00\x01", 6));
    QCOMPARE(link.SendBytes(request.constData(), int(request.size())).count, int(request.size()));
    QVERIFY(link.FlushPort(&error));
    char reply[16] = {};
    // The reply is an acknowledgement followed directly by a status frame. Nine bytes take the
    // acknowledgement and the first four bytes of the frame; the second read takes the rest, so
    // the split falls inside the frame and no byte may be lost between the reads.
    const LinkLine::Io io = link.ReceiveBytes(reply, 9, 4);
    QVERIFY(io.ok());
    QCOMPARE(io.count, 9);
    QCOMPARE(QByteArray(reply, 9), sim::SimFrame::ack() + QByteArray("\xE0\xE1\xE2\x04", 4));
    // A read that asks for more than comes ends at the port time-out with what came.
    const LinkLine::Io rest = link.ReceiveBytes(reply, 10, 4);
    // Ten bytes are asked for and four are left, so the caller must go by the count and not by the
    // number requested.
    QCOMPARE(rest.count, 4);
    QCOMPARE(QByteArray(reply, 4), sim::SimFrame::frame(sim::SimFrame::statusPayload(1)).mid(4));
}

void TestTransport::tcpWriteAndRead()
{
    sim::ClockScale scale(0.05);
    auto s = startSimulator(Simulator::Transport::Tcp);
    echoLines(*s);
    comm link;
    unsigned error = 0;
    QVERIFY2(link.ConnectTcp("127.0.0.1", tcpPortText(*s), &error),
             qPrintable(QString::number(error)));
    QVERIFY(link.HasSocket());
    QVERIFY(link.OwnsSocket());
    // A socket does not count as a port, so code that depends on serial features can tell the two
    // apart.
    QVERIFY(!link.HasPort());
    QVERIFY(link.WriteText("PW 1234\r", &error));
    QCOMPARE(readText(link), QByteArray("0:PW 1234"));
    QVERIFY(s->received().endsWith("PW 1234\r"));
    QVERIFY(link.CloseTcp(&error));
    QVERIFY(!link.HasSocket());
}

void TestTransport::tcpPerByteWaits()
{
    // Console lines wait 5 s for each of the first two bytes and 2 s for every later one:
    // bytes 3 s apart pass the first wait and fail the third.
    sim::ClockScale scale(0.1);
    auto s = startSimulator(Simulator::Transport::Tcp);
    echoLines(*s);
    comm link;
    unsigned error = 0;
    QVERIFY(link.ConnectTcp("127.0.0.1", tcpPortText(*s), &error));
    // The fault is set before the write so that it applies to the reply. On the scale of 0.1 the
    // bytes come 300 ms apart, against waits of 500 ms for the first two and 200 ms for the third.
    s->injectFault(Fault::SlowBytes, 1, 3000);
    QVERIFY(link.WriteText("AB\r", &error));
    QByteArray line;
    int length = 0;
    QVERIFY(!link.ReadLine(&line, &length, false, &error));
    QCOMPARE(error, comm::kReadCountWrong);
    // "0" and ":" arrive within their longer waits; "A" comes too late and ends the read, and the
    // two bytes already read are kept.
    QCOMPARE(line, QByteArray("0:"));

    // Bytes 1 s apart make the whole line.
    QVERIFY(link.DrainSocket(&error));
    // "A", "B" and the CR are still on their way, 300 ms apart on the real clock. The pause
    // outlasts them so that the second drain can remove them; one drain alone could finish before
    // they arrive.
    QTest::qWait(1200);
    QVERIFY(link.DrainSocket(&error));
    s->injectFault(Fault::SlowBytes, 1, 1000);
    QVERIFY(link.WriteText("CD\r", &error));
    // Needed because ReadLine appends: the "0:" of the failed read would otherwise stand in front
    // of the new line.
    line.clear();
    QVERIFY2(link.ReadLine(&line, &length, false, &error), qPrintable(QString::number(error)));
    QCOMPARE(line, QByteArray("0:CD"));
}

void TestTransport::tcpReadSocket()
{
    sim::ClockScale scale(0.05);
    auto s = startSimulator(Simulator::Transport::Tcp);
    comm link;
    unsigned error = 0;
    QVERIFY(link.ConnectTcp("127.0.0.1", tcpPortText(*s), &error));
    s->sendFromController(QByteArray(300, 'z'));
    // Must hold at least 241 bytes, since a maximum of 0 does not mean that nothing is written.
    quint8 buffer[300] = {};
    quint32 count = 0;
    // A maximum of 0 reads 241 bytes.
    QVERIFY(link.ReadSocket(buffer, 0, &count, 4, &error));
    QCOMPARE(count, 241u);
    // The rest, then the wait for one more expires.
    QVERIFY(!link.ReadSocket(buffer, 100, &count, 1, &error));
    // 300 sent less the 241 already read leaves 59. The call fails because 100 were asked for, but
    // what came is in the buffer from its start and is counted.
    QCOMPARE(count, 59u);
    QCOMPARE(error, comm::kReadCountWrong);
    QCOMPARE(buffer[58], quint8('z'));
}

// A close by the peer must be told apart from silence by all four ways of reading: line, block,
// raw bytes and drain.
void TestTransport::tcpClosedPeerFailsAtOnce()
{
    // On the real clock every wait would take seconds; a closed peer must not.
    auto s = startSimulator(Simulator::Transport::Tcp);
    comm link;
    unsigned error = 0;
    QVERIFY(link.ConnectTcp("127.0.0.1", tcpPortText(*s), &error));
    QVERIFY(link.WriteText("x", &error));
    // Connecting can succeed before the simulator has accepted the connection. Its receiving the
    // byte shows that it has, so dropLine has a connection to close.
    QVERIFY(s->waitForReceived("x", 2000));
    s->dropLine();

    QElapsedTimer timer;
    timer.start();
    QByteArray line;
    int length = 0;
    QVERIFY(!link.ReadLine(&line, &length, false, &error));
    QCOMPARE(error, comm::kReadFailed);
    quint8 buffer[8];
    quint32 count = 0;
    QVERIFY(!link.ReadSocket(buffer, 5, &count, 4, &error));
    QCOMPARE(error, comm::kReadFailed);
    char raw[5];
    QCOMPARE(link.ReceiveBytes(raw, 5, 4).status, LinkLine::Io::Closed);
    QVERIFY(!link.DrainSocket(&error));
    QCOMPARE(error, comm::kReadFailed);
    // The limit covers all four calls together, so not even one of them may sit out a wait of 2 s
    // or more.
    QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));
}

void TestTransport::tcpDrainSocket()
{
    sim::ClockScale scale(0.05);
    auto s = startSimulator(Simulator::Transport::Tcp);
    echoLines(*s);
    comm link;
    unsigned error = 0;
    QVERIFY(link.ConnectTcp("127.0.0.1", tcpPortText(*s), &error));
    // A quiet socket is drained, not failed.
    QVERIFY(link.DrainSocket(&error));
    s->sendFromController("old answer\r");
    // Lets the old answer arrive first; a drain on a still empty socket would succeed and leave it
    // for the next read.
    QTest::qWait(50);
    QVERIFY(link.DrainSocket(&error));
    QVERIFY(link.WriteText("new\r", &error));
    QCOMPARE(readText(link), QByteArray("0:new"));
}

// Ports outside 1 to 65535 and text that is no number give EINVAL, and an address must be in
// dotted form because host names are not looked up.
void TestTransport::tcpBadInput_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("expected");
    QTest::newRow("port 0") << "127.0.0.1"
                            << "0" << EINVAL;
    QTest::newRow("port 65536") << "127.0.0.1"
                                << "65536" << EINVAL;
    QTest::newRow("port not a number") << "127.0.0.1"
                                       << "abc" << EINVAL;
    QTest::newRow("port empty") << "127.0.0.1"
                                << "" << EINVAL;
    QTest::newRow("port negative") << "127.0.0.1"
                                   << "-5" << EINVAL;
    QTest::newRow("address not dotted") << "controller"
                                        << "502" << EADDRNOTAVAIL;
    QTest::newRow("address empty") << ""
                                   << "502" << EADDRNOTAVAIL;
    // This text is no dotted address either, yet the error is ENAMETOOLONG: the length is checked
    // before the form. The same holds for the port text in the next row.
    QTest::newRow("address too long") << QString(241, '1') << "502" << ENAMETOOLONG;
    QTest::newRow("port text too long") << "127.0.0.1" << QString(241, '5') << ENAMETOOLONG;
    QTest::newRow("unreachable") << "127.0.0.1"
                                 << "UNUSED" << ECONNREFUSED;
}

void TestTransport::tcpBadInput()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(int, expected);
    // The free port is looked up only now, just before it is used, and not when the rows are
    // built.
    if (port == "UNUSED")
        port = QString::number(unusedPort());
    comm link;
    unsigned error = 0;
    QVERIFY(!link.ConnectTcp(address, port, &error));
    QCOMPARE(error, unsigned(expected));
    QVERIFY(!link.HasSocket());
    QVERIFY(!link.WriteText("x", &error));
    QCOMPARE(error, comm::kWriteFailed);
}

void TestTransport::failedOpenThenTcp()
{
    // A failed open leaves no port behind, so the socket opened next carries the writes.
    auto s = startSimulator(Simulator::Transport::Tcp);
    sim::TestSite site({{"COM3", "/dev/no-such-port"}});
    comm link;
    unsigned error = 0;
    QVERIFY(!link.OpenPort("COM3", &error));
    QVERIFY(!link.HasPort());
    QVERIFY(link.ConnectTcp("127.0.0.1", tcpPortText(*s), &error));
    // Clears the code of the failed open, so the later check for 0 concerns this write alone.
    error = 0;
    QVERIFY(link.WriteText("via tcp\r", &error));
    QCOMPARE(error, 0u);
    QVERIFY(s->waitForReceived("via tcp\r", 2000));
}

// With both lines open, the port takes the writes. ClosePort leaves the socket connected, so the
// next write goes there without a new connection.
void TestTransport::serialBeforeSocket()
{
    auto serial = startSimulator(Simulator::Transport::Pty);
    auto tcp = startSimulator(Simulator::Transport::Tcp);
    comm link;
    unsigned error = 0;
    QVERIFY(link.ConnectTcp("127.0.0.1", tcpPortText(*tcp), &error));
    QVERIFY(link.OpenPort(serial->devicePath(), &error));
    QVERIFY(link.WriteText("one\r", &error));
    QVERIFY(serial->waitForReceived("one\r", 2000));
    QVERIFY(link.ClosePort(&error));
    QVERIFY(link.WriteText("two\r", &error));
    QVERIFY(tcp->waitForReceived("two\r", 2000));
    // Shows that the first write went to the port alone and was not sent to both lines.
    QVERIFY(!tcp->received().contains("one"));
}

// Runs with a QCoreApplication, so no display is needed while timers and qWait still work. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestTransport)
#include "tst_transport.moc"
