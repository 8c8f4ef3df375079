/*
 * Stores alarms in the table Alarmen and walks the ones whose AlDirectGeprint is false. The walk
 * lives in the object's open set: FirstUnprinted() selects and loads the newest alarm,
 * MarkPrinted() changes the row the set stands on, and NextUnprinted() moves on. AddAlarm(),
 * AcknowledgeAlarm() and CountUnprinted() select anew on the same object and close the set when
 * they succeed, so they must not come in between.
 */
#include "datastore/AlarmenTabel.h"

#include "platform/Clock.h"

namespace datastore {

AlarmenTabel::AlarmenTabel(std::shared_ptr<DataSource> source)
    : RecordSet(QStringLiteral("Alarmen"), MessageFamily::general(), std::move(source))
{
    bindColumn("OntvangenAlarmID", m_OntvangenAlarmID);
    bindColumn("SubsysID", m_SubsysID);
    bindColumn("AlFunctie", m_AlFunctie);
    bindColumn("AlOmschijving", m_AlOmschijving);
    bindColumn("AlFlank", m_AlFlank);
    bindColumn("AlPrio", m_AlPrio);
    bindColumn("AlBevestiging", m_AlBevestiging);
    bindColumn("AlBevestDatumTijd", m_AlBevestDatumTijd);
    bindColumn("AlBrixorDatumTijd", m_AlBrixorDatumTijd);
    bindColumn("AlOntvangstDatumTijd", m_AlOntvangstDatumTijd);
    bindColumn("AlDirectGeprint", m_AlDirectGeprint);
    bindColumn("AlUitgemeld", m_AlUitgemeld);
    bindColumn("AlUitmeldDatumTijd", m_AlUitmeldDatumTijd);
    // The order matters: a filter with one placeholder, as in AcknowledgeAlarm(), takes the id,
    // and the flag can only be the second.
    bindParam(m_OntvangenAlarmIDParam);
    bindParam(m_AlDirectGeprintParam);
}

bool AlarmenTabel::AddAlarm(long SubsysID, const QString& AlFunctie, const QString& AlOmschijving,
                            const QString& AlFlank, long AlPrio, bool AlBevestiging,
                            bool AlDirectGeprint, const QDateTime& AlBevestDatumTijd,
                            const QDateTime& AlBrixorDatumTijd,
                            const QDateTime& AlOntvangstDatumTijd, long& newId, int& msgId)
{
    // The sort stays on the object: the unprinted walk comes newest first.
    m_strSort = kNewestFirst;
    if (!selectNone(msgId))
        return false;
    if (!AddNew())
        return fail(messages().noAppend, msgId);
    m_SubsysID = SubsysID;
    m_AlFunctie = AlFunctie;
    m_AlOmschijving = AlOmschijving;
    m_AlFlank = AlFlank;
    m_AlPrio = AlPrio;
    m_AlBevestiging = AlBevestiging;
    m_AlBevestDatumTijd = AlBevestDatumTijd;
    m_AlBrixorDatumTijd = AlBrixorDatumTijd;
    m_AlOntvangstDatumTijd = AlOntvangstDatumTijd;
    m_AlDirectGeprint = AlDirectGeprint;
    if (!write(messages().write, msgId))
        return false;
    // Read before Close(); on an earlier failure newId keeps the value the caller gave it.
    newId = LastInsertId();
    Close();
    return true;
}

bool AlarmenTabel::AcknowledgeAlarm(long OntvangenAlarmID, int& msgId)
{
    m_OntvangenAlarmIDParam = OntvangenAlarmID;
    if (!selectRows(QStringLiteral("OntvangenAlarmID = ?"), msgId))
        return false;
    if (!CanUpdate() || !Edit())
        return fail(messages().noChange, msgId);
    m_AlBevestiging = true;
    m_AlBevestDatumTijd = platform::Clock::now();
    if (!write(messages().noChange, msgId))
        return false;
    Close();
    return true;
}

bool AlarmenTabel::selectUnprinted(int& msgId)
{
    // The id test with 0 gives the first placeholder to the id parameter, so that the flag falls
    // on the second. With ids 3, 5 and 8 waiting, the set starts at 8.
    m_OntvangenAlarmIDParam = 0;
    m_AlDirectGeprintParam = false;
    if (!selectRows(QStringLiteral("OntvangenAlarmID >= ? AND AlDirectGeprint = ?"), kNewestFirst,
                    msgId))
        return false;
    return true;
}

bool AlarmenTabel::CountUnprinted(int& count, int maximum, int& msgId)
{
    count = 0;
    if (!selectUnprinted(msgId))
        return false;
    // A successful selection already stands on the first alarm, so counting starts at 1. With
    // three waiting and maximum 2, one MoveNext() makes it 2 and the loop stops; with maximum 5 it
    // reaches 3 and MoveNext() fails.
    count = 1;
    for (int i = 1; i < maximum && MoveNext(); ++i)
        ++count;
    Close();
    return true;
}

// The id and SubsysID of the receiving object keep their old values, so the copy cannot be used to
// find the row again.
void AlarmenTabel::copyTo(AlarmenTabel& alarm) const
{
    alarm.m_AlFunctie = m_AlFunctie;
    alarm.m_AlOmschijving = m_AlOmschijving;
    alarm.m_AlFlank = m_AlFlank;
    alarm.m_AlPrio = m_AlPrio;
    alarm.m_AlBevestiging = m_AlBevestiging;
    alarm.m_AlBevestDatumTijd = m_AlBevestDatumTijd;
    alarm.m_AlBrixorDatumTijd = m_AlBrixorDatumTijd;
    alarm.m_AlOntvangstDatumTijd = m_AlOntvangstDatumTijd;
    alarm.m_AlDirectGeprint = m_AlDirectGeprint;
    alarm.m_AlUitgemeld = m_AlUitgemeld;
    alarm.m_AlUitmeldDatumTijd = m_AlUitmeldDatumTijd;
}

bool AlarmenTabel::FirstUnprinted(AlarmenTabel& alarm, int& msgId)
{
    if (!selectUnprinted(msgId))
        return false;
    // The set stays open here, unlike in the other methods that select, because MarkPrinted() and
    // NextUnprinted() need its position.
    copyTo(alarm);
    return true;
}

bool AlarmenTabel::NextUnprinted(AlarmenTabel& alarm, int& msgId)
{
    if (!moveNext(msgId))
        return false;
    copyTo(alarm);
    return true;
}

bool AlarmenTabel::MarkPrinted(int& msgId)
{
    if (!CanUpdate() || !Edit()) {
        msgId = messages().noChange;
        return false;
    }
    // Changes the row and this object only; the copy handed out earlier still has AlDirectGeprint
    // false.
    m_AlDirectGeprint = true;
    if (!Update()) {
        msgId = messages().noChange;
        return false;
    }
    return true;
}

} // namespace datastore
