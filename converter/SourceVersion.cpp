/*
 * Holds the fixed table of older versions and derives from a version's index which database to
 * read and which source classes describe its tables. The class names returned here have to exist
 * in TableClasses, which looks them up by exact name.
 */
#include "converter/SourceVersion.h"

#include "platform/SiteSettings.h"

namespace converter {

const QList<SourceVersion>& SourceVersion::all()
{
    static const QList<SourceVersion> versions = [] {
        QList<SourceVersion> out;
        const char* names[][2] = {{"V1.20", "OveltV120"},  {"V1.30", "OveltV130"},
                                  {"V1.40", "BrixorV140"}, {"V1.41", "BrixorV141"},
                                  {"V2.00", "BrixorV200"}, {"V2.10", "BrixorV210"},
                                  {"V2.20", "BrixorV220"}};
        // Numbered in list order, so index equals the position that byIndex() uses; the range
        // checks below depend on this order.
        int index = 0;
        for (const auto& [label, dsn] : names) {
            const QString version = QString::fromLatin1(label);
            out.append(
                {index++, version, QStringLiteral("Van ") + version, QString::fromLatin1(dsn)});
        }
        return out;
    }();
    return versions;
}

const SourceVersion* SourceVersion::byIndex(int index)
{
    const QList<SourceVersion>& versions = all();
    // The pointer stays valid until the program ends, because the static list never changes.
    return index >= 0 && index < versions.size() ? &versions[index] : nullptr;
}

QString SourceVersion::connect(const platform::SiteSettings& site) const
{
    // Trimmed first, so a key holding only blanks counts as absent.
    const QString value = site.profile().readString(settingsSection(), label, QString()).trimmed();
    return value.isEmpty() ? dataSourceName : value;
}

QString SourceVersion::installationsClass() const
{
    // Indexes 0 to 3 are V1.20 to V1.41, 4 and 5 are V2.00 and V2.10, and 6 is V2.20.
    if (index <= 3)
        return QStringLiteral("InstallatiesOld");
    if (index <= 5)
        return QStringLiteral("InstallatiesOldV210");
    return QStringLiteral("InstallatiesOldV220");
}

QString SourceVersion::agendaClass() const
{
    return index <= 5 ? QStringLiteral("AgendaOldV210") : QStringLiteral("AgendaOldV220");
}

} // namespace converter
