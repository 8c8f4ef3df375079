/*
 * Describes the database layout as data and turns it into a working database. Two functions list
 * the tables and the views; from these the constructor derives a source for each, with its columns
 * and, for some, the table and key to write by. prepare() ties the steps together: it looks
 * whether the database is empty, then has create() build the layout in one transaction or
 * matches() probe what is there. Both work from the same lists, so a change to a list alters what
 * is created and also what is demanded of an existing database.
 */
#include "datastore/Schema.h"

#include "datastore/Connection.h"
#include "datastore/DataSource.h"
#include "platform/StringTable.h"

#include <QSqlDriver>
#include <QSqlError>

namespace datastore {
namespace {

using T = ColumnType;

// The order of the columns counts twice: CREATE TABLE lists them so, and the start rows given with
// some tables bind their values to them by position. Views pick columns by their exact spelling
// here. No foreign keys are generated; tables are linked just by the ids they share.
QList<TableDef> tableDefinitions()
{
    QList<TableDef> t;
    // Columns in the order of the converter, which copies them one by one.
    t.append({QStringLiteral("Installaties"),
              {{"Baudrate", T::Text},
               {"Cnf_opgehaald", T::Int},
               {"Commentaar", T::Text},
               {"Connect_to_sys_nr", T::Int},
               {"Contactpersoon", T::Text},
               {"Email", T::Text},
               {"Brix_type", T::Text},
               {"Hoogste_lan_adress", T::Int},
               {"Initialisatiestring", T::Text},
               {"InstalNr", T::Int},
               {"Kenmerken", T::Text},
               {"Lengtebits", T::Int},
               {"SorvanePoort", T::Text},
               {"SorvaneVersie", T::Text},
               {"SorvaneWachtwoord", T::Text},
               {"Modemnummer", T::Text},
               {"Naam", T::Text},
               {"Pariteit", T::Text},
               {"PlaatsNaam", T::Text},
               {"Postcode", T::Text},
               {"Stopbits", T::Int},
               {"StraatNaam", T::Text},
               {"SubTypeQM7B", T::Text},
               {"Telefoonnummer", T::Text},
               {"Tot_cnf", T::Text},
               {"TypeModemKiezer", T::Text},
               {"UserModemBaudrate", T::Text},
               {"UserModemConnect", T::Text},
               {"UserModemHangUp", T::Text},
               {"UserModemSetInTextMode", T::Text},
               {"UserModemToCommandMode", T::Text},
               {"Versie", T::Text},
               {"Wachtwoord", T::Text},
               {"BrixQM6AEersteSubsysNr", T::Int},
               {"BrixQM6AMaxAantalSubsys", T::Int},
               {"SoortVerbinding", T::Byte},
               {"ModemType", T::Text}},
              {"InstalNr"},
              {},
              {},
              {}});
    // SubsysID is handed out by the database and is what Subgroepen refers to; InstalNr refers to
    // Installaties. The views join along these two columns.
    t.append({QStringLiteral("Subsystems"),
              {{"SubsysID", T::Counter},
               {"InstalNr", T::Int},
               {"SubsysNr", T::Int},
               {"SubsysNaam", T::Text},
               {"Brix_type", T::Text},
               {"Aantal_QM8B", T::Int},
               {"Subsys_versie", T::Text},
               {"Iden_nr", T::Long},
               {"Regelcycli_per_sec", T::Text},
               {"Taal", T::Text},
               {"Vrije_ram", T::Text},
               {"Vrije_eeprom", T::Text},
               {"Aantal_startups", T::Long},
               {"Modem_aanwezig", T::Bool},
               {"Projectnr", T::Text},
               {"Configuratie_status", T::Byte},
               {"Subsys_cnf", T::Text},
               {"Lan_type", T::Text}},
              {"SubsysID"},
              {{"InstalNr", "SubsysNr"}},
              {},
              {}});
    // SubsysID is a Long here because it repeats an id given out in Subsystems. A Counter would
    // get numbers of its own and put a second PRIMARY KEY into the table's SQL.
    t.append({QStringLiteral("Subgroepen"),
              {{"SubGroepID", T::Counter},
               {"SubsysID", T::Long},
               {"SubGroepVlmID", T::Text},
               {"SubGroepNaam", T::Text},
               {"SubGroepType", T::Text},
               {"SubGroepVersie", T::Text},
               {"SubGroepLaatsteFunctie", T::Int}},
              {"SubGroepID"},
              {{"SubsysID", "SubGroepVlmID"}},
              {},
              {}});
    t.append({QStringLiteral("Functies"),
              {{"FunID", T::Counter},
               {"SubGroepID", T::Long},
               {"FunctieNr", T::Int},
               {"Koptekst_l", T::Text},
               {"Koptekst_r", T::Text},
               {"Omschrijving", T::Text},
               {"Eeprom_omsch", T::Bool},
               {"Invoer_3", T::Text},
               {"Eeprom_inv_3", T::Bool},
               {"Eeprom_blok_3", T::Bool},
               {"Invoer_4", T::Text},
               {"Eeprom_inv_4", T::Bool},
               {"Eeprom_blok_4", T::Bool},
               {"Ingfun_3", T::Text},
               {"Ingfun_4", T::Text},
               {"Veranderd", T::Byte}},
              {"FunID"},
              {{"SubGroepID", "FunctieNr"}},
              {},
              {}});
    // FunID is counted separately from the FunID of Functies, so equal numbers do not mean the
    // same function. SubGroepID and FunctieNr are the columns both tables have for that.
    t.append({QStringLiteral("FunctiesGebruikersOmsch"),
              {{"FunID", T::Counter},
               {"SubGroepID", T::Long},
               {"FunctieNr", T::Int},
               {"GebruikersOmsch_3", T::Text},
               {"GebruikersOmsch_4", T::Text}},
              {"FunID"},
              {},
              {{"SubGroepID", "FunctieNr"}},
              {}});
    // The space in the name means that SQL has to quote it; objectName() turns it into an
    // underscore in the names it builds. HisAlDatumTijd is plain Text and HisAlUnixTijd a Long, so
    // neither gets the database's date type.
    t.append({QStringLiteral("Historische Alarmen"),
              {{"HisAlarmID", T::Counter},
               {"InstalNr", T::Int},
               {"HisAlDatumTijd", T::Text},
               {"HisAlUnixTijd", T::Long},
               {"HisAlFunctie", T::Text},
               {"HisAlOmschijving", T::Text},
               {"HisAlFlank", T::Text},
               {"HisAlPrio", T::Long},
               {"HisAlSubsysNr", T::Long}},
              {"HisAlarmID"},
              {},
              {{"InstalNr", "HisAlUnixTijd", "HisAlFunctie", "HisAlSubsysNr", "HisAlFlank"}},
              {}});
    // The closing true sets reusableIds: on SQLite PlotID becomes INTEGER PRIMARY KEY without
    // AUTOINCREMENT, so the highest id can be given out again once its row is deleted. Code that
    // keeps a PlotID must not expect it to mean the same row after a delete.
    t.append({QStringLiteral("Plots"),
              {{"PlotID", T::Counter},
               {"InstalNr", T::Int},
               {"SubSysNr", T::Long},
               {"Functie", T::Text},
               {"Tijdstip", T::Date},
               {"Waarde", T::Single}},
              {"PlotID"},
              {},
              {{"InstalNr", "Tijdstip"}},
              {},
              true});
    t.append({QStringLiteral("Alarmen"),
              {{"OntvangenAlarmID", T::Counter},
               {"SubsysID", T::Long},
               {"AlBrixorDatumTijd", T::Date},
               {"AlOntvangstDatumTijd", T::Date},
               {"AlFunctie", T::Text},
               {"AlOmschijving", T::Text},
               {"AlFlank", T::Text},
               {"AlPrio", T::Long},
               {"AlBevestiging", T::Bool},
               {"AlBevestDatumTijd", T::Date},
               {"AlDirectGeprint", T::Bool},
               {"AlUitgemeld", T::Bool},
               {"AlUitmeldDatumTijd", T::Date}},
              {"OntvangenAlarmID"},
              {},
              {},
              {}});
    // SoortPeriode holds a number from AgendaSoortPeriode, whose text AgendaQuery looks up. No
    // constraint ties the two, so a number without an entry there can be stored.
    t.append({QStringLiteral("Vorozi"),
              {{"AgendaID", T::Counter},
               {"InstalNr", T::Int},
               {"Datum", T::Date},
               {"Tijdstip", T::Date},
               {"WerkTijdstip", T::Date},
               {"Sleutel", T::Long},
               {"Herhalingen", T::Int},
               {"SoortPeriode", T::Int},
               {"Periode", T::Int},
               {"DagVanDeMaand", T::Int},
               {"AfdrukkenActief", T::Bool},
               {"TijdGelijkZetten", T::Bool},
               {"RamplottersOphalen", T::Text},
               {"FunctieOphalen", T::Text},
               {"FunctieWegschrijven", T::Text},
               {"VrijeFunctiePaginaOphalen", T::Text},
               {"Actief", T::Bool},
               {"RedenInactief", T::Text}},
              {"AgendaID"},
              {},
              {},
              {}});
    // The kinds the scheduler knows; the agenda dialog lists them by position.
    t.append({QStringLiteral("AgendaSoortPeriode"),
              {{"SoortPeriode", T::Int}, {"SoortPeriodeTekst", T::Text}},
              {"SoortPeriode"},
              {},
              {},
              {{0, "Eenmalig"},
               {1, "Seconden"},
               {2, "Minuten"},
               {3, "Uren"},
               {4, "Dagen"},
               {5, "Weken"},
               {6, "Maanden"},
               {7, "Jaren"},
               {8, "Zelflerend"}}});
    t.append({QStringLiteral("VrijeFunNaam"),
              {{"VrijeFunNaamID", T::Counter},
               {"InstalNr", T::Int},
               {"VrijeFunNaam", T::Text},
               {"IDGevonden", T::Bool}},
              {"VrijeFunNaamID"},
              {},
              {{"InstalNr"}},
              {}});
    t.append({QStringLiteral("VrijeFuncties"),
              {{"VrijeFunID", T::Counter},
               {"VrijeFunNaamID", T::Long},
               {"VrijeFunVolgNr", T::Int},
               {"VrijeFunctie", T::Text}},
              {"VrijeFunID"},
              {},
              {{"VrijeFunNaamID", "VrijeFunVolgNr"}},
              {}});
    // Without a primary key the table gets no PRIMARY KEY clause, and its source has neither a
    // write table nor a key.
    t.append({QStringLiteral("VrijeFunctiesLib"),
              {{"Naam", T::Text},
               {"BrixrType", T::Text},
               {"SubGrpType", T::Text},
               {"Functie", T::Text},
               {"VolgNr", T::Long}},
              {},
              {},
              {{"BrixrType", "SubGrpType"}},
              {}});
    // A key of two columns: each gets NOT NULL, and a PRIMARY KEY clause names both. Its source
    // gets no write table, as that takes a key of exactly one column.
    t.append({QStringLiteral("KoptekstenQM7B"),
              {{"FunctieID", T::Text},
               {"SubType", T::Text},
               {"Koptekst_l", T::Text},
               {"Koptekst_r", T::Text}},
              {"FunctieID", "SubType"},
              {},
              {},
              {}});
    // The start row carries the version that matches() compares, so changing kVersion makes that
    // check turn away databases created before the change. The id is a Long and not a Counter, as
    // the row fixes its value.
    t.append({QStringLiteral("OveltSysParameter"),
              {{"OveltParamID", T::Long}, {"ParamTekst", T::Text}, {"ParamOmschrijving", T::Text}},
              {"OveltParamID"},
              {},
              {},
              {{Schema::kVersionParamId, Schema::kVersion, "Versie van de database-indeling"}}});
    return t;
}

// Each view gives its picked columns, the FROM text with names in brackets and, for some, the base
// table and key to write by. The order of the picks is the order of the view's columns.
QList<ViewDef> viewDefinitions()
{
    // %1 takes the table that holds SubGroepID, already in brackets. With [Functies] the first
    // condition reads [Subgroepen].[SubGroepID] = [Functies].[SubGroepID]. Being inner joins, they
    // drop a row whose subgroup, subsystem or installation is missing.
    const QString functionJoins = QStringLiteral(
        " INNER JOIN [Subgroepen] ON [Subgroepen].[SubGroepID] = %1.[SubGroepID]"
        " INNER JOIN [Subsystems] ON [Subsystems].[SubsysID] = [Subgroepen].[SubsysID]"
        " INNER JOIN [Installaties] ON [Installaties].[InstalNr] = [Subsystems].[InstalNr]");
    QList<ViewDef> v;
    // The columns come from four tables, but Functies and FunID are named as the table and key to
    // write by. FunID is among the picks, so a row read here carries that key.
    v.append({QStringLiteral("FunctiesQuery"),
              {{"Subsystems", "InstalNr"},
               {"Subsystems", "SubsysNr"},
               {"Subgroepen", "SubGroepVlmID"},
               {"Functies", "FunctieNr"},
               {"Functies", "Koptekst_l"},
               {"Functies", "Koptekst_r"},
               {"Functies", "Omschrijving"},
               {"Functies", "Invoer_3"},
               {"Functies", "Invoer_4"},
               {"Functies", "Ingfun_3"},
               {"Functies", "Ingfun_4"},
               {"Installaties", "Brix_type"},
               {"Installaties", "Versie"},
               {"Installaties", "Hoogste_lan_adress"},
               {"Functies", "Veranderd"},
               {"Installaties", "Naam"},
               {"Subgroepen", "SubGroepNaam"},
               {"Subsystems", "SubsysNaam"},
               {"Functies", "FunID"}},
              QStringLiteral("[Functies]") + functionJoins.arg(QStringLiteral("[Functies]")),
              QStringLiteral("Functies"),
              QStringLiteral("FunID")});
    v.append({QStringLiteral("FunctiesGebruikersOmschQuery"),
              {{"Subsystems", "InstalNr"},
               {"Subsystems", "SubsysNr"},
               {"Subgroepen", "SubGroepVlmID"},
               {"FunctiesGebruikersOmsch", "FunctieNr"},
               {"Subsystems", "SubsysNaam"},
               {"Subgroepen", "SubGroepNaam"},
               {"FunctiesGebruikersOmsch", "GebruikersOmsch_3"},
               {"FunctiesGebruikersOmsch", "GebruikersOmsch_4"},
               {"FunctiesGebruikersOmsch", "SubGroepID"},
               {"FunctiesGebruikersOmsch", "FunID"}},
              QStringLiteral("[FunctiesGebruikersOmsch]") +
                  functionJoins.arg(QStringLiteral("[FunctiesGebruikersOmsch]")),
              QStringLiteral("FunctiesGebruikersOmsch"),
              QStringLiteral("FunID")});
    // The joins are spelled out because functionJoins brings in Subgroepen, which is the starting
    // table here. The two empty strings leave the view's source without a write table and key.
    v.append(
        {QStringLiteral("SubGrpQuery"),
         {{"Subsystems", "InstalNr"},
          {"Subsystems", "SubsysNr"},
          {"Subgroepen", "SubGroepVlmID"},
          {"Installaties", "Brix_type"},
          {"Installaties", "Versie"},
          {"Installaties", "Hoogste_lan_adress"},
          {"Installaties", "Naam"},
          {"Subgroepen", "SubGroepLaatsteFunctie"},
          {"Subgroepen", "SubGroepNaam"},
          {"Subgroepen", "SubGroepType"},
          {"Subgroepen", "SubGroepVersie"},
          {"Subgroepen", "SubGroepID"},
          {"Subsystems", "SubsysID"}},
         QStringLiteral(
             "[Subgroepen]"
             " INNER JOIN [Subsystems] ON [Subsystems].[SubsysID] = [Subgroepen].[SubsysID]"
             " INNER JOIN [Installaties] ON [Installaties].[InstalNr] = [Subsystems].[InstalNr]"),
         QString(),
         QString()});
    // One row per subgroup; a subsystem without subgroups and an installation without
    // subsystems still give one row, with NULL in the missing columns.
    v.append({QStringLiteral("tree_opbouw"),
              {{"Installaties", "Brix_type"},
               {"Installaties", "InstalNr"},
               {"Installaties", "Naam"},
               {"Subgroepen", "SubGroepVlmID"},
               {"Subgroepen", "SubGroepNaam"},
               {"Subsystems", "SubsysNaam"},
               {"Subsystems", "SubsysNr"},
               {"Installaties", "Versie"},
               {"Subgroepen", "SubGroepType"}},
              QStringLiteral(
                  "[Installaties]"
                  " LEFT JOIN [Subsystems] ON [Subsystems].[InstalNr] = [Installaties].[InstalNr]"
                  " LEFT JOIN [Subgroepen] ON [Subgroepen].[SubsysID] = [Subsystems].[SubsysID]"),
              QString(),
              QString()});
    v.append({QStringLiteral("KoptekstenQM7BQuery"),
              {{"KoptekstenQM7B", "FunctieID"},
               {"KoptekstenQM7B", "SubType"},
               {"KoptekstenQM7B", "Koptekst_l"},
               {"KoptekstenQM7B", "Koptekst_r"}},
              QStringLiteral("[KoptekstenQM7B]"),
              QString(),
              QString()});
    v.append({QStringLiteral("PlotsQuery"),
              {{"Plots", "Tijdstip"},
               {"Plots", "InstalNr"},
               {"Plots", "Functie"},
               {"Plots", "Waarde"},
               {"Plots", "SubSysNr"},
               {"Plots", "PlotID"}},
              QStringLiteral("[Plots]"),
              QStringLiteral("Plots"),
              QStringLiteral("PlotID")});
    // An entry whose InstalNr has no installation is left out by the inner join. One whose
    // SoortPeriode is, say, 9 stays, with NULL as SoortPeriodeTekst: the kinds created with the
    // database end at 8, and they are joined with LEFT.
    v.append({QStringLiteral("AgendaQuery"),
              {{"Vorozi", "AgendaID"},
               {"Vorozi", "InstalNr"},
               {"Vorozi", "Datum"},
               {"Installaties", "Naam"},
               {"Vorozi", "SoortPeriode"},
               {"Vorozi", "Periode"},
               {"Vorozi", "Actief"},
               {"AgendaSoortPeriode", "SoortPeriodeTekst"},
               {"Vorozi", "RamplottersOphalen"},
               {"Vorozi", "VrijeFunctiePaginaOphalen"},
               {"Vorozi", "RedenInactief"}},
              QStringLiteral(
                  "[Vorozi]"
                  " INNER JOIN [Installaties] ON [Installaties].[InstalNr] = [Vorozi].[InstalNr]"
                  " LEFT JOIN [AgendaSoortPeriode] ON [AgendaSoortPeriode].[SoortPeriode] = "
                  "[Vorozi].[SoortPeriode]"),
              QString(),
              QString()});
    return v;
}

QString typeSql(ColumnType type, Dialect dialect, bool reusableIds)
{
    const bool pg = dialect == Dialect::PostgreSQL;
    switch (type) {
    case T::Counter:
        // BY DEFAULT lets an insert bring its own id, which ALWAYS would refuse; counterTrigger()
        // then moves the sequence along. On both databases PRIMARY KEY is part of the type text,
        // so createStatements() adds no clause for it.
        if (pg)
            return QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        // AUTOINCREMENT: an id once given is never given again, even after its row is gone.
        return reusableIds ? QStringLiteral("INTEGER PRIMARY KEY")
                           : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case T::Long:
    case T::Int:
        return QStringLiteral("INTEGER");
    // SMALLINT reaches from -32768 to 32767 and SQLite's INTEGER further still, so the range of a
    // byte is held by the CHECK that createStatements() adds.
    case T::Byte:
        return pg ? QStringLiteral("SMALLINT") : QStringLiteral("INTEGER");
    case T::Bool:
        return QStringLiteral("BOOLEAN");
    case T::Single:
        return QStringLiteral("REAL");
    case T::Date:
        return pg ? QStringLiteral("TIMESTAMP(0)") : QStringLiteral("TEXT");
    case T::Text:
        // Texts compare and sort by character code on both databases, as SQLite does.
        return pg ? QStringLiteral("TEXT COLLATE \"C\"") : QStringLiteral("TEXT");
    }
    return QString();
}

QString nameList(const QStringList& names, const SqlDialect& d)
{
    QStringList quoted;
    for (const QString& n : names)
        quoted << d.quote(n);
    return quoted.join(QStringLiteral(", "));
}

// Historische Alarmen with HisAlarmID and _counter gives Historische_Alarmen_HisAlarmID_counter.
// The table's name in front keeps the names of different tables apart. PostgreSQL cuts names to 63
// bytes, so two long ones have to differ before that.
QString objectName(const QString& table, const QStringList& columns, const char* suffix)
{
    QString name =
        table + QLatin1Char('_') + columns.join(QLatin1Char('_')) + QLatin1String(suffix);
    return name.replace(QLatin1Char(' '), QLatin1Char('_'));
}

// PostgreSQL hands out ids from a sequence that an explicit id (a converted row) does not
// move on; this moves it past such an id, so the next row without an id gets a free one.
QStringList counterTrigger(const TableDef& t, const Column& key, const SqlDialect& d)
{
    const QString fn = d.quote(objectName(t.name, {key.name}, "_counter"));
    // pg_get_serial_sequence() parses its first argument as an identifier, so the table goes in
    // quoted, and inside a string literal an apostrophe has to be doubled. The second argument is
    // taken as it stands, without case folding, and is given in lower case.
    QString tableLiteral = d.quote(t.name);
    tableLiteral.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString seq = QStringLiteral("pg_get_serial_sequence('%1', '%2')::regclass")
                            .arg(tableLiteral, key.name.toLower());
    // pg_sequence_last_value() is NULL before the first use, hence the COALESCE. With the sequence
    // at 5, a row with id 12 sets it to 12 and the next id is 13; a row with id 3 changes nothing,
    // and neither does an id that the sequence itself gave, as it is not above the last value. The
    // result of an AFTER row trigger is ignored, so NULL will do.
    return {
        QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $body$\n"
                       "BEGIN\n"
                       "  IF NEW.%2 > COALESCE(pg_sequence_last_value(%3), 0) THEN\n"
                       "    PERFORM setval(%3, NEW.%2);\n"
                       "  END IF;\n"
                       "  RETURN NULL;\n"
                       "END $body$")
            .arg(fn, d.quote(key.name), seq),
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION %1()")
            .arg(fn, d.quote(t.name))};
}

bool isVersionRow(const TableDef& t, const QVariantList& row)
{
    return t.name == QLatin1String("OveltSysParameter") && !row.isEmpty() &&
           row.first().toInt() == Schema::kVersionParamId;
}

} // namespace

const Column* Source::column(const QString& name) const
{
    for (const Column& c : columns) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

const Schema& Schema::instance()
{
    static const Schema schema;
    return schema;
}

Schema::Schema() : m_tables(tableDefinitions()), m_views(viewDefinitions())
{
    for (const TableDef& t : m_tables) {
        Source s{t.name, t.columns, QString(), QString(), false, true};
        // Only a key of one column gives a write table. It has to name a column of the table:
        // column() gives null for another name, and its result is dereferenced here.
        if (t.primaryKey.size() == 1) {
            s.writeTable = t.name;
            s.key = t.primaryKey.first();
            s.counterKey = s.column(s.key)->type == T::Counter;
        }
        m_sources.append(s);
    }
    for (const ViewDef& v : m_views) {
        Source s{v.name, {}, v.baseTable, v.key, false, false};
        for (const auto& [table, column] : v.picks) {
            const TableDef* t = this->table(table);
            Q_ASSERT(t);
            for (const Column& c : t->columns) {
                // A view's column does not number rows by itself, so a Counter such as FunID is
                // passed on as a Long. The comparison is exact, while table() and source() ignore
                // case.
                if (c.name == column)
                    s.columns.append({c.name, c.type == T::Counter ? T::Long : c.type});
            }
        }
        // A pick whose column is not in its table adds nothing, which makes the count too small.
        // The check runs in builds with assertions only.
        Q_ASSERT(s.columns.size() == v.picks.size());
        m_sources.append(s);
    }
}

const TableDef* Schema::table(const QString& name) const
{
    for (const TableDef& t : m_tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

const Source* Schema::source(const QString& name) const
{
    for (const Source& s : m_sources) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

// The statements have to run in this order: each table comes before its indexes and its trigger,
// and the views come last, since they select from several tables.
QStringList Schema::createStatements(const SqlDialect& d) const
{
    const bool pg = d.kind() == Dialect::PostgreSQL;
    QStringList out;
    for (const TableDef& t : m_tables) {
        QStringList parts;
        const Column* counter = nullptr;
        for (const Column& c : t.columns) {
            QString part =
                d.quote(c.name) + QLatin1Char(' ') + typeSql(c.type, d.kind(), t.reusableIds);
            // A CHECK lets NULL through, so the column takes 0 to 255 or no value at all; 256 is
            // refused.
            if (c.type == T::Byte)
                part += QStringLiteral(" CHECK (%1 BETWEEN 0 AND 255)").arg(d.quote(c.name));
            // SQLite accepts NULL in a text primary key unless told otherwise; PostgreSQL does
            // not.
            if (t.primaryKey.contains(c.name) && c.type != T::Counter)
                part += QStringLiteral(" NOT NULL");
            if (c.type == T::Counter)
                counter = &c;
            parts << part;
        }
        // A Counter has brought its PRIMARY KEY along, and a table can have just one.
        if (!counter && !t.primaryKey.isEmpty())
            parts << QStringLiteral("PRIMARY KEY (%1)").arg(nameList(t.primaryKey, d));
        for (const QStringList& u : t.unique)
            parts << QStringLiteral("UNIQUE (%1)").arg(nameList(u, d));
        out << QStringLiteral("CREATE TABLE %1 (%2)")
                   .arg(d.quote(t.name), parts.join(QStringLiteral(", ")));
        for (const QStringList& ix : t.indexes) {
            out << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                       .arg(d.quote(objectName(t.name, ix, "")), d.quote(t.name), nameList(ix, d));
        }
        // SQLite needs no trigger, as its ids go on from the highest one, explicit ids included.
        if (pg && counter)
            out << counterTrigger(t, *counter, d);
    }
    for (const ViewDef& v : m_views) {
        QStringList picks;
        for (const auto& [table, column] : v.picks)
            picks << QStringLiteral("[%1].[%2] AS [%2]").arg(table, column);
        // The text is written with bracketed names, and translate() puts it into the dialect. AS
        // gives each view column its bare name, by which matches() asks for it.
        out << d.translate(QStringLiteral("CREATE VIEW [%1] AS SELECT %2 FROM %3")
                               .arg(v.name, picks.join(QStringLiteral(", ")), v.from));
    }
    return out;
}

// False with why set if the catalogue cannot be read; empty is then left as it was. Views count as
// well as tables, so a database that holds just a view is not empty.
bool Schema::isEmpty(Connection& conn, bool* empty, QString* why) const
{
    // Reading the catalogue also tells a file that is no database, or one locked by another
    // program, from an empty one.
    QSqlQuery q = conn.query();
    QString sql;
    // The filter leaves out SQLite's own tables, such as the sqlite_sequence that AUTOINCREMENT
    // brings with it.
    if (conn.database().driverName() == QLatin1String("QSQLITE"))
        sql = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite%'");
    else if (conn.dialect().kind() == Dialect::PostgreSQL)
        sql = QStringLiteral(
            "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema()");
    if (sql.isEmpty()) {
        const QStringList names =
            conn.database().tables(QSql::Tables) + conn.database().tables(QSql::Views);
        *empty = std::none_of(names.begin(), names.end(), [](const QString& n) {
            return !n.startsWith(QLatin1String("sqlite_"));
        });
        return true;
    }
    if (!conn.exec(q, sql) || !q.next()) {
        *why = platform::FormatString(
            DataSource::kCannotOpen,
            {conn.source()->description(), conn.source()->scrub(q.lastError().text())});
        return false;
    }
    *empty = q.value(0).toLongLong() == 0;
    return true;
}

// Probes the tables and views by name and column alone: types, keys and indexes are not compared,
// and additional columns go unnoticed. It stops at the first difference and names it in why.
bool Schema::matches(Connection& conn, QString* why, VersionRow versionRow) const
{
    const auto differs = [&](const QString& detail) {
        *why = platform::FormatString(DataSource::kOtherLayout,
                                      {conn.source()->description(), detail});
        return false;
    };
    QSqlQuery q = conn.query();
    for (const Source& s : m_sources) {
        QStringList cols;
        for (const Column& c : s.columns)
            cols << c.name;
        // WHERE 1 = 0 yields no rows, but the database still has to resolve each name, so a
        // missing table, view or column makes the statement fail without any data being read.
        const QString probe =
            QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0")
                .arg(nameList(cols, conn.dialect()), conn.dialect().quote(s.name));
        if (!q.exec(probe))
            return differs(platform::FormatString(DataSource::kMissingObject, {s.name}));
    }
    q.finish();
    if (versionRow == VersionRow::LeftToCaller)
        return true;
    if (!conn.exec(
            q,
            QStringLiteral("SELECT [ParamTekst] FROM [OveltSysParameter] WHERE [OveltParamID] = ?"),
            {kVersionParamId}))
        return differs(platform::FormatString(DataSource::kMissingObject,
                                              {QStringLiteral("OveltSysParameter")}));
    // A missing row leaves a null text, which is then compared and reported like the version of
    // another layout.
    const QString version = q.next() ? q.value(0).toString() : QString();
    if (version != QLatin1String(kVersion))
        return differs(platform::FormatString(DataSource::kOtherVersion, {version, kVersion}));
    return true;
}

// Everything runs in one transaction, which on SQLite and PostgreSQL covers CREATE statements too:
// a failure midway leaves none of the tables behind.
bool Schema::create(Connection& conn, QString* why, VersionRow versionRow) const
{
    QSqlDatabase db = conn.database();
    QSqlQuery q = conn.query();
    // The text was fetched before the call, so finish() and rollback() cannot replace it. finish()
    // comes first so that no open statement stands in the way of the rollback.
    const auto failed = [&](const QString& text) {
        q.finish();
        db.rollback();
        *why = platform::FormatString(DataSource::kCannotCreate,
                                      {conn.source()->description(), conn.source()->scrub(text)});
        return false;
    };
    // SQLite: take the write lock at once, so two programs starting together cannot both
    // find the file empty.
    if (db.driverName() == QLatin1String("QSQLITE")) {
        // Sent as a statement because Qt's transaction() issues a plain BEGIN on SQLite, which
        // takes the write lock at the first write and not before. The commit() at the end closes
        // it just the same.
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return failed(q.lastError().text());
    } else if (!db.transaction()) {
        return failed(db.lastError().text());
    }
    // Another program may have created it between the look and the lock.
    bool empty = false;
    if (!isEmpty(conn, &empty, why)) {
        db.rollback();
        return false;
    }
    // What the other program made is checked after this transaction is given up: a layout that
    // fits is accepted, and another one is reported through why.
    if (!empty) {
        q.finish();
        db.rollback();
        return matches(conn, why, versionRow);
    }
    for (const QString& sql : createStatements(conn.dialect())) {
        if (!q.exec(sql))
            return failed(q.lastError().text());
    }
    for (const TableDef& t : m_tables) {
        if (t.rows.isEmpty())
            continue;
        QStringList cols;
        for (const Column& c : t.columns)
            cols << c.name;
        // One question mark per column, so two for AgendaSoortPeriode. A start row must therefore
        // give a value for each column of its table.
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(conn.dialect().quote(t.name), nameList(cols, conn.dialect()),
                     QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        if (!q.prepare(insert))
            return failed(q.lastError().text());
        for (const QVariantList& row : t.rows) {
            if (versionRow == VersionRow::LeftToCaller && isVersionRow(t, row))
                continue;
            // addBindValue() fills the placeholders from left to right and begins at the first one
            // again after exec(), so the statement prepared once serves all rows of the table.
            for (const QVariant& v : row)
                q.addBindValue(v);
            if (!q.exec())
                return failed(q.lastError().text());
        }
    }
    q.finish();
    if (!db.commit())
        return failed(db.lastError().text());
    return true;
}

// created becomes true only after create() has succeeded; on a failure or a mismatch it stays
// false and why is set. Nothing is locked between the look here and create(), which is why
// create() looks again.
bool Schema::prepare(Connection& conn, bool* created, QString* why, VersionRow versionRow) const
{
    *created = false;
    bool empty = false;
    if (!isEmpty(conn, &empty, why))
        return false;
    if (!empty)
        return matches(conn, why, versionRow);
    if (!create(conn, why, versionRow))
        return false;
    *created = true;
    return true;
}

} // namespace datastore
