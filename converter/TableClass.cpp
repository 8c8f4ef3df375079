/*
 * Describes the tables on both sides of a conversion as named lists of typed columns. The target
 * classes and the unchanged source classes are derived from the current schema, and so are the
 * V2.20 installations and the older agenda, with trailing columns cut off; only the installation
 * layouts up to V2.10 are written out. The registry is filled once, on first use, and is read-only
 * after that. A column's position in its list is also its position in the SELECT of SourceRows,
 * which is how RowPlan finds its value.
 */
#include "converter/TableClass.h"

namespace converter {
namespace {

using datastore::Column;
using T = datastore::ColumnType;

// The current layout of a table as its class binds it: an id is a Long like any other column,
// since the converter writes it itself.
QList<Column> currentColumns(const QString& table)
{
    // An unknown table stops a debug build at the assertion. Otherwise the class gets no columns,
    // and its keyColumn() is then empty.
    const datastore::Source* source = datastore::Schema::instance().source(table);
    Q_ASSERT_X(source, "currentColumns", qPrintable(table));
    QList<Column> columns;
    if (!source)
        return columns;
    for (const Column& c : source->columns)
        columns.append({c.name, c.type == T::Counter ? T::Long : c.type});
    return columns;
}

QList<Column> withoutLast(QList<Column> columns, int count)
{
    // Cuts by position, not by name, so it is right only while the newer columns stand last in the
    // current schema. A column added at the end there shifts what is cut, and count must then be
    // adapted. count may not exceed the number of columns.
    columns.resize(columns.size() - count);
    return columns;
}

// [Installaties] of V1.20 to V1.41: alphabetical, with Modem_aanwezig where V2.20 has the
// connection kind; no Email.
QList<Column> installationsV141()
{
    // Each name has to exist in the older table, because SourceRows::open() refuses a table that
    // lacks one of them. That includes Commentaar and the UserModem columns, which are read
    // although RowPlan::installations() leaves them unset.
    return {{"Baudrate", T::Text},
            {"Cnf_opgehaald", T::Int},
            {"Commentaar", T::Text},
            {"Connect_to_sys_nr", T::Int},
            {"Contactpersoon", T::Text},
            {"Brix_type", T::Text},
            {"Hoogste_lan_adress", T::Int},
            {"Initialisatiestring", T::Text},
            {"InstalNr", T::Int},
            {"Kenmerken", T::Text},
            {"Lengtebits", T::Int},
            {"SorvanePoort", T::Text},
            {"SorvaneVersie", T::Text},
            {"SorvaneWachtwoord", T::Text},
            {"Modem_aanwezig", T::Bool},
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
            {"Wachtwoord", T::Text}};
}

// [Installaties] of V2.00 and V2.10: in the order of the installation form, with Email.
QList<Column> installationsV210()
{
    // The 33 columns of the V1.41 list in another order, plus Email. InstalNr is at position 0
    // here and at 8 there, so a position found in one class must not be used with another.
    return {{"InstalNr", T::Int},
            {"Naam", T::Text},
            {"StraatNaam", T::Text},
            {"Postcode", T::Text},
            {"Telefoonnummer", T::Text},
            {"PlaatsNaam", T::Text},
            {"Contactpersoon", T::Text},
            {"Email", T::Text},
            {"Brix_type", T::Text},
            {"Versie", T::Text},
            {"Baudrate", T::Text},
            {"Pariteit", T::Text},
            {"Stopbits", T::Int},
            {"Lengtebits", T::Int},
            {"Modem_aanwezig", T::Bool},
            {"Modemnummer", T::Text},
            {"Initialisatiestring", T::Text},
            {"Wachtwoord", T::Text},
            {"TypeModemKiezer", T::Text},
            {"SorvanePoort", T::Text},
            {"SorvaneWachtwoord", T::Text},
            {"SorvaneVersie", T::Text},
            {"Tot_cnf", T::Text},
            {"Connect_to_sys_nr", T::Int},
            {"Hoogste_lan_adress", T::Int},
            {"Cnf_opgehaald", T::Int},
            {"Kenmerken", T::Text},
            {"SubTypeQM7B", T::Text},
            {"Commentaar", T::Text},
            {"UserModemConnect", T::Text},
            {"UserModemBaudrate", T::Text},
            {"UserModemHangUp", T::Text},
            {"UserModemToCommandMode", T::Text},
            {"UserModemSetInTextMode", T::Text}};
}

// [Installaties] of V2.20: the current layout up to the connection kind; no modem type.
QList<Column> installationsV220()
{
    // Because the connection kind stays bound, RowPlan copies it and needs no modem flag for this
    // version.
    return withoutLast(currentColumns(QStringLiteral("Installaties")), 1);
}

} // namespace

QString TableClass::keyColumn() const
{
    // Asked for by name because the installation number is not first in every layout: the V1.20 to
    // V1.41 list starts with Baudrate. The table is checked too, so that another table with an
    // InstalNr column still gets its first column as key.
    if (indexOf(QStringLiteral("InstalNr")) >= 0 && table == QLatin1String("Installaties"))
        return QStringLiteral("InstalNr");
    return columns.isEmpty() ? QString() : columns.first().name;
}

int TableClass::indexOf(const QString& column) const
{
    // Case is ignored, so a column spelled with other capitals in an older layout still matches
    // its current counterpart. If a name occurred twice, the first position would be returned.
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const TableClasses& TableClasses::instance()
{
    // Built on the first call, which reads the schema. References from get() stay valid
    // afterwards, since nothing is added once the constructor has finished.
    static const TableClasses classes;
    return classes;
}

TableClasses::TableClasses()
{
    const auto add = [this](const QString& name, const QString& table, QList<Column> columns) {
        m_classes.append({name, table, std::move(columns)});
    };
    const auto current = [](const char* table) {
        return currentColumns(QString::fromLatin1(table));
    };

    // All four installation classes name the same table and differ only in the columns they bind.
    // CConvertSet is the target; the other three are sources.
    const QString installations = QStringLiteral("Installaties");
    add(QStringLiteral("CConvertSet"), installations, current("Installaties"));
    add(QStringLiteral("InstallatiesOld"), installations, installationsV141());
    add(QStringLiteral("InstallatiesOldV210"), installations, installationsV210());
    add(QStringLiteral("InstallatiesOldV220"), installations, installationsV220());
    // These tables kept their layout from V1.20 on.
    const std::pair<const char*, const char*> unchanged[] = {{"Subsystems", "Subsystems"},
                                                             {"Subgroepen", "Subgroepen"},
                                                             {"Functies", "Functies"},
                                                             {"HisAlarm", "Historische Alarmen"},
                                                             {"Plots", "Plots"},
                                                             {"OverzichtNamen", "VrijeFunNaam"},
                                                             {"Overzichten", "VrijeFuncties"},
                                                             {"Alarmen", "Alarmen"}};
    // Each pair gives two classes with equal columns: "HisAlarm" becomes HisAlarmNew and
    // HisAlarmOld, both on "Historische Alarmen". The stem can differ from the table name, so look
    // up a class by its stem.
    for (const auto& [stem, table] : unchanged) {
        const QString name = QString::fromLatin1(stem);
        add(name + QLatin1String("New"), QString::fromLatin1(table), current(table));
        add(name + QLatin1String("Old"), QString::fromLatin1(table), current(table));
    }
    const QString agenda = QStringLiteral("Vorozi");
    add(QStringLiteral("AgendaNew"), agenda, current("Vorozi"));
    // Up to V2.10 an agenda item had no Actief and RedenInactief.
    add(QStringLiteral("AgendaOldV210"), agenda, withoutLast(current("Vorozi"), 2));
    add(QStringLiteral("AgendaOldV220"), agenda, current("Vorozi"));
    add(QStringLiteral("OveltSysParameter"), QStringLiteral("OveltSysParameter"),
        current("OveltSysParameter"));
}

const TableClass& TableClasses::get(const QString& name) const
{
    // The comparison is exact, including case, unlike the one for columns.
    for (const TableClass& c : m_classes) {
        if (c.name == name)
            return c;
    }
    // An unknown name is a programming error. Where assertions are off, the caller receives the
    // first class added, CConvertSet, so a mistyped name yields the installations layout and not
    // an empty one.
    Q_ASSERT_X(false, "TableClasses::get", qPrintable(name));
    return m_classes.first();
}

} // namespace converter
