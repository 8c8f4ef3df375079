/*
 * Stores the settings as a bare sequence of values. No names or tags are written, so a field is
 * known by its position alone, and Read and Write must list the same fields in the same order. A
 * new field can only go at the end, or existing files would be read shifted.
 */
#include "shell/SetupRecord.h"

#include "platform/MfcArchive.h"

void SetupRecord::Read(platform::MfcArchiveReader& archive)
{
    archive.readString(m_ModemPort);
    archive.readString(m_DirectPort);
    // Pointers, so that the loop fills the record's own fields and not copies of them. These 14
    // numbers sit between the texts: 2 + 14 + 1 + 5 makes the 22 fields.
    for (qint32* field : {&m_TimeOut, &m_AutoDisconnect, &m_AutoDisconnectMinutes, &m_Retries,
                          &m_LogMaxKB, &m_LogFullAction, &m_MaxClockDeviation, &m_ClockCheck,
                          &m_AlarmCheck, &m_KeepShadowCurrent, &m_PrinterMono,
                          &m_AlarmScanInterval, &m_AlarmReception, &m_AlarmConfirmTime})
        archive.readInt32(*field);
    archive.readString(m_ReservedText);
    for (qint32* field : {&m_AgendaLink, &m_ReservedValue, &m_AutoPrintAlarms, &m_AlarmsPerPage,
                          &m_AlarmSound})
        archive.readInt32(*field);
}

void SetupRecord::Write(platform::MfcArchiveWriter& archive) const
{
    archive.writeString(m_ModemPort);
    archive.writeString(m_DirectPort);
    for (qint32 field : {m_TimeOut, m_AutoDisconnect, m_AutoDisconnectMinutes, m_Retries,
                         m_LogMaxKB, m_LogFullAction, m_MaxClockDeviation, m_ClockCheck,
                         m_AlarmCheck, m_KeepShadowCurrent, m_PrinterMono, m_AlarmScanInterval,
                         m_AlarmReception, m_AlarmConfirmTime})
        archive.writeInt32(field);
    // The reserved fields are written too, because they hold the places of the fields after them.
    archive.writeString(m_ReservedText);
    for (qint32 field : {m_AgendaLink, m_ReservedValue, m_AutoPrintAlarms, m_AlarmsPerPage,
                         m_AlarmSound})
        archive.writeInt32(field);
}
