#pragma once

#include "platform/CToolBar.h"

#include <QColor>

namespace vexdraw {

// The style bar "Stijlen": the line, fill, text and background colours and the back style that
// new objects get and that are applied to the selection. It holds the colours the drawings get
// from it; its lists and back-style button come with the drawing commands.
class CStyleBar : public platform::CToolBar
{
    Q_OBJECT
public:
    explicit CStyleBar(platform::CMDIFrameWnd* frame);

    QColor GetLineColor() const { return m_lineColor; }
    QColor GetFillColor() const { return m_fillColor; }
    QColor GetTextColor() const { return m_textColor; }
    QColor GetBackColor() const { return m_backColor; }

    void setLineColor(const QColor& colour) { m_lineColor = colour; }
    void setFillColor(const QColor& colour) { m_fillColor = colour; }
    void setTextColor(const QColor& colour) { m_textColor = colour; }
    void setBackColor(const QColor& colour) { m_backColor = colour; }

    // The back style: 0 transparent, 1 opaque.
    int m_bOpaque = 0;

private:
    QColor m_lineColor = Qt::black;
    QColor m_fillColor = Qt::white;
    QColor m_textColor = Qt::black;
    QColor m_backColor = Qt::white;
};

} // namespace vexdraw
