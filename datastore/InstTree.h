#pragma once

#include "datastore/RecordSet.h"

namespace datastore {

// The installation tree: one row per subgroup of every installation, a row with NULL
// subgroup columns for a subsystem without subgroups and one with NULL subsystem and subgroup
// columns for an installation without subsystems (a NULL SubsysNr reads as kNullInt). Read only;
// its users open it and walk it from MoveFirst to the end. The rows come grouped by
// installation and, within one, by subsystem number.
class InstTree : public RecordSet
{
public:
    explicit InstTree(std::shared_ptr<DataSource> source = {});

    // Columns, in binding order.
    QString m_Brix_type;
    int m_InstalNr = 0;
    QString m_Naam;
    QString m_SubGroepVlmID;
    QString m_SubGroepNaam;
    QString m_SubsysNaam;
    int m_SubsysNr = 0;
    QString m_Versie;
    QString m_SubGroepType;
};

} // namespace datastore
