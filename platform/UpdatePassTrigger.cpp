/*
 * Filters the events of the whole application and calls m_pass at two moments: directly within a
 * shortcut override, and through the zero-interval timer m_soon after other input. The filter sees
 * an event before its receiver does, so a pass run there would still read the old state; the timer
 * lets the receiver act first.
 */
#include "platform/UpdatePassTrigger.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace platform {
namespace {

bool isModifierOnly(int key)
{
    return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_AltGr || key == Qt::Key_unknown;
}

} // namespace

UpdatePassTrigger::UpdatePassTrigger(std::function<void()> pass, QObject* parent)
    : QObject(parent), m_pass(std::move(pass))
{
    m_soon.setSingleShot(true);
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, [this] { m_pass(); });
    QCoreApplication::instance()->installEventFilter(this);
}

UpdatePassTrigger::~UpdatePassTrigger()
{
    // The application object may be gone already.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool UpdatePassTrigger::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Sent before the shortcut map looks for an enabled action of the key.
        if (!isModifierOnly(static_cast<QKeyEvent*>(event)->key()))
            m_pass();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        // Several events before the timer fires end in one pass.
        if (!m_soon.isActive())
            m_soon.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
