#pragma once

#include "platform/CCmdTarget.h"
#include "platform/CObject.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace platform {

class CMDIChildWnd;
class CView;
class CMultiDocTemplate;

// A document: the data of one window, shared by the views of that window. It deletes itself
// when its last view goes.
class CDocument : public QObject, public CCmdTarget
{
    Q_OBJECT

public:
    CDocument();
    ~CDocument() override;

    // Every view of this document but the sender gets the hint in its OnUpdate, synchronously.
    void UpdateAllViews(CView* sender, long hint = 0, CObject* hintObject = nullptr);

    void AddView(CView* view);
    void RemoveView(CView* view);
    QList<CView*> views() const;

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    // Asked when the operator closes a window of this document; false keeps it open.
    virtual bool CanCloseFrame(CMDIChildWnd* frame)
    {
        (void)frame;
        return true;
    }

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    const QString& GetPathName() const { return m_pathName; }
    void SetPathName(const QString& path) { m_pathName = path; }

    CMultiDocTemplate* GetDocTemplate() const { return m_template; }
    void setDocTemplate(CMultiDocTemplate* docTemplate) { m_template = docTemplate; }

private:
    QList<QPointer<CView>> m_views;
    CMultiDocTemplate* m_template = nullptr;
    QString m_title;
    QString m_pathName;
    bool m_modified = false;
};

} // namespace platform
