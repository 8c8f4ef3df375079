#include "scheduler/AgdSetupRecord.h"

#include "platform/MfcArchive.h"

bool AgdSetupRecord::Read(platform::MfcArchiveReader& archive)
{
    qint32 maxLog = qint32(m_MaxLogKB);
    qint32 fullMode = m_LogFullMode;
    archive.readString(m_DirectPort);
    archive.readInt32(m_TimeOut);
    archive.readInt32(m_Retries);
    if (archive.readInt32(maxLog))
        m_MaxLogKB = maxLog;
    archive.readString(m_ModemPort);
    if (archive.readInt32(fullMode))
        m_LogFullMode = fullMode;
    archive.readInt32(m_PrinterMode);
    archive.readString(m_ReservedText);
    archive.readInt32(m_RetryMinutes);
    archive.readInt32(m_MaxRetries);
    archive.readInt32(m_Coordination);
    archive.readInt32(m_ReservedNumber);
    return !archive.failed();
}

void AgdSetupRecord::Write(platform::MfcArchiveWriter& archive) const
{
    archive.writeString(m_DirectPort);
    archive.writeInt32(m_TimeOut);
    archive.writeInt32(m_Retries);
    archive.writeInt32(qint32(m_MaxLogKB));
    archive.writeString(m_ModemPort);
    archive.writeInt32(m_LogFullMode);
    archive.writeInt32(m_PrinterMode);
    archive.writeString(m_ReservedText);
    archive.writeInt32(m_RetryMinutes);
    archive.writeInt32(m_MaxRetries);
    archive.writeInt32(m_Coordination);
    archive.writeInt32(m_ReservedNumber);
}
