/*
 * Places MDI subwindows in a diagonal cascade, each one step right and down from the last. The
 * position last used is kept as a property of the area, so a single new window and a full
 * rearrangement carry on the same cascade. Hidden, minimized and maximized windows take no part in
 * it.
 */
#include "platform/MdiPlacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

namespace platform {
namespace {
// The cascade position last given out, kept with the area it belongs to.
constexpr const char* kIndexProperty = "mdiCascadeIndex";

bool arranged(const QMdiSubWindow* window)
{
    return !window->isHidden() && !window->isMinimized() && !window->isMaximized();
}
} // namespace

int MdiPlacement::step(const QMdiSubWindow* window)
{
    QStyleOptionTitleBar option;
    option.initFrom(window);
    option.titleBarFlags = window->windowFlags();
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window);
    const int frame = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    // The floor of 8 pixels keeps the windows apart when the style reports hardly any title bar or
    // frame.
    return std::max(titleBar + frame, 8);
}

QPoint MdiPlacement::position(const QMdiArea* area, const QMdiSubWindow* window, int* index)
{
    const QSize room = area->viewport()->size();
    const int offset = *index * step(window);
    // Starts again at the corner when the window would stand out: at step 30 and index 5, a window
    // 700 wide needs 850 pixels and doesn't fit in 800. Resetting *index lets the caller go on
    // from there.
    if (offset + window->width() > room.width() || offset + window->height() > room.height()) {
        *index = 0;
        return QPoint(0, 0);
    }
    return QPoint(offset, offset);
}

QPoint MdiPlacement::next(QMdiArea* area, const QMdiSubWindow* window)
{
    bool others = false;
    // The new window may already be in the list, so it does not count as another.
    for (const QMdiSubWindow* w : area->subWindowList())
        others = others || (w != window && arranged(w));
    // Alone in the area the cascade starts again.
    int index = others ? area->property(kIndexProperty).toInt() + 1 : 0;
    const QPoint place = position(area, window, &index);
    area->setProperty(kIndexProperty, index);
    return place;
}

void MdiPlacement::cascade(QMdiArea* area)
{
    QMdiSubWindow* active = area->activeSubWindow();
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::StackingOrder)) {
        if (arranged(w) && w != active)
            windows << w;
    }
    // The active window goes last and so ends on top; the others keep their stacking order from
    // bottom to top.
    if (active && arranged(active))
        windows << active;
    int index = 0;
    for (QMdiSubWindow* w : std::as_const(windows)) {
        w->move(position(area, w, &index));
        w->raise();
        // Stored before the increment: next() adds 1 itself.
        area->setProperty(kIndexProperty, index);
        ++index;
    }
    if (!windows.isEmpty())
        bringToFront(area, windows.last());
}

void MdiPlacement::bringToFront(QMdiArea* area, QMdiSubWindow* window)
{
    if (!window || window->isHidden() || window->isMinimized())
        return;
    area->setActiveSubWindow(window);
    window->raise();
}

} // namespace platform
