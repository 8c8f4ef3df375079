/*
 * Builds the window's two menus and forwards their commands to the application by number. Each
 * action is also kept under its id, so commandAction can find it again.
 */
#include "converter/CMainFrame.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace converter {

CMainFrame::CMainFrame(platform::CCmdTarget& application, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("CMainFrame"));
    menuBar()->setObjectName(QStringLiteral("128"));
    const auto add = [&](QMenu* menu, const QString& text, unsigned id) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::number(id));
        // The application is held by reference and must outlive the frame; the id is copied, since
        // it is gone once the helper returns.
        connect(action, &QAction::triggered, this,
                [&application, id] { application.OnCmdMsg(id); });
        m_actions[id] = action;
    };
    add(menuBar()->addMenu(QStringLiteral("&Conversie")), QStringLiteral("&Afsluiten"),
        ID_APP_EXIT);
    add(menuBar()->addMenu(QStringLiteral("&Help")), QStringLiteral("&Info"), ID_APP_ABOUT);
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::commandAction(unsigned id) const
{
    const auto it = m_actions.find(id);
    // An unknown id gives null and adds no entry to the map.
    return it == m_actions.end() ? nullptr : it->second;
}

} // namespace converter
