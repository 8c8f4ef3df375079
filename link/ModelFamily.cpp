/*
 * Sorts model texts into controller families by comparing them with fixed name tables.
 */
#include "link/ModelFamily.h"

#include <array>

namespace {

constexpr std::array<const char*, 4> kLarge = {"QM8A", "QM9A", "QM8C", "QM9B"};
constexpr std::array<const char*, 2> kQM5 = {"QM5A", "QM5B"};
constexpr std::array<const char*, 5> kSmall = {"QM7A", "QM7B", "QM7C", "QM7D", "QM7E"};

template <std::size_t N>
bool isOneOf(const QString& model, const std::array<const char*, N>& names)
{
    for (const char* name : names) {
        if (model == QLatin1String(name))
            return true;
    }
    return false;
}

} // namespace

ModelFamily ModelFamilyOf(const QString& model)
{
    if (isOneOf(model, kQM5))
        return ModelFamily::QM5;
    if (isOneOf(model, kLarge))
        return ModelFamily::Large;
    if (model == QLatin1String("Seralo"))
        return ModelFamily::Seralo;
    // Whatever matched nothing above lands here, even an empty text: "QM6X" gives Small, although
    // IsSmallModel says false for it.
    return ModelFamily::Small;
}

bool IsQM5Family(const QString& model)
{
    return isOneOf(model, kQM5);
}

bool IsLargeFamily(const QString& model)
{
    return isOneOf(model, kLarge);
}

bool IsLargeOrQM5(const QString& model)
{
    return IsLargeFamily(model) || IsQM5Family(model);
}

bool IsSmallModel(const QString& model)
{
    return isOneOf(model, kSmall);
}

bool HasLargeScreenLayout(const QString& model)
{
    // Unlike the tests above this one searches inside the text: "QM9B-2" passes here, but
    // IsLargeOrQM5 refuses it.
    for (const char* name : {"QM9B", "QM8C", "QM9A", "QM8A", "QM5A", "QM5B"}) {
        if (model.contains(QLatin1String(name)))
            return true;
    }
    return false;
}
