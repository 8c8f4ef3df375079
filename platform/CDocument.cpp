/*
 * Keeps a document and its views pointing at each other: AddView sets both sides, and the
 * destructor clears the views' side and leaves the template. Views are held as QPointers, so a
 * destroyed view reads as null and is skipped. Only RemoveView decides that the document's life is
 * over.
 */
#include "platform/CDocument.h"

#include "platform/CMultiDocTemplate.h"
#include "platform/CView.h"

namespace platform {

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    for (const QPointer<CView>& view : std::as_const(m_views)) {
        if (view)
            view->setDocument(nullptr);
    }
    if (m_template)
        m_template->RemoveDocument(this);
}

void CDocument::UpdateAllViews(CView* sender, long hint, CObject* hintObject)
{
    // A receiver may close views while it reacts; walk a copy and skip the gone.
    const QList<QPointer<CView>> views = m_views;
    for (const QPointer<CView>& view : views) {
        if (view && view != sender)
            view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::AddView(CView* view)
{
    if (!view || m_views.contains(view))
        return;
    m_views.append(view);
    view->setDocument(this);
}

void CDocument::RemoveView(CView* view)
{
    m_views.removeAll(view);
    // Entries of views already destroyed must go too, or the list would never count as empty. The
    // deletion is deferred, so the caller can still finish with the document.
    m_views.removeAll(nullptr);
    if (m_views.isEmpty())
        deleteLater();
}

QList<CView*> CDocument::views() const
{
    QList<CView*> out;
    for (const QPointer<CView>& view : m_views) {
        if (view)
            out.append(view);
    }
    return out;
}

bool CDocument::OnNewDocument()
{
    m_modified = false;
    m_pathName.clear();
    return true;
}

bool CDocument::OnOpenDocument(const QString& path)
{
    m_modified = false;
    m_pathName = path;
    return true;
}

} // namespace platform
