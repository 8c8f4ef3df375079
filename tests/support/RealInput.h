#pragma once

// Input as a person gives it: the program's window shown and active, keys typed to the widget
// that has the focus and clicks on what is on the screen, so that shortcuts, accelerators,
// menus, focus and the update pass resolve as they do for the person.
#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

namespace realinput {

// The window of `widget` shown, raised and the active one. False while another window's
// dialog is in front of it: a person would have to answer that first.
inline bool activate(QWidget* widget)
{
    QWidget* window = widget->window();
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) {
        qWarning("a dialog is in front: %s", qPrintable(modal->windowTitle()));
        return false;
    }
    if (window->isVisible() && window->isActiveWindow())
        return true; // nothing to wait for, and no events run before the key
    if (!window->isVisible())
        window->show();
    window->raise();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// A key typed while `widget` has the focus: the shortcut map sees it first, then the widget.
inline bool type(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    if (!activate(widget))
        return false;
    widget->setFocus(Qt::OtherFocusReason);
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : widget, key, modifiers);
    return true;
}

inline void click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(widget, button, modifiers, at);
}

// The wheel turned by `notches` (up for a positive number) with the pointer at `at` in
// `widget`: the event goes to the window, which hands it to the widget under the pointer.
inline bool wheel(QWidget* widget, QPoint at, int notches, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* window = widget->window();
    if (!window->windowHandle())
        return false;
    const QPoint inWindow = widget->mapTo(window, at);
    QWheelEvent event(QPointF(inWindow), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window->windowHandle(), &event);
    return event.isAccepted();
}

// The button of `action` on the bar, as the screen shows it.
inline QToolButton* button(QToolBar* bar, QAction* action)
{
    return qobject_cast<QToolButton*>(bar->widgetForAction(action));
}

inline bool clickTool(QToolBar* bar, QAction* action)
{
    QToolButton* b = button(bar, action);
    if (!b || !b->isVisible() || !b->isEnabled())
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

// Opens the menu bar's menu of the first title and clicks along the path to its last item,
// as with the mouse. Titles compare without their "&". False when an item is not there, is
// disabled or the menu did not open.
inline bool chooseMenu(QMainWindow* window, const QStringList& path)
{
    const auto plain = [](QString s) { return s.remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0); };
    if (path.isEmpty() || !activate(window))
        return false;
    QMenuBar* bar = window->menuBar();
    QAction* top = nullptr;
    for (QAction* a : bar->actions())
        if (plain(a->text()) == path.first())
            top = a;
    if (!top || !top->menu())
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    QMenu* menu = top->menu();
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
        return false;
    for (qsizetype i = 1; i < path.size(); ++i) {
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && plain(a->text()) == path[i])
                item = a;
        if (!item || !item->isEnabled() || !item->isVisible()) {
            menu->close();
            return false;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        if (i + 1 < path.size()) {
            menu = item->menu();
            if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
                return false;
        }
    }
    return true;
}

} // namespace realinput
