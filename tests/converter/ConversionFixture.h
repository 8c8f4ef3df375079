/*
 * Sets up both ends of a conversion test and reads back the results. On the source side,
 * makeSource() creates an OldDatabase and has fillTypical() insert linked rows, with
 * REQUIRE_SOURCE as the check before the test goes on. On the target side, clearVersion() and
 * setVersion() prepare the version row, while version(), count() and value() read single results.
 * A snapshot() taken before a run and another taken after it can be compared as a whole. The
 * functions keep no state of their own: it all lives in the databases passed in.
 */
#pragma once

#include "ConvertForm.h"
#include "OldDatabase.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/Schema.h"

#include <QDateTime>
#include <QDir>
#include <memory>

// What the conversion tests share: target databases from DatabaseFixture, older databases
// made in a folder of their own, a typical content for them, and a picture of a whole target
// database to show that a stopped run changed nothing.
namespace conversion {

using Rows = QList<QVariantList>;
using Snapshot = QMap<QString, Rows>;

// Every row of every table, in a fixed order.
inline Snapshot snapshot(const std::shared_ptr<datastore::DataSource>& db)
{
    // A QMap keeps its keys sorted, so two snapshots compare equal whatever order the schema lists
    // its tables in.
    Snapshot out;
    for (const datastore::TableDef& t : datastore::Schema::instance().tables()) {
        QStringList order;
        // SQL numbers result columns from 1, so a table of three columns gets "ORDER BY 1, 2, 3".
        // Sorting on every column leaves only identical rows tied, and the result does not depend
        // on how the rows are stored.
        for (int i = 1; i <= t.columns.size(); ++i)
            order << QString::number(i);
        out.insert(t.name,
                   DatabaseFixture::rows(db, QStringLiteral("SELECT * FROM [%1] ORDER BY %2")
                                                 .arg(t.name, order.join(QStringLiteral(", ")))));
    }
    return out;
}

inline QVariant value(const std::shared_ptr<datastore::DataSource>& db, const QString& sql,
                      const QVariantList& values = {})
{
    return DatabaseFixture::value(db, sql, values);
}

// The table name goes into the text because SQL cannot bind an identifier; the brackets allow
// names with spaces. An invalid QVariant also becomes 0 here, so a zero alone does not prove that
// the table exists.
inline qlonglong count(const std::shared_ptr<datastore::DataSource>& db, const QString& table)
{
    return value(db, QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toLongLong();
}

// A null or invalid value becomes an empty string, so a missing version row and an empty version
// text can look the same.
inline QString version(const std::shared_ptr<datastore::DataSource>& db)
{
    return value(db, QStringLiteral(
                         "SELECT [ParamTekst] FROM [OveltSysParameter] WHERE [OveltParamID] = 0"))
        .toString();
}

// A target database awaiting a conversion: the layout without the version row.
inline bool clearVersion(const std::shared_ptr<datastore::DataSource>& db)
{
    return DatabaseFixture::exec(
        db, QStringLiteral("DELETE FROM [OveltSysParameter] WHERE [OveltParamID] = 0"));
}

// Deletes first, so that the row with id 0 is replaced and not doubled. Deleting nothing is no
// error in SQL, so this also works after clearVersion(); if the delete does fail, the insert is
// skipped.
inline bool setVersion(const std::shared_ptr<datastore::DataSource>& db, const QString& text)
{
    return clearVersion(db) &&
           DatabaseFixture::exec(
               db,
               QStringLiteral(
                   "INSERT INTO [OveltSysParameter] ([OveltParamID], [ParamTekst]) VALUES (0, ?)"),
               {text});
}

// The result is in local time, with the milliseconds at zero.
inline QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Two installations (1 by modem, 7 by its serial line, in that order of the source), their
// configuration, alarms, trend values, an overview and an agenda item; [Alarmen] where the
// version has it. Ids are far from 1, so that a copy that renumbers shows.
inline bool fillTypical(OldDatabase& old)
{
    // Installation 7 goes in before 1, so source order and number order differ. From here on ok
    // short-circuits: after the first failed insert no further row is tried, and the function
    // returns false.
    bool ok = old.insert("Installaties", old.installation(7, "Zuid", false)) &&
              old.insert("Installaties", old.installation(1, "Noord", true));
    ok = ok && old.insert("Subsystems", {{"SubsysID", 101},
                                         {"InstalNr", 7},
                                         {"SubsysNr", 1},
                                         {"SubsysNaam", "Ketelhuis"},
                                         {"Brix_type", "QM8A"},
                                         {"Aantal_QM8B", 2},
                                         {"Subsys_versie", "5.00"},
                                         {"Iden_nr", 123456},
                                         {"Regelcycli_per_sec", "4"},
                                         {"Taal", "NL"},
                                         {"Vrije_ram", "1024"},
                                         {"Vrije_eeprom", "512"},
                                         {"Aantal_startups", 70000},
                                         {"Modem_aanwezig", 1},
                                         {"Projectnr", "P-1"},
                                         {"Configuratie_status", 3},
                                         {"Subsys_cnf", "KL01"},
                                         {"Lan_type", "RS485"}});
    // Names only four columns, against the full row above, so the content has a sparse subsystem
    // as well.
    ok = ok &&
         old.insert("Subsystems",
                    {{"SubsysID", 102}, {"InstalNr", 1}, {"SubsysNr", 2}, {"SubsysNaam", "Dak"}});
    // The ids cross on purpose of the links: subgroup 201 hangs under subsystem 102 and 202 under
    // 101, so pairing rows by position gives the wrong parent.
    ok = ok && old.insert("Subgroepen", {{"SubGroepID", 201},
                                         {"SubsysID", 102},
                                         {"SubGroepVlmID", "KL:00"},
                                         {"SubGroepNaam", "Klok"},
                                         {"SubGroepType", "KL"},
                                         {"SubGroepVersie", "1"},
                                         {"SubGroepLaatsteFunctie", 12}});
    ok = ok && old.insert("Subgroepen", {{"SubGroepID", 202},
                                         {"SubsysID", 101},
                                         {"SubGroepVlmID", "RP:01"},
                                         {"SubGroepNaam", "Ramplotter"}});
    // The flags of inputs 3 and 4 are opposites (0 and 1 against 1 and 0), so swapped inputs or
    // swapped flags become visible.
    ok = ok && old.insert("Functies", {{"FunID", 301},
                                       {"SubGroepID", 201},
                                       {"FunctieNr", 3},
                                       {"Koptekst_l", "links"},
                                       {"Koptekst_r", "rechts"},
                                       {"Omschrijving", "Tijd"},
                                       {"Eeprom_omsch", 1},
                                       {"Invoer_3", "12:00"},
                                       {"Eeprom_inv_3", 0},
                                       {"Eeprom_blok_3", 1},
                                       {"Invoer_4", "13:00"},
                                       {"Eeprom_inv_4", 1},
                                       {"Eeprom_blok_4", 0},
                                       {"Ingfun_3", "KL:00:01"},
                                       {"Ingfun_4", "KL:00:02"},
                                       {"Veranderd", 6}});
    // FunID is 1 here, not 301. What ties this row to the function above is SubGroepID 201 with
    // FunctieNr 3.
    ok = ok &&
         old.insert(
             "FunctiesGebruikersOmsch",
             {{"FunID", 1}, {"SubGroepID", 201}, {"FunctieNr", 3}, {"GebruikersOmsch_3", "eigen"}});
    // The text is day first: 1044072300 is 1 February 2003, 04:05 UTC, which matches "01-02-2003
    // 04:05". The row points to its subsystem by installation 7 and number 1, not by SubsysID 101.
    ok = ok && old.insert("Historische Alarmen", {{"HisAlarmID", 401},
                                                  {"InstalNr", 7},
                                                  {"HisAlDatumTijd", "01-02-2003 04:05"},
                                                  {"HisAlUnixTijd", 1044072300},
                                                  {"HisAlFunctie", "KL:00:03"},
                                                  {"HisAlOmschijving", "Storing"},
                                                  {"HisAlFlank", "Opkomend"},
                                                  {"HisAlPrio", 2},
                                                  {"HisAlSubsysNr", 1}});
    // Both plot rows reach subgroup 202 through installation 7, subsystem number 1 and the "RP:01"
    // at the start of Functie. Their values, 21.5 and -3.25, are exact in binary, so they can be
    // compared without a tolerance.
    ok = ok && old.insert("Plots", {{"PlotID", 501},
                                    {"InstalNr", 7},
                                    {"SubSysNr", 1},
                                    {"Functie", "RP:01:01"},
                                    {"Tijdstip", "2003-04-05 06:07:08"},
                                    {"Waarde", 21.5}});
    ok = ok && old.insert("Plots", {{"PlotID", 502},
                                    {"InstalNr", 7},
                                    {"SubSysNr", 1},
                                    {"Functie", "RP:01:01"},
                                    {"Tijdstip", "2003-04-05 06:22:08"},
                                    {"Waarde", -3.25}});
    ok = ok && old.insert("VrijeFunNaam", {{"VrijeFunNaamID", 601},
                                           {"InstalNr", 1},
                                           {"VrijeFunNaam", "Pagina 1"},
                                           {"IDGevonden", 0}});
    ok = ok && old.insert("VrijeFuncties", {{"VrijeFunID", 701},
                                            {"VrijeFunNaamID", 601},
                                            {"VrijeFunVolgNr", 1},
                                            {"VrijeFunctie", "KL:00:03"}});
    // This compares text, character by character, so it ranks versions properly only while they
    // are written with the same number of digits. Unlike the historical alarm, this row links
    // straight to SubsysID 101.
    if (old.version() >= QLatin1String("V2.10"))
        ok = ok && old.insert("Alarmen", {{"OntvangenAlarmID", 801},
                                          {"SubsysID", 101},
                                          {"AlBrixorDatumTijd", "2004-01-02 03:04:05"},
                                          {"AlOntvangstDatumTijd", "2004-01-02 03:04:35"},
                                          {"AlFunctie", "KL:00:03"},
                                          {"AlOmschijving", "Storing"},
                                          {"AlFlank", "Opkomend"},
                                          {"AlPrio", 1},
                                          {"AlBevestiging", 1},
                                          {"AlBevestDatumTijd", "2004-01-02 08:00:00"},
                                          {"AlDirectGeprint", 0},
                                          {"AlUitgemeld", 1},
                                          {"AlUitmeldDatumTijd", "2004-01-03 09:00:00"}});
    // Built as a map first because its columns depend on the version. "601," holds the id of the
    // page row inside a text, so a copy that renumbers pages without rewriting this text shows.
    QVariantMap item{{"AgendaID", 901},
                     {"InstalNr", 1},
                     {"Datum", "2005-06-07 08:09:10"},
                     {"Tijdstip", "2005-06-01 12:00:00"},
                     {"WerkTijdstip", "2005-06-07 08:09:10"},
                     {"Sleutel", 10},
                     {"Herhalingen", 0},
                     {"SoortPeriode", 4},
                     {"Periode", 1},
                     {"DagVanDeMaand", 1},
                     {"AfdrukkenActief", 1},
                     {"TijdGelijkZetten", 0},
                     {"RamplottersOphalen", "01RP:01"},
                     {"FunctieOphalen", "KL:00:03"},
                     {"FunctieWegschrijven", ""},
                     {"VrijeFunctiePaginaOphalen", "601,"}};
    // An exact match, unlike the test for [Alarmen]: only V2.20 gets these two columns.
    if (old.version() == QLatin1String("V2.20")) {
        item.insert("Actief", 0);
        item.insert("RedenInactief", "Niet bereikbaar");
    }
    ok = ok && old.insert("Vorozi", item);
    return ok;
}

// An older database of that version in a folder of the fixture, with the typical content
// unless told otherwise.
inline std::unique_ptr<OldDatabase> makeSource(DatabaseFixture& fixture, const QString& version,
                                               bool typical = true)
{
    // The file name is fixed, so sources made in one test are kept apart by their folders.
    auto old = std::make_unique<OldDatabase>(
        QDir(fixture.newFolder()).filePath(QStringLiteral("Oud.sqlite")), version);
    // A database that failed to open is left unfilled but still returned. The pointer is never
    // null, so the caller can ask it for ok() and error().
    if (old->ok() && typical)
        fillTypical(*old);
    return old;
}

} // namespace conversion

// A macro because QVERIFY2 by default returns from the function it stands in: use it directly in a
// test function returning void, since in a helper it would leave only the helper. The argument is
// expanded twice, so pass a variable and not a call to makeSource(). The do-while makes it one
// statement, also under an if without braces.
#define REQUIRE_SOURCE(old)                                                                        \
    do {                                                                                           \
        QVERIFY2((old)->ok(), qPrintable((old)->error()));                                         \
    } while (false)
