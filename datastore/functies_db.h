#pragma once

#include "datastore/RecordSet.h"

namespace datastore {

// The shadow file itself: one row per controller function. No operations of its own; the
// shadow-file fetch and write-back and the trend fetch filter it on the subgroup id and the
// function number and read, add or change rows. A fetch writes Veranderd as 0.
class functies_db : public RecordSet
{
public:
    explicit functies_db(std::shared_ptr<DataSource> source = {});

    // Columns, in binding order.
    bool m_Eeprom_blok_3 = false;
    bool m_Eeprom_blok_4 = false;
    bool m_Eeprom_inv_3 = false;
    bool m_Eeprom_inv_4 = false;
    bool m_Eeprom_omsch = false;
    int m_FunctieNr = 0;
    long m_FunID = 0;
    QString m_Ingfun_3;
    QString m_Ingfun_4;
    QString m_Invoer_3;
    QString m_Invoer_4;
    QString m_Koptekst_l;
    QString m_Koptekst_r;
    QString m_Omschrijving;
    long m_SubGroepID = 0;
    quint8 m_Veranderd = 0;
};

} // namespace datastore
