#pragma once

#include "installations/WindowState.h"
#include "platform/CView.h"

#include <memory>

class IdleActivity;
class QMenu;
class Update_param;

// What the two panes of the installation window share: the main window's state, the idle
// countdown restarted by the operator's actions, the context menu of the installation
// commands, and hints sent with the pane as sender.
class InstallationPane : public platform::CView
{
    Q_OBJECT

public:
    // The context menu for the present state, as a right click shows it.
    std::unique_ptr<QMenu> ContextMenu();

protected:
    InstallationPane();
    ~InstallationPane() override;

    // Watches the pane's widgets for the operator's actions; called once they are built.
    void WatchActivity();
    // To every other view of the document.
    void SendHint(long hint, Update_param& param);

    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    WindowState m_state;

private:
    IdleActivity* m_idle = nullptr;
};
