/*
 * Sets up the window's two panes and sizes the window on each show. Creation keeps pointers to the
 * main window's width and height, not copies, so a later show uses the sizes of that moment.
 * Closing sets a flag, after which showing no longer moves the window.
 */
#include "alarms/HisAlrmFrm.h"

#include "alarms/HisAlrm.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QSplitter>

HisAlrmFrm::HisAlrmFrm()
{
    setObjectName(QStringLiteral("HisAlrmFrm"));
}

HisAlrmFrm::~HisAlrmFrm() = default;

bool HisAlrmFrm::OnCreateClient(platform::CMultiDocTemplate* docTemplate, platform::CDocument* document)
{
    if (COrvelixApp* app = GetApp(); app && app->GetMainFrame()) {
        m_pClientWidth = app->GetMainFrame()->GetClientWidth();
        m_pClientHeight = app->GetMainFrame()->GetClientHeight();
    }
    // The list is the active pane.
    m_Splitter = CreateSplitPanes(docTemplate, document, new HisAlrm, kTreeWidth, kListWidth, kPaneHeight);
    return m_Splitter != nullptr;
}

void HisAlrmFrm::closeEvent(QCloseEvent* event)
{
    m_Closing = true;
    CMDIChildWnd::closeEvent(event);
}

void HisAlrmFrm::showEvent(QShowEvent* event)
{
    CMDIChildWnd::showEvent(event);
    if (m_Closing || !m_pClientWidth || !m_pClientHeight)
        return;
    // A client area of 1024 by 768 gives 1020 by 714.
    setGeometry(0, 0, *m_pClientWidth - 4, *m_pClientHeight - 54);
    raise();
}
