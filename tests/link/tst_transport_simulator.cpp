// The controller simulator's frame layer and its faults, as the link object meets them on a
// real line: what later tests of the exchanges stand on.
#include "link/comm.h"
#include "simulator/ClockScale.h"
#include "simulator/LinkTo.h"
#include "simulator/SimFrame.h"
#include "simulator/Simulator.h"

#include <QTest>

#include <memory>

using sim::Fault;
using sim::FrameAnswer;
using sim::SimFrame;
using sim::Simulator;

namespace {

// The values are taken as int and cast one by one, because a braced list of char would reject 0xE0
// or 0xFF as a narrowing conversion where char is signed.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (const int v : values)
        b.append(static_cast<char>(v));
    return b;
}

// A read of a function: command 2, mask 0x06, address KL:00:01.
const QByteArray kReadPayload = bytes({0x02, 0x06, 0x00, 0x01, 0x00, 0x01});

// One simulator and the link object connected to it. Members are destroyed in reverse order, so
// `link` goes first and the simulator still exists while the link is torn down. Keep the simulator
// declared above it.
struct Wire
{
    std::unique_ptr<Simulator> simulator;
    comm link;

    // Sends `frame` and takes what comes back within the waits.
    QByteArray exchange(const QByteArray& frame, int expected)
    {
        link.SendBytes(frame.constData(), int(frame.size()));
        // The buffer has to hold `expected` bytes before the call, since ReceiveBytes writes
        // straight into it.
        QByteArray answer(expected, '\0');
        const auto io = link.ReceiveBytes(answer.data(), expected, 4);
        // Cutting to the received count lets a short answer compare as short and silence as an
        // empty array, instead of as trailing zeros. Asking for 13 bytes and getting 5 returns
        // just those 5.
        answer.truncate(io.count);
        return answer;
    }
};

// Starts a simulator on the given transport and connects a link to it. Failures end the program
// through qFatal, because the QVERIFY macros return without a value and so cannot be used in a
// function that returns one.
std::unique_ptr<Wire> openLine(Simulator::Transport transport = Simulator::Transport::Tcp)
{
    auto l = std::make_unique<Wire>();
    Simulator::Options options;
    options.transport = transport;
    l->simulator = std::make_unique<Simulator>(options);
    QString error;
    if (!l->simulator->start(&error))
        qFatal("simulator: %s", qPrintable(error));
    unsigned code = 0;
    if (!sim::openLinkTo(l->link, *l->simulator, &code))
        qFatal("line: %u", code);
    return l;
}

// The full answer to an accepted frame without a handler: 5 bytes of acknowledge and an 8-byte
// frame around the two status bytes. This is where the 13 in the exchanges comes from.
QByteArray statusReply(int code)
{
    return SimFrame::ack() + SimFrame::frame(SimFrame::statusPayload(code));
}

} // namespace

// QTest runs each private slot as a test, feeding it the rows of the slot with the same name plus
// `_data`. Each test that needs a line opens its own, so counters, handlers and faults do not
// carry over.
class TestTransportSimulator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function and every data row, so the scale is in place before the line
    // opens. cleanup() drops it after the test's local Wire has been destroyed.
    void init() { m_scale = std::make_unique<sim::ClockScale>(0.05); }
    void cleanup() { m_scale.reset(); }

    void crc();
    void frameLayout();
    void goodFrameGetsAckAndStatus_data();
    void goodFrameGetsAckAndStatus();
    void badCrcGetsReject();
    void handlerReply();
    void statusReplies_data();
    void statusReplies();
    void ackAndRejectFromTheProgram();
    void faults_data();
    void faults();
    void faultCountsDown();
    void droppedLine_data();
    void droppedLine();
    void consoleLines();
    void functionStore();
    void recordsEverything();

private:
    // Held by pointer so that the scale's lifetime is one test and not that of the whole test
    // object.
    std::unique_ptr<sim::ClockScale> m_scale;
};

void TestTransportSimulator::crc()
{
    QCOMPARE(SimFrame::crc16(QByteArray("abc")), quint16(0x5749));
    // 0x4B37 is the well-known check value of CRC-16/MODBUS for these nine digits, which fixes
    // polynomial, start value and bit order together.
    QCOMPARE(SimFrame::crc16(QByteArray("123456789")), quint16(0x4B37));
}

void TestTransportSimulator::frameLayout()
{
    // A frame is three start bytes, a length byte, the payload and two CRC bytes. The length
    // counts payload and CRC: 2 + 2 gives 0x04, and the whole frame is 8 bytes.
    const QByteArray f = SimFrame::frame(bytes({0x1B, 0x00}));
    QCOMPARE(f.left(5), bytes({0xE0, 0xE1, 0xE2, 0x04, 0x1B}));
    QCOMPARE(f.size(), 4 + 4);
    // The CRC covers the length byte and the payload, here 04 1B 00, but not the start bytes. It
    // is sent high byte first.
    const quint16 crc = SimFrame::crc16(f.mid(3, 3));
    QCOMPARE(quint8(f.at(6)), quint8(crc >> 8));
    QCOMPARE(quint8(f.at(7)), quint8(crc & 0xFF));
    // Acknowledge and reject have length 1 and carry no CRC, so both are 5 bytes long.
    QCOMPARE(SimFrame::ack(), bytes({0xE0, 0xE1, 0xE2, 0x01, 0x06}));
    QCOMPARE(SimFrame::reject(), bytes({0xE0, 0xE1, 0xE2, 0x01, 0x15}));
    QCOMPARE(SimFrame::statusPayload(7), bytes({0x00, 0x07}));
    // The status is a signed 16-bit number, high byte first: -2 is 0xFFFE and goes out as FF FE.
    QCOMPARE(SimFrame::statusPayload(-2), bytes({0xFF, 0xFE}));
}

void TestTransportSimulator::goodFrameGetsAckAndStatus_data()
{
    // The transport travels as an int and is cast back in the test, so the column needs no meta
    // type for the enum.
    QTest::addColumn<int>("transport");
    QTest::newRow("tcp") << int(Simulator::Transport::Tcp);
    QTest::newRow("pty") << int(Simulator::Transport::Pty);
}

void TestTransportSimulator::goodFrameGetsAckAndStatus()
{
    QFETCH(int, transport);
    auto l = openLine(Simulator::Transport(transport));
    QCOMPARE(l->exchange(SimFrame::frame(kReadPayload), 13), statusReply(1));
    // The list is copied out inside withController and compared afterwards. A QCOMPARE inside the
    // lambda would on failure leave only the lambda, and the test would run on.
    const auto requests = [&] {
        QList<QByteArray> r;
        l->simulator->withController([&](sim::ControllerSim& c) { r = c.requests(); });
        return r;
    }();
    // The controller records the payload alone, without start bytes, length or CRC.
    QCOMPARE(requests, QList<QByteArray>{kReadPayload});
}

void TestTransportSimulator::badCrcGetsReject()
{
    auto l = openLine();
    // The second argument of frame() spoils the CRC. Only 5 bytes are asked for, because a reject
    // is the whole answer.
    QCOMPARE(l->exchange(SimFrame::frame(kReadPayload, true), 5), SimFrame::reject());
    sim::ControllerSim::Counters counters;
    l->simulator->withController([&](sim::ControllerSim& c) { counters = c.counters(); });
    QCOMPARE(counters.badFrames, 1);
    // A frame with a wrong CRC must not count as a frame as well; the two counters exclude each
    // other here.
    QCOMPARE(counters.frames, 0);
}

void TestTransportSimulator::handlerReply()
{
    auto l = openLine();
    l->simulator->withController([](sim::ControllerSim& c) {
        // Handlers are chosen by the first payload byte, the command. This one returns payload
        // only: 4 echoed bytes and 8 of text. The `_qba` literal keeps the explicit zero at the
        // end, which a plain C string would lose.
        c.onFrame(2, [](const QByteArray& payload, sim::ControllerSim&) {
            return FrameAnswer::reply(payload.mid(1, 4) + "Aanvoer\0"_qba);
        });
        c.onFrame(24, [](const QByteArray&, sim::ControllerSim&) { return FrameAnswer::none(); });
    });
    // The simulator adds acknowledge and framing around the handler's payload. The 12 bytes become
    // an 18-byte frame, so 23 bytes are expected in all.
    const QByteArray reply = SimFrame::frame(kReadPayload.mid(1, 4) + "Aanvoer\0"_qba);
    QCOMPARE(l->exchange(SimFrame::frame(kReadPayload), 5 + int(reply.size())),
             SimFrame::ack() + reply);
    // An answer of the acknowledge alone.
    QCOMPARE(l->exchange(SimFrame::frame(bytes({24, 6})), 13), SimFrame::ack());
}

void TestTransportSimulator::statusReplies_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("1 success") << 1;
    QTest::newRow("6 unknown length") << 6;
    QTest::newRow("7 CRC") << 7;
    QTest::newRow("negative") << -3;
}

void TestTransportSimulator::statusReplies()
{
    QFETCH(int, code);
    auto l = openLine();
    // The default status answers commands that have no handler, such as the read sent here.
    l->simulator->withController([&](sim::ControllerSim& c) { c.setDefaultStatus(code); });
    QCOMPARE(l->exchange(SimFrame::frame(kReadPayload), 13), statusReply(code));
    // Command 0 is answered with status 8 whatever the default.
    QCOMPARE(l->exchange(SimFrame::frame(bytes({0x00, 0x00})), 13), statusReply(8));
}

void TestTransportSimulator::ackAndRejectFromTheProgram()
{
    auto l = openLine();
    QCOMPARE(l->exchange(SimFrame::frame(kReadPayload), 13), statusReply(1));
    l->link.SendBytes(SimFrame::ack().constData(), 5);
    l->link.SendBytes(SimFrame::reject().constData(), 5);
    // Waiting for the raw bytes alone is not enough for the counters, which may be updated a
    // moment later; hence the polling below.
    QVERIFY(l->simulator->waitForReceived(SimFrame::ack() + SimFrame::reject(), 2000));
    // Both counters are folded into one number so that one poll covers them: one acknowledge and
    // one reject give 1 * 10 + 1 = 11. The request frame sent earlier adds to neither.
    QTRY_COMPARE_WITH_TIMEOUT(([&] {
                                  sim::ControllerSim::Counters c;
                                  l->simulator->withController(
                                      [&](sim::ControllerSim& x) { c = x.counters(); });
                                  return c.acks * 10 + c.rejects;
                              }()),
                              11, 2000);
}

void TestTransportSimulator::faults_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<QByteArray>("expected");
    // The expected bytes are a good reply with only its last two bytes, the CRC, changed by XOR
    // with 0x5A. Acknowledge, length and status stay correct.
    QByteArray badCrc = statusReply(1);
    badCrc[badCrc.size() - 1] = char(badCrc.at(badCrc.size() - 1) ^ 0x5A);
    badCrc[badCrc.size() - 2] = char(badCrc.at(badCrc.size() - 2) ^ 0x5A);
    QTest::newRow("bad CRC") << int(Fault::BadCrc) << 0 << badCrc;
    // With the acknowledge lost the status frame stays away too, so nothing at all is expected.
    QTest::newRow("lost acknowledge") << int(Fault::LostAck) << 0 << QByteArray();
    QTest::newRow("rejected") << int(Fault::RejectedAck) << 0 << SimFrame::reject();
    QTest::newRow("silence") << int(Fault::Silence) << 0 << QByteArray();
    // 4 s per byte on the scale of 0.05: a reply 2 s late still comes, one 6 s late does not.
    QTest::newRow("slow reply within the wait") << int(Fault::SlowReply) << 2000 << statusReply(1);
    QTest::newRow("slow reply past the wait") << int(Fault::SlowReply) << 6000 << QByteArray();
    QTest::newRow("slow bytes within the wait") << int(Fault::SlowBytes) << 400 << statusReply(1);
}

void TestTransportSimulator::faults()
{
    QFETCH(int, fault);
    QFETCH(int, milliseconds);
    QFETCH(QByteArray, expected);
    auto l = openLine();
    // The count of 1 spends the fault on the single request of this test.
    l->simulator->injectFault(Fault(fault), 1, milliseconds);
    QCOMPARE(l->exchange(SimFrame::frame(kReadPayload), 13), expected);
}

void TestTransportSimulator::faultCountsDown()
{
    auto l = openLine();
    // Two frames are rejected, and the third exchange shows that the fault has run out by itself.
    l->simulator->injectFault(Fault::RejectedAck, 2);
    const QByteArray request = SimFrame::frame(kReadPayload);
    QCOMPARE(l->exchange(request, 5), SimFrame::reject());
    QCOMPARE(l->exchange(request, 5), SimFrame::reject());
    QCOMPARE(l->exchange(request, 13), statusReply(1));
    // Faults of frames pass console lines by; silence takes both.
    l->simulator->injectFault(Fault::BadCrc, -1);
    l->simulator->withController([](sim::ControllerSim& c) {
        c.onConsoleLine("ID",
                        [](const QByteArray&, sim::ControllerSim&) { return QByteArray("0ID\r"); });
    });
    unsigned error = 0;
    QVERIFY(l->link.WriteText("ID\r", &error));
    QByteArray line;
    int length = 0;
    QVERIFY(l->link.ReadLine(&line, &length, false, &error));
    QCOMPARE(line, QByteArray("0ID"));
    // The CRC fault was injected with -1 instead of a number of frames, so it is lifted here
    // before a correct reply is expected.
    l->simulator->clearFaults();
    QCOMPARE(l->exchange(request, 13), statusReply(1));
}

void TestTransportSimulator::droppedLine_data()
{
    QTest::addColumn<int>("transport");
    QTest::newRow("tcp") << int(Simulator::Transport::Tcp);
    QTest::newRow("pty") << int(Simulator::Transport::Pty);
}

void TestTransportSimulator::droppedLine()
{
    QFETCH(int, transport);
    auto l = openLine(Simulator::Transport(transport));
    l->simulator->injectFault(Fault::DropLine);
    const QByteArray request = SimFrame::frame(kReadPayload);
    // Sent and received by hand because exchange() discards the status, which is what tells a
    // dropped line from a reply that merely times out.
    l->link.SendBytes(request.constData(), int(request.size()));
    char answer[5];
    const auto io = l->link.ReceiveBytes(answer, 5, 4);
    QVERIFY(!io.ok());
    QCOMPARE(io.count, 0);
    QVERIFY(io.status == LinkLine::Io::Closed || io.status == LinkLine::Io::Failed);
}

void TestTransportSimulator::consoleLines()
{
    auto l = openLine(Simulator::Transport::Pty);
    l->simulator->withController([](sim::ControllerSim& c) {
        // Handlers are chosen by how the line begins. The empty prefix catches what no longer
        // prefix fits, and it does not hide "KL:" although it is registered first.
        c.onConsoleLine(
            "", [](const QByteArray&, sim::ControllerSim&) { return QByteArray("/unknown\r"); });
        c.onConsoleLine(
            "KL:", [](const QByteArray& line, sim::ControllerSim&) { return "0" + line + '\r'; });
    });
    unsigned error = 0;
    // Two commands in a single write: the simulator must split them at the carriage returns and
    // answer in order.
    QVERIFY(l->link.WriteText("KL:00:01#\rXYZ\r", &error));
    QByteArray first, second;
    int length = 0;
    QVERIFY(l->link.ReadLine(&first, &length, false, &error));
    QVERIFY(l->link.ReadLine(&second, &length, false, &error));
    QCOMPARE(first, QByteArray("0KL:00:01#"));
    QCOMPARE(second, QByteArray("/unknown"));
    QStringList lines;
    l->simulator->withController([&](sim::ControllerSim& c) {
        for (const auto& line : c.consoleLines())
            lines << QString::fromLatin1(line);
    });
    // The extra parentheses keep the comma inside the braces from being read as a separator of
    // macro arguments. The recorded lines have no carriage return.
    QCOMPARE(lines, (QStringList{"KL:00:01#", "XYZ"}));
}

void TestTransportSimulator::functionStore()
{
    auto l = openLine();
    sim::SimFunction f;
    f.address = "KL:00:01";
    f.description = "Aanvoer";
    f.value3 = "21.5";
    l->simulator->store().set(f);
    // Handlers reach the store from the simulator's thread.
    l->simulator->withController([](sim::ControllerSim& c) {
        c.onConsoleLine("KL:", [](const QByteArray& line, sim::ControllerSim& controller) {
            // The first 8 characters of "KL:00:01#" are the address; the "#" is cut off before the
            // lookup.
            const auto fn = controller.store().get(QString::fromLatin1(line.left(8)));
            return fn ? "0" + fn->description.toLatin1() + ' ' + fn->value3.toLatin1() + '\r'
                      : QByteArray("/\r");
        });
    });
    unsigned error = 0;
    QVERIFY(l->link.WriteText("KL:00:01#\r", &error));
    QByteArray line;
    int length = 0;
    QVERIFY(l->link.ReadLine(&line, &length, false, &error));
    QCOMPARE(line, QByteArray("0Aanvoer 21.5"));

    // Subsystem prefix "00" names the same function as no prefix, while "03" further down names
    // another one and finds nothing. Lower case is accepted as well.
    QVERIFY(l->simulator->store().get("00KL:00:01"));
    QVERIFY(
        l->simulator->store().update("kl:00:01", [](sim::SimFunction& fn) { fn.value3 = "22.0"; }));
    QCOMPARE(l->simulator->store().get("KL:00:01")->value3, QString("22.0"));
    QVERIFY(!l->simulator->store().get("03KL:00:01"));
    QVERIFY(!l->simulator->store().update("KL:00:02", [](sim::SimFunction&) {}));
}

void TestTransportSimulator::recordsEverything()
{
    auto l = openLine();
    unsigned error = 0;
    // A spoiled frame is used on purpose: the record holds the raw bytes received, whether or not
    // they are accepted.
    const QByteArray frame = SimFrame::frame(kReadPayload, true);
    QVERIFY(l->link.WriteText("AT\r", &error));
    l->link.SendBytes(frame.constData(), int(frame.size()));
    QVERIFY(l->simulator->waitForReceived("AT\r" + frame, 2000));
    // The wait comes first because the bytes arrive asynchronously; the comparison then proves
    // that nothing else was recorded.
    QCOMPARE(l->simulator->received(), "AT\r" + frame);
    l->simulator->clearReceived();
    QCOMPARE(l->simulator->received(), QByteArray());
}

// The guiless main creates a QCoreApplication, so no display is needed. The .moc include after it
// is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestTransportSimulator)
#include "tst_transport_simulator.moc"
