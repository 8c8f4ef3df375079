#pragma once

#include <QString>
#include <array>

// The pages left by zoom navigation, oldest first: each entry "file,subgroup,subsystem" with
// the page parameters the page had; an empty entry is free. The previous-page command takes
// them back from the newest.
class SchemaHistory
{
public:
    static constexpr int kEntries = 4;

    struct Page
    {
        QString file;
        int subgroup = -1;
        int subsystem = -1;
    };

    // Entry 0 taken: there is a page to go back to.
    bool HasEntry() const { return !m_Entries[0].isEmpty(); }
    QString Entry(int index) const { return m_Entries.at(index); }
    // Into the first free entry; with all taken the oldest goes and the page becomes the newest.
    void Push(const QString& file, int subgroup, int subsystem);
    // Empties the newest entry and gives its page; false when all entries are free.
    bool TakeNewest(Page* page);
    void Clear();

    // "file,subgroup,subsystem": the numbers read as far as they are digits; without a second
    // comma both parameters stay -1.
    static Page Parse(const QString& entry);

private:
    std::array<QString, kEntries> m_Entries;
};
