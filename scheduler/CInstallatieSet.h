#pragma once

#include "datastore/RecordSet.h"

namespace scheduler {

// The scheduler's set on [Installaties]: the record set of its document and, in the engine, the
// holder of the running item's installation. Opens its own connection unless given a source.
// General message ids.
class CInstallatieSet : public datastore::RecordSet
{
public:
    explicit CInstallatieSet(std::shared_ptr<datastore::DataSource> source = {});

    // Copies installation InstalNr into target, every column but Email. None: 63549, the target
    // unchanged.
    bool ReadInstallation(int InstalNr, CInstallatieSet& target, int& msgId);

    // Columns, in binding order.
    int m_InstalNr = 0;
    QString m_Naam;
    QString m_StraatNaam;
    QString m_Postcode;
    QString m_Telefoonnummer;
    QString m_PlaatsNaam;
    QString m_Contactpersoon;
    QString m_Brix_type;
    QString m_Versie;
    long m_Baudrate = 0;
    QString m_Pariteit;
    int m_Stopbits = 0;
    int m_Lengtebits = 0;
    QString m_Modemnummer;
    QString m_Initialisatiestring;
    QString m_Wachtwoord;
    QString m_TypeModemKiezer;
    QString m_SorvanePoort;
    QString m_SorvaneWachtwoord;
    QString m_SorvaneVersie;
    QString m_Tot_cnf;
    int m_Connect_to_sys_nr = 0;
    int m_Hoogste_lan_adress = 0;
    int m_Cnf_opgehaald = 0;
    QString m_Kenmerken;
    QString m_SubTypeQM7B;
    QString m_Commentaar;
    QString m_UserModemConnect;
    QString m_UserModemBaudrate;
    QString m_UserModemHangUp;
    QString m_UserModemToCommandMode;
    QString m_UserModemSetInTextMode;
    QString m_Email;
    quint8 m_SoortVerbinding = 0;
    int m_BrixQM6AEersteSubsysNr = 0;
    int m_BrixQM6AMaxAantalSubsys = 0;

    static constexpr int kFieldCount = 36;

    // Parameters, in the order of the placeholders.
    int m_InstalNrParam = 0;
};

} // namespace scheduler
