/*
 * Maps the caller's ids to Qt's timer ids in m_running, so that timerEvent can hand the handler
 * the id it knows. A timer repeats until KillTimer, KillAll or a new SetTimer of its id ends it.
 */
#include "platform/WindowTimers.h"

#include "platform/Clock.h"

#include <QTimerEvent>

namespace platform {

WindowTimers::WindowTimers(Handler onTimer, QObject* parent) : QObject(parent), m_onTimer(std::move(onTimer)) {}

WindowTimers::~WindowTimers()
{
    KillAll();
}

unsigned WindowTimers::SetTimer(unsigned id, int milliseconds)
{
    // Without this the old Qt timer would run on with no entry to stop it by.
    KillTimer(id);
    const int qtId = startTimer(std::max(0, Clock::scaled(milliseconds)));
    if (qtId == 0)
        return 0;
    m_running[id] = qtId;
    return id;
}

bool WindowTimers::KillTimer(unsigned id)
{
    const auto it = m_running.find(id);
    if (it == m_running.end())
        return false;
    killTimer(it->second);
    m_running.erase(it);
    return true;
}

void WindowTimers::KillAll()
{
    for (const auto& [id, qtId] : m_running)
        killTimer(qtId);
    m_running.clear();
}

void WindowTimers::timerEvent(QTimerEvent* event)
{
    for (const auto& [id, qtId] : m_running) {
        if (qtId == event->timerId()) {
            const unsigned ourId = id; // the handler may kill or re-arm it
            if (m_onTimer)
                m_onTimer(ourId);
            // Leave at once: the handler may have changed m_running, which can invalidate the
            // loop.
            return;
        }
    }
    QObject::timerEvent(event);
}

} // namespace platform
