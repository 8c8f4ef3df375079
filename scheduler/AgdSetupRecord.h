#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {
class MfcArchiveReader;
class MfcArchiveWriter;
} // namespace platform

// The 12 fields of "Vorozi.stp" in the order of the file, with their defaults. Texts are code
// page 1252 on disk; every other field is a 32-bit integer. The reserved fields are kept as
// they were read.
struct AgdSetupRecord
{
    QString m_DirectPort = QStringLiteral("COM1");
    qint32 m_TimeOut = 2;
    qint32 m_Retries = 3;
    long m_MaxLogKB = 62;
    QString m_ModemPort = QStringLiteral("COM2");
    int m_LogFullMode = 0;       // 0 rename, 1 delete
    qint32 m_PrinterMode = 1;    // 0 colour, 1 black and white
    QString m_ReservedText;
    qint32 m_RetryMinutes = 15;
    qint32 m_MaxRetries = 3;
    qint32 m_Coordination = 1;   // 1 TCP/IP, 0 polling
    qint32 m_ReservedNumber = 0;

    enum Coordination : int
    {
        kPolling = 0,
        kTcpIp = 1,
    };

    bool TcpIp() const { return m_Coordination == kTcpIp; }

    // Reads the fields in file order as far as the data goes; the fields after a short end keep
    // what they held. A number the dialog could not have given (outside its range) is read as
    // its default. False when the data ended before the last field.
    bool Read(platform::MfcArchiveReader& archive);
    void Write(platform::MfcArchiveWriter& archive) const;

    bool operator==(const AgdSetupRecord&) const = default;

private:
    void DefaultsForOutOfRange();
};
