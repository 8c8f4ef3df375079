#pragma once

#include "datastore/RecordSet.h"

namespace datastore {

// The subgroup table: one row per subgroup of a subsystem. No operations of its own.
class subgrp_db : public RecordSet
{
public:
    explicit subgrp_db(std::shared_ptr<DataSource> source = {});

    // Columns, in binding order.
    long m_SubGroepID = 0;
    long m_SubsysID = 0;
    QString m_SubGroepVlmID;
    QString m_SubGroepNaam;
    QString m_SubGroepType;
    QString m_SubGroepVersie;
    int m_SubGroepLaatsteFunctie = 0;
};

} // namespace datastore
