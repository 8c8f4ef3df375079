// The run of a conversion: the choice of the version, the version check, the question about
// the installations already there, the stops that leave the current database as it was, and a
// second run after a successful one.
#include "ConversionFixture.h"

#include "datastore/subsys_db.h"
#include "platform/MessageBox.h"

#include <QTest>

using namespace conversion;
using platform::IDNO;
using platform::IDYES;
using platform::MB_ICONEXCLAMATION;
using platform::MB_ICONINFORMATION;
using platform::MB_ICONQUESTION;
using platform::MB_ICONSTOP;
using platform::MB_YESNO;
using Shown = platform::MessageBoxScript::Shown;

namespace {

// Compared in full with the text of the box, so the order \n\r counts as well as the words.
const QString kSucceeded = QStringLiteral("Ovelt database conversie is gelukt.\n\rSluit nu "
                                          "conversie af en start vervolgens Ovelt V2.30 op.");
// The space after the question mark belongs to the expected text.
const QString kQuestion = QStringLiteral(
    "Er zijn installaties in de doeldatabase (V2.30) aanwezig.\n\rDeze zullen eerst verwijderd "
    "moeten worden.\n\rWilt u verder gaan ? ");

// One line per box, used as the message of a failed check so that the log shows which unexpected
// boxes came up. No boxes give an empty text.
QString describe(const QList<Shown>& shown)
{
    QStringList out;
    for (const Shown& s : shown)
        out << QStringLiteral("[%1 %2] %3").arg(s.caption).arg(s.type).arg(s.text);
    return out.join(QLatin1Char('\n'));
}

} // namespace

// The tests share one course: take a database for the backend, set its version row and contents,
// make an older source, name it in the form, take a snapshot, press the button, then compare the
// boxes, the counters and the snapshot. The snapshot has to come after the preparations, or these
// would count as changes made by the run. The data functions repeat the cases for the backends, so
// one test body covers them.
class TestConversionRun : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;

    // A PostgreSQL target keeps its triggers between tests; a test that adds one removes it.
    struct Trigger
    {
        // A shared owner, so the database is still there when the destructor drops the trigger.
        std::shared_ptr<datastore::DataSource> db;
        QString name;
        QString table;
        // A failing QVERIFY or QCOMPARE returns from the test at once. Dropping in the destructor
        // removes the trigger on that path too.
        ~Trigger() { drop(); }
        void drop()
        {
            // PostgreSQL ties a trigger to its table and keeps the function apart from it. The
            // trigger goes first, because a function cannot be dropped while a trigger depends on
            // it. In SQLite the name of the trigger is enough. IF EXISTS lets drop() be called
            // twice, or without a trigger having been made.
            if (db->settings().driver == QLatin1String("postgresql")) {
                DatabaseFixture::exec(
                    db, QStringLiteral("DROP TRIGGER IF EXISTS %1 ON [%2]").arg(name, table));
                DatabaseFixture::exec(db, QStringLiteral("DROP FUNCTION IF EXISTS %1()").arg(name));
            } else {
                DatabaseFixture::exec(db, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name));
            }
        }
        // Every insert (or update) of the table fails.
        bool create(const QString& when)
        {
            // Clears what an interrupted earlier run may have left behind, since creating a
            // trigger whose name exists fails.
            drop();
            // The function must exist before the trigger that calls it, and && skips the second
            // statement when the first fails. The $body$ quoting lets the text inside keep its
            // single quotes. With when DELETE and table Installaties, the trigger reads BEFORE
            // DELETE ON [Installaties].
            if (db->settings().driver == QLatin1String("postgresql"))
                return DatabaseFixture::exec(
                           db, QStringLiteral(
                                   "CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                                   "$body$ BEGIN RAISE EXCEPTION 'geweigerd'; END $body$")
                                   .arg(name)) &&
                       DatabaseFixture::exec(
                           db, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON [%3] FOR "
                                              "EACH ROW EXECUTE FUNCTION %1()")
                                   .arg(name, when, table));
            // In SQLite, RAISE(ABORT) undoes the statement that failed but leaves the transaction
            // open. Rows changed earlier in the run are therefore still there for the converter to
            // roll back.
            return DatabaseFixture::exec(db,
                                         QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON [%3] BEGIN "
                                                        "SELECT RAISE(ABORT, 'geweigerd'); END")
                                             .arg(name, when, table));
        }
        // PostgreSQL: every insert is refused only when the transaction commits.
        bool createAtCommit()
        {
            // A constraint trigger that is INITIALLY DEFERRED lets the insert itself succeed and
            // raises its exception at the commit. PostgreSQL accepts constraint triggers only as
            // AFTER ... FOR EACH ROW. The wording differs from that of create(), so a test can
            // tell a failed commit from a refused statement.
            drop();
            return DatabaseFixture::exec(
                       db, QStringLiteral(
                               "CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                               "$body$ BEGIN RAISE EXCEPTION 'geweigerd bij commit'; END $body$")
                               .arg(name)) &&
                   DatabaseFixture::exec(
                       db, QStringLiteral("CREATE CONSTRAINT TRIGGER %1 AFTER INSERT ON [%2] "
                                          "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
                                          "EXECUTE FUNCTION %1()")
                               .arg(name, table));
        }
    };

private Q_SLOTS:
    void noVersionChosenDoesNothing_data() { DatabaseFixture::backendsOnly(); }
    void noVersionChosenDoesNothing()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        // Without a version row the version check would let a run go on, so the silence expected
        // below comes from the missing choice alone.
        QVERIFY(clearVersion(db));
        auto old = makeSource(m_fixture, "V2.20");
        REQUIRE_SOURCE(old);
        ConvertForm form(db);
        form.setSource("V2.20", old->sqliteConnect());
        // The 17 is put in the member and then written to the screen by DoDataExchange(false). If
        // pressing the button began a run, the counter would be reset and no longer show it.
        form.view().m_strPlots = QStringLiteral("17");
        form.view().DoDataExchange(false);
        const Snapshot before = snapshot(db);

        // The empty version makes start() skip the radio buttons and only press the button.
        const auto shown = form.start(QString());
        QVERIFY2(shown.isEmpty(), qPrintable(describe(shown)));
        // -1 is the index when no radio button of the group is checked.
        QCOMPARE(form.view().m_nSourceIndex, -1);
        QCOMPARE(form.counter("1011"), QString("17"));
        QCOMPARE(snapshot(db), before);
    }

    // The version row of the current database: another version stops before anything
    // changes; the chosen version itself, an empty text or no row let the run go on.
    void versionRow_data()
    {
        // The backend column comes first and is already filled in the rows that newRows returns,
        // so the values streamed below begin with the second column.
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<QVariant>("row"); // null: no row
        QTest::addColumn<bool>("goesOn");
        for (QTestData* r : DatabaseFixture::newRows("V2.30 stops"))
            *r << QVariant("V2.30") << false;
        for (QTestData* r : DatabaseFixture::newRows("another older version stops"))
            *r << QVariant("V2.10") << false;
        for (QTestData* r : DatabaseFixture::newRows("the version of the source goes on"))
            *r << QVariant("V2.20") << true;
        // QVariant("") is not null: it stands for a version row with an empty text, unlike the
        // QVariant() of the next case, which means that there is no row.
        for (QTestData* r : DatabaseFixture::newRows("an empty text goes on"))
            *r << QVariant("") << true;
        for (QTestData* r : DatabaseFixture::newRows("no row goes on"))
            *r << QVariant() << true;
    }
    void versionRow()
    {
        QFETCH(QString, backend);
        QFETCH(QVariant, row);
        QFETCH(bool, goesOn);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(row.isNull() ? clearVersion(db) : setVersion(db, row.toString()));
        // An installation in the target makes the question appear when the run goes on. That is
        // why two boxes are expected there and one when the version stops it.
        QVERIFY(DatabaseFixture::addInstallation(db, 3, "Bestaand"));
        auto old = makeSource(m_fixture, "V2.20");
        REQUIRE_SOURCE(old);
        ConvertForm form(db);
        form.setSource("V2.20", old->sqliteConnect());
        const Snapshot before = snapshot(db);

        // The answer goes to the first box shown. When the run goes on this is the question, and
        // the box about the success then gets its default button.
        const auto shown = form.start("V2.20", {IDYES});
        if (!goesOn) {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].text,
                     QStringLiteral("Database versie (%1) is incorrect.\n\rWaarschijnlijk is deze "
                                    "conversie reeds eerder uitgevoerd.")
                         .arg(row.toString()));
            QCOMPARE(shown[0].type, unsigned(MB_ICONSTOP));
            QCOMPARE(shown[0].caption, QString("Conversie"));
            // Besides the unchanged data, the empty counter shows that the stop came before the
            // first table was begun.
            QCOMPARE(snapshot(db), before);
            QCOMPARE(form.counter("1001"), QString());
            return;
        }
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].text, kQuestion);
        QCOMPARE(shown[1].text, kSucceeded);
        QCOMPARE(version(db), QString("V2.30"));
        // The two installations of the source have replaced number 3; had it stayed, there would
        // be three.
        QCOMPARE(count(db, "Installaties"), 2);
    }

    // Installations already in the current database are removed only when the operator says
    // Yes; an empty table is not asked about.
    void installationsAlreadyThere_data()
    {
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<int>("present");
        QTest::addColumn<int>("answer");
        for (QTestData* r : DatabaseFixture::newRows("No keeps everything"))
            *r << 2 << int(IDNO);
        for (QTestData* r : DatabaseFixture::newRows("Yes replaces them"))
            *r << 2 << int(IDYES);
        // The scripted answer is No although no question is expected. If one were asked, the run
        // would end there and the success message would be missing.
        for (QTestData* r : DatabaseFixture::newRows("none: no question"))
            *r << 0 << int(IDNO);
    }
    void installationsAlreadyThere()
    {
        QFETCH(QString, backend);
        QFETCH(int, present);
        QFETCH(int, answer);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(clearVersion(db));
        // The numbers 40 and 41 differ from the 1 and 7 of the source, so the list of numbers at
        // the end shows which installations remain.
        for (int i = 0; i < present; ++i)
            QVERIFY(DatabaseFixture::addInstallation(db, 40 + i, QStringLiteral("Oud %1").arg(i)));
        auto old = makeSource(m_fixture, "V2.20");
        REQUIRE_SOURCE(old);
        ConvertForm form(db);
        form.setSource("V2.20", old->sqliteConnect());
        const Snapshot before = snapshot(db);

        const auto shown = form.start("V2.20", {answer});
        // With No the question is the only box, and the data must equal the snapshot. The two
        // other cases go on to the checks below.
        if (present && answer == IDNO) {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].text, kQuestion);
            QCOMPARE(shown[0].type, unsigned(MB_YESNO | MB_ICONQUESTION));
            QCOMPARE(snapshot(db), before);
            return;
        }
        QCOMPARE(shown.last().text, kSucceeded);
        // With installations present the question precedes the success message, without them the
        // success message stands alone.
        QCOMPARE(shown.size(), present ? 2 : 1);
        QCOMPARE(
            DatabaseFixture::rows(db, "SELECT [InstalNr] FROM [Installaties] ORDER BY [InstalNr]"),
            (Rows{{1}, {7}}));
        QCOMPARE(form.counter("1001"), QString("2"));
    }

    // Every stop after the version check leaves the current database as it was: the deleted
    // installations come back, the tables copied so far are empty again, the version row is
    // not written.
    void stopLeavesTheTargetAsItWas_data()
    {
        // A row names the fault that the test sets up, then the text and type of the second box.
        // The type also decides how the text is compared: a stop box has to contain it, the others
        // have to equal it, unless it ends in a colon and a space, when it is only the beginning.
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<unsigned>("type");
        // The counters that show after the stop, by control id: after the rollback every table
        // begun shows that nothing of it was stored.
        QTest::addColumn<QStringList>("counters");
        const QStringList none;
        // In the counters, 1001=0 means that the table was begun and nothing of it stored, while
        // 1002= means an empty counter, a table not reached.
        for (QTestData* r : DatabaseFixture::newRows("older database cannot be opened"))
            *r << "missing file"
               << "Database van vorige versie is niet te openen \n\rDus er is niets te kopieren."
               << unsigned(MB_ICONEXCLAMATION) << QStringList{"1001=0", "1002="};
        for (QTestData* r : DatabaseFixture::newRows("older database has no installations"))
            *r << "no installations"
               << "Er zijn geen installaties aanwezig in de database van de vorige versie.\n\rDus "
                  "er is "
                  "niets te kopieren."
               << unsigned(MB_ICONEXCLAMATION) << QStringList{"1001=0", "1002="};
        // The refusal comes before the first table is begun, so 1001 is empty here where the other
        // faults leave 0.
        for (QTestData* r : DatabaseFixture::newRows("current installations cannot be deleted"))
            *r << "delete refused"
               << "geweigerd" << unsigned(MB_ICONSTOP) << QStringList{"1001=", "1002="};
        // Two installations were already written when the third fails, yet the counter must show 0
        // because the rollback took them away again.
        for (QTestData* r : DatabaseFixture::newRows("third installation cannot be written"))
            *r << "third installation"
               << "Toevoegen van een installatie-record is mislukt.\n\rConverteren wordt gestopt."
                  "\n\rTabel Installaties, InstalNr 1: "
               << unsigned(MB_ICONEXCLAMATION) << QStringList{"1001=0", "1002="};
        // The stop comes at the plots, counter 1011. The tables before it had been begun and show
        // 0; 1014 comes later and stays empty.
        for (QTestData* r : DatabaseFixture::newRows("current plots not empty"))
            *r << "plots present"
               << "Er zijn reeds plots in de nieuwe database aanwezig.\n\rConversie in niet gelukt."
               << unsigned(MB_ICONEXCLAMATION)
               << QStringList{"1001=0", "1002=0", "1003=0", "1004=0", "1009=0", "1011=0", "1014="};
        // The V1.20 layout of [Installaties] has no Email column, so the error of the database
        // names it.
        for (QTestData* r : DatabaseFixture::newRows("older database of another version"))
            *r << "wrong version"
               << "Email" << unsigned(MB_ICONSTOP) << QStringList{"1001=0", "1002="};
        for (QTestData* r : DatabaseFixture::newRows("older table missing"))
            *r << "missing table"
               << "Plots" << unsigned(MB_ICONSTOP)
               << QStringList{"1001=0", "1002=0", "1003=0", "1004=0", "1009=0", "1011=0", "1014="};
        // Writing the version row comes after the copying. These last two faults therefore undo a
        // run in which the tables had been copied.
        for (QTestData* r : DatabaseFixture::newRows("version row cannot be added"))
            *r << "version insert"
               << "Kan systeemparameter 0 niet toevoegen.\n\rConversie in niet gelukt."
               << unsigned(MB_ICONEXCLAMATION)
               << QStringList{"1001=0", "1011=0", "1033=0", "1036=0"};
        for (QTestData* r : DatabaseFixture::newRows("version row cannot be changed"))
            *r << "version update"
               << "Kan systeemparameter 0 niet wijzigen.\n\rConversie in niet gelukt."
               << unsigned(MB_ICONEXCLAMATION)
               << QStringList{"1001=0", "1011=0", "1033=0", "1036=0"};
    }
    void stopLeavesTheTargetAsItWas()
    {
        QFETCH(QString, backend);
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(unsigned, type);
        QFETCH(QStringList, counters);
        FRESH_DATABASE(db, m_fixture, backend);
        // Changing the version row needs one that exists. V2.20 is the version chosen in the form,
        // so it passes the version check. For the other faults the row is absent and the run would
        // have to add it.
        if (fault == "version update")
            QVERIFY(setVersion(db, "V2.20"));
        else
            QVERIFY(clearVersion(db));
        // Number 40 brings up the question, so Yes deletes it before the fault occurs. Finding it
        // in the snapshot afterwards shows that the deletion was rolled back.
        QVERIFY(DatabaseFixture::addInstallation(db, 40, "Blijft"));
        // The operator takes a V1.20 database for one of V2.20.
        auto old = makeSource(m_fixture, fault == "wrong version" ? "V1.20" : "V2.20",
                              fault != "no installations" && fault != "third installation");
        REQUIRE_SOURCE(old);
        QString connect = old->sqliteConnect();
        // Made for every fault, but it puts a trigger in the database only when one of its create
        // methods is called. For the other faults drop() finds nothing to remove.
        Trigger trigger{db, QStringLiteral("weiger_versie"),
                        fault == "delete refused" ? QStringLiteral("Installaties")
                                                  : QStringLiteral("OveltSysParameter")};
        if (fault == "missing file") {
            // A new folder is used so that no file of that name can be there.
            connect =
                QStringLiteral("sqlite:") + QDir(m_fixture.newFolder()).filePath("Geen.sqlite");
        } else if (fault == "third installation") {
            // The third has the number of the first: the current table refuses it.
            QVERIFY(old->insert("Installaties", old->installation(1, "Een", false)));
            // The source accepts the number 1 twice because its InstalNr column has no key. The
            // message names InstalNr 1 for the third row, and the fourth is not reached.
            QVERIFY(old->insert("Installaties", old->installation(2, "Twee", false)));
            QVERIFY(old->insert("Installaties", old->installation(1, "Drie", false)));
            QVERIFY(old->insert("Installaties", old->installation(4, "Vier", false)));
        } else if (fault == "plots present") {
            QVERIFY(DatabaseFixture::exec(db,
                                          "INSERT INTO [Plots] ([PlotID], [InstalNr], [Functie]) "
                                          "VALUES (9, 40, 'RP:01:01')"));
        } else if (fault == "missing table") {
            // Dropped after the source was filled, so the tables before Plots are copied normally
            // and the error arises halfway through the run.
            QVERIFY(old->exec("DROP TABLE Plots"));
        } else if (fault == "delete refused") {
            QVERIFY(trigger.create("DELETE"));
        } else if (fault == "version insert") {
            // The trigger is set after the version row was cleared or written above; set earlier,
            // it could refuse the preparation itself.
            QVERIFY(trigger.create("INSERT"));
        } else if (fault == "version update") {
            QVERIFY(trigger.create("UPDATE"));
        }
        ConvertForm form(db);
        form.setSource("V2.20", connect);
        // Taken with the fault in place, so that rows added for it belong to the state that must
        // come back.
        const Snapshot before = snapshot(db);

        const auto shown = form.start("V2.20", {IDYES});
        // Checked before first() is called, which must not be done on an empty list.
        QVERIFY2(!shown.isEmpty(), "no box");
        QCOMPARE(shown.first().text, kQuestion);
        QCOMPARE(shown.size(), 2);
        if (type == MB_ICONSTOP) {
            QVERIFY2(shown[1].text.contains(message), qPrintable(shown[1].text));
        } else if (message.endsWith(": ")) {
            // A row the database refused: its reason follows, then that nothing was stored.
            QVERIFY2(shown[1].text.startsWith(message), qPrintable(shown[1].text));
            // SQLite speaks of a UNIQUE constraint, PostgreSQL of a duplicate key and a unique
            // constraint; a word of either will do.
            QVERIFY2(shown[1].text.contains("UNIQUE") || shown[1].text.contains("unique") || shown[1].text.contains("duplicate"),
                     qPrintable(shown[1].text));
            QVERIFY(shown[1].text.endsWith("\n\rEr is niets in de doeldatabase opgeslagen."));
        } else {
            QCOMPARE(shown[1].text, message);
        }
        QCOMPARE(shown[1].type, type);
        QCOMPARE(shown[1].caption, QString("Conversie"));
        // split() keeps empty parts, so "1002=" gives "1002" and an empty text, and the second
        // element exists for a counter that should be empty.
        for (const QString& c : counters) {
            const QStringList idAndText = c.split('=');
            QCOMPARE(form.counter(qPrintable(idAndText[0])), idAndText[1]);
        }
        trigger.drop();
        QCOMPARE(snapshot(db), before);
        // SQLite creates a missing file when it opens one for writing, so this checks that the run
        // left none behind. mid(7) removes the seven characters of "sqlite:".
        if (fault == "missing file")
            QVERIFY(!QFile::exists(connect.mid(7)));
    }

    // A commit that fails rolls everything back, and there is no success message.
    void failingCommitRollsBack()
    {
        // PostgreSQL alone, because the refusal at the commit needs a deferred trigger, which
        // SQLite does not have.
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kPostgres));
        QVERIFY(clearVersion(db));
        QVERIFY(DatabaseFixture::addInstallation(db, 40, "Blijft"));
        Trigger trigger{db, QStringLiteral("weiger_commit"), QStringLiteral("OveltSysParameter")};
        // The trigger watches inserts in OveltSysParameter. With the version row cleared, the run
        // has to add one, and that insert makes the commit fail.
        QVERIFY(trigger.createAtCommit());
        auto old = makeSource(m_fixture, "V2.20");
        REQUIRE_SOURCE(old);
        ConvertForm form(db);
        form.setSource("V2.20", old->sqliteConnect());
        const Snapshot before = snapshot(db);

        const auto shown = form.start("V2.20", {IDYES});
        QCOMPARE(shown.size(), 2);
        // The second box holds the database's own text in the place where a successful run shows
        // its success message.
        QVERIFY2(shown[1].text.contains("geweigerd bij commit"), qPrintable(shown[1].text));
        QCOMPARE(shown[1].type, unsigned(MB_ICONSTOP));
        trigger.drop();
        QCOMPARE(snapshot(db), before);
    }

    void secondRunStopsAtTheVersionCheck_data() { DatabaseFixture::backendsOnly(); }
    void secondRunStopsAtTheVersionCheck()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(clearVersion(db));
        auto old = makeSource(m_fixture, "V2.20");
        REQUIRE_SOURCE(old);
        ConvertForm form(db);
        form.setSource("V2.20", old->sqliteConnect());
        // The target was given no installations, so no answers are scripted and the last box is
        // the success message.
        QCOMPARE(form.start("V2.20").last().text, kSucceeded);
        const Snapshot converted = snapshot(db);

        // The target now holds installations, which would bring up the question. A single box, the
        // version message, shows that the version is checked before that and that the Yes is not
        // used for deleting.
        const auto second = form.start("V2.20", {IDYES});
        QCOMPARE(second.size(), 1);
        QCOMPARE(second[0].text,
                 QStringLiteral("Database versie (V2.30) is incorrect.\n\rWaarschijnlijk "
                                "is deze conversie reeds eerder uitgevoerd."));
        // Compared with the state after the first run, not with the one before it: the converted
        // data must survive the second attempt.
        QCOMPARE(snapshot(db), converted);
    }

    // Ids are copied; a row added afterwards without one still gets a new id, PostgreSQL's
    // sequences having been moved past the copied ones.
    void rowAddedAfterTheConversionGetsANewId_data() { DatabaseFixture::backendsOnly(); }
    void rowAddedAfterTheConversionGetsANewId()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(clearVersion(db));
        auto old = makeSource(m_fixture, "V2.20");
        REQUIRE_SOURCE(old);
        ConvertForm form(db);
        form.setSource("V2.20", old->sqliteConnect());
        QCOMPARE(form.start("V2.20").last().text, kSucceeded);

        // The filter matches none of the copied rows, so the set opens empty and serves only to
        // add one. The fields are filled between AddNew() and Update(), and SubsysID is left out
        // so that the database chooses it.
        datastore::subsys_db set(db);
        set.m_strFilter = QStringLiteral("SubsysID = 0");
        QVERIFY(set.Open());
        QVERIFY(set.AddNew());
        set.m_InstalNr = 7;
        set.m_SubsysNr = 9;
        QVERIFY2(set.Update(), qPrintable(set.lastError()));
        // The highest copied id is 102, so the next is 103. A PostgreSQL sequence does not follow
        // ids that were inserted explicitly; left at its start it would hand out a low number
        // here.
        QCOMPARE(set.LastInsertId(), 103L);
        // Two subsystems came from the source and one was added.
        QCOMPARE(count(db, "Subsystems"), 3);
    }
};

// Makes a main() with the application object that the form's widgets need before they can be
// created. The include after it brings in the meta-object code, which a Q_OBJECT class declared in
// a .cpp file needs there.
QTEST_MAIN(TestConversionRun)
#include "tst_conversionrun.moc"
