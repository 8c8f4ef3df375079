#pragma once

#include <QPoint>

class QMdiArea;
class QMdiSubWindow;

namespace platform {

// Where the child windows of a main window go, as the framework's cascade has it: each new
// window one title bar down and to the right of the one opened before, back at the top left
// when it would not fit; a window larger than the area starts at the top left, so that its
// title bar and buttons are always in sight.
class MdiPlacement
{
public:
    // The place for `window` (already in `area` and sized) as the next window of the cascade.
    static QPoint next(QMdiArea* area, const QMdiSubWindow* window);
    // The shown windows in a cascade from the top left, the active one last and in front.
    static void cascade(QMdiArea* area);
    // The active window of the area and in front of the others.
    static void bringToFront(QMdiArea* area, QMdiSubWindow* window);

private:
    static int step(const QMdiSubWindow* window);
    // The place of cascade position `index`, or the top left when the window would not fit there.
    static QPoint position(const QMdiArea* area, const QMdiSubWindow* window, int* index);
};

} // namespace platform
