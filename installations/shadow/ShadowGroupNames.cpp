/*
 * Looks up the Dutch display name of a two-character group code, in a fixed table or, for the QM5
 * family, in GroupTable.
 */
#include "installations/shadow/ShadowGroupNames.h"

#include "link/GroupTable.h"
#include "link/ModelFamily.h"

#include <array>
#include <utility>

namespace {

// The length is part of the type, so a new row also needs the count raised. Names may repeat, as
// "Urentellers" does for UT and I2, so only the code identifies a group.
const std::array<std::pair<const char*, const char*>, 31> kGroups = {{
    {"KL", "Schakelklokken"},
    {"ZO", "Zones"},
    {"BO", "Boilers"},
    {"KE", "Ketels"},
    {"AL", "Alarmen"},
    {"MB", "Maximaal begrenzing"},
    {"RP", "Ramplotter"},
    {"UT", "Urentellers"},
    {"PT", "Pulstellers"},
    {"GD", "Graaddagen"},
    {"SE", "Service"},
    {"DI", "Digitale ingangen"},
    {"AI", "Analoge ingangen"},
    {"DO", "Digitale uitgangen"},
    {"AO", "Analoge uitgangen"},
    {"LO", "Logica"},
    {"TM", "Minimum buitentemperatuur"},
    {"GB", "Grensbewaking"},
    {"KO", "Koelgroepen"},
    {"TI", "Vertraagde ingangen"},
    {"IR", "Individuele ruimteregeling"},
    {"PI", "Proportioneel integrerende regeling"},
    {"CC", "Cascade"},
    {"EF", "Externe functies"},
    {"CR", "Circuitgroep"},
    {"LU", "Luchtgroep"},
    {"I0", "Sleutel/Graaddagen"},
    {"I1", "Historische opslag"},
    {"I2", "Urentellers"},
    {"I3", "Pulstellers"},
    {"MK", "MK"},
}};

} // namespace

bool ShadowGroupNames::ShowGroupName(const QString& code, QString& name)
{
    // Cleared first, so that an unknown code cannot leave the caller's former text in place.
    name.clear();
    for (const auto& [group, text] : kGroups) {
        // The whole code must match, including case.
        if (code == QLatin1String(group)) {
            name = QString::fromUtf8(text);
            break;
        }
    }
    return true;
}

QString ShadowGroupNames::nameFor(const QString& model, const QString& code)
{
    if (IsQM5Family(model))
        return GroupTable::GroupName(model, code);
    QString name;
    // The result carries no information here: an unknown code shows up as an empty name, which the
    // caller gets as it is.
    ShowGroupName(code, name);
    return name;
}
