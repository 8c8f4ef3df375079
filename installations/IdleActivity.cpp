/*
 * Listens to input events of the watched widgets, restarts the countdown through m_state and
 * passes the events on.
 */
#include "installations/IdleActivity.h"

#include "installations/WindowState.h"
#include "shell/setup.h"

#include <QEvent>
#include <QWidget>

IdleActivity::IdleActivity(const WindowState& state, QObject* parent)
    : QObject(parent), m_state(state)
{
}

void IdleActivity::Watch(QWidget* root)
{
    root->installEventFilter(this);
    // Without tracking, Qt reports mouse movement only while a button is held down.
    root->setMouseTracking(true);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        w->installEventFilter(this);
        w->setMouseTracking(true);
    }
}

bool IdleActivity::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        m_state.RestartIdleCountdown();
        break;
    case QEvent::MouseMove:
        // A null settings pointer counts as no automatic disconnection, so movement alone then
        // doesn't restart the countdown.
        if (m_state.settings && m_state.settings->m_AutoDisconnect && m_state.connected())
            m_state.RestartIdleCountdown();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
