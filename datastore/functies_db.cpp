/*
 * Ties the columns of the Functies table to members, so that callers can read and change its rows
 * through the record set.
 */
#include "datastore/functies_db.h"

namespace datastore {

functies_db::functies_db(std::shared_ptr<DataSource> source)
    : RecordSet(QStringLiteral("Functies"), MessageFamily::general(), std::move(source))
{
    // Bound in the order in which the header declares the members. No parameters are bound, so a
    // caller's filter must bring its own values.
    bindColumn("Eeprom_blok_3", m_Eeprom_blok_3);
    bindColumn("Eeprom_blok_4", m_Eeprom_blok_4);
    bindColumn("Eeprom_inv_3", m_Eeprom_inv_3);
    bindColumn("Eeprom_inv_4", m_Eeprom_inv_4);
    bindColumn("Eeprom_omsch", m_Eeprom_omsch);
    bindColumn("FunctieNr", m_FunctieNr);
    bindColumn("FunID", m_FunID);
    bindColumn("Ingfun_3", m_Ingfun_3);
    bindColumn("Ingfun_4", m_Ingfun_4);
    bindColumn("Invoer_3", m_Invoer_3);
    bindColumn("Invoer_4", m_Invoer_4);
    bindColumn("Koptekst_l", m_Koptekst_l);
    bindColumn("Koptekst_r", m_Koptekst_r);
    bindColumn("Omschrijving", m_Omschrijving);
    bindColumn("SubGroepID", m_SubGroepID);
    bindColumn("Veranderd", m_Veranderd);
}

} // namespace datastore
