#include "monitoring/MonSubgrpfrm.h"

#include "monitoring/MonSubgrpn.h"
#include "platform/CDocument.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"

#include <QShowEvent>
#include <QSplitter>

MonSubgrpfrm::MonSubgrpfrm()
{
    setObjectName(QStringLiteral("MonSubgrpfrm"));
}

MonSubgrpfrm::~MonSubgrpfrm() = default;

bool MonSubgrpfrm::OnCreateClient(platform::CMultiDocTemplate* docTemplate,
                                  platform::CDocument* document)
{
    if (COrvelixApp* app = GetApp(); app && app->GetMainFrame()) {
        m_pClientWidth = app->GetMainFrame()->GetClientWidth();
        m_pClientHeight = app->GetMainFrame()->GetClientHeight();
    }
    m_Splitter = new QSplitter(Qt::Horizontal, this);
    m_Splitter->setChildrenCollapsible(false);
    platform::CView* tree = CreateView(docTemplate, document, m_Splitter);
    if (!tree)
        return false;
    auto* grid = new MonSubgrpn;
    m_Splitter->addWidget(tree);
    m_Splitter->addWidget(grid);
    if (document)
        document->AddView(grid);
    tree->resize(kTreeWidth, kPaneHeight);
    grid->resize(kGridWidth, kPaneHeight);
    m_Splitter->setSizes({kTreeWidth, kGridWidth});
    setWidget(m_Splitter);
    // The grid is the active pane.
    setFocusProxy(grid);
    grid->setFocus();
    return true;
}

void MonSubgrpfrm::showEvent(QShowEvent* event)
{
    CMDIChildWnd::showEvent(event);
    setGeometry(0, 0, kFirstWidth, kFirstHeight);
    lower();
    if (m_pClientWidth && m_pClientHeight && *m_pClientWidth > 4 && *m_pClientHeight > 54)
        setGeometry(0, 0, *m_pClientWidth - 4, *m_pClientHeight - 54);
    raise();
}
