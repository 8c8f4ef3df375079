/*
 * Seeds one row in each of ten tables for a test installation and counts such rows again later.
 * The map of count queries is the one list of tables: the counts read from the database and the
 * expected counts both take their keys from it, so the two maps are equal exactly when every
 * number agrees. A table added to the inserts needs a query in that map as well, or no test looks
 * at it.
 */
#include "DependantRows.h"

#include "datastore/DatabaseFixture.h"

namespace {

// Pasted as text into the queries below, so that each finished query has exactly one placeholder,
// for the installation number.
const QString kSubsystems = QStringLiteral("SELECT SubsysID FROM Subsystems WHERE InstalNr = ?");
const QString kSubgroups =
    QStringLiteral("SELECT SubGroepID FROM Subgroepen WHERE SubsysID IN (%1)").arg(kSubsystems);

// Tables without an InstalNr of their own are reached through their parents: Functies through
// Subgroepen and Subsystems, VrijeFuncties through VrijeFunNaam.
const QMap<QString, QString>& counts()
{
    static const QMap<QString, QString> sql = {
        {"Subsystems", "SELECT COUNT(*) FROM Subsystems WHERE InstalNr = ?"},
        {"Subgroepen", "SELECT COUNT(*) FROM Subgroepen WHERE SubsysID IN (" + kSubsystems + ")"},
        {"Functies", "SELECT COUNT(*) FROM Functies WHERE SubGroepID IN (" + kSubgroups + ")"},
        {"FunctiesGebruikersOmsch",
         "SELECT COUNT(*) FROM FunctiesGebruikersOmsch WHERE SubGroepID IN (" + kSubgroups + ")"},
        {"Alarmen", "SELECT COUNT(*) FROM Alarmen WHERE SubsysID IN (" + kSubsystems + ")"},
        {"Historische Alarmen", "SELECT COUNT(*) FROM [Historische Alarmen] WHERE InstalNr = ?"},
        {"Plots", "SELECT COUNT(*) FROM Plots WHERE InstalNr = ?"},
        {"Vorozi", "SELECT COUNT(*) FROM Vorozi WHERE InstalNr = ?"},
        {"VrijeFunNaam", "SELECT COUNT(*) FROM VrijeFunNaam WHERE InstalNr = ?"},
        {"VrijeFuncties", "SELECT COUNT(*) FROM VrijeFuncties WHERE VrijeFunNaamID IN "
                          "(SELECT VrijeFunNaamID FROM VrijeFunNaam WHERE InstalNr = ?)"},
    };
    return sql;
}

} // namespace

// Parents go in first, because the rows below them need their ids. The first insert that fails
// ends the chain with false; rows added before it stay.
bool DependantRows::add(const std::shared_ptr<datastore::DataSource>& db, int number, int subsysNr)
{
    const long subsys = DatabaseFixture::addSubsystem(db, number, subsysNr, "Ketel");
    if (subsys < 0)
        return false;
    const long subgroup = DatabaseFixture::addSubgroup(db, subsys, "KL:00", "Ketelgroep");
    if (subgroup < 0)
        return false;
    // An overview id for each installation: 120 for number 12, 300 for number 30. It does not
    // depend on subsysNr, so a second call for the same number uses the same id.
    const qlonglong overview = number * 10;
    return DatabaseFixture::exec(db, "INSERT INTO Functies (SubGroepID, FunctieNr, Omschrijving) VALUES (?, 1, ?)",
                                 {qlonglong(subgroup), "Aanvoer"}) &&
           DatabaseFixture::exec(db, "INSERT INTO FunctiesGebruikersOmsch (SubGroepID, FunctieNr, GebruikersOmsch_3) "
                                     "VALUES (?, 1, ?)",
                                 {qlonglong(subgroup), "Mijn aanvoer"}) &&
           DatabaseFixture::exec(db, "INSERT INTO Alarmen (SubsysID, AlFunctie) VALUES (?, ?)",
                                 {qlonglong(subsys), "KL:00:01"}) &&
           DatabaseFixture::exec(db, "INSERT INTO [Historische Alarmen] (InstalNr, HisAlUnixTijd, HisAlFunctie) "
                                     "VALUES (?, 1000, ?)",
                                 {number, "KL:00:01"}) &&
           DatabaseFixture::exec(db, "INSERT INTO Plots (InstalNr, SubSysNr, Functie, Waarde) VALUES (?, ?, ?, 1.5)",
                                 {number, subsysNr, "KL:00:01"}) &&
           DatabaseFixture::exec(db, "INSERT INTO Vorozi (InstalNr, SoortPeriode) VALUES (?, 0)", {number}) &&
           DatabaseFixture::exec(db, "INSERT INTO VrijeFunNaam (VrijeFunNaamID, InstalNr, VrijeFunNaam) VALUES (?, ?, ?)",
                                 {overview, number, "Overzicht"}) &&
           DatabaseFixture::exec(db, "INSERT INTO VrijeFuncties (VrijeFunNaamID, VrijeFunVolgNr, VrijeFunctie) "
                                     "VALUES (?, 1, ?)",
                                 {overview, "KL:00:01"});
}

QMap<QString, int> DependantRows::count(const std::shared_ptr<datastore::DataSource>& db, int number)
{
    QMap<QString, int> out;
    for (auto it = counts().cbegin(); it != counts().cend(); ++it)
        out[it.key()] = DatabaseFixture::value(db, it.value(), {number}).toInt();
    return out;
}

// An installation without rows compares equal to all(0), one that had a single add() to all(1).
QMap<QString, int> DependantRows::all(int n)
{
    QMap<QString, int> out;
    for (const QString& table : counts().keys())
        out[table] = n;
    return out;
}
