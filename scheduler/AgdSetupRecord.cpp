/*
 * Moves the settings record to and from an archive as a fixed sequence of fields. Read and Write
 * must name the fields in the same order, because the calls pass no names that could tell one from
 * another. Read finishes by putting numbers outside their range back to the defaults.
 */
#include "scheduler/AgdSetupRecord.h"

#include "platform/MfcArchive.h"

bool AgdSetupRecord::Read(platform::MfcArchiveReader& archive)
{
    // Locals stand in for fields that are not qint32, and each is copied back only when its read
    // succeeded.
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
    DefaultsForOutOfRange();
    return !archive.failed();
}

void AgdSetupRecord::DefaultsForOutOfRange()
{
    const AgdSetupRecord defaults;
    // Both bounds are allowed values: a time-out of 10 stays, while 11 becomes the default 2. The
    // fallbacks come from a freshly made record, so the defaults are written down in one place.
    const auto keep = [](auto& field, auto low, auto high, auto fallback) {
        if (field < low || field > high)
            field = fallback;
    };
    // The ranges of the settings dialog.
    keep(m_TimeOut, 0, 10, defaults.m_TimeOut);
    keep(m_Retries, 2, 5, defaults.m_Retries);
    keep(m_MaxLogKB, 1L, 62L, defaults.m_MaxLogKB);
    keep(m_LogFullMode, 0, 1, defaults.m_LogFullMode);
    keep(m_PrinterMode, 0, 1, defaults.m_PrinterMode);
    keep(m_RetryMinutes, 5, 999, defaults.m_RetryMinutes);
    keep(m_MaxRetries, 1, 99, defaults.m_MaxRetries);
    keep(m_Coordination, 0, 1, defaults.m_Coordination);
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
