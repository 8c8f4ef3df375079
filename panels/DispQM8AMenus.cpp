/*
 * Builds the four-line menu pages of groups, subgroups and subsystems, and steps between
 * subgroups, from a copied input. The builders that serve both firmware forms ask from500() first:
 * newer firmware is served from the configuration texts, older from four-character entries such as
 * KL06. On the newer path SubgroupsOf decodes one text, CollectSubgroups and CollectGroups merge
 * the subsystems into strings of equal-width items, and the builders cut lines from those. Nothing
 * is kept between calls, so the caller passes back the lines on show, arrow stripped, or the
 * position the last call left.
 */
#include "panels/DispQM8AMenus.h"

#include "installations/config/SubsystemConfiguration.h"
#include "link/FirmwareVersion.h"
#include "platform/StringTable.h"

#include <algorithm>

using platform::LoadString;

namespace {

constexpr unsigned kFirstGroupString = 63255;
constexpr unsigned kSubsys = 63216;
constexpr unsigned kLokaal = 63238;
constexpr unsigned kClear = 63239;
constexpr unsigned kGroepen = 63295;
constexpr unsigned kSysteem = 63299;
constexpr unsigned kMaakLeeg = 63300;
constexpr unsigned kSubsysteem = 63103;

constexpr int kItem = 7;         // "02KL:05"
constexpr int kTotEntry = 4;     // "KL06"
constexpr int kMaxRecordBytes = 256;
constexpr int kFlagOffset = 4;   // the low half of a record's first byte is its length
constexpr int kLastSubgroup = 99;

const QString kBlank10 = QString(10, QLatin1Char(' '));

QString padded(const QString& text) { return QStringLiteral("  ") + text + QStringLiteral("  "); }

// One byte of a configuration text: the pair at characters 4+2i and 5+2i; a pair that is not
// there, or is no hexadecimal number, names nothing.
int byteAt(const QString& text, int i)
{
    const qsizetype at = 4 + 2 * qsizetype(i);
    if (at + 1 >= text.size())
        return 0;
    bool ok = false;
    const int value = text.mid(at, 2).toInt(&ok, 16);
    return ok && value >= 0 ? value : 0;
}

QString twoDigits(int n) { return QString::asprintf("%02d", n); }

} // namespace

bool DispQM8AMenus::from500() const
{
    return FirmwareVersion::from(m_in.version, QStringLiteral("5.00"));
}

QString DispQM8AMenus::GroupMnemonic(int group)
{
    return group >= 0 && group < kGroups ? LoadString(kFirstGroupString + unsigned(group)) : QString();
}

int DispQM8AMenus::GroupIndex(const QString& mnemonic)
{
    for (int g = 0; g < kGroups; ++g) {
        if (GroupMnemonic(g) == mnemonic)
            return g;
    }
    return kGroups;
}

int DispQM8AMenus::FirstSubgroup(int group)
{
    return SubsystemConfiguration::FirstSubgroup(group);
}

// Bit 1 of the character code decides: '2' is 0x32 and has it, '0' is 0x30 and has not.
bool DispQM8AMenus::IsBitmapForm(const QString& config)
{
    return config.size() > 3 && (config.at(3).unicode() & 2) != 0;
}

// Count form: the pair at index group is a count, so 03 means 1, 2, 3 in a group that starts at 01
// and 0, 1, 2 in one that starts at 00. Bitmap form: the groups have records of varying length in
// group order, so those before the wanted one must be walked to find it.
QList<int> DispQM8AMenus::SubgroupsOf(const QString& config, int group)
{
    QList<int> out;
    if (config.isEmpty() || group < 0 || group >= kGroups)
        return out;
    if (!IsBitmapForm(config)) {
        // The counts of the groups 0 to 22; the pair after them closes the text.
        if (group >= SubsystemConfiguration::kCountGroups)
            return out;
        const int count = byteAt(config, group);
        for (int s = FirstSubgroup(group); s < FirstSubgroup(group) + count && s <= kLastSubgroup; ++s)
            out << s;
        return out;
    }
    int at = 0;
    for (int g = 0; g < group; ++g) {
        const int length = byteAt(config, at) & 0x0F;
        if (length == 0)
            return out; // a record of no length ends the records
        at += length;
        if (at >= kMaxRecordBytes)
            return out;
    }
    const int length = byteAt(config, at) & 0x0F;
    // The first byte has four flags above its length, later bytes have eight. For 32 01 the length
    // is 2, bits 4 and 5 name subgroups 0 and 1, and bit 0 of the second byte names 8 * 1 + 0 - 4
    // = 4. Fifteen bytes could reach 115, hence the limit.
    for (int k = 0; k < length && at + k < kMaxRecordBytes; ++k) {
        const int byte = byteAt(config, at + k);
        for (int bit = k == 0 ? kFlagOffset : 0; bit < 8; ++bit) {
            const int subgroup = 8 * k + bit - kFlagOffset;
            if ((byte >> bit) & 1 && subgroup <= kLastSubgroup)
                out << subgroup;
        }
    }
    return out;
}

QString DispQM8AMenus::config(int subsystem) const
{
    return subsystem >= 1 && subsystem <= kSubsystems ? m_in.configs.value(subsystem - 1) : QString();
}

// 0 stands for all subsystems up to the highest LAN address, at most 96. On the input-function
// screen a bitmap text in the chosen subsystem (the local one for 0) widens the choice to all; the
// 0 is then written back, and CollectSubgroups tests it later.
QList<int> DispQM8AMenus::subsystemsTaken(int* subsystem, int localSubsystem, bool* wide) const
{
    *wide = false;
    if (m_in.screen == InputFunctionScreen) {
        const int t = *subsystem == 0 ? localSubsystem : *subsystem;
        if (IsBitmapForm(config(t))) {
            *subsystem = 0;
            *wide = true;
        }
    }
    QList<int> out;
    if (*subsystem == 0) {
        for (int n = 1; n <= std::min(m_in.highestLanAddress, kSubsystems); ++n)
            out << n;
    } else if (*subsystem <= kSubsystems) {
        out << *subsystem;
    }
    return out;
}

// Count-form items keep subsystem order and may repeat a number under several subsystems; bitmap
// items are merged by number and come first. A widened choice drops the count-form items. The
// result is 1 even for an empty list, so callers go by the length of out.
int DispQM8AMenus::CollectSubgroups(int subsystem, int group, int localSubsystem, QString* out) const
{
    out->clear();
    bool wide = false;
    const QList<int> taken = subsystemsTaken(&subsystem, localSubsystem, &wide);
    const QString mnemonic = GroupMnemonic(group);
    QString counted;
    QList<std::pair<int, int>> flagged; // subsystem, subgroup
    for (int n : taken) {
        const QString text = config(n);
        if (text.isEmpty())
            continue;
        for (int s : SubgroupsOf(text, group)) {
            if (IsBitmapForm(text))
                flagged.append({n, s});
            else
                counted += twoDigits(n) + mnemonic + QLatin1Char(':') + twoDigits(s);
        }
    }
    // The flagged subgroups in number order, each number once; the local subsystem's 00 first.
    qsizetype placed = 0;
    for (int number = FirstSubgroup(group); number <= kLastSubgroup && placed < flagged.size(); ++number) {
        int from = -1;
        for (const auto& [n, s] : flagged) {
            if (s != number)
                continue;
            if (from < 0)
                from = n;
            if (number == 0 && subsystem == 0 && n == localSubsystem) {
                from = n;
                break;
            }
        }
        if (from < 0)
            continue;
        *out += twoDigits(from) + mnemonic + QLatin1Char(':') + twoDigits(number);
        ++placed;
    }
    if (!wide)
        *out += counted;
    return 1;
}

// The first taken subsystem that has a group decides by its form which string gets it, and the
// break keeps the group from being listed twice. merged exists because joining counted and flagged
// afterwards would lose the group order. No group at all gives 0 and an empty out.
int DispQM8AMenus::CollectGroups(int subsystem, int localSubsystem, QString* out) const
{
    out->clear();
    bool wide = false;
    const QList<int> taken = subsystemsTaken(&subsystem, localSubsystem, &wide);
    QString counted, flagged, merged;
    for (int g = 0; g < kGroups; ++g) {
        for (int n : taken) {
            const QString text = config(n);
            if (text.isEmpty() || SubgroupsOf(text, g).isEmpty())
                continue;
            (IsBitmapForm(text) ? flagged : counted) += GroupMnemonic(g);
            merged += GroupMnemonic(g);
            break;
        }
    }
    if (counted.isEmpty() && flagged.isEmpty())
        return 0;
    if (counted.isEmpty())
        *out = flagged;
    else if (flagged.isEmpty())
        *out = counted;
    else
        *out = wide ? flagged : merged;
    return 1;
}

// Walks the list that the subgroup pages are cut from, so both agree on the order. With
// allSubsystems a step may cross into another subsystem, hence the write to subsystem. At either
// end, or for an item not in the list, both values stay as they were.
int DispQM8AMenus::StepSubgroup(int* subsystem, int group, int* subgroup, bool allSubsystems,
                                int direction) const
{
    if (group < 0 || group >= kGroups)
        return 0;
    QString list;
    CollectSubgroups(allSubsystems ? 0 : *subsystem, group, m_in.connectedSubsystem, &list);
    // subsystem must be the real number here: 0 for the local one would build 00KL:05, which no
    // item matches.
    const QString item = twoDigits(*subsystem) + GroupMnemonic(group) + QLatin1Char(':') + twoDigits(*subgroup);
    qsizetype at = -1;
    for (qsizetype i = 0; i + kItem <= list.size(); i += kItem) {
        if (list.mid(i, kItem) == item) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return 0;
    if (direction == 1) {
        if (at + 2 * kItem > list.size())
            return 0;
        at += kItem;
    } else {
        if (at == 0)
            return 0;
        at -= kItem;
    }
    *subsystem = list.mid(at, 2).toInt();
    *subgroup = list.mid(at + 5, 2).toInt();
    return 1;
}

// --- Subgroup pages

namespace {

// The reference entry of a subgroup page: the last filled line forward, the first back.
QString referenceOf(const MenuLines& lines, int direction)
{
    if (direction == 1) {
        for (int i = 3; i >= 0; --i)
            if (!lines[std::size_t(i)].isEmpty())
                return lines[std::size_t(i)];
    } else {
        for (int i = 0; i < 4; ++i)
            if (!lines[std::size_t(i)].isEmpty())
                return lines[std::size_t(i)];
    }
    return QString();
}

} // namespace

int DispQM8AMenus::totCnfCount(const QString& group, bool* found) const
{
    *found = false;
    for (qsizetype at = 0; at + kTotEntry <= m_in.totCnf.size(); at += kTotEntry) {
        if (m_in.totCnf.mid(at, 2) == group) {
            *found = true;
            return m_in.totCnf.mid(at + 2, 2).toInt();
        }
    }
    return 0;
}

// The entry at the edge of the page on show is the reference: KL alone asks for the group's first
// page, KL:05 for the page next to that entry. Other lengths give 0, so arrow and padding must be
// gone from that line. From 5.00 the result is 1 whatever the newer builder returned.
int DispQM8AMenus::BuildSubgroupPage(MenuLines& lines, int direction) const
{
    if (from500()) {
        BuildSubgroupPageFromConfig(lines, direction);
        return 1;
    }
    const QString reference = referenceOf(lines, direction);
    QString group;
    int start = 0;
    if (reference.size() == 2) {
        group = reference;
        start = FirstSubgroup(GroupIndex(group));
    } else if (reference.size() == 5) {
        group = reference.left(2);
        // Forward from a last line KL:07 the page starts at 8. Back from a first line KL:08, start
        // is 9 and 9 - 5 = 4; a first line below 4 has no page before it.
        start = reference.mid(3, 2).toInt() + 1;
        if (direction == 0) {
            if (start < 5)
                return 0;
            start -= 5;
        }
    } else {
        return 0;
    }
    bool found = false;
    const int max = totCnfCount(group, &found);
    if (!found)
        return 0;
    const int first = FirstSubgroup(GroupIndex(group));
    // A count of 6 means 00 to 05 in a group that starts at 00, and 01 to 06 in one that starts at
    // 01.
    const int last = first == 0 ? max - 1 : max;
    if (start > last)
        return 0;
    const auto entry = [&](int n) { return group + QLatin1Char(':') + twoDigits(n); };
    MenuLines out;
    for (int i = 0; i < 4; ++i) {
        const int n = start + i;
        if (n > last)
            break; // this line and the ones after it stay empty
        if (i == 0)
            out[0] = (n >= 4 ? QStringLiteral("< ") : QStringLiteral("  ")) + entry(n) + QStringLiteral("   ");
        else if (i < 3)
            out[std::size_t(i)] = QStringLiteral("  ") + entry(n) + QStringLiteral("   ");
        else
            out[3] = QStringLiteral("  ") + entry(n) + (n + 1 <= last ? QStringLiteral("  >") : QStringLiteral("   "));
    }
    lines = out;
    return 1;
}

// Makes ten characters. A local item drops its number, 02KL:05 becoming KL:05, and
// BuildSubgroupPageFromConfig adds it again when that line comes back as the reference. Layout 0
// has the back arrow without a test because the first page does not use it.
QString DispQM8AMenus::itemText(const QString& item, int line, bool more) const
{
    const bool local = item.left(2).toInt() == m_in.connectedSubsystem;
    if (local) {
        const QString s = item.right(5);
        switch (line) {
        case 0:
            return QStringLiteral("<  ") + s + QStringLiteral("  ");
        case 3:
            return QStringLiteral("  ") + s + (more ? QStringLiteral("  >") : QStringLiteral("   "));
        default:
            return QStringLiteral("  ") + s + QStringLiteral("   ");
        }
    }
    switch (line) {
    case 0:
        return QStringLiteral("< ") + item + QStringLiteral(" ");
    case 3:
        return QStringLiteral(" ") + item + (more ? QStringLiteral(" >") : QStringLiteral("  "));
    default:
        return QStringLiteral(" ") + item + QStringLiteral("  ");
    }
}

// Two labels fill half of the first page, which leaves room for items 0 and 1; later pages hold
// four items and start at 2, 6, 10.
int DispQM8AMenus::BuildSubgroupPageFromConfig(MenuLines& lines, int direction) const
{
    QString reference = referenceOf(lines, direction);
    if (reference.isEmpty())
        return 0;
    int group = -1;
    for (int g = 0; g < kGroups && group < 0; ++g) {
        if (reference.contains(GroupMnemonic(g)))
            group = g;
    }
    if (group < 0)
        return 0;
    QString list;
    CollectSubgroups(m_in.wholeSystem ? 0 : m_in.currentSubsystem, group, m_in.connectedSubsystem, &list);
    const int count = int(list.size() / kItem);
    const auto item = [&](int k) { return list.mid(qsizetype(k) * kItem, kItem); };
    const auto firstPage = [&] {
        MenuLines out;
        out[0] = m_in.exitLabel;
        out[1] = QStringLiteral(" ") + LoadString(kGroepen) + QStringLiteral("  ");
        if (count >= 1)
            out[2] = itemText(item(0), 1, false);
        if (count >= 2)
            out[3] = itemText(item(1), 3, count > 2);
        lines = out;
        return 1;
    };
    if (reference.size() == 2)
        return firstPage();
    if (reference.size() == 5)
        reference = twoDigits(m_in.connectedSubsystem) + reference;
    if (reference.size() != kItem)
        return 1;
    int k = 0;
    for (int i = 0; i < count; ++i) {
        if (item(i) == reference) {
            k = i;
            break;
        }
    }
    // Back from the page starting at 6 gives 2, and from the one starting at 2 gives 0, the first
    // page. Forward, the reference is the last item shown, so the next index follows it.
    if (direction == 0)
        k = k <= 5 ? 0 : k - 4;
    else
        k = k + 1;
    if (k <= 0)
        return firstPage();
    if (k >= count)
        return 0;
    MenuLines out;
    out[0] = itemText(item(k), 0, false);
    for (int line = 1; line < 4 && k + line < count; ++line)
        out[std::size_t(line)] = itemText(item(k + line), line, k + 4 < count);
    lines = out;
    return 1;
}

// --- Group pages

int DispQM8AMenus::BuildGroupPage(MenuLines& lines, int* position, int direction, int screen) const
{
    if (from500()) {
        BuildGroupPageFromConfig(lines, position, direction, screen);
        return 1;
    }
    const bool inputs = screen == InputFunctionScreen;
    const int count = int(m_in.totCnf.size() / kTotEntry);
    // The position is a character offset into the group entries, four per group, and points behind
    // the page last built. The first page holds three groups, or two on the input-function screen
    // where the clear label takes a line, so positions run 12, 28, 44 or 8, 24, 40.
    int p = *position;
    if (direction == 0) {
        // Back means two page lengths: from 44 to 12, or from 40 to 8. At 28 or 24 the page before
        // is the first one, so p becomes 0; at 12 or 8 that page is already on show.
        const int low = inputs ? 9 : 13;
        const int high = inputs ? 25 : 29;
        if (p < low)
            return 0;
        p = p >= high ? p - 32 : 0;
    } else if (count <= p / 4) {
        return 0;
    }
    const auto groupAt = [&](int at) { return m_in.totCnf.mid(at, 2); };
    const auto exists = [&](int at) { return at >= 0 && at / kTotEntry < count; };
    MenuLines out;
    int at = p;
    int firstLine = 0;
    if (p == 0) {
        out[0] = padded(m_in.exitLabel);
        firstLine = 1;
        if (inputs) {
            out[1] = QStringLiteral("  ") + LoadString(kClear) + QStringLiteral("   ");
            firstLine = 2;
        }
    }
    for (int line = firstLine; line < 4; ++line, at += kTotEntry) {
        if (!exists(at)) {
            out[std::size_t(line)] = kBlank10;
            continue;
        }
        const QString g = groupAt(at);
        if (line == 0)
            out[0] = QStringLiteral("<   ") + g + QStringLiteral("    ");
        else if (line < 3)
            out[std::size_t(line)] = QStringLiteral("    ") + g + QStringLiteral("    ");
        else
            out[3] = QStringLiteral("    ") + g + (exists(at + kTotEntry) ? QStringLiteral("   >") : QStringLiteral("    "));
    }
    *position = p + (p == 0 ? (inputs ? 8 : 12) : 16);
    lines = out;
    return 1;
}

// Here the position is the 1-based number of the next group, with 0 for the first page. A second
// label on the input-function screen, or with several subsystems, costs the first page one group,
// so a full first page ends at position 3 with it and at 4 without.
int DispQM8AMenus::BuildGroupPageFromConfig(MenuLines& lines, int* position, int direction, int screen) const
{
    const int m = int(m_in.groupList.size() / 2);
    const bool inputs = screen == InputFunctionScreen;
    const bool special = inputs || m_in.multiSubsystem;
    int p = *position;
    if (direction == 0) {
        if (p <= (special ? 3 : 4))
            return 0;
        // With the second label, position 11 gives q = 2 and 4 * 2 - 5 = 3; without it, position
        // 12 gives 4 * (11 / 4) - 4 = 4. The integer division also covers a short last page, whose
        // position ends earlier.
        const int q = p / 4;
        if (special)
            p = q > 1 ? 4 * q - 5 : 0;
        else
            p = std::max(0, 4 * ((p - 1) / 4) - 4);
    }
    const auto group = [&](int j) { return m_in.groupList.mid(2 * qsizetype(j) - 2, 2); };
    MenuLines out;
    if (p == 0) {
        out[0] = padded(m_in.exitLabel);
        p = 1;
    } else {
        out[1] = out[2] = out[3] = kBlank10;
        if (p > m) {
            out[0] = kBlank10;
        } else {
            out[0] = QStringLiteral("<   ") + group(p) + QStringLiteral("     ");
            ++p;
        }
    }
    bool done = false;
    if (p == 1 && inputs) {
        out[1] = LoadString(kMaakLeeg);
    } else if (p == 1 && m_in.multiSubsystem) {
        out[1] = LoadString(m_in.wholeSystem ? kSubsysteem : kSysteem);
    } else if (p <= m) {
        out[1] = QStringLiteral("    ") + group(p) + QStringLiteral("    ");
        ++p;
    } else {
        out[1] = kBlank10;
        ++p;
        done = true;
    }
    if (!done) {
        if (p <= m) {
            out[2] = QStringLiteral("    ") + group(p) + QStringLiteral("    ");
            ++p;
            if (p < m)
                out[3] = QStringLiteral("    ") + group(p) + QStringLiteral("   >");
            else if (p == m)
                out[3] = QStringLiteral("    ") + group(p) + QStringLiteral("    ");
            else
                out[3] = kBlank10;
            ++p;
        } else {
            out[2] = kBlank10;
            out[3] = kBlank10;
            ++p;
        }
    }
    *position = p;
    lines = out;
    return 1;
}

// --- Subsystem pages

int DispQM8AMenus::BuildSubsystemPage(MenuLines& lines, int* position, int direction) const
{
    if (from500()) {
        BuildSubsystemPageFromConfig(lines, position, direction);
        return 1;
    }
    const int local = m_in.connectedSubsystem;
    const int n = m_in.highestLanAddress;
    int p = *position;
    if (direction == 0) {
        // With 12 subsystems and local 2 the pages are local, 1, 3, 4, then 5 to 8, then 9 to 12,
        // which ends at 13. Back from 13, q = 3 and r = 0 give q = 1 and p = 4, and the skipped
        // local number makes it 5.
        int q = (p - 1) / 4;
        const int r = (p - 1) % 4;
        if (r == 0 && q > 1)
            --q;
        --q;
        p = std::max(0, 4 * q);
        if (p > local)
            ++p;
    }
    const QString subsys = LoadString(kSubsys);
    const auto number = [&](int k) { return subsys + QString::asprintf("%2d", k); };
    MenuLines out;
    int line = 0;
    if (p == 0) {
        out[0] = padded(LoadString(kLokaal));
        p = 1;
        line = 1;
    }
    for (; line < 4; ++line) {
        if (p == local)
            ++p;
        if (p > n)
            break; // the remaining lines stay empty
        if (line == 0)
            out[0] = QStringLiteral("< ") + number(p);
        else if (line < 3)
            out[std::size_t(line)] = QStringLiteral(" ") + number(p);
        else
            out[3] = number(p) + (p == n ? QStringLiteral(" ") : QStringLiteral(" >"));
        ++p;
    }
    *position = p;
    lines = out;
    return 1;
}

// Counts in slots, not subsystem numbers: slot 0 is the exit label, slot 1 the groups label unless
// a trend or alarm-history screen is up, and the subsystems that have a text follow from slot b.
// Pages are thus four slots long whatever gaps the numbering has.
int DispQM8AMenus::BuildSubsystemPageFromConfig(MenuLines& lines, int* position, int direction) const
{
    QList<int> entries;
    for (int n = 1; n <= kSubsystems; ++n) {
        if (!config(n).isEmpty())
            entries << n;
    }
    const bool lists = m_in.screen == TrendPageScreen || m_in.screen == AlarmHistoryScreen;
    const int b = lists ? 1 : 2;
    int p = *position;
    if (direction == 0) {
        const int t = p - 5;
        p = t <= 0 ? 0 : 4 * (t / 4);
    }
    const QString subsys = LoadString(kSubsys);
    const auto label = [&](int slot) { return subsys + QString::asprintf("%2d", entries.at(slot - b)); };
    const auto exists = [&](int slot) { return slot - b >= 0 && slot - b < entries.size(); };
    MenuLines out;
    int line = 0;
    if (p == 0) {
        out[0] = padded(m_in.exitLabel);
        p = 1;
        line = 1;
        if (!lists) {
            out[1] = LoadString(kGroepen);
            p = 2;
            line = 2;
        }
    }
    for (; line < 4 && exists(p); ++line) {
        if (line == 0)
            out[0] = QStringLiteral("< ") + label(p);
        else if (line < 3)
            out[std::size_t(line)] = QStringLiteral(" ") + label(p) + QStringLiteral(" ");
        else
            out[3] = label(p) + (exists(p + 1) ? QStringLiteral(" >") : QStringLiteral(" "));
        ++p;
    }
    *position = p;
    lines = out;
    return 1;
}
