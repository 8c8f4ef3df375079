#include "monitoring/TreeGridFrame.h"

#include "platform/CDocument.h"
#include "platform/CView.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"

#include <QSplitter>

TreeGridFrame::TreeGridFrame(std::function<platform::CView*()> makeGrid)
    : m_MakeGrid(std::move(makeGrid))
{
}

TreeGridFrame::~TreeGridFrame() = default;

bool TreeGridFrame::OnCreateClient(platform::CMultiDocTemplate* docTemplate,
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
    platform::CView* grid = m_MakeGrid();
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

void TreeGridFrame::FillClientArea()
{
    if (m_pClientWidth && m_pClientHeight && *m_pClientWidth > 4 && *m_pClientHeight > 54)
        setGeometry(0, 0, *m_pClientWidth - 4, *m_pClientHeight - 54);
    raise();
}
