#include "platform/CMDIChildWnd.h"

#include "platform/CDocument.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/CView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSplitter>
#include <memory>

namespace platform {

CMDIChildWnd::CMDIChildWnd(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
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

void CMDIChildWnd::destroyViews()
{
    if (m_destroying)
        return;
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
    QMdiSubWindow::closeEvent(event);
}

} // namespace platform
