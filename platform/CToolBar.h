#pragma once

#include <QIcon>
#include <QList>
#include <QToolBar>

namespace platform {

class CMDIFrameWnd;

// A tool bar of command buttons by index, separators counted, as the procedures address them.
class CToolBar : public QToolBar
{
    Q_OBJECT

public:
    CToolBar(const QString& name, CMDIFrameWnd* frame);

    // 0 is a separator.
    void SetButtons(const QList<unsigned>& ids);
    int GetCount() const { return static_cast<int>(m_ids.size()); }
    unsigned GetItemID(int index) const;
    // Gives button `index` another command and image.
    void SetButtonInfo(int index, unsigned id, const QIcon& icon);
    // The extra images the program adds to the bar's image list.
    int AddImage(const QIcon& icon);
    QIcon image(int index) const { return m_images.value(index); }

private:
    CMDIFrameWnd* m_frame;
    QList<unsigned> m_ids;
    QList<QIcon> m_images;
};

} // namespace platform
