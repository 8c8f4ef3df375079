#pragma once

#include "datastore/RecordSet.h"

namespace datastore {

// The header texts of the display lines of QM7B functions, from reference rows per function
// and installation subtype. Function-family ids.
class KopTekstenQM7B : public RecordSet
{
public:
    explicit KopTekstenQM7B(std::shared_ptr<DataSource> source = {});

    // address is the 8-character address ("KL:01:05"), installationSubtype the installation's
    // SubTypeQM7B and model its Brix_type. Subgroups other than 00 share the rows of "KL:xx:05";
    // the rows of KE:00 are keyed by the last character of the subtype, all others by "X".
    // Any model but QM7B: true with both texts empty. No row: 63462, both texts empty.
    bool LookupHeaderTexts(const QString& address, const QString& installationSubtype,
                           QString& left, QString& right, const QString& model, int& msgId);

    // Columns, in binding order.
    QString m_FunctieID;
    QString m_SubType;
    QString m_Koptekst_l;
    QString m_Koptekst_r;

    // Parameters, in the order of the placeholders.
    QString m_FunctieIDParam;
    QString m_SubTypeParam;
};

} // namespace datastore
