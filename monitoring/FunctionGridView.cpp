/*
 * Gives the function grids their common view duties: restarting the idle countdown, setting the
 * title and detaching from the grid on close.
 */
#include "monitoring/FunctionGridView.h"

#include "common/CGridCtrl.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "shell/COrvelixApp.h"
#include "shell/setup.h"

using namespace platform;

void FunctionGridView::RestartIdleCountdown()
{
    if (m_pSetup)
        m_pSetup->RestartIdleCountdown(m_pIdleCountdown);
}

void FunctionGridView::SetTitle(const QString& title)
{
    if (CDocument* document = GetDocument())
        document->SetTitle(title);
    if (CMDIChildWnd* child = GetParentFrame())
        child->setWindowTitle(title);
}

void FunctionGridView::ReleaseOnClose()
{
    m_Closing = true;
    if (m_Grid) {
        // From here on the grid's signals and events no longer reach a view that is going away.
        m_Grid->disconnect(this);
        m_Grid->removeEventFilter(this);
    }
    COrvelixApp* app = GetApp();
    if (app && app->GetMainFrame() && m_pMonitorCount && *m_pMonitorCount > 0)
        --*m_pMonitorCount;
    // Without the pointer a second call cannot count the same window down twice.
    m_pMonitorCount = nullptr;
}
