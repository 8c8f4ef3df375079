#pragma once

#include "platform/CView.h"

#include <QString>

class CGridCtrl;
class setup;

// What the two function grids of the connected controller (a subgroup, a user overview) do
// alike as views: their title on document and frame, the idle countdown, and letting go of the
// grid and the main window's monitor count when they close.
class FunctionGridView : public platform::CView
{
    Q_OBJECT

public:
    CGridCtrl* m_Grid = nullptr;
    setup* m_pSetup = nullptr;
    int* m_pIdleCountdown = nullptr;
    int* m_pMonitorCount = nullptr;
    bool m_Closing = false;

protected:
    void RestartIdleCountdown();
    void SetTitle(const QString& title);
    // The closing view's part once its timer is stopped: an editor that closes with the window
    // writes nothing, and the count goes down only while the main window is still whole.
    void ReleaseOnClose();
};
