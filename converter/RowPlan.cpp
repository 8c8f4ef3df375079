/*
 * Decides up front how each target column gets its value, then applies that decision to one source
 * row at a time. A static builder matches the target's columns by name against the source class
 * and stores the result as a list of fillings. columns() and fill() both walk that list in the
 * same order, so the n-th value belongs to the n-th column, and a target column without a filling
 * appears in neither.
 */
#include "converter/RowPlan.h"

#include "converter/ColumnValue.h"
#include "converter/SourceRows.h"

#include <QSet>

namespace converter {

RowPlan RowPlan::sameColumns(const TableClass& target, const TableClass& source,
                             const QList<std::pair<QString, QVariant>>& lacking)
{
    RowPlan plan;
    for (const datastore::Column& c : target.columns) {
        const int from = source.indexOf(c.name);
        if (from >= 0) {
            plan.m_fillings.append({c, Kind::Copy, from, {}});
            continue;
        }
        // Reached only for a column the source does not bind, so a value given in lacking never
        // overrides a copied one. With AgendaOldV210 as source, Actief is not found and is filled
        // only if lacking names it.
        for (const auto& [name, value] : lacking) {
            if (name.compare(c.name, Qt::CaseInsensitive) == 0)
                plan.m_fillings.append({c, Kind::Fixed, -1, value});
        }
    }
    return plan;
}

RowPlan RowPlan::installations(const TableClass& source)
{
    static const QSet<QString> unset = {
        QStringLiteral("Commentaar"),
        QStringLiteral("UserModemBaudrate"),
        QStringLiteral("UserModemConnect"),
        QStringLiteral("UserModemHangUp"),
        QStringLiteral("UserModemSetInTextMode"),
        QStringLiteral("UserModemToCommandMode"),
        QStringLiteral("BrixQM6AEersteSubsysNr"),
        QStringLiteral("BrixQM6AMaxAantalSubsys"),
        QStringLiteral("ModemType"),
    };
    const QString connectionKind = QStringLiteral("SoortVerbinding");
    RowPlan plan;
    for (const datastore::Column& c :
         TableClasses::instance().get(QStringLiteral("CConvertSet")).columns) {
        if (unset.contains(c.name))
            continue;
        const int from = source.indexOf(c.name);
        // The connection kind is looked up under its own name first, so a V2.20 source copies it.
        // The V1.20 to V2.10 layouts bind Modem_aanwezig instead and take the second branch. A
        // column that fits neither, such as Email with a V1.41 source, gets no filling.
        if (from >= 0)
            plan.m_fillings.append({c, Kind::Copy, from, {}});
        else if (c.name == connectionKind && source.indexOf(QStringLiteral("Modem_aanwezig")) >= 0)
            plan.m_fillings.append(
                {c, Kind::ModemToConnection, source.indexOf(QStringLiteral("Modem_aanwezig")), {}});
    }
    return plan;
}

QList<datastore::Column> RowPlan::columns() const
{
    QList<datastore::Column> out;
    for (const Filling& f : m_fillings)
        out.append(f.target);
    return out;
}

bool RowPlan::fill(const SourceRows& row, QVariantList* values, QString* column) const
{
    values->clear();
    values->reserve(m_fillings.size());
    for (const Filling& f : m_fillings) {
        QVariant value;
        bool ok = true;
        switch (f.kind) {
        case Kind::Copy:
            ok = ColumnValue::toTarget(row.value(f.source), f.target.type, &value);
            break;
        case Kind::ModemToConnection: {
            // Before V2.20 an installation was reached by modem (1) or by its serial line (0).
            QVariant present;
            // The flag is converted as a Bool, not as the target's type. When that fails the value
            // below becomes 0, but ok is false and the row is refused before it is appended.
            ok = ColumnValue::toTarget(row.value(f.source), datastore::ColumnType::Bool, &present);
            value = qlonglong(ok && present.toBool() ? 1 : 0);
            break;
        }
        case Kind::Fixed:
            ok = ColumnValue::toTarget(f.fixed, f.target.type, &value);
            break;
        }
        // The name reported is the target's, so a bad modem flag is reported as SoortVerbinding.
        // values then holds only the fillings before this one and must not be written.
        if (!ok) {
            *column = f.target.name;
            return false;
        }
        values->append(value);
    }
    return true;
}

} // namespace converter
