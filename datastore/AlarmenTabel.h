#pragma once

#include "datastore/RecordSet.h"

namespace datastore {

// The alarms that the direct alarm reception receives: store one and learn its id, acknowledge
// it, count and walk the ones not yet printed (newest first) and mark each printed once its
// print-out has succeeded. An object also serves as the in-memory record of one alarm. General
// message ids.
class AlarmenTabel : public RecordSet
{
public:
    explicit AlarmenTabel(std::shared_ptr<DataSource> source = {});

    // Stores a received alarm; newId is the id the database gave it. AlUitgemeld stays FALSE,
    // AlUitmeldDatumTijd NULL.
    bool AddAlarm(long SubsysID, const QString& AlFunctie, const QString& AlOmschijving,
                  const QString& AlFlank, long AlPrio, bool AlBevestiging, bool AlDirectGeprint,
                  const QDateTime& AlBevestDatumTijd, const QDateTime& AlBrixorDatumTijd,
                  const QDateTime& AlOntvangstDatumTijd, long& newId, int& msgId);
    // Marks the alarm acknowledged now. Unknown id: 63549.
    bool AcknowledgeAlarm(long OntvangenAlarmID, int& msgId);
    // The number of alarms not yet printed, but not more than maximum (1 when one waits and
    // maximum is 1 or less). None: 63549, count 0.
    bool CountUnprinted(int& count, int maximum, int& msgId);
    // Copies the newest alarm not yet printed into alarm (all but the id and SubsysID) and
    // leaves the set on it. It stays unprinted until MarkPrinted. None: 63549.
    bool FirstUnprinted(AlarmenTabel& alarm, int& msgId);
    // The same for the next one; false with 63547 after the last.
    bool NextUnprinted(AlarmenTabel& alarm, int& msgId);
    // Marks the alarm that FirstUnprinted or NextUnprinted delivered last as printed; the walk
    // goes on. Refused: 63548.
    bool MarkPrinted(int& msgId);

    // Columns, in binding order.
    long m_OntvangenAlarmID = 0;
    long m_SubsysID = 0;
    QString m_AlFunctie;
    QString m_AlOmschijving;
    QString m_AlFlank;
    long m_AlPrio = 0;
    bool m_AlBevestiging = false;
    QDateTime m_AlBevestDatumTijd;
    QDateTime m_AlBrixorDatumTijd;
    QDateTime m_AlOntvangstDatumTijd;
    bool m_AlDirectGeprint = false;
    bool m_AlUitgemeld = false;
    QDateTime m_AlUitmeldDatumTijd;

    // Parameters, in the order of the placeholders.
    long m_OntvangenAlarmIDParam = 0;
    bool m_AlDirectGeprintParam = false;

private:
    static inline const QString kNewestFirst = QStringLiteral("OntvangenAlarmID DESC");
    bool selectUnprinted(int& msgId);
    void copyTo(AlarmenTabel& alarm) const;
};

} // namespace datastore
