#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QMdiArea;

namespace platform {

class CDocument;
class CMDIChildWnd;
class CView;

// A document template: how one kind of screen is built. Every opening creates a new document,
// a child window and its view(s) in the main window's MDI area.
class CMultiDocTemplate
{
public:
    using DocumentFactory = std::function<CDocument*()>;
    using FrameFactory = std::function<CMDIChildWnd*()>;
    using ViewFactory = std::function<CView*()>;

    // The document string has the fields window title, document name, file-new name, filter
    // name, filter extension, file type id and file type name, separated by "\n".
    CMultiDocTemplate(unsigned resourceId, QString documentString, DocumentFactory documentFactory,
                      FrameFactory frameFactory, ViewFactory viewFactory);
    ~CMultiDocTemplate();
    CMultiDocTemplate(const CMultiDocTemplate&) = delete;
    CMultiDocTemplate& operator=(const CMultiDocTemplate&) = delete;

    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    QString GetDocString(DocStringIndex index) const;
    unsigned resourceId() const { return m_resourceId; }

    // Opens a new window (path empty: a new document); null when it could not be built.
    CDocument* OpenDocumentFile(const QString& path = QString());
    CView* CreateView() const { return m_viewFactory ? m_viewFactory() : nullptr; }

    QList<CDocument*> documents() const;
    void RemoveDocument(CDocument* document);

    // Where the windows go; the main window sets it.
    static void setMdiArea(QMdiArea* area);
    static QMdiArea* mdiArea();

private:
    unsigned m_resourceId;
    QString m_documentString;
    DocumentFactory m_documentFactory;
    FrameFactory m_frameFactory;
    ViewFactory m_viewFactory;
    QList<QPointer<CDocument>> m_documents;
    int m_untitledCount = 0;
};

} // namespace platform
