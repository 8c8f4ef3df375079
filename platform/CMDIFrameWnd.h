#pragma once

#include "platform/CCmdTarget.h"
#include "platform/WindowTimers.h"

#include <QMainWindow>
#include <map>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace platform {

class CMDIChildWnd;
class CView;

// The multi-document main window: MDI area, commands as actions keyed by command id, status
// bar panes keyed by string id, window timers, and the update pass that runs every update
// handler after each timer tick, command and menu opening (what idle processing did).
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
    QToolBar* addCommandToolBar(const QString& name, const QList<unsigned>& ids);
    // Keeps update handlers current for the actions of this menu whenever it opens.
    void watchMenu(QMenu* menu);

    // Offers a command along view, document, child window, main window, application.
    bool RouteCommand(unsigned id);
    void RunUpdatePass();

    // Status bar: pane 0 is the message pane; indicators are sized by their string text.
    QLabel* addIndicator(unsigned id);
    QLabel* indicator(unsigned id) const;
    QLabel* indicatorAt(int pane) const;
    void SetMessageText(const QString& text);
    QString messageText() const;

    unsigned SetTimer(unsigned id, int milliseconds) { return m_timers.SetTimer(id, milliseconds); }
    bool KillTimer(unsigned id) { return m_timers.KillTimer(id); }

protected:
    virtual void OnTimer(unsigned id);
    // Return false to keep the window open.
    virtual bool OnClose() { return true; }
    void closeEvent(QCloseEvent* event) override;

private:
    QList<CCmdTarget*> commandRoute() const;

    QMdiArea* m_mdiArea;
    QLabel* m_messagePane;
    std::map<unsigned, QAction*> m_actions;
    std::map<unsigned, QLabel*> m_indicators;
    QList<unsigned> m_indicatorOrder;
    WindowTimers m_timers;
};

} // namespace platform
