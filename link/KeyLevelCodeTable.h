#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace platform {
class SiteSettings;
}

// The access codes of the controllers' key levels, one (level, code) pair per level 0 to 15.
// The codes are the site's, from [AccessCodes] of "Site.ini" (Level0= to Level15=); none is
// built into the program. The connect procedure, the key-level dialog and the Seralo switch-
// over all look codes up here, so they agree on which code sets which level: the code of
// level L sets key level L, and the connect procedure's own access code is that of level 10.
class KeyLevelCodeTable
{
public:
    static constexpr int kLevels = 16;
    // The level the connect procedure raises the controller to for its own reads.
    static constexpr int kConnectLevel = 10;
    // "The access code of key level %d is missing from [AccessCodes] of Site.ini."
    static constexpr unsigned kCodeMissing = 63970;
    // "No access codes are set in [AccessCodes] of Site.ini."
    static constexpr unsigned kNoCodes = 63972;

    // Reads the codes of "Site.ini" in the current folder.
    KeyLevelCodeTable();
    explicit KeyLevelCodeTable(const platform::SiteSettings& site);

    // The code that sets `level`; nothing when the site has not set one (or set one that is
    // not one to six decimal digits).
    std::optional<QString> CodeForLevel(int level) const;
    // What to write to set `level` again: its code, or for level 0 without one the "0" that
    // drops any level to 0 (as the disconnect writes it); nothing when neither applies.
    std::optional<QString> ValueThatSets(int level) const;
    // The level a code sets: the lowest level whose code equals it exactly.
    std::optional<int> LevelForCode(const QString& code) const;
    // The code of kConnectLevel.
    std::optional<QString> ConnectAccessCode() const { return CodeForLevel(kConnectLevel); }
    bool IsEmpty() const { return m_codes.isEmpty(); }

    static bool IsValidCode(const QString& code);
    // Written to the key-level function, it drops the level to 0 without an access code.
    static constexpr const char* kDropToZero = "0";

private:
    void load(const platform::SiteSettings& site);

    QList<std::pair<int, QString>> m_codes; // ascending by level
};
