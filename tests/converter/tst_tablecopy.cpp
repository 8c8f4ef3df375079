// Whole conversions: every table copied with its ids, so that the references between them
// hold, values as they were, [Alarmen] only from V2.10, [Vorozi] from its older layout.
#include "ConversionFixture.h"

#include "datastore/Orvelix_db.h"
#include "datastore/SqlDialect.h"
#include "platform/MessageBox.h"

#include <QTest>

using namespace conversion;
using datastore::SqlDialect;

namespace {

// Compared as a whole with the text shown, so the line break has to stay \n\r, line feed first,
// just as the form writes it.
const QString kSucceeded = QStringLiteral("Ovelt database conversie is gelukt.\n\rSluit nu "
                                          "conversie af en start vervolgens Ovelt V2.30 op.");

// rows() returns a date in the form the driver gives it. Reading it through SqlDialect turns that
// into a QDateTime, so one expected value serves both backends.
QDateTime dateOf(const QVariant& stored)
{
    return SqlDialect::dateFromStorage(stored);
}

} // namespace

// Qt Test runs the slots one after another on a single object, so m_fixture lives through them
// all, and its PostgreSQL database can be made once and emptied between tests. A slot ending in
// _data fills a table of cases; the slot of the same name without the suffix then runs once per
// case and fetches its columns by name.
class TestTableCopy : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;

private Q_SLOTS:
    // Crosses four versions with two drivers, which makes eight cases per backend, such as "V2.10
    // via odbc" after the backend's name. The backend is where the result goes; the driver is how
    // the older database is read.
    void fullRun_data()
    {
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("version");
        for (const char* version : {"V1.20", "V2.00", "V2.10", "V2.20"}) {
            for (const char* driver : {"sqlite", "odbc"}) {
                // newRows() has already streamed the backend into the row, so driver and version
                // follow in the order in which their columns were added.
                for (QTestData* r : DatabaseFixture::newRows(qPrintable(
                         QStringLiteral("%1 via %2")
                             .arg(QString::fromLatin1(version), QString::fromLatin1(driver)))))
                    *r << QString::fromLatin1(driver) << QString::fromLatin1(version);
            }
        }
    }
    // Runs one conversion from start to end and then reads the target with plain SQL, joins
    // included, so that an id changed on the way shows up as a missing or wrong row.
    void fullRun()
    {
        QFETCH(QString, backend);
        QFETCH(QString, driver);
        QFETCH(QString, version);
        FRESH_DATABASE(db, m_fixture, backend);
        // The version goes before the run, so the V2.30 read back afterwards has to come from the
        // conversion itself.
        QVERIFY(clearVersion(db));
        auto old = makeSource(m_fixture, version);
        REQUIRE_SOURCE(old);
        ConvertForm form(db);
        form.setSource(version, old->connect(driver));

        // start() returns the messages shown during the run. Exactly one means that no warning or
        // question came before the final message.
        const auto shown = form.start(version);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, kSucceeded);
        QCOMPARE(shown[0].caption, QString("Conversie"));
        QCOMPARE(conversion::version(db), QString("V2.30"));

        // Compares the versions as text, which gives the right order because they share one shape:
        // V1.20 < V2.00 < V2.10 < V2.20. A V10.00 would sort before V2.10.
        const bool alarms = version >= "V2.10";
        // Counter ids of the form with the text expected there, the number of rows copied: 1011
        // stands at 2 after two plots, 1036 at 1 after one agenda item. For V1.20 and V2.00 the
        // alarm counter 1033 shows "0", not an empty text.
        const QList<std::pair<const char*, const char*>> counters = {
            {"1001", "2"}, {"1002", "2"}, {"1003", "2"},
            {"1004", "1"}, {"1009", "1"}, {"1011", "2"},
            {"1014", "1"}, {"1016", "1"}, {"1033", alarms ? "1" : "0"},
            {"1036", "1"}};
        for (const auto& [id, text] : counters)
            QCOMPARE(form.counter(id), QString(text));
        QCOMPARE(count(db, "Alarmen"), alarms ? 1 : 0);
        // Not part of a conversion.
        QCOMPARE(count(db, "FunctiesGebruikersOmsch"), 0);

        // Every id as it was, so each row still hangs under its parent.
        QCOMPARE(
            DatabaseFixture::rows(
                db,
                "SELECT [Subgroepen].[SubGroepID], [Subsystems].[SubsysID], "
                "[Installaties].[Naam] FROM [Subgroepen] "
                "INNER JOIN [Subsystems] ON [Subsystems].[SubsysID] = [Subgroepen].[SubsysID] "
                "INNER JOIN [Installaties] ON [Installaties].[InstalNr] = [Subsystems].[InstalNr] "
                "ORDER BY [Subgroepen].[SubGroepID]"),
            (Rows{{201, 102, "Noord"}, {202, 101, "Zuid"}}));
        // Function 301 hangs under subgroup 201, the row joined above to subsystem 102 and Noord.
        // QVariant compares numbers by value, so an int written here matches the wider integer a
        // driver may return.
        QCOMPARE(DatabaseFixture::rows(
                     db, "SELECT [FunID], [SubGroepID], [FunctieNr], [Koptekst_l], "
                         "[Koptekst_r], [Omschrijving], [Invoer_3], [Invoer_4], [Ingfun_3], "
                         "[Ingfun_4], [Veranderd] FROM [Functies]"),
                 (Rows{{301, 201, 3, "links", "rechts", "Tijd", "12:00", "13:00", "KL:00:01",
                        "KL:00:02", 6}}));
        // value(0) gives an empty list when the query returned nothing, so a missing row fails the
        // comparison instead of reading past the end. The flags mix true and false, so one default
        // for the five would not pass.
        QCOMPARE(DatabaseFixture::rows(db,
                                       "SELECT [Eeprom_omsch], [Eeprom_inv_3], [Eeprom_blok_3], "
                                       "[Eeprom_inv_4], [Eeprom_blok_4] FROM [Functies]")
                     .value(0),
                 (QVariantList{true, false, true, true, false}));
        // 123456 and 70000 are both above 65535, the largest 16-bit number, so a type too narrow
        // on the way would change them.
        QCOMPARE(DatabaseFixture::rows(
                     db, "SELECT [SubsysID], [InstalNr], [SubsysNr], [Aantal_QM8B], "
                         "[Iden_nr], [Aantal_startups], [Configuratie_status], [Lan_type] "
                         "FROM [Subsystems] WHERE [SubsysID] = 101"),
                 (Rows{{101, 7, 1, 2, 123456, 70000, 3, "RS485"}}));
        // The moment is kept twice, as a day-first text and as seconds since 1970, and both arrive
        // unchanged: 1044072300 is 1 February 2003 04:05 in UTC.
        QCOMPARE(DatabaseFixture::rows(
                     db, "SELECT [HisAlarmID], [InstalNr], [HisAlDatumTijd], [HisAlUnixTijd], "
                         "[HisAlFlank], [HisAlPrio], [HisAlSubsysNr] FROM [Historische Alarmen]"),
                 (Rows{{401, 7, "01-02-2003 04:05", 1044072300, "Opkomend", 2, 1}}));
        // Page 601 is the parent of the row checked next, and the agenda item further down names
        // it too, inside a text.
        QCOMPARE(DatabaseFixture::rows(
                     db, "SELECT [VrijeFunNaamID], [InstalNr], [VrijeFunNaam] FROM [VrijeFunNaam]"),
                 (Rows{{601, 1, "Pagina 1"}}));
        QCOMPARE(DatabaseFixture::rows(db,
                                       "SELECT [VrijeFunID], [VrijeFunNaamID], [VrijeFunVolgNr], "
                                       "[VrijeFunctie] FROM [VrijeFuncties]"),
                 (Rows{{701, 601, 1, "KL:00:03"}}));

        // A Single and a time of day arrive as they were.
        const Rows plots =
            DatabaseFixture::rows(db, "SELECT [PlotID], [Tijdstip], [Waarde], [Functie] "
                                      "FROM [Plots] ORDER BY [PlotID]");
        // Checked before the rows are indexed: QCOMPARE leaves the test when it fails, so plots[1]
        // is not touched unless it exists.
        QCOMPARE(plots.size(), 2);
        QCOMPARE(plots[0][0].toInt(), 501);
        QCOMPARE(dateOf(plots[0][1]), at(2003, 4, 5, 6, 7, 8));
        // 21.5 and -3.25 can be written exactly in binary, so a Single holds them without
        // rounding.
        QCOMPARE(plots[0][2].toFloat(), 21.5f);
        QCOMPARE(plots[1][2].toFloat(), -3.25f);
        QCOMPARE(dateOf(plots[1][1]), at(2003, 4, 5, 6, 22, 8));

        // The two dates differ and the two flags are opposite, so columns exchanged on the way
        // would be noticed.
        if (alarms) {
            const Rows a = DatabaseFixture::rows(
                db, "SELECT [OntvangenAlarmID], [SubsysID], [AlBrixorDatumTijd], "
                    "[AlBevestiging], [AlDirectGeprint], [AlUitmeldDatumTijd] "
                    "FROM [Alarmen]");
            QCOMPARE(a.size(), 1);
            QCOMPARE(a[0][0].toInt(), 801);
            QCOMPARE(a[0][1].toInt(), 101);
            QCOMPARE(dateOf(a[0][2]), at(2004, 1, 2, 3, 4, 5));
            QCOMPARE(a[0][3].toBool(), true);
            QCOMPARE(a[0][4].toBool(), false);
            QCOMPARE(dateOf(a[0][5]), at(2004, 1, 3, 9, 0, 0));
        }

        const Rows agenda =
            DatabaseFixture::rows(db, "SELECT [AgendaID], [InstalNr], [Datum], [Sleutel], "
                                      "[SoortPeriode], [AfdrukkenActief], [RamplottersOphalen], "
                                      "[FunctieWegschrijven], [VrijeFunctiePaginaOphalen], "
                                      "[Actief], [RedenInactief] FROM [Vorozi]");
        QCOMPARE(agenda.size(), 1);
        QCOMPARE(agenda[0][0].toInt(), 901);
        QCOMPARE(agenda[0][1].toInt(), 1);
        QCOMPARE(dateOf(agenda[0][2]), at(2005, 6, 7, 8, 9, 10));
        QCOMPARE(agenda[0][3].toInt(), 10);
        QCOMPARE(agenda[0][4].toInt(), 4);
        QCOMPARE(agenda[0][5].toBool(), true);
        QCOMPARE(agenda[0][6].toString(), QString("01RP:01"));
        // Has to be null in the target; an empty text would fail here, unlike [RedenInactief]
        // below, where either will do.
        QVERIFY(agenda[0][7].isNull());
        // A page id inside a text, with a comma after it. No foreign key can guard such a
        // reference, so it still points to page 601 only because the ids are copied as they were.
        QCOMPARE(agenda[0][8].toString(), QString("601,"));
        // V2.20 brings its own state and reason along; for the other three versions the conversion
        // has to fill in active.
        if (version == "V2.20") {
            QCOMPARE(agenda[0][9].toBool(), false);
            QCOMPARE(agenda[0][10].toString(), QString("Niet bereikbaar"));
        } else {
            // The older agenda knew no inactive items.
            QCOMPARE(agenda[0][9].toBool(), true);
            QVERIFY(agenda[0][10].toString().isEmpty());
        }

        // The main program reads the result through its own table class.
        datastore::Orvelix_db installations(db);
        // GetInstallation() searches with one object and fills the other. 57600 is above 32767, so
        // a signed 16-bit field could not hold it.
        datastore::Orvelix_db row(db);
        QVERIFY(installations.GetInstallation(7, row));
        QCOMPARE(row.m_Naam, QString("Zuid"));
        QCOMPARE(row.m_Baudrate, 57600);
    }

    // Before V2.10 there was no [Alarmen]: the current one is not looked at, so rows there
    // do not stop the run.
    void alarmsUntouchedBeforeV210_data() { DatabaseFixture::backendsOnly(); }
    void alarmsUntouchedBeforeV210()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(clearVersion(db));
        // Id 3 is in the target before the run, and the check at the end asks for exactly that one
        // row, so both deleting it and adding alarms beside it would fail.
        QVERIFY(DatabaseFixture::exec(
            db, "INSERT INTO [Alarmen] ([OntvangenAlarmID], [AlFunctie]) VALUES (3, 'KL:00:01')"));
        auto old = makeSource(m_fixture, "V2.00");
        REQUIRE_SOURCE(old);
        ConvertForm form(db);
        form.setSource("V2.00", old->sqliteConnect());

        // Judges the last message only; fullRun() is where the number of messages is checked.
        QCOMPARE(form.start("V2.00").last().text, kSucceeded);
        QCOMPARE(form.counter("1033"), QString("0"));
        QCOMPARE(DatabaseFixture::rows(db, "SELECT [OntvangenAlarmID] FROM [Alarmen]"),
                 (Rows{{3}}));
    }

    // An older table without rows leaves its counter at 0 and the run goes on.
    void emptyOlderTableIsSkipped_data() { DatabaseFixture::backendsOnly(); }
    void emptyOlderTableIsSkipped()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(clearVersion(db));
        auto old = makeSource(m_fixture, "V2.20");
        REQUIRE_SOURCE(old);
        // Emptied after the source was made, so the table exists but has no rows, which is another
        // case than the missing [Alarmen] of V2.00.
        QVERIFY(old->exec("DELETE FROM \"Historische Alarmen\""));
        ConvertForm form(db);
        form.setSource("V2.20", old->sqliteConnect());

        QCOMPARE(form.start("V2.20").last().text, kSucceeded);
        QCOMPARE(form.counter("1009"), QString("0"));
        QCOMPARE(form.counter("1011"), QString("2"));
        QCOMPARE(count(db, "Plots"), 2);
    }

    // A database taken for one of another version lacks columns of that layout: the run stops
    // at once, naming the first, instead of reading the missing column as its own name.
    void olderLayoutOfAnotherVersion_data()
    {
        // There is no backend column: the driver of the older database varies, while the target is
        // SQLite in each case. The layout built is in made, the version the form is told in
        // chosen.
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("column");
        // SQLite reads a double-quoted name that matches no column as a text, so a query on a
        // missing column can succeed and return the name itself. The layout therefore has to be
        // checked before rows are read.
        for (const char* driver : {"sqlite", "odbc"}) {
            QTest::addRow("V1.20 as V2.00 via %s", driver) << driver << "V1.20"
                                                           << "V2.00"
                                                           << "Email";
            QTest::addRow("V2.10 as V2.20 via %s", driver) << driver << "V2.10"
                                                           << "V2.20"
                                                           << "BrixQM6AEersteSubsysNr";
        }
    }
    void olderLayoutOfAnotherVersion()
    {
        QFETCH(QString, driver);
        QFETCH(QString, made);
        QFETCH(QString, chosen);
        QFETCH(QString, column);
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        QVERIFY(clearVersion(db));
        auto old = makeSource(m_fixture, made);
        REQUIRE_SOURCE(old);
        ConvertForm form(db);
        form.setSource(chosen, old->connect(driver));
        // Taken after clearVersion() and just before the run, so the comparison at the end covers
        // what start() does and nothing earlier.
        const Snapshot before = snapshot(db);

        const auto shown = form.start(chosen);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("Kolom %1 ontbreekt in tabel Installaties van de "
                                               "database van de vorige versie.")
                                    .arg(column));
        // QCOMPARE needs the same type on both sides, hence the cast. A wrong layout gives the
        // stop icon, a row that cannot be written the exclamation mark in valueThatDoesNotFit().
        QCOMPARE(shown[0].type, unsigned(platform::MB_ICONSTOP));
        QCOMPARE(snapshot(db), before);
    }

    // A value that cannot be one of its column's type stops the run with the table's write
    // message, which names the table, the row, the column where it is known and why; nothing
    // is kept, and the counters say so.
    void valueThatDoesNotFit_data()
    {
        // The detail holds the part of the message with fixed wording. Three cases name column and
        // value; for the byte, where 300 is above 255, it stops at "FunID 999: " because the rest
        // is the database's own text.
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("counter");
        // SQLite does not hold an ordinary column to its declared type, so the source can store a
        // word where a number belongs.
        for (QTestData* r : DatabaseFixture::newRows("a word as a trend value"))
            *r << "Plots"
               << "Waarde" << QVariant("twintig")
               << "Kan plots niet wijzigen.\n\rConversie in niet gelukt."
               << "Tabel Plots, PlotID 999, kolom Waarde: de waarde \"twintig\" past niet in deze kolom"
               << "1011";
        // A Single goes up to about 3.4e38. 1e300 is a valid double, so the source can store it
        // and it fails on the way into [Waarde].
        for (QTestData* r : DatabaseFixture::newRows("a Single out of range"))
            *r << "Plots"
               << "Waarde" << QVariant(1e300)
               << "Kan plots niet wijzigen.\n\rConversie in niet gelukt."
               << "Tabel Plots, PlotID 999, kolom Waarde: de waarde \"1e+300\" past niet in deze kolom"
               << "1011";
        for (QTestData* r : DatabaseFixture::newRows("a text that is no date"))
            *r << "Vorozi"
               << "Datum" << QVariant("morgen")
               << "Kan agendapunten niet wijzigen.\n\rConversie in niet gelukt."
               << "Tabel Vorozi, AgendaID 999, kolom Datum: de waarde \"morgen\" past niet in deze kolom"
               << "1036";
        // The database refuses it: its own text says why.
        for (QTestData* r : DatabaseFixture::newRows("a byte out of range"))
            *r << "Functies"
               << "Veranderd" << QVariant(300)
               << "Kan functies niet wijzigen.\n\rConversie in niet gelukt."
               << "Tabel Functies, FunID 999: "
               << "1004";
    }
    // Adds one bad row with id 999 to an otherwise good V2.20 source. Good rows may be written
    // before it is reached, so an unchanged target shows that the run is undone as a whole.
    void valueThatDoesNotFit()
    {
        QFETCH(QString, backend);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        QFETCH(QString, detail);
        QFETCH(QString, counter);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(clearVersion(db));
        auto old = makeSource(m_fixture, "V2.20");
        REQUIRE_SOURCE(old);
        // The key column goes with the table: anything but Plots and Vorozi gets FunID, so a case
        // on a fourth table needs its own branch here.
        const QString id = table == "Plots" ? "PlotID" : table == "Vorozi" ? "AgendaID" : "FunID";
        QVERIFY2(old->insert(table, {{id, 999}, {column, value}}), qPrintable(old->error()));
        ConvertForm form(db);
        form.setSource("V2.20", old->sqliteConnect());
        const Snapshot before = snapshot(db);

        const auto shown = form.start("V2.20");
        QCOMPARE(shown.size(), 1);
        const QString said = shown[0].text;
        const QString nothingStored = "\n\rEr is niets in de doeldatabase opgeslagen.";
        QVERIFY2(said.startsWith(message + "\n\r" + detail), qPrintable(said));
        QVERIFY2(said.endsWith(nothingStored), qPrintable(said));
        // Without a column in the detail, the database has to add a reason. The 2 skips the \n\r
        // between message and detail; what is left is reason plus closing line. With no reason it
        // would be just the closing line's 44 characters, hence greater than and not equal.
        if (!detail.contains("kolom"))
            QVERIFY2(said.mid(message.size() + 2 + detail.size()).size() > nothingStored.size(), qPrintable(said));
        QCOMPARE(shown[0].type, unsigned(platform::MB_ICONEXCLAMATION));
        QCOMPARE(form.counter(qPrintable(counter)), QString("0"));
        // 1001 counts another table than the one that failed, and still has to read 0, since rows
        // copied before the failure are not kept either.
        QCOMPARE(form.counter("1001"), QString("0"));
        QCOMPARE(snapshot(db), before);
    }

    // Two subsystems of one installation with the same number, which the current layout
    // refuses: the message says which row and the database's reason; the target is unchanged.
    void duplicateSubsystem_data() { DatabaseFixture::backendsOnly(); }
    void duplicateSubsystem()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(clearVersion(db));
        auto old = makeSource(m_fixture, "V2.20");
        REQUIRE_SOURCE(old);
        // 41 goes in without trouble and 42 repeats its pair of installation 1 and number 2, so
        // the message has to name 42. The older layout takes both rows.
        QVERIFY2(old->insert("Subsystems", {{"SubsysID", 41}, {"InstalNr", 1}, {"SubsysNr", 2}}), qPrintable(old->error()));
        QVERIFY2(old->insert("Subsystems", {{"SubsysID", 42}, {"InstalNr", 1}, {"SubsysNr", 2}}), qPrintable(old->error()));
        ConvertForm form(db);
        form.setSource("V2.20", old->sqliteConnect());
        const Snapshot before = snapshot(db);

        const auto shown = form.start("V2.20");
        QCOMPARE(shown.size(), 1);
        const QString said = shown[0].text;
        // Stops at the colon because the reason after it differs per backend. The column name is
        // then looked for without regard to case, as the PostgreSQL tables have their column names
        // in lower case.
        const QString expected = "Kan subsystemen niet wijzigen.\n\rConversie in niet gelukt.\n\rTabel Subsystems, SubsysID 42: ";
        QVERIFY2(said.startsWith(expected), qPrintable(said));
        // The database says which columns clash, in its own words.
        QVERIFY2(said.contains("SubsysNr", Qt::CaseInsensitive), qPrintable(said));
        QVERIFY(said.endsWith("\n\rEr is niets in de doeldatabase opgeslagen."));
        QCOMPARE(form.counter("1002"), QString("0"));
        QCOMPARE(form.counter("1001"), QString("0"));
        QCOMPARE(snapshot(db), before);
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// here, after the class.
QTEST_MAIN(TestTableCopy)
#include "tst_tablecopy.moc"
