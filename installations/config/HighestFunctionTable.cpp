/*
 * Turns a mnemonic into its position in the QM8A group table and uses that position as an offset
 * into a run of string-table numbers. Subgroup 0 is settled first, then the variants picked by
 * header text or model. What is left gets the group's own value, so the order of the tests decides
 * the result.
 */
#include "installations/config/HighestFunctionTable.h"

#include "link/GroupTable.h"
#include "link/TextNumber.h"
#include "platform/StringTable.h"

namespace {

constexpr int kGroupCount = 24;
constexpr unsigned kFirstValue = 63466; // + group index
constexpr int kUnknown = 99;

// Group indices with variants.
constexpr int kZO = 1;
constexpr int kKE = 3;
// Adjacent indices, because FirstProbe uses the distance from DI as an offset: AI has index 12 and
// so reads 63495 + 1 = 63496.
constexpr int kFirstIo = 11; // DI, AI, DO, AO
constexpr int kLastIo = 14;
constexpr int kLO = 15;

int value(unsigned id)
{
    return TextNumber::decimal(platform::LoadString(id));
}

int groupIndex(const QString& mnemonic)
{
    // The large family's table holds the 24 groups in string-table order.
    for (int k = 0; k < kGroupCount; ++k) {
        if (GroupTable::GroupCode(QStringLiteral("QM8A"), k) == mnemonic)
            return k;
    }
    return -1;
}

bool hasFewIoFunctions(const QString& model)
{
    return model == QLatin1String("QM9A") || model == QLatin1String("QM8C") ||
           model == QLatin1String("QM9B");
}

} // namespace

int HighestFunctionTable::FirstProbe(const QString& mnemonic, int subgroup,
                                     const QString& headerDescription, const QString& model)
{
    const int k = groupIndex(mnemonic);
    if (k < 0)
        return kUnknown;
    // SE passes on to the general path even for subgroup 0; a group without a value of its own
    // here gives 99.
    if (subgroup == 0 && mnemonic != QLatin1String("SE")) {
        if (mnemonic == QLatin1String("KL"))
            return value(63490);
        if (mnemonic == QLatin1String("AL"))
            return value(63491);
        if (mnemonic == QLatin1String("AI"))
            return value(63492);
        return kUnknown;
    }
    if (k == kZO && headerDescription.contains(QLatin1String("water")))
        return value(63535);
    // The first text found decides: a description with both "Aan" and "PID" gives 63538. With none
    // of the three, KE falls through to its ordinary value, 63469.
    if (k == kKE) {
        if (headerDescription.contains(QLatin1String("Aan")))
            return value(63538);
        if (headerDescription.contains(QLatin1String("tweetraps")))
            return value(63537);
        if (headerDescription.contains(QLatin1String("PID")))
            return value(63536);
    }
    if (k >= kFirstIo && k <= kLastIo && hasFewIoFunctions(model))
        return value(63495 + static_cast<unsigned>(k - kFirstIo));
    if (k == kLO && headerDescription.contains(QLatin1String("FLOATS")))
        return value(63540);
    return value(kFirstValue + static_cast<unsigned>(k));
}
