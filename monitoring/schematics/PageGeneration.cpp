/*
 * Builds the first set of pages for an installation by copying library pages into a new folder and
 * rewriting the tags inside them. Run copies the start page, then ReadSubgroups collects m_Pages
 * and copies a page per recognised subgroup. For QM5 installations the copied pages get their
 * address letters changed, and last the start page's zoom fields are tied to m_Pages. Both
 * rewriting steps load, change and save through the one shared drawing control, so its content is
 * replaced by each page in turn.
 */
#include "monitoring/schematics/PageGeneration.h"

#include "datastore/Orvelix_db.h"
#include "datastore/SubGrpQuery.h"
#include "drawing/DrawingControl.h"
#include "link/ModelFamily.h"
#include "monitoring/schematics/ObjectTag.h"
#include "monitoring/schematics/SchemaPages.h"

#include <QFileInfo>

namespace {

// A two-digit number of the page id ("%02d"), or "1".
QString PageParameter(const QString& digits, bool usable)
{
    bool ok = false;
    const int value = digits.toInt(&ok);
    // Text that is not a number, or lies outside 1 to 99, falls back to "1" without a leading
    // zero; "7" becomes "07".
    if (!usable || !ok || value < 1 || value > 99)
        return QStringLiteral("1");
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

PageGeneration::PageGeneration(DrawingControl& control, const QDir& base, const QString& stamp)
    : m_Control(control), m_Base(base), m_Stamp(stamp)
{
}

bool PageGeneration::Run(const datastore::Orvelix_db& installation, const QString& folder,
                         datastore::SubGrpQuery& query)
{
    m_Pages.clear();
    const bool existed = QFileInfo(folder).exists();
    const bool created = !existed && QDir().mkpath(folder);
    if (installation.m_Cnf_opgehaald <= 0 || !created)
        return false;

    const QString library =
        SchemaPages::LibraryStartPage(installation.m_Brix_type, installation.m_SubTypeQM7B);
    if (library.isEmpty())
        return false;
    const QString start = QDir(folder).filePath(SchemaPages::StartPage(installation.m_InstalNr));
    QFile::copy(SchemaPages::LibraryPath(m_Base, library), start);
    // For these models the copied start page is the whole result: m_Pages stays empty and no tag
    // is changed.
    if (SchemaPages::IsQM7Start(installation.m_Brix_type))
        return true;

    QStringList copied;
    ReadSubgroups(installation, folder, query, copied);
    // The group pages come first because SetUpStartPage needs only m_Pages, while this loop needs
    // the list of files copied in this run.
    if (IsQM5Installation(&installation))
        for (const QString& file : copied)
            RewriteGroupPage(QDir(folder).filePath(file), file);
    SetUpStartPage(installation, start);
    return true;
}

void PageGeneration::ReadSubgroups(const datastore::Orvelix_db& installation,
                                   const QString& folder, datastore::SubGrpQuery& query,
                                   QStringList& copied)
{
    const QStringList prefixes = IsQM5Installation(&installation)
                                     ? QStringList{"RD", "LU", "BO", "KE"}
                                     : QStringList{"ZO", "KE", "BO"};
    // Counts reads over all prefixes together, so a long list of unrecognised subgroups also comes
    // to an end.
    int reads = 0;
    for (const QString& prefix : prefixes) {
        if (m_Pages.size() >= kMaxPages || reads >= kMaxReads)
            break;
        // id goes into the query holding the prefix and is read afterwards as the id of the
        // subgroup found.
        QString id = prefix, name, type;
        int msgId = 0;
        ++reads;
        bool ok = query.FirstSubgroupLike(installation.m_InstalNr, id, name, type, msgId);
        while (ok && m_Pages.size() < kMaxPages) {
            Page page{SchemaPages::PageId(id), name, type, QString()};
            QString libraryPage;
            if (SchemaPages::SubgroupPage(type, page.id, &libraryPage, &page.file)) {
                const QString target = QDir(folder).filePath(page.file);
                // An existing file is kept and not listed in copied, so it is not rewritten. The
                // page still joins m_Pages, and the start page can point at it.
                if (!QFileInfo::exists(target) &&
                    QFile::copy(SchemaPages::LibraryPath(m_Base, libraryPage), target))
                    copied << page.file;
                m_Pages << page;
            }
            if (reads >= kMaxReads)
                break;
            ++reads;
            ok = query.NextSubgroup(id, name, type, msgId);
        }
        // Reached after a failed first read and after either limit too, so each opened set is
        // closed before the next prefix starts.
        query.CloseSet();
    }
}

void PageGeneration::RewriteGroupPage(const QString& path, const QString& file)
{
    if (!m_Control.load(path))
        return;
    m_Control.setMode(DrawingMode::Edit);
    // Stays empty for other file names; their addresses keep their letters, though their tags are
    // still written back in the full 50-line form.
    QString replacement;
    if (file.startsWith(QLatin1String("Lucht")))
        replacement = QStringLiteral("LU");
    else if (file.startsWith(QLatin1String("Rad")))
        replacement = QStringLiteral("RD");
    // The walk makes each object current in turn, and tag() and setTag() act on that one. An id
    // below 10 ends it.
    for (int id = m_Control.firstObject(); id >= 10; id = m_Control.nextObject()) {
        const QString tag = m_Control.tag();
        if (tag.isEmpty())
            continue;
        ObjectTag::Slots lines;
        ObjectTag::ParseObjectTag(tag, lines);
        if (lines[ObjectTag::AddressLine].isEmpty())
            continue;
        if (!replacement.isEmpty())
            lines[ObjectTag::AddressLine].replace(QLatin1String("ZO"), replacement);
        m_Control.setTag(ObjectTag::FormatObjectTag(lines));
    }
    m_Control.save(path);
    m_Control.setMode(DrawingMode::Run);
}

void PageGeneration::SetUpStartPage(const datastore::Orvelix_db& installation,
                                    const QString& path)
{
    if (!m_Control.load(path))
        return;
    m_Control.setMode(DrawingMode::Edit);
    // Advances only on zoom fields, so the n-th zoom field in drawing order gets the n-th page.
    int k = 0;
    for (int id = m_Control.firstObject(); id >= 10 && k < kMaxPages;
         id = m_Control.nextObject()) {
        const QString tag = m_Control.tag();
        // The size test also keeps the later m_Pages.at(k++) within range.
        if (tag.isEmpty() || k >= m_Pages.size())
            continue;
        ObjectTag::Slots old;
        ObjectTag::ParseObjectTag(tag, old);
        const bool zoom = old[ObjectTag::FieldTypeLine] == QLatin1String("02");
        const bool title = old[ObjectTag::NameLine] == QLatin1String("Titel");
        if (old[ObjectTag::KindLine] != QLatin1String("00") || (!zoom && !title))
            continue;

        // Starts from empty slots, so nothing of the library tag survives except the normal colour
        // copied below; a line not set here is written empty.
        ObjectTag::Slots lines;
        const auto set = [&lines](std::initializer_list<int> numbers, const char* value) {
            for (int n : numbers)
                lines[n] = QLatin1String(value);
        };
        lines[0] = m_Stamp;
        set({1, 3, 29, 37, 38, 39, 40, 41, 42, 46}, "00");
        set({2}, zoom ? "02" : "00");
        set({5}, "-25,105");
        set({9, 21, 22, 23, 26, 27, 47, 48}, "0");
        set({11, 14}, "01");
        set({12}, "03");
        lines[13] = QStringLiteral("°C");
        set({15, 16, 30, 31, 32, 35, 36}, "1");
        set({18}, "100");
        set({19, 20, 24, 25}, " ");
        lines[ObjectTag::NormalColourLine] = old[ObjectTag::NormalColourLine];
        if (zoom) {
            const Page& page = m_Pages.at(k++);
            lines[ObjectTag::NameLine] = page.name;
            lines[ObjectTag::DescriptionLine] = page.name + QLatin1Char(' ') + page.id;
            lines[ObjectTag::ZoomTargetLine] = page.file;
            // An id such as "02ZO03" gives subgroup parameter "03" and subsystem parameter "02".
            // An id of two characters or fewer carries no numbers, and both become "1".
            const bool longId = page.id.size() > 2;
            lines[ObjectTag::SubgroupParameterLine] = PageParameter(page.id.right(2), longId);
            lines[ObjectTag::SubsystemParameterLine] = PageParameter(page.id.left(2), longId);
        } else {
            lines[ObjectTag::NameLine] = QStringLiteral("Titel");
            lines[ObjectTag::DescriptionLine] = installation.m_Naam;
            lines[ObjectTag::ZoomTargetLine] = QStringLiteral(" ");
        }
        m_Control.setTag(ObjectTag::FormatObjectTag(lines, ObjectTag::kWrittenLines));
        // The text shown is set apart from the tag, so both have to be given the same description.
        m_Control.setText(lines[ObjectTag::DescriptionLine]);
    }
    m_Control.save(path);
    m_Control.setMode(DrawingMode::Run);
}
