#include "datastore/PlotsQuery.h"

#include "datastore/RowCursor.h"

namespace datastore {

PlotsQuery::PlotsQuery(std::shared_ptr<DataSource> source)
    : RecordSet(QStringLiteral("PlotsQuery"), MessageFamily::trend(), std::move(source))
{
    bindColumn("Tijdstip", m_Tijdstip);
    bindColumn("InstalNr", m_InstalNr);
    bindColumn("Functie", m_Functie);
    bindColumn("Waarde", m_Waarde);
    bindColumn("SubSysNr", m_SubSysNr);
    bindParam(m_TijdstipFromParam);
    bindParam(m_TijdstipToParam);
    bindParam(m_InstalNrParam);
    // An export that deletes goes at the speed of its reads: one statement for a group of rows.
    gatherDeletes(kDeleteGroup);
}

bool PlotsQuery::OpenForPeriod(int& InstalNr, const QDateTime& from, const QDateTime& to, int mode,
                               const QStringList& functions, bool stepBack, int& msgId)
{
    Q_UNUSED(stepBack);
    m_TijdstipFromParam = from;
    m_TijdstipToParam = to;
    m_InstalNrParam = InstalNr;
    bool opened = false;
    setRowFilter(nullptr);
    setTieOrder(-1, -1, Qt::AscendingOrder);
    if (mode == kInstallation) {
        m_reversedSort = QStringLiteral("Tijdstip DESC");
        opened = select(QStringLiteral("Tijdstip >= ? AND Tijdstip <= ? AND InstalNr = ?"),
                        QStringLiteral("Tijdstip ASC"), msgId);
    } else if (mode == kInstallationsAbove) {
        m_reversedSort = QStringLiteral("InstalNr DESC");
        opened = select(QStringLiteral("Tijdstip >= ? AND Tijdstip <= ? AND InstalNr > ?"),
                        QStringLiteral("InstalNr ASC"), msgId);
    } else {
        m_functions = TrendFunctionList(functions);
        if (m_functions.isEmpty()) {
            CloseIfOpen();
            return false;
        }
        // The list is tested here rather than in SQL: thirty alternatives on every row made the
        // database take longer than everything else of a graph together.
        setRowFilter([this](RowCursor& row) {
            return m_functions.EntryOf(long(row.integer(kSubSysNrColumn)), row.text(kFunctieColumn)) >= 0;
        });
        // Equal times by address descending; the last row comes from the database's sort.
        setTieOrder(kTijdstipColumn, kFunctieColumn, Qt::DescendingOrder);
        m_reversedSort = QStringLiteral("Tijdstip DESC, Functie ASC");
        opened = select(QStringLiteral("Tijdstip >= ? AND Tijdstip <= ? AND InstalNr = ?"),
                        QStringLiteral("Tijdstip ASC"), msgId);
    }
    if (!opened)
        return false;
    if (!hasRows()) {
        Close();
        return false;
    }
    InstalNr = m_InstalNr;
    MovePrev(); // before the first row: the first ReadPlot delivers it
    return true;
}

void PlotsQuery::copyRow(int& InstalNr, long& SubSysNr, QString& Functie, QDateTime& Tijdstip,
                         float& Waarde) const
{
    Waarde = m_Waarde;
    Functie = m_Functie;
    InstalNr = m_InstalNr;
    SubSysNr = m_SubSysNr;
    Tijdstip = m_Tijdstip;
}

bool PlotsQuery::ReadPlot(int& InstalNr, long& SubSysNr, QString& Functie, QDateTime& Tijdstip,
                          float& Waarde, bool keep, int& msgId)
{
    if (IsEOF() || !moveOn()) {
        msgId = flushDeletes() ? messages().noRow : messages().deleteFailed;
        return false;
    }
    copyRow(InstalNr, SubSysNr, Functie, Tijdstip, Waarde);
    if (keep)
        return true;
    if (!CanUpdate()) {
        msgId = messages().noDelete;
        return false;
    }
    msgId = 0;
    // The walk goes on over the rows it read at the open: a re-run after every delete would
    // make reading n values cost n * n.
    if (!Delete()) {
        msgId = messages().deleteFailed;
        return false;
    }
    return true;
}

bool PlotsQuery::ReadLastPlot(int& InstalNr, long& SubSysNr, QString& Functie, QDateTime& Tijdstip,
                              float& Waarde, int& msgId)
{
    if (IsEOF() || !moveToLast(m_reversedSort)) {
        msgId = messages().noRow;
        return false;
    }
    copyRow(InstalNr, SubSysNr, Functie, Tijdstip, Waarde);
    return true;
}

bool PlotsQuery::DeleteDelivered(int count, int& msgId)
{
    if (count <= 0)
        return true;
    if (!CanUpdate()) {
        msgId = messages().noDelete;
        return false;
    }
    if (!deleteDelivered(count)) {
        msgId = messages().deleteFailed;
        return false;
    }
    return true;
}

bool PlotsQuery::DeleteAndMoveNext(int& msgId)
{
    if (IsEOF()) {
        msgId = messages().noRow;
        return false;
    }
    if (!CanUpdate()) {
        msgId = messages().noDelete;
        return false;
    }
    if (!Delete()) {
        msgId = messages().deleteFailed;
        return false;
    }
    if (!MoveNext() && !flushDeletes()) {
        msgId = messages().deleteFailed;
        return false;
    }
    return true;
}

} // namespace datastore
