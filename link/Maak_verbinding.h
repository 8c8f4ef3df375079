#pragma once

#include "link/ConnectContext.h"
#include "link/ConnectPhase.h"
#include "link/MainFrameMembers.h"
#include "platform/WindowTimers.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class comm;

// The connect dialog (dialog 132 "Bezig met verbinding maken"): a status line, a running
// progress bar and a Stop button, while timer 1 drives the connect procedure through its
// states, one step per tick. It ends with IDOK once connected, the results left in the main
// window's members and the current installation record, and with IDCANCEL after a failure or
// Stop, the line taken down (unless the direct alarm reception holds it).
//
// The phases of the procedure are classes of their own (ConnectPhase); the dial-up devices
// and the Seralo controller add theirs through AddPhase. A state no phase takes does nothing
// and sets no timer, so the dialog waits for Stop.
class Maak_verbinding : public QDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTimerId = 1;
    static constexpr int kFirstTick = 900;
    static constexpr int kStopTick = 50;
    static constexpr unsigned kOpeningPort = 63040;
    static constexpr unsigned kOpeningTcp = 63744;
    static constexpr unsigned kConnected = 63086;
    static constexpr unsigned kStopped = 63971;
    static constexpr unsigned kSeraloText = 63344;
    // "De verbindingsgegevens van installatie %s konden niet worden opgeslagen." and the data
    // source's text.
    static constexpr unsigned kNotStored = 63974;

    Maak_verbinding(const MainFrameMembers& members, comm& link, comm& alarmLink,
                    QWidget* parent = nullptr);
    ~Maak_verbinding() override;

    // IDOK: connected; IDCANCEL: not connected.
    int DoModal();

    void AddPhase(std::unique_ptr<ConnectPhase> phase);
    // Creates the stored subsystem of a Seralo that is the controller, at the success end;
    // false stops the procedure where it is (the dialog waits for Stop).
    void SetSeraloRows(std::function<bool(ConnectContext&)> create);

    ConnectContext& Context() { return m_c; }
    QString m_StatusText;

protected:
    virtual void OnInitDialog();
    // One step of the procedure (the timer's handler).
    void ConnectStep();
    void StopConnect();
    // Closing the dialog stops the procedure the way Stop does, so the line is taken down.
    void reject() override;

private:
    void showStatus(const QString& text);
    void successEnd();
    void failureEnd();
    void closeLine();
    // The installation's row takes what the procedure learnt; false with the data source's
    // text when it cannot.
    bool writeBack(QString* error);
    bool askPassword(QString* password);

    ConnectContext m_c;
    std::vector<std::unique_ptr<ConnectPhase>> m_phases;
    std::function<bool(ConnectContext&)> m_seraloRows;
    platform::WindowTimers m_timers;
    unsigned m_TimerId = 0;
    bool m_ended = false;
    QLabel* m_statusLabel = nullptr;
    QLabel* m_animation = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_stopButton = nullptr;
};
