/*
 * Ties the shared window state to the pane's events: a right click or a resize restarts the idle
 * countdown, and each right click builds a new menu from the page, connection and count of that
 * moment.
 */
#include "installations/InstallationPane.h"

#include "installations/IdleActivity.h"
#include "installations/InstallationMenu.h"
#include "platform/CDocument.h"
#include "shell/Update_param.h"

#include <QContextMenuEvent>
#include <QMenu>

InstallationPane::InstallationPane() : m_idle(new IdleActivity(m_state, this)) {}

InstallationPane::~InstallationPane() = default;

void InstallationPane::WatchActivity()
{
    m_idle->Watch(this);
}

void InstallationPane::SendHint(long hint, Update_param& param)
{
    if (GetDocument())
        GetDocument()->UpdateAllViews(this, hint, &param);
}

std::unique_ptr<QMenu> InstallationPane::ContextMenu()
{
    const auto choice = InstallationMenu::For(*m_state.installationPage, m_state.connected(),
                                              *m_state.installationCount);
    // The pane precedes the document, so its handlers win; Build skips a null document.
    return InstallationMenu::Build(choice, {this, GetDocument()}, this);
}

void InstallationPane::contextMenuEvent(QContextMenuEvent* event)
{
    // Must precede exec(), which returns only when the menu has closed.
    m_state.RestartIdleCountdown();
    ContextMenu()->exec(event->globalPos());
}

void InstallationPane::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    m_state.RestartIdleCountdown();
}
