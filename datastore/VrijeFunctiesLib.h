#pragma once

#include "datastore/RecordSet.h"

namespace datastore {

// The library of default overview contents per controller model and subgroup type (read only,
// shipped with the database). General message ids.
class VrijeFunctiesLib : public RecordSet
{
public:
    explicit VrijeFunctiesLib(std::shared_ptr<DataSource> source = {});

    // Walk the entries of a model and subgroup type (for QM7A every entry of the model), from
    // the highest VolgNr down; ends with 63547 and CloseSet. None: 63549.
    bool FirstFunction(const QString& model, const QString& subgroupType, QString& function,
                       int& msgId);
    bool NextFunction(QString& function, int& msgId);

    // Columns, in binding order.
    QString m_Naam;
    QString m_BrixrType;
    QString m_SubGrpType;
    QString m_Functie;
    long m_VolgNr = 0;

    // Parameters, in the order of the placeholders.
    QString m_BrixrTypeParam;
    QString m_SubGrpTypeParam;
};

} // namespace datastore
