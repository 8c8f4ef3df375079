/*
 * Collects the site's access codes and answers lookups by level and by code. load runs once per
 * table, from the constructor, and keeps only codes that pass IsValidCode. An existing table
 * therefore does not follow later changes of the settings.
 */
#include "link/KeyLevelCodeTable.h"

#include "platform/SiteSettings.h"

KeyLevelCodeTable::KeyLevelCodeTable()
{
    load(platform::SiteSettings());
}

KeyLevelCodeTable::KeyLevelCodeTable(const platform::SiteSettings& site)
{
    load(site);
}

void KeyLevelCodeTable::load(const platform::SiteSettings& site)
{
    // Going upwards keeps m_codes sorted, so LevelForCode returns 3 when levels 3 and 7 share a
    // code.
    for (int level = 0; level < kLevels; ++level) {
        const auto code = site.accessCode(level);
        if (code && IsValidCode(code->trimmed()))
            m_codes.append({level, code->trimmed()});
    }
}

bool KeyLevelCodeTable::IsValidCode(const QString& code)
{
    if (code.isEmpty() || code.size() > 6)
        return false;
    for (const QChar c : code) {
        // A plain range test, because QChar::isDigit also accepts the digits of other scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

std::optional<QString> KeyLevelCodeTable::CodeForLevel(int level) const
{
    for (const auto& [l, code] : m_codes) {
        if (l == level)
            return code;
    }
    return std::nullopt;
}

std::optional<QString> KeyLevelCodeTable::ValueThatSets(int level) const
{
    if (const auto code = CodeForLevel(level))
        return code;
    // Comes second, so a code set for level 0 wins over kDropToZero.
    if (level == 0)
        return QString::fromLatin1(kDropToZero);
    return std::nullopt;
}

std::optional<int> KeyLevelCodeTable::LevelForCode(const QString& code) const
{
    for (const auto& [level, c] : m_codes) {
        if (c == code)
            return level;
    }
    return std::nullopt;
}
