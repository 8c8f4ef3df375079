#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {
class MfcArchiveReader;
class MfcArchiveWriter;
} // namespace platform

// The 22 fields of "Ovelt.stp" in the order of the file, with their defaults. Texts are code
// page 1252 on disk; every other field is a 32-bit integer, on/off fields 0 or 1. Values
// outside the dialog's ranges are kept as they are.
struct SetupRecord
{
    QString m_ModemPort = QStringLiteral("COM1");
    QString m_DirectPort = QStringLiteral("COM2");
    qint32 m_TimeOut = 2;
    qint32 m_AutoDisconnect = 0;
    qint32 m_AutoDisconnectMinutes = 30;
    qint32 m_Retries = 3;
    qint32 m_LogMaxKB = 62;
    qint32 m_LogFullAction = 0;
    qint32 m_MaxClockDeviation = 5;
    qint32 m_ClockCheck = 1;
    qint32 m_AlarmCheck = 1;
    qint32 m_KeepShadowCurrent = 0;
    qint32 m_PrinterMono = 1;
    qint32 m_AlarmScanInterval = 30;
    qint32 m_AlarmReception = 0;
    qint32 m_AlarmConfirmTime = 30;
    QString m_ReservedText;
    // Files of the older layout end here; the fields below then keep these values.
    qint32 m_AgendaLink = 0;
    qint32 m_ReservedValue = 0;
    qint32 m_AutoPrintAlarms = 0;
    qint32 m_AlarmsPerPage = 1;
    qint32 m_AlarmSound = 1;

    // Reads field by field; a field the data does not hold in full, and every field after
    // it, keeps its current value.
    void Read(platform::MfcArchiveReader& archive);
    void Write(platform::MfcArchiveWriter& archive) const;

    bool operator==(const SetupRecord&) const = default;
};
