#pragma once

#include "alarms/AlarmPrintout.h"
#include "alarms/ReceptionStep.h"
#include "common/ColorRef.h"
#include "platform/CView.h"
#include "platform/WindowTimers.h"

#include <QDateTime>
#include <QString>
#include <memory>

class CLabel;
class LineLink;
class Logfile;
class QLabel;
class QPushButton;
class comm;
class setup;
struct DirectAlarmRecord;
namespace datastore {
class Orvelix_db;
}

// The direct alarm reception: polls one installation's controller for alarms over a line of
// its own (or the operator's, when that is the same line), stores each alarm, confirms it to
// the controller, logs and shows it with an acknowledge button, and prints the received alarms
// in batches. It lends the line to the scheduler program when asked over LineLink. Opened once
// per run; its window cannot be closed.
class GetAlarm : public platform::CView
{
    Q_OBJECT

public:
    static constexpr int kFormId = 337;
    static constexpr int kAcknowledgeId = 1288;
    static constexpr int kLabelId = 1277;
    static constexpr int kPendingId = 1534;
    static constexpr int kLinkStatusId = 1535;
    static constexpr int kToggleId = 1536;
    static constexpr unsigned kTimerId = 1;
    static constexpr unsigned kLinkTimerId = 2;
    static constexpr int kOwnerTcp = 100;
    static constexpr COLORREF kAlarmColour = RGB(255, 0, 0);
    static constexpr COLORREF kAcknowledgedColour = RGB(0, 127, 0);
    static constexpr COLORREF kPlainColour = RGB(0, 0, 0);

    GetAlarm();
    ~GetAlarm() override;

    void OnInitialUpdate() override;
    void OnDestroy() override;

    void OnAcknowledge();
    void OnToggleLinkStatus();

    // The events of LineLink.
    void OnConnectLineLink();
    void OnDataArrivalLineLink(qint64 bytesTotal);
    void OnCloseLineLink();
    void OnErrorLineLink();

    // What the reception is doing, for the window's tests.
    int step() const { return m_step; }
    bool paused() const { return m_paused; }
    int pollCount() const { return m_pollCount; }
    int pendingCount() const { return m_pendingCount; }
    long lastStoredAlarmId() const { return m_lastStoredAlarmId; }
    int installNr() const;
    // The interval the last step armed (before the clock's scale); 0 when none is armed.
    int armedInterval() const;
    const AlarmPrintout& printout() const { return m_printout; }
    LineLink* lineLink() const { return m_lineLink; }
    QString linkStatus() const { return m_linkStatus; }

signals:
    // Each interval a step arms, with the step the next tick runs (before the clock's scale).
    void Armed(int step, int milliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void OnTimer(unsigned id);
    void Arm(int milliseconds);
    bool ChooseInstallation();
    bool IsTcp() const;
    QString DirectPort() const;
    int LineNumber() const;
    // The line the reception opens itself: the direct port, or a socket to the installation.
    bool HoldsServedLine(const comm& link) const;
    // Lets go of the reception's line (closing it when the reception opened it or took it
    // over); a negative owner becomes 0.
    void ReleaseLine();
    // The line goes to the operator's link, which then closes it on its disconnect.
    void HandOverLine();
    // Paused: the line is freed and the scheduler told so.
    void YieldLine();

    void StepOpenOrTakeOverLine();
    void StepApplyPortSettings();
    void StepApplyPortTimeouts();
    void StepPollAlarms();
    void ReceiveAlarm(const QString& text);
    int SubsystemOf(const DirectAlarmRecord& alarm);
    // For an alarm whose subsystem is not found (`tried`, or none): the subsystem the digits of
    // its address or the connection give, logged; false when the installation has neither.
    bool OtherSubsystem(const DirectAlarmRecord& alarm, int tried, long& subsysId, QString& name);
    // Stores the alarm; false (logged) when it could not be.
    bool StoreAlarm(const DirectAlarmRecord& alarm);
    void ConfirmAlarm();
    // The scheduler will not give the line back: the reception takes it again.
    void EndLostPause(unsigned messageId, int number = -1);
    void BackToFirstStepIfLost();

    void ConnectLineLink();
    void ShowAlarmText(const QString& text, COLORREF colour);
    void ComeUp();
    void Minimise();
    void UpdateData();

    CLabel* m_alarmLabel = nullptr;
    QPushButton* m_acknowledgeButton = nullptr;
    QLabel* m_pendingText = nullptr;
    QLabel* m_linkStatusText = nullptr;
    QLabel* m_statusToggle = nullptr;
    LineLink* m_lineLink = nullptr;
    platform::WindowTimers m_Timers;

    setup* m_pSetup = nullptr;
    Logfile* m_pLogfile = nullptr;
    int* m_pLineOwner = nullptr;
    int* m_pLinkState = nullptr;
    // The served installation's row as read at start-up (closed).
    std::unique_ptr<datastore::Orvelix_db> m_pServed;
    bool m_served = false;

    int m_step = OpenOrTakeOverLine;
    int m_pollCount = 0;
    int m_connectionKind = -1;
    unsigned m_errorId = 0;
    long m_lastStoredAlarmId = 0;
    int m_pendingCount = 0;
    AlarmPrintout m_printout;
    QString m_computerName;
    QString m_linkStatus;
    bool m_paused = false;
    QDateTime m_pausedSince;
    // The line in use came from the operator's link.
    bool m_tookOver = false;
    int m_armed = 0;
};
