/*
 * Runs StartupCheck on temporary folders, for failures as data rows and for a fresh folder that
 * must pass. A failure row gives the data folder, the text of Site.ini and the start of the
 * expected message, with %D and %P as places for the test folder and a closed port. The data
 * source is built from the same folder that is checked, so Site.ini has to be written first.
 */
#include "datastore/DataSource.h"
#include "platform/SiteSettings.h"
#include "shell/StartupCheck.h"
#include "shell/TempDirFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <QTest>

// What start-up checks before the first window: the data folder and the database, each failure
// one message that names the folder or the data source and the reason.
class TestStartupCheck : public QObject
{
    Q_OBJECT

    // A loopback port where nothing listens.
    static int closedPort()
    {
        // Port 0 lets the system choose a free port. The number is read before the server is
        // destroyed on return, and after that nobody listens on it.
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        return server.serverPort();
    }

private Q_SLOTS:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Ovelt")); }

    void failure_data()
    {
        // %D is the test's folder; the data folder is %D or below it.
        QTest::addColumn<QString>("dataFolder");
        // An empty text means that no Site.ini is written at all.
        QTest::addColumn<QByteArray>("siteIni");
        QTest::addColumn<QString>("says");
        QTest::addColumn<bool>("odbcHint");
        QTest::newRow("data folder below a file (fails for root too)")
            << "%D/file/data" << QByteArray() << "De gegevensmap %D/file/data kan niet beschreven worden:\n\r" << false;
        // The driver is written as "dBase" and named as "dbase": the message shows it in lower
        // case.
        QTest::newRow("unknown driver")
            << "%D" << QByteArray("[Database]\r\nDriver=dBase\r\n")
            << "Onbekend database-stuurprogramma \"dbase\" in %D/Site.ini; bekend zijn sqlite, postgresql en odbc."
            << false;
        // The relative File is taken from the data folder. It cannot be made because "file" in
        // that folder is a plain file.
        QTest::newRow("sqlite file that cannot be made")
            << "%D" << QByteArray("[Database]\r\nDriver=sqlite\r\nFile=file/Brixor.sqlite\r\n")
            << "Kan database SQLite-bestand \"%D/file/Brixor.sqlite\" niet openen.\n\r" << false;
        QTest::newRow("server that does not answer")
            << "%D" << QByteArray("[Database]\r\nDriver=postgresql\r\nHost=127.0.0.1\r\nPort=%P\r\nName=Brixor\r\n")
            << "Kan database PostgreSQL-database \"Brixor\" op 127.0.0.1:%P niet openen.\n\r" << false;
        QTest::newRow("odbc source that is not there")
            << "%D" << QByteArray("[Database]\r\nDriver=odbc\r\nDsn=OveltTestSourceThatIsNotThere\r\n")
            << "Kan database ODBC-gegevensbron \"OveltTestSourceThatIsNotThere\" niet openen.\n\r" << true;
    }
    void failure()
    {
        QFETCH(QString, dataFolder);
        QFETCH(QByteArray, siteIni);
        QFETCH(QString, says);
        QFETCH(bool, odbcHint);
        InTempDir dir;
        const QString port = QString::number(closedPort());
        const auto fill = [&](QString text) {
            return text.replace("%D", dir.path()).replace("%P", port);
        };
        // This plain file stands where two of the rows would need a folder.
        QVERIFY(writeFile(dir.file("file"), "not a folder"));
        const QString folder = fill(dataFolder);
        if (!siteIni.isEmpty())
            QVERIFY(writeFile(QDir(folder).filePath("Site.ini"), fill(QString::fromLatin1(siteIni)).toLatin1()));

        QString message;
        QVERIFY(!StartupCheck(folder, datastore::DataSource::fromFolder(folder)).Run(&message));
        // Only the start and the end are compared, since the reason between them comes from the
        // system or the driver and may differ.
        QVERIFY2(message.startsWith(fill(says)), qPrintable(message));
        QVERIFY(message.endsWith("\n\rOvelt wordt afgesloten."));
        QCOMPARE(message.contains("Controleer in de ODBC-koppeling of koppeling bestaat."), odbcHint);
        // A failed check must not leave the file that a successful start-up makes.
        QVERIFY(!QFile::exists(dir.file("Ovelt.stp")));
    }

    // A fresh folder gets its Site.ini and the embedded database with its layout.
    void freshFolderPasses()
    {
        InTempDir dir;
        QString message;
        QVERIFY(StartupCheck(dir.path(), datastore::DataSource::fromFolder(dir.path())).Run(&message));
        QCOMPARE(message, QString());
        QVERIFY(QFile::exists(dir.file("Site.ini")));
        // Masks out the owner's rights, so the comparison demands just that neither the group nor
        // others can read the file.
        QCOMPARE(QFileInfo(dir.file("Site.ini")).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
        // A missing file has size 0 too, so this covers both that the database exists and that
        // something was written into it.
        QVERIFY(QFileInfo(dir.file("BrixorV230.sqlite")).size() > 0);
        // Nothing is left of the probe that proved the folder can be written.
        QCOMPARE(QDir(dir.path()).entryList({".ovelt-write-*"}, QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_MAIN(TestStartupCheck)
#include "tst_startupcheck.moc"
