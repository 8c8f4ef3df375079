/*
 * Checks how AgendaTabel::WriteAgendaItem adds, changes and deletes rows of Vorozi, and that
 * AgendaQuery joins the installation's name and the text of the period kind. Each test runs once
 * per backend, writes through the table class and reads back with hand-written SQL, so a fault in
 * the class's own reading cannot hide one in its writing. An add gives the new id back through the
 * second argument; a change or delete uses that id to pick its row.
 */
#include "DatabaseFixture.h"

#include "datastore/AgendaTabel.h"
#include "platform/Clock.h"

#include <QTest>

using datastore::AgendaTabel;

namespace {

// The seconds are not zero, so a column that kept the time only to the minute would fail the
// comparisons.
const QDateTime kDue(QDate(2024, 5, 6), QTime(7, 30, 15));

// Every column of one item, by name.
QVariantMap readItem(const std::shared_ptr<datastore::DataSource>& db, long id)
{
    // The values come back by position, so one list both builds the SELECT and names the results:
    // rows[0][0] becomes out["InstalNr"] and rows[0][16] becomes out["RedenInactief"].
    static const QStringList columns{"InstalNr",
                                     "Datum",
                                     "Tijdstip",
                                     "WerkTijdstip",
                                     "Sleutel",
                                     "Herhalingen",
                                     "SoortPeriode",
                                     "Periode",
                                     "DagVanDeMaand",
                                     "AfdrukkenActief",
                                     "TijdGelijkZetten",
                                     "RamplottersOphalen",
                                     "FunctieOphalen",
                                     "FunctieWegschrijven",
                                     "VrijeFunctiePaginaOphalen",
                                     "Actief",
                                     "RedenInactief"};
    const auto rows = DatabaseFixture::rows(
        db, QStringLiteral("SELECT %1 FROM Vorozi WHERE AgendaID = ?").arg(columns.join(", ")),
        {qlonglong(id)});
    QVariantMap out;
    // Looking up a column in the empty map gives an invalid QVariant, for which isNull() is true
    // and toInt() is 0. A test that checks only for NULL or 0 would therefore not notice that the
    // row is missing.
    if (rows.isEmpty())
        return out;
    for (int i = 0; i < columns.size(); ++i)
        out[columns[i]] = rows[0][i];
    return out;
}

// SQLite has no date type of its own, so the raw value goes through the dialect's conversion
// before it is compared.
QDateTime date(const QVariant& v)
{
    return datastore::SqlDialect::dateFromStorage(v);
}

} // namespace

class TestAgenda : public QObject
{
    Q_OBJECT
    DatabaseFixture m_fixture;

private Q_SLOTS:
    void addFillsFixedColumns_data() { DatabaseFixture::backendsOnly(); }
    void addFillsFixedColumns()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        AgendaTabel t(db);
        long first = 0, second = 0;
        int msgId = 0;
        // A second of slack on both sides: the stored time may lack the fraction that now() has,
        // and would then seem to lie before the moment it was written.
        const QDateTime before = platform::Clock::now().addSecs(-1);
        // The 15 must end up in Periode and the 2 in SoortPeriode: the number comes before the
        // kind.
        QVERIFY(t.WriteAgendaItem(AgendaTabel::kAdd, first, 3, kDue, 15, 2, "01RP:0002RP:01", "12,",
                                  true, "", msgId));
        // The second item takes the other cases: empty texts, which must be stored as NULL, and an
        // inactive item with a reason.
        QVERIFY(t.WriteAgendaItem(AgendaTabel::kAdd, second, 4, kDue.addDays(1), 0, 0, "", "",
                                  false, "Reden", msgId));
        QVERIFY(first > 0 && second > first);

        const QVariantMap a = readItem(db, first);
        QCOMPARE(a["InstalNr"].toInt(), 3);
        QCOMPARE(date(a["Datum"]), kDue);
        QCOMPARE(date(a["WerkTijdstip"]), kDue);
        QVERIFY(date(a["Tijdstip"]) >= before &&
                date(a["Tijdstip"]) <= platform::Clock::now().addSecs(1));
        // Sleutel, Herhalingen and DagVanDeMaand are not among the arguments; the add fills them
        // with 10, 0 and 1 by itself.
        QCOMPARE(a["Sleutel"].toInt(), 10);
        QCOMPARE(a["Herhalingen"].toInt(), 0);
        QCOMPARE(a["DagVanDeMaand"].toInt(), 1);
        QCOMPARE(a["SoortPeriode"].toInt(), 2);
        QCOMPARE(a["Periode"].toInt(), 15);
        QCOMPARE(a["AfdrukkenActief"].toBool(), false);
        QCOMPARE(a["TijdGelijkZetten"].toBool(), false);
        QCOMPARE(a["RamplottersOphalen"].toString(), QString("01RP:0002RP:01"));
        QCOMPARE(a["VrijeFunctiePaginaOphalen"].toString(), QString("12,"));
        QVERIFY(a["FunctieOphalen"].isNull());
        QVERIFY(a["FunctieWegschrijven"].isNull());
        QCOMPARE(a["Actief"].toBool(), true);
        QVERIFY(a["RedenInactief"].isNull());

        const QVariantMap b = readItem(db, second);
        QVERIFY(b["RamplottersOphalen"].isNull());
        QVERIFY(b["VrijeFunctiePaginaOphalen"].isNull());
        QCOMPARE(b["RedenInactief"].toString(), QString("Reden"));
        QCOMPARE(b["Sleutel"].toInt(), 10);
    }

    void changeResetsRunColumnsAndKeepsCreation_data() { DatabaseFixture::backendsOnly(); }
    void changeResetsRunColumnsAndKeepsCreation()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        AgendaTabel t(db);
        long id = 0;
        int msgId = 0;
        QVERIFY(t.WriteAgendaItem(AgendaTabel::kAdd, id, 3, kDue, 1, 4, "01RP:00", "", true, "",
                                  msgId));
        // The scheduler has been at it.
        QVERIFY(DatabaseFixture::exec(
            db,
            "UPDATE Vorozi SET Herhalingen = 3, AfdrukkenActief = ?, FunctieOphalen = 'x', "
            "Tijdstip = ? WHERE AgendaID = ?",
            {true, QDateTime(QDate(2020, 1, 1), QTime(1, 2, 3)), qlonglong(id)}));
        // Each argument of the change differs from the one given at the add, so a checked column
        // that wrongly keeps its old value shows up.
        const QDateTime newDue = kDue.addDays(7);
        QVERIFY(t.WriteAgendaItem(AgendaTabel::kChange, id, 5, newDue, 2, 5, "", "7,8,", false,
                                  "gestopt", msgId));
        const QVariantMap a = readItem(db, id);
        QCOMPARE(a["InstalNr"].toInt(), 5);
        QCOMPARE(date(a["Datum"]), newDue);
        QCOMPARE(date(a["WerkTijdstip"]), newDue);
        // The creation time was set to 2020 by hand, so a change that wrote the current time could
        // not pass as equal.
        QCOMPARE(date(a["Tijdstip"]), QDateTime(QDate(2020, 1, 1), QTime(1, 2, 3)));
        // Of the four columns the UPDATE touched, only the repeat count goes back, from 3 to 0;
        // the print flag, FunctieOphalen and Tijdstip keep what was there.
        QCOMPARE(a["Herhalingen"].toInt(), 0);
        QCOMPARE(a["AfdrukkenActief"].toBool(), true);
        QCOMPARE(a["FunctieOphalen"].toString(), QString("x"));
        // The empty text replaces the earlier "01RP:00" with NULL; it does not mean "leave as it
        // is".
        QVERIFY(a["RamplottersOphalen"].isNull());
        QCOMPARE(a["VrijeFunctiePaginaOphalen"].toString(), QString("7,8,"));
        QCOMPARE(a["Actief"].toBool(), false);
        QCOMPARE(a["RedenInactief"].toString(), QString("gestopt"));
    }

    void missingItems_data() { DatabaseFixture::backendsOnly(); }
    void missingItems()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        AgendaTabel t(db);
        long keep = 0, gone = 0;
        int msgId = 0;
        // Two items that differ in their page text, so it can be seen which row a later call has
        // touched.
        QVERIFY(
            t.WriteAgendaItem(AgendaTabel::kAdd, keep, 3, kDue, 1, 4, "", "1,", true, "", msgId));
        QVERIFY(
            t.WriteAgendaItem(AgendaTabel::kAdd, gone, 3, kDue, 1, 4, "", "2,", true, "", msgId));

        // Deleting removes that row only; deleting it again is no failure.
        QVERIFY(t.WriteAgendaItem(AgendaTabel::kDelete, gone, 0, QDateTime(), 0, 0, "", "", false,
                                  "", msgId));
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM Vorozi").toInt(), 1);
        // Cleared first, so that the 0 below shows that the second delete reported nothing.
        msgId = 0;
        QVERIFY(t.WriteAgendaItem(AgendaTabel::kDelete, gone, 0, QDateTime(), 0, 0, "", "", false,
                                  "", msgId));
        QCOMPARE(msgId, 0);

        // A change of an item that another program deleted stores nothing and says so.
        QVERIFY(
            !t.WriteAgendaItem(AgendaTabel::kChange, gone, 3, kDue, 1, 4, "", "", true, "", msgId));
        QCOMPARE(msgId, 63549);
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM Vorozi").toInt(), 1);
        // The count alone would not show a change that hit the wrong row: the text of keep would
        // then have gone from "1," to NULL.
        QCOMPARE(readItem(db, keep)["VrijeFunctiePaginaOphalen"].toString(), QString("1,"));
        // The table object must be closed again after the refused change too.
        QVERIFY(!t.IsOpen());
    }

    void queryJoinsInstallationAndKind_data() { DatabaseFixture::backendsOnly(); }
    void queryJoinsInstallationAndKind()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        // Vorozi takes items for installations that do not exist, as the tests above do; the view
        // needs this row to have a Naam to show.
        QVERIFY(DatabaseFixture::addInstallation(db, 3, "Zwembad"));
        AgendaTabel t(db);
        long id = 0;
        int msgId = 0;
        QVERIFY(t.WriteAgendaItem(AgendaTabel::kAdd, id, 3, kDue, 2, 8, "01RP:00", "", true, "",
                                  msgId));
        const auto rows =
            DatabaseFixture::rows(db, "SELECT AgendaID, InstalNr, Datum, Naam, SoortPeriode, "
                                      "Periode, Actief, SoortPeriodeTekst,"
                                      "RamplottersOphalen, VrijeFunctiePaginaOphalen, "
                                      "RedenInactief FROM AgendaQuery ORDER BY SoortPeriode ASC");
        // One item gives one row. The values are read by position in the SELECT: 3 is Naam and 7
        // is SoortPeriodeTekst.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][3].toString(), QString("Zwembad"));
        // The text belongs to kind 8 and comes from the rows shipped with the layout; the test
        // adds none itself.
        QCOMPARE(rows[0][7].toString(), QString("Zelflerend"));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include has to follow the class
// because Q_OBJECT stands in a .cpp file.
QTEST_GUILESS_MAIN(TestAgenda)
#include "tst_agenda.moc"
