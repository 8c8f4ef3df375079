/*
 * Checks the table classes the scheduler reads and writes, and its log file, against real
 * databases. Each database test runs once per backend, starts from a fresh database made through
 * the shared fixture, and stores its own rows before it reads or changes them. Results are read
 * back through a second object or by plain SQL, so that a value left in memory cannot pass for a
 * stored one. Failures are told apart by message number: 63549 when the record is not there, 63548
 * when an update did not take effect.
 */
#include "datastore/AgendaTabel.h"
#include "datastore/DataSource.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/Orvelix_db.h"
#include "datastore/VrijeFunNaam.h"
#include "platform/MessageBox.h"
#include "scheduler/CInstallatieSet.h"
#include "shell/Logfile.h"
#include "shell/TempDirFiles.h"

#include <QDir>
#include <QTest>

using datastore::AgendaTabel;
using scheduler::CInstallatieSet;

namespace {

// The reason texts below repeat this date as 05-04-2030, a minute after the due time.
const QDateTime kDue(QDate(2030, 4, 5), QTime(6, 30));

// Adds an active item for installation 1 with period 2 and kind 4, and returns the ID that the
// write filled in, or -1 when the write failed. The tests rely on these fixed values when they
// read the item back.
long addItem(const std::shared_ptr<datastore::DataSource>& db, const QString& trends = QStringLiteral("01RP:02"),
             const QString& pages = QStringLiteral("4,"), const QString& reason = QStringLiteral("nieuw"))
{
    AgendaTabel table(db);
    long id = 0;
    int msgId = 0;
    if (!table.WriteAgendaItem(AgendaTabel::kAdd, id, 1, kDue, 2, 4, trends, pages, true, reason, msgId))
        return -1;
    return id;
}

// Asks the database itself, because a string member that is empty after a read does not show
// whether NULL or an empty text was stored. The column name goes in with arg, since a placeholder
// can stand for a value only.
bool isNull(const std::shared_ptr<datastore::DataSource>& db, const QString& column, long id)
{
    return DatabaseFixture::value(db, QStringLiteral("SELECT [%1] IS NULL FROM [Vorozi] WHERE [AgendaID] = ?").arg(column),
                                  {qlonglong(id)})
        .toBool();
}

// Makes every update of [Vorozi] change nothing (ignored) or fail (refused), as a rule of the
// database would.
bool guardUpdates(const std::shared_ptr<datastore::DataSource>& db, const QString& backend, bool refuse)
{
    QStringList statements;
    if (backend == QLatin1String(DatabaseFixture::kSqlite)) {
        // RAISE(ABORT) makes the statement fail with the given text, while RAISE(IGNORE) silently
        // skips the row: the update then succeeds without changing anything.
        statements << (refuse ? QStringLiteral("CREATE TRIGGER guard BEFORE UPDATE ON [Vorozi] "
                                               "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END")
                              : QStringLiteral("CREATE TRIGGER guard BEFORE UPDATE ON [Vorozi] "
                                               "BEGIN SELECT RAISE(IGNORE); END"));
    } else {
        // In PostgreSQL a BEFORE row trigger that returns NULL skips the row without an error. The
        // function outlives the trigger, so CREATE OR REPLACE lets the refusing and the ignoring
        // form follow each other in the same database.
        statements << (refuse ? QStringLiteral("CREATE OR REPLACE FUNCTION guard() RETURNS trigger AS $$ BEGIN "
                                               "RAISE EXCEPTION 'geweigerd'; END $$ LANGUAGE plpgsql")
                              : QStringLiteral("CREATE OR REPLACE FUNCTION guard() RETURNS trigger AS $$ BEGIN "
                                               "RETURN NULL; END $$ LANGUAGE plpgsql"))
                   << QStringLiteral("DROP TRIGGER IF EXISTS guard ON [Vorozi]")
                   << QStringLiteral("CREATE TRIGGER guard BEFORE UPDATE ON [Vorozi] FOR EACH ROW "
                                     "EXECUTE FUNCTION guard()");
    }
    // The order counts: the function must exist before the trigger that names it, and a trigger
    // left behind must go before the new one is made. The first failure stops the rest.
    for (const QString& sql : statements) {
        QString error;
        if (!DatabaseFixture::exec(db, sql, {}, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
    }
    return true;
}

} // namespace

// The _data slots supply the backend that each test fetches; only the log file test needs no
// database.
class TestTables : public QObject
{
    Q_OBJECT

private slots:
    void readItem_data() { DatabaseFixture::backendsOnly(); }
    void readItem()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        const long id = addItem(db);
        AgendaTabel target(db);
        int msgId = 0;
        // One object does the reading and another receives the fields, so the target can be
        // compared on its own after a failed read.
        QVERIFY(AgendaTabel(db).ReadAgendaItem(id, target, msgId));
        QCOMPARE(target.m_AgendaID, id);
        QCOMPARE(target.m_InstalNr, 1);
        QCOMPARE(target.m_Datum, kDue);
        // A new item has its work time equal to its due time.
        QCOMPARE(target.m_WerkTijdstip, kDue);
        QCOMPARE(target.m_SoortPeriode, 4);
        QCOMPARE(target.m_Periode, 2);
        QCOMPARE(target.m_Sleutel, 10L);
        QCOMPARE(target.m_RamplottersOphalen, QStringLiteral("01RP:02"));
        QCOMPARE(target.m_VrijeFunctiePaginaOphalen, QStringLiteral("4,"));
        QVERIFY(target.m_Actief);
        QCOMPARE(target.m_RedenInactief, QStringLiteral("nieuw"));

        // Deleted meanwhile: 63549, the target as it was.
        QVERIFY(DatabaseFixture::exec(db, "DELETE FROM [Vorozi]"));
        // Set back to 0 so that the number checked below can only come from the second read.
        msgId = 0;
        QVERIFY(!AgendaTabel(db).ReadAgendaItem(id, target, msgId));
        QCOMPARE(msgId, 63549);
        QCOMPARE(target.m_RamplottersOphalen, QStringLiteral("01RP:02"));
    }

    void storeNextRun_data() { DatabaseFixture::backendsOnly(); }
    // Stores the outcome of a run in an existing item. The ID passed in chooses the row, not the
    // one in the object, and emptied lists are stored as NULL.
    void storeNextRun()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        const long id = addItem(db);
        AgendaTabel item(db);
        int msgId = 0;
        QVERIFY(AgendaTabel(db).ReadAgendaItem(id, item, msgId));
        item.m_AgendaID = 9999; // never written
        item.m_Datum = kDue.addDays(1);
        item.m_WerkTijdstip = kDue.addDays(1);
        item.m_Herhalingen = 2;
        item.m_RamplottersOphalen.clear();
        item.m_VrijeFunctiePaginaOphalen.clear();
        item.m_RedenInactief = QStringLiteral("Op 05-04-2030 06:31:00 is agendapunt mislukt, na 2e poging.");
        QVERIFY(AgendaTabel(db).StoreNextRun(id, item, msgId));

        AgendaTabel stored(db);
        QVERIFY(AgendaTabel(db).ReadAgendaItem(id, stored, msgId));
        // Shows that the 9999 in the object did not reach the row.
        QCOMPARE(stored.m_AgendaID, id);
        QCOMPARE(stored.m_Datum, kDue.addDays(1));
        QCOMPARE(stored.m_Herhalingen, 2);
        QCOMPARE(stored.m_RedenInactief, item.m_RedenInactief);
        QVERIFY(isNull(db, QStringLiteral("RamplottersOphalen"), id));
        QVERIFY(isNull(db, QStringLiteral("VrijeFunctiePaginaOphalen"), id));

        // No row has the next ID, so nothing is stored and the answer is the same as for a read of
        // a deleted item.
        QVERIFY(!AgendaTabel(db).StoreNextRun(id + 1, item, msgId));
        QCOMPARE(msgId, 63549);
    }

    void deactivate_data() { DatabaseFixture::backendsOnly(); }
    // Deactivating clears the active flag and replaces the reason, while the other fields stay as
    // they were; the stored trend list serves as the check.
    void deactivate()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        const long id = addItem(db);
        int msgId = 0;
        const QString reason = QStringLiteral("Op 05-04-2030 06:31:00 is dit agendapunt gedeactiveerd.");
        QVERIFY(AgendaTabel(db).DeactivateAgendaItem(id, reason, msgId));
        AgendaTabel stored(db);
        QVERIFY(AgendaTabel(db).ReadAgendaItem(id, stored, msgId));
        QVERIFY(!stored.m_Actief);
        QCOMPARE(stored.m_RedenInactief, reason);
        QCOMPARE(stored.m_RamplottersOphalen, QStringLiteral("01RP:02"));

        // An empty reason replaces the earlier text with NULL instead of keeping it.
        QVERIFY(AgendaTabel(db).DeactivateAgendaItem(id, QString(), msgId));
        QVERIFY(isNull(db, QStringLiteral("RedenInactief"), id));
        QVERIFY(!AgendaTabel(db).DeactivateAgendaItem(id + 1, reason, msgId));
        QCOMPARE(msgId, 63549);
    }

    void updateThatChangesNothingFails_data()
    {
        // The backend column comes first, and newRows hands back rows to which only the refuse
        // value is still added. Each backend thus runs twice, once with updates ignored and once
        // with updates refused.
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<bool>("refuse");
        for (QTestData* row : DatabaseFixture::newRows("ignored"))
            *row << false;
        for (QTestData* row : DatabaseFixture::newRows("refused"))
            *row << true;
    }
    // An update that changes no row counts as a failure, even when the database reports no error.
    // The row exists in both cases, so the number is 63548 and not 63549.
    void updateThatChangesNothingFails()
    {
        QFETCH(QString, backend);
        QFETCH(bool, refuse);
        FRESH_DATABASE(db, m_fixture, backend);
        const long id = addItem(db);
        AgendaTabel item(db);
        int msgId = 0;
        QVERIFY(AgendaTabel(db).ReadAgendaItem(id, item, msgId));
        QVERIFY(guardUpdates(db, backend, refuse));
        item.m_Herhalingen = 3;

        // A named object instead of a temporary, because its error text and open state are checked
        // after the call.
        AgendaTabel store(db);
        msgId = 0;
        QVERIFY(!store.StoreNextRun(id, item, msgId));
        QCOMPARE(msgId, 63548);
        // Holds for the ignored update too, where the database itself gives no error text to pass
        // on.
        QVERIFY(!store.lastError().isEmpty());
        QVERIFY(!store.IsOpen());

        AgendaTabel deactivate(db);
        msgId = 0;
        QVERIFY(!deactivate.DeactivateAgendaItem(id, QStringLiteral("weg"), msgId));
        QCOMPARE(msgId, 63548);
        // Only a refused update has a text from the database, and that text must reach lastError.
        if (refuse)
            QVERIFY2(deactivate.lastError().contains(QStringLiteral("geweigerd")), qPrintable(deactivate.lastError()));
        // The item was added with no repeats and the 3 was never stored, so the table's only row
        // still holds 0.
        QCOMPARE(DatabaseFixture::value(db, "SELECT [Herhalingen] FROM [Vorozi]").toInt(), 0);
        // The server's database serves the next tests as well.
        if (backend == QLatin1String(DatabaseFixture::kPostgres))
            QVERIFY(DatabaseFixture::exec(db, "DROP TRIGGER guard ON [Vorozi]"));
    }

    void readInstallation_data() { DatabaseFixture::backendsOnly(); }
    void readInstallation()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        {
            // The inner block ends the life of this set before the installation is read through
            // another class.
            datastore::Orvelix_db set(db);
            set.m_strFilter = QStringLiteral("InstalNr = ?");
            // No installation has number -1, so the set opens empty and serves only to add a
            // record.
            set.m_InstalNrParam = -1;
            QVERIFY(set.Open() && set.AddNew());
            set.m_InstalNr = 12;
            set.m_Naam = QStringLiteral("Zwembad");
            set.m_Brix_type = QStringLiteral("QM5A");
            set.m_Versie = QStringLiteral("3.10");
            set.m_Baudrate = 9600;
            set.m_SoortVerbinding = 1;
            set.m_Modemnummer = QStringLiteral("0201234567");
            set.m_SorvanePoort = QStringLiteral("3");
            set.m_UserModemSetInTextMode = QStringLiteral("AT+T");
            set.m_BrixQM6AMaxAantalSubsys = 6;
            set.m_Email = QStringLiteral("beheer@example.nl");
            QVERIFY(set.Update());
        }
        CInstallatieSet target(db);
        // Fixes the number of fields of the set; whoever adds or removes one has to change this
        // count as well.
        QCOMPARE(CInstallatieSet::kFieldCount, 36);
        int msgId = 0;
        QVERIFY(CInstallatieSet(db).ReadInstallation(12, target, msgId));
        QCOMPARE(target.m_InstalNr, 12);
        QCOMPARE(target.m_Naam, QStringLiteral("Zwembad"));
        QCOMPARE(target.m_Brix_type, QStringLiteral("QM5A"));
        QCOMPARE(target.m_Versie, QStringLiteral("3.10"));
        QCOMPARE(target.m_Baudrate, 9600L);
        // The cast gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(int(target.m_SoortVerbinding), 1);
        QCOMPARE(target.m_Modemnummer, QStringLiteral("0201234567"));
        QCOMPARE(target.m_SorvanePoort, QStringLiteral("3"));
        QCOMPARE(target.m_UserModemSetInTextMode, QStringLiteral("AT+T"));
        QCOMPARE(target.m_BrixQM6AMaxAantalSubsys, 6);
        // The record does hold a mail address, yet the target stays empty: ReadInstallation does
        // not hand this field over.
        QVERIFY(target.m_Email.isEmpty());

        QVERIFY(!CInstallatieSet(db).ReadInstallation(13, target, msgId));
        QCOMPARE(msgId, 63549);
        // A failed read leaves the target as the last successful read filled it.
        QCOMPARE(target.m_Naam, QStringLiteral("Zwembad"));
    }

    void pageName_data() { DatabaseFixture::backendsOnly(); }
    void pageName()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        long pageId = 0;
        int msgId = 0;
        QVERIFY(datastore::VrijeFunNaam(db).AddName(1, QStringLiteral("Ketelhuis"), pageId, msgId));
        QString name;
        QVERIFY(datastore::VrijeFunNaam(db).GetPageName(pageId, name, msgId));
        QCOMPARE(name, QStringLiteral("Ketelhuis"));
        // Two lookups on one object show that it can be used again after a successful one, and
        // that the second uses the new ID.
        datastore::VrijeFunNaam open(db);
        QVERIFY(open.GetPageName(pageId, name, msgId));
        QVERIFY(!open.GetPageName(pageId + 1, name, msgId));
        QCOMPARE(msgId, 63549);
        // Unlike the record reads above, a failed lookup empties the name, so the earlier
        // "Ketelhuis" does not remain.
        QVERIFY(name.isEmpty());
    }

    // Follows one log object through its settings, its message text, its size limit and a change
    // of folder. The steps build on each other: the limit of 1 KB set at the start is what makes
    // the loop roll the file over.
    void logFileOfTheScheduler()
    {
        InTempDir first;
        Logfile log;
        int fullMode = 1;
        long maxKB = 1;
        QCOMPARE(log.SetLogFile(QStringLiteral("Vorozi.log"), &fullMode, &maxKB), 1);
        QCOMPARE(log.m_FixedSettings, 1);
        // Copied once: later changes of the settings do not reach the log.
        fullMode = 0;
        maxKB = 62;
        QString text;
        // The first text is filled in between the brackets of message 63549, and the finished
        // message comes back through the text pointer.
        QVERIFY(log.WriteLog(-1, -1, QStringLiteral("agenda tabel"), QString(), &text, QString(), 63549));
        QCOMPARE(text, QStringLiteral("Er zijn geen record aanwezig (agenda tabel)."));
        QVERIFY(readFile(first.file("Vorozi.log")).contains("Er zijn geen record aanwezig (agenda tabel)."));
        // Still the values from the call of SetLogFile, not the 62 and 0 assigned since.
        QCOMPARE(log.m_MaxKB, 1);
        QCOMPARE(log.m_FullAction, 1);

        // Past its kilobyte the log starts again; in delete mode the old one replaces the one
        // before it, so the files do not pile up.
        const QByteArray line(200, 'x');
        // Twenty messages of more than 200 bytes come to over 4000 bytes, so the file passes its
        // kilobyte several times and not just once.
        for (int i = 0; i < 20; ++i)
            QVERIFY(log.WriteLog(-1, -1, QString::fromLatin1(line), QString(), &text, QString(), 63549));
        // The extra 400 bytes leave room for one message that crosses the limit, since each is a
        // little over 200 bytes long.
        QVERIFY(QFileInfo(first.file("Vorozi.log")).size() <= 1024 + 400);
        // Two files remain after several restarts: the current log and the one before it.
        QCOMPARE(QDir(first.path()).entryList({QStringLiteral("*.log")}, QDir::Files).size(), 2);

        // The file lies in the current directory of the moment it is written.
        InTempDir second;
        // The same log object writes again without a new SetLogFile, so only the changed current
        // directory decides where the file appears.
        QVERIFY(log.WriteLog(-1, -1, QStringLiteral("x"), QString(), &text, QString(), 63549));
        QVERIFY(QFile::exists(second.file("Vorozi.log")));
    }

private:
    // Shared by the tests of this class; each of them asks it for a fresh database before touching
    // a table.
    DatabaseFixture m_fixture;
};

QTEST_MAIN(TestTables)
#include "tst_tables.moc"
