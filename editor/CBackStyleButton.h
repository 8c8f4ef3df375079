#pragma once

#include <QPushButton>

namespace vexdraw {

// The style bar's back-style button: two squares, the blue one filled while the back style is
// opaque. A click switches the style and applies it to the active drawing.
class CBackStyleButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CBackStyleButton(QWidget* parent = nullptr);

    // 0 transparent, 1 opaque.
    int m_bOpaque = 0;
    void OnClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vexdraw
