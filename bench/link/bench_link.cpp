// How much of the line's time the program's own work takes: the link object against the
// controller simulator on a pseudo-terminal, measured as the calling thread's CPU time (the
// simulator runs in a thread of its own and a pty has no baud rate, so this is the link's own
// share), set against the time the same bytes take on a 9600 baud line (10 bits a byte).
#include "../ThreadCpuTime.h"
#include "link/ControllerCommand.h"
#include "link/comm.h"
#include "simulator/SimFrame.h"
#include "simulator/Simulator.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

namespace {

constexpr double kLineSecondsPerByte = 10.0 / 9600.0;

// Adds up the thread time and the bytes of every pass QBENCHMARK makes.
class Tally
{
public:
    void begin() { m_start = threadCpuNanoseconds(); }
    void end(qint64 bytes, int transactions = 1)
    {
        m_cpu += threadCpuNanoseconds() - m_start;
        m_bytes += bytes;
        m_transactions += transactions;
    }
    void report(const QString& what) const
    {
        if (m_bytes == 0)
            return;
        const double perByte = double(m_cpu) / double(m_bytes) / 1e9;
        const double perTransaction = double(m_cpu) / double(m_transactions) / 1e9;
        const double lineTime = double(m_bytes) / double(m_transactions) * kLineSecondsPerByte;
        qInfo("%s: %.2f us per byte, %.1f us per transaction of %lld bytes; %.3f %% of the line "
              "time at 9600 baud",
              qPrintable(what), perByte * 1e6, perTransaction * 1e6, m_bytes / m_transactions,
              100.0 * perTransaction / lineTime);
    }

private:
    qint64 m_start = 0;
    qint64 m_cpu = 0;
    qint64 m_bytes = 0;
    qint64 m_transactions = 0;
};

} // namespace

class BenchLink : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void writeBytes();
    void readLine();
    void consoleTransaction();
    void frameTransaction();
    void transactAt9600();

private:
    // QtTest runs each benchmark function several times; a tally adds up all the runs.
    Tally& tallyOf(const QString& what)
    {
        if (!m_tallies.contains(what))
            m_order.append(what);
        return m_tallies[what];
    }

    std::unique_ptr<sim::Simulator> m_simulator;
    comm m_link;
    QMap<QString, Tally> m_tallies;
    QStringList m_order;
};

void BenchLink::initTestCase()
{
    m_simulator = std::make_unique<sim::Simulator>();
    QVERIFY(m_simulator->start());
    m_simulator->withController([](sim::ControllerSim& c) {
        // A function screen of 52 characters, as the console answers a read.
        c.onConsoleLine("KL:", [](const QByteArray& line, sim::ControllerSim&) {
            return ("03" + line.left(8) + QByteArray(42, ' ')).left(52) + '\r';
        });
        c.onConsoleLine("LINE", [](const QByteArray&, sim::ControllerSim&) {
            return QByteArray(200, 'x') + '\r';
        });
        c.onFrame(2, [](const QByteArray& payload, sim::ControllerSim&) {
            return sim::FrameAnswer::reply(payload.mid(1, 5) + QByteArray("Aanvoertemperatuur\0"
                                                                          "21.5\0",
                                                                          24));
        });
    });
    unsigned error = 0;
    QVERIFY(m_link.OpenPort(m_simulator->devicePath(), &error));
    QVERIFY(m_link.SetPortSettings(9600, "Geen", 1, 8, &error));
    QVERIFY(m_link.SetPortTimeouts(5000, &error));
}

void BenchLink::cleanupTestCase()
{
    unsigned error = 0;
    m_link.ClosePort(&error);
    m_simulator.reset();
    for (const QString& what : m_order)
        m_tallies[what].report(what);
}

void BenchLink::writeBytes()
{
    const QByteArray text = QByteArray(199, 'w') + '\r';
    Tally& tally = tallyOf(QStringLiteral("WriteText of 200 bytes"));
    unsigned error = 0;
    QBENCHMARK
    {
        tally.begin();
        QVERIFY(m_link.WriteText(text.constData(), &error));
        tally.end(text.size());
    }
    m_simulator->clearReceived();
}

void BenchLink::readLine()
{
    Tally& tally = tallyOf(QStringLiteral("ReadLine of 201 bytes, byte by byte"));
    unsigned error = 0;
    QBENCHMARK
    {
        QVERIFY(m_link.WriteText("LINE\r", &error));
        QTest::qSleep(2); // the answer waits in the port, so the read measures reading only
        QByteArray line;
        int length = 0;
        tally.begin();
        QVERIFY(m_link.ReadLine(&line, &length, false, &error));
        tally.end(201);
        QCOMPARE(length, 200);
    }
}

void BenchLink::consoleTransaction()
{
    Tally& tally =
        tallyOf(QStringLiteral("console read of one function (request and screen line)"));
    unsigned error = 0;
    QBENCHMARK
    {
        tally.begin();
        QVERIFY(m_link.WriteText("KL:00:01#\r", &error));
        QByteArray line;
        int length = 0;
        QVERIFY(m_link.ReadLine(&line, &length, false, &error));
        tally.end(10 + 53);
    }
}

void BenchLink::frameTransaction()
{
    const QByteArray request = sim::SimFrame::frame(QByteArray("\x02\x06\x00\x01\x00\x01", 6));
    const QByteArray ack = sim::SimFrame::ack();
    Tally& tally =
        tallyOf(QStringLiteral("binary frame exchange (request, acknowledge, reply, acknowledge)"));
    QBENCHMARK
    {
        tally.begin();
        m_link.SendBytes(request.constData(), int(request.size()));
        char buffer[64];
        QCOMPARE(m_link.ReceiveBytes(buffer, 5, 4).count, 5);
        QCOMPARE(m_link.ReceiveBytes(buffer, 4, 4).count, 4);
        const int length = quint8(buffer[3]);
        QCOMPARE(m_link.ReceiveBytes(buffer, length, 4).count, length);
        m_link.SendBytes(ack.constData(), int(ack.size()));
        tally.end(request.size() + 5 + 4 + length + ack.size());
    }
}

// comm::Transact against a controller whose bytes come at 9600 baud: transactions per second,
// and the program's own time (thread CPU time) against the line time and the wall time.
void BenchLink::transactAt9600()
{
    sim::Simulator::Options options;
    options.answerFunctions = true;
    options.baudRate = 9600;
    sim::Simulator paced(options);
    QVERIFY(paced.start());
    sim::SimFunction f;
    f.address = QStringLiteral("KL:00:01");
    f.description = QStringLiteral("Aanvoertemperatuur");
    f.value3 = QStringLiteral("21.5");
    paced.store().set(f);
    comm link;
    unsigned error = 0;
    QVERIFY(link.OpenPort(paced.devicePath(), &error));
    QVERIFY(link.SetPortSettings(9600, QStringLiteral("Geen"), 1, 8, &error));
    QVERIFY(link.SetPortTimeouts(5000, &error));

    // Request 12 bytes, acknowledge 5, reply 6 + echo 5 + 19 + 5, acknowledge 5.
    constexpr int kBytes = 12 + 5 + 35 + 5;
    constexpr int kTransactions = 50;
    FunctionRecord r;
    const qint64 cpuStart = threadCpuNanoseconds();
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < kTransactions; ++i) {
        r.FUNCTIE = QStringLiteral("KL:00:01");
        unsigned id = 0;
        QVERIFY(link.Transact(OUTP_M_RET, 0x06, &r, QStringLiteral("4.40"), QStringLiteral("QM8A"),
                              0, 3, true, &id));
    }
    const double wallSeconds = double(wall.nsecsElapsed()) / 1e9 / kTransactions;
    const double cpuSeconds = double(threadCpuNanoseconds() - cpuStart) / 1e9 / kTransactions;
    const double lineSeconds = kBytes * kLineSecondsPerByte;
    QCOMPARE(r.INV_3, QStringLiteral("21.5"));
    link.ClosePort(&error);
    qInfo("Transact at 9600 baud: %.1f transactions per second; per transaction %.1f ms wall, "
          "%.1f ms line time for %d bytes, %.1f us of the program's own CPU time: %.3f %% of "
          "the line time, %.3f %% of the wall time",
          1.0 / wallSeconds, wallSeconds * 1e3, lineSeconds * 1e3, kBytes, cpuSeconds * 1e6,
          100.0 * cpuSeconds / lineSeconds, 100.0 * cpuSeconds / wallSeconds);
}

QTEST_GUILESS_MAIN(BenchLink)
#include "bench_link.moc"
