/*
 * Keeps labels and ids in two parallel lists, so that one index addresses both. Pane 0 is made
 * once, with id 0, and stays; SetIndicators rebuilds the rest. An index outside the lists is
 * tolerated: setting text does nothing, and reading gives an empty string or 0.
 */
#include "platform/CStatusBar.h"

#include "platform/StringTable.h"

#include <QFontMetrics>
#include <QLabel>

namespace platform {

CStatusBar::CStatusBar(QWidget* parent) : QStatusBar(parent)
{
    auto* message = new QLabel(this);
    message->setObjectName(QStringLiteral("pane0"));
    // A long message is cut in its pane: it never widens the window.
    message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(message, 1);
    m_panes.append(message);
    m_ids.append(0);
}

void CStatusBar::SetIndicators(const QList<unsigned>& ids)
{
    // Deleting a label also takes it out of the bar; stopping at one keeps the message pane.
    while (m_panes.size() > 1) {
        delete m_panes.takeLast();
        m_ids.removeLast();
    }
    for (unsigned id : ids) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("pane%1").arg(id));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The string only sets the least width; the label stays empty until SetPaneText fills it.
        label->setMinimumWidth(QFontMetrics(label->font()).horizontalAdvance(LoadString(id)));
        addPermanentWidget(label);
        m_panes.append(label);
        m_ids.append(id);
    }
}

void CStatusBar::SetPaneText(int pane, const QString& text)
{
    if (pane >= 0 && pane < m_panes.size())
        m_panes[pane]->setText(text);
}

QString CStatusBar::GetPaneText(int pane) const
{
    return pane >= 0 && pane < m_panes.size() ? m_panes[pane]->text() : QString();
}

int CStatusBar::CommandToIndex(unsigned id) const
{
    // The search starts at 1 so that the message pane's own id 0 is passed over.
    const qsizetype index = m_ids.indexOf(id, 1);
    return index < 0 ? -1 : static_cast<int>(index);
}

unsigned CStatusBar::GetItemID(int pane) const
{
    return pane >= 0 && pane < m_ids.size() ? m_ids[pane] : 0;
}

} // namespace platform
