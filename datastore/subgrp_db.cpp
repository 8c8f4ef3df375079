/*
 * Hands the subgroup table's name and the data source to RecordSet, then binds each column name to
 * the member that carries its value; there is no other logic here.
 */
#include "datastore/subgrp_db.h"

namespace datastore {

subgrp_db::subgrp_db(std::shared_ptr<DataSource> source)
    : RecordSet(QStringLiteral("Subgroepen"), MessageFamily::general(), std::move(source))
{
    bindColumn("SubGroepID", m_SubGroepID);
    bindColumn("SubsysID", m_SubsysID);
    bindColumn("SubGroepVlmID", m_SubGroepVlmID);
    bindColumn("SubGroepNaam", m_SubGroepNaam);
    bindColumn("SubGroepType", m_SubGroepType);
    bindColumn("SubGroepVersie", m_SubGroepVersie);
    bindColumn("SubGroepLaatsteFunctie", m_SubGroepLaatsteFunctie);
}

} // namespace datastore
