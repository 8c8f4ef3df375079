#pragma once

#include "panels/PanelHost.h"
#include "platform/CView.h"
#include "platform/WindowTimers.h"

// The window part both keyboard/display panels share: the grey form, timer 1, closing the
// frame, the context menu "Afsluiten" and the idle countdown kept up by the operator's actions
// on the view.
class PanelView : public platform::CView, public virtual PanelHost
{
    Q_OBJECT

public:
    PanelView();
    ~PanelView() override;

    // PanelHost
    void ArmTimer(int milliseconds) override;
    void KillTimer() override;
    void CloseFrame() override;

protected:
    // Timer 1 of the view.
    virtual void OnPanelTimer() = 0;
    // The operator did something on the view.
    virtual void OnPanelAction() = 0;
    void KillTimers() { m_timers.KillAll(); }

    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    platform::WindowTimers m_timers;
};
