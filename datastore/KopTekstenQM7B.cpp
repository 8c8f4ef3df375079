/*
 * Looks up the left and right header text of a QM7B function by a normalised address and a subtype
 * key. Other models return before the database is touched.
 */
#include "datastore/KopTekstenQM7B.h"

namespace datastore {

KopTekstenQM7B::KopTekstenQM7B(std::shared_ptr<DataSource> source)
    : RecordSet(QStringLiteral("KoptekstenQM7BQuery"), MessageFamily::function(), std::move(source))
{
    bindColumn("FunctieID", m_FunctieID);
    bindColumn("SubType", m_SubType);
    bindColumn("Koptekst_l", m_Koptekst_l);
    bindColumn("Koptekst_r", m_Koptekst_r);
    bindParam(m_FunctieIDParam);
    bindParam(m_SubTypeParam);
}

bool KopTekstenQM7B::LookupHeaderTexts(const QString& address, const QString& installationSubtype,
                                       QString& left, QString& right, const QString& model,
                                       int& msgId)
{
    // Cleared first, so that no early return leaves old texts with the caller.
    left.clear();
    right.clear();
    if (model != QLatin1String("QM7B"))
        return true;
    m_SubTypeParam = QStringLiteral("X");
    // Only KE:00 depends on the installation: a subtype ending in B selects the rows keyed "B".
    if (address.contains(QLatin1String("KE:00")))
        m_SubTypeParam = installationSubtype.right(1);
    // The two characters at position 3 are the subgroup number: "KL:01:05" becomes "KL:xx:05",
    // while "KL:00:05" is used as it is.
    if (address.mid(3, 2) != QLatin1String("00"))
        m_FunctieIDParam = address.left(3) + QStringLiteral("xx") + address.mid(5, 3);
    else
        m_FunctieIDParam = address;
    if (!selectRows(QStringLiteral("FunctieID = ? AND SubType = ?"),
                    QStringLiteral("FunctieID ASC"), msgId))
        return false;
    left = m_Koptekst_l;
    right = m_Koptekst_r;
    Close();
    return true;
}

} // namespace datastore
