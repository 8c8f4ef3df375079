/*
 * Reads the default functions for a controller model. FirstFunction sets the parameters, picks the
 * filter and leaves the set open; NextFunction then steps through it until moveNext fails.
 */
#include "datastore/VrijeFunctiesLib.h"

namespace datastore {

VrijeFunctiesLib::VrijeFunctiesLib(std::shared_ptr<DataSource> source)
    : RecordSet(QStringLiteral("VrijeFunctiesLib"), MessageFamily::general(), std::move(source))
{
    bindColumn("Naam", m_Naam);
    bindColumn("BrixrType", m_BrixrType);
    bindColumn("SubGrpType", m_SubGrpType);
    bindColumn("Functie", m_Functie);
    bindColumn("VolgNr", m_VolgNr);
    bindParam(m_BrixrTypeParam);
    bindParam(m_SubGrpTypeParam);
}

bool VrijeFunctiesLib::FirstFunction(const QString& model, const QString& subgroupType,
                                     QString& function, int& msgId)
{
    m_BrixrTypeParam = model;
    m_SubGrpTypeParam = subgroupType;
    QString filter = QStringLiteral("BrixrType = ? AND SubGrpType = ?");
    // For this model the subgroup type plays no part: the one placeholder left takes the model,
    // which is the first bound parameter.
    if (model == QLatin1String("QM7A")) {
        m_SubGrpTypeParam.clear();
        filter = QStringLiteral("BrixrType = ?");
    }
    // Entries numbered 1, 2 and 3 arrive as 3, 2, 1.
    if (!selectRows(filter, QStringLiteral("VolgNr DESC"), msgId))
        return false;
    function = m_Functie;
    return true;
}

bool VrijeFunctiesLib::NextFunction(QString& function, int& msgId)
{
    if (!moveNext(msgId))
        return false;
    function = m_Functie;
    return true;
}

} // namespace datastore
