#include "datastore/PlotsQuery.h"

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
    if (mode == kInstallation) {
        m_reversedSort = QStringLiteral("Tijdstip DESC");
        opened = select(QStringLiteral("Tijdstip >= ? AND Tijdstip <= ? AND InstalNr = ?"),
                        QStringLiteral("Tijdstip ASC"), msgId);
    } else if (mode == kInstallationsAbove) {
        m_reversedSort = QStringLiteral("InstalNr DESC");
        opened = select(QStringLiteral("Tijdstip >= ? AND Tijdstip <= ? AND InstalNr > ?"),
                        QStringLiteral("InstalNr ASC"), msgId);
    } else {
        QStringList terms;
        QVariantList values{from, to, InstalNr};
        for (const QString& entry : functions.mid(0, kMaxFunctions)) {
            if (entry.isEmpty())
                break;
            if (entry.size() == 10 || entry.size() == 12) {
                terms << QStringLiteral("(Functie = ? AND SubSysNr = ?)");
                values << entry.mid(2) << entry.left(2).toInt();
            } else {
                terms << QStringLiteral("Functie = ?");
                values << entry;
            }
        }
        if (terms.isEmpty()) {
            CloseIfOpen();
            return false;
        }
        const QString filter =
            QStringLiteral("Tijdstip >= ? AND Tijdstip <= ? AND InstalNr = ? AND (%1)")
                .arg(terms.join(QStringLiteral(" OR ")));
        setFilter(filter, values);
        m_reversedSort = QStringLiteral("Tijdstip DESC, Functie ASC");
        opened = select(filter, QStringLiteral("Tijdstip ASC, Functie DESC"), msgId);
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
    if (IsEOF() || !MoveNext()) {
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
    for (int n = 0; n < count && MovePrev(); ++n) {
        if (!Delete()) {
            msgId = messages().deleteFailed;
            return false;
        }
    }
    MoveNext(); // deleted rows are skipped: back where the walk stood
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
