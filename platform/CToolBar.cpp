/*
 * Fills a tool bar with the frame's shared command actions and keeps m_ids in step with them, 0
 * standing for a separator, so that one index serves both lists.
 */
#include "platform/CToolBar.h"

#include "platform/CMDIFrameWnd.h"

#include <QAction>

namespace platform {

CToolBar::CToolBar(const QString& name, CMDIFrameWnd* frame) : QToolBar(name, frame), m_frame(frame)
{
    setObjectName(name);
}

void CToolBar::SetButtons(const QList<unsigned>& ids)
{
    clear();
    m_ids = ids;
    for (unsigned id : ids) {
        if (id == 0)
            addSeparator();
        else
            addAction(m_frame->commandAction(id));
    }
}

unsigned CToolBar::GetItemID(int index) const
{
    return index >= 0 && index < m_ids.size() ? m_ids[index] : 0;
}

void CToolBar::SetButtonInfo(int index, unsigned id, const QIcon& icon)
{
    if (index < 0 || index >= m_ids.size())
        return;
    const QList<QAction*> list = actions();
    QAction* replacement = m_frame->commandAction(id);
    // The action is shared, so the icon changes wherever this command is shown.
    if (!icon.isNull())
        replacement->setIcon(icon);
    // The old action marks the place, so it can go only after the new one is in.
    insertAction(list[index], replacement);
    removeAction(list[index]);
    m_ids[index] = id;
}

int CToolBar::AddImage(const QIcon& icon)
{
    m_images.append(icon);
    return static_cast<int>(m_images.size() - 1);
}

} // namespace platform
