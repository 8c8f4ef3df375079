#pragma once

#include "datastore/RecordSet.h"

namespace datastore {

// The user descriptions with the installation, subsystem and subgroup of their function; the
// two descriptions are edited through it. Function-family ids 63460 to 63464.
class FunctiesGebruikersOmschQuery : public RecordSet
{
public:
    explicit FunctiesGebruikersOmschQuery(std::shared_ptr<DataSource> source = {});

    // Mode 1 reads user description 3 (field bit 4) or 4 (field bit 8) into text. Mode 2 writes
    // text into it: a function without a row gets one, and a row whose two descriptions are
    // then both empty is removed. Not found: 63462.
    bool GetUserDescription(int mode, int InstalNr, int SubsysNr, const QString& group,
                            int FunctieNr, quint8 field, QString& text, int& msgId);

    // Columns, in binding order.
    int m_InstalNr = 0;
    int m_SubsysNr = 0;
    QString m_SubGroepVlmID;
    int m_FunctieNr = 0;
    QString m_SubsysNaam;
    QString m_SubGroepNaam;
    QString m_GebruikersOmsch_3;
    QString m_GebruikersOmsch_4;
    long m_SubGroepID = 0;

    // Parameters, in the order of the placeholders.
    int m_InstalNrParam = 0;
    int m_SubsysNrParam = 0;
    QString m_SubGroepVlmIDParam;
    int m_FunctieNrParam = 0;
};

} // namespace datastore
