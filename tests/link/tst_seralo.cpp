// The Seralo console of the link object against the simulated Seralo: identity, the
// send-and-expect exchange of the transparent mode, and reading and writing MK functions.
#include "link/ControllerCommand.h"
#include "link/comm.h"
#include "simulator/ClockScale.h"
#include "simulator/LinkedSimulator.h"
#include "simulator/Simulator.h"

#include <QTest>

#include <memory>

using sim::Simulator;

namespace {

// The rig of these tests: one simulator and one link object joined to it. It adds a way to replace
// what the console says to a chosen line, so a test can make the Seralo answer wrongly.
struct Line : sim::LinkedSimulator<comm>
{
    void answer(const QByteArray& prefix, const QByteArray& text)
    {
        // The handler takes its own copy of `text`, since it runs when a line with this prefix
        // arrives, after answer() has returned. Install it before the link call it is meant for.
        simulator->withController([&](sim::ControllerSim& c) {
            c.onConsoleLine(prefix,
                            [text](const QByteArray&, sim::ControllerSim&) { return text; });
        });
    }
};

std::unique_ptr<Line> openSeralo()
{
    Simulator::Options options;
    options.model = "Seralo";
    options.firmware = "2.10";
    options.answerFunctions = true;
    auto l = Line::start<Line>(options);
    sim::SimFunction f;
    f.address = "MK:00:13";
    f.description = "Kiesmethode";
    f.value3 = "Impuls";
    l->simulator->store().set(f);
    f.address = "MK:00:14";
    f.description = "Belpogingen";
    f.value3 = "3";
    l->simulator->store().set(f);
    return l;
}

} // namespace

class TestSeralo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The scale shortens the waits to a twentieth, so a row that times out does not take its full
    // seconds. It lasts for one test and is dropped in cleanup().
    void init() { m_scale = std::make_unique<sim::ClockScale>(0.05); }
    void cleanup() { m_scale.reset(); }

    void identity_data();
    void identity();
    void sendAndExpect_data();
    void sendAndExpect();
    void productWordOnTheSecondLine();
    void readFunction();
    void writeFunction();
    void writeAfterATimedOutFirstAnswer();
    void wrongFunctionShown();
    void refusedBeforeSending_data();
    void refusedBeforeSending();

private:
    std::unique_ptr<sim::ClockScale> m_scale;
};

void TestSeralo::identity_data()
{
    QTest::addColumn<QByteArray>("answer"); // empty: the simulator's own identity line
    QTest::addColumn<bool>("result");
    QTest::addColumn<unsigned>("id");
    QTest::newRow("identity") << QByteArray() << true << 0u;
    QTest::newRow("version 1.00 shows its screen")
        << QByteArray("03MK:00:00  Taal").leftJustified(50, ' ') + '\r' << true << 63351u;
    QTest::newRow("password asked") << QByteArray("Geef nummer:\r") << false << 63355u;
    // "Seralo" is not enough: an identity starts with a digit.
    QTest::newRow("starts with a letter") << QByteArray("Brixor Seralo\r") << false << 63336u;
}

void TestSeralo::identity()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, result);
    QFETCH(unsigned, id);
    auto l = openSeralo();
    if (!answer.isEmpty())
        l->answer("ID", answer);
    // Both start with values the link would not give, so the checks below tell a result that was
    // written from one left alone: success must set the message to 0 itself.
    QString identity = "unchanged";
    unsigned messageId = 99;
    QCOMPARE(l->link.ReadIdentity(&identity, &messageId), result);
    QCOMPARE(messageId, id);
    if (answer.isEmpty()) {
        // The identity is read by fixed columns, counted from 0: the name lies in 14 to 38 and the
        // last field in 75 to 79, so the line must come through with its blanks in place.
        QCOMPARE(identity.left(4), QString("2.10"));
        QCOMPARE(identity.mid(14, 25).trimmed(), QString("Brixor Seralo"));
        QCOMPARE(identity.mid(40, 10), QString("0000012345"));
        QCOMPARE(identity.mid(53, 2), QString("12"));
        QCOMPARE(identity.mid(56, 2), QString("34"));
        QCOMPARE(identity.mid(75, 5), QString("00017"));
    } else {
        QCOMPARE(identity, QString("unchanged"));
    }
    // One ID and no more, also in the rows that fail: a refused identity is not asked for again.
    QCOMPARE(l->lines(), QList<QByteArray>{"ID"});
}

void TestSeralo::sendAndExpect_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("result");
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("transparent mode")
        << QByteArray("VHY -991\r") << "COM1" << true << 0u << QList<QByteArray>{"VHY -991"};
    // These six characters go out without a CR, and the simulator still counts them as a line.
    QTest::newRow("product word") << QByteArray("@@@@@@") << "Seralo" << true << 0u
                                  << QList<QByteArray>{"@@@@@@"};
    // Three lines without the text; the third read times out.
    QTest::newRow("not answered") << QByteArray("VHY -991\r") << "Seralo" << false << 63004u
                                  << QList<QByteArray>{"VHY -991"};
    // With its CR the text is 13 bytes, against 9 for VHY -991, and is refused before a byte is
    // sent.
    QTest::newRow("longer than 10")
        << QByteArray("VHY -991 XYZ\r") << "COM1" << false << 63002u << QList<QByteArray>{};
}

void TestSeralo::sendAndExpect()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    QFETCH(bool, result);
    QFETCH(unsigned, id);
    QFETCH(QList<QByteArray>, lines);
    auto l = openSeralo();
    unsigned messageId = 99;
    QCOMPARE(l->link.SendAndExpect(text, expected, &messageId), result);
    QCOMPARE(messageId, id);
    // Gives the simulator time to take in what was sent; without it an empty list could just mean
    // not yet arrived.
    QTest::qWait(20);
    QCOMPARE(l->lines(), lines);
}

void TestSeralo::productWordOnTheSecondLine()
{
    auto l = openSeralo();
    // The first line stops half-way for longer than the port waits; the word comes after.
    l->simulator->withController([](sim::ControllerSim& c) {
        // Returned text goes out now, sent text after its delay. So the first read ends with Bri
        // and no CR, and the second gets the whole line with the word.
        c.onConsoleLine("@@@@@@", [](const QByteArray&, sim::ControllerSim& controller) {
            controller.send("Brixor Seralo\r", 6000);
            return QByteArray("Bri");
        });
    });
    unsigned id = 99;
    QVERIFY(l->link.SendAndExpect("@@@@@@", "Seralo", &id));
    QCOMPARE(id, 0u);
    // Only two lines came, and nothing is left on the line.
    l->answer("VHY", "COM1\r");
    QVERIFY(l->link.SendAndExpect("VHY -991\r", "COM1", &id));
}

void TestSeralo::readFunction()
{
    auto l = openSeralo();
    FunctionRecord r;
    r.FUNCTIE = "MK:00:13";
    unsigned id = 99;
    QVERIFY(l->link.TransactSeralo(MK_READ_M_RET, 0, &r, 3, &id));
    QCOMPARE(id, 0u);
    QCOMPARE(r.FUNCTIE, QString("MK:00:13"));
    QCOMPARE(r.OMSCH, QString("Kiesmethode").leftJustified(30, ' ')); // no blanks removed
    QCOMPARE(r.INV_3, QString("Impuls"));
    QCOMPARE(l->lines(), QList<QByteArray>{"MK:00:13#"});
}

void TestSeralo::writeFunction()
{
    auto l = openSeralo();
    FunctionRecord r;
    r.FUNCTIE = "MK:00:13";
    r.INV_3 = "DTMF"; // a value word of the Seralo: written as its code
    unsigned id = 99;
    QVERIFY(l->link.TransactSeralo(MK_WRITE_M_RET, 0, &r, 3, &id));
    QCOMPARE(id, 0u);
    // A write takes two lines: the first shows the function, the second gives the value. The value
    // line names no function, so it counts for the one shown last and the order cannot be turned
    // round.
    QCOMPARE(l->lines(), (QList<QByteArray>{"MK:00:13#", "1$"}));
    // The fields come from the answer to the write.
    QCOMPARE(r.INV_3, QString("1"));
    QCOMPARE(l->simulator->store().get("MK:00:13")->value3, QString("1"));
}

void TestSeralo::writeAfterATimedOutFirstAnswer()
{
    auto l = openSeralo();
    FunctionRecord r;
    r.FUNCTIE = "MK:00:14";
    r.INV_3 = "21";
    // The read is answered, the first write is not.
    l->simulator->withController([](sim::ControllerSim& c) {
        c.onConsoleLine("21$", [](const QByteArray& line, sim::ControllerSim& controller) {
            // Static, as the count must last from one call of the handler to the next.
            static int calls = 0;
            if (++calls == 1)
                return QByteArray();
            // The handler stands in for the simulator's own answer, so it stores the value itself
            // for the check at the end.
            controller.store().update("MK:00:14", [](sim::SimFunction& f) { f.value3 = "21"; });
            Q_UNUSED(line);
            return QByteArray("03MK:00:14  ") + QByteArray("Belpogingen").leftJustified(30, ' ') +
                   "21\r";
        });
    });
    unsigned id = 99;
    QVERIFY(l->link.TransactSeralo(MK_WRITE_M_RET, 0, &r, 3, &id));
    QCOMPARE(id, 0u);
    // Only the value line is repeated after the silence; the function is not read a second time.
    QCOMPARE(l->lines(), (QList<QByteArray>{"MK:00:14#", "21$", "21$"}));
    QCOMPARE(r.INV_3, QString("21"));
    QCOMPARE(l->simulator->store().get("MK:00:14")->value3, QString("21"));
}

void TestSeralo::wrongFunctionShown()
{
    auto l = openSeralo();
    // The answer shows function 14 to a request for 13.
    l->answer("MK:00:13#",
              QByteArray("03MK:00:14  ") + QByteArray("x").leftJustified(30, ' ') + "3\r");
    FunctionRecord r;
    r.FUNCTIE = "MK:00:13";
    unsigned id = 99;
    QVERIFY(!l->link.TransactSeralo(MK_READ_M_RET, 0, &r, 2, &id));
    QCOMPARE(id, 63000u);
    // With two attempts allowed the request goes out twice; as both answers show another function,
    // the call fails and no value reaches the record.
    QCOMPARE(l->lines(), (QList<QByteArray>{"MK:00:13#", "MK:00:13#"}));
    QCOMPARE(r.INV_3, QString());
}

void TestSeralo::refusedBeforeSending_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("value");
    QTest::addColumn<unsigned>("id");
    // The Seralo would take this value as two lines, the second a request of its own.
    QTest::newRow("CR in the value") << int(MK_WRITE_M_RET) << "5\rMK:00:07#" << 63962u;
    QTest::newRow("no Seralo command") << int(OUTP_M_RET) << "" << 63021u;
}

void TestSeralo::refusedBeforeSending()
{
    QFETCH(int, command);
    QFETCH(QString, value);
    QFETCH(unsigned, id);
    auto l = openSeralo();
    FunctionRecord r;
    r.FUNCTIE = "MK:00:13";
    r.INV_3 = value;
    unsigned messageId = 0;
    QVERIFY(!l->link.TransactSeralo(quint8(command), 0, &r, 3, &messageId));
    QCOMPARE(messageId, id);
    QTest::qWait(20);
    // Not even the read that opens a write has gone out, so the check comes before the first line.
    QVERIFY(l->simulator->received().isEmpty());
}

QTEST_GUILESS_MAIN(TestSeralo)
#include "tst_seralo.moc"
