#pragma once

#include "platform/CView.h"
#include "platform/WindowTimers.h"

#include <QString>

class CMainFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// The disconnect screen: ends the connection one step per timer tick, showing each step, and
// puts the main window back into the state of no connection.
class Verbreek_verb : public platform::CView
{
    Q_OBJECT

public:
    static constexpr unsigned kTimerId = 1;
    // Step 0 waits this many ticks for the screens that use the link; then they are closed.
    static constexpr int kMaxWaitTicks = 600;
    static constexpr int kEnd = 100;

    Verbreek_verb();
    ~Verbreek_verb() override;

    void OnInitialUpdate() override;
    void DisconnectStep();

    int Step() const { return m_Step; }
    const QString& StatusText() const { return m_StatusText; }

private:
    void Status(unsigned id);
    void Log(unsigned id, int num1 = -1, const QString& text1 = QString());
    // A failing modem status query counts as a present carrier, so the line is still left
    // properly; the failure is logged.
    bool CarrierPresent();
    bool ModemWithNumber() const;
    bool ScreensOpen() const;
    // The screens that still use the link did not close in time, or the end of the procedure.
    void CloseOtherScreens();
    int KeyLevelStep();
    int CloseLine();
    void Finish();

    QString m_StatusText;
    QLabel* m_Status = nullptr;
    QPushButton* m_Ok = nullptr;
    QProgressBar* m_Progress = nullptr;
    platform::WindowTimers m_Timers;
    CMainFrame* m_pFrame = nullptr;
    int m_Step = 0;
    int m_WaitTicks = 0;
    int m_ReporterCount = 0;
    bool m_Finished = false;
};
