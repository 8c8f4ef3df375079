#pragma once

#include <QDir>
#include <QString>

// The names of an installation's schematic pages: the start page, the page id of a subgroup,
// the library page a page is copied from and the name of the copy. Paths below the data folder
// are looked up without regard to case ("lib" finds "Lib").
class SchemaPages
{
public:
    static constexpr const char* kLibraryFolder = "Lib";

    // "Begin00012.mdp".
    static QString StartPage(int instalNr);
    // A subgroup as the subgroup walk delivers it ("01ZO:01") to its page id ("01ZO01"); a colon
    // that is the last or next-to-last character becomes "_".
    static QString PageId(const QString& deliveredId);
    // The library start page of an installation ("InstalQM7B_330T.mdp", "BrixorQM8A.mdp"); empty
    // for a small installation of an unknown subtype.
    static QString LibraryStartPage(const QString& model, const QString& subtypeQM7B);
    static bool IsQM7Start(const QString& model);
    // The library page of a subgroup type and the name of its copy ("Rad" + id + ".mdp"); false
    // for a type without a library page.
    static bool SubgroupPage(const QString& type, const QString& pageId, QString* library,
                             QString* page);

    // base + relative, each component matched case-blind against what exists; components that
    // do not exist are kept as given.
    static QString Resolve(const QDir& base, const QString& relative);
    // The folder "InstallSchema" and the library folder below base.
    static QString RootPath(const QDir& base);
    static QString LibraryPath(const QDir& base, const QString& page);
};
