#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace datastore {

// The functions chosen for a trend graph or export: up to 30 entries, ending at the first empty
// one. An entry of 10 or 12 characters is the subsystem number followed by the stored address
// (01RP:00:01, 0101AI:01:01); any other entry is an address in every subsystem. A stored row
// belongs to the first entry it matches.
class TrendFunctionList
{
public:
    static constexpr int kMaxEntries = 30;

    TrendFunctionList() = default;
    explicit TrendFunctionList(const QStringList& entries);

    bool isEmpty() const { return m_count == 0; }
    int size() const { return m_count; }
    // The entry (from 0) a stored row belongs to; -1 when it matches none.
    int EntryOf(long subSysNr, const QString& functie) const;

private:
    struct Candidate
    {
        int entry;
        long subSysNr; // kAnySubsystem: every subsystem
    };
    static constexpr long kAnySubsystem = -1;

    int lookUp(long subSysNr, const QString& functie) const;

    // The stored address to the entries naming it, in list order.
    QHash<QString, QList<Candidate>> m_byAddress;
    int m_count = 0;
    // The texts of a walk are shared between its rows (the record set reads each address once):
    // an answer is found again by the text's buffer, which the copy kept here holds on to.
    struct Answer
    {
        QString functie;
        long subSysNr = 0;
        int entry = -1;
    };
    mutable std::array<Answer, 64> m_answers;
};

} // namespace datastore
