/*
 * Ignores the close event when the document's SaveModified returns false, so the window stays;
 * without a CPlanyxDoc the base class handles it directly.
 */
#include "editor/CChildFrame.h"

#include "editor/CPlanyxDoc.h"

#include <QCloseEvent>

namespace vexdraw {

CChildFrame::CChildFrame() = default;

void CChildFrame::closeEvent(QCloseEvent* event)
{
    auto* document = qobject_cast<CPlanyxDoc*>(GetActiveDocument());
    if (document && !document->SaveModified()) {
        event->ignore();
        return;
    }
    platform::CMDIChildWnd::closeEvent(event);
}

} // namespace vexdraw
