/*
 * Turns installation and subgroup data into schematic page names and finds those pages on disk.
 * PageId makes a delivered subgroup id usable in a file name, SubgroupPage joins such an id to a
 * prefix from a fixed table, and LibraryStartPage picks the start page from model and subtype.
 * Resolve does the disk lookup, and RootPath and LibraryPath put the fixed folder names in front
 * of it. No state is kept here, so the calls may come in any order.
 */
#include "monitoring/schematics/SchemaPages.h"

#include "installations/SchemaFolder.h"

#include <QFileInfo>
#include <QStringList>
#include <array>

namespace {

// Up to two type codes share one library page; nullptr fills an unused second place and has to be
// skipped when comparing.
struct LibraryRow
{
    const char* types[2];
    const char* library;
    const char* prefix;
};

constexpr std::array<LibraryRow, 6> kLibrary = {{
    {{"ZAC1", "ZAC2"}, "Luchtgroep.mdp", "Lucht"},
    {{"ZOW2", nullptr}, "Radgroep.mdp", "Rad"},
    {{"KEA2", nullptr}, "KetelAanUit.mdp", "Ket"},
    {{"KET2", "KETT"}, "KetelTweeTraps.mdp", "Kett"},
    {{"KEM3", "KETM"}, "KetelModulerend.mdp", "Ketm"},
    {{"TAP2", nullptr}, "Boiler.mdp", "Bol"},
}};

} // namespace

QString SchemaPages::StartPage(int instalNr)
{
    return SchemaFolder::StartPage(instalNr);
}

QString SchemaPages::PageId(const QString& deliveredId)
{
    QString id = deliveredId;
    const int colon = id.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return id;
    // "01ZO:01" has its colon at 4 and 7 characters, so 4 < 5 and the colon is removed; "01ZO:1"
    // has 6, so 4 >= 4 and it becomes "01ZO_1". Only the first colon is handled.
    if (colon >= id.size() - 2)
        id[colon] = QLatin1Char('_');
    else
        id.remove(colon, 1);
    return id;
}

bool SchemaPages::IsQM7Start(const QString& model)
{
    return model == QLatin1String("QM7A") || model == QLatin1String("QM7B");
}

QString SchemaPages::LibraryStartPage(const QString& model, const QString& subtypeQM7B)
{
    if (!IsQM7Start(model))
        return QStringLiteral("BrixorQM8A.mdp");
    static const std::array<std::pair<const char*, const char*>, 4> subtypes = {{
        {"0001-1M", "320M"}, {"0001-1T", "320T"}, {"0002-1M", "330M"}, {"0002-1T", "330T"},
    }};
    for (const auto& [subtype, suffix] : subtypes)
        if (subtypeQM7B == QLatin1String(subtype))
            return QStringLiteral("InstalQM7B_%1.mdp").arg(QLatin1String(suffix));
    return QString();
}

// Either output pointer may be null, and both targets stay untouched when the result is false.
// Type "ZOW2" with id "01ZO01" gives "Radgroep.mdp" and "Rad01ZO01.mdp".
bool SchemaPages::SubgroupPage(const QString& type, const QString& pageId, QString* library,
                               QString* page)
{
    for (const LibraryRow& row : kLibrary) {
        for (const char* t : row.types) {
            if (t && type == QLatin1String(t)) {
                if (library)
                    *library = QLatin1String(row.library);
                if (page)
                    *page = QLatin1String(row.prefix) + pageId + QStringLiteral(".mdp");
                return true;
            }
        }
    }
    return false;
}

QString SchemaPages::Resolve(const QDir& base, const QString& relative)
{
    QString path = base.absolutePath();
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QString chosen = part;
        const QDir folder(path);
        // An exact match wins, so the folder is listed only when the given spelling is absent.
        // Below a missing folder the listing is empty, which leaves the remaining components as
        // given.
        if (!QFileInfo::exists(folder.filePath(part))) {
            const QStringList entries =
                folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    chosen = entry;
                    break;
                }
            }
        }
        path = folder.filePath(chosen);
    }
    return path;
}

QString SchemaPages::RootPath(const QDir& base)
{
    return Resolve(base, QStringLiteral("InstallSchema"));
}

QString SchemaPages::LibraryPath(const QDir& base, const QString& page)
{
    return Resolve(base, QStringLiteral("InstallSchema/") + QLatin1String(kLibraryFolder) +
                             QLatin1Char('/') + page);
}
