#pragma once

#include "platform/CCmdTarget.h"

#include <QMdiSubWindow>

class QAction;
class QSplitter;

namespace platform {

class CDocument;
class CMultiDocTemplate;
class CView;

// A child window of the main window. The plain frame holds one view; frames with panes
// override OnCreateClient and build their views with CreateView.
class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget
{
    Q_OBJECT

public:
    explicit CMDIChildWnd(QWidget* parent = nullptr);
    ~CMDIChildWnd() override;

    virtual bool OnCreateClient(CMultiDocTemplate* docTemplate, CDocument* document);
    // A view of the template's view class, attached to the document, parented to `parent`.
    CView* CreateView(CMultiDocTemplate* docTemplate, CDocument* document, QWidget* parent);
    // Two panes side by side as the window's client: the template's view on the left, `right`
    // (owned from here on) beside it, both views of the document, at their first sizes; the
    // right one is the active pane. Null when the template's view cannot be made.
    QSplitter* CreateSplitPanes(CMultiDocTemplate* docTemplate, CDocument* document, CView* right,
                                int leftWidth, int rightWidth, int height);

    QList<CView*> views() const;
    CView* GetActiveView() const;
    CDocument* GetActiveDocument() const;

    // Closes the window: each view's OnDestroy runs, then the window is deleted.
    void DestroyWindow();
    // The system menu's close item (a frame that may not be closed removes it).
    QAction* systemCloseAction() const { return m_closeAction; }
    // The size and place the window opens at, unless its own code gave it one (keepSize,
    // keepPlace): the size is what its content needs, and a usable share of the main window
    // where the content has no size of its own; the place is the next one of the cascade.
    // Call it once the window is in the area.
    void OpenInArea(bool keepSize, bool keepPlace);
    // The active window of the area, in front of the others (not when it hid itself).
    void ActivateFrame();
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void destroyViews();
    void sizeToContent();
    bool m_destroying = false;
    QAction* m_closeAction = nullptr;
    QSize m_openSize;
    bool m_openOnShow = false;
    bool m_keepSize = false;
    bool m_keepPlace = false;
    static constexpr QSize kSmallest{200, 100};
};

} // namespace platform
