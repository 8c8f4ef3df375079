/*
 * Plays the other programs that talk to the scheduler over its two local links and checks what the
 * view makes of them. The reload link takes the word "Ovelt" and reads the grid again; the line
 * link takes Ready, Busy and OK and turns them into a wait flag. The rig's view listens on both,
 * and plain sockets made by connectTo act as peers. A connection succeeds before the view has
 * handled it, so tests wait for the state text "Accepted" or the state Connected before they go
 * on.
 */
#include "SchedulerRig.h"
#include "support/LogMessages.h"

#include "common/CGridCtrl.h"
#include "platform/Clock.h"
#include "shell/ReloadLinkClient.h"

#include <QHostAddress>
#include <QLabel>
#include <QNetworkInterface>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

using platform::Clock;
using scheduler::CAgendaView;
using scheduler::CoordinationLink;

namespace {

// The main program's end of a link, as a plain loopback client.
std::unique_ptr<QTcpSocket> connectTo(quint16 port, const QHostAddress& host = QHostAddress(QHostAddress::LocalHost))
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(host, port);
    // The system completes the connection from the listener's queue, so success here does not yet
    // mean that the scheduler has accepted the peer. Null means nobody answered within three
    // seconds.
    if (!socket->waitForConnected(3000))
        return nullptr;
    return socket;
}

bool send(QTcpSocket& socket, const QByteArray& bytes)
{
    if (socket.write(bytes) != bytes.size())
        return false;
    // Pushes the bytes out now instead of leaving them for the event loop, so that separate calls
    // travel as separate pieces.
    return socket.waitForBytesWritten(3000);
}

// The messages of "Vorozi.log" in dir.
QStringList schedulerLog(const InTempDir& dir)
{
    return logMessages(QString::fromLatin1(readFile(dir.file(QStringLiteral("Vorozi.log")))));
}

QString shown(const CAgendaView& view, int id)
{
    // The labels carry their id as object name. The label must exist, since the result is used
    // without a check.
    return view.findChild<QLabel*>(QString::number(id))->text();
}

} // namespace

class TestCoordination : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Clock::setScale(1.0); }

    void listensOnLoopbackOnly()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        SchedulerRig rig(db);
        QCOMPARE(rig.view->ReloadLink().State(), int(CoordinationLink::Listening));
        QCOMPARE(rig.view->LineLink().State(), int(CoordinationLink::Listening));
        QCOMPARE(rig.view->m_strReloadLinkState, QStringLiteral("Listen"));
        QCOMPARE(rig.view->m_strLineLinkState, QStringLiteral("Listen"));
        // The ports are asked from the rig and not assumed, and 0 would mean that a link is not
        // listening.
        QVERIFY(rig.reloadPort() != 0 && rig.linePort() != 0);

        int others = 0;
        for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
            // Leaves the addresses another machine could use to reach this one over IPv4. A
            // connection to any of them must fail on both ports.
            if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            ++others;
            for (quint16 port : {rig.reloadPort(), rig.linePort()}) {
                QTcpSocket socket;
                socket.connectToHost(address, port);
                QVERIFY2(!socket.waitForConnected(1000), qPrintable(address.toString()));
            }
        }
        if (others == 0)
            qInfo("this machine has no address beside loopback to try");
        // A listener on every interface would also answer these, which reach this machine too.
        for (const QHostAddress& address : {QHostAddress(QStringLiteral("127.0.0.2")), QHostAddress(QHostAddress::LocalHostIPv6)}) {
            for (quint16 port : {rig.reloadPort(), rig.linePort()}) {
                QTcpSocket socket;
                socket.connectToHost(address, port);
                QVERIFY2(!socket.waitForConnected(1000), qPrintable(address.toString()));
            }
        }
        QVERIFY(connectTo(rig.reloadPort()));
        // The test's own check is sound: a server on every interface does answer them.
        QTcpServer everywhere;
        QVERIFY(everywhere.listen(QHostAddress::Any, 0));
        QVERIFY(connectTo(everywhere.serverPort(), QHostAddress(QStringLiteral("127.0.0.2"))));
    }

    void reloadWordReadsTheGridAgain_data() { DatabaseFixture::backendsOnly(); }
    void reloadWordReadsTheGridAgain()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(DatabaseFixture::addInstallation(db, 1, QStringLiteral("Kantoor")));
        SchedulerRig rig(db);
        QCOMPARE(rig.view->Grid()->GetRowCount(), 1);

        auto peer = connectTo(rig.reloadPort());
        QVERIFY(peer);
        // Accepting a peer reads the grid too. Waiting for it to be over before the item is stored
        // makes sure that the second row below comes from the word and not from the connection.
        QTRY_COMPARE(rig.view->m_strReloadLinkState, QStringLiteral("Accepted"));
        QCOMPARE(rig.view->ReloadLink().State(), int(CoordinationLink::Connected));

        // The main program stored an item and says so.
        QVERIFY(SchedulerRig::addItem(db, 1, QDateTime(QDate(2030, 1, 2), QTime(8, 0)), 4, 1, true) > 0);
        QVERIFY(send(*peer, "Ovelt"));
        QTRY_COMPARE(rig.view->Grid()->GetRowCount(), 2);
        QCOMPARE(rig.view->m_strReloadLinkState, QStringLiteral("Data ontvangen"));
        QCOMPARE(rig.view->Grid()->GetItemText(1, CAgendaView::ColNaam), QStringLiteral("Kantoor"));
    }

    void connectingReadsTheGrid()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        QVERIFY(DatabaseFixture::addInstallation(db, 1, QStringLiteral("Kantoor")));
        SchedulerRig rig(db);
        // Stored before the peer connects, and no word is sent, so the new row can only come from
        // the read on connecting.
        QVERIFY(SchedulerRig::addItem(db, 1, QDateTime(QDate(2030, 1, 2), QTime(8, 0)), 4, 1, true) > 0);
        auto peer = connectTo(rig.reloadPort());
        QVERIFY(peer);
        QTRY_COMPARE(rig.view->Grid()->GetRowCount(), 2);
    }

    void wordsAreFramed_data()
    {
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::addColumn<int>("wait");
        QTest::addColumn<QString>("state");
        // The wait flag starts at 1: "Start" was sent.
        QTest::newRow("Ready") << QByteArrayList{"Ready"} << 0 << "Data ontvangen: Ready";
        QTest::newRow("Busy") << QByteArrayList{"Busy"} << 2 << "Data ontvangen: Busy";
        QTest::newRow("OK") << QByteArrayList{"OK"} << 0 << "Data ontvangen: OK";
        QTest::newRow("split Rea|dy") << QByteArrayList{"Rea", "dy"} << 0 << "Data ontvangen: Ready";
        QTest::newRow("split B|u|sy") << QByteArrayList{"B", "u", "sy"} << 2 << "Data ontvangen: Busy";
        // Words that arrive together are taken one after another and the last one stands: OK sets
        // 0, then Busy sets 2.
        QTest::newRow("joined OKBusy") << QByteArrayList{"OKBusy"} << 2 << "Data ontvangen: Busy";
        QTest::newRow("joined BusyReady") << QByteArrayList{"BusyReady"} << 0 << "Data ontvangen: Ready";
        QTest::newRow("lower case") << QByteArrayList{"ready"} << 1 << "Accepted";
        QTest::newRow("line end") << QByteArrayList{"Busy\r\n"} << 1 << "Accepted";
        // Nothing is taken when the text does not divide into whole words, so the valid Busy at
        // its start is dropped with the x and the flag stays 1.
        QTest::newRow("word then rubbish") << QByteArrayList{"Busyx"} << 1 << "Accepted";
        QTest::newRow("other link's word") << QByteArrayList{"Ovelt"} << 1 << "Accepted";
    }
    void wordsAreFramed()
    {
        QFETCH(QByteArrayList, pieces);
        QFETCH(int, wait);
        QFETCH(QString, state);
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        SchedulerRig rig(db);
        auto peer = connectTo(rig.linePort());
        QVERIFY(peer);
        QTRY_COMPARE(rig.view->m_strLineLinkState, QStringLiteral("Accepted"));
        // Puts the flag where asking for the line would leave it, without going through the view.
        rig.view->m_nLineLinkWait = CAgendaView::kLineAsked;
        for (const QByteArray& piece : pieces) {
            QVERIFY(send(*peer, piece));
            // Long enough for the pieces to arrive apart, yet well within the time the link waits
            // for the rest of a word.
            QTest::qWait(30);
        }
        // The rows that expect no change would pass at once in the retrying check, so a wrong
        // reaction gets time to show first.
        QTest::qWait(100);
        QTRY_COMPARE(rig.view->m_nLineLinkWait, wait);
        QCOMPARE(rig.view->m_strLineLinkState, state);
    }

    void beginningOfAWordWaitsHalfASecond()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        SchedulerRig rig(db);
        auto peer = connectTo(rig.linePort());
        QVERIFY(peer);
        QTRY_COMPARE(rig.view->m_strLineLinkState, QStringLiteral("Accepted"));
        rig.view->m_nLineLinkWait = CAgendaView::kLineAsked;
        QVERIFY(send(*peer, "Bu"));
        // Outlasts the wait for the rest of a word, so the link has given up "Bu" by the time "sy"
        // comes.
        QTest::qWait(CoordinationLink::kWordWaitMs + 300);
        // The rest comes too late: "sy" alone is no word.
        QVERIFY(send(*peer, "sy"));
        QTest::qWait(200);
        QCOMPARE(rig.view->m_nLineLinkWait, int(CAgendaView::kLineAsked));
        // A whole word afterwards is taken.
        QVERIFY(send(*peer, "Busy"));
        QTRY_COMPARE(rig.view->m_nLineLinkWait, int(CAgendaView::kLineBusy));
    }

    void reloadLinkIgnoresOtherTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("lower case") << QByteArray("ovelt");
        QTest::newRow("line end") << QByteArray("Ovelt\r\n");
        QTest::newRow("other word") << QByteArray("Ready");
    }
    void reloadLinkIgnoresOtherTexts()
    {
        QFETCH(QByteArray, text);
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        QVERIFY(DatabaseFixture::addInstallation(db, 1, QStringLiteral("Kantoor")));
        SchedulerRig rig(db);
        auto peer = connectTo(rig.reloadPort());
        QVERIFY(peer);
        QTRY_COMPARE(rig.view->m_strReloadLinkState, QStringLiteral("Accepted"));
        QVERIFY(SchedulerRig::addItem(db, 1, QDateTime(QDate(2030, 1, 2), QTime(8, 0)), 4, 1, true) > 0);
        QVERIFY(send(*peer, text));
        // Waits past the time for an unfinished word as well, so a text that was merely being held
        // would have been settled by now.
        QTest::qWait(CoordinationLink::kWordWaitMs + 200);
        // The item is in the table but not in the grid, which shows that the text caused no read.
        QCOMPARE(rig.view->Grid()->GetRowCount(), 1);
        QCOMPARE(rig.view->m_strReloadLinkState, QStringLiteral("Accepted"));
    }

    void secondPeerReplacesTheFirst()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        SchedulerRig rig(db);
        auto first = connectTo(rig.linePort());
        QVERIFY(first);
        QTRY_COMPARE(rig.view->m_strLineLinkState, QStringLiteral("Accepted"));
        // Emptied so that the next "Accepted" can be told from the one the first peer caused.
        rig.view->m_strLineLinkState.clear();
        auto second = connectTo(rig.linePort());
        QVERIFY(second);
        QTRY_COMPARE(rig.view->m_strLineLinkState, QStringLiteral("Accepted"));
        // The link serves one peer at a time: taking the second one closes the first.
        QTRY_COMPARE(first->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(rig.view->LineLink().State(), int(CoordinationLink::Connected));

        rig.view->m_nLineLinkWait = CAgendaView::kLineAsked;
        QVERIFY(send(*second, "Ready"));
        QTRY_COMPARE(rig.view->m_nLineLinkWait, int(CAgendaView::kLineFree));

        // The scheduler's words go to the peer it serves.
        QCOMPARE(rig.view->LineLink().State(), int(CoordinationLink::Connected));
        CAgendaView::SendWord(rig.view->LineLink(), "Start");
        // Bytes may already have come in while the event loop ran, and then waitForReadyRead would
        // find nothing new. The second condition covers that case.
        QTRY_VERIFY(second->waitForReadyRead(100) || second->bytesAvailable() > 0);
        QCOMPARE(second->readAll(), QByteArray("Start"));
    }

    void peerClosingFreesTheLineAndListensAgain()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        SchedulerRig rig(db);
        const quint16 port = rig.linePort();
        auto peer = connectTo(port);
        QVERIFY(peer);
        QTRY_COMPARE(rig.view->m_strLineLinkState, QStringLiteral("Accepted"));
        rig.view->m_nLineLinkWait = CAgendaView::kLineAsked;
        peer->disconnectFromHost();
        QTRY_COMPARE(rig.view->m_strLineLinkState, QStringLiteral("Closed Listen"));
        // A peer that has gone can no longer answer, so closing turns the open question, 1, into a
        // free line, 0. Otherwise the scheduler would go on waiting for an answer.
        QCOMPARE(rig.view->m_nLineLinkWait, int(CAgendaView::kLineFree));
        QCOMPARE(rig.view->LineLink().State(), int(CoordinationLink::Listening));
        // Listening again must use the same number, because peers have no other way to find the
        // link.
        QCOMPARE(rig.linePort(), port);
        auto again = connectTo(port);
        QVERIFY(again);
        QTRY_COMPARE(rig.view->m_strLineLinkState, QStringLiteral("Accepted"));

        // The reload link does the same, without a wait flag.
        auto reload = connectTo(rig.reloadPort());
        QVERIFY(reload);
        QTRY_COMPARE(rig.view->m_strReloadLinkState, QStringLiteral("Accepted"));
        reload->disconnectFromHost();
        QTRY_COMPARE(rig.view->m_strReloadLinkState, QStringLiteral("Closed Listen"));
        QVERIFY(connectTo(rig.reloadPort()));
    }

    void errorKeepsTheWaitFlag()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        // The line link's port is taken by another program.
        QTcpServer squatter;
        QVERIFY(squatter.listen(QHostAddress::LocalHost, 0));
        // The view is built by hand here because its line port has to be the occupied one. Setting
        // the data source, calling OnInitialUpdate and OnDestroy, and clearing the data source at
        // the end therefore fall to the test, in this order.
        datastore::DataSource::setCurrent(db);
        InTempDir dir;
        scheduler::AgdSetup setup;
        scheduler::CAgendaDoc document;
        platform::CStatusBar statusBar;
        int running = 0;
        // Port 0 lets the system choose one for the reload link, so just the line link runs into
        // the occupied port.
        CAgendaView view(&setup, &document, &statusBar, &running, scheduler::LinkPorts{0, squatter.serverPort()});
        // Set before OnInitialUpdate, which starts the listening, so that the failure meets an
        // open question. Unlike a peer that closes, an error leaves the flag at 1.
        view.m_nLineLinkWait = CAgendaView::kLineAsked;
        view.OnInitialUpdate();
        QTRY_COMPARE(view.m_strLineLinkState,
                     QStringLiteral("Listen Fout=%1").arg(CoordinationLink::kAddressInUse));
        QCOMPARE(view.m_nLineLinkWait, int(CAgendaView::kLineAsked));
        QCOMPARE(view.LineLink().State(), int(CoordinationLink::Failed));
        // One report, not a report per retry.
        QTest::qWait(100);
        QCOMPARE(view.m_strLineLinkState, QStringLiteral("Listen Fout=%1").arg(CoordinationLink::kAddressInUse));
        // The links fail separately: the reload link goes on listening beside the failed one.
        QCOMPARE(view.ReloadLink().State(), int(CoordinationLink::Listening));
        // Said in the status bar and the log, once.
        const QString said = QStringLiteral("Vorozi kan niet luisteren op poort %1 (").arg(squatter.serverPort());
        QVERIFY2(statusBar.GetPaneText(0).startsWith(said), qPrintable(statusBar.GetPaneText(0)));
        QCOMPARE(schedulerLog(dir).filter(said).size(), 1);

        // The port is tried again until it can be had.
        const quint16 port = squatter.serverPort();
        // Shortens the pause between attempts, so that the link takes the released port soon after
        // the close.
        Clock::setScale(0.01);
        squatter.close();
        QTRY_COMPARE_WITH_TIMEOUT(view.LineLink().State(), int(CoordinationLink::Listening), 20000);
        QCOMPARE(view.m_strLineLinkState, QStringLiteral("Listen"));
        QVERIFY(schedulerLog(dir).contains(QStringLiteral("Vorozi luistert weer op poort %1.").arg(port)));
        auto peer = connectTo(port);
        QVERIFY(peer);
        QTRY_COMPARE(view.LineLink().State(), int(CoordinationLink::Connected));
        view.OnDestroy();
        datastore::DataSource::setCurrent(nullptr);
    }

    void aPeerConnectingAgainAtOnceIsServed()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        SchedulerRig rig(db);
        const quint16 port = rig.linePort();
        std::unique_ptr<QTcpSocket> previous;
        for (int round = 0; round < 20; ++round) {
            // The previous peer goes and the next one connects with no gap between.
            rig.view->m_strLineLinkState.clear();
            if (previous)
                previous->abort();
            auto peer = connectTo(port);
            QVERIFY2(peer, qPrintable(QString::number(round)));
            QTRY_COMPARE(rig.view->m_strLineLinkState, QStringLiteral("Accepted"));
            QCOMPARE(rig.view->LineLink().State(), int(CoordinationLink::Connected));
            CAgendaView::SendWord(rig.view->LineLink(), "Start");
            QTRY_VERIFY(peer->bytesAvailable() > 0 || peer->waitForReadyRead(100));
            QCOMPARE(peer->readAll(), QByteArray("Start"));
            // The end of the previous peer may be handled late, and it must not take the new
            // connection down with it.
            QCOMPARE(peer->state(), QAbstractSocket::ConnectedState);
            // Keeps this socket alive into the next round, where it is aborted right before the
            // new connection.
            previous = std::move(peer);
        }
    }

    void thePortsCannotBeTakenByAPeer()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        SchedulerRig rig(db);
        for (quint16 port : {rig.reloadPort(), rig.linePort()}) {
            // A local program connects and then tries to listen on the port itself.
            auto peer = connectTo(port);
            QVERIFY(peer);
            QTcpServer impostor;
            // The scheduler must keep its listener open while it serves a peer. If it closed it on
            // accepting, the port would be free for another program at this point.
            QVERIFY(!impostor.listen(QHostAddress::LocalHost, port));
            peer->disconnectFromHost();
            QTRY_COMPARE(port == rig.linePort() ? rig.view->m_strLineLinkState : rig.view->m_strReloadLinkState,
                         QStringLiteral("Closed Listen"));
            // Tried again after the peer has left, when the link has gone back to listening, since
            // a short gap there would open the port too.
            QVERIFY(!impostor.listen(QHostAddress::LocalHost, port));
            QCOMPARE(impostor.serverError(), QAbstractSocket::AddressInUseError);
        }
        // The scheduler still answers.
        auto again = connectTo(rig.linePort());
        QVERIFY(again);
        rig.view->m_nLineLinkWait = CAgendaView::kLineAsked;
        QVERIFY(send(*again, "Ready"));
        QTRY_COMPARE(rig.view->m_nLineLinkWait, int(CAgendaView::kLineFree));
    }

    void wordsGoOnlyToAConnectedPeer()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        SchedulerRig rig(db);
        // With no peer there is nobody to send to, and SendData says so by returning false.
        // SendWord may be called all the same, and its word is not saved for a later peer, as the
        // empty socket below shows.
        QVERIFY(!rig.view->LineLink().SendData("Start"));
        CAgendaView::SendWord(rig.view->LineLink(), "Start");
        auto peer = connectTo(rig.linePort());
        QVERIFY(peer);
        QTRY_COMPARE(rig.view->LineLink().State(), int(CoordinationLink::Connected));
        QTest::qWait(50);
        QCOMPARE(peer->bytesAvailable(), 0);
    }

    void pollingClosesBothAndHidesTheStates()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        SchedulerRig rig(db);
        const quint16 reload = rig.reloadPort();
        const quint16 line = rig.linePort();
        auto peer = connectTo(line);
        QVERIFY(peer);
        QTRY_COMPARE(rig.view->LineLink().State(), int(CoordinationLink::Connected));

        rig.view->OnToggleLinkStates();
        QVERIFY(rig.view->findChild<QLabel*>(QStringLiteral("1006"))->isVisible());
        QVERIFY(rig.view->findChild<QLabel*>(QStringLiteral("1008"))->isVisible());
        QCOMPARE(shown(*rig.view, 1008), QStringLiteral("Accepted"));

        // Switched to polling in the settings dialog.
        QTimer::singleShot(0, rig.setup.get(), [&] {
            QTRY_VERIFY(rig.setup->isVisible());
            auto* polling = rig.setup->findChild<QRadioButton*>(QStringLiteral("1445"));
            polling->setChecked(true);
            QTest::mouseClick(rig.setup->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
        });
        rig.view->OnAgendaSetup();
        QCOMPARE(rig.setup->m_Coordination, 0);
        QCOMPARE(rig.view->ReloadLink().State(), int(CoordinationLink::Closed));
        QCOMPARE(rig.view->LineLink().State(), int(CoordinationLink::Closed));
        // Closing the link also drops the peer it was serving, not just the listener.
        QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
        QVERIFY(!connectTo(reload));
        QVERIFY(!connectTo(line));
        QVERIFY(!rig.view->findChild<QLabel*>(QStringLiteral("1006"))->isVisible());
        QVERIFY(!rig.view->findChild<QLabel*>(QStringLiteral("1008"))->isVisible());
        rig.view->OnToggleLinkStates();
        // While polling there are no link states to show, so the toggle has no visible effect.
        QVERIFY(!rig.view->findChild<QLabel*>(QStringLiteral("1006"))->isVisible());

        // And back to TCP/IP: listening on the same ports again.
        QTimer::singleShot(0, rig.setup.get(), [&] {
            QTRY_VERIFY(rig.setup->isVisible());
            rig.setup->findChild<QRadioButton*>(QStringLiteral("1446"))->setChecked(true);
            QTest::mouseClick(rig.setup->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
        });
        rig.view->OnAgendaSetup();
        // The ports noted at the start must answer again. Switching to polling and back may not
        // move the links to other numbers.
        QCOMPARE(rig.view->m_strLineLinkState, QStringLiteral("Listen"));
        QVERIFY(connectTo(reload));
        QVERIFY(connectTo(line));
    }

    void agendaListClientAgainstTheListener()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        QVERIFY(DatabaseFixture::addInstallation(db, 1, QStringLiteral("Kantoor")));
        SchedulerRig rig(db);
        ReloadLinkClient::setPort(rig.reloadPort());
        ReloadLinkClient client;
        QByteArray received;
        // Takes at most ten bytes for each signal and joins them, so the result does not depend on
        // how the five letters of the word were split on the way.
        connect(&client, &ReloadLinkClient::DataArrival, this,
                [&](qint64 total) { received += client.GetData(qMin<qint64>(total, 10)); });
        client.Connect();
        QTRY_COMPARE(client.State(), int(ReloadLinkClient::Connected));
        // The client may be connected before the view has accepted it. Waiting here keeps the read
        // on accepting from picking up the item that the word is meant to announce.
        QTRY_COMPARE(rig.view->m_strReloadLinkState, QStringLiteral("Accepted"));

        QVERIFY(SchedulerRig::addItem(db, 1, QDateTime(QDate(2030, 1, 2), QTime(8, 0)), 4, 1, true) > 0);
        QVERIFY(client.SendData("Ovelt"));
        QTRY_COMPARE(rig.view->Grid()->GetRowCount(), 2);

        // The same word goes the other way too: the scheduler uses it to tell the agenda list that
        // the table has changed.
        CAgendaView::SendWord(rig.view->ReloadLink(), "Ovelt");
        QTRY_COMPARE(received, QByteArray("Ovelt"));

        // The scheduler ending closes the list's connection.
        bool closed = false;
        connect(&client, &ReloadLinkClient::LinkClosed, this, [&] { closed = true; });
        rig.view->OnDestroy();
        QTRY_VERIFY(closed);
        // The port is a static setting of the client class, so it is put back for whatever uses a
        // client next.
        ReloadLinkClient::setPort(ReloadLinkClient::kDefaultPort);
    }

private:
    DatabaseFixture m_fixture;
};

QTEST_MAIN(TestCoordination)
#include "tst_coordination.moc"
