/*
 * Translates between group numbers and mnemonics using one of two tables chosen by the model name,
 * and builds the readable address from its wire bytes. group does the lookup; index searches
 * through it and text formats its result, so the choice of table is made in one place.
 */
#include "simulator/SimAddress.h"

#include <array>

namespace sim {
namespace {

// The empty names hold places 13 to 16, so that RP stays at 17.
constexpr std::array<const char*, 21> kQM5Groups = {"SK", "RD", "LU", "BO", "KR", "KE", "EG",
                                                    "AT", "AI", "AO", "DI", "DO", "PI", "",
                                                    "",   "",   "",   "RP", "AL", "KL", "SE"};
constexpr std::array<const char*, 24> kOtherGroups = {
    "KL", "ZO", "BO", "KE", "AL", "MB", "RP", "UT", "PT", "GD", "SE", "DI",
    "AI", "DO", "AO", "LO", "TM", "GB", "KO", "TI", "IR", "PI", "CC", "EF"};

} // namespace

QString SimAddress::group(const QString& model, int index)
{
    const bool qm5 = model == QLatin1String("QM5A") || model == QLatin1String("QM5B");
    if (index < 0)
        return {};
    if (qm5)
        return index < int(kQM5Groups.size()) ? QString::fromLatin1(kQM5Groups[index]) : QString();
    return index < int(kOtherGroups.size()) ? QString::fromLatin1(kOtherGroups[index]) : QString();
}

int SimAddress::index(const QString& model, const QString& group)
{
    // Counts to the longer table's end for both families; group returns an empty name past the
    // shorter one.
    for (int i = 0; i < int(kOtherGroups.size()); ++i) {
        if (!group.isEmpty() && SimAddress::group(model, i) == group)
            return i;
    }
    return -1;
}

QString SimAddress::text(const QByteArray& wire, const QString& model)
{
    if (wire.size() < 4)
        return {};
    // The unsigned cast keeps bytes from 0x80 up from turning negative. For QM5A the bytes 01 12
    // 00 03 give "01AL:00:03"; other models have AL at 04.
    const QString name = group(model, static_cast<quint8>(wire.at(1)));
    if (name.isEmpty())
        return {};
    return QString::asprintf("%02d%s:%02d:%02d", static_cast<quint8>(wire.at(0)), qPrintable(name),
                             static_cast<quint8>(wire.at(2)), static_cast<quint8>(wire.at(3)));
}

} // namespace sim
