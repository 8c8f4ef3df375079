/*
 * Keeps the back style as a 0 or 1 that a click flips, hands the change to the main window and
 * paints the state as two overlapping squares.
 */
#include "editor/CBackStyleButton.h"

#include "editor/CMainFrame.h"

#include <QPainter>

namespace vexdraw {

namespace {
constexpr unsigned kBackStyleBit = 16;
} // namespace

CBackStyleButton::CBackStyleButton(QWidget* parent) : QPushButton(QStringLiteral("My check box"), parent)
{
    connect(this, &QPushButton::clicked, this, &CBackStyleButton::OnClicked);
}

void CBackStyleButton::OnClicked()
{
    // Flipped before the frame is called, so whatever reads m_bOpaque during that call finds the
    // new style.
    m_bOpaque = 1 - m_bOpaque;
    if (auto* frame = qobject_cast<CMainFrame*>(window()))
        frame->ApplyStyleToDrawing(kBackStyleBit, nullptr);
    repaint();
}

void CBackStyleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect box = rect().adjusted(1, 0, -1, 0);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    // At a width of 42, box is 40 wide, the margin d is 5, inner is 30 wide and each square spans
    // 24 of it.
    const int d = box.width() / 8;
    const QRect inner = box.adjusted(d, d, -d, -d);
    const int w = int(0.8 * inner.width());
    const int h = int(0.8 * inner.height());
    painter.setBrush(QColor(255, 0, 0));
    painter.drawRect(QRect(QPoint(inner.right() - w, inner.bottom() - h), inner.bottomRight()));
    // Blue is drawn after red: filled it covers the overlap, as an outline it lets the red show
    // through.
    painter.setBrush(m_bOpaque ? QBrush(QColor(0, 0, 255)) : QBrush(Qt::NoBrush));
    if (!m_bOpaque)
        painter.setPen(QPen(QColor(0, 0, 255), 1));
    painter.drawRect(QRect(inner.topLeft(), QPoint(inner.left() + w, inner.top() + h)));
}

} // namespace vexdraw
