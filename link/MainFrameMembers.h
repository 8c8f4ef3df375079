#pragma once

#include "platform/SaturatedProduct.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace datastore {
class Orvelix_db;
}

// The members of the main window that the connect procedure and the key-level and password
// dialogs read and write, by address. The link library knows nothing of the main window
// itself: the program fills this from the main window's accessors (and the fields of its
// settings record), a test from a state of its own. Settings are read through their
// addresses at the moment they are needed, as the settings dialog may change them.
struct MainFrameMembers
{
    struct Settings
    {
        const QString* modemPort = nullptr;         // m_ModemPort
        const QString* directPort = nullptr;        // m_DirectPort
        const qint32* timeOut = nullptr;            // m_TimeOut, seconds
        const qint32* retries = nullptr;            // m_Retries
        const qint32* autoDisconnectMinutes = nullptr; // m_AutoDisconnectMinutes
        const qint32* maxClockDeviation = nullptr;  // m_MaxClockDeviation, minutes
        const qint32* clockCheck = nullptr;         // m_ClockCheck
        const qint32* alarmCheck = nullptr;         // m_AlarmCheck
    };

    // Logfile::WriteLog: (num1, num2, text1, text2, out, user, msgId).
    using WriteLog = std::function<bool(int num1, int num2, const QString& text1,
                                        const QString& text2, QString* out, const QString& user,
                                        unsigned msgId)>;

    Settings settings;
    WriteLog writeLog;
    int* linkState = nullptr;
    int* alarmOnConnect = nullptr;
    QString* selectedInstallationName = nullptr;
    datastore::Orvelix_db* installation = nullptr;
    int* seraloMode = nullptr;
    int* lineOwner = nullptr;
    QDateTime* linkStartTime = nullptr;
    // Entry index (0 to 95) of the per-subsystem configuration texts.
    std::function<QString*(int index)> subsystemConfig;
    int* idleCountdown = nullptr;

    // Every operator action gives the automatic disconnect its full time again.
    void RestartIdleCountdown() const
    {
        if (idleCountdown && settings.autoDisconnectMinutes)
            *idleCountdown = platform::SaturatedProduct(*settings.autoDisconnectMinutes, 60);
    }
};
