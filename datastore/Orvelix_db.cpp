/*
 * Maps the Installaties table, one row per installation, onto members and fetches a single row by
 * its number. GetInstallation uses this object's own set for the query and hands the result over
 * in a second object of the same class, so the caller's copy does not depend on the set staying
 * open.
 */
#include "datastore/Orvelix_db.h"

namespace datastore {

Orvelix_db::Orvelix_db(std::shared_ptr<DataSource> source)
    : RecordSet(QStringLiteral("Installaties"), MessageFamily::general(), std::move(source))
{
    bindColumn("Modemnummer", m_Modemnummer);
    bindColumn("Initialisatiestring", m_Initialisatiestring);
    bindColumn("Brix_type", m_Brix_type);
    bindColumn("Connect_to_sys_nr", m_Connect_to_sys_nr);
    bindColumn("Wachtwoord", m_Wachtwoord);
    bindColumn("Versie", m_Versie);
    bindColumn("Tot_cnf", m_Tot_cnf);
    bindColumn("InstalNr", m_InstalNr);
    bindColumn("Baudrate", m_Baudrate);
    bindColumn("Stopbits", m_Stopbits);
    bindColumn("Pariteit", m_Pariteit);
    bindColumn("Lengtebits", m_Lengtebits);
    bindColumn("Telefoonnummer", m_Telefoonnummer);
    bindColumn("StraatNaam", m_StraatNaam);
    bindColumn("Postcode", m_Postcode);
    bindColumn("SorvaneWachtwoord", m_SorvaneWachtwoord);
    bindColumn("SorvanePoort", m_SorvanePoort);
    bindColumn("Contactpersoon", m_Contactpersoon);
    bindColumn("SorvaneVersie", m_SorvaneVersie);
    bindColumn("TypeModemKiezer", m_TypeModemKiezer);
    bindColumn("Cnf_opgehaald", m_Cnf_opgehaald);
    bindColumn("SubTypeQM7B", m_SubTypeQM7B);
    bindColumn("Kenmerken", m_Kenmerken);
    bindColumn("Commentaar", m_Commentaar);
    bindColumn("UserModemBaudrate", m_UserModemBaudrate);
    bindColumn("UserModemConnect", m_UserModemConnect);
    bindColumn("UserModemHangUp", m_UserModemHangUp);
    bindColumn("UserModemSetInTextMode", m_UserModemSetInTextMode);
    bindColumn("UserModemToCommandMode", m_UserModemToCommandMode);
    bindColumn("Hoogste_lan_adress", m_Hoogste_lan_adress);
    bindColumn("Naam", m_Naam);
    bindColumn("PlaatsNaam", m_PlaatsNaam);
    bindColumn("Email", m_Email);
    bindColumn("SoortVerbinding", m_SoortVerbinding);
    bindColumn("BrixQM6AMaxAantalSubsys", m_BrixQM6AMaxAantalSubsys);
    bindColumn("BrixQM6AEersteSubsysNr", m_BrixQM6AEersteSubsysNr);
    bindColumn("ModemType", m_ModemType);
    // Feeds the single placeholder in GetInstallation's condition; it is separate from the
    // m_InstalNr column, which receives the value read.
    bindParam(m_InstalNrParam);
}

// False covers both a failed query and an unknown number, and the message id stays local, so the
// caller cannot tell the two apart. In either case row is left as it was.
bool Orvelix_db::GetInstallation(int InstalNr, Orvelix_db& row)
{
    m_InstalNrParam = InstalNr;
    int msgId = 0;
    if (!select(QStringLiteral("InstalNr = ?"), msgId))
        return false;
    // An empty result is not an error for select, so it is tested here, and the opened set is
    // closed before leaving.
    if (!hasRows()) {
        Close();
        return false;
    }
    copyFieldsTo(row);
    Close();
    return true;
}

} // namespace datastore
