/*
 * Takes the close command out of the system menu once the base class has set the window up, and
 * refuses close events, so minimising remains and closing does not.
 */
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
    if (QMenu* menu = systemMenu(); menu && systemCloseAction()) {
        const QList<QAction*> actions = menu->actions();
        // Looked up before the removal: afterwards the position is lost, and the separator above
        // it could not be found.
        const qsizetype i = actions.indexOf(systemCloseAction());
        menu->removeAction(systemCloseAction());
        if (i > 0 && actions[i - 1]->isSeparator())
            menu->removeAction(actions[i - 1]);
    }
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint);
    return true;
}

void GetAlarmFrm::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
