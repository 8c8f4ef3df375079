#pragma once

#include <QString>
#include <QStringList>

namespace datastore {
class Orvelix_db;
}

// How the subgroup monitor names the functions of the subgroup it polls, by the connected
// installation's model, firmware and LAN: the key-level function, the functions of the first
// pass, the address a block shows (and the value passes read again), and the subsystem prefix
// that old firmware needs for the system subgroups of another subsystem.
class SubgroupAddressing
{
public:
    // code: the subgroup code ("KL:00"); subsystem: the subsystem it was chosen in.
    SubgroupAddressing(const datastore::Orvelix_db& installation, const QString& code,
                       int subsystem);

    // Large family or QM5 family.
    bool LargeOrQM5() const { return m_LargeOrQM5; }
    // Firmware below "5.00" outside the QM5 family.
    bool OldFirmware() const { return m_OldFirmware; }
    // AL:00, SE:00, KL:00 or AI:00 of a subsystem other than the connected one.
    bool SystemSubgroupOfAnotherSubsystem() const;

    QString FirstPassKeyLevel() const;
    QString FirstPassFunction(int number) const;
    // A block's address as the value passes read it: with old firmware the system subgroups of
    // another subsystem get that subsystem in front.
    QString ValuePassFunction(const QString& shownAddress) const;
    // The same rule for a write or a block command on an address (holding a system group
    // prefix of another subsystem).
    QString WriteAddress(const QString& shownAddress) const;
    // Column 0 of a block for the address the link returned.
    QString ShownAddress(const QString& returned) const;

    // "AL:00:", "SE:00:", "KL:00:", "AI:00:" from the string table.
    static const QStringList& SystemGroupPrefixes();

private:
    bool HoldsSystemPrefixOfAnotherSubsystem(const QString& address) const;
    QString Prefixed(const QString& address) const;

    const datastore::Orvelix_db& m_Installation;
    QString m_Code;
    int m_Subsystem;
    bool m_LargeOrQM5;
    bool m_OldFirmware;
};
