/*
 * Runs start-up, logging, a settings save and printing inside a temporary folder, then compares
 * the permission bits of the files found there. One test begins with an empty folder and expects
 * 0600 on each file; the other puts files there first and expects their modes to survive. Both
 * drive the application objects in this process, through members that init() fills and cleanup()
 * empties around each test.
 */
#include "TempDirFiles.h"

#include "common/CGridCtrl.h"
#include "datastore/DataSource.h"
#include "platform/MessageBox.h"
#include "platform/PrivateProfile.h"
#include "platform/SiteSettings.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/CWinPrinter.h"
#include "shell/Logfile.h"
#include "shell/setup.h"

#include <QDirIterator>
#include <QTest>

#include <sys/stat.h>

namespace {

constexpr unsigned kProgramEnded = 63532;

// Every file below folder with its permission bits.
QMap<QString, int> modes(const QString& folder)
{
    QMap<QString, int> out;
    // Hidden is asked for because QDirIterator otherwise leaves out names that begin with a dot,
    // and such a file would escape the check.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st = {};
        // A file that stat() cannot read is left out. The mask drops the file type: a regular
        // file's 0100600 becomes 0600.
        if (::stat(QFile::encodeName(path).constData(), &st) == 0)
            out[QDir(folder).relativeFilePath(path)] = int(st.st_mode & 07777);
    }
    return out;
}

} // namespace

// The files Ovelt makes in its data folder hold controller passwords (the database) or say
// where the controllers are: each is readable by its owner only, whatever the umask.
class TestDataFolder : public QObject
{
    Q_OBJECT

    std::unique_ptr<InTempDir> m_dir;
    std::unique_ptr<platform::MessageBoxScript> m_boxes;
    std::unique_ptr<COrvelixApp> m_app;

    // Start as the program starts, then a run's worth of log lines (the log moves aside once),
    // a save of the settings and prints to files (a list and a grid).
    void runTheProgram()
    {
        QVERIFY(platform::SiteSettings().ensureExists());
        QString why;
        QVERIFY2(datastore::DataSource::current()->prepare(&why), qPrintable(why));
        m_app = std::make_unique<COrvelixApp>();
        QVERIFY(m_app->InitInstance());
        CMainFrame* frame = m_app->GetMainFrame();
        // With a limit this low, forty lines averaging 26 bytes already pass 1024 bytes. The file
        // set aside is the ninth one that freshFolderIsOwnerOnly() counts on.
        frame->GetSetup()->m_LogMaxKB = 1;
        for (int i = 0; i < 40; ++i)
            QVERIFY(frame->GetLogfile()->WriteLog(-1, -1, QString(), QString(), nullptr, QString(), kProgramEnded));
        QVERIFY(frame->GetSetup()->SaveFile());

        QVERIFY(platform::PrivateProfile(m_dir->file("Site.ini")).writeString("Printer", "PdfFile", "lijst.pdf"));
        {
            // The block ends this printer's life before PdfFile changes, so the list and the grid
            // each get a file of their own.
            CWinPrinter printer;
            QVERIFY(printer.StartPrinting());
            QVERIFY(printer.PrintText(QStringLiteral("Ketelhuis"), 1, 1));
            QVERIFY(printer.EndPrinting(true));
        }
        QVERIFY(platform::PrivateProfile(m_dir->file("Site.ini")).writeString("Printer", "PdfFile", "grid.pdf"));
        CGridCtrl grid;
        grid.SetRowCount(2);
        grid.SetColumnCount(1);
        grid.SetItemText(1, 0, QStringLiteral("Ketelhuis"));
        QVERIFY(grid.Print(false));
    }

private Q_SLOTS:
    // Under this umask a file created with the usual 0666 ends up as 0644, so a 0600 seen later
    // cannot come from the umask.
    void initTestCase() { ::umask(022); }
    void init()
    {
        m_dir = std::make_unique<InTempDir>();
        m_boxes = std::make_unique<platform::MessageBoxScript>();
        datastore::DataSource::setCurrent(nullptr);
    }
    void cleanup()
    {
        // The application goes first, while the data source, message script and folder it worked
        // with still exist; the folder goes last.
        m_app.reset();
        datastore::DataSource::setCurrent(nullptr);
        m_boxes.reset();
        m_dir.reset();
    }

    void freshFolderIsOwnerOnly()
    {
        runTheProgram();
        // While the database is open: its write-ahead log and shared memory are there too.
        const QMap<QString, int> files = modes(m_dir->path());
        for (const char* name : {"Site.ini", "BrixorV230.sqlite", "BrixorV230.sqlite-wal",
                                 "BrixorV230.sqlite-shm", "Ovelt.stp", "Ovelt.log", "lijst.pdf", "grid.pdf"})
            QVERIFY2(files.contains(QString::fromLatin1(name)), name);
        QVERIFY2(files.size() > 8, "the full log was moved aside");
        // Goes through what is really in the folder, so the set-aside log is checked although its
        // name is not listed above. A wrong mode is printed in octal, 0644 as 644.
        for (auto it = files.begin(); it != files.end(); ++it)
            QVERIFY2(it.value() == 0600, qPrintable(QStringLiteral("%1: %2").arg(it.key()).arg(it.value(), 0, 8)));
    }

    // Files that are there already keep what their owner gave them.
    void existingFilesKeepTheirMode()
    {
        QVERIFY(writeFile(m_dir->file("Ovelt.log"), "eerder\r\n"));
        QVERIFY(QFile::setPermissions(m_dir->file("Ovelt.log"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        QVERIFY(writeFile(m_dir->file("Site.ini"), "[Database]\r\nDriver=sqlite\r\n"));
        QVERIFY(QFile::setPermissions(m_dir->file("Site.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // Starts empty so that the size check at the end proves SaveFile() wrote to it; the 0640
        // is then the mode after a write.
        QVERIFY(writeFile(m_dir->file("Ovelt.stp"), QByteArray()));
        QVERIFY(QFile::setPermissions(m_dir->file("Ovelt.stp"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        m_app = std::make_unique<COrvelixApp>();
        QVERIFY(m_app->InitInstance());
        CMainFrame* frame = m_app->GetMainFrame();
        QVERIFY(frame->GetLogfile()->WriteLog(-1, -1, QString(), QString(), nullptr, QString(), kProgramEnded));
        QVERIFY(frame->GetSetup()->SaveFile());
        // Writes to Site.ini once more, so that its 0644 is judged after a change by the program's
        // own code.
        QVERIFY(platform::PrivateProfile(m_dir->file("Site.ini")).writeString("Printer", "PdfFile", QString()));
        const QMap<QString, int> files = modes(m_dir->path());
        QCOMPARE(files.value("Ovelt.log"), 0640);
        QCOMPARE(files.value("Ovelt.stp"), 0640);
        QCOMPARE(files.value("Site.ini"), 0644);
        QCOMPARE(files.value("BrixorV230.sqlite"), 0600);
        QVERIFY(QFileInfo(m_dir->file("Ovelt.stp")).size() > 0);
    }
};

QTEST_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
