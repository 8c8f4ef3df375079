#pragma once

#include <QString>
#include <QStringList>

namespace datastore {
class Orvelix_db;
}

// Checks of function addresses typed by the operator, and of dates in the alarm views. None
// of them talks to a controller.
class CChecks
{
public:
    CChecks();

    // Completes a partly typed address in place to the full text form ("kl" becomes
    // "KL:00:00" on a large model), or empties it when it cannot be completed. Always 1.
    int CompleteAddress(QString* address, bool keepSubsystem, const QString& model) const;
    // Upper-cases the text in place; true when it contains a known group mnemonic, otherwise
    // the text is emptied.
    bool IsKnownGroup(QString* text) const;
    // True when the address exists in the installation's stored configuration (its subgroups
    // in the database, and below firmware "5.00" its configuration summary); an empty address
    // counts as configured, a missing installation as not.
    bool IsAddressConfigured(const QString& address, const datastore::Orvelix_db* installation) const;
    // -1 for a month outside 1 to 12.
    static int DaysInMonth(int month, int year);

private:
    // The groups whose subgroups the large and QM5 models number from 00.
    bool isMemberGroup(const QString& address) const;
    QString groupSuffix(const QString& address, bool large) const;
    void completeWithSubsystemAndDigit(QString& a, bool large) const;
    void completeShortForm(QString& a, bool keepSubsystem, bool large) const;

    QString m_groupAL;
    QString m_groupSE;
    QString m_groupKL;
    QString m_groupAI;
    QStringList m_knownGroups;
};
