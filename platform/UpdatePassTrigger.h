#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace platform {

// Runs the update pass of command states whenever input can have changed them, as the idle
// processing did: at once before a key can reach an accelerator, so the shortcut acts on
// the state of this moment, and just after a click, a key or the wheel, so check marks and
// enabled buttons follow a selection or a mode. Watches the whole application.
class UpdatePassTrigger : public QObject
{
    Q_OBJECT

public:
    explicit UpdatePassTrigger(std::function<void()> pass, QObject* parent = nullptr);
    ~UpdatePassTrigger() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_pass;
    QTimer m_soon;
};

} // namespace platform
