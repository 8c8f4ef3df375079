#pragma once

#include "datastore/RecordSet.h"

namespace datastore {

// The subsystem table: one row per controller subsystem of an installation. No operations of
// its own: users filter it (with setFilter when a
// text is compared) and read,
// add, change and delete rows.
class subsys_db : public RecordSet
{
public:
    explicit subsys_db(std::shared_ptr<DataSource> source = {});

    // Columns, in binding order.
    long m_SubsysID = 0;
    int m_InstalNr = 0;
    int m_SubsysNr = 0;
    QString m_SubsysNaam;
    QString m_Brix_type;
    int m_Aantal_QM8B = 0;
    long m_Iden_nr = 0;
    QString m_Taal;
    QString m_Vrije_ram;
    QString m_Vrije_eeprom;
    long m_Aantal_startups = 0;
    bool m_Modem_aanwezig = false;
    QString m_Subsys_versie;
    QString m_Projectnr;
    quint8 m_Configuratie_status = 0;
    QString m_Subsys_cnf;
    QString m_Lan_type;
    QString m_Regelcycli_per_sec;
};

} // namespace datastore
