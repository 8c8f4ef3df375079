// [Installaties] from its three older layouts: the columns copied, the connection kind from
// the modem flag before V2.20, the columns the copy leaves unset, numbers and order.
#include "ConversionFixture.h"

#include "platform/MessageBox.h"

#include <QTest>

using namespace conversion;

namespace {

// Compared with the whole text of the message box, so another ending of the conversion does not
// pass for a success.
const QString kSucceeded = QStringLiteral("Ovelt database conversie is gelukt.\n\rSluit nu "
                                          "conversie af en start vervolgens Ovelt V2.30 op.");

// The columns an installation keeps from every older layout.
const QStringList kCopied = {"Baudrate",
                             "Cnf_opgehaald",
                             "Connect_to_sys_nr",
                             "Contactpersoon",
                             "Brix_type",
                             "Hoogste_lan_adress",
                             "Initialisatiestring",
                             "InstalNr",
                             "Kenmerken",
                             "Lengtebits",
                             "SorvanePoort",
                             "SorvaneVersie",
                             "SorvaneWachtwoord",
                             "Modemnummer",
                             "Naam",
                             "Pariteit",
                             "PlaatsNaam",
                             "Postcode",
                             "Stopbits",
                             "StraatNaam",
                             "SubTypeQM7B",
                             "Telefoonnummer",
                             "Tot_cnf",
                             "TypeModemKiezer",
                             "Versie",
                             "Wachtwoord"};
// The columns no conversion fills, whatever the older database holds.
const QStringList kUnset = {"Commentaar",
                            "UserModemBaudrate",
                            "UserModemConnect",
                            "UserModemHangUp",
                            "UserModemSetInTextMode",
                            "UserModemToCommandMode",
                            "BrixQM6AEersteSubsysNr",
                            "BrixQM6AMaxAantalSubsys",
                            "ModemType"};

// Reads one installation from the current database as a map from column name to value. An empty
// map means that there was not exactly one row with this number, so a missing and a doubled
// installation both show up.
QVariantMap targetRow(const std::shared_ptr<datastore::DataSource>& db, int instalNr)
{
    // The columns come from the schema, so a column added to the table is read without a change
    // here. The brackets quote the names.
    const datastore::Source* source = datastore::Schema::instance().source("Installaties");
    QStringList names;
    for (const datastore::Column& c : source->columns)
        names << QStringLiteral("[%1]").arg(c.name);
    const Rows rows = DatabaseFixture::rows(
        db,
        QStringLiteral("SELECT %1 FROM [Installaties] WHERE [InstalNr] = ?").arg(names.join(", ")),
        {instalNr});
    QVariantMap out;
    if (rows.size() != 1)
        return out;
    // The select list was built from the same columns in the same order, so index i means the same
    // column in both.
    for (int i = 0; i < source->columns.size(); ++i)
        out.insert(source->columns[i].name, rows[0][i]);
    return out;
}

} // namespace

// Each test fills an older database, converts it and reads the result back from the current one.
class TestInstallationCopy : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;

    // Seven cases with two drivers give 14 names, and each of these is repeated for every backend
    // of the current database.
    static void addCases()
    {
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QVariant>("modem");     // Modem_aanwezig, or SoortVerbinding of V2.20
        QTest::addColumn<int>("connectionKind"); // what the current database gets
        const struct
        {
            const char* name;
            const char* version;
            QVariant modem;
            // Before V2.20 the flag decides: true gives 1 and false gives 0. Access stores true as
            // -1, which must also give 1 and not be copied as a number. From V2.20 on the value is
            // the kind itself, so 2 stays 2 and 0 stays 0.
            int kind;
        } cases[] = {
            {"V1.20 with modem", "V1.20", true, 1},
            {"V1.20 without modem", "V1.20", false, 0},
            {"V1.41 with modem as Access writes true", "V1.41", -1, 1},
            {"V2.00 with modem", "V2.00", true, 1},
            {"V2.10 without modem", "V2.10", false, 0},
            {"V2.20 by TCP", "V2.20", 2, 2},
            {"V2.20 by serial line", "V2.20", 0, 0},
        };
        for (const char* driver : {"sqlite", "odbc"}) {
            for (const auto& c : cases) {
                // The rows come back with their backend already filled in, so the values added
                // here start at the second column, the driver. Their order has to follow that of
                // the addColumn() calls.
                for (QTestData* r : DatabaseFixture::newRows(qPrintable(
                         QStringLiteral("%1 via %2")
                             .arg(QString::fromLatin1(c.name), QString::fromLatin1(driver)))))
                    *r << QString::fromLatin1(driver) << QString::fromLatin1(c.version) << c.modem
                       << c.kind;
            }
        }
    }

private Q_SLOTS:
    void columns_data() { addCases(); }
    // Converts a single installation and compares it column by column with the map it was inserted
    // from.
    void columns()
    {
        QFETCH(QString, backend);
        QFETCH(QString, driver);
        QFETCH(QString, version);
        QFETCH(QVariant, modem);
        QFETCH(int, connectionKind);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(clearVersion(db));
        auto old = makeSource(m_fixture, version, false);
        REQUIRE_SOURCE(old);
        QVariantMap source = old->installation(12, "Ketelhuis West", false);
        // The two columns exclude each other: the V2.20 layout has no Modem_aanwezig, and the
        // earlier layouts have no SoortVerbinding. Inserting the wrong one would fail on an
        // unknown column.
        source.insert(version == "V2.20" ? "SoortVerbinding" : "Modem_aanwezig", modem);
        QVERIFY2(old->insert("Installaties", source), qPrintable(old->error()));
        ConvertForm form(db);
        // The same older database is opened through either driver, so both have to deliver the
        // same values.
        form.setSource(version, old->connect(driver));

        const auto shown = form.start(version);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, kSucceeded);
        QCOMPARE(shown[0].type, unsigned(platform::MB_ICONINFORMATION));
        // The inserted installation is the only one, so its counter ends at "1".
        QCOMPARE(form.counter("1001"), QString("1"));

        const QVariantMap row = targetRow(db, 12);
        // Checked first, because an empty map would make the checks for null columns below
        // succeed.
        QVERIFY2(!row.isEmpty(), "installation 12 missing");
        // Compared as text, since the value inserted and the value read back may have different
        // types, such as the number 7 and the text "7".
        for (const QString& column : kCopied)
            QCOMPARE(row.value(column).toString(), source.value(column).toString());
        // The column has to be null; an empty text or a 0 would mean that the conversion had
        // written something.
        for (const QString& column : kUnset)
            QVERIFY2(row.value(column).isNull(), qPrintable(column));
        QCOMPARE(row.value("SoortVerbinding").toInt(), connectionKind);
        // The V1.x layouts have no Email column, so there is nothing to copy. From V2.00 on the
        // address of the source row has to arrive.
        if (version.startsWith("V1."))
            QVERIFY(row.value("Email").isNull());
        else
            QCOMPARE(row.value("Email").toString(), QString("info@example.nl"));
    }

    // Installations keep their numbers, and the current table receives them in the order the
    // older database hands them out.
    void numbersAndOrderKept_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("odbc") << "odbc";
    }
    // Runs on SQLite only as the current database, because the trigger below is written in its
    // dialect. The driver that reads the older database varies.
    void numbersAndOrderKept()
    {
        QFETCH(QString, driver);
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        QVERIFY(clearVersion(db));
        // The table itself does not tell in which order its rows arrived. The trigger therefore
        // writes the number of each inserted installation to a table of its own, which is read
        // back afterwards.
        QVERIFY(DatabaseFixture::exec(db, "CREATE TABLE Volgorde (n INTEGER)"));
        QVERIFY(DatabaseFixture::exec(db, "CREATE TRIGGER volgorde AFTER INSERT ON Installaties "
                                          "BEGIN INSERT INTO Volgorde VALUES (NEW.InstalNr); END"));
        auto old = makeSource(m_fixture, "V1.20", false);
        REQUIRE_SOURCE(old);
        // Deliberately out of order: a conversion that sorted by number would give 3, 5, 9, 250
        // and fail the comparison below.
        for (int n : {9, 3, 250, 5})
            QVERIFY(old->insert("Installaties",
                                old->installation(n, QStringLiteral("Nr %1").arg(n), false)));
        ConvertForm form(db);
        form.setSource("V1.20", old->connect(driver));

        QCOMPARE(form.start("V1.20").last().text, kSucceeded);
        QCOMPARE(DatabaseFixture::rows(db, "SELECT n FROM Volgorde"), (Rows{{9}, {3}, {250}, {5}}));
        QCOMPARE(form.counter("1001"), QString("4"));
        // The number still belongs to its own row; numbering the installations again would
        // separate 250 from "Nr 250".
        QCOMPARE(targetRow(db, 250).value("Naam").toString(), QString("Nr 250"));
    }

    // A column the older database left empty arrives empty; a flag that was never set is no
    // modem.
    void emptyColumnsStayEmpty_data() { DatabaseFixture::backendsOnly(); }
    // Uses V2.00, whose layout still has the modem flag, and leaves that flag out of the inserted
    // row.
    void emptyColumnsStayEmpty()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(clearVersion(db));
        auto old = makeSource(m_fixture, "V2.00", false);
        REQUIRE_SOURCE(old);
        // Two kinds of empty: Naam is given as an empty text, while Baudrate and Stopbits are not
        // given at all. All three have to arrive as null.
        QVERIFY(old->insert("Installaties", {{"InstalNr", 4}, {"Naam", ""}}));
        ConvertForm form(db);
        form.setSource("V2.00", old->sqliteConnect());

        QCOMPARE(form.start("V2.00").last().text, kSucceeded);
        const QVariantMap row = targetRow(db, 4);
        QVERIFY(row.value("Naam").isNull());
        QVERIFY(row.value("Baudrate").isNull());
        QVERIFY(row.value("Stopbits").isNull());
        // The missing flag counts as false, so the connection kind is the same 0 as for an
        // installation without a modem.
        QCOMPARE(row.value("SoortVerbinding").toInt(), 0);
    }
};

// Supplies main() for this test program; the generated code for the Q_OBJECT class has to be
// included in this same source file, because the class is declared here and not in a header.
QTEST_MAIN(TestInstallationCopy)
#include "tst_installationcopy.moc"
