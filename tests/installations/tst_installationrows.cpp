/*
 * Checks on a real database how an installation is renumbered and deleted, how leftover rows are
 * removed and how a name is looked up. Each test takes a fresh database, seeds installations 12
 * and 30 with dependent rows and opens a connection of its own. The change runs on that
 * connection, while the outcome is read back through the data source, so what is counted is what
 * was really stored. Row counts are compared as a whole map, so a table that was passed over shows
 * up at once.
 */
#include "DependantRows.h"
#include "datastore/DatabaseFixture.h"

#include "datastore/Connection.h"
#include "installations/InstallationRows.h"

#include <QTest>

// The changes that span an installation and the rows that name it, each in one transaction.
class TestInstallationRows : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;

    // A failing QVERIFY returns from this helper alone: the test is marked as failed but still
    // runs on with a half-filled database. The first failure reported is therefore the one to look
    // at.
    static void seed(const std::shared_ptr<datastore::DataSource>& db)
    {
        QVERIFY(DatabaseFixture::addInstallation(db, 12, "Ketelhuis"));
        QVERIFY(DatabaseFixture::addInstallation(db, 30, "Zwembad"));
        QVERIFY(DependantRows::add(db, 12));
        QVERIFY(DependantRows::add(db, 30));
    }
    // Makes the database refuse every change of an agenda item while it lives; the fixture's
    // PostgreSQL database is used again by the next test, so the refusal goes with it.
    struct AgendaRefusal
    {
        AgendaRefusal(std::shared_ptr<datastore::DataSource> db, const QString& backend)
            : db(std::move(db)), sqlite(backend == QLatin1String(DatabaseFixture::kSqlite))
        {
            // SQLite takes the refusal inside the trigger itself. PostgreSQL needs a trigger
            // function first, and the && skips the trigger when that function could not be made.
            if (sqlite)
                ok = DatabaseFixture::exec(this->db, "CREATE TRIGGER weiger BEFORE UPDATE ON Vorozi "
                                                     "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END");
            else
                ok = DatabaseFixture::exec(this->db, "CREATE FUNCTION weiger() RETURNS trigger LANGUAGE plpgsql "
                                                     "AS $$ BEGIN RAISE EXCEPTION 'geweigerd'; END $$") &&
                     DatabaseFixture::exec(this->db, "CREATE TRIGGER weiger BEFORE UPDATE ON vorozi FOR EACH ROW "
                                                     "EXECUTE FUNCTION weiger()");
        }
        ~AgendaRefusal()
        {
            // The trigger goes before the function, because PostgreSQL will not drop a function
            // that a trigger still uses. IF EXISTS covers a constructor that got only halfway.
            DatabaseFixture::exec(db, sqlite ? "DROP TRIGGER IF EXISTS weiger" : "DROP TRIGGER IF EXISTS weiger ON vorozi");
            if (!sqlite)
                DatabaseFixture::exec(db, "DROP FUNCTION IF EXISTS weiger()");
        }
        std::shared_ptr<datastore::DataSource> db;
        bool sqlite;
        // Stays false unless every statement of the constructor succeeded; a test must check it,
        // or a change that goes through would be blamed on the wrong code.
        bool ok = false;
    };

private Q_SLOTS:
    void backends_data()
    {
        DatabaseFixture::addBackendColumn();
        DatabaseFixture::addBackendRows();
    }

    void renumberIsAllOrNothing_data() { backends_data(); }
    void renumberIsAllOrNothing()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        seed(db);
        datastore::Connection conn;
        QVERIFY(db->connect(conn));

        // A number that is taken: nothing moves.
        QString error;
        // Number 30 belongs to Zwembad, so the call fails and gives a reason; both installations
        // must keep exactly one row per table.
        QVERIFY(!InstallationRows::Renumber(conn, 12, 30, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(DependantRows::count(db, 12), DependantRows::all(1));
        QCOMPARE(DependantRows::count(db, 30), DependantRows::all(1));

        // A refusal halfway: the installation keeps its number and all of its rows.
        AgendaRefusal refusal(db, backend);
        QVERIFY(refusal.ok);
        // Emptied so that the text checked below comes from the second attempt and not from the
        // refused number above.
        error.clear();
        QVERIFY(!InstallationRows::Renumber(conn, 12, 13, &error));
        // This word comes from the trigger, which proves that the failure arose while rows were
        // being updated and not in a check beforehand.
        QVERIFY2(error.contains("geweigerd"), qPrintable(error));
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM Installaties WHERE InstalNr = 12").toInt(), 1);
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM Installaties WHERE InstalNr = 13").toInt(), 0);
        QCOMPARE(DependantRows::count(db, 12), DependantRows::all(1));
        QCOMPARE(DependantRows::count(db, 13), DependantRows::all(0));

        // The connection is usable afterwards.
        QVERIFY(!InstallationRows::NumberTaken(conn, 13));
        // These two lookups run on the same connection as the failed change. In PostgreSQL a
        // transaction left open after an error would refuse them, so they also show that it was
        // rolled back.
        QVERIFY(InstallationRows::NumberTaken(conn, 12));
    }

    void renumberTakesLeftoversAway_data() { backends_data(); }
    void renumberTakesLeftoversAway()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        seed(db);
        // Rows of an installation 40 that an older program deleted without them.
        QVERIFY(DependantRows::add(db, 40));
        datastore::Connection conn;
        QVERIFY(db->connect(conn));
        QString error;
        QVERIFY2(InstallationRows::Renumber(conn, 12, 40, &error), qPrintable(error));
        // One row per table and not two: the leftovers of 40 were removed and the rows of 12 took
        // their place. Had they been kept, the counts would add up to 2.
        QCOMPARE(DependantRows::count(db, 40), DependantRows::all(1));
        QCOMPARE(DatabaseFixture::value(db, "SELECT SubsysNaam FROM Subsystems WHERE InstalNr = 40").toString(),
                 QString("Ketel"));
        QCOMPARE(DependantRows::count(db, 12), DependantRows::all(0));
    }

    void deleteTakesEveryRow_data() { backends_data(); }
    void deleteTakesEveryRow()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        seed(db);
        datastore::Connection conn;
        QVERIFY(db->connect(conn));
        QVERIFY(InstallationRows::Delete(conn, 12));
        // One installation is left of the two seeded, and the counts below show it is 30 that kept
        // its rows.
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM Installaties").toInt(), 1);
        QCOMPARE(DependantRows::count(db, 12), DependantRows::all(0));
        QCOMPARE(DependantRows::count(db, 30), DependantRows::all(1));
    }

    void leftoversOnlyWhenTheNumberIsFree()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        QVERIFY(DependantRows::add(db, 40));
        datastore::Connection conn;
        QVERIFY(db->connect(conn));
        // Number 12 is in use, so the call succeeds without removing anything; number 40 has rows
        // but no installation, and loses them.
        QVERIFY(InstallationRows::RemoveOrphans(conn, 12));
        QCOMPARE(DependantRows::count(db, 12), DependantRows::all(1));
        QVERIFY(InstallationRows::RemoveOrphans(conn, 40));
        QCOMPARE(DependantRows::count(db, 40), DependantRows::all(0));
    }

    void names()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        datastore::Connection conn;
        QVERIFY(db->connect(conn));
        // The last argument is the installation that asks, and its own row does not count: Zwembad
        // is taken for 12 but free for 30, which bears that name itself.
        QVERIFY(InstallationRows::NameTaken(conn, "Zwembad", 12));
        QVERIFY(!InstallationRows::NameTaken(conn, "Zwembad", 30));
        // Upper and lower case make different names here, so "zwembad" is still free.
        QVERIFY(!InstallationRows::NameTaken(conn, "zwembad", 12));
        // The quote is matched as part of the name and does not end the SQL text; both
        // installations are still there afterwards.
        QVERIFY(!InstallationRows::NameTaken(conn, "Zwembad'; DROP TABLE Installaties; --", 12));
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM Installaties").toInt(), 2);
    }
};

QTEST_MAIN(TestInstallationRows)
#include "tst_installationrows.moc"
