/*
 * Hands the subsystem table's name and the data source to RecordSet, then binds each column name
 * to the member that carries its value.
 */
#include "datastore/subsys_db.h"

namespace datastore {

subsys_db::subsys_db(std::shared_ptr<DataSource> source)
    : RecordSet(QStringLiteral("Subsystems"), MessageFamily::general(), std::move(source))
{
    // The header lists the members in this same binding order, so a new column goes in both places
    // at the same position.
    bindColumn("SubsysID", m_SubsysID);
    bindColumn("InstalNr", m_InstalNr);
    bindColumn("SubsysNr", m_SubsysNr);
    bindColumn("SubsysNaam", m_SubsysNaam);
    bindColumn("Brix_type", m_Brix_type);
    bindColumn("Aantal_QM8B", m_Aantal_QM8B);
    bindColumn("Iden_nr", m_Iden_nr);
    bindColumn("Taal", m_Taal);
    bindColumn("Vrije_ram", m_Vrije_ram);
    bindColumn("Vrije_eeprom", m_Vrije_eeprom);
    bindColumn("Aantal_startups", m_Aantal_startups);
    bindColumn("Modem_aanwezig", m_Modem_aanwezig);
    bindColumn("Subsys_versie", m_Subsys_versie);
    bindColumn("Projectnr", m_Projectnr);
    bindColumn("Configuratie_status", m_Configuratie_status);
    bindColumn("Subsys_cnf", m_Subsys_cnf);
    bindColumn("Lan_type", m_Lan_type);
    bindColumn("Regelcycli_per_sec", m_Regelcycli_per_sec);
}

} // namespace datastore
