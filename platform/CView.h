#pragma once

#include "platform/CCmdTarget.h"
#include "platform/CObject.h"

#include <QWidget>

namespace platform {

class CDocument;
class CMDIChildWnd;

// A view: one pane of a window, showing and forwarding what its document holds.
class CView : public QWidget, public CCmdTarget
{
    Q_OBJECT

public:
    explicit CView(QWidget* parent = nullptr);
    ~CView() override;

    CDocument* GetDocument() const { return m_document; }
    CMDIChildWnd* GetParentFrame() const;

    // The first update after the window is built; by default an update without a hint.
    virtual void OnInitialUpdate();
    // A hint of another view (or of the document, sender null). By default: repaint.
    virtual void OnUpdate(CView* sender, long hint, CObject* hintObject);
    // The window is going; called once, before the view is deleted.
    virtual void OnDestroy() {}

    // Called by the frame as the window closes.
    void destroyView();
    void setDocument(CDocument* document) { m_document = document; }

private:
    CDocument* m_document = nullptr;
    bool m_destroyed = false;
};

} // namespace platform
