#include "platform/InstanceChannel.h"
#include "platform/StringTable.h"
#include "platform/MfcArchive.h"
#include "scheduler/AgdSetupRecord.h"
#include "shell/TempDirFiles.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using platform::InstanceChannel;
using platform::LoadString;

namespace {

// The scheduler program in a data folder of its own, with the local channel in that folder too,
// so that tests of other worktrees running at the same time never meet it.
struct Program
{
    explicit Program(const QString& folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), folder);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder);
        process.setProgram(QStringLiteral(VOROZI_PROGRAM));
        process.setArguments({QStringLiteral("--reload-port"), QStringLiteral("0"), QStringLiteral("--line-port"),
                              QStringLiteral("0")});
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

} // namespace

class TestInstance : public QObject
{
    Q_OBJECT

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
