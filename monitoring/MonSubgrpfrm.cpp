/*
 * Creates a MonSubgrpn as the grid view and, whenever shown, sets a first size, goes below its
 * siblings and fills the client area.
 */
#include "monitoring/MonSubgrpfrm.h"

#include "monitoring/MonSubgrpn.h"

#include <QShowEvent>

MonSubgrpfrm::MonSubgrpfrm() : TreeGridFrame([] { return new MonSubgrpn; })
{
    setObjectName(QStringLiteral("MonSubgrpfrm"));
}

MonSubgrpfrm::~MonSubgrpfrm() = default;

void MonSubgrpfrm::showEvent(QShowEvent* event)
{
    TreeGridFrame::showEvent(event);
    setGeometry(0, 0, kFirstWidth, kFirstHeight);
    lower();
    FillClientArea();
}
