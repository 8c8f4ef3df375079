#include "shell/CChildFrame.h"

#include "platform/CDocument.h"
#include "platform/CView.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>
#include <QSplitter>

using platform::CView;

namespace {

CMainFrame* mainFrame()
{
    COrvelixApp* app = GetApp();
    return app ? app->GetMainFrame() : nullptr;
}

} // namespace

CChildFrame::CChildFrame(ViewFactory formFactory) : m_formFactory(std::move(formFactory))
{
    setObjectName(QStringLiteral("CChildFrame"));
}

CChildFrame::~CChildFrame()
{
    // The main window's members are written only while the main window is still whole.
    if (m_pInstallationTreeOpen && mainFrame())
        *m_pInstallationTreeOpen = 0;
}

bool CChildFrame::OnCreateClient(platform::CMultiDocTemplate* docTemplate,
                                 platform::CDocument* document)
{
    if (CMainFrame* frame = mainFrame()) {
        m_pInstallationTreeOpen = frame->GetInstallationTreeOpen();
        m_pClientWidth = frame->GetClientWidth();
        m_pClientHeight = frame->GetClientHeight();
    }

    m_Splitter = new QSplitter(Qt::Horizontal, this);
    m_Splitter->setChildrenCollapsible(false);
    CView* tree = CreateView(docTemplate, document, m_Splitter);
    if (!tree)
        return false;
    CView* form = m_formFactory ? m_formFactory() : nullptr;
    if (!form)
        return false;
    m_Splitter->addWidget(tree);
    m_Splitter->addWidget(form);
    if (document)
        document->AddView(form);
    tree->resize(kTreeWidth, kPaneHeight);
    form->resize(kFormWidth, kPaneHeight);
    m_Splitter->setSizes({kTreeWidth, kFormWidth});
    setWidget(m_Splitter);

    // Commands go to the form first.
    setFocusProxy(form);
    form->setFocus();

    // No close: neither in the system menu nor as a title-bar button. The title bar draws a
    // close button wherever it has a system menu or other buttons, so it keeps only its title.
    if (QMenu* menu = systemMenu(); menu && systemCloseAction())
        menu->removeAction(systemCloseAction());
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    return true;
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void CChildFrame::showEvent(QShowEvent* event)
{
    CMDIChildWnd::showEvent(event);
    if (m_pClientWidth && m_pClientHeight && *m_pClientWidth > 4 && *m_pClientHeight > 54) {
        QSize size(*m_pClientWidth - 4, *m_pClientHeight - 54);
        // The bars here may be taller than the 54 pixels allow for: the bottom edge stays
        // above the status bar all the same.
        if (QMdiArea* area = mdiArea())
            size = size.boundedTo(area->viewport()->size());
        setGeometry(QRect(QPoint(0, 0), size));
        raise();
    }
}
