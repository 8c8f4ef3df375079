#pragma once

#include <QString>

// A subsystem's identification as command 27 reports it: fixed fields at fixed positions,
// one character further on from firmware "5.00" and in the QM5 family. A reply too short for
// a field leaves that field empty or 0.
class IdentificationReply
{
public:
    // firmware: the installation's firmware version; qm5: whether it is of the QM5 family.
    IdentificationReply(const QString& reply, const QString& firmware, bool qm5);

    QString Version() const { return m_version; }
    QString Model() const { return m_model; }
    QString ProjectNumber() const { return m_projectNumber; }
    QString FreeRam() const { return m_freeRam; }
    QString FreeEeprom() const { return m_freeEeprom; }
    long IdentificationNumber() const { return m_identificationNumber; }
    int StartUps() const { return m_startUps; }
    int QM8BCount() const { return m_qm8bCount; }
    // "Slave" or "Master" where the reply reports the role, else "Onbekend".
    QString LanRole() const { return m_lanRole; }

private:
    QString m_version;
    QString m_model;
    QString m_projectNumber;
    QString m_freeRam;
    QString m_freeEeprom;
    long m_identificationNumber = 0;
    int m_startUps = 0;
    int m_qm8bCount = 0;
    QString m_lanRole;
};
