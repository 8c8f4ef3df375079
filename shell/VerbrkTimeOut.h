#pragma once

#include "platform/CView.h"
#include "platform/WindowTimers.h"

#include <QString>

class CMainFrame;
class QLabel;

// The automatic disconnect: a hidden screen that counts the main window's idle counter down
// once a second and opens the disconnect screen when it runs out. Every operator action puts
// the counter back to the full time.
class VerbrkTimeOut : public platform::CView
{
    Q_OBJECT

public:
    static constexpr unsigned kTimerId = 1;

    VerbrkTimeOut();
    ~VerbrkTimeOut() override;

    void OnInitialUpdate() override;
    void IdleCountdownTick();

    // "%d bps    %d%c%d" of the installation's line settings.
    static QString SpeedText(int baudRate, int dataBits, const QString& parity, int stopBits);
    // Hours, minutes and seconds as "%02ld:%02ld:%02ld".
    static QString DurationText(qint64 seconds);

    const QString& SecondsText() const { return m_Seconds; }
    const QString& DurationShown() const { return m_Duration; }
    const QString& NameText() const { return m_Name; }
    const QString& SpeedShown() const { return m_Speed; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void RestartIdleCountdown();
    void ShowTexts();

    QString m_Seconds;
    QString m_Duration;
    QString m_Name;
    QString m_Speed;
    QLabel* m_Labels[4] = {};
    platform::WindowTimers m_Timers;
    CMainFrame* m_pFrame = nullptr;
};
