#pragma once

#include "link/NextStep.h"
#include "link/MainFrameMembers.h"

#include <QString>
#include <functional>

class comm;
class FunctionRecord;

namespace datastore {
class Orvelix_db;
}

// The working data of one connect attempt, shared by the steps of its phases: the main
// window's members, the two link objects and the counters, flags and message parts that the
// steps leave for each other and for the ends of the procedure.
class ConnectContext
{
public:
    // The 11 installation columns whose change at success is written back.
    struct Snapshot
    {
        int Connect_to_sys_nr = 0;
        QString Brix_type;
        int Hoogste_lan_adress = 0;
        QString Tot_cnf;
        QString Versie;
        QString Wachtwoord;
        int Baudrate = 0;
        QString SorvaneVersie;
        QString TypeModemKiezer;
        QString SorvaneWachtwoord;
        QString SubTypeQM7B;

        static Snapshot Of(const datastore::Orvelix_db& installation);
        bool operator==(const Snapshot&) const = default;
    };

    // Texts shown in a failure message are cut to this length.
    static constexpr int kMessageTextLength = 100;
    static constexpr unsigned kNoMessage = 1;
    // States of the procedure that other steps name.
    static constexpr int kAskPassword = 18;
    static constexpr int kSendPassword = 19;
    static constexpr int kSeraloSwitch = 20;
    static constexpr int kSeraloIdentity = 21;
    static constexpr int kSeraloEnd = 27;
    static constexpr int kReadVersion = 28;
    static constexpr int kShutdown = 49;
    static constexpr int kLeaveSorvane = 50;
    static constexpr int kCarrierCheck = 54;
    static constexpr int kEscape = 55;
    static constexpr int kHangUp = 56;
    static constexpr int kReadClock = 58;
    static constexpr int kAlarmCheck = 65;
    static constexpr int kRestoreKeyLevel = 66;
    static constexpr int kSuccess = 80;
    static constexpr int kFailure = 100;

    ConnectContext(const MainFrameMembers& members, comm& link, comm& alarmLink);

    // A copy: the caller builds the members on the spot, and they are only addresses.
    const MainFrameMembers members;
    comm& link;
    comm& alarmLink;

    datastore::Orvelix_db& Installation() const;
    int Retries() const;
    int TimeOut() const;
    bool ClockCheck() const;
    bool AlarmCheck() const;
    int MaxClockDeviation() const;
    QString ModemPort() const;
    QString DirectPort() const;
    int& LinkState() const { return *members.linkState; }
    int& LineOwner() const { return *members.lineOwner; }
    int& SeraloMode() const { return *members.seraloMode; }
    int& AlarmOnConnect() const { return *members.alarmOnConnect; }

    // The status line; the dialog shows it at once.
    std::function<void(const QString&)> statusLine;
    void ShowStatus(const QString& text) const;
    void ShowStatus(unsigned id) const;

    // A log entry with the procedure's empty user part; the formatted text into *out when
    // given.
    void Log(unsigned id, int num1 = -1, int num2 = -1, const QString& text1 = QString(),
             const QString& text2 = QString(), QString* out = nullptr) const;

    // The failure to report at the failure end: its id, and the parts of its message.
    NextStep Fail(unsigned id, int next = kFailure);
    void SetMessageText1(const QString& text) { m_MessageText1 = text.left(kMessageTextLength); }
    void SetMessageText2(const QString& text) { m_MessageText2 = text.left(kMessageTextLength); }

    // One controller request on the installation's firmware and model, the protocol chosen by
    // them; `attempts` -1 means the settings' retries.
    int Request(quint8 command, quint8 fieldMask, FunctionRecord& record, unsigned* id,
                int attempts = -1, bool checkAddress = true) const;

    // After the line is open: the password first when the installation has one.
    int NextAfterLineOpen() const;
    // A modem line with a number, on which the Hayes dialogue and hang-up apply.
    bool IsModemLine() const;
    // "SE:00:03" for the large models and the QM5 family, else "I0:00:00".
    QString KeyLevelFunction() const;

    // Asks the operator for a password; false when the dialog was cancelled.
    std::function<bool(QString* password)> askPassword;

    // The dialog's members of the procedure.
    int m_State = 0;
    int m_DialWait = 0;
    unsigned m_ErrorId = kNoMessage;
    int m_KeyLevelRead = 0;
    Snapshot m_Snapshot;
    int m_RetryCount = 0;
    int m_DelayFactor = 0;
    int m_SubsystemNumber = 0;
    int m_VersionAttempts = 0;
    int m_BaudIndex = 0;
    bool m_SeraloTried = false;
    bool m_VersionRead = false;
    bool m_DateDiffers = false;
    int m_ClockHour = 0;
    int m_ClockMinute = 0;
    int m_ScreenKind = 0;
    int m_MessageNumber = -1;
    QString m_MessageText1;
    QString m_MessageText2;
    QString m_PortName;
    QString m_SeraloVersion;
    QString m_SeraloName;
    QString m_SeraloIdNumber;
    QString m_SeraloStartups;
    QString m_MessageOut;
    // The line has been opened or taken over by this attempt.
    bool m_LineOpen = false;
    // The controller's key level stands raised by this attempt and has not been restored.
    bool m_KeyLevelRaised = false;
};
