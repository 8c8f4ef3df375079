#include "platform/CMDIFrameWnd.h"

#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/CStatusBar.h"
#include "platform/CToolBar.h"
#include "platform/CView.h"
#include "platform/CWinApp.h"
#include "platform/MdiPlacement.h"
#include "platform/StringTable.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QToolBar>

namespace platform {

CMDIFrameWnd::CMDIFrameWnd(QWidget* parent)
    : QMainWindow(parent), m_mdiArea(new QMdiArea(this)), m_statusBar(new CStatusBar(this)),
      m_timers([this](unsigned id) {
          OnTimer(id);
          RunUpdatePass();
      }),
      m_updateTrigger([this] { RunUpdatePass(); })
{
    // A child window larger than the area (the schematic page) can be scrolled to.
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    CMultiDocTemplate::setMdiArea(m_mdiArea);
    setStatusBar(m_statusBar);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { RunUpdatePass(); });
}

CMDIFrameWnd::~CMDIFrameWnd()
{
    CloseChildWindows();
    if (CMultiDocTemplate::mdiArea() == m_mdiArea)
        CMultiDocTemplate::setMdiArea(nullptr);
}

void CMDIFrameWnd::CloseChildWindows()
{
    // The child windows go while this object is still whole: their going activates others,
    // which would run the update pass on a half-destroyed frame.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    m_timers.KillAll();
    m_mdiArea->closeAllSubWindows();
    qDeleteAll(m_mdiArea->subWindowList());
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    // A hidden window (the idle countdown) is never the one the operator works in, although
    // the area keeps it active after it hid itself. Offscreen and in tests no window may have
    // focus; then the top shown one is the active one.
    if (!active || active->isHidden()) {
        active = nullptr;
        const QList<QMdiSubWindow*> list = m_mdiArea->subWindowList(QMdiArea::StackingOrder);
        for (auto it = list.crbegin(); it != list.crend() && !active; ++it)
            if (!(*it)->isHidden())
                active = *it;
    }
    return dynamic_cast<CMDIChildWnd*>(active);
}

QAction* CMDIFrameWnd::findCommandAction(unsigned id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QAction* CMDIFrameWnd::commandAction(unsigned id)
{
    if (QAction* existing = findCommandAction(id))
        return existing;
    auto* action = new QAction(this);
    const QString prompt = LoadString(id);
    action->setStatusTip(prompt.section(QLatin1Char('\n'), 0, 0));
    const QString tip = prompt.section(QLatin1Char('\n'), 1, 1);
    if (!tip.isEmpty())
        action->setToolTip(tip);
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    connect(action, &QAction::hovered, this, [this, action] { SetMessageText(action->statusTip()); });
    m_actions[id] = action;
    return action;
}

CToolBar* CMDIFrameWnd::addCommandToolBar(const QString& name, const QList<unsigned>& ids)
{
    auto* bar = new CToolBar(name, this);
    bar->SetButtons(ids);
    addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

void CMDIFrameWnd::watchMenu(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this] { RunUpdatePass(); });
}

void CMDIFrameWnd::setWindowMenu(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { listWindows(menu); });
}

void CMDIFrameWnd::listWindows(QMenu* menu)
{
    qDeleteAll(m_windowList);
    m_windowList.clear();
    const CMDIChildWnd* active = MDIGetActive();
    int number = 0;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        // The idle countdown hides itself: it is nobody's to choose.
        if (window->isHidden())
            continue;
        if (number == 0)
            m_windowList << menu->addSeparator();
        ++number;
        const QString text = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(window->windowTitle())
                                         : QStringLiteral("%1 %2").arg(number).arg(window->windowTitle());
        QAction* item = menu->addAction(text);
        item->setCheckable(true);
        item->setChecked(window == active);
        connect(item, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(window)] {
            if (!window)
                return;
            if (window->isMinimized())
                window->showNormal();
            MdiPlacement::bringToFront(m_mdiArea, window);
        });
        m_windowList << item;
    }
}

void CMDIFrameWnd::MDICascade()
{
    MdiPlacement::cascade(m_mdiArea);
}

QList<CCmdTarget*> CMDIFrameWnd::commandRoute() const
{
    QList<CCmdTarget*> route;
    if (CMDIChildWnd* child = MDIGetActive()) {
        if (CView* view = child->GetActiveView()) {
            route << view;
            if (CDocument* doc = view->GetDocument())
                route << doc;
        }
        route << child;
    }
    route << const_cast<CMDIFrameWnd*>(this);
    if (CWinApp* app = AfxGetApp())
        route << app;
    return route;
}

bool CMDIFrameWnd::RouteCommand(unsigned id)
{
    bool handled = false;
    for (CCmdTarget* target : commandRoute()) {
        if (target->OnCmdMsg(id)) {
            handled = true;
            break;
        }
    }
    RunUpdatePass();
    return handled;
}

void CMDIFrameWnd::RunUpdatePass()
{
    const QList<CCmdTarget*> route = commandRoute();
    auto update = [&](unsigned id) {
        CCmdUI ui(id);
        for (CCmdTarget* target : route) {
            if (target->OnUpdateCmdMsg(ui))
                return ui;
        }
        // A command nobody handles is disabled.
        ui.m_enabled = false;
        for (CCmdTarget* target : route) {
            if (target->HasCommand(id)) {
                ui.m_enabled = true;
                break;
            }
        }
        return ui;
    };
    for (const auto& [id, action] : m_actions) {
        const CCmdUI ui = update(id);
        action->setEnabled(ui.m_enabled);
        if (ui.m_checked) {
            action->setCheckable(true);
            action->setChecked(*ui.m_checked);
        }
        if (ui.m_text)
            action->setText(*ui.m_text);
    }
    // Panes with an update handler show what it sets.
    for (int pane = 1; pane < m_statusBar->paneCount(); ++pane) {
        CCmdUI ui(m_statusBar->GetItemID(pane));
        for (CCmdTarget* target : route) {
            if (target->OnUpdateCmdMsg(ui))
                break;
        }
        if (ui.m_text)
            m_statusBar->SetPaneText(pane, *ui.m_text);
    }
}

void CMDIFrameWnd::SetMessageText(const QString& text)
{
    m_statusBar->SetPaneText(0, text);
}

void CMDIFrameWnd::OnTimer(unsigned) {}

void CMDIFrameWnd::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_barsArranged) {
        m_barsArranged = true;
        arrangeToolBarRows();
    }
}

void CMDIFrameWnd::arrangeToolBarRows()
{
    QList<QToolBar*> bars;
    int widest = 0;
    for (QToolBar* bar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (toolBarArea(bar) == Qt::TopToolBarArea && !bar->isHidden()) {
            bars << bar;
            widest = std::max(widest, bar->sizeHint().width());
        }
    }
    const int screenWidth = screen() ? screen()->availableGeometry().width() : width();
    // The first size holds the widest bar as far as the screen allows. A maximised window is
    // as wide as the screen, also where no window manager made it so (a bare X server).
    const int want = isMaximized() ? screenWidth : std::min(std::max(widest, width()), screenWidth);
    if (want > width()) {
        const Qt::WindowStates state = windowState();
        resize(want, height());
        // Resizing ends a maximised state; the window stays maximised where the desktop does it.
        if (windowState() != state)
            setWindowState(state);
    }
    const int room = std::max(want, width());
    int used = 0;
    for (QToolBar* bar : std::as_const(bars)) {
        const int need = bar->sizeHint().width();
        if (used > 0 && used + need > room) {
            insertToolBarBreak(bar);
            used = 0;
        }
        used += need;
    }
}

void CMDIFrameWnd::closeEvent(QCloseEvent* event)
{
    if (!OnClose()) {
        event->ignore();
        return;
    }
    m_mdiArea->closeAllSubWindows();
    event->accept();
}

} // namespace platform
