#include "alarms/HisAlrmFrm.h"

#include "alarms/HisAlrm.h"
#include "platform/CDocument.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QSplitter>

HisAlrmFrm::HisAlrmFrm()
{
    setObjectName(QStringLiteral("HisAlrmFrm"));
}

HisAlrmFrm::~HisAlrmFrm() = default;

bool HisAlrmFrm::OnCreateClient(platform::CMultiDocTemplate* docTemplate, platform::CDocument* document)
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
    auto* list = new HisAlrm;
    m_Splitter->addWidget(tree);
    m_Splitter->addWidget(list);
    if (document)
        document->AddView(list);
    tree->resize(kTreeWidth, kPaneHeight);
    list->resize(kListWidth, kPaneHeight);
    m_Splitter->setSizes({kTreeWidth, kListWidth});
    setWidget(m_Splitter);
    // The list is the active pane.
    setFocusProxy(list);
    list->setFocus();
    return true;
}

void HisAlrmFrm::closeEvent(QCloseEvent* event)
{
    m_Closing = true;
    CMDIChildWnd::closeEvent(event);
}

void HisAlrmFrm::showEvent(QShowEvent* event)
{
    CMDIChildWnd::showEvent(event);
    if (m_Closing || !m_pClientWidth || !m_pClientHeight)
        return;
    setGeometry(0, 0, *m_pClientWidth - 4, *m_pClientHeight - 54);
    raise();
}
