/*
 * Stores the functions of an overview as rows numbered by position. The operations on one position
 * select it, then add, edit or delete, and close the set. The caller keeps the numbering whole:
 * Renumber with kMakeRoom comes before AddFunction, and with kCloseGap after DeleteFunction.
 * FirstFunction leaves the set open for NextFunction; the other operations use the same set and
 * members, so they must not run in the middle of a walk.
 */
#include "datastore/VrijeFuncties.h"

namespace datastore {

VrijeFuncties::VrijeFuncties(std::shared_ptr<DataSource> source)
    : RecordSet(QStringLiteral("VrijeFuncties"), MessageFamily::general(), std::move(source))
{
    bindColumn("VrijeFunctie", m_VrijeFunctie);
    bindColumn("VrijeFunID", m_VrijeFunID);
    bindColumn("VrijeFunNaamID", m_VrijeFunNaamID);
    bindColumn("VrijeFunVolgNr", m_VrijeFunVolgNr);
    bindParam(m_VrijeFunNaamIDParam);
    bindParam(m_VrijeFunVolgNrParam);
}

namespace {
const QString kAtPosition = QStringLiteral("VrijeFunNaamID = ? AND VrijeFunVolgNr = ?");
const QString kAfterPosition = QStringLiteral("VrijeFunNaamID = ? AND VrijeFunVolgNr > ?");
const QString kAscending = QStringLiteral("VrijeFunVolgNr ASC");
} // namespace

// Needs a set that is already open and leaves it open on success, so CopyList can call it once for
// each row.
bool VrijeFuncties::add(long VrijeFunNaamID, const QString& function, int position, int& msgId)
{
    if (!AddNew())
        return fail(messages().noAppend, msgId);
    m_VrijeFunctie = function;
    m_VrijeFunNaamID = VrijeFunNaamID;
    m_VrijeFunVolgNr = position;
    return write(messages().write, msgId);
}

bool VrijeFuncties::AddFunction(long VrijeFunNaamID, const QString& function, int position,
                                int& msgId)
{
    if (!selectNone(msgId) || !add(VrijeFunNaamID, function, position, msgId))
        return false;
    Close();
    return true;
}

bool VrijeFuncties::SetFunction(long VrijeFunNaamID, const QString& function, int position,
                                int& msgId)
{
    m_VrijeFunNaamIDParam = VrijeFunNaamID;
    m_VrijeFunVolgNrParam = position;
    // A free position is a normal case here, not a failure, so hasRows decides between editing the
    // row and adding one.
    if (!select(kAtPosition, kAscending, msgId))
        return false;
    if (hasRows()) {
        if (!CanUpdate() || !Edit())
            return fail(messages().noAppend, msgId);
        m_VrijeFunctie = function;
        if (!write(messages().write, msgId))
            return false;
    } else if (!add(VrijeFunNaamID, function, position, msgId)) {
        return false;
    }
    Close();
    return true;
}

bool VrijeFuncties::DeleteFunction(long VrijeFunNaamID, int position, int& msgId)
{
    m_VrijeFunNaamIDParam = VrijeFunNaamID;
    m_VrijeFunVolgNrParam = position;
    if (!selectRows(kAtPosition, kAscending, msgId))
        return false;
    if (!CanUpdate() || !Delete())
        return fail(messages().noDelete, msgId);
    MoveNext();
    Close();
    return true;
}

// After a delete at 3 in positions 1 to 5, closing from 3 selects 4 and 5 and makes them 3 and 4.
// Making room at 3 in positions 1 to 4 turns 4 into 5, then 3 into 4. After a delete of the
// highest position no row is left to move, and the result is false with the no-row message.
bool VrijeFuncties::Renumber(long VrijeFunNaamID, int position, int mode, int& msgId)
{
    m_VrijeFunNaamIDParam = VrijeFunNaamID;
    m_VrijeFunVolgNrParam = position;
    // Making room starts at the highest position, so no two rows ever share one.
    if (!selectRows(QStringLiteral("VrijeFunNaamID = ? AND VrijeFunVolgNr >= ?"),
                    mode == kCloseGap ? kAscending : QStringLiteral("VrijeFunVolgNr DESC"), msgId))
        return false;
    int next = position;
    for (bool on = MoveFirst(); on; on = MoveNext()) {
        if (!CanUpdate() || !Edit())
            continue;
        // Closing ignores the old numbers and counts up from position, so a wider gap closes too:
        // 5 and 8 from position 3 become 3 and 4.
        m_VrijeFunVolgNr = mode == kCloseGap ? next++ : m_VrijeFunVolgNr + 1;
        if (!write(messages().write, msgId))
            return false;
    }
    Close();
    return true;
}

bool VrijeFuncties::CopyList(long fromVrijeFunNaamID, long toVrijeFunNaamID, int& msgId)
{
    m_VrijeFunNaamIDParam = fromVrijeFunNaamID;
    m_VrijeFunVolgNrParam = 0;
    if (!selectRows(kAfterPosition, kAscending, msgId))
        return false;
    // The rows read at the open are the list to copy; the added ones do not join the walk.
    QList<std::pair<QString, int>> list;
    // Collected before anything is added, because add overwrites the column members that this walk
    // reads.
    for (bool on = MoveFirst(); on; on = MoveNext())
        list.append({m_VrijeFunctie, m_VrijeFunVolgNr});
    for (const auto& [function, position] : list) {
        if (!add(toVrijeFunNaamID, function, position, msgId))
            return false;
    }
    Close();
    return true;
}

bool VrijeFuncties::FirstFunction(long VrijeFunNaamID, QString& function, int& position, int& msgId)
{
    m_VrijeFunNaamIDParam = VrijeFunNaamID;
    // Positions start at 1, so "after 0" selects the whole overview.
    m_VrijeFunVolgNrParam = 0;
    if (!selectRows(kAfterPosition, kAscending, msgId))
        return false;
    function = m_VrijeFunctie;
    position = m_VrijeFunVolgNr;
    return true;
}

bool VrijeFuncties::NextFunction(QString& function, int& position, int& msgId)
{
    if (!moveNext(msgId))
        return false;
    function = m_VrijeFunctie;
    position = m_VrijeFunVolgNr;
    return true;
}

} // namespace datastore
