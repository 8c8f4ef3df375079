/*
 * Decodes a configuration text once, in the constructor, into either a list of counts or a list of
 * flag records, and answers queries from those lists. Status bit 0 decides whether there is
 * anything to read and bit 1 which of the two forms it has. The list of the other form stays
 * empty, and both do when decoding fails, so the queries find nothing there. FirstFlag() and then
 * NextFlag() with its own results walk through all present subgroups.
 */
#include "installations/config/SubsystemConfiguration.h"

#include "link/TextNumber.h"

#include <algorithm>
#include <optional>

namespace {

constexpr qsizetype kStatusAt = 2;
constexpr qsizetype kPairsAt = 4;
constexpr int kFlagOffset = 4; // the first byte's low bits hold the record length
constexpr int kLengthMask = 0x0F;

std::optional<int> hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return std::nullopt;
}

// The bytes of a row of hexadecimal pairs; nothing when a character is no digit or a pair is
// cut in half.
std::optional<QList<int>> bytesOf(QStringView pairs)
{
    if (pairs.size() % 2 != 0)
        return std::nullopt;
    QList<int> bytes;
    for (qsizetype i = 0; i < pairs.size(); i += 2) {
        const auto high = hexDigit(pairs[i]);
        const auto low = hexDigit(pairs[i + 1]);
        if (!high || !low)
            return std::nullopt;
        // The first digit is the high one: "1F" gives 1 * 16 + 15 = 31.
        bytes << (*high * 16 + *low);
    }
    return bytes;
}

} // namespace

QString SubsystemConfiguration::KeptText(const QString& reply, bool qm5)
{
    // An empty reply stays empty, as left() with a negative length returns the whole string.
    return qm5 ? reply : reply.left(reply.size() - 1);
}

SubsystemConfiguration::SubsystemConfiguration(const QString& text) : m_text(text)
{
    m_status = TextNumber::decimalAt(m_text, kStatusAt, 2);
    // A text without status bit 0 keeps both lists empty and still counts as well formed.
    if (!IsPresent())
        return;
    if (HasBitRecords())
        // The last pair closes the text and is no part of the records.
        readRecords(m_text.mid(kPairsAt, std::max<qsizetype>(0, m_text.size() - kPairsAt - 2)));
    else
        readCounts(m_text.mid(kPairsAt, 2 * kCountGroups));
}

void SubsystemConfiguration::readCounts(const QString& pairs)
{
    const auto bytes = bytesOf(pairs);
    // Counts are taken over all or none, so a text cut short does not leave the first groups
    // filled and the rest missing.
    if (!bytes || bytes->size() < kCountGroups) {
        m_wellFormed = false;
        return;
    }
    m_counts = *bytes;
}

// Splits the bytes into records laid end to end. The low four bits of a record's first byte give
// its length in bytes, that byte included; the flags start at bit 4 and run on from the lowest bit
// of the next byte. Bytes 52 01 (hex) form a record of length 2 with 2 * 8 - 4 = 12 flags, of
// which 0, 2 and 4 are set.
void SubsystemConfiguration::readRecords(const QString& pairs)
{
    const auto bytes = bytesOf(pairs);
    if (!bytes) {
        m_wellFormed = false;
        return;
    }
    qsizetype at = 0;
    for (int group = 0; group < kRecordGroups; ++group) {
        QList<bool> flags;
        if (at < bytes->size()) {
            // A length of 0 would stand still on the same byte: it counts as the first byte
            // alone. A record longer than the text ends with the text.
            const qsizetype length = std::max(1, bytes->at(at) & kLengthMask);
            const qsizetype end = std::min(at + length, bytes->size());
            for (int flag = 0; flag < (end - at) * 8 - kFlagOffset; ++flag) {
                const int bit = (flag + kFlagOffset) % 8;
                const qsizetype byte = at + (flag + kFlagOffset) / 8;
                flags << (((bytes->at(byte) >> bit) & 1) != 0);
            }
            at = end;
        }
        // Appended even when the bytes have run out, so that the index in m_flags remains the
        // group number.
        m_flags << flags;
    }
}

int SubsystemConfiguration::Count(int group) const
{
    return group >= 0 && group < m_counts.size() ? m_counts[group] : 0;
}

int SubsystemConfiguration::CountSum() const
{
    int sum = 0;
    for (int count : m_counts)
        sum += count;
    return sum;
}

int SubsystemConfiguration::FirstSubgroup(int group)
{
    return group == 0 || group == 4 || group == 10 || group == 12 ? 0 : 1;
}

int SubsystemConfiguration::NextCountedGroup(int group) const
{
    // A group of -1 starts the search at group 0.
    for (int g = std::max(group + 1, 0); g < m_counts.size(); ++g) {
        if (m_counts[g] != 0)
            return g;
    }
    return -1;
}

bool SubsystemConfiguration::HasSubgroup(int group, int subgroup) const
{
    if (group < 0 || group >= m_flags.size() || subgroup < 0)
        return false;
    return subgroup < m_flags[group].size() && m_flags[group][subgroup];
}

int SubsystemConfiguration::FlagCount() const
{
    int count = 0;
    for (const QList<bool>& flags : m_flags)
        count += static_cast<int>(flags.count(true));
    return count;
}

int SubsystemConfiguration::flagFrom(int group, int from) const
{
    // The group is not checked here: callers must pass an index inside m_flags.
    const QList<bool>& flags = m_flags[group];
    for (int s = std::max(0, from); s < flags.size(); ++s) {
        if (flags[s])
            return s;
    }
    return -1;
}

bool SubsystemConfiguration::FirstFlag(int* group, int* subgroup) const
{
    return NextFlag(-1, 0, group, subgroup);
}

bool SubsystemConfiguration::NextFlag(int group, int subgroup, int* nextGroup,
                                      int* nextSubgroup) const
{
    // Clamped to -1 so that the first ++g lands on group 0, which is how FirstFlag() begins.
    int g = std::max(group, -1);
    int s = HasSubgroup(group, subgroup) ? flagFrom(group, subgroup + 1) : -1;
    while (s < 0 && ++g < m_flags.size())
        s = flagFrom(g, 0);
    // The output arguments keep their old values when nothing is left.
    if (s < 0)
        return false;
    *nextGroup = g;
    *nextSubgroup = s;
    return true;
}
