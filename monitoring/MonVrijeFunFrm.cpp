#include "monitoring/MonVrijeFunFrm.h"

#include "monitoring/MonVrijFun.h"

#include <QShowEvent>

MonVrijeFunFrm::MonVrijeFunFrm() : TreeGridFrame([] { return new MonVrijFun; })
{
    setObjectName(QStringLiteral("MonVrijeFunFrm"));
}

MonVrijeFunFrm::~MonVrijeFunFrm() = default;

void MonVrijeFunFrm::showEvent(QShowEvent* event)
{
    TreeGridFrame::showEvent(event);
    if (!m_Closing)
        FillClientArea();
}
