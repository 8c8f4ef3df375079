/*
 * Keeps a short stack of pages as text entries: Push fills it from the front and TakeNewest
 * empties it from the back. Used entries therefore stay together from index 0, which is what
 * HasEntry relies on.
 */
#include "monitoring/schematics/SchemaHistory.h"

#include "link/TextNumber.h"

void SchemaHistory::Push(const QString& file, int subgroup, int subsystem)
{
    const QString entry = QStringLiteral("%1,%2,%3").arg(file).arg(subgroup).arg(subsystem);
    for (QString& slot : m_Entries) {
        if (slot.isEmpty()) {
            slot = entry;
            return;
        }
    }
    // With A, B, C, D stored, pushing E gives B, C, D, E: the shift overwrites A, and E takes the
    // last place.
    for (int i = 1; i < kEntries; ++i)
        m_Entries[i - 1] = m_Entries[i];
    m_Entries[kEntries - 1] = entry;
}

bool SchemaHistory::TakeNewest(Page* page)
{
    for (int i = kEntries - 1; i >= 0; --i) {
        if (m_Entries[i].isEmpty())
            continue;
        if (page)
            *page = Parse(m_Entries[i]);
        m_Entries[i].clear();
        return true;
    }
    return false;
}

void SchemaHistory::Clear()
{
    for (QString& slot : m_Entries)
        slot.clear();
}

SchemaHistory::Page SchemaHistory::Parse(const QString& entry)
{
    Page page;
    const qsizetype first = entry.indexOf(QLatin1Char(','));
    // Without a comma the whole entry is the file name.
    page.file = first < 0 ? entry : entry.left(first);
    if (first < 0)
        return page;
    const qsizetype second = entry.indexOf(QLatin1Char(','), first + 1);
    if (second < 0)
        return page;
    page.subgroup = TextNumber::decimal(QStringView(entry).mid(first + 1, second - first - 1));
    page.subsystem = TextNumber::decimal(QStringView(entry).mid(second + 1));
    return page;
}
