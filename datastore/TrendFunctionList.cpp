#include "datastore/TrendFunctionList.h"

#include <QHashFunctions>

namespace datastore {

TrendFunctionList::TrendFunctionList(const QStringList& entries)
{
    for (const QString& entry : entries.mid(0, kMaxEntries)) {
        if (entry.isEmpty())
            break;
        if (entry.size() == 10 || entry.size() == 12)
            m_byAddress[entry.mid(2)].append({m_count, long(QStringView(entry).left(2).toInt())});
        else
            m_byAddress[entry].append({m_count, kAnySubsystem});
        ++m_count;
    }
}

int TrendFunctionList::EntryOf(long subSysNr, const QString& functie) const
{
    // Buffers are aligned: the address's low bits say nothing, so it is mixed first. An answer
    // stands in the slot of its hash or the few after it: two texts that share a slot keep theirs.
    const size_t first = qHash(quintptr(functie.constData()) ^ quintptr(subSysNr)) % m_answers.size();
    for (size_t probe = 0;; ++probe) {
        Answer& answer = m_answers[(first + probe) % m_answers.size()];
        if (answer.functie.constData() == functie.constData() && answer.functie.size() == functie.size()
            && answer.subSysNr == subSysNr && !answer.functie.isNull())
            return answer.entry;
        if (answer.functie.isNull() || probe == 3) {
            Answer& made = answer.functie.isNull() ? answer : m_answers[first];
            made.functie = functie;
            made.subSysNr = subSysNr;
            made.entry = lookUp(subSysNr, functie);
            return made.entry;
        }
    }
}

int TrendFunctionList::lookUp(long subSysNr, const QString& functie) const
{
    const auto it = m_byAddress.constFind(functie);
    if (it == m_byAddress.cend())
        return -1;
    for (const Candidate& c : *it) {
        if (c.subSysNr == kAnySubsystem || c.subSysNr == subSysNr)
            return c.entry;
    }
    return -1;
}

} // namespace datastore
