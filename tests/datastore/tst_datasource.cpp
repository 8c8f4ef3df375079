/*
 * Tests that DataSource::prepare() builds the full layout in an empty database, accepts one that
 * already has it and refuses one with another layout or version, with messages that name the
 * database and leave the password out. Tests of prepare() itself mostly start from EMPTY_DATABASE,
 * those that need the layout from FRESH_DATABASE. RawSqlite and a plain QPSQL connection play the
 * other program, going round DataSource, and fileHash() shows whether a refused file was changed.
 * The table class Orvelix_db is used to see that the same errors reach its callers.
 */
#include "DatabaseFixture.h"

#include "datastore/Connection.h"
#include "datastore/Orvelix_db.h"
#include "datastore/Schema.h"
#include "platform/Clock.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlError>
#include <QTcpServer>
#include <QTest>

using datastore::Connection;
using datastore::DataSource;
using datastore::Schema;

namespace {

// Two equal hashes mean an unchanged file only if it could be read: a file that cannot be opened
// gives an empty array. The callers hash a file they have just written.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A raw SQLite connection outside the data source, to build or lock files of other programs.
class RawSqlite
{
public:
    // Qt knows connections by name, and adding one under a name in use replaces the earlier one;
    // the counter gives raw-1, raw-2 and so on.
    explicit RawSqlite(const QString& file) : m_name(QStringLiteral("raw-%1").arg(++s_count))
    {
        // The handle is local and gone after the constructor. The other methods look the
        // connection up by name, so no member copy is left when the destructor removes it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        db.open();
    }
    ~RawSqlite()
    {
        // The false keeps Qt from opening the connection again just to close it. The temporary
        // handle ends with this statement, before removeDatabase(), which needs the connection to
        // be out of use.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool exec(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        const bool ok = q.exec(sql);
        if (!ok)
            qWarning() << sql << q.lastError().text();
        return ok;
    }

private:
    static inline int s_count = 0;
    QString m_name;
};

int freePort()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port.
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort(); // closed again when server goes: nothing listens there
}

} // namespace

class TestDataSource : public QObject
{
    Q_OBJECT

private:
    DatabaseFixture m_fixture;

    // Works for a database on any backend, as it takes the names from Schema and the quoting from
    // the connection's dialect. A failing check returns from this helper only: the test is marked
    // as failed, but its remaining lines still run.
    void verifyFullLayout(const std::shared_ptr<DataSource>& db)
    {
        Connection conn;
        QVERIFY2(db->connect(conn), qPrintable(conn.errorText()));
        QSqlQuery q = conn.query();
        const Schema& schema = Schema::instance();
        // Each column is selected by name, so a missing table or column is an SQL error even when
        // the table has no rows. The names are quoted because some contain a space, such as
        // Historische Alarmen.
        for (const auto& t : schema.tables()) {
            QStringList cols;
            for (const auto& c : t.columns)
                cols << conn.dialect().quote(c.name);
            QVERIFY2(q.exec(QStringLiteral("SELECT %1 FROM %2")
                                .arg(cols.join(','), conn.dialect().quote(t.name))),
                     qPrintable(t.name + ": " + q.lastError().text()));
        }
        // Selecting from a view also makes the database resolve the tables and columns behind it.
        for (const auto& v : schema.views())
            QVERIFY2(q.exec(QStringLiteral("SELECT * FROM %1").arg(conn.dialect().quote(v.name))),
                     qPrintable(v.name));
        QCOMPARE(DatabaseFixture::value(
                     db, "SELECT ParamTekst FROM OveltSysParameter WHERE OveltParamID = 0")
                     .toString(),
                 QString("V2.30"));
        const auto kinds =
            DatabaseFixture::rows(db, "SELECT * FROM AgendaSoortPeriode ORDER BY SoortPeriode ASC");
        // The kinds are numbered 0 to 8 without gaps: in sorted order, row i must hold number i.
        QCOMPARE(kinds.size(), 9);
        for (int i = 0; i < kinds.size(); ++i)
            QCOMPARE(kinds[i][0].toInt(), i);
        QCOMPARE(kinds[8][1].toString(), QString("Zelflerend"));
    }

private Q_SLOTS:
    // QtTest calls this once before the first test; the scale is static and so holds for the tests
    // that follow.
    void initTestCase() { platform::Clock::setScale(0.02); }

    void emptyDatabaseGetsFullLayout_data() { DatabaseFixture::backendsOnly(); }
    void emptyDatabaseGetsFullLayout()
    {
        QFETCH(QString, backend);
        EMPTY_DATABASE(db, m_fixture, backend);
        // Having the settings must not create the file yet; that is left to prepare(). PostgreSQL
        // has no file to look for.
        if (backend == DatabaseFixture::kSqlite)
            QVERIFY(!QFile::exists(db->sqliteFile()));
        QString why;
        QVERIFY2(db->prepare(&why), qPrintable(why));
        verifyFullLayout(db);
        // A second program opening it later finds its layout and leaves it alone.
        auto again = DataSource::fromSettings(db->settings(), db->folder());
        // A new object with the same settings has to look at the database itself, where db has
        // already been through prepare().
        QVERIFY2(again->prepare(&why), qPrintable(why));
        // If the second prepare() had put in the shipped rows again, this would be 2.
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM OveltSysParameter").toInt(), 1);
    }

    void sqliteFileIsInWalMode()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        // SQLite records WAL mode in the file itself, so it stays in force for later connections.
        QCOMPARE(DatabaseFixture::value(db, "PRAGMA journal_mode").toString(), QString("wal"));
    }

    void siteIniInDataFolderChoosesFile()
    {
        const QString folder = m_fixture.newFolder();
        QFile ini(folder + "/Site.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Database]\r\nDriver=sqlite\r\nFile=Eigen.sqlite\r\n");
        // Closed before the folder is read, so that the text is on disk and not in the buffer of
        // ini.
        ini.close();
        auto db = DataSource::fromFolder(folder);
        QVERIFY(db->prepare());
        // The ini gives a bare file name, which must be taken relative to the data folder and not
        // to the current directory.
        QVERIFY(QFile::exists(folder + "/Eigen.sqlite"));
        QVERIFY(db->description().contains(folder + "/Eigen.sqlite"));
    }

    void defaultFolderIsTheCurrentDirectory()
    {
        const QString folder = m_fixture.newFolder();
        const QString before = QDir::currentPath();
        QDir::setCurrent(folder);
        auto db = DataSource::fromFolder();
        // The current directory belongs to the whole process, so it is put back at once. The check
        // comes after that on purpose: the folder must have been fixed when the object was made.
        QDir::setCurrent(before);
        QCOMPARE(db->sqliteFile(), QDir(folder).filePath("BrixorV230.sqlite"));
    }

    void odbcConnectionStringWithoutDsnFile()
    {
        const QString folder = m_fixture.newFolder();
        platform::DatabaseSettings s;
        s.driver = "odbc";
        // A complete connection string instead of the name of a data source. It needs an ODBC
        // driver registered as SQLite3 on the machine; the database file is new, so the layout is
        // built through ODBC as well.
        s.dsn = QStringLiteral("Driver=SQLite3;Database=%1/odbc.db").arg(folder);
        auto db = DataSource::fromSettings(s, folder);
        QString why;
        QVERIFY2(db->prepare(&why), qPrintable(why));
        verifyFullLayout(db);
        QVERIFY(DatabaseFixture::addInstallation(db, 7, "Via ODBC"));
        // The search runs on set; row receives the installation it finds.
        datastore::Orvelix_db set(db), row(db);
        QVERIFY(set.GetInstallation(7, row));
        QCOMPARE(row.m_Naam, QString("Via ODBC"));
    }

    // Neither file has the table Installaties, and the message must name it, also in the second
    // case, where a version row is present but holds V2.20.
    void otherLayoutIsRefusedUntouched_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("detail");
        QTest::newRow("foreign table") << "CREATE TABLE klanten (id INTEGER, naam TEXT)"
                                       << "Installaties";
        QTest::newRow("older version") << "CREATE TABLE OveltSysParameter (OveltParamID INTEGER, "
                                          "ParamTekst TEXT, ParamOmschrijving TEXT);"
                                          "INSERT INTO OveltSysParameter VALUES (0, 'V2.20', '')"
                                       << "Installaties";
    }
    void otherLayoutIsRefusedUntouched()
    {
        QFETCH(QString, sql);
        QFETCH(QString, detail);
        EMPTY_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        {
            // The inner block ends the raw connection before the file is hashed, so nothing it
            // does on closing can change the file afterwards.
            RawSqlite raw(db->sqliteFile());
            // Qt's SQLite driver runs one statement per call, so the text is cut at the
            // semicolons. A semicolon inside a literal would be cut too, and one at the end would
            // leave an empty statement, which fails.
            for (const QString& statement : sql.split(';'))
                QVERIFY(raw.exec(statement));
        }
        const QByteArray before = fileHash(db->sqliteFile());
        QString why;
        QVERIFY(!db->prepare(&why));
        QVERIFY2(why.contains("andere indeling") && why.contains(db->sqliteFile()) &&
                     why.contains(detail),
                 qPrintable(why));
        QCOMPARE(fileHash(db->sqliteFile()), before);
        // A write-ahead log lies beside the database, where the hash does not look.
        QVERIFY(!QFile::exists(db->sqliteFile() + "-wal"));

        // The table classes report it as their open failure, with the same text.
        datastore::Orvelix_db set(db), row(db);
        QVERIFY(!set.GetInstallation(1, row));
        QVERIFY(set.lastError().contains("andere indeling"));
    }

    void wrongVersionRowIsRefused_data() { DatabaseFixture::backendsOnly(); }
    void wrongVersionRowIsRefused()
    {
        QFETCH(QString, backend);
        EMPTY_DATABASE(db, m_fixture, backend);
        QVERIFY(db->prepare());
        // The tables are complete and only the version text differs, so the refusal has to come
        // from this row and not from a missing table.
        QVERIFY(DatabaseFixture::exec(
            db, "UPDATE OveltSysParameter SET ParamTekst = 'V2.20' WHERE OveltParamID = 0"));
        // A new object, because the first has already accepted the database.
        auto again = DataSource::fromSettings(db->settings(), db->folder());
        QString why;
        QVERIFY(!again->prepare(&why));
        // The message must give the version found, the version wanted and which database it is
        // about.
        QVERIFY2(why.contains("V2.20") && why.contains("V2.30") && why.contains(db->description()),
                 qPrintable(why));
    }

    void foreignPostgresDatabaseIsRefused()
    {
        EMPTY_DATABASE(db, m_fixture, QString(DatabaseFixture::kPostgres));
        // Counts the tables over a connection of its own, after adding one if asked. A failed open
        // or query gives -1, which cannot pass for the expected 1.
        const auto tableCount = [&](bool create) {
            QSqlDatabase raw = QSqlDatabase::addDatabase("QPSQL", "foreign-pg");
            raw.setHostName(db->settings().host);
            raw.setPort(db->settings().port);
            raw.setUserName(db->settings().user);
            raw.setDatabaseName(db->settings().name);
            int count = -1;
            if (raw.open()) {
                QSqlQuery q(raw);
                // Someone else's database: one table of its own.
                if (create)
                    q.exec("CREATE TABLE klanten (id integer)");
                // Limited to the current schema, because information_schema.tables lists the
                // system tables too. An empty database plus klanten gives 1.
                q.exec("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = "
                       "current_schema()");
                count = q.next() ? q.value(0).toInt() : -1;
            }
            // The query ended with its block; this handle must go as well before removeDatabase(),
            // or Qt warns that the connection is still in use.
            raw = QSqlDatabase();
            QSqlDatabase::removeDatabase("foreign-pg");
            return count;
        };
        QCOMPARE(tableCount(true), 1);
        QString why;
        QVERIFY(!db->prepare(&why));
        QVERIFY2(why.contains("andere indeling") && why.contains(db->settings().name),
                 qPrintable(why));
        // Still only klanten: prepare() must not leave part of its own layout in a database it
        // refuses.
        QCOMPARE(tableCount(false), 1);
    }

    void fileThatIsNoDatabaseIsRefusedUntouched()
    {
        EMPTY_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        QFile f(db->sqliteFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Far longer than the 100-byte header of an SQLite file, so the refusal rests on the
        // content. An empty file would not do here, as SQLite takes it for a new database.
        f.write(QByteArray("Dit is geen database, maar een tekstbestand met wat regels.\n")
                    .repeated(200));
        f.close();
        const QByteArray before = fileHash(db->sqliteFile());
        QString why;
        QVERIFY(!db->prepare(&why));
        QVERIFY2(why.contains(db->sqliteFile()), qPrintable(why));
        QCOMPARE(fileHash(db->sqliteFile()), before);
    }

    void lockedFileGivesMessageAndWritesNothing()
    {
        EMPTY_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        RawSqlite other(db->sqliteFile());
        // SQLite writes the file only when there is something to store, so the table makes sure
        // that there is a file to lock.
        QVERIFY(other.exec("CREATE TABLE iets (x INTEGER)"));
        // EXCLUSIVE shuts out readers too in SQLite's default journal mode, where IMMEDIATE would
        // stop only writers. So prepare() cannot even look at the layout.
        QVERIFY(other.exec("BEGIN EXCLUSIVE"));
        QString why;
        QVERIFY(!db->prepare(&why));
        // "locked" comes from SQLite's own error text, which must reach the message together with
        // the file name.
        QVERIFY2(why.contains(db->sqliteFile()) && why.contains("locked"), qPrintable(why));
        QVERIFY(other.exec("ROLLBACK"));
        QVERIFY(!QFile::exists(db->sqliteFile() + "-wal"));
    }

    void missingFolderGivesMessage()
    {
        platform::DatabaseSettings s;
        s.driver = "sqlite";
        // A relative path below a new, empty folder. SQLite creates a missing file but no missing
        // folders, so opening it fails.
        s.file = "geen/map/hier.sqlite";
        auto db = DataSource::fromSettings(s, m_fixture.newFolder());
        QString why;
        QVERIFY(!db->prepare(&why));
        QVERIFY2(why.startsWith("Kan database") && why.contains("geen/map/hier.sqlite"),
                 qPrintable(why));
    }

    // The rows put the password in different places: in its own setting, beside an ODBC source
    // name and inside a connection string. The short one, "q", guards the rest of the message:
    // blanking that ignored case and word limits would turn PostgreSQL into PostgreS***L, and the
    // check on the name would fail.
    void unreachableServerNamesItAndHidesPassword_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("dsn");
        QTest::addColumn<QString>("named");
        QTest::newRow("postgresql") << "postgresql"
                                    << "Geheim-Wachtwoord-42"
                                    << ""
                                    << "PostgreSQL-database";
        QTest::newRow("odbc dsn") << "odbc"
                                  << "Geheim-Wachtwoord-42"
                                  << "OnbekendeBron"
                                  << "OnbekendeBron";
        QTest::newRow("odbc string with PWD")
            << "odbc"
            << ""
            << "Driver=GeenDriver;Server=x;PWD=Geheim-Wachtwoord-42"
            << "GeenDriver";
        QTest::newRow("one-character password") << "postgresql"
                                                << "q"
                                                << ""
                                                << "PostgreSQL-database";
    }
    void unreachableServerNamesItAndHidesPassword()
    {
        QFETCH(QString, driver);
        QFETCH(QString, password);
        QFETCH(QString, dsn);
        QFETCH(QString, named);
        platform::DatabaseSettings s;
        s.driver = driver;
        s.host = "127.0.0.1";
        // Nothing listens on this port, so a server connection to the local machine is refused.
        s.port = freePort();
        s.name = "BrixorV230";
        s.user = "ovelt";
        s.password = password;
        s.dsn = dsn;
        auto db = DataSource::fromSettings(s, m_fixture.newFolder());
        QString why;
        QVERIFY(!db->prepare(&why));
        QVERIFY2(why.contains(named), qPrintable(why));
        // The row with "q" passes this anyway; for that row the check on the name above is the one
        // that counts.
        QVERIFY2(!why.contains("Geheim-Wachtwoord-42"), qPrintable(why));
        // The ODBC rows are recognised by their source or driver name instead, so host and port
        // are asked for here only.
        if (driver == "postgresql")
            QVERIFY2(why.contains(QStringLiteral("127.0.0.1:%1").arg(s.port)), qPrintable(why));

        datastore::Orvelix_db set(db), row(db);
        QVERIFY(!set.GetInstallation(1, row));
        QVERIFY(!set.lastError().isEmpty());
        // lastError() of a table class is a second way for the text to reach the user, so it must
        // be blanked too.
        QVERIFY(!set.lastError().contains("Geheim-Wachtwoord-42"));
    }

    void scrubBlanksPasswords_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Here no password is set, so the value is found by its key: it runs from PWD= to the
        // semicolon.
        QTest::newRow("entry") << ""
                               << "DSN=x;UID=a;PWD=s3cr3t;"
                               << "DSN=x;UID=a;PWD=***;";
        // The spaces around the equals sign go too, and the value ends at the next space, so
        // port=1 stays.
        QTest::newRow("password entry") << ""
                                        << "host=h password = abc port=1"
                                        << "host=h password=*** port=1";
        // Without a key in the text, the password from the settings is matched as it stands.
        QTest::newRow("literal") << "s3cr3t"
                                 << "login with s3cr3t failed"
                                 << "login with *** failed";
        // Only the separate word "a" is blanked; the same letter inside "database" stays.
        QTest::newRow("short password leaves letters") << "a"
                                                       << "a database"
                                                       << "*** database";
        // With no separate "a" in it, the text must come back unchanged.
        QTest::newRow("short password inside words") << "a"
                                                     << "cannot connect"
                                                     << "cannot connect";
    }
    void scrubBlanksPasswords()
    {
        QFETCH(QString, password);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        platform::DatabaseSettings s;
        s.password = password;
        // The object is never prepared: scrub() needs only the settings and the text.
        QCOMPARE(DataSource(s, QString()).scrub(text), expected);
    }

    void unknownDriverIsNamed()
    {
        platform::DatabaseSettings s;
        s.driver = "access";
        QString why;
        QVERIFY(!DataSource::fromSettings(s, m_fixture.newFolder())->prepare(&why));
        // The message must name both the wrong value and the file in which the driver is set.
        QVERIFY2(why.contains("\"access\"") && why.contains("Site.ini"), qPrintable(why));
    }

    void handWrittenSqlQuotesBracketedNames_data() { DatabaseFixture::backendsOnly(); }
    void handWrittenSqlQuotesBracketedNames()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        // Brackets are not PostgreSQL syntax, so the name has to be put into the quoting of the
        // backend before the SQL runs. It cannot go without quotes because of its space.
        QVERIFY(DatabaseFixture::exec(
            db,
            "INSERT INTO [Historische Alarmen] (InstalNr, HisAlFunctie, HisAlUnixTijd) "
            "VALUES (?, ?, ?)",
            {3, "KL:00:01", 1700000000}));
        // The column is written Instalnr here and InstalNr above: without brackets the case of a
        // name makes no difference on either backend.
        QCOMPARE(DatabaseFixture::value(
                     db, "SELECT HisAlFunctie FROM [Historische Alarmen] WHERE Instalnr = ?", {3})
                     .toString(),
                 QString("KL:00:01"));
        // The plain SQL of the agenda dialog runs as it stands on both.
        QVERIFY(DatabaseFixture::addInstallation(db, 2, "B"));
        // B goes in before A and with the higher number, and the list is sorted on name; A must
        // still come first.
        QVERIFY(DatabaseFixture::addInstallation(db, 1, "A"));
        const auto list = DatabaseFixture::rows(
            db, "SELECT InstalNr, Naam, Brix_type FROM Installaties ORDER BY Naam ASC");
        // Exactly the two added here: a fresh database has no installations of its own.
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0][1].toString(), QString("A"));
    }
};

QTEST_GUILESS_MAIN(TestDataSource)
#include "tst_datasource.moc"
