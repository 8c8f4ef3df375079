#pragma once

#include "platform/CView.h"

class CMainFrame;

// The right-hand pane of the "Overzichten" window: it follows the overview chosen in the tree
// (hint 25) and gives the window back to the main window's overview count when it goes.
class MonVrijFun : public platform::CView
{
    Q_OBJECT

public:
    MonVrijFun();
    ~MonVrijFun() override;

    void OnInitialUpdate() override;
    void OnUpdate(platform::CView* sender, long hint, platform::CObject* hintObject) override;
    void OnDestroy() override;

    // The chosen overview: its installation and id, -1 when none.
    int installation() const { return m_InstalNr; }
    long overview() const { return m_VrijeFunNaamID; }

private:
    int* m_pMonitorCount = nullptr;
    int m_InstalNr = -1;
    long m_VrijeFunNaamID = -1;
};
