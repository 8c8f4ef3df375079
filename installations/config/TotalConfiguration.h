#pragma once

#include <QString>

// An installation's total configuration (its Tot_cnf text): entries of four characters, a
// group mnemonic and the two-digit number of subgroups of that group.
class TotalConfiguration
{
public:
    explicit TotalConfiguration(const QString& text);

    int EntryCount() const;
    QString Mnemonic(int entry) const;
    int Count(int entry) const;
    // KL, SE, AI and AL number their subgroups from 0 to count - 1, the others from 1 to count.
    int FirstSubgroup(int entry) const;
    int LastSubgroup(int entry) const;
    // The counts of all entries added up.
    int CountSum() const;
    // The end of the fetch's progress range for an installation of this many subsystems.
    int ProgressMaximum(int highestLanAddress) const;

private:
    QString m_text;
};
