/*
 * Keeps the named overviews: adds, renames, deletes and walks them, and finds a name by id. Most
 * operations go through the record set: select, change the column members, write, close.
 * DeleteById instead opens a connection and transaction of its own, so that the rows of two tables
 * go together or not at all. FirstName leaves the set open for NextName; the other record set
 * operations reuse that set and must not run in the middle of a walk.
 */
#include "datastore/VrijeFunNaam.h"

#include "datastore/DataSource.h"
#include "datastore/WriteTransaction.h"

#include <QSqlQuery>

namespace datastore {

VrijeFunNaam::VrijeFunNaam(std::shared_ptr<DataSource> source)
    : RecordSet(QStringLiteral("VrijeFunNaam"), MessageFamily::general(), std::move(source))
{
    bindColumn("VrijeFunNaamID", m_VrijeFunNaamID);
    bindColumn("InstalNr", m_InstalNr);
    bindColumn("VrijeFunNaam", m_VrijeFunNaam);
    bindColumn("IDGevonden", m_IDGevonden);
    bindParam(m_InstalNrParam);
    bindParam(m_VrijeFunNaamParam);
    bindParam(m_IDGevondenParam);
}

bool VrijeFunNaam::AddName(int InstalNr, const QString& name, long& VrijeFunNaamID, int& msgId)
{
    if (!selectNone(msgId))
        return false;
    if (!AddNew())
        return fail(messages().noAppend, msgId);
    m_VrijeFunNaam = name;
    m_InstalNr = InstalNr;
    m_IDGevonden = false;
    if (!write(messages().write, msgId))
        return false;
    // The id exists only once the row is written, so it is asked for after the write and before
    // the set closes.
    VrijeFunNaamID = LastInsertId();
    Close();
    return true;
}

bool VrijeFunNaam::Rename(long VrijeFunNaamID, const QString& name, int& msgId)
{
    const QString filter = QStringLiteral("VrijeFunNaamID = ?");
    // The id is passed along with the filter because the bound parameters begin with the
    // installation number, which does not belong to this placeholder.
    setFilter(filter, {qlonglong(VrijeFunNaamID)});
    if (!selectRows(filter, msgId))
        return false;
    if (!CanUpdate() || !Edit())
        return fail(messages().noAppend, msgId);
    m_VrijeFunNaam = name;
    if (!write(messages().write, msgId))
        return false;
    Close();
    return true;
}

bool VrijeFunNaam::DeleteName(int InstalNr, const QString& name, int& msgId)
{
    m_InstalNrParam = InstalNr;
    m_VrijeFunNaamParam = name;
    // Ordered by id, so among equal names the row with the lowest id is the one deleted.
    if (!selectRows(QStringLiteral("InstalNr = ? AND VrijeFunNaam = ?"), kAddedOrder, msgId))
        return false;
    if (!CanUpdate() || !Delete())
        return fail(messages().noDelete, msgId);
    MoveNext();
    Close();
    return true;
}

bool VrijeFunNaam::DeleteById(long VrijeFunNaamID, int& msgId, QString* error)
{
    Connection db;
    if (!dataSource()->connect(db)) {
        if (error)
            *error = db.errorText();
        msgId = messages().open;
        return false;
    }
    // Declared after db and so destroyed before it: an early way out rolls back while the
    // connection object still exists.
    WriteTransaction t(db);
    QSqlQuery q = db.query();
    const QVariantList id{qlonglong(VrijeFunNaamID)};
    // The row count has to be read before q runs the second DELETE. When no overview row matched,
    // the chain stops at noRow and the functions table is not touched.
    if (!t.started() ||
        !db.exec(q, QStringLiteral("DELETE FROM [VrijeFunNaam] WHERE [VrijeFunNaamID] = ?"), id))
        msgId = messages().deleteFailed;
    else if (q.numRowsAffected() < 1)
        msgId = messages().noRow;
    else if (!db.exec(q, QStringLiteral("DELETE FROM [VrijeFuncties] WHERE [VrijeFunNaamID] = ?"),
                      id) ||
             !t.commit())
        msgId = messages().deleteFailed;
    else
        return true;
    // An unknown id is no driver failure, so error then stays as the caller passed it.
    if (error && msgId == messages().deleteFailed)
        *error = db.errorText();
    return false;
}

bool VrijeFunNaam::FirstName(int InstalNr, QString& name, long& VrijeFunNaamID, int& msgId)
{
    m_InstalNrParam = InstalNr;
    if (!selectRows(QStringLiteral("InstalNr = ?"), kAddedOrder, msgId))
        return false;
    name = m_VrijeFunNaam;
    VrijeFunNaamID = m_VrijeFunNaamID;
    return true;
}

bool VrijeFunNaam::NextName(QString& name, long& VrijeFunNaamID, int& msgId)
{
    if (!moveNext(msgId))
        return false;
    name = m_VrijeFunNaam;
    VrijeFunNaamID = m_VrijeFunNaamID;
    return true;
}

bool VrijeFunNaam::GetPageName(long VrijeFunNaamID, QString& pageName, int& msgId)
{
    const QString filter = QStringLiteral("VrijeFunNaamID = ?");
    setFilter(filter, {qlonglong(VrijeFunNaamID)});
    // An empty result is told apart from a failed select here, because only the empty one clears
    // the name.
    if (!select(filter, msgId))
        return false;
    if (!hasRows()) {
        pageName.clear();
        return fail(messages().noRow, msgId);
    }
    pageName = m_VrijeFunNaam;
    Close();
    return true;
}

} // namespace datastore
