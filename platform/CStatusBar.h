#pragma once

#include <QList>
#include <QStatusBar>

class QLabel;

namespace platform {

// The status bar by panes: pane 0 is the message pane, the others are indicators keyed by
// string ids whose texts size them.
class CStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit CStatusBar(QWidget* parent = nullptr);

    // Ids after the first; the first (pane 0) is the message pane.
    void SetIndicators(const QList<unsigned>& ids);
    void SetPaneText(int pane, const QString& text);
    QString GetPaneText(int pane) const;
    int paneCount() const { return static_cast<int>(m_panes.size()); }
    // Pane index of an indicator id, -1 when there is none.
    int CommandToIndex(unsigned id) const;
    unsigned GetItemID(int pane) const;

private:
    QList<QLabel*> m_panes;
    QList<unsigned> m_ids;
};

} // namespace platform
