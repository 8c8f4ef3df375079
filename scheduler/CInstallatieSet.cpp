/*
 * Ties the columns of the Installaties table to the members of the set and reads one installation
 * by its number into another set of the same class. The constructor makes all bindings;
 * ReadInstallation then relies on them in a fixed order: parameter, select, copy, close.
 */
#include "scheduler/CInstallatieSet.h"

namespace scheduler {

CInstallatieSet::CInstallatieSet(std::shared_ptr<datastore::DataSource> source)
    : RecordSet(QStringLiteral("Installaties"), datastore::MessageFamily::general(), std::move(source))
{
    // The 36 column bindings follow the order of the members in the header and match kFieldCount
    // there, so a new column touches all three places.
    bindColumn("InstalNr", m_InstalNr);
    bindColumn("Naam", m_Naam);
    bindColumn("StraatNaam", m_StraatNaam);
    bindColumn("Postcode", m_Postcode);
    bindColumn("Telefoonnummer", m_Telefoonnummer);
    bindColumn("PlaatsNaam", m_PlaatsNaam);
    bindColumn("Contactpersoon", m_Contactpersoon);
    bindColumn("Brix_type", m_Brix_type);
    bindColumn("Versie", m_Versie);
    bindColumn("Baudrate", m_Baudrate);
    bindColumn("Pariteit", m_Pariteit);
    bindColumn("Stopbits", m_Stopbits);
    bindColumn("Lengtebits", m_Lengtebits);
    bindColumn("Modemnummer", m_Modemnummer);
    bindColumn("Initialisatiestring", m_Initialisatiestring);
    bindColumn("Wachtwoord", m_Wachtwoord);
    bindColumn("TypeModemKiezer", m_TypeModemKiezer);
    bindColumn("SorvanePoort", m_SorvanePoort);
    bindColumn("SorvaneWachtwoord", m_SorvaneWachtwoord);
    bindColumn("SorvaneVersie", m_SorvaneVersie);
    bindColumn("Tot_cnf", m_Tot_cnf);
    bindColumn("Connect_to_sys_nr", m_Connect_to_sys_nr);
    bindColumn("Hoogste_lan_adress", m_Hoogste_lan_adress);
    bindColumn("Cnf_opgehaald", m_Cnf_opgehaald);
    bindColumn("Kenmerken", m_Kenmerken);
    bindColumn("SubTypeQM7B", m_SubTypeQM7B);
    bindColumn("Commentaar", m_Commentaar);
    bindColumn("UserModemConnect", m_UserModemConnect);
    bindColumn("UserModemBaudrate", m_UserModemBaudrate);
    bindColumn("UserModemHangUp", m_UserModemHangUp);
    bindColumn("UserModemToCommandMode", m_UserModemToCommandMode);
    bindColumn("UserModemSetInTextMode", m_UserModemSetInTextMode);
    bindColumn("Email", m_Email);
    bindColumn("SoortVerbinding", m_SoortVerbinding);
    bindColumn("BrixQM6AEersteSubsysNr", m_BrixQM6AEersteSubsysNr);
    bindColumn("BrixQM6AMaxAantalSubsys", m_BrixQM6AMaxAantalSubsys);
    bindParam(m_InstalNrParam);
}

// When the select fails, the caller gets false with msgId as selectRows left it, before anything
// is copied.
bool CInstallatieSet::ReadInstallation(int InstalNr, CInstallatieSet& target, int& msgId)
{
    m_InstalNrParam = InstalNr;
    if (!selectRows(QStringLiteral("InstalNr = ?"), msgId))
        return false;
    // The scheduler has no use for the e-mail address.
    const QString keptEmail = target.m_Email;
    // The copy overwrites Email too, which is why the old value is saved before it and put back
    // after it: a target with an empty address still has an empty one, whatever the row holds.
    copyFieldsTo(target);
    target.m_Email = keptEmail;
    Close();
    return true;
}

} // namespace scheduler
