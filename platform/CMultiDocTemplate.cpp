#include "platform/CMultiDocTemplate.h"

#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CView.h"

#include <QMdiArea>

namespace platform {
namespace {
QPointer<QMdiArea> g_mdiArea;
}

CMultiDocTemplate::CMultiDocTemplate(unsigned resourceId, QString documentString, DocumentFactory documentFactory,
                                     FrameFactory frameFactory, ViewFactory viewFactory)
    : m_resourceId(resourceId), m_documentString(std::move(documentString)),
      m_documentFactory(std::move(documentFactory)), m_frameFactory(std::move(frameFactory)),
      m_viewFactory(std::move(viewFactory))
{
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    for (const QPointer<CDocument>& doc : std::as_const(m_documents)) {
        if (doc)
            doc->setDocTemplate(nullptr);
    }
}

QString CMultiDocTemplate::GetDocString(DocStringIndex index) const
{
    return m_documentString.section(QLatin1Char('\n'), index, index);
}

void CMultiDocTemplate::setMdiArea(QMdiArea* area)
{
    g_mdiArea = area;
}

QMdiArea* CMultiDocTemplate::mdiArea()
{
    return g_mdiArea;
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const QString& path)
{
    if (!m_documentFactory || !m_frameFactory || !m_viewFactory)
        return nullptr;
    QPointer<CDocument> document = m_documentFactory();
    if (!document)
        return nullptr;
    document->setDocTemplate(this);
    m_documents.append(document);

    CMDIChildWnd* frame = m_frameFactory();
    if (!frame || !frame->OnCreateClient(this, document)) {
        delete frame;
        delete document;
        return nullptr;
    }
    const bool opened = path.isEmpty() ? document->OnNewDocument() : document->OnOpenDocument(path);
    if (!opened || !document) {
        frame->DestroyWindow();
        return nullptr;
    }
    if (path.isEmpty()) {
        const QString name = GetDocString(docName).isEmpty() ? QStringLiteral("Naamloos") : GetDocString(docName);
        document->SetTitle(name + QString::number(++m_untitledCount));
    } else {
        document->SetTitle(path.section(QLatin1Char('/'), -1));
    }
    frame->setWindowTitle(document->GetTitle());

    // The area sizes and places a window it takes: whether the frame's own code sized or
    // placed it is known only before.
    const bool sizedByFrame = frame->testAttribute(Qt::WA_Resized);
    const bool placedByFrame = frame->testAttribute(Qt::WA_Moved);
    if (g_mdiArea)
        g_mdiArea->addSubWindow(frame);
    frame->OpenInArea(sizedByFrame, placedByFrame);
    frame->show();
    const QPointer<CMDIChildWnd> shown = frame;
    // In the order the panes were made, as the document lists them: a pane may rely on what
    // the one before it set up (the installation form on the tree's count).
    const QList<CView*> panes = frame->views();
    for (CView* view : document->views()) {
        if (panes.contains(view))
            view->OnInitialUpdate();
    }
    // What the operator opened is what he works in next.
    if (shown && shown->mdiArea())
        shown->ActivateFrame();
    return document;
}

QList<CDocument*> CMultiDocTemplate::documents() const
{
    QList<CDocument*> out;
    for (const QPointer<CDocument>& doc : m_documents) {
        if (doc)
            out.append(doc);
    }
    return out;
}

void CMultiDocTemplate::RemoveDocument(CDocument* document)
{
    m_documents.removeAll(document);
    m_documents.removeAll(nullptr);
}

} // namespace platform
