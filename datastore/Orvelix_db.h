#pragma once

#include "datastore/RecordSet.h"

namespace datastore {

// The installation table. Its users set filter and sort and open, read, add, change and
// delete rows through it; an object also serves as the in-memory record of one installation
// (the main window's current installation). Baudrate is a text column exchanged as a number.
class Orvelix_db : public RecordSet
{
public:
    explicit Orvelix_db(std::shared_ptr<DataSource> source = {});

    // Loads installation InstalNr into row (every column; NULL texts as empty texts). False when
    // the set cannot be opened or re-run, or when no row has that number; row is then left as
    // it was.
    bool GetInstallation(int InstalNr, Orvelix_db& row);

    // Columns, in binding order.
    QString m_Modemnummer;
    QString m_Initialisatiestring;
    QString m_Brix_type;
    int m_Connect_to_sys_nr = 0;
    QString m_Wachtwoord;
    QString m_Versie;
    QString m_Tot_cnf;
    int m_InstalNr = 0;
    int m_Baudrate = 0;
    int m_Stopbits = 0;
    QString m_Pariteit;
    int m_Lengtebits = 0;
    QString m_Telefoonnummer;
    QString m_StraatNaam;
    QString m_Postcode;
    QString m_SorvaneWachtwoord;
    QString m_SorvanePoort;
    QString m_Contactpersoon;
    QString m_SorvaneVersie;
    QString m_TypeModemKiezer;
    int m_Cnf_opgehaald = 0;
    QString m_SubTypeQM7B;
    QString m_Kenmerken;
    QString m_Commentaar;
    QString m_UserModemBaudrate;
    QString m_UserModemConnect;
    QString m_UserModemHangUp;
    QString m_UserModemSetInTextMode;
    QString m_UserModemToCommandMode;
    int m_Hoogste_lan_adress = 0;
    QString m_Naam;
    QString m_PlaatsNaam;
    QString m_Email;
    quint8 m_SoortVerbinding = 0;
    int m_BrixQM6AMaxAantalSubsys = 1;
    int m_BrixQM6AEersteSubsysNr = 1;
    QString m_ModemType;

    // Parameters, in the order of the placeholders.
    int m_InstalNrParam = 0;
};

} // namespace datastore
