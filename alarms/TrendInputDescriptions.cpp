/*
 * Looks up the subgroup's id, then selects the row by that id and the function number, and edits
 * it or appends one. Both database objects are reused by later calls, so each call sets its own
 * filter first.
 */
#include "alarms/TrendInputDescriptions.h"

#include "datastore/SubGrpQuery.h"
#include "datastore/functies_db.h"

namespace {
constexpr int kIdNoRow = 63462;
}

TrendInputDescriptions::TrendInputDescriptions()
    : m_subgroups(std::make_unique<datastore::SubGrpQuery>()),
      m_functions(std::make_unique<datastore::functies_db>())
{
}

TrendInputDescriptions::~TrendInputDescriptions() = default;

bool TrendInputDescriptions::Store(int instalNr, int subsysNr, const QString& subgroupId,
                                   int number, const QString& description)
{
    long subGroepId = 0;
    int msgId = 0;
    // The message id tells a subgroup that was not found, which counts as success, from a failed
    // lookup.
    if (!m_subgroups->GetSubGroupID(instalNr, subsysNr, subgroupId, subGroepId, msgId))
        return msgId == kIdNoRow;

    datastore::functies_db& row = *m_functions;
    row.setFilter(QStringLiteral("SubGroepID = ? And FunctieNr = ?"),
                  {qlonglong(subGroepId), number});
    // The first call opens the rows; later ones requery with the new filter.
    if (!(row.IsOpen() ? row.Requery() : row.Open()))
        return false;
    if (!row.IsEOF()) {
        if (row.CanUpdate() && row.Edit()) {
            row.m_Omschrijving = description;
            // A refused update drops the pending edit, and the result stays true.
            if (!row.Update())
                row.CancelUpdate();
        }
        return true;
    }
    if (row.CanAppend() && row.AddNew()) {
        row.m_SubGroepID = subGroepId;
        row.m_FunctieNr = number;
        row.m_Omschrijving = description;
        if (!row.Update())
            row.CancelUpdate();
    }
    return true;
}
