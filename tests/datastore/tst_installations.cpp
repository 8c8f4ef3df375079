/*
 * Checks how installation records are stored, found, changed and deleted, and how InstTree joins
 * them with their subsystems and subgroups. The fields of an Orvelix_db are its row buffer: values
 * assigned after AddNew or Edit reach the database with Update, and GetInstallation copies a found
 * row into a second record. fill and compareAll work as a pair, used both to show that the columns
 * survive storage and that a record was left alone. readTree turns an open tree into a plain list
 * that can be checked by index.
 */
#include "DatabaseFixture.h"

#include "datastore/InstTree.h"
#include "datastore/Orvelix_db.h"

#include <QTest>

using datastore::InstTree;
using datastore::Orvelix_db;
using datastore::RecordSet;

namespace {

// Every column a value of its own, texts with characters that SQL would choke on.
void fill(Orvelix_db& r)
{
    r.m_Modemnummer = "0031-20-5551234";
    r.m_Initialisatiestring = "AT&F E0 V1 S0=0";
    r.m_Brix_type = "QM8A";
    r.m_Connect_to_sys_nr = 3;
    r.m_Wachtwoord = "ww'1";
    r.m_Versie = "5.00";
    r.m_Tot_cnf = "KL01RP02VE00";
    r.m_InstalNr = 4242;
    // Larger than 65535, so a 16-bit column or conversion would lose part of it.
    r.m_Baudrate = 115200;
    r.m_Stopbits = 2;
    r.m_Pariteit = "E";
    r.m_Lengtebits = 7;
    r.m_Telefoonnummer = "020-5551234";
    r.m_StraatNaam = "Dorpsstraat 1";
    r.m_Postcode = "1234 AB";
    r.m_SorvaneWachtwoord = "sorv";
    r.m_SorvanePoort = "2";
    r.m_Contactpersoon = "J. de Vries";
    r.m_SorvaneVersie = "1.2";
    r.m_TypeModemKiezer = "Sorvane";
    r.m_Cnf_opgehaald = 5;
    r.m_SubTypeQM7B = "320M";
    r.m_Kenmerken = "100% zeker_";
    r.m_Commentaar = "Regel 1\nRegel 2 \"quotes\" \\ back";
    r.m_UserModemBaudrate = "AT+B";
    r.m_UserModemConnect = "ATD";
    r.m_UserModemHangUp = "ATH";
    r.m_UserModemSetInTextMode = "AT+T";
    r.m_UserModemToCommandMode = "+++";
    r.m_Hoogste_lan_adress = 12;
    // Letters outside ASCII, so the round trip covers the text encoding as well.
    r.m_Naam = "Gemeentehuis Één";
    r.m_PlaatsNaam = "'s-Hertogenbosch";
    r.m_Email = "a@b.nl; c@d.nl";
    r.m_SoortVerbinding = 2;
    r.m_BrixQM6AMaxAantalSubsys = 8;
    r.m_BrixQM6AEersteSubsysNr = 2;
    r.m_ModemType = "Hayes";
}

// A failing QCOMPARE returns from this helper only; the calling test goes on with its next line,
// though it is marked as failed. A column added to fill needs a line here too, otherwise its value
// is written but not compared.
void compareAll(const Orvelix_db& a, const Orvelix_db& b)
{
// The macro puts the member's name into the failure message, so the report shows which column
// differs.
#define SAME(m) QCOMPARE(a.m, b.m)
    SAME(m_Modemnummer);
    SAME(m_Initialisatiestring);
    SAME(m_Brix_type);
    SAME(m_Connect_to_sys_nr);
    SAME(m_Wachtwoord);
    SAME(m_Versie);
    SAME(m_Tot_cnf);
    SAME(m_InstalNr);
    SAME(m_Baudrate);
    SAME(m_Stopbits);
    SAME(m_Pariteit);
    SAME(m_Lengtebits);
    SAME(m_Telefoonnummer);
    SAME(m_StraatNaam);
    SAME(m_Postcode);
    SAME(m_SorvaneWachtwoord);
    SAME(m_SorvanePoort);
    SAME(m_Contactpersoon);
    SAME(m_SorvaneVersie);
    SAME(m_TypeModemKiezer);
    SAME(m_Cnf_opgehaald);
    SAME(m_SubTypeQM7B);
    SAME(m_Kenmerken);
    SAME(m_Commentaar);
    SAME(m_UserModemBaudrate);
    SAME(m_UserModemConnect);
    SAME(m_UserModemHangUp);
    SAME(m_UserModemSetInTextMode);
    SAME(m_UserModemToCommandMode);
    SAME(m_Hoogste_lan_adress);
    SAME(m_Naam);
    SAME(m_PlaatsNaam);
    SAME(m_Email);
    SAME(m_SoortVerbinding);
    SAME(m_BrixQM6AMaxAantalSubsys);
    SAME(m_BrixQM6AEersteSubsysNr);
    SAME(m_ModemType);
#undef SAME
}

// A copy of one tree row, needed because the set reuses the same fields for the next row.
struct TreeRow
{
    int instalNr;
    QString naam;
    int subsysNr;
    QString subsysNaam;
    QString code;
};

// Gives an empty list both when Open fails and when the tree has no rows, so a caller has to check
// the size before it uses an index.
QList<TreeRow> readTree(InstTree& tree)
{
    QList<TreeRow> rows;
    if (!tree.Open())
        return rows;
    // Open already stands on the first row; a loop that began with MoveNext would skip it.
    for (bool on = !tree.IsEOF(); on; on = tree.MoveNext())
        rows.append({tree.m_InstalNr, tree.m_Naam, tree.m_SubsysNr, tree.m_SubsysNaam,
                     tree.m_SubGroepVlmID});
    tree.Close();
    return rows;
}

} // namespace

class TestInstallations : public QObject
{
    Q_OBJECT
    DatabaseFixture m_fixture;

private Q_SLOTS:
    // A record made without a database still has defined values. The two subsystem settings start
    // at 1, the other numbers checked here at 0.
    void freshRecordHasItsInitialValues()
    {
        const Orvelix_db r;
        QCOMPARE(r.m_BrixQM6AMaxAantalSubsys, 1);
        QCOMPARE(r.m_BrixQM6AEersteSubsysNr, 1);
        QCOMPARE(r.m_InstalNr, 0);
        QCOMPARE(r.m_Baudrate, 0);
        QCOMPARE(r.m_SoortVerbinding, quint8(0));
        QVERIFY(r.m_Naam.isEmpty());
        QVERIFY(!r.IsOpen());
    }

    void getInstallationRoundTripsEveryColumn_data() { DatabaseFixture::backendsOnly(); }
    // Writes a full record with one object and reads it back with another, so the comparison
    // cannot be satisfied by values still sitting in the fields of the writing set.
    void getInstallationRoundTripsEveryColumn()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        Orvelix_db set(db);
        // The ? takes its value from m_InstalNrParam, so both are set before Open.
        set.m_strFilter = "InstalNr = ?";
        set.m_InstalNrParam = 4242;
        QVERIFY2(set.Open(), qPrintable(set.lastError()));
        // Both ends at once means an empty set; number 4242 does not exist yet, but the set is
        // open and can take a new row.
        QVERIFY(set.IsBOF() && set.IsEOF());
        QVERIFY(set.AddNew());
        fill(set);
        QVERIFY2(set.Update(), qPrintable(set.lastError()));
        set.Close();

        Orvelix_db expected, row(db), reader(db);
        fill(expected);
        QVERIFY(reader.GetInstallation(4242, row));
        compareAll(row, expected);
        QVERIFY(!reader.IsOpen());
        // The column is text: the full rate is stored as its digits.
        QCOMPARE(DatabaseFixture::value(db, "SELECT Baudrate FROM Installaties WHERE InstalNr = ?",
                                        {4242})
                     .toString(),
                 QString("115200"));
    }

    void baudrateStoredAsTextReadsAsNumber_data() { DatabaseFixture::backendsOnly(); }
    void baudrateStoredAsTextReadsAsNumber()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        // Inserted with plain SQL and as a string, so the conversion to a number is tested on the
        // reading side alone.
        QVERIFY(DatabaseFixture::exec(
            db, "INSERT INTO Installaties (InstalNr, Naam, Baudrate) VALUES (?, ?, ?)",
            {9, "Oud", QString("57600")}));
        Orvelix_db reader(db), row;
        QVERIFY(reader.GetInstallation(9, row));
        QCOMPARE(row.m_Baudrate, 57600);
        // Columns nobody wrote are NULL: texts read empty, numbers as no value.
        QVERIFY(row.m_Modemnummer.isEmpty());
        // The marker keeps "no value" apart from a real 0.
        QCOMPARE(row.m_Stopbits, RecordSet::kNullInt);
    }

    void unknownNumberLeavesRowAlone_data() { DatabaseFixture::backendsOnly(); }
    void unknownNumberLeavesRowAlone()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(DatabaseFixture::addInstallation(db, 1, "Een"));
        Orvelix_db reader(db), row;
        // Filled beforehand, so that a field overwritten by the failed lookup would show up in the
        // comparison.
        fill(row);
        QVERIFY(!reader.GetInstallation(2, row));
        Orvelix_db expected;
        fill(expected);
        compareAll(row, expected);
        // The same object then finds an existing one: the open set is re-run with the new number.
        QVERIFY(reader.GetInstallation(1, row));
        QCOMPARE(row.m_Naam, QString("Een"));
        QCOMPARE(row.m_InstalNr, 1);
    }

    void installationFormPattern_data() { DatabaseFixture::backendsOnly(); }
    // Follows one record through a search by name, a change of its key, lookups under the old and
    // new numbers, and a delete.
    void installationFormPattern()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(DatabaseFixture::addInstallation(db, 10, "Tien"));
        QVERIFY(DatabaseFixture::addInstallation(db, 20, "Twintig"));
        // A name from the user is a bound value, whatever it holds.
        Orvelix_db set(db);
        set.setFilter("Naam = ?", {QString("Tien")});
        QVERIFY(set.Open());
        QCOMPARE(set.m_InstalNr, 10);
        QVERIFY(set.Edit());
        set.m_InstalNr = 11; // the key itself changes
        set.m_Naam = "Tien'; DROP TABLE Installaties; --";
        // The row has to be found under its old number 10, although the field already holds 11.
        QVERIFY2(set.Update(), qPrintable(set.lastError()));
        set.Close();
        Orvelix_db row;
        // Number 10 must be gone: the change moves the row and does not leave a copy behind.
        // Number 20 is looked up as well, to show that the other row was not hit.
        QVERIFY(!set.GetInstallation(10, row));
        QVERIFY(set.GetInstallation(11, row));
        QCOMPARE(row.m_Naam, QString("Tien'; DROP TABLE Installaties; --"));
        QVERIFY(set.GetInstallation(20, row));

        // The same object goes from a filter on the name to one on the number, so the value bound
        // for the name must no longer play a part.
        set.m_strFilter = "InstalNr = ?";
        set.m_InstalNrParam = 11;
        QVERIFY(set.Open());
        QVERIFY(set.Delete());
        set.Close();
        QVERIFY(!set.GetInstallation(11, row));
        // Two were added and one deleted; the remaining row also shows that the text with DROP
        // TABLE was stored and not executed.
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM Installaties").toInt(), 1);
    }

    void treeHasRowsForEmptyInstallationsAndSubsystems_data() { DatabaseFixture::backendsOnly(); }
    // Five rows are expected: two subgroups under subsystem 1, one under subsystem 2, one row for
    // the empty subsystem 3 and one for installation 2. Installations and subsystems are added out
    // of order on purpose, so insertion order cannot pass for sorting.
    void treeHasRowsForEmptyInstallationsAndSubsystems()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(DatabaseFixture::addInstallation(db, 2, "Zonder subsystemen"));
        QVERIFY(DatabaseFixture::addInstallation(db, 1, "Met subsystemen"));
        const long s2 = DatabaseFixture::addSubsystem(db, 1, 2, "Tweede");
        const long s1 = DatabaseFixture::addSubsystem(db, 1, 1, "Eerste");
        DatabaseFixture::addSubsystem(db, 1, 3, "Leeg");
        QVERIFY(s1 > 0 && s2 > 0);
        QVERIFY(DatabaseFixture::addSubgroup(db, s2, "KL:00", "Kring") > 0);
        QVERIFY(DatabaseFixture::addSubgroup(db, s1, "RP:01", "Logger") > 0);
        QVERIFY(DatabaseFixture::addSubgroup(db, s1, "KL:00", "Kring") > 0);

        InstTree tree(db);
        const QList<TreeRow> rows = readTree(tree);
        QCOMPARE(rows.size(), 5);
        // Grouped by installation, then by subsystem number.
        QCOMPARE(rows[0].instalNr, 1);
        QCOMPARE(rows[0].subsysNr, 1);
        // RP:01 was added before KL:00, so this order shows that subgroups are sorted within their
        // subsystem.
        QCOMPARE(rows[0].code, QString("KL:00"));
        QCOMPARE(rows[1].subsysNr, 1);
        QCOMPARE(rows[1].code, QString("RP:01"));
        QCOMPARE(rows[2].subsysNr, 2);
        // A subsystem without subgroups: one row, the subgroup columns empty.
        QCOMPARE(rows[3].subsysNr, 3);
        QCOMPARE(rows[3].subsysNaam, QString("Leeg"));
        QVERIFY(rows[3].code.isEmpty());
        // An installation without subsystems: one row, the subsystem number outside 0 to 999.
        QCOMPARE(rows[4].instalNr, 2);
        QCOMPARE(rows[4].naam, QString("Zonder subsystemen"));
        QVERIFY(rows[4].subsysNr < 0 || rows[4].subsysNr > 999);
        QVERIFY(rows[4].subsysNaam.isEmpty());
        QVERIFY(rows[4].code.isEmpty());
        // The tree is for reading only; changes go through the sets of the separate tables.
        QVERIFY(!tree.CanUpdate());
    }

    void emptyTreeHasNoRows()
    {
        // Without a _data function there is no backend column to fetch, so the backend is named
        // here.
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        InstTree tree(db);
        QVERIFY(tree.Open());
        QVERIFY(tree.IsBOF() && tree.IsEOF());
        // Moving on in an empty set returns false, so a loop over it ends at once.
        QVERIFY(!tree.MoveNext());
    }
};

QTEST_GUILESS_MAIN(TestInstallations)
#include "tst_installations.moc"
