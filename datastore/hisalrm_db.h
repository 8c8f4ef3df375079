#pragma once

#include "datastore/RecordSet.h"

namespace datastore {

// The controller's historical alarm list as the history view fetched it. No operations of its
// own: the view filters on installation, subsystem, time and function address (with setFilter,
// so the address is bound) and adds a row only when none with the same InstalNr, HisAlUnixTijd,
// HisAlFunctie, HisAlSubsysNr and HisAlFlank exists.
class hisalrm_db : public RecordSet
{
public:
    explicit hisalrm_db(std::shared_ptr<DataSource> source = {});

    // Columns, in binding order.
    long m_HisAlarmID = 0;
    QString m_HisAlFlank;
    QString m_HisAlFunctie;
    long m_InstalNr = 0;
    QString m_HisAlDatumTijd;
    long m_HisAlUnixTijd = 0;
    QString m_HisAlOmschijving;
    long m_HisAlPrio = 0;
    long m_HisAlSubsysNr = 0;
};

} // namespace datastore
