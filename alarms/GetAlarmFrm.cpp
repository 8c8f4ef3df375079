#include "alarms/GetAlarmFrm.h"

#include <QCloseEvent>
#include <QMenu>

GetAlarmFrm::GetAlarmFrm(QWidget* parent) : CMDIChildWnd(parent)
{
    setObjectName(QStringLiteral("GetAlarmFrm"));
}

bool GetAlarmFrm::OnCreateClient(platform::CMultiDocTemplate* docTemplate, platform::CDocument* document)
{
    if (!CMDIChildWnd::OnCreateClient(docTemplate, document))
        return false;
    if (QMenu* menu = systemMenu()) {
        const QList<QAction*> actions = menu->actions();
        for (qsizetype i = 0; i < actions.size(); ++i) {
            if (actions[i]->shortcut() != QKeySequence(QKeySequence::Close))
                continue;
            menu->removeAction(actions[i]);
            if (i > 0 && actions[i - 1]->isSeparator())
                menu->removeAction(actions[i - 1]);
        }
    }
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint);
    return true;
}

void GetAlarmFrm::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
