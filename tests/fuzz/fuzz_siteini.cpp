// Arbitrary bytes as "Site.ini": read as every program reads it (the site's settings and the
// INI reader of libCommon), then written back a key at a time. A write gives back the value
// written, changes no other value and keeps every other line.

#include "FuzzSupport.h"

#include "common/CIniReader.h"
#include "platform/SiteSettings.h"
#include "platform/Win1252.h"

#include <QFile>
#include <QMap>

#include <cstdint>

namespace {

using platform::PrivateProfile;

// The file's lines as the reader splits them.
QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = platform::fromWin1252(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QMap<QString, int> counted(const QStringList& lines)
{
    QMap<QString, int> counts;
    for (const QString& line : lines)
        ++counts[line];
    return counts;
}

// The lines after a write are those before, less at most `dropped` of them, plus only `added`.
void keepsOtherLines(const QStringList& before, const QStringList& after, int dropped,
                     const QStringList& added)
{
    QMap<QString, int> left = counted(before);
    QMap<QString, int> extra = counted(added);
    for (const QString& line : after) {
        if (left.value(line) > 0)
            --left[line];
        else
            fuzzRequire(extra[line]-- > 0, "a write adds no line but its own");
    }
    int gone = 0;
    for (int n : std::as_const(left))
        gone += n;
    fuzzRequire(gone <= dropped, "a write keeps every other line");
}

QString entryName(const QString& section, const QString& key)
{
    return section.toLower() + QLatin1Char('\n') + key.toLower();
}

// Every value the file gives, by section and key; a later section or key of the same name
// adds nothing, as the reader takes the first.
QMap<QString, QString> valuesOf(const PrivateProfile& profile)
{
    QMap<QString, QString> values;
    for (const QString& section : profile.sectionNames()) {
        for (const QString& key : profile.keyNames(section)) {
            const QString name = entryName(section, key);
            if (!values.contains(name))
                values.insert(name, profile.value(section, key).value_or(QString()));
        }
    }
    return values;
}

void readAll(const platform::SiteSettings& site, CIniReader& reader)
{
    site.database();
    for (const char* port : {"COM1", "COM3", "com12", "COM0", "/dev/ttyUSB0", ""})
        site.portDevice(QString::fromLatin1(port));
    for (int level = -1; level <= 16; ++level)
        site.accessCode(level);
    site.printerPdfFile();
    const QStringList sections = *reader.getSectionNames();
    for (const QString& section : sections) {
        reader.sectionExists(section);
        reader.getSectionData(section);
        for (const CIniKeyValue& pair : *reader.getSectionKeyValues(section)) {
            fuzzRequire(pair.GetValue().size() <= 254, "a value within the reader's buffer");
            reader.getKeyValue(pair.GetKey(), section);
        }
    }
}

void writeBack(const PrivateProfile& profile, const QString& section, const QString& key,
               const QString& value)
{
    const QStringList before = linesOf(profile.path());
    QMap<QString, QString> values = valuesOf(profile);
    const bool hadSection = profile.sectionNames().contains(section, Qt::CaseInsensitive);
    fuzzRequire(profile.writeString(section, key, value), "a write succeeds");
    fuzzRequire(profile.value(section, key) == value, "a write gives back the value written");
    values.insert(entryName(section, key), value);
    fuzzRequire(valuesOf(profile) == values, "a write changes no other value");
    const QString entry = key + QLatin1Char('=') + value;
    const QStringList added =
        hadSection ? QStringList{entry}
                   : QStringList{QString(), QLatin1Char('[') + section + QLatin1Char(']'), entry};
    keepsOtherLines(before, linesOf(profile.path()), 1, added);
}

void removeBack(const PrivateProfile& profile, const QString& section, const QString& key)
{
    const QStringList before = linesOf(profile.path());
    QMap<QString, QString> values = valuesOf(profile);
    fuzzRequire(profile.removeKey(section, key), "a key is removed");
    // A second entry of the key, hidden so far, may come forward.
    values.remove(entryName(section, key));
    QMap<QString, QString> after = valuesOf(profile);
    after.remove(entryName(section, key));
    fuzzRequire(after == values, "a removal changes no other value");
    keepsOtherLines(before, linesOf(profile.path()), 1, {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const platform::SiteSettings site(scratchFolder());
    const PrivateProfile& profile = site.profile();
    writeWhole(profile.path(), reinterpret_cast<const char*>(data), qint64(size));
    fuzzRequire(site.ensureExists(), "an existing Site.ini is kept");
    CIniReader reader(profile.path());
    readAll(site, reader);

    writeBack(profile, QStringLiteral("Database"), QStringLiteral("Password"),
              QStringLiteral("geheim€é"));
    writeBack(profile, QStringLiteral("Ports"), QStringLiteral("COM3"), QStringLiteral("/dev/ttyUSB0"));
    writeBack(profile, QStringLiteral("Recent File List"), QStringLiteral("File1"),
              QStringLiteral("/data/Ketelhuis.mdp"));
    fuzzRequire(reader.setKey(QStringLiteral("4010"), QStringLiteral("Level10"),
                              QStringLiteral("AccessCodes")) == 1,
                "the INI reader writes a key");
    fuzzRequire(site.accessCode(10) == QStringLiteral("4010"), "an access code written is read back");
    removeBack(profile, QStringLiteral("Ports"), QStringLiteral("COM3"));
    fuzzRequire(profile.removeSection(QStringLiteral("Recent File List")), "a section is removed");
    readAll(site, reader);
    return 0;
}
