/*
 * Finds the newest stored time of one input and appends trend values after it, one by one or as a
 * whole record. Lookup and appends share one set: an append uses the set the lookup left open, or
 * opens it through selectNone(). AddPlots runs AddPlot for each value inside one transaction, so
 * the commit decides over all of them.
 */
#include "datastore/PlotsToevoeg.h"

#include "datastore/WriteTransaction.h"

namespace datastore {

PlotsToevoeg::PlotsToevoeg(std::shared_ptr<DataSource> source)
    : RecordSet(QStringLiteral("Plots"), MessageFamily::trend(), std::move(source))
{
    bindColumn("PlotID", m_PlotID);
    bindColumn("InstalNr", m_InstalNr);
    bindColumn("Functie", m_Functie);
    bindColumn("Tijdstip", m_Tijdstip);
    bindColumn("Waarde", m_Waarde);
    bindColumn("SubSysNr", m_SubSysNr);
    bindParam(m_InstalNrParam);
    bindParam(m_SubSysNrParam);
    bindParam(m_FunctieParam);
    bindParam(m_TijdstipParam);
}

bool PlotsToevoeg::FindLastPlotTime(int InstalNr, long SubSysNr, const QString& Functie,
                                   QDateTime& time, int& msgId)
{
    m_InstalNrParam = InstalNr;
    m_SubSysNrParam = SubSysNr;
    m_FunctieParam = Functie;
    // The time passed in is the lower bound; it is copied here because the same variable later
    // receives the result.
    m_TijdstipParam = time;
    const bool wasOpen = IsOpen();
    // Newest first with a limit of one row: with 10:00 and 10:05 stored and a bound of 10:02, the
    // row loaded is that of 10:05.
    if (!selectFirst(
            QStringLiteral("Instalnr = ? AND SubSysNr = ? AND Functie = ? AND Tijdstip > ?"),
            QStringLiteral("Tijdstip DESC"), msgId)) {
        if (wasOpen)
            msgId = messages().requery;
        return false;
    }
    if (!hasRows()) {
        msgId = messages().noRow;
        return false;
    }
    time = m_Tijdstip;
    return true;
}

bool PlotsToevoeg::AddPlot(int InstalNr, long SubSysNr, const QString& Functie,
                           const QDateTime& Tijdstip, float Waarde, int& msgId)
{
    if (!IsOpen() && !selectNone(msgId))
        return false;
    if (!AddNew()) {
        msgId = messages().noAppend;
        return false;
    }
    // AddNew() has set the bound columns to null, so the values can only be filled in after it.
    m_Functie = Functie;
    m_Waarde = Waarde;
    m_InstalNr = InstalNr;
    m_SubSysNr = SubSysNr;
    m_Tijdstip = Tijdstip;
    if (!Update()) {
        msgId = messages().write;
        return false;
    }
    return true;
}

bool PlotsToevoeg::AddPlots(int InstalNr, const QDateTime& Tijdstip, const QList<Value>& values,
                            int& msgId, QString* refused)
{
    if (values.isEmpty())
        return true;
    if (!IsOpen() && !selectNone(msgId)) {
        *refused = values.first().Functie;
        return false;
    }
    // connection() reads the open selection to its end first, so no select is still running when
    // the transaction starts.
    WriteTransaction write(connection());
    bool allStored = true;
    for (const Value& value : values) {
        int failure = 0;
        // Only the first failure is reported; the loop goes on so that the other values still go
        // in.
        if (!AddPlot(InstalNr, value.SubSysNr, value.Functie, Tijdstip, value.Waarde, failure) &&
            allStored) {
            allStored = false;
            msgId = failure;
            *refused = value.Functie;
        }
    }
    // Without the transaction the rows went in one by one, as AddPlot writes them.
    if (write.started() && !write.commit()) {
        // A failed commit keeps the id and Functie of a value refused earlier, if there was one.
        if (allStored) {
            msgId = messages().write;
            *refused = values.first().Functie;
        }
        return false;
    }
    return allStored;
}

} // namespace datastore
