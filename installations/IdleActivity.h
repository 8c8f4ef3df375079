#pragma once

#include <QObject>

class WindowState;
class QWidget;

// Restarts the main window's idle countdown on the operator's clicks, keys, wheel turns and
// context menus in a pane, and on mouse movement while a connection is open and the settings
// ask for automatic disconnection.
class IdleActivity : public QObject
{
    Q_OBJECT

public:
    IdleActivity(const WindowState& state, QObject* parent);

    // Watches root and every widget below it now.
    void Watch(QWidget* root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const WindowState& m_state;
};
