#pragma once

#include "platform/CToolBar.h"

class QComboBox;

namespace vexdraw {

// The zoom bar: " Zoom :" and a box (control 450) with the percentages 10 to 1000 and a last,
// custom entry that shows the active drawing's zoom. Choosing an entry zooms the active drawing;
// typing only rewrites the custom entry, which takes effect when it is chosen.
class CZoomBar : public platform::CToolBar
{
    Q_OBJECT
public:
    static constexpr int kZooms[] = {10, 25, 50, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
    static constexpr int kZoomCount = 13;

    explicit CZoomBar(platform::CMDIFrameWnd* frame);

    // 100 without a selection.
    int GetZoomPercent() const;
    // Shows the percentage in the custom entry and selects it.
    void SetZoomPercent(int percent);
    void SetCustomZoom(int percent, bool select);
    QComboBox* box() const { return m_box; }

private:
    void OnSelchange(int index);
    void OnEditchange(const QString& text);

    QComboBox* m_box;
    int m_nCustomZoom = 0;
    int m_nSel = -1;
    bool m_setting = false;
};

} // namespace vexdraw
