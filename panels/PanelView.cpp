/*
 * Turns window events into the two hooks a panel implements: timer 1 becomes OnPanelTimer, and
 * menu, resize and mouse events become OnPanelAction. It also carries out the timer and close
 * requests of PanelHost.
 */
#include "panels/PanelView.h"

#include "platform/CMDIChildWnd.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {
constexpr unsigned kTimerId = 1;
constexpr unsigned kCloseCommand = 32875;
} // namespace

PanelView::PanelView()
    : m_timers([this](unsigned id) {
          if (id == kTimerId)
              OnPanelTimer();
      })
{
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(grey);
}

PanelView::~PanelView()
{
    m_timers.KillAll();
}

void PanelView::ArmTimer(int milliseconds)
{
    m_timers.SetTimer(kTimerId, milliseconds);
}

void PanelView::KillTimer()
{
    m_timers.KillTimer(kTimerId);
}

void PanelView::CloseFrame()
{
    if (platform::CMDIChildWnd* frame = GetParentFrame()) {
        frame->DestroyWindow();
    } else {
        destroyView();
        // Without a frame the view removes itself; deleteLater puts the deletion off until control
        // is back in the event loop.
        deleteLater();
    }
}

void PanelView::contextMenuEvent(QContextMenuEvent* event)
{
    OnPanelAction();
    QMenu menu;
    QAction* close = menu.addAction(QStringLiteral("Afsluiten"));
    close->setData(kCloseCommand);
    if (menu.exec(event->globalPos()) == close) {
        // Reported a second time because the menu may have been open for long.
        OnPanelAction();
        CloseFrame();
    }
}

void PanelView::resizeEvent(QResizeEvent* event)
{
    OnPanelAction();
    CView::resizeEvent(event);
}

void PanelView::mousePressEvent(QMouseEvent* event)
{
    OnPanelAction();
    CView::mousePressEvent(event);
}
