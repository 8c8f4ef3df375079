/*
 * Makes an SQLite file that looks like a database of an older version, and fills it on request.
 * The constructor opens a Qt connection under a name of its own and creates the tables at once,
 * choosing their layout from the version text. A failure throws nothing: its text stays in the
 * object, so a caller has to ask for it after construction and after a call that returned false.
 * Statements and inserts find the connection again by that name, and the destructor closes and
 * unregisters it. The sample row for an installation follows the same version text, so that its
 * columns fit the table created.
 */
#include "OldDatabase.h"

#include "datastore/Schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

using datastore::ColumnType;

// The declared types of the older databases, as their ODBC driver describes them.
QString declared(ColumnType type)
{
    // There is no default label, so a compiler that checks switches can point out a ColumnType
    // added later. INTEGER PRIMARY KEY is the exact wording SQLite needs to treat the column as
    // its row id, which numbers a row inserted without one.
    switch (type) {
    case ColumnType::Counter:
        return QStringLiteral("INTEGER PRIMARY KEY");
    case ColumnType::Long:
        return QStringLiteral("INTEGER");
    case ColumnType::Int:
        return QStringLiteral("SMALLINT");
    case ColumnType::Byte:
        return QStringLiteral("TINYINT");
    case ColumnType::Bool:
        return QStringLiteral("BIT");
    case ColumnType::Single:
        return QStringLiteral("REAL");
    case ColumnType::Date:
        return QStringLiteral("DATETIME");
    // Text leaves the switch for the return below it, which also serves a value without a case.
    case ColumnType::Text:
        break;
    }
    return QStringLiteral("VARCHAR(255)");
}

// [Installaties] of V1.20 to V1.41.
const char* const kInstallationsV1 =
    "Baudrate VARCHAR(255), Cnf_opgehaald SMALLINT, Commentaar VARCHAR(255), "
    "Connect_to_sys_nr SMALLINT, Contactpersoon VARCHAR(255), Brix_type VARCHAR(255), "
    "Hoogste_lan_adress SMALLINT, Initialisatiestring VARCHAR(255), InstalNr SMALLINT, "
    "Kenmerken VARCHAR(255), Lengtebits SMALLINT, SorvanePoort VARCHAR(255), "
    "SorvaneVersie VARCHAR(255), SorvaneWachtwoord VARCHAR(255), Modem_aanwezig BIT, "
    "Modemnummer VARCHAR(255), Naam VARCHAR(255), Pariteit VARCHAR(255), PlaatsNaam VARCHAR(255), "
    "Postcode VARCHAR(255), Stopbits SMALLINT, StraatNaam VARCHAR(255), SubTypeQM7B VARCHAR(255), "
    "Telefoonnummer VARCHAR(255), Tot_cnf VARCHAR(255), TypeModemKiezer VARCHAR(255), "
    "UserModemBaudrate VARCHAR(255), UserModemConnect VARCHAR(255), UserModemHangUp VARCHAR(255), "
    "UserModemSetInTextMode VARCHAR(255), UserModemToCommandMode VARCHAR(255), Versie "
    "VARCHAR(255), "
    "Wachtwoord VARCHAR(255)";

// [Installaties] of V2.00 and V2.10.
const char* const kInstallationsV210 =
    "InstalNr SMALLINT, Naam VARCHAR(255), StraatNaam VARCHAR(255), Postcode VARCHAR(255), "
    "Telefoonnummer VARCHAR(255), PlaatsNaam VARCHAR(255), Contactpersoon VARCHAR(255), "
    "Email VARCHAR(255), Brix_type VARCHAR(255), Versie VARCHAR(255), Baudrate VARCHAR(255), "
    "Pariteit VARCHAR(255), Stopbits SMALLINT, Lengtebits SMALLINT, Modem_aanwezig BIT, "
    "Modemnummer VARCHAR(255), Initialisatiestring VARCHAR(255), Wachtwoord VARCHAR(255), "
    "TypeModemKiezer VARCHAR(255), SorvanePoort VARCHAR(255), SorvaneWachtwoord VARCHAR(255), "
    "SorvaneVersie VARCHAR(255), Tot_cnf VARCHAR(255), Connect_to_sys_nr SMALLINT, "
    "Hoogste_lan_adress SMALLINT, Cnf_opgehaald SMALLINT, Kenmerken VARCHAR(255), "
    "SubTypeQM7B VARCHAR(255), Commentaar VARCHAR(255), UserModemConnect VARCHAR(255), "
    "UserModemBaudrate VARCHAR(255), UserModemHangUp VARCHAR(255), UserModemToCommandMode "
    "VARCHAR(255), UserModemSetInTextMode VARCHAR(255)";

// [Installaties] of V2.20.
const char* const kInstallationsV220 =
    "Baudrate VARCHAR(255), Cnf_opgehaald SMALLINT, Commentaar VARCHAR(255), "
    "Connect_to_sys_nr SMALLINT, Contactpersoon VARCHAR(255), Email VARCHAR(255), "
    "Brix_type VARCHAR(255), Hoogste_lan_adress SMALLINT, Initialisatiestring VARCHAR(255), "
    "InstalNr SMALLINT, Kenmerken VARCHAR(255), Lengtebits SMALLINT, SorvanePoort VARCHAR(255), "
    "SorvaneVersie VARCHAR(255), SorvaneWachtwoord VARCHAR(255), Modemnummer VARCHAR(255), "
    "Naam VARCHAR(255), Pariteit VARCHAR(255), PlaatsNaam VARCHAR(255), Postcode VARCHAR(255), "
    "Stopbits SMALLINT, StraatNaam VARCHAR(255), SubTypeQM7B VARCHAR(255), "
    "Telefoonnummer VARCHAR(255), Tot_cnf VARCHAR(255), TypeModemKiezer VARCHAR(255), "
    "UserModemBaudrate VARCHAR(255), UserModemConnect VARCHAR(255), UserModemHangUp VARCHAR(255), "
    "UserModemSetInTextMode VARCHAR(255), UserModemToCommandMode VARCHAR(255), Versie "
    "VARCHAR(255), "
    "Wachtwoord VARCHAR(255), BrixQM6AEersteSubsysNr SMALLINT, BrixQM6AMaxAantalSubsys SMALLINT, "
    "SoortVerbinding TINYINT";

// Qt keeps connections in one table per process, and adding a name that is already there replaces
// the earlier connection. The counter gives old-database-1, old-database-2 and so on, so two older
// databases can be open side by side.
QString connectionName()
{
    static int counter = 0;
    return QStringLiteral("old-database-%1").arg(++counter);
}

} // namespace

OldDatabase::OldDatabase(QString path, QString version)
    : m_path(std::move(path)), m_version(std::move(version)), m_connection(connectionName())
{
    // The local handle ends with the constructor, but the registered connection stays until
    // removeDatabase. That is why the other methods can fetch it by name.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    // Opening creates the file when it does not exist yet. If opening fails no table is tried, and
    // the driver's text is the error kept.
    if (!db.open())
        m_error = db.lastError().text();
    else
        create();
}

OldDatabase::~OldDatabase()
{
    {
        // The handle lives in an inner block because Qt warns that a connection is still in use
        // when it is removed while a QSqlDatabase refers to it. The false argument fetches the
        // connection without opening it again.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

// The error text is set on failure and not cleared by a later success, so ok() stays false once a
// statement has failed. The statement itself is added to the text.
bool OldDatabase::exec(const QString& sql)
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(sql)) {
        m_error = q.lastError().text() + QStringLiteral(": ") + sql;
        return false;
    }
    return true;
}

bool OldDatabase::create()
{
    // V1.20 to V1.41 share one layout and V2.20 has its own. What remains, V2.00 and V2.10 but
    // also an unknown text, gets the layout of V2.10.
    const bool v1 = m_version.startsWith(QLatin1String("V1."));
    const bool v22 = m_version == QLatin1String("V2.20");
    const char* installations = v1    ? kInstallationsV1
                                : v22 ? kInstallationsV220
                                      : kInstallationsV210;
    if (!exec(QStringLiteral("CREATE TABLE Installaties (%1)")
                  .arg(QString::fromLatin1(installations))))
        return false;

    // The other tables kept the layout they have today, but [Vorozi] had two columns less
    // before V2.20 and [Alarmen] came with V2.10.
    QStringList tables = {QStringLiteral("Subsystems"),
                          QStringLiteral("Subgroepen"),
                          QStringLiteral("Functies"),
                          QStringLiteral("FunctiesGebruikersOmsch"),
                          QStringLiteral("Historische Alarmen"),
                          QStringLiteral("Plots"),
                          QStringLiteral("VrijeFunNaam"),
                          QStringLiteral("VrijeFuncties"),
                          QStringLiteral("Vorozi")};
    // Comparing texts gives the order of the versions because they all have the form Vd.dd:
    // "V1.41" and "V2.00" sort before "V2.10", "V2.20" after it.
    if (m_version >= QLatin1String("V2.10"))
        tables << QStringLiteral("Alarmen");
    // The loop runs over the current schema, so a name in the list that the schema does not have
    // gives no table and no error.
    for (const datastore::TableDef& t : datastore::Schema::instance().tables()) {
        if (!tables.contains(t.name))
            continue;
        // A copy, since the columns may be shortened while the schema is shared by the whole
        // program. The shortening relies on the two newer columns of [Vorozi] being the last in
        // the schema: with ten columns the first eight would remain.
        QList<datastore::Column> columns = t.columns;
        if (t.name == QLatin1String("Vorozi") && !v22)
            columns.resize(columns.size() - 2);
        QStringList parts;
        // Names are quoted because a table such as Historische Alarmen contains a space.
        for (const datastore::Column& c : columns)
            parts << QStringLiteral("\"%1\" %2").arg(c.name, declared(c.type));
        if (!exec(QStringLiteral("CREATE TABLE \"%1\" (%2)")
                      .arg(t.name, parts.join(QStringLiteral(", ")))))
            return false;
    }
    return true;
}

// Builds the statement from the keys and binds the values to it. A QVariantMap is sorted by key
// and both loops walk it in that order, so the placeholders and values correspond. InstalNr 1 and
// Naam Een give ("InstalNr", "Naam") VALUES (?, ?), with 1 bound first. An empty map gives empty
// parentheses, which SQLite refuses.
bool OldDatabase::insert(const QString& table, const QVariantMap& values)
{
    QStringList names;
    for (auto it = values.begin(); it != values.end(); ++it)
        names << QStringLiteral("\"%1\"").arg(it.key());
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    const QString sql =
        QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
            .arg(table, names.join(QStringLiteral(", ")),
                 QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    // SQLite looks up the table and columns while preparing, so an unknown name already fails
    // here, before a value is bound.
    if (!q.prepare(sql)) {
        m_error = q.lastError().text();
        return false;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        m_error = q.lastError().text();
        return false;
    }
    return true;
}

// Only builds the row; the caller passes it to insert(). The list holds the columns common to the
// three layouts, and the version adds the rest. A column that the layout lacks would make the
// insert fail.
QVariantMap OldDatabase::installation(int instalNr, const QString& name, bool modem) const
{
    QVariantMap row{{"InstalNr", instalNr},
                    {"Naam", name},
                    {"Baudrate", "57600"},
                    {"Cnf_opgehaald", 1},
                    {"Commentaar", "commentaar"},
                    {"Connect_to_sys_nr", 2},
                    {"Contactpersoon", "J. Jansen"},
                    {"Brix_type", "QM8A"},
                    {"Hoogste_lan_adress", 3},
                    {"Initialisatiestring", "ATZ"},
                    {"Kenmerken", "kenmerk"},
                    {"Lengtebits", 8},
                    {"SorvanePoort", "2"},
                    {"SorvaneVersie", "1.1"},
                    {"SorvaneWachtwoord", "geheim"},
                    {"Modemnummer", "0201234567"},
                    {"Pariteit", "N"},
                    {"PlaatsNaam", "Utrecht"},
                    {"Postcode", "3511 AA"},
                    {"Stopbits", 1},
                    {"StraatNaam", "Stationsplein 1"},
                    {"SubTypeQM7B", "B"},
                    {"Telefoonnummer", "0307654321"},
                    {"Tot_cnf", "KL01RP02"},
                    {"TypeModemKiezer", "Geen"},
                    {"UserModemBaudrate", "AT%B"},
                    {"UserModemConnect", "ATD"},
                    {"UserModemHangUp", "ATH"},
                    {"UserModemSetInTextMode", "ATV1"},
                    {"UserModemToCommandMode", "+++"},
                    {"Versie", "5.00"},
                    {"Wachtwoord", "1234"}};
    // Texts starting with V1. also sort before V2.20, so V1.x, V2.00 and V2.10 get this column.
    // The layout of V2.20 does not have it.
    if (m_version.startsWith(QLatin1String("V1.")) || m_version < QLatin1String("V2.20"))
        row.insert("Modem_aanwezig", modem);
    if (!m_version.startsWith(QLatin1String("V1.")))
        row.insert("Email", "info@example.nl");
    // In V2.20 the modem flag goes into SoortVerbinding instead: true gives 1, false gives 0.
    if (m_version == QLatin1String("V2.20")) {
        row.insert("BrixQM6AEersteSubsysNr", 4);
        row.insert("BrixQM6AMaxAantalSubsys", 5);
        row.insert("SoortVerbinding", modem ? 1 : 0);
    }
    return row;
}
