// One line, two holders: the operator's link and the direct alarm reception share one open
// serial port or socket; only the owner closes it, and a holder never uses a descriptor that
// its owner has closed.
#include "link/SerialLine.h"
#include "link/SharedLine.h"
#include "link/TheLinks.h"
#include "link/comm.h"
#include "simulator/Simulator.h"

#include <QTemporaryFile>
#include <QTest>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

using sim::Simulator;

namespace {

std::unique_ptr<Simulator> startSimulator(Simulator::Transport transport)
{
    Simulator::Options options;
    options.transport = transport;
    auto s = std::make_unique<Simulator>(options);
    QString error;
    if (!s->start(&error))
        qFatal("simulator: %s", qPrintable(error));
    return s;
}

// Opens the kind of line a row names on `link`.
bool openLine(comm& link, Simulator& s, bool tcp)
{
    unsigned error = 0;
    return tcp ? link.ConnectTcp("127.0.0.1", QString::number(s.tcpPort()), &error)
               : link.OpenPort(s.devicePath(), &error);
}

bool share(comm& to, comm& from, bool tcp, bool takeOwnership)
{
    return tcp ? to.ShareSocketOf(from, takeOwnership) : to.SharePortOf(from, takeOwnership);
}

bool closeLine(comm& link, bool tcp)
{
    unsigned error = 0;
    return tcp ? link.CloseTcp(&error) : link.ClosePort(&error);
}

bool hasLine(const comm& link, bool tcp)
{
    return tcp ? link.HasSocket() : link.HasPort();
}

bool owns(const comm& link, bool tcp)
{
    return tcp ? link.OwnsSocket() : link.OwnsPort();
}

} // namespace

class TestSharedLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void twoHolders_data();
    void twoHolders();
    void bytesReadAheadServeEveryHolder_data();
    void bytesReadAheadServeEveryHolder();
    void ownersCloseInvalidatesTheCopy_data();
    void ownersCloseInvalidatesTheCopy();
    void ownershipMoves_data();
    void ownershipMoves();
    void nothingToShare();
    void sharedLineRefusesOthers();
    void portStaysExclusive();
    void theProgramsLinks();
};

void TestSharedLine::twoHolders_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::newRow("serial port") << false;
    QTest::newRow("socket") << true;
}

void TestSharedLine::twoHolders()
{
    QFETCH(bool, tcp);
    auto s = startSimulator(tcp ? Simulator::Transport::Tcp : Simulator::Transport::Pty);
    comm owner, other;
    QVERIFY(openLine(owner, *s, tcp));
    QVERIFY(share(other, owner, tcp, false));
    QVERIFY(hasLine(other, tcp));
    QVERIFY(owns(owner, tcp));
    QVERIFY(!owns(other, tcp));

    unsigned error = 0;
    QVERIFY(other.WriteText("from the other\r", &error));
    QVERIFY(owner.WriteText("from the owner\r", &error));
    QVERIFY(s->waitForReceived("from the other\rfrom the owner\r", 2000));

    // The holder that is not the owner only lets go; the line stays open for its owner.
    QVERIFY(closeLine(other, tcp));
    QVERIFY(!hasLine(other, tcp));
    QVERIFY(!other.WriteText("x", &error));
    QCOMPARE(error, comm::kWriteFailed);
    QVERIFY(hasLine(owner, tcp));
    QVERIFY(owner.WriteText("still open\r", &error));
    QVERIFY(s->waitForReceived("still open\r", 2000));
}

void TestSharedLine::bytesReadAheadServeEveryHolder_data()
{
    twoHolders_data();
}

// One read of the system takes all that has come; the bytes its caller did not want stay with
// the line, for whichever holder reads next, and count as waiting until read or discarded.
void TestSharedLine::bytesReadAheadServeEveryHolder()
{
    QFETCH(bool, tcp);
    auto s = startSimulator(tcp ? Simulator::Transport::Tcp : Simulator::Transport::Pty);
    comm owner, other;
    QVERIFY(openLine(owner, *s, tcp));
    QVERIFY(share(other, owner, tcp, false));
    unsigned error = 0;
    if (!tcp)
        QVERIFY(owner.SetPortTimeouts(2000, &error));
    s->sendFromController("first\rsecond\rthird\r");
    QTest::qWait(50);

    QByteArray line;
    int length = 0;
    QVERIFY(owner.ReadLine(&line, &length, false, &error));
    QCOMPARE(line, QByteArray("first"));
    if (!tcp) {
        int waiting = 0;
        QVERIFY(owner.PortBytesWaiting(&waiting, &error));
        QCOMPARE(waiting, 13);
    }
    line.clear();
    QVERIFY(other.ReadLine(&line, &length, false, &error));
    QCOMPARE(line, QByteArray("second"));
    // A drain takes the kept bytes as well: nothing of "third" is read after it.
    QVERIFY(tcp ? other.DrainSocket(&error) : other.Drain(100, &error));
    s->sendFromController("fourth\r");
    line.clear();
    QVERIFY(owner.ReadLine(&line, &length, false, &error));
    QCOMPARE(line, QByteArray("fourth"));
}

void TestSharedLine::ownersCloseInvalidatesTheCopy_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::newRow("serial port") << false;
    QTest::newRow("socket") << true;
}

void TestSharedLine::ownersCloseInvalidatesTheCopy()
{
    QFETCH(bool, tcp);
    auto s = startSimulator(tcp ? Simulator::Transport::Tcp : Simulator::Transport::Pty);
    comm owner, other;
    QVERIFY(openLine(owner, *s, tcp));
    QVERIFY(share(other, owner, tcp, false));
    QVERIFY(closeLine(owner, tcp));
    QVERIFY(!hasLine(owner, tcp));
    QVERIFY(!hasLine(other, tcp));

    // The system hands the freed descriptor number out again at once; the copy must not
    // write into whatever got it.
    QTemporaryFile reused;
    QVERIFY(reused.open());
    const int fd = ::open(QFile::encodeName(reused.fileName()).constData(), O_WRONLY);
    QVERIFY(fd >= 0);
    unsigned error = 0;
    QVERIFY(!other.WriteText("must not land anywhere\r", &error));
    QCOMPARE(error, comm::kWriteFailed);
    QByteArray line;
    int length = 0;
    QVERIFY(!other.ReadLine(&line, &length, false, &error));
    QCOMPARE(error, comm::kReadFailed);
    ::close(fd);
    QCOMPARE(reused.readAll(), QByteArray());
    QVERIFY(!s->received().contains("must not"));
    // Closing the dead copy is harmless.
    QVERIFY(closeLine(other, tcp));
}

void TestSharedLine::ownershipMoves_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::newRow("serial port") << false;
    QTest::newRow("socket") << true;
}

void TestSharedLine::ownershipMoves()
{
    // The reception takes over the operator's open line and becomes the one that closes it.
    QFETCH(bool, tcp);
    auto s = startSimulator(tcp ? Simulator::Transport::Tcp : Simulator::Transport::Pty);
    comm opener, taker;
    QVERIFY(openLine(opener, *s, tcp));
    QVERIFY(share(taker, opener, tcp, true));
    QVERIFY(owns(taker, tcp));
    QVERIFY(!owns(opener, tcp));

    QVERIFY(closeLine(opener, tcp));
    QVERIFY(hasLine(taker, tcp));
    unsigned error = 0;
    QVERIFY(taker.WriteText("taker\r", &error));
    QVERIFY(s->waitForReceived("taker\r", 2000));
    QVERIFY(closeLine(taker, tcp));
    QVERIFY(!hasLine(taker, tcp));
}

void TestSharedLine::nothingToShare()
{
    comm empty, link;
    QVERIFY(!link.SharePortOf(empty, false));
    QVERIFY(!link.ShareSocketOf(empty, true));
    QVERIFY(!link.HasPort());
    QVERIFY(!link.HasSocket());

    // A closed line cannot be taken over either.
    auto s = startSimulator(Simulator::Transport::Pty);
    comm owner;
    QVERIFY(openLine(owner, *s, false));
    QVERIFY(link.SharePortOf(owner, false));
    QVERIFY(closeLine(owner, false));
    comm late;
    QVERIFY(!late.SharePortOf(link, false));
}

void TestSharedLine::sharedLineRefusesOthers()
{
    // The line object itself: closing by a holder that is not the owner is refused.
    auto s = startSimulator(Simulator::Transport::Pty);
    int error = 0;
    auto serial = SerialLine::open(s->devicePath(), &error);
    QVERIFY(serial);
    int owner = 0, other = 0;
    SharedLine line(std::move(serial), &owner);
    QVERIFY(!line.close(&other));
    QVERIFY(line.isOpen());
    QVERIFY(line.line());
    QVERIFY(line.close(&owner));
    QVERIFY(!line.isOpen());
    QVERIFY(!line.line());
}

void TestSharedLine::portStaysExclusive()
{
    // Sharing is the only way to a second holder: opening the held device again is refused
    // until the owner has closed it.
    auto s = startSimulator(Simulator::Transport::Pty);
    comm owner, other, third;
    QVERIFY(openLine(owner, *s, false));
    QVERIFY(other.SharePortOf(owner, false));
    unsigned error = 0;
    QVERIFY(!third.OpenPort(s->devicePath(), &error));
    QCOMPARE(error, unsigned(EBUSY));
    QVERIFY(closeLine(other, false));
    QVERIFY(!third.OpenPort(s->devicePath(), &error));
    QVERIFY(closeLine(owner, false));
    QVERIFY(third.OpenPort(s->devicePath(), &error));
}

void TestSharedLine::theProgramsLinks()
{
    QVERIFY(!theLink.HasPort());
    QVERIFY(!theLink.HasSocket());
    QVERIFY(!theAlarmLink.HasPort());
    QVERIFY(!theAlarmLink.HasSocket());

    // The operator's connection takes over the reception's socket; the reception stays owner.
    auto s = startSimulator(Simulator::Transport::Tcp);
    QVERIFY(openLine(theAlarmLink, *s, true));
    QVERIFY(theLink.ShareSocketOf(theAlarmLink, false));
    unsigned error = 0;
    QVERIFY(theLink.WriteText("operator\r", &error));
    QVERIFY(s->waitForReceived("operator\r", 2000));
    QVERIFY(closeLine(theAlarmLink, true));
    QVERIFY(!theLink.HasSocket());
    QVERIFY(closeLine(theLink, true));
}

QTEST_GUILESS_MAIN(TestSharedLine)
#include "tst_sharedline.moc"
