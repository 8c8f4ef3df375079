#pragma once

#include <QString>

// The controller families, decided from an installation's model text (its Brix_type). Model
// texts are compared exactly and case-sensitively.
enum class ModelFamily {
    Small,  // QM7A to QM7E and every unknown text: console protocol
    Large,  // QM8A, QM9A, QM8C, QM9B: binary protocol from firmware "2.00"
    QM5,    // QM5A, QM5B: always binary, a group table of their own
    Seralo, // console access of its own
};

ModelFamily ModelFamilyOf(const QString& model);
bool IsQM5Family(const QString& model);
bool IsLargeFamily(const QString& model);
// The models that share the large group numbering rules and the large value words.
bool IsLargeOrQM5(const QString& model);
// The named small models; an unknown text is treated as small but is not one of these.
bool IsSmallModel(const QString& model);
// The same for an installation row (anything with the model text in m_Brix_type); false for
// no row.
template <class Installation>
    requires requires(const Installation* row) { row->m_Brix_type; }
bool IsQM5Installation(const Installation* installation)
{
    return installation && IsQM5Family(installation->m_Brix_type);
}
// The console screen layout test, which looks for a large or QM5 code anywhere in the text.
bool HasLargeScreenLayout(const QString& model);
