#include "datastore/PlotsToevoeg.h"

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
    m_TijdstipParam = time;
    const bool wasOpen = IsOpen();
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

} // namespace datastore
