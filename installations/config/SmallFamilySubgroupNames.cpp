/*
 * Names a subgroup by looking up the start of its address in a fixed table, with one text for
 * subgroup 0 and another for the rest. Two helpers serve the air groups: one recognises them by a
 * display text, the other builds their LU address.
 */
#include "installations/config/SmallFamilySubgroupNames.h"

#include "platform/StringTable.h"

namespace {

constexpr unsigned kIdAirText = 63127;

struct GroupNames
{
    const char* code;
    const char* general; // subgroup 00; null when it has no name
    const char* member;  // subgroups 01 and up
};

// The alarm collectors are named by their priority, the subgroup number: see name().
constexpr GroupNames kNames[] = {
    {"CR", "Circuitgroep algemeen", "Circuitgroep"},
    {"LU", nullptr, "Luchtgroep"},
    {"KL", "Klok algemeen", "Schakelklok"},
    {"AL", "Alarmgroep algemeen", "Alarm verzamelaar prio %1"},
    {"AI", "Analoge ingangen algemeen", "Analoge ingangen"},
    {"DI", "Digitale ingangen algemeen", "Digitale ingangen"},
    {"DO", "Digitale uitgangen algemeen", "Digitale uitgangen"},
    {"BO", "Boiler algemeen", "Boiler"},
    {"KE", "Ketel algemeen", "Ketelgroep"},
    {"I0", "Sleutel/Graaddagen", "Sleutel/Graaddagen"},
    {"I1", "Historische opslag algemeen", "Historische opslag"},
    {"I2", "Urenteller algemeen", "Urentellers"},
    {"I3", "Pulsteller algemeen", "Pulstellers"},
    {"SE", "Service", "Service"},
};

} // namespace

QString SmallFamilySubgroupNames::name(const QString& address, int number)
{
    // Group codes are compared with the start of the address, so the rest of the address does not
    // matter; the number comes in separately.
    for (const GroupNames& group : kNames) {
        if (!address.startsWith(QLatin1String(group.code)))
            continue;
        const char* text = number == 0 ? group.general : group.member;
        if (!text)
            return QString();
        QString named = QString::fromLatin1(text);
        // arg() is called just for texts with a place marker: AL with number 3 gives "Alarm
        // verzamelaar prio 3", and "Boiler" passes unchanged.
        return named.contains(QLatin1String("%1")) ? named.arg(number) : named;
    }
    return QString();
}

bool SmallFamilySubgroupNames::isAirGroup(const QString& groupCode, int number,
                                          const QString& line3)
{
    const QString airText = platform::LoadString(kIdAirText);
    // The check for an empty air text is needed because contains() is true for an empty string,
    // which would turn each CR subgroup from 1 up into an air group.
    return groupCode == QLatin1String("CR") && number >= 1 && !airText.isEmpty() &&
           line3.contains(airText);
}

QString SmallFamilySubgroupNames::airGroupAddress(int number)
{
    // Two digits with a leading zero: 7 gives "LU:07:00".
    return QStringLiteral("LU:%1:00").arg(number, 2, 10, QLatin1Char('0'));
}
