/*
 * Runs one child window from opening to its end: views are created through the document template,
 * attached to the document and placed as the window's content, alone or in a splitter. OpenInArea
 * then sizes and places the window, or leaves that to the next showEvent while the area is hidden.
 * Closing by the operator passes through closeEvent, where the document may refuse; DestroyWindow
 * asks nobody. Both paths, and the destructor, go through destroyViews, which does its work once.
 */
#include "platform/CMDIChildWnd.h"

#include "platform/CDocument.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/CView.h"
#include "platform/MdiPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QSplitter>
#include <memory>

namespace platform {

CMDIChildWnd::CMDIChildWnd(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The system menu's own keys (Ctrl+W closes) would take keys that our menus and views use:
    // its items stay, for the mouse.
    if (QMenu* menu = systemMenu()) {
        for (QAction* action : menu->actions()) {
            // The close item is recognised by its shortcut, so it must be found before the
            // shortcuts are cleared.
            if (action->shortcuts().contains(QKeySequence(QKeySequence::Close)))
                m_closeAction = action;
            action->setShortcuts({});
        }
    }
}

CMDIChildWnd::~CMDIChildWnd()
{
    destroyViews();
}

bool CMDIChildWnd::OnCreateClient(CMultiDocTemplate* docTemplate, CDocument* document)
{
    CView* view = CreateView(docTemplate, document, this);
    if (!view)
        return false;
    setWidget(view);
    return true;
}

CView* CMDIChildWnd::CreateView(CMultiDocTemplate* docTemplate, CDocument* document, QWidget* parent)
{
    CView* view = docTemplate->CreateView();
    if (!view)
        return nullptr;
    if (parent)
        view->setParent(parent);
    if (document)
        document->AddView(view);
    return view;
}

QSplitter* CMDIChildWnd::CreateSplitPanes(CMultiDocTemplate* docTemplate, CDocument* document, CView* right,
                                          int leftWidth, int rightWidth, int height)
{
    // Takes ownership of right at once, so an early return deletes it. The left view is the
    // splitter's child and goes with the splitter.
    std::unique_ptr<CView> second(right);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    CView* left = CreateView(docTemplate, document, splitter);
    if (!left || !second) {
        delete splitter;
        return nullptr;
    }
    splitter->addWidget(left);
    splitter->addWidget(second.get());
    if (document)
        document->AddView(second.get());
    left->resize(leftWidth, height);
    second->resize(rightWidth, height);
    splitter->setSizes({leftWidth, rightWidth});
    setWidget(splitter);
    setFocusProxy(second.get());
    second->setFocus();
    second.release(); // the splitter's child now
    return splitter;
}

QList<CView*> CMDIChildWnd::views() const
{
    return findChildren<CView*>();
}

CView* CMDIChildWnd::GetActiveView() const
{
    const QList<CView*> all = views();
    // Walks up from the focused widget to the view around it. Focus in another window finds no
    // view of this one, and the first view is returned instead.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* view = dynamic_cast<CView*>(w); view && all.contains(view))
            return view;
    }
    return all.isEmpty() ? nullptr : all.first();
}

CDocument* CMDIChildWnd::GetActiveDocument() const
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CMDIChildWnd::OpenInArea(bool keepSize, bool keepPlace)
{
    m_keepSize = keepSize;
    m_keepPlace = keepPlace;
    // A window made before the main window shows is sized and placed when the area has its size.
    QMdiArea* area = mdiArea();
    if (area && !area->isVisible()) {
        m_openOnShow = true;
        return;
    }
    sizeToContent();
    if (area && !m_keepPlace)
        move(MdiPlacement::next(area, this));
}

void CMDIChildWnd::ActivateFrame()
{
    if (QMdiArea* area = mdiArea())
        MdiPlacement::bringToFront(area, this);
}

void CMDIChildWnd::sizeToContent()
{
    QWidget* content = widget();
    const QMdiArea* area = mdiArea();
    if (content && !m_keepSize) {
        // WA_Resized is set once a size was given explicitly; only then does the content's current
        // size count, otherwise its hint.
        QSize want = content->testAttribute(Qt::WA_Resized) ? content->size() : content->sizeHint();
        // A view without a size of its own gets a usable share of the main window.
        if (!want.isValid() || want.width() < kSmallest.width() || want.height() < kSmallest.height()) {
            const QSize room = area ? area->viewport()->size() : QSize(800, 600);
            // With a viewport of 1200 by 800 the content gets at least 900 by 600, and never less
            // than kSmallest.
            want = want.expandedTo(QSize(room.width() * 3 / 4, room.height() * 3 / 4)).expandedTo(kSmallest);
        }
        want = want.expandedTo(content->minimumSizeHint()).expandedTo(content->minimumSize());
        // The margins hold the frame's edges and title bar once the window is in the area.
        const QMargins edges = contentsMargins();
        resize(want + QSize(edges.left() + edges.right(), edges.top() + edges.bottom()));
    }
    m_openSize = size();
}

void CMDIChildWnd::showEvent(QShowEvent* event)
{
    if (m_openOnShow) {
        // Cleared first, because OpenInArea sets it again when the area is still hidden, and that
        // must last until the next show.
        m_openOnShow = false;
        OpenInArea(m_keepSize, m_keepPlace);
    }
    QMdiSubWindow::showEvent(event);
}

QSize CMDIChildWnd::sizeHint() const
{
    // Cascade and tile size the windows from this: never below the size the window opened at.
    return QMdiSubWindow::sizeHint().expandedTo(m_openSize);
}

void CMDIChildWnd::destroyViews()
{
    if (m_destroying)
        return;
    // Set before the loop, so a view that closes this window while it is destroyed can't start a
    // second round, and closeEvent no longer asks the document.
    m_destroying = true;
    for (CView* view : views())
        view->destroyView();
}

void CMDIChildWnd::DestroyWindow()
{
    destroyViews();
    hide();
    deleteLater();
}

void CMDIChildWnd::closeEvent(QCloseEvent* event)
{
    if (!m_destroying) {
        if (CDocument* document = GetActiveDocument(); document && !document->CanCloseFrame(this)) {
            event->ignore();
            return;
        }
    }
    destroyViews();
    // WA_DeleteOnClose makes an accepted close delete the window, so no deleteLater is needed here
    // as in DestroyWindow.
    QMdiSubWindow::closeEvent(event);
}

} // namespace platform
