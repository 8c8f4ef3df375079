/*
 * Ties the columns of the historical alarm table to the members that hold their values, by handing
 * the table name and data source to RecordSet and then binding one column name per member.
 */
#include "datastore/hisalrm_db.h"

namespace datastore {

hisalrm_db::hisalrm_db(std::shared_ptr<DataSource> source)
    : RecordSet(QStringLiteral("Historische Alarmen"), MessageFamily::general(), std::move(source))
{
    bindColumn("HisAlarmID", m_HisAlarmID);
    bindColumn("HisAlFlank", m_HisAlFlank);
    bindColumn("HisAlFunctie", m_HisAlFunctie);
    bindColumn("InstalNr", m_InstalNr);
    bindColumn("HisAlDatumTijd", m_HisAlDatumTijd);
    bindColumn("HisAlUnixTijd", m_HisAlUnixTijd);
    bindColumn("HisAlOmschijving", m_HisAlOmschijving);
    bindColumn("HisAlPrio", m_HisAlPrio);
    bindColumn("HisAlSubsysNr", m_HisAlSubsysNr);
}

} // namespace datastore
