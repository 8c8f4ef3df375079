/*
 * Maps group mnemonics to the index byte of an address and back, and looks up display names. Both
 * directions take their array from tableOf, so an index has a meaning only together with its
 * model. Display names and the list of known mnemonics come from the string table instead.
 */
#include "link/GroupTable.h"

#include "link/ModelFamily.h"
#include "platform/StringTable.h"

#include <array>
#include <span>

namespace {

// Empty entries are indices the QM5 family does not use.
constexpr std::array<const char*, 21> kQM5Groups = {
    "SK", "RD", "LU", "BO", "KR", "KE", "EG", "AT", "AI", "AO", "DI",
    "DO", "PI", "",   "",   "",   "",   "RP", "AL", "KL", "SE"};

// The position is the wire value, so moving or removing an entry changes what is sent: "SE" is 10
// here but 20 in kQM5Groups.
constexpr std::array<const char*, 24> kGroups = {
    "KL", "ZO", "BO", "KE", "AL", "MB", "RP", "UT", "PT", "GD", "SE", "DI",
    "AI", "DO", "AO", "LO", "TM", "GB", "KO", "TI", "IR", "PI", "CC", "EF"};

struct GroupNameEntry
{
    const char* mnemonic;
    unsigned id;
};

// Searched by mnemonic, so the order is free here; the four holes of kQM5Groups have no entry.
constexpr std::array<GroupNameEntry, 17> kQM5Names = {{
    {"SK", 63363}, {"RD", 5},      {"LU", 6},      {"BO", 63365}, {"KR", 7},     {"KE", 63366},
    {"EG", 8},     {"AT", 9},      {"AI", 63375},  {"AO", 63377}, {"DI", 63374}, {"DO", 63376},
    {"PI", 10},    {"RP", 63369},  {"AL", 63367},  {"KL", 11},    {"SE", 63373},
}};

constexpr unsigned kFirstKnownGroup = 63255;
constexpr unsigned kLastKnownGroup = 63285;

std::span<const char* const> tableOf(const QString& model)
{
    if (IsQM5Family(model))
        return kQM5Groups;
    return kGroups;
}

} // namespace

QString GroupTable::GroupCode(const QString& model, int index)
{
    const auto table = tableOf(model);
    if (index < 0 || index >= static_cast<int>(table.size()))
        return QString();
    return QString::fromLatin1(table[static_cast<std::size_t>(index)]);
}

int GroupTable::GroupIndex(const QString& model, const QString& text)
{
    const auto table = tableOf(model);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const QLatin1String mnemonic(table[i]);
        // Every text contains the empty string, so without the isEmpty test the hole at index 13
        // would match any text that the entries before it did not.
        if (!mnemonic.isEmpty() && text.contains(mnemonic))
            return static_cast<int>(i);
    }
    return -1;
}

QString GroupTable::GroupName(const QString& model, const QString& mnemonic)
{
    if (!IsQM5Family(model))
        return QString();
    for (const GroupNameEntry& entry : kQM5Names) {
        if (mnemonic == QLatin1String(entry.mnemonic))
            return platform::LoadString(entry.id);
    }
    return QString();
}

QStringList GroupTable::KnownGroupMnemonics()
{
    QStringList mnemonics;
    // Both ends count, which gives 31 mnemonics.
    for (unsigned id = kFirstKnownGroup; id <= kLastKnownGroup; ++id)
        mnemonics << platform::LoadString(id);
    return mnemonics;
}

bool GroupTable::IsIoGroupAddress(const QString& address)
{
    // A match at any position counts, so a subsystem in front, as in "03AI:00:01", makes no
    // difference.
    for (const char* io : {"AI", "DI", "AO", "DO", "PT", "UT", "LO", "IR", "EF", "TI"}) {
        if (address.contains(QLatin1String(io)))
            return true;
    }
    return false;
}
