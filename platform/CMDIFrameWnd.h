#pragma once

#include "platform/CCmdTarget.h"
#include "platform/UpdatePassTrigger.h"
#include "platform/WindowTimers.h"

#include <QMainWindow>
#include <map>

class QAction;
class QMdiArea;
class QMenu;

namespace platform {

class CMDIChildWnd;
class CStatusBar;
class CToolBar;
class CView;

// The multi-document main window: MDI area, commands as actions keyed by command id, status
// bar panes keyed by string id, window timers, and the update pass that runs every update
// handler after each timer tick, command, menu opening and input (what idle processing did).
class CMDIFrameWnd : public QMainWindow, public CCmdTarget
{
    Q_OBJECT

public:
    explicit CMDIFrameWnd(QWidget* parent = nullptr);
    ~CMDIFrameWnd() override;

    QMdiArea* mdiArea() const { return m_mdiArea; }
    CMDIChildWnd* MDIGetActive() const;

    // The action of a command id, made on first use; its status prompt and tool tip come from
    // the string table text of the same id ("prompt\ntool tip").
    QAction* commandAction(unsigned id);
    QAction* findCommandAction(unsigned id) const;
    // A tool bar of command ids; 0 is a separator.
    CToolBar* addCommandToolBar(const QString& name, const QList<unsigned>& ids);
    // Keeps update handlers current for the actions of this menu whenever it opens.
    void watchMenu(QMenu* menu);
    // The window menu: its own items, then the open windows, numbered, the active one checked;
    // choosing one brings it in front.
    void setWindowMenu(QMenu* menu);
    // The windows in a cascade, the active one in front.
    void MDICascade();

    // Offers a command along view, document, child window, main window, application.
    bool RouteCommand(unsigned id);
    void RunUpdatePass();

    CStatusBar* statusPanes() const { return m_statusBar; }
    void SetMessageText(const QString& text);

    unsigned SetTimer(unsigned id, int milliseconds) { return m_timers.SetTimer(id, milliseconds); }
    bool KillTimer(unsigned id) { return m_timers.KillTimer(id); }

protected:
    // Closes and deletes the child windows; a derived frame calls it before its own members go,
    // for a closing window may re-lay out another (a maximised one) that reaches into them.
    void CloseChildWindows();
    virtual void OnTimer(unsigned id);
    // Return false to keep the window open.
    virtual bool OnClose() { return true; }
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QList<CCmdTarget*> commandRoute() const;
    // The top tool bars in rows where each one is whole, in the order they were made.
    void arrangeToolBarRows();
    void listWindows(QMenu* menu);

    QMdiArea* m_mdiArea;
    CStatusBar* m_statusBar;
    std::map<unsigned, QAction*> m_actions;
    WindowTimers m_timers;
    UpdatePassTrigger m_updateTrigger;
    bool m_barsArranged = false;
    QList<QAction*> m_windowList;
};

} // namespace platform
