#pragma once

#include <QList>
#include <QString>

// A subsystem's configuration text as command 29 reports it: a decimal status in characters
// 2-3, then hexadecimal pairs from character 4, either the subgroup counts of the groups 0 to
// 22 or (status bit 1) one record of presence flags per group 0 to 23.
class SubsystemConfiguration
{
public:
    static constexpr int kCountGroups = 23;
    static constexpr int kRecordGroups = 24;

    // The text kept of a reply: the QM5 family's whole reply, else all but its last character.
    static QString KeptText(const QString& reply, bool qm5);
    static SubsystemConfiguration FromReply(const QString& reply, bool qm5)
    {
        return SubsystemConfiguration(KeptText(reply, qm5));
    }

    // text: a kept configuration text (from a reply through KeptText, or as stored).
    explicit SubsystemConfiguration(const QString& text = QString());

    QString Text() const { return m_text; }
    int Status() const { return m_status; }
    bool IsPresent() const { return (m_status & 1) != 0; }
    bool HasBitRecords() const { return (m_status & 2) != 0; }
    // False when a pair the form reads is not hexadecimal or (counts) the text is too short;
    // such a text reports no counts and no flags.
    bool IsWellFormed() const { return m_wellFormed; }

    // Counts form: the number of subgroups of group 0 to 22; 0 outside or in the other form.
    int Count(int group) const;
    int CountSum() const;
    // Groups 0 (KL), 4 (AL), 10 (SE) and 12 (AI) number their subgroups from 0, the others
    // from 1; the last subgroup follows from the count.
    static int FirstSubgroup(int group);
    int LastSubgroup(int group) const { return FirstSubgroup(group) + Count(group) - 1; }
    // The first group after `group` whose count is not 0; -1 when none is left.
    int NextCountedGroup(int group) const;

    // Bit records: whether subgroup s of group g is present.
    bool HasSubgroup(int group, int subgroup) const;
    int FlagCount() const;
    // The first present subgroup of all records.
    bool FirstFlag(int* group, int* subgroup) const;
    // The present subgroup after subgroup s of group g: the next flag of g's record when s
    // itself is present, else the first flag of the records after g. False when none is left.
    bool NextFlag(int group, int subgroup, int* nextGroup, int* nextSubgroup) const;

private:
    void readCounts(const QString& pairs);
    void readRecords(const QString& pairs);
    // The first present subgroup of a group's record from subgroup `from` on; -1 for none.
    int flagFrom(int group, int from) const;

    QString m_text;
    int m_status = 0;
    bool m_wellFormed = true;
    QList<int> m_counts;        // counts form
    QList<QList<bool>> m_flags; // bit records, one list per group
};
