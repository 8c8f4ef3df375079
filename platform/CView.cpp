#include "platform/CView.h"

#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"

namespace platform {

CView::CView(QWidget* parent) : QWidget(parent) {}

CView::~CView()
{
    // OnDestroy cannot reach the derived class from here; the frame calls it before.
    if (m_document)
        m_document->RemoveView(this);
}

CMDIChildWnd* CView::GetParentFrame() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(w))
            return frame;
    }
    return nullptr;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, long, CObject*)
{
    update();
}

void CView::destroyView()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    OnDestroy();
}

} // namespace platform
