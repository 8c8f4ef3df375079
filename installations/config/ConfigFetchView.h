#pragma once

#include "platform/CView.h"
#include "platform/WindowTimers.h"
#include "shell/ModemCarrierCheck.h"

#include <QString>

class CMainFrame;
class Logfile;
class QLabel;
class QPushButton;
class setup;
namespace datastore {
class Orvelix_db;
}
namespace platform {
class CProgressCtrl;
}

// What the two configuration-fetch views share: their form (button 1028 "Stoppen", status line
// 1108, progress bar 1107 and the hidden picture 1110), the main-window members they work on,
// and the frame of a fetch: window timer 1 drives one step per tick, each tick first keeps the
// automatic disconnect away and closes the view once the connection has gone. The steps
// themselves are the views' own.
class ConfigFetchView : public platform::CView
{
    Q_OBJECT

public:
    static constexpr unsigned kTimerId = 1;
    static constexpr int kFirstTickMs = 100;
    static constexpr int kStepMs = 50;
    static constexpr int kStopButtonId = 1028;
    static constexpr int kProgressId = 1107;
    static constexpr int kStatusId = 1108;
    static constexpr int kPictureId = 1110;

    ~ConfigFetchView() override;

    void OnInitialUpdate() override;
    void OnDestroy() override;
    // Button 1028.
    virtual void OnStop() = 0;

    QPushButton* stopButton() const { return m_stopButton; }
    QLabel* statusLine() const { return m_statusLine; }
    platform::CProgressCtrl* progress() const { return m_progress; }
    QLabel* picture() const { return m_picture; }
    // Whether a database failure has halted the fetch.
    bool halted() const { return m_Halted; }

protected:
    ConfigFetchView();

    // One step of the fetch; it re-arms the timer itself (or closes the view).
    virtual void Step() = 0;

    // The status text to control 1108.
    void DoDataExchange();
    void SetStatus(const QString& text);

    void ArmTimer(int milliseconds) { m_Timers.SetTimer(kTimerId, milliseconds); }
    void KillTimer() { m_Timers.KillTimer(kTimerId); }
    void RestartIdleCountdown();
    // Destroys the view's frame, which ends the fetch.
    void CloseFrame();
    // The window title 63294 and the frame fitted to the form.
    void ShowFetchTitle();

    // On a modem line whose carrier has gone: 63358 to the log, 63357 shown; false. A carrier
    // that cannot be queried is logged and taken to be there.
    bool ModemCarrierPresent();
    // A table the fetch cannot open or change: logged and shown once; the fetch halts where it
    // is (nothing rolled back) and the view only watches the connection until the operator
    // stops it.
    void HaltOnDatabaseFailure(int messageId, const QString& table, const QString& detail);

    // Logs a failed request (the port or the address in its text) and gives the text.
    QString LogLinkFailure(unsigned messageId, const QString& address);
    // Logs `msgId` with the view's usual arguments and gives the text.
    QString Log(unsigned msgId, const QString& text1 = QString(), int num2 = -1);

    CMainFrame* m_pMainFrame = nullptr;
    setup* m_pSetup = nullptr;
    Logfile* m_pLogfile = nullptr;
    int* m_pLinkState = nullptr;
    int* m_pFetchConfigOpen = nullptr;
    int* m_pOutdatedConfig = nullptr;
    int* m_pIdleCountdown = nullptr;
    datastore::Orvelix_db* m_pInstallation = nullptr;

    QString m_Status; // control 1108

private:
    void OnTimer(unsigned id);

    platform::WindowTimers m_Timers;
    ModemCarrierCheck m_CarrierCheck;
    QPushButton* m_stopButton = nullptr;
    QLabel* m_statusLine = nullptr;
    platform::CProgressCtrl* m_progress = nullptr;
    QLabel* m_picture = nullptr;
    bool m_Halted = false;
};
