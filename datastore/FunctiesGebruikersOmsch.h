#pragma once

#include "datastore/RecordSet.h"

namespace datastore {

// The user descriptions of a function's two values, named by subgroup id and function number.
// A row exists only while at least one of the two is set.
class FunctiesGebruikersOmsch : public RecordSet
{
public:
    explicit FunctiesGebruikersOmsch(std::shared_ptr<DataSource> source = {});

    // Adds a row holding text as description 3 (field 4) or 4 (field 8); another field: 63546.
    bool AddUserDescription(long SubGroepID, int FunctieNr, quint8 field, const QString& text,
                            int& msgId);
    // Deletes the function's row when both descriptions are empty (the first row, should there
    // be more). No row: 63549.
    bool DeleteIfEmpty(long SubGroepID, int FunctieNr, int& msgId);

    // Columns, in binding order.
    long m_FunID = 0;
    long m_SubGroepID = 0;
    int m_FunctieNr = 0;
    QString m_GebruikersOmsch_3;
    QString m_GebruikersOmsch_4;

    // Parameters, in the order of the placeholders.
    long m_SubGroepIDParam = 0;
    int m_FunctieNrParam = 0;
};

} // namespace datastore
