/*
 * Reads and edits an INI file as a plain list of lines. Nothing is cached: each query loads the
 * file again, and each edit loads it, changes the lines concerned and writes the whole list back,
 * so comments, blank lines and order survive. Section and key names are compared without regard to
 * case, and the first match counts. The line helpers expect trimmed text, and findSection gives
 * the lookups and edits the range they work in.
 */
#include "platform/PrivateProfile.h"

#include "platform/OwnerOnlyFile.h"
#include "platform/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {
namespace {

// Only a semicolon at the start of the line makes a comment; one after a value belongs to the
// value.
bool isComment(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char(';'));
}

// The name of a section header line, or nothing when the line is not one.
std::optional<QString> sectionOf(const QString& trimmed)
{
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // A missing bracket is tolerated and the rest of the line is the name: "[Net" and "[ Net ] x"
    // both give "Net".
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    const QString name = close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1);
    return name.trimmed();
}

struct Entry
{
    QString key;
    QString value;
};

std::optional<Entry> entryOf(const QString& trimmed)
{
    if (trimmed.isEmpty() || isComment(trimmed))
        return std::nullopt;
    // Split at the first equals sign, so "a=b=c" is key "a" with value "b=c". The value keeps its
    // quotes here.
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return Entry{trimmed.left(eq).trimmed(), trimmed.mid(eq + 1).trimmed()};
}

QString unquote(const QString& value)
{
    // Takes off one pair of equal quotes, which lets a value keep spaces at its ends. The size
    // check keeps a single quote character from counting as both ends.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == '"' || first == '\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index range [begin, end) of the body of the first section with this name; begin is the
// header line. Nothing when the section is absent.
std::optional<std::pair<qsizetype, qsizetype>> findSection(const QStringList& lines, const QString& section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionOf(lines[i].trimmed());
        if (!name || !same(*name, section))
            continue;
        // The body runs to the next header of whatever name, or to the end of the file. For "[A]",
        // "x=1", "[B]" section A is 0 to 2, and callers start at begin + 1 to skip the header.
        qsizetype end = i + 1;
        while (end < lines.size() && !sectionOf(lines[end].trimmed()))
            ++end;
        return std::make_pair(i, end);
    }
    return std::nullopt;
}

} // namespace

bool PrivateProfile::exists() const
{
    return QFileInfo::exists(m_path);
}

QStringList PrivateProfile::readLines() const
{
    QFile file(m_path);
    // A file that cannot be opened looks the same as an empty one, which is how a first
    // writeString comes to create it.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = fromWin1252(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The line break at the end of the file leaves an empty last piece. Without dropping it, each
    // rewrite would add a blank line, since writeLines ends every line with a break.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// The new contents replace the file only at commit; a return before that leaves the old file as it
// was. Line breaks come out as \r\n whatever they were before.
bool PrivateProfile::writeLines(const QStringList& lines) const
{
    QSaveFile file(m_path);
    if (!OwnerOnlyFile::open(file))
        return false;
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toWin1252(line);
        bytes += "\r\n";
    }
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

// Nothing means that the section or key is absent. A key with nothing after the equals sign gives
// an empty text, so readString then returns that and not its fallback.
std::optional<QString> PrivateProfile::value(const QString& section, const QString& key) const
{
    const QStringList lines = readLines();
    const auto range = findSection(lines, section);
    if (!range)
        return std::nullopt;
    for (qsizetype i = range->first + 1; i < range->second; ++i) {
        const auto entry = entryOf(lines[i].trimmed());
        if (entry && same(entry->key, key))
            return unquote(entry->value);
    }
    return std::nullopt;
}

QString PrivateProfile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    return value(section, key).value_or(fallback);
}

// The fallback is for an absent key only. Otherwise the leading digits count: "12px" gives 12,
// "-5" gives -5, and "abc" or an empty value gives 0.
int PrivateProfile::readInt(const QString& section, const QString& key, int fallback) const
{
    const auto text = value(section, key);
    if (!text)
        return fallback;
    qsizetype i = 0;
    bool negative = false;
    if (i < text->size() && ((*text)[i] == '-' || (*text)[i] == '+'))
        negative = (*text)[i++] == '-';
    long long result = 0;
    // Capped at each step so that a long number cannot overflow. The range is that of 32 unsigned
    // bits, so 4294967295 passes the cap and becomes -1 as an int.
    for (; i < text->size() && (*text)[i].isDigit(); ++i)
        result = std::min<long long>(result * 10 + ((*text)[i].unicode() - '0'), 0xFFFFFFFFLL);
    return static_cast<int>(negative ? -result : result);
}

// In file order; a section that occurs twice is listed twice.
QStringList PrivateProfile::sectionNames() const
{
    QStringList names;
    for (const QString& line : readLines()) {
        if (const auto name = sectionOf(line.trimmed()))
            names << *name;
    }
    return names;
}

QStringList PrivateProfile::keyNames(const QString& section) const
{
    QStringList keys;
    const QStringList lines = readLines();
    const auto range = findSection(lines, section);
    if (!range)
        return keys;
    for (qsizetype i = range->first + 1; i < range->second; ++i) {
        if (const auto entry = entryOf(lines[i].trimmed()))
            keys << entry->key;
    }
    return keys;
}

QStringList PrivateProfile::sectionLines(const QString& section) const
{
    QStringList out;
    const QStringList lines = readLines();
    const auto range = findSection(lines, section);
    if (!range)
        return out;
    for (qsizetype i = range->first + 1; i < range->second; ++i) {
        const QString trimmed = lines[i].trimmed();
        if (trimmed.isEmpty() || isComment(trimmed))
            continue;
        // Spaces around the equals sign go, but quotes stay, unlike in value(). A line without an
        // equals sign is passed on whole.
        if (const auto entry = entryOf(trimmed))
            out << entry->key + QLatin1Char('=') + entry->value;
        else
            out << trimmed;
    }
    return out;
}

// Replaces the first entry with this key, or adds one to the section, or adds the section at the
// end of the file. The value is written without quotes, so one with spaces at its ends has to come
// quoted to be read back whole.
bool PrivateProfile::writeString(const QString& section, const QString& key, const QString& value) const
{
    QStringList lines = readLines();
    const QString entryLine = key + QLatin1Char('=') + value;
    const auto range = findSection(lines, section);
    if (!range) {
        if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entryLine;
        return writeLines(lines);
    }
    // Starts at the header, so a section without entries gets its first one directly below it.
    qsizetype lastEntry = range->first;
    for (qsizetype i = range->first + 1; i < range->second; ++i) {
        const auto entry = entryOf(lines[i].trimmed());
        if (entry && same(entry->key, key)) {
            lines[i] = entryLine;
            return writeLines(lines);
        }
        // Comments count too, blank lines do not. In "[A]", "x=1", "", "[B]" a new key goes in at
        // index 2, and the blank line still separates the sections.
        if (!lines[i].trimmed().isEmpty())
            lastEntry = i;
    }
    lines.insert(lastEntry + 1, entryLine);
    return writeLines(lines);
}

// An absent section or key counts as success and leaves the file untouched; false means that
// writing failed.
bool PrivateProfile::removeKey(const QString& section, const QString& key) const
{
    QStringList lines = readLines();
    const auto range = findSection(lines, section);
    if (!range)
        return true;
    for (qsizetype i = range->first + 1; i < range->second; ++i) {
        const auto entry = entryOf(lines[i].trimmed());
        if (entry && same(entry->key, key)) {
            lines.removeAt(i);
            return writeLines(lines);
        }
    }
    return true;
}

bool PrivateProfile::removeSection(const QString& section) const
{
    QStringList lines = readLines();
    const auto range = findSection(lines, section);
    if (!range)
        return true;
    // Takes the header and everything up to the next one, comments and blank lines included.
    lines.remove(range->first, range->second - range->first);
    return writeLines(lines);
}

} // namespace platform
