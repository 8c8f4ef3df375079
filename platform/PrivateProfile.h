#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// INI files with the private-profile rules of the Windows originals: section and key names
// match without regard to case, the first of duplicate entries wins, blanks around keys and
// values are dropped, a value in matching quotes loses them, lines starting with ';' are
// comments. Files are code page 1252 with CR LF line ends; a write keeps every other line.
class PrivateProfile
{
public:
    explicit PrivateProfile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }
    bool exists() const;

    std::optional<QString> value(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& fallback) const;
    // The leading decimal digits of the value (with an optional sign), as GetPrivateProfileInt.
    int readInt(const QString& section, const QString& key, int fallback) const;

    QStringList sectionNames() const;
    QStringList keyNames(const QString& section) const;
    // The lines of a section as "key=value", comments left out.
    QStringList sectionLines(const QString& section) const;

    // Adds or replaces one entry, creating the section and the file when needed.
    bool writeString(const QString& section, const QString& key, const QString& value) const;
    bool removeKey(const QString& section, const QString& key) const;
    bool removeSection(const QString& section) const;

private:
    QStringList readLines() const;
    bool writeLines(const QStringList& lines) const;

    QString m_path;
};

} // namespace platform
