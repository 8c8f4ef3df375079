#include "platform/InstanceChannel.h"
#include "platform/StringTable.h"
#include "platform/MfcArchive.h"
#include "scheduler/AgdSetupRecord.h"
#include "shell/TempDirFiles.h"

#include "EngineRig.h"
#include "support/LogMessages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QProcess>
#include <QTest>

using platform::InstanceChannel;
using platform::LoadString;

namespace {

// The scheduler program in a data folder of its own, with the local channel in that folder too
// (or in channelFolder), so that tests of other worktrees running at the same time never meet it.
struct Program
{
    explicit Program(const QString& folder, quint16 reloadPort = 0, quint16 linePort = 0,
                     const QString& channelFolder = QString())
    {
        const QString channel = channelFolder.isEmpty() ? folder : channelFolder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), channel);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), channel);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder);
        process.setProgram(QStringLiteral(VOROZI_PROGRAM));
        process.setArguments({QStringLiteral("--reload-port"), QString::number(reloadPort),
                              QStringLiteral("--line-port"), QString::number(linePort)});
    }
    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000))
                process.kill();
            process.waitForFinished(5000);
        }
    }
    QProcess process;
};

// The messages of a folder's "Vorozi.log".
QStringList schedulerLog(const QString& folder)
{
    return logMessages(QString::fromLatin1(readFile(QDir(folder).filePath(QStringLiteral("Vorozi.log")))));
}

// Two ports of the loopback address that nothing listens on just now.
QList<quint16> freePorts()
{
    QTcpServer a;
    QTcpServer b;
    if (!a.listen(QHostAddress::LocalHost, 0) || !b.listen(QHostAddress::LocalHost, 0))
        return {};
    return {a.serverPort(), b.serverPort()};
}

// Site.ini of the rig's folder names the rig's database, for the program to find it.
bool useRigDatabase(engine_rig::Rig& rig, const std::shared_ptr<datastore::DataSource>& db)
{
    QFile site(rig.dir.file(QStringLiteral("Site.ini")));
    if (!site.open(QIODevice::Append))
        return false;
    return site.write("[Database]\r\nDriver=sqlite\r\nFile=" + db->sqliteFile().toUtf8() + "\r\n") > 0;
}

// Vorozi.stp with the given coordination, controller time-out and retries.
bool writeSettings(const QString& folder, int coordination, int timeOut, int retries)
{
    AgdSetupRecord record;
    record.m_Coordination = coordination;
    record.m_TimeOut = timeOut;
    record.m_Retries = retries;
    platform::MfcArchiveWriter writer;
    record.Write(writer);
    return writeFile(QDir(folder).filePath(QStringLiteral("Vorozi.stp")), writer.data());
}

// Connects to a port of the loopback address once it listens.
bool connectWhenListening(QTcpSocket& socket, quint16 port, int ms = 15000)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(1000))
            return true;
        socket.abort();
        QTest::qWait(50);
    }
    return false;
}

// Reads from socket until `word` has come, or ms have passed; what came.
QByteArray readUntil(QTcpSocket& socket, const QByteArray& word, int ms)
{
    QByteArray got;
    QElapsedTimer waited;
    waited.start();
    while (!got.contains(word) && waited.elapsed() < ms) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(qMax<qint64>(1, ms - waited.elapsed()))))
            break;
        got += socket.readAll();
    }
    return got;
}

bool answers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(1000);
}

} // namespace

class TestInstance : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;

private slots:
    void theTableHasOneTextPerId()
    {
        QVERIFY2(platform::StringTable::instance().problems().isEmpty(),
                 qPrintable(platform::StringTable::instance().problems().join(QLatin1Char('\n'))));
        QCOMPARE(LoadString(63583), QStringLiteral("Vorozi"));
        QCOMPARE(LoadString(63612), QStringLiteral("Vorozi is reeds opgestart.\r\nEr kan maar één agenda actief zijn. "));
        QCOMPARE(LoadString(63603), QStringLiteral("Vorozi afgesloten."));
        QCOMPARE(LoadString(63089), QStringLiteral("Verschil tussen PC - en Brixortijd is %ld minuten."));
        QCOMPARE(LoadString(63055), QStringLiteral("Setup-bestand corrupt of kan niet aangemaakt worden."));
        // The main program's window texts are not the scheduler's.
        QVERIFY(!platform::StringTable::instance().contains(63531));
    }

    void secondStartEndsAndTheFirstRunsOn()
    {
        InTempDir dir;
        qputenv("TMPDIR", dir.path().toLocal8Bit());
        Program first(dir.path());
        first.process.start();
        QVERIFY(first.process.waitForStarted(5000));
        // Up once it answers the main program's scheduler command.
        QTRY_VERIFY_WITH_TIMEOUT(InstanceChannel::askToFront(LoadString(63583), 200), 15000);
        QVERIFY(QFile::exists(dir.file("Vorozi.lock")));
        QCOMPARE(readFile(dir.file("Vorozi.stp")).size(), 47);

        Program second(dir.path());
        second.process.start();
        QVERIFY(second.process.waitForFinished(15000));
        QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process.exitCode(), 0);
        const QString said = QString::fromLocal8Bit(second.process.readAllStandardError());
        // Written out with plain line ends, as a box nobody can answer is.
        QString expected = LoadString(63612);
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QVERIFY2(said.contains(QStringLiteral("Vorozi: ") + expected), qPrintable(said));

        QCOMPARE(first.process.state(), QProcess::Running);
        QVERIFY(InstanceChannel::askToFront(LoadString(63583)));
        qunsetenv("TMPDIR");
    }

    void aSecondSchedulerWithThePortsTakenSaysSo()
    {
        InTempDir first;
        QTemporaryDir other;
        const QList<quint16> ports = freePorts();
        QCOMPARE(ports.size(), 2);
        Program running(first.path(), ports[0], ports[1]);
        running.process.start();
        QVERIFY(running.process.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(answers(ports[0]) && answers(ports[1]), 15000);

        // Another data folder, so another scheduler may run; its links cannot.
        Program second(other.path(), ports[0], ports[1]);
        second.process.start();
        QVERIFY(second.process.waitForStarted(5000));
        const QString said = QStringLiteral("Vorozi kan niet luisteren op poort %1 (");
        QTRY_VERIFY_WITH_TIMEOUT(schedulerLog(other.path()).filter(said.arg(ports[1])).size() == 1, 20000);
        QCOMPARE(schedulerLog(other.path()).filter(said.arg(ports[0])).size(), 1);
        QCOMPARE(second.process.state(), QProcess::Running);
        second.process.terminate();
        QVERIFY(second.process.waitForFinished(15000));
        const QString standardError = QString::fromLocal8Bit(second.process.readAllStandardError());
        for (quint16 port : ports)
            QVERIFY2(standardError.contains(QStringLiteral("Vorozi: ") + said.arg(port)), qPrintable(standardError));
        // The first one still serves its links.
        QVERIFY(answers(ports[0]));
        QVERIFY(schedulerLog(first.path()).filter(QStringLiteral("niet luisteren")).isEmpty());
    }

    void endedByTheDesktopMidItem()
    {
        FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
        engine_rig::Rig rig(db);
        engine_rig::Options o;
        o.transport = sim::Simulator::Transport::Pty;
        // The program runs on the real clock; so does the simulator here.
        o.scale = 1.0;
        QVERIFY2(rig.start(o), qPrintable(rig.error()));
        // The program finds the test's database through Site.ini.
        QVERIFY(useRigDatabase(rig, db));
        const long pageId = rig.addPage(QStringLiteral("Ketelhuis"), 99);
        QVERIFY(pageId > 0);
        // Slow enough that the page is still being read when the desktop ends the program.
        rig.simulator->injectFault(sim::Fault::SlowReply, 1000, 200);
        const long id = rig.addItem(QString(), QString::number(pageId) + QLatin1Char(','));
        QVERIFY(id > 0);

        Program vorozi(rig.dir.path());
        vorozi.process.start();
        QVERIFY(vorozi.process.waitForStarted(5000));
        // The printout of the page has begun: the item holds the line.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(rig.dir.file(QStringLiteral("pages.pdf"))), 60000);
        QVERIFY(!QLockFile(rig.dir.file(QStringLiteral("Vorozi.lock"))).tryLock(0));

        vorozi.process.terminate();
        QVERIFY(vorozi.process.waitForFinished(30000));
        QCOMPARE(vorozi.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(vorozi.process.exitCode(), 0);
        // No question was asked: nobody could have answered.
        QVERIFY(!QString::fromLocal8Bit(vorozi.process.readAllStandardError()).contains(QStringLiteral("agenda")));
        const QStringList log = schedulerLog(rig.dir.path());
        QVERIFY2(!log.contains(QStringLiteral("Overzicht Ketelhuis opgehaald.")), qPrintable(log.join('\n')));
        const qsizetype end = log.indexOf(QStringLiteral("Einde agendapunt"));
        QVERIFY2(end >= 0, qPrintable(log.join('\n')));
        QCOMPARE(log.last(), QStringLiteral("Vorozi afgesloten."));
        // The printout so far is a whole document, and the lock is free.
        const QByteArray pdf = readFile(rig.dir.file(QStringLiteral("pages.pdf")));
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));
        QLockFile lock(rig.dir.file(QStringLiteral("Vorozi.lock")));
        QVERIFY(lock.tryLock(0));
    }

    // The desktop ends the program while the controller holds a request unanswered: the wait
    // ends at once, the line is given back to the main program with "Klaar", and the program
    // is gone within 5 s; waiting out the time-outs took 17 s and more.
    void endedWhileTheControllerIsSilent()
    {
        FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
        engine_rig::Rig rig(db);
        engine_rig::Options o;
        o.scale = 1.0;
        // Takes the connection and never answers.
        QTcpServer controller;
        QVERIFY(controller.listen(QHostAddress::LocalHost, 0));
        o.fill = [&controller](datastore::Orvelix_db& row) {
            row.m_Initialisatiestring = QString::number(controller.serverPort());
        };
        QVERIFY2(rig.start(o), qPrintable(rig.error()));
        QVERIFY(useRigDatabase(rig, db));
        QVERIFY(writeSettings(rig.dir.path(), AgdSetupRecord::kTcpIp, 7, 4));
        const QList<quint16> ports = freePorts();
        QCOMPARE(ports.size(), 2);

        Program vorozi(rig.dir.path(), ports[0], ports[1]);
        vorozi.process.start();
        QVERIFY(vorozi.process.waitForStarted(5000));
        // The main program's two ends: its alarm receiver on the line link, its agenda list on
        // the reload link, which tells of the new item.
        QTcpSocket receiver;
        QVERIFY(connectWhenListening(receiver, ports[1]));
        QTcpSocket agendaList;
        QVERIFY(connectWhenListening(agendaList, ports[0]));
        QVERIFY(rig.addItem(QString(), QStringLiteral("1,")) > 0);
        agendaList.write("Ovelt");
        QVERIFY(agendaList.waitForBytesWritten(5000));
        QCOMPARE(readUntil(receiver, "Start", 30000), QByteArray("Start"));
        receiver.write("Ready");
        QVERIFY(receiver.waitForBytesWritten(5000));
        // The item's first request reaches the controller, which keeps silent.
        QVERIFY(controller.waitForNewConnection(30000));
        QTcpSocket* line = controller.nextPendingConnection();
        QVERIFY(line->bytesAvailable() > 0 || line->waitForReadyRead(30000));

        QElapsedTimer ending;
        ending.start();
        vorozi.process.terminate();
        QVERIFY(vorozi.process.waitForFinished(30000));
        const qint64 took = ending.elapsed();
        QVERIFY2(took < 5000, qPrintable(QString::number(took)));
        QCOMPARE(vorozi.process.exitStatus(), QProcess::NormalExit);
        // The line came back before the link closed.
        QCOMPARE(readUntil(receiver, "Klaar", 5000), QByteArray("Klaar"));
        QVERIFY(receiver.state() == QAbstractSocket::UnconnectedState || receiver.waitForDisconnected(5000));
        const QStringList log = schedulerLog(rig.dir.path());
        QVERIFY2(log.contains(QStringLiteral("Einde agendapunt")), qPrintable(log.join('\n')));
        QCOMPARE(log.last(), QStringLiteral("Vorozi afgesloten."));
    }

    // Two schedulers of one user in two data folders: the first keeps the channel by which the
    // main program raises it, the second says so, and its end leaves the first one's channel.
    void aSecondSchedulerOfTheUserLeavesTheChannel()
    {
        InTempDir first;
        QTemporaryDir other;
        QTemporaryDir channel;
        qputenv("TMPDIR", channel.path().toLocal8Bit());
        const QList<quint16> firstPorts = freePorts();
        QCOMPARE(firstPorts.size(), 2);
        Program running(first.path(), firstPorts[0], firstPorts[1], channel.path());
        running.process.start();
        QVERIFY(running.process.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(InstanceChannel::askToFront(LoadString(63583), 200), 15000);

        const QList<quint16> otherPorts = freePorts();
        QCOMPARE(otherPorts.size(), 2);
        Program second(other.path(), otherPorts[0], otherPorts[1], channel.path());
        second.process.start();
        QVERIFY(second.process.waitForStarted(5000));
        const QString said = platform::FormatString(64705, {InstanceChannel::socketName(LoadString(63583))});
        QTRY_VERIFY_WITH_TIMEOUT(schedulerLog(other.path()).contains(said), 20000);
        QCOMPARE(second.process.state(), QProcess::Running);
        QVERIFY(InstanceChannel::askToFront(LoadString(63583)));
        second.process.terminate();
        QVERIFY(second.process.waitForFinished(15000));
        const QString standardError = QString::fromLocal8Bit(second.process.readAllStandardError());
        QVERIFY2(standardError.contains(QStringLiteral("Vorozi: ") + said), qPrintable(standardError));

        // "Vorozi agenda" of the main program still reaches the first one.
        QVERIFY(InstanceChannel::askToFront(LoadString(63583)));
        QCOMPARE(running.process.state(), QProcess::Running);
        QVERIFY(schedulerLog(first.path()).filter(QStringLiteral("kanaal")).isEmpty());
        qunsetenv("TMPDIR");
    }

    void aDeadSchedulersLockIsTakenOver()
    {
        InTempDir dir;
        qputenv("TMPDIR", dir.path().toLocal8Bit());
        {
            Program crashed(dir.path());
            crashed.process.start();
            QVERIFY(crashed.process.waitForStarted(5000));
            QTRY_VERIFY_WITH_TIMEOUT(InstanceChannel::askToFront(LoadString(63583), 200), 15000);
            crashed.process.kill();
            QVERIFY(crashed.process.waitForFinished(5000));
        }
        QVERIFY(QFile::exists(dir.file("Vorozi.lock")));
        Program next(dir.path());
        next.process.start();
        QTRY_VERIFY_WITH_TIMEOUT(InstanceChannel::askToFront(LoadString(63583), 200), 15000);
        QCOMPARE(next.process.state(), QProcess::Running);
        qunsetenv("TMPDIR");
    }
};

QTEST_MAIN(TestInstance)
#include "tst_instance.moc"
