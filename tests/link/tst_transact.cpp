// Transactions of the link object against the controller simulator, over a pseudo-terminal and
// over TCP: the protocol choice, the binary exchange with its acknowledgements, retries,
// status replies and address echo, and the subsystem selection.
#include "link/ControllerCommand.h"
#include "link/ControllerProtocol.h"
#include "link/FrameCodec.h"
#include "link/comm.h"
#include "simulator/BinaryController.h"
#include "simulator/ClockScale.h"
#include "simulator/LinkedSimulator.h"
#include "simulator/SimFrame.h"
#include "simulator/Simulator.h"
#include "platform/Clock.h"

#include <QTest>

#include <memory>

using sim::Fault;
using sim::FrameAnswer;
using sim::SimFrame;
using sim::Simulator;

// Lets the transport be a column of a data table and be fetched from it; it has to stand outside
// any namespace.
Q_DECLARE_METATYPE(Simulator::Transport)

namespace {

// Takes ints so that values above 0x7F need no cast at the call, and keeps zero bytes, at which a
// string literal would end. Thus 0xF7 becomes the one char with those eight bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (const int v : values)
        b.append(static_cast<char>(v));
    return b;
}

using Line = sim::LinkedSimulator<comm>;

// Starts the controller and fills its store with the functions the tests read. `model` sets what
// the controller is; the tests pass the link its model separately, so the two must be kept the
// same.
std::unique_ptr<Line> openLine(Simulator::Transport transport, const QString& model = "QM8A")
{
    Simulator::Options options;
    options.transport = transport;
    options.model = model;
    options.answerFunctions = true;
    auto l = Line::start(options);
    // One object serves for all three functions. value4 is set once and not cleared, so KL:00:02
    // and 03KL:00:00 hold AAN as well.
    sim::SimFunction f;
    f.address = "KL:00:01";
    f.description = "Aanvoertemperatuur";
    f.value3 = "21.5";
    f.value4 = "AAN";
    l->simulator->store().set(f);
    f.address = "KL:00:02";
    f.description = "Retourtemperatuur";
    f.value3 = "18.0";
    l->simulator->store().set(f);
    f.address = "03KL:00:00";
    f.description = "Buitentemperatuur";
    f.value3 = "4.5";
    l->simulator->store().set(f);
    return l;
}

// Call this before adding other columns: each row of these tables gives its transport first, and
// QTest matches values to columns by order.
void addTransports()
{
    QTest::addColumn<Simulator::Transport>("transport");
}

// Both lines, with the prefix of their row names.
const QList<std::pair<Simulator::Transport, QString>> kTransports = {
    {Simulator::Transport::Pty, QStringLiteral("pty ")},
    {Simulator::Transport::Tcp, QStringLiteral("tcp ")}};

} // namespace

class TestTransact : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Waits run at a twentieth of their length. Two tests need other timing and replace or drop
    // the scale themselves.
    void init() { m_scale = std::make_unique<sim::ClockScale>(0.05); }
    void cleanup() { m_scale.reset(); }

    void protocolChoice_data();
    void protocolChoice();
    void protocolOnTheLine_data();
    void protocolOnTheLine();
    void readWithEcho_data();
    void readWithEcho();
    void writeFunction_data();
    void writeFunction();
    void badCrcOnceThenGood_data();
    void badCrcOnceThenGood();
    void badAcknowledge_data();
    void badAcknowledge();
    void zeroAttempts_data();
    void zeroAttempts();
    void mismatchingEcho_data();
    void mismatchingEcho();
    void statusReplies_data();
    void statusReplies();
    void alarmRequest_data();
    void alarmRequest();
    void subsystemSelection_data();
    void subsystemSelection();
    void subsystemSelectionFails();
    void silenceUntilTimeout_data();
    void silenceUntilTimeout();
    void lateReplyOnTcp_data();
    void lateReplyOnTcp();
    void atSignFrameIsNotSent();
    void unknownGroupIsNotSent();
    void textThatNamesNoFunctionIsNotSent();

private:
    std::unique_ptr<sim::ClockScale> m_scale;
};

void TestTransact::protocolChoice_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("expected"); // -1: refused with 63020

    const int binary = ControllerProtocol::Binary;
    const int console = ControllerProtocol::Console;
    QTest::newRow("large below 2.00") << 0 << "1.90"
                                      << "QM8A" << console;
    QTest::newRow("large at 2.00") << 0 << "2.00"
                                   << "QM9A" << binary;
    QTest::newRow("large 4.40") << 0 << "4.40"
                                << "QM8C" << binary;
    // A numeric comparison would put 10 above 2; the expected result is that of a comparison as
    // text, where 1 sorts before 2.
    QTest::newRow("large 10.00 is below 2.00") << 0 << "10.00"
                                               << "QM9B" << console;
    QTest::newRow("QM5 below 2.00") << 0 << "1.90"
                                    << "QM5B" << binary;
    QTest::newRow("QM5A") << 0 << "5.00"
                          << "QM5A" << binary;
    QTest::newRow("small") << 0 << "5.00"
                           << "QM7B" << console;
    QTest::newRow("Seralo") << 0 << "5.00"
                            << "Seralo" << console;
    QTest::newRow("QM8D as a text is no large model") << 0 << "4.40"
                                                      << "QM8D" << console;
    // The blank at the end makes it another model, so the version no longer counts.
    QTest::newRow("model compared exactly") << 0 << "4.40"
                                            << "QM8A " << console;
    // Protocols 1 and 2 are taken as given, against what version and model would choose; only 0
    // leaves the choice open.
    QTest::newRow("binary forced") << 1 << "1.00"
                                   << "QM7A" << binary;
    QTest::newRow("console forced") << 2 << "5.00"
                                    << "QM8A" << console;
    QTest::newRow("protocol 3") << 3 << "4.40"
                                << "QM8A" << -1;
    QTest::newRow("protocol -1") << -1 << "4.40"
                                 << "QM8A" << -1;
}

// `expected` does double duty: a value below 0 means resolve() must refuse, and then the message
// is checked instead of the choice.
void TestTransact::protocolChoice()
{
    QFETCH(int, protocol);
    QFETCH(QString, version);
    QFETCH(QString, model);
    QFETCH(int, expected);
    int chosen = -1;
    unsigned id = 0;
    const bool ok = ControllerProtocol::resolve(protocol, version, model, &chosen, &id);
    QCOMPARE(ok, expected >= 0);
    if (ok)
        QCOMPARE(chosen, expected);
    else
        QCOMPARE(id, 63020u);
}

void TestTransact::protocolOnTheLine_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("framed");
    QTest::addColumn<unsigned>("id");

    // A binary success gives message 1, the status code of a good reply, not 0.
    QTest::newRow("large 4.40 speaks frames") << 0 << "4.40"
                                              << "QM8A" << true << 1u;
    QTest::newRow("QM5 speaks frames") << 0 << "1.90"
                                       << "QM5B" << true << 1u;
    // The console has no form of command 31.
    QTest::newRow("large 1.90 goes to the console") << 0 << "1.90"
                                                    << "QM8A" << false << 63021u;
    QTest::newRow("small goes to the console") << 0 << "5.00"
                                               << "QM7B" << false << 63021u;
    QTest::newRow("unknown protocol sends nothing") << 7 << "4.40"
                                                    << "QM8A" << false << 63020u;
}

void TestTransact::protocolOnTheLine()
{
    QFETCH(int, protocol);
    QFETCH(QString, version);
    QFETCH(QString, model);
    QFETCH(bool, framed);
    QFETCH(unsigned, id);
    auto l = openLine(Simulator::Transport::Pty, model);
    FunctionRecord r;
    r.FUNCTIE = "KL:00:01";
    unsigned messageId = 99;
    const int result =
        l->link.Transact(OUTPLASTFMRET, 0x04, &r, version, model, protocol, 3, false, &messageId);
    QCOMPARE(result, framed ? 1 : 0);
    QCOMPARE(messageId, id);
    if (framed)
        QCOMPARE(r.INV_3, QString("21.5"));
    QTest::qWait(20);
    // The frame count would miss stray bytes, so without frames the raw input must be empty too.
    QCOMPARE(l->counters().frames, framed ? 1 : 0);
    if (!framed)
        QVERIFY(l->simulator->received().isEmpty());
}

void TestTransact::readWithEcho_data()
{
    addTransports();
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("sentMask");
    QTest::addColumn<QString>("address");

    for (const auto& [transport, t] : kTransports) {
        // Below 4.40 the firmware has no echo: the request's own address is put back.
        QTest::newRow(qPrintable(t + "4.30")) << transport << "4.30" << 0x06 << "00KL:00:01";
        QTest::newRow(qPrintable(t + "4.40")) << transport << "4.40" << 0x07 << "00KL:00:01";
        QTest::newRow(qPrintable(t + "5.00")) << transport << "5.00" << 0x07 << "00KL:00:01";
    }
}

// Mask bit 0x02 asks for the description, 0x04 for the third value and 0x01 for the address echo.
// From 4.40 the link adds the echo itself: 0x06 becomes 0x07.
void TestTransact::readWithEcho()
{
    QFETCH(Simulator::Transport, transport);
    QFETCH(QString, version);
    QFETCH(int, sentMask);
    QFETCH(QString, address);
    auto l = openLine(transport);
    FunctionRecord r;
    r.FUNCTIE = "KL:00:01";
    r.KOP_L = "untouched";
    unsigned id = 0;
    QCOMPARE(l->link.Transact(OUTP_M_RET, 0x06, &r, version, "QM8A", 0, 3, true, &id), 1);
    QCOMPARE(id, 1u);
    QCOMPARE(r.OMSCH, QString("Aanvoertemperatuur"));
    QCOMPARE(r.INV_3, QString("21.5"));
    // The address comes back with its subsystem: KL:00:01 went in, 00KL:00:01 comes out, with an
    // echo or without.
    QCOMPARE(r.FUNCTIE, address);
    QCOMPARE(r.KOP_L, QString("untouched"));
    const auto requests = l->requests();
    QCOMPARE(requests.size(), 1);
    // Command 2, mask, subsystem 0, group 0 for KL, then the two numbers of the address.
    QCOMPARE(requests.first(), bytes({0x02, sentMask, 0x00, 0x00, 0x00, 0x01}));
    // The reply was acknowledged.
    QTRY_COMPARE(l->counters().acks, 1);
}

// One plain row for each kind of line. Several tests below borrow this table, so a column added
// here would reach them as well.
void TestTransact::writeFunction_data()
{
    addTransports();
    QTest::newRow("pty") << Simulator::Transport::Pty;
    QTest::newRow("tcp") << Simulator::Transport::Tcp;
}

void TestTransact::writeFunction()
{
    QFETCH(Simulator::Transport, transport);
    auto l = openLine(transport);
    FunctionRecord r;
    r.FUNCTIE = "KL:00:02";
    // Neither value goes out as typed: the blanks are cut off, the comma becomes a point, and the
    // word uit becomes 0.
    r.INV_3 = " 19,5 ";
    r.INV_4 = "uit";
    unsigned id = 0;
    QCOMPARE(l->link.Transact(INP_M_RET, 0x0C, &r, "4.40", "QM8A", 0, 3, true, &id), 1);
    QCOMPARE(id, 1u);
    // The record holds the values as written.
    QCOMPARE(r.INV_3, QString("19.5"));
    QCOMPARE(r.INV_4, QString("0"));
    const auto stored = l->simulator->store().get("KL:00:02");
    QVERIFY(stored);
    QCOMPARE(stored->value3, QString("19.5"));
    QCOMPARE(stored->value4, QString("0"));
    // Command 1, mask 0x0C for the third and fourth value, four bytes of address, then each value
    // as text with a closing zero: 19.5 and 0, 13 bytes in all. The echo is asked for here as
    // well, but a write does not carry its bit.
    QCOMPARE(l->requests().first(),
             bytes({0x01, 0x0C, 0x00, 0x00, 0x00, 0x02, '1', '9', '.', '5', 0x00, '0', 0x00}));
}

void TestTransact::badCrcOnceThenGood_data()
{
    writeFunction_data();
}

// The fault hits the first reply only. The count then has to be two frames, one reject and one
// acknowledge, and the two requests must be the same byte for byte.
void TestTransact::badCrcOnceThenGood()
{
    QFETCH(Simulator::Transport, transport);
    auto l = openLine(transport);
    l->simulator->injectFault(Fault::BadCrc, 1);
    FunctionRecord r;
    r.FUNCTIE = "KL:00:01";
    unsigned id = 0;
    QCOMPARE(l->link.Transact(OUTP_M_RET, 0x04, &r, "4.40", "QM8A", 0, 3, true, &id), 1);
    QCOMPARE(id, 1u);
    QCOMPARE(r.INV_3, QString("21.5"));
    // The bad reply was rejected and the request sent again.
    QTRY_COMPARE(l->counters().acks, 1);
    const auto c = l->counters();
    QCOMPARE(c.rejects, 1);
    QCOMPARE(c.frames, 2);
    QCOMPARE(l->requests().at(0), l->requests().at(1));
}

void TestTransact::badAcknowledge_data()
{
    addTransports();
    QTest::addColumn<int>("fault"); // a sim::Fault
    // Both columns of the fault go to injectFault(): `times` is how often it strikes, with -1 for
    // every time.
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("result");
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<int>("frames");
    const int rejected = int(Fault::RejectedAck);
    // Five bytes that are neither acknowledge nor reject, as noise leaves an acknowledge.
    const int garbled = int(Fault::GarbledAck);
    // With faults on every attempt the frames equal the attempts; with one fault and attempts to
    // spare there is one frame more than faults. Both faults end with the same message, 63005.
    for (const auto& [transport, t] : kTransports) {
        QTest::newRow(qPrintable(t + "reject, tried again"))
            << transport << rejected << 1 << 3 << 1 << 1u << 2;
        QTest::newRow(qPrintable(t + "reject, one attempt"))
            << transport << rejected << 1 << 1 << 0 << 63005u << 1;
        QTest::newRow(qPrintable(t + "garbled, tried again"))
            << transport << garbled << 1 << 3 << 1 << 1u << 2;
        QTest::newRow(qPrintable(t + "garbled on every attempt"))
            << transport << garbled << -1 << 3 << 0 << 63005u << 3;
    }
}

void TestTransact::badAcknowledge()
{
    QFETCH(Simulator::Transport, transport);
    QFETCH(int, fault);
    QFETCH(int, times);
    QFETCH(int, attempts);
    QFETCH(int, result);
    QFETCH(unsigned, id);
    QFETCH(int, frames);
    auto l = openLine(transport);
    l->simulator->injectFault(Fault(fault), times);
    FunctionRecord r;
    r.FUNCTIE = "KL:00:01";
    unsigned messageId = 0;
    QCOMPARE(l->link.Transact(OUTP_M_RET, 0x04, &r, "4.40", "QM8A", 0, attempts, true, &messageId),
             result);
    QCOMPARE(messageId, id);
    QCOMPARE(l->counters().frames, frames);
    QCOMPARE(r.INV_3, result ? QString("21.5") : QString());
}

void TestTransact::zeroAttempts_data()
{
    writeFunction_data();
}

void TestTransact::zeroAttempts()
{
    QFETCH(Simulator::Transport, transport);
    auto l = openLine(transport);
    FunctionRecord r;
    r.FUNCTIE = "KL:00:01";
    unsigned id = 0;
    // No attempt allowed gives the message of a time-out, 63003, though nothing was sent.
    QCOMPARE(l->link.Transact(OUTP_M_RET, 0x04, &r, "4.40", "QM8A", 0, 0, true, &id), 0);
    QCOMPARE(id, 63003u);
    QTest::qWait(20);
    QVERIFY(l->simulator->received().isEmpty());
}

void TestTransact::mismatchingEcho_data()
{
    writeFunction_data();
}

// Unlike a bad CRC, a reply for another address is not tried again: it is rejected once, the call
// ends with 63000 and no value reaches the record. What must still be cleared up is the repeat
// that the reject brings.
void TestTransact::mismatchingEcho()
{
    // Real pauses: the drain must see the reply the controller sends again after the reject.
    m_scale.reset();
    QFETCH(Simulator::Transport, transport);
    auto l = openLine(transport);
    sim::SimFunction f;
    f.address = "BO:00:01";
    f.value3 = "60.0";
    l->simulator->store().set(f);
    f.address = "BO:00:02";
    f.value3 = "55.0";
    l->simulator->store().set(f);
    l->with([](sim::ControllerSim& c) { c.setResendOnReject(true); });
    l->simulator->injectFault(Fault::WrongEcho, 1);
    FunctionRecord r;
    r.FUNCTIE = "BO:00:01";
    unsigned id = 0;
    QCOMPARE(l->link.Transact(OUTP_M_RET, 0x04, &r, "4.40", "QM8A", 0, 3, true, &id), 0);
    QCOMPARE(id, 63000u);
    QCOMPARE(r.INV_3, QString());
    QCOMPARE(l->counters().rejects, 1);
    QCOMPARE(l->counters().frames, 1);
    // The reply sent again went into the drain, not into the next request.
    r.FUNCTIE = "BO:00:02";
    // Just one attempt: with more, a retry could hide that the old reply was read first.
    QCOMPARE(l->link.Transact(OUTP_M_RET, 0x04, &r, "4.40", "QM8A", 0, 1, true, &id), 1);
    QCOMPARE(id, 1u);
    QCOMPARE(r.INV_3, QString("55.0"));
    QCOMPARE(r.FUNCTIE, QString("00BO:00:02"));
}

// A status of two bytes is read as one signed 16-bit number and added to 63000: 00 06 gives 63006,
// and F7 9A is -2150 and gives 60850. Code 1 is success and is given as plain 1.
void TestTransact::statusReplies_data()
{
    addTransports();
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("result");
    QTest::addColumn<unsigned>("id");
    for (const auto& [transport, t] : kTransports) {
        QTest::newRow(qPrintable(t + "00 01 success")) << transport << bytes({0, 1}) << 1 << 1u;
        QTest::newRow(qPrintable(t + "00 06 length")) << transport << bytes({0, 6}) << 0 << 63006u;
        QTest::newRow(qPrintable(t + "00 07 crc")) << transport << bytes({0, 7}) << 0 << 63007u;
        QTest::newRow(qPrintable(t + "00 08 zero")) << transport << bytes({0, 8}) << 0 << 63008u;
        QTest::newRow(qPrintable(t + "00 05 any code"))
            << transport << bytes({0, 5}) << 0 << 63005u;
        // -2150: the end of a trend logger's data.
        QTest::newRow(qPrintable(t + "F7 9A negative"))
            << transport << bytes({0xF7, 0x9A}) << 0 << 60850u;
        // A second byte 0 is no status: the two bytes are data.
        QTest::newRow(qPrintable(t + "00 00 data")) << transport << bytes({0, 0}) << 1 << 1u;
    }
}

void TestTransact::statusReplies()
{
    QFETCH(Simulator::Transport, transport);
    QFETCH(QByteArray, payload);
    QFETCH(int, result);
    QFETCH(unsigned, id);
    auto l = openLine(transport);
    l->with([&](sim::ControllerSim& c) {
        // Overrides the answer to this one command; the payload is copied into the handler, which
        // runs while the link waits.
        c.onFrame(RESET_RP_PNTR_M_RET, [payload](const QByteArray&, sim::ControllerSim&) {
            return FrameAnswer::reply(payload);
        });
    });
    FunctionRecord r;
    // Tells a status from data: a status leaves TEKST alone, while the two zero bytes are parsed
    // as an empty text and replace it.
    r.TEKST = "before";
    unsigned messageId = 0;
    QCOMPARE(l->link.Transact(RESET_RP_PNTR_M_RET, 2, &r, "4.40", "QM8A", 0, 3, false, &messageId),
             result);
    QCOMPARE(messageId, id);
    // A status reply is not retried; data are parsed.
    QCOMPARE(l->counters().frames, 1);
    QCOMPARE(r.TEKST, payload == bytes({0, 0}) ? QString() : QString("before"));
    // A status is acknowledged like a reply with data, also when it makes the call fail.
    QTRY_COMPARE(l->counters().acks, 1);
}

void TestTransact::alarmRequest_data()
{
    writeFunction_data();
}

// The second argument picks the step: 5 asks for an alarm, 6 confirms it, upon which the
// controller drops it from its list.
void TestTransact::alarmRequest()
{
    QFETCH(Simulator::Transport, transport);
    auto l = openLine(transport);
    sim::SimAlarm alarm;
    alarm.installation = "INST000001";
    alarm.address = "01AL:00:03";
    alarm.description = "Ketelstoring";
    alarm.rising = true;
    alarm.priority = 2;
    alarm.seconds = 1000000000;
    l->with([&](sim::ControllerSim& c) { c.alarms().append(alarm); });

    FunctionRecord r;
    unsigned id = 0;
    QCOMPARE(l->link.Transact(ALREQ_M_RET, 5, &r, "4.40", "QM8A", 0, 3, false, &id), 1);
    // The alarm comes as one text of fixed fields: the seconds first, the description padded to
    // 20, the word for a rising alarm and last the priority.
    QCOMPARE(r.TEKST, QString("01000000000 INST000001 01AL:00:03 " + QString("Ketelstoring").leftJustified(20) + " Opkomend  2"));

    // The acknowledgement of the alarm ends after the acknowledge frame: no reply comes.
    QCOMPARE(l->link.Transact(ALREQ_M_RET, 6, &r, "4.40", "QM8A", 0, 3, false, &id), 1);
    QCOMPARE(id, 1u);
    QTRY_COMPARE(l->counters().frames, 2);
    bool empty = false;
    l->with([&](sim::ControllerSim& c) { empty = c.alarms().isEmpty(); });
    QVERIFY(empty);
    // Only the first reply was answered by the program.
    QCOMPARE(l->counters().acks, 1);

    QCOMPARE(l->link.Transact(ALREQ_M_RET, 5, &r, "4.40", "QM8A", 0, 3, false, &id), 1);
    // With the list empty the request still succeeds, with 21 as its whole text.
    QCOMPARE(r.TEKST, QString("21"));
}

// Firmware 4.40 reaches another subsystem in three steps: 0F 03 selects it, the request goes with
// subsystem byte 0, and 10 goes back. With 5.00 the subsystem travels in the request itself, so
// one frame is enough.
void TestTransact::subsystemSelection_data()
{
    addTransports();
    QTest::addColumn<QString>("version");
    QTest::addColumn<QList<QByteArray>>("requests");
    QTest::addColumn<QString>("address");
    const QList<QByteArray> selected = {bytes({0x0F, 0x03}), bytes({0x02, 0x04, 0, 0, 0, 0}),
                                        bytes({0x10, 0x00, 0, 0, 0, 0})};
    const QList<QByteArray> direct = {bytes({0x02, 0x04, 3, 0, 0, 0})};
    for (const auto& [transport, t] : kTransports) {
        QTest::newRow(qPrintable(t + "4.40 selects"))
            << transport << "4.40" << selected << "KL:00:00";
        QTest::newRow(qPrintable(t + "5.00 sends the subsystem"))
            << transport << "5.00" << direct << "03KL:00:00";
    }
}

void TestTransact::subsystemSelection()
{
    QFETCH(Simulator::Transport, transport);
    QFETCH(QString, version);
    QFETCH(QList<QByteArray>, requests);
    QFETCH(QString, address);
    auto l = openLine(transport);
    FunctionRecord r;
    r.FUNCTIE = "03KL:00:00";
    unsigned id = 0;
    QCOMPARE(l->link.TransactOnSubsystem(OUTP_M_RET, 0x04, &r, version, "QM8A", 0, 3, false, &id),
             1);
    QCOMPARE(id, 1u);
    QCOMPARE(r.INV_3, QString("4.5"));
    // After a selection the request carries a local address, and the record comes back without a
    // prefix; the caller gets 03 back only on the direct way.
    QCOMPARE(r.FUNCTIE, address);
    QCOMPARE(l->requests(), requests);
    int selected = -1;
    l->with([&](sim::ControllerSim& c) { selected = c.selectedSubsystem(); });
    // Left on subsystem 3, the controller would give later requests to the wrong place.
    QCOMPARE(selected, 0);
}

void TestTransact::subsystemSelectionFails()
{
    {
        // The console has no command 15: nothing is sent.
        auto l = openLine(Simulator::Transport::Pty, "QM7B");
        FunctionRecord r;
        r.FUNCTIE = "03KL:00:00";
        unsigned id = 0;
        QCOMPARE(
            l->link.TransactOnSubsystem(OUTP_M_RET, 0x04, &r, "4.40", "QM7B", 0, 2, false, &id), 0);
        QCOMPARE(id, 63021u);
        QTest::qWait(20);
        QVERIFY(l->simulator->received().isEmpty());
    }
    {
        // A controller that refuses the selection: tried as often as allowed, each time left
        // for the local subsystem again, and the request never sent.
        auto l = openLine(Simulator::Transport::Pty);
        l->with([](sim::ControllerSim& c) {
            c.onFrame(REMOTE_SER_M_RET, [](const QByteArray&, sim::ControllerSim&) {
                return FrameAnswer::statusCode(9);
            });
        });
        FunctionRecord r;
        r.FUNCTIE = "03KL:00:00";
        unsigned id = 0;
        QCOMPARE(
            l->link.TransactOnSubsystem(OUTP_M_RET, 0x04, &r, "4.40", "QM8A", 0, 2, false, &id), 0);
        QCOMPARE(id, 63009u);
        // Two attempts make two pairs of select and leave. The leave is one byte here, against six
        // after a selection that worked, and command 2 does not appear.
        QCOMPARE(l->requests(), (QList<QByteArray>{bytes({0x0F, 3}), bytes({0x10}),
                                                   bytes({0x0F, 3}), bytes({0x10})}));
    }
    {
        // A failed request still leaves the subsystem, and keeps its own message.
        auto l = openLine(Simulator::Transport::Pty);
        FunctionRecord r;
        // No function 09 is stored for subsystem 3, so the selection works and the request is
        // refused.
        r.FUNCTIE = "03KL:00:09";
        unsigned id = 0;
        QCOMPARE(
            l->link.TransactOnSubsystem(OUTP_M_RET, 0x04, &r, "4.40", "QM8A", 0, 2, false, &id), 0);
        QCOMPARE(id, 63000u + sim::BinaryController::kNoSuchFunction);
        // Select, request, leave: the refusal is a status and is not tried again although a second
        // attempt was left, and the good leave does not cover its message.
        QCOMPARE(l->requests().size(), 3);
        QCOMPARE(l->requests().last().left(1), bytes({0x10}));
    }
}

void TestTransact::silenceUntilTimeout_data()
{
    addTransports();
    QTest::addColumn<int>("frames");
    // Serial: every attempt waits for the port time-out. TCP: the first read that times out
    // ends the call.
    QTest::newRow("pty") << Simulator::Transport::Pty << 3;
    QTest::newRow("tcp") << Simulator::Transport::Tcp << 1;
}

void TestTransact::silenceUntilTimeout()
{
    QFETCH(Simulator::Transport, transport);
    QFETCH(int, frames);
    auto l = openLine(transport);
    // The -1 keeps the controller silent for the whole call; the message is that of a time-out on
    // both lines, and only the number of frames differs.
    l->simulator->injectFault(Fault::LostAck, -1);
    FunctionRecord r;
    r.FUNCTIE = "KL:00:01";
    unsigned id = 0;
    QCOMPARE(l->link.Transact(OUTP_M_RET, 0x04, &r, "4.40", "QM8A", 0, 3, true, &id), 0);
    QCOMPARE(id, 63003u);
    QCOMPARE(l->counters().frames, frames);
}

void TestTransact::lateReplyOnTcp_data()
{
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<int>("result");
    QTest::addColumn<unsigned>("id");
    // The controller's answer is waited for 4 s a byte on TCP.
    QTest::newRow("2 s late") << 2000 << 1 << 1u;
    QTest::newRow("6 s late") << 6000 << 0 << 63003u;
}

void TestTransact::lateReplyOnTcp()
{
    // A looser scale than the others: the waits compared here are whole seconds apart.
    m_scale = std::make_unique<sim::ClockScale>(0.1);
    QFETCH(int, lateMs);
    QFETCH(int, result);
    QFETCH(unsigned, id);
    auto l = openLine(Simulator::Transport::Tcp);
    // Only the first reply is late. At 2 s it falls inside the wait of 4 s and at 6 s outside it.
    l->simulator->injectFault(Fault::SlowReply, 1, lateMs);
    FunctionRecord r;
    r.FUNCTIE = "KL:00:01";
    unsigned messageId = 0;
    QCOMPARE(l->link.Transact(OUTP_M_RET, 0x04, &r, "4.40", "QM8A", 0, 3, false, &messageId),
             result);
    QCOMPARE(messageId, id);
    QCOMPARE(r.INV_3, result ? QString("21.5") : QString());
    // A late answer has come in by the next request: it is not taken for that one's.
    QTest::qWait(platform::Clock::scaled(lateMs) + 100);
    // KL:00:02 goes first because its value differs from the late one: a leftover 21.5 taken for
    // its answer would fail the comparison. No echo is asked for, so the address would not give it
    // away.
    for (const auto& [address, value] :
         {std::pair{"KL:00:02", "18.0"}, std::pair{"KL:00:01", "21.5"}}) {
        FunctionRecord next;
        next.FUNCTIE = address;
        QCOMPARE(l->link.Transact(OUTP_M_RET, 0x04, &next, "4.40", "QM8A", 0, 3, false,
                                  &messageId),
                 1);
        QCOMPARE(messageId, 1u);
        QCOMPARE(next.INV_3, QString(value));
    }
    // One frame for the late call and one for each of the two after it: the timed-out call was not
    // sent again.
    QCOMPARE(l->counters().frames, 3);
}

void TestTransact::atSignFrameIsNotSent()
{
    // The read of KL:04:01 with mask 0x0C frames to a CRC whose low byte is '@'.
    const QByteArray frame = SimFrame::frame(bytes({0x02, 0x0C, 0x00, 0x00, 0x04, 0x01}));
    // Guards the ground of the test: if the framing gave another last byte, the rest would prove
    // nothing.
    QCOMPARE(quint8(frame.back()), quint8(0x40));
    auto l = openLine(Simulator::Transport::Pty);
    sim::SimFunction f;
    f.address = "KL:04:01";
    f.value3 = "1";
    f.value4 = "2";
    l->simulator->store().set(f);
    FunctionRecord r;
    r.FUNCTIE = "KL:04:01";
    unsigned id = 0;
    // With one attempt there is no room to change the frame, so the call ends as a time-out with
    // an empty line.
    QCOMPARE(l->link.Transact(OUTP_M_RET, 0x0C, &r, "4.40", "QM8A", 0, 1, false, &id), 0);
    QCOMPARE(id, 63003u);
    QTest::qWait(20);
    QVERIFY(l->simulator->received().isEmpty());
    // With a second attempt the lowest free bit goes along (here the echo), and the request
    // is sent.
    QCOMPARE(l->link.Transact(OUTP_M_RET, 0x0C, &r, "4.40", "QM8A", 0, 2, false, &id), 1);
    // 0x0C with bit 0x01 is 0x0D, which changes the CRC. The first attempt sent nothing, so this
    // is the only request.
    QCOMPARE(l->requests(), QList<QByteArray>{bytes({0x02, 0x0D, 0x00, 0x00, 0x04, 0x01})});
    // The caller did not ask for the echo, yet its address, now with the subsystem, is put in the
    // record.
    QCOMPARE(r.FUNCTIE, QString("00KL:04:01"));
    QCOMPARE(r.INV_3, QString("1"));
    QCOMPARE(r.INV_4, QString("2"));
}

void TestTransact::unknownGroupIsNotSent()
{
    auto l = openLine(Simulator::Transport::Pty, "QM5A");
    FunctionRecord r;
    r.FUNCTIE = "ZO:00:01"; // the QM5 family has no group ZO
    unsigned id = 0;
    QCOMPARE(l->link.Transact(OUTP_M_RET, 0x04, &r, "5.00", "QM5A", 0, 3, false, &id), 0);
    QCOMPARE(id, 63960u);
    // Command 0 is refused as well, with a message of its own.
    QCOMPARE(l->link.Transact(0, 0x04, &r, "5.00", "QM5A", 0, 3, false, &id), 0);
    QCOMPARE(id, 63008u);
    QTest::qWait(20);
    QVERIFY(l->simulator->received().isEmpty());
}

// An overview entry marked with a star read loosely named SE:00:00; the link sends nothing
// for a text that is no address, on a subsystem or not, and says so with its own message.
void TestTransact::textThatNamesNoFunctionIsNotSent()
{
    auto l = openLine(Simulator::Transport::Pty);
    // Three texts have a character too many, with and without subsystem, and the last has a
    // subsystem of one digit instead of two.
    for (const char* text : {"SE:00:03*", "01SE:00:03*", "KE:01:09*", "3KL:00:01"}) {
        FunctionRecord r;
        r.FUNCTIE = QString::fromLatin1(text);
        r.INV_3 = "4010";
        unsigned id = 0;
        QCOMPARE(l->link.Transact(INP_M_RET, 0x04, &r, "5.00", "QM8A", 0, 3, true, &id), 0);
        QCOMPARE(id, FrameCodec::UnreadableAddress);
        // Cleared, so the second call has to set the message itself.
        id = 0;
        // For a text with a subsystem this way would start with a selection at 4.40; it must be
        // refused before that as well.
        QCOMPARE(l->link.TransactOnSubsystem(INP_M_RET, 0x04, &r, "4.40", "QM8A", 0, 3, true, &id),
                 0);
        QCOMPARE(id, FrameCodec::UnreadableAddress);
    }
    QTest::qWait(20);
    QVERIFY(l->simulator->received().isEmpty());
}

// No GUI is needed; the core application gives qWait() and QTRY_COMPARE their event loop.
QTEST_GUILESS_MAIN(TestTransact)
#include "tst_transact.moc"
