#include "platform/InstanceChannel.h"
#include "platform/StringTable.h"
#include "platform/MfcArchive.h"
#include "scheduler/AgdSetupRecord.h"
#include "shell/TempDirFiles.h"

#include "EngineRig.h"
#include "support/LogMessages.h"

#include <QDir>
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

// The scheduler program in a data folder of its own, with the local channel in that folder too,
// so that tests of other worktrees running at the same time never meet it.
struct Program
{
    explicit Program(const QString& folder, quint16 reloadPort = 0, quint16 linePort = 0)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), folder);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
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
        QFile site(rig.dir.file(QStringLiteral("Site.ini")));
        QVERIFY(site.open(QIODevice::Append));
        site.write("[Database]\r\nDriver=sqlite\r\nFile=" + db->sqliteFile().toUtf8() + "\r\n");
        site.close();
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
