/*
 * Completes typed function addresses by branching on their length and then on their pattern of
 * digits, letters and colons, and gives the length of a month. The group mnemonics are loaded
 * once, in the constructor, and the completion steps consult them through IsKnownGroup and
 * isMemberGroup. IsKnownGroup changes the text it tests: it upper-cases it, and empties it when no
 * group matches. An empty address is therefore the sign of rejection, since CompleteAddress
 * returns 1 in both cases.
 */
#include "link/CChecks.h"

#include "link/GroupTable.h"
#include "link/ModelFamily.h"
#include "link/TextNumber.h"
#include "platform/StringTable.h"

namespace {

constexpr unsigned kGroupKL = 63255;
constexpr unsigned kGroupAL = 63259;
constexpr unsigned kGroupSE = 63265;
constexpr unsigned kGroupAI = 63267;

bool isColon(const QString& text, qsizetype position)
{
    return position < text.size() && text[position] == QLatin1Char(':');
}

} // namespace

CChecks::CChecks()
    : m_groupAL(platform::LoadString(kGroupAL)),
      m_groupSE(platform::LoadString(kGroupSE)),
      m_groupKL(platform::LoadString(kGroupKL)),
      m_groupAI(platform::LoadString(kGroupAI)),
      m_knownGroups(GroupTable::KnownGroupMnemonics())
{
    // A missing text must not make every address a member or a known group.
    m_knownGroups.removeAll(QString());
}

bool CChecks::isMemberGroup(const QString& address) const
{
    // The search covers the whole address, so it works with or without subsystem digits in front.
    // An empty mnemonic is skipped because every text contains it.
    for (const QString* group : {&m_groupAL, &m_groupSE, &m_groupKL, &m_groupAI}) {
        if (!group->isEmpty() && address.contains(*group))
            return true;
    }
    return false;
}

QString CChecks::groupSuffix(const QString& address, bool large) const
{
    if (large && !isMemberGroup(address))
        return QStringLiteral(":01:00");
    return QStringLiteral(":00:00");
}

bool CChecks::IsKnownGroup(QString* text) const
{
    *text = text->toUpper();
    for (const QString& group : m_knownGroups) {
        if (text->contains(group))
            return true;
    }
    text->clear();
    return false;
}

int CChecks::DaysInMonth(int month, int year)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return year % 4 == 0 ? 29 : 28;
    default:
        return -1;
    }
}

// "NNXX:Y" with an optional seventh digit: the subgroup's second digit, or a default.
void CChecks::completeWithSubsystemAndDigit(QString& a, bool large) const
{
    if (a.size() == 8)
        a.truncate(7);
    // A seventh character that is no digit counts as not typed: "01XX:2-" is handled as "01XX:2".
    if (a.size() == 7 && !TextNumber::isDigit(a, 6))
        a.truncate(6);
    const bool typed = a.size() == 7;
    // The digit is copied before IsKnownGroup, which may empty the text.
    const QString digit = typed ? QString(a[6]) : QStringLiteral("0");
    if (!IsKnownGroup(&a))
        return;
    // Other models get an address without the subsystem: "01XX:2" becomes "XX:20:00".
    if (!large) {
        a = a.mid(2, 4) + QStringLiteral("0:00");
        return;
    }
    // On large models a lone 0 means subgroup 00 for the member groups but 01 for the rest, so
    // "01XX:0" gives "01XX:00:00" or "01XX:01:00". A lone 2 gives 20 in both cases, except in the
    // SE branch, which does the same by a fixed 0.
    const QString head = a.left(6);
    const auto has = [&a](const QString& group) { return !group.isEmpty() && a.contains(group); };
    if (has(m_groupAL) || has(m_groupKL) || has(m_groupAI))
        a = head + digit + QStringLiteral(":00");
    else if (has(m_groupSE))
        a = head + QStringLiteral("0:00");
    else if (a[5] == QLatin1Char('0'))
        a += typed ? QStringLiteral(":00") : QStringLiteral("1:00");
    else
        a = head + digit + QStringLiteral(":00");
}

// Four or five characters: "NNXX" or "XX:Y[Y]".
void CChecks::completeShortForm(QString& a, bool keepSubsystem, bool large) const
{
    const auto digit = [&a](qsizetype i) { return TextNumber::isDigit(a, i); };
    const auto letter = [&a](qsizetype i) { return TextNumber::isLetter(a, i); };
    if (digit(0) && digit(1) && letter(2) && letter(3)) {
        // A fifth character is dropped, then the subsystem too unless the caller keeps it: "01XX-"
        // becomes "01XX" or "XX" before the suffix is added.
        a.truncate(4);
        if (!keepSubsystem)
            a = a.mid(2);
        if (IsKnownGroup(&a))
            a += groupSuffix(a, large);
        return;
    }
    if (!(letter(0) && letter(1) && isColon(a, 2) && digit(3))) {
        a.clear();
        return;
    }
    if (a.size() == 5 && !digit(4))
        a.truncate(4);
    if (!IsKnownGroup(&a))
        return;
    // Two typed digits are kept as the subgroup. With one, "XX:1" becomes "XX:10:00", while "XX:0"
    // becomes "XX:01:00" for a non-member group on a large model, which has no subgroup 00.
    if (a.size() == 5)
        a += QStringLiteral(":00");
    else if (large && !isMemberGroup(a) && a[3] == QLatin1Char('0'))
        a += QStringLiteral("1:00");
    else
        a += QStringLiteral("0:00");
}

int CChecks::CompleteAddress(QString* address, bool keepSubsystem, const QString& model) const
{
    QString& a = *address;
    const bool large = IsLargeOrQM5(model);
    // A full address has 8 or 10 characters, so one more that is a star is a trailing mark. It
    // must go before the length is taken, or the address would land in the wrong case.
    if ((a.size() == 9 || a.size() == 11) && a.endsWith(QLatin1Char('*')))
        a.chop(1);
    const qsizetype n = a.size();
    const auto digit = [&a](qsizetype i) { return TextNumber::isDigit(a, i); };
    const auto letter = [&a](qsizetype i) { return TextNumber::isLetter(a, i); };

    switch (n) {
    case 2:
    case 3:
        if (letter(0) && letter(1) && (n == 2 || isColon(a, 2))) {
            a.truncate(2);
            if (IsKnownGroup(&a))
                a += groupSuffix(a, large);
            return 1;
        }
        break;
    case 4:
    case 5:
        completeShortForm(a, keepSubsystem, large);
        return 1;
    case 6:
    case 7:
    case 8:
        if (digit(0) && digit(1) && letter(2) && letter(3) && isColon(a, 4) && digit(5)) {
            completeWithSubsystemAndDigit(a, large);
            return 1;
        }
        if (letter(0) && letter(1) && isColon(a, 2) && digit(3) && digit(4) && isColon(a, 5)) {
            if (!IsKnownGroup(&a))
                return 1;
            // Only the function number is open here: "XX:01:" gets 00, "XX:01:2" becomes
            // "XX:01:20", and a last character that is no digit is replaced by 0.
            if (n == 6)
                a += QStringLiteral("00");
            else if (n == 7)
                a = digit(6) ? a + QStringLiteral("0") : a.left(6) + QStringLiteral("00");
            else if (!digit(7))
                a = a.left(7) + QStringLiteral("0");
            return 1;
        }
        break;
    case 9:
    case 10:
        // IsKnownGroup stands after the pattern tests on the first four characters and may empty
        // the text, but a false result ends the condition before the later positions are read.
        if (digit(0) && digit(1) && letter(2) && letter(3) && IsKnownGroup(&a) &&
            isColon(a, 4) && digit(5) && digit(6) && isColon(a, 7) && digit(8)) {
            if (n == 9)
                a += QStringLiteral("0");
            return 1;
        }
        break;
    default:
        break;
    }
    // Each pattern that matched has returned by now, so what is left cannot be completed.
    a.clear();
    return 1;
}
