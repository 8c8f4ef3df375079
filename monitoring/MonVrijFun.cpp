#include "monitoring/MonVrijFun.h"

#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Update_param.h"

MonVrijFun::MonVrijFun()
{
    setObjectName(QStringLiteral("MonVrijFun"));
}

MonVrijFun::~MonVrijFun() = default;

void MonVrijFun::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (COrvelixApp* app = GetApp(); app && app->GetMainFrame())
        m_pMonitorCount = app->GetMainFrame()->GetFreeFunctionMonitorCount();
}

void MonVrijFun::OnUpdate(platform::CView*, long hint, platform::CObject* hintObject)
{
    const auto* param = dynamic_cast<const Update_param*>(hintObject);
    if (hint != Hint::OverviewChosen || !param)
        return;
    m_InstalNr = param->subsystem;
    m_VrijeFunNaamID = param->id;
}

void MonVrijFun::OnDestroy()
{
    COrvelixApp* app = GetApp();
    if (app && app->GetMainFrame() && m_pMonitorCount && *m_pMonitorCount > 0)
        --*m_pMonitorCount;
    m_pMonitorCount = nullptr;
}
