/*
 * Reads entries straight from the stored text at each call, by multiplying the entry number by the
 * entry length. "KL01ZO12" holds two entries: KL with subgroup 0 alone and ZO with 1 to 12.
 */
#include "installations/config/TotalConfiguration.h"

#include "link/TextNumber.h"

namespace {

constexpr int kEntryLength = 4;

} // namespace

TotalConfiguration::TotalConfiguration(const QString& text) : m_text(text) {}

int TotalConfiguration::EntryCount() const
{
    // The division drops an incomplete entry at the end.
    return static_cast<int>(m_text.size() / kEntryLength);
}

QString TotalConfiguration::Mnemonic(int entry) const
{
    if (entry < 0 || entry >= EntryCount())
        return QString();
    return m_text.mid(entry * kEntryLength, 2);
}

int TotalConfiguration::Count(int entry) const
{
    if (entry < 0 || entry >= EntryCount())
        return 0;
    return TextNumber::decimalAt(m_text, entry * kEntryLength + 2, 2);
}

int TotalConfiguration::FirstSubgroup(int entry) const
{
    const QString mnemonic = Mnemonic(entry);
    for (const char* fromZero : {"KL", "SE", "AI", "AL"}) {
        if (mnemonic == QLatin1String(fromZero))
            return 0;
    }
    return 1;
}

int TotalConfiguration::LastSubgroup(int entry) const
{
    // A count of 0 gives a last subgroup one below the first, so a loop from first to last does
    // nothing.
    return FirstSubgroup(entry) + Count(entry) - 1;
}

int TotalConfiguration::CountSum() const
{
    int sum = 0;
    for (int entry = 0; entry < EntryCount(); ++entry)
        sum += Count(entry);
    return sum;
}

int TotalConfiguration::ProgressMaximum(int highestLanAddress) const
{
    // Three subsystems and a count sum of 20 give 39 + 20 - 4 = 55; a single one gives 30.
    if (highestLanAddress >= 2)
        return 13 * highestLanAddress + CountSum() - 4;
    return CountSum() + 10;
}
