#pragma once

// Where an MDI child window stands in its area, as the operator sees it.
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionTitleBar>

namespace windowplace {

// Empty when `window` stands inside the area's view with its title bar in sight (whole where
// it fits); otherwise what is wrong.
inline QString outOfView(const QMdiArea* area, const QMdiSubWindow* window)
{
    const QRect room = area->viewport()->rect();
    const QRect place = window->geometry();
    QStyleOptionTitleBar option;
    option.initFrom(window);
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window);
    const auto where = [&] {
        return QStringLiteral("%1 at %2,%3 %4 x %5 in %6 x %7")
            .arg(window->windowTitle()).arg(place.x()).arg(place.y()).arg(place.width())
            .arg(place.height()).arg(room.width()).arg(room.height());
    };
    if (place.top() < room.top() || place.left() < room.left())
        return where() + QStringLiteral(": title bar out of sight");
    if (place.top() + titleBar > room.bottom() || (place.width() <= room.width() && place.right() > room.right()))
        return where() + QStringLiteral(": title bar not whole");
    if (place.height() <= room.height() && place.bottom() > room.bottom())
        return where() + QStringLiteral(": not whole although it fits");
    return QString();
}

// Empty when `window` is the active one and in front of every other shown window.
inline QString notInFront(const QMdiArea* area, const QMdiSubWindow* window)
{
    if (area->activeSubWindow() != window)
        return QStringLiteral("%1 is not the active window (%2 is)")
            .arg(window->windowTitle(), area->activeSubWindow() ? area->activeSubWindow()->windowTitle() : QStringLiteral("none"));
    const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        if ((*it)->isHidden())
            continue;
        if (*it != window)
            return QStringLiteral("%1 is in front of %2").arg((*it)->windowTitle(), window->windowTitle());
        break;
    }
    return QString();
}

inline QString misplaced(const QMdiArea* area, const QMdiSubWindow* window)
{
    const QString view = outOfView(area, window);
    return view.isEmpty() ? notInFront(area, window) : view;
}

// Empty when `window` shows the program's own picture (a resource of ours), not the toolkit's.
inline QString foreignIcon(const QMdiSubWindow* window, const QString& programPicture)
{
    const QImage shown = window->windowIcon().pixmap(16, 16).toImage();
    const QImage own = QIcon(programPicture).pixmap(16, 16).toImage();
    if (own.isNull())
        return QStringLiteral("no picture %1").arg(programPicture);
    if (shown.isNull())
        return window->windowTitle() + QStringLiteral(": no picture");
    return shown == own ? QString() : window->windowTitle() + QStringLiteral(": not the program's picture");
}

// The numbered window entries of an open window menu: their texts without "&", in order.
inline QList<QAction*> windowEntries(const QMenu* menu)
{
    QList<QAction*> out;
    for (QAction* a : menu->actions()) {
        const QString text = a->text();
        if (!a->isSeparator() && text.startsWith(QLatin1Char('&')) && text.size() > 1 && text[1].isDigit())
            out << a;
    }
    return out;
}

} // namespace windowplace
