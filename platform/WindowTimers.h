#pragma once

#include <QObject>
#include <functional>
#include <map>

namespace platform {

// Window timers by the ids the procedures use (SetTimer / KillTimer / OnTimer). Setting an id
// that runs already restarts it with the new interval. Intervals go through the clock service,
// so tests can run state machines scaled down.
class WindowTimers : public QObject
{
public:
    using Handler = std::function<void(unsigned id)>;

    explicit WindowTimers(Handler onTimer, QObject* parent = nullptr);
    ~WindowTimers() override;

    unsigned SetTimer(unsigned id, int milliseconds);
    bool KillTimer(unsigned id);
    void KillAll();
    bool IsActive(unsigned id) const { return m_running.count(id) != 0; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    Handler m_onTimer;
    std::map<unsigned, int> m_running; // our id -> Qt's id
};

} // namespace platform
