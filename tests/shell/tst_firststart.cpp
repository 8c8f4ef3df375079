/*
 * Starts the built program as a separate process in a temporary folder and judges it from outside,
 * by its log, the files it leaves, its standard error and its exit code. One test expects it to
 * reach the main window and keep running, the other expects a single message and an end with code
 * 1. Both go through start(), which sets up the environment and the user, and hold the process in
 * a Run, which ends it if it is still going. boxes() then picks the messages out of standard
 * error.
 */
#include "shell/TempDirFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

// The built Ovelt as a new user starts it: in an empty folder, on the offscreen platform, with
// nobody to give any input.
class TestFirstStart : public QObject
{
    Q_OBJECT

    // Messages the program showed: on the offscreen platform each is "Ovelt: " and its text on
    // standard error (Qt's own warnings have no such caption).
    static QStringList boxes(const QString& standardError)
    {
        QStringList out;
        for (const QString& line : standardError.split('\n')) {
            // Only the first line of a message carries the caption, so a message of several lines
            // counts once and its later lines are not in the result.
            if (line.startsWith("Ovelt: "))
                out << line;
        }
        return out;
    }

    struct Run
    {
        QProcess process;
        QString standardError;
        ~Run()
        {
            // A failed check returns from the test at once, and the successful first start leaves
            // the program running too; in both cases the process is ended here.
            if (process.state() != QProcess::NotRunning) {
                process.kill();
                process.waitForFinished(5000);
            }
        }
    };

    // Starts program in folder; as user nobody when asked and running as root, so that a
    // folder without write permission is one for the program too.
    static void start(Run& run, const QString& program, const QString& folder, bool asNobody = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_LOGGING_RULES", "qt.qpa.*=false");
        run.process.setProcessEnvironment(env);
        run.process.setWorkingDirectory(folder);
        // Root may write to a folder whatever its mode, so the read-only case would not fail for
        // it. Any other user is already bound by the mode and needs no switch.
        if (asNobody && ::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            QVERIFY(nobody);
            // Copied out because getpwnam() returns storage that a later call may overwrite; the
            // lambda keeps the two numbers by value.
            const uid_t uid = nobody->pw_uid;
            const gid_t gid = nobody->pw_gid;
            run.process.setChildProcessModifier([uid, gid] {
                // The order matters: once setuid() has given up root, the groups can no longer be
                // changed. If a step fails the child ends here instead of running the program as
                // root.
                if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                    ::_exit(125);
            });
        }
        run.process.start(program, {});
        QVERIFY2(run.process.waitForStarted(10000), qPrintable(run.process.errorString()));
        // Standard input is at its end from here on, so a read from it returns instead of waiting.
        run.process.closeWriteChannel();
    }

private Q_SLOTS:
    void emptyFolderOpensTheMainWindowWithoutInput_data()
    {
        QTest::addColumn<bool>("helpBeside");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("help file beside the program") << true << QStringList();
        QTest::newRow("no help file beside it") << false << QStringList{"Ovelt: Help file not found:"};
    }
    void emptyFolderOpensTheMainWindowWithoutInput()
    {
        QFETCH(bool, helpBeside);
        QFETCH(QStringList, shown);
        QTemporaryDir data;
        QTemporaryDir elsewhere;
        QString program = QStringLiteral(OVELT_PROGRAM);
        // The first row relies on this file; without it the program would show the message that
        // only the second row expects.
        QVERIFY(QFileInfo::exists(QFileInfo(program).dir().filePath("Ovelt.html")));
        if (!helpBeside) {
            // The same program on its own in a folder.
            const QString copy = elsewhere.filePath("Ovelt");
            QVERIFY(QFile::copy(program, copy));
            QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            program = copy;
        }

        Run run;
        start(run, program, data.path());
        // The installation form writes its start line once the main window shows it.
        QElapsedTimer waited;
        waited.start();
        // Ends on the start line, after 30 seconds, or as soon as the process is gone.
        // waitForReadyRead() is both the pause of at most 100 ms and what lets QProcess notice
        // output and an exit, as no event loop runs here.
        while (!readFile(data.filePath("Ovelt.log")).contains("Ovelt opgestart.") && waited.elapsed() < 30000
               && run.process.state() == QProcess::Running)
            run.process.waitForReadyRead(100);
        run.standardError = QString::fromLocal8Bit(run.process.readAllStandardError());
        QVERIFY2(readFile(data.filePath("Ovelt.log")).contains("Ovelt opgestart."), qPrintable(run.standardError));
        for (const char* name : {"Site.ini", "Ovelt.stp", "Ovelt.log", "BrixorV230.sqlite"})
            QVERIFY2(QFile::exists(data.filePath(name)), name);
        QCOMPARE(run.process.state(), QProcess::Running);

        const QStringList lines = boxes(run.standardError);
        // The counts are compared first, so the loop below cannot index past the end of lines.
        QCOMPARE(lines.size(), shown.size());
        for (int i = 0; i < shown.size(); ++i)
            QVERIFY2(lines[i].startsWith(shown[i]), qPrintable(lines[i]));
        // The path is not on the caption line, so all of standard error is searched. It must name
        // the folder of the copy, not that of the build.
        if (!helpBeside)
            QVERIFY(run.standardError.contains(elsewhere.filePath("Ovelt.html")));
    }

    // One message that names what is wrong, then the program ends by itself with an error.
    void startUpFailureSaysSoOnceAndEnds_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QByteArray>("siteIni");
        QTest::addColumn<QString>("message");
        // %D stands for the data folder, whose name is known only at run time; the test fills it
        // in before comparing.
        QTest::newRow("read-only data folder") << true << QByteArray()
                                               << "Ovelt: De gegevensmap %D kan niet beschreven worden:";
        QTest::newRow("unknown driver") << false << QByteArray("[Database]\r\nDriver=access\r\n")
                                        << "Ovelt: Onbekend database-stuurprogramma \"access\" in %D/Site.ini;";
    }
    void startUpFailureSaysSoOnceAndEnds()
    {
        QFETCH(bool, readOnly);
        QFETCH(QByteArray, siteIni);
        QFETCH(QString, message);
        QTemporaryDir data;
        if (!siteIni.isEmpty())
            QVERIFY(writeFile(data.filePath("Site.ini"), siteIni));
        // Mode 0555: the folder can still be entered and listed by user nobody, and only writing
        // is refused.
        if (readOnly)
            QVERIFY(QFile::setPermissions(data.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));

        Run run;
        start(run, QStringLiteral(OVELT_PROGRAM), data.path(), readOnly);
        QVERIFY(run.process.waitForFinished(30000));
        run.standardError = QString::fromLocal8Bit(run.process.readAllStandardError());
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process.exitCode(), 1);

        const QStringList lines = boxes(run.standardError);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(message.replace("%D", data.path())), qPrintable(run.standardError));
        QVERIFY2(run.standardError.endsWith("Ovelt wordt afgesloten.\n"), qPrintable(run.standardError));
        // Site.ini is not in this list because the unknown-driver row puts it there itself.
        for (const char* name : {"Ovelt.stp", "Ovelt.log", "BrixorV230.sqlite"})
            QVERIFY2(!QFile::exists(data.filePath(name)), name);
        // The owner needs write permission again for QTemporaryDir to remove anything inside the
        // folder.
        QFile::setPermissions(data.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

QTEST_MAIN(TestFirstStart)
#include "tst_firststart.moc"
