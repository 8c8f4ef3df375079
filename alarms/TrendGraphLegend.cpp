/*
 * Lays the entries out in a grid along the chart's bottom edge. The font and the number of entries
 * fix the height, from which the position follows at each change of the chart's geometry; painting
 * divides the chart's current width into equal columns.
 */
#include "alarms/TrendGraphLegend.h"

#include <QChart>
#include <QFontMetrics>
#include <QPainter>

TrendGraphLegend::TrendGraphLegend(QChart* chart, QList<Entry> entries)
    : QGraphicsObject(chart), m_chart(chart), m_entries(std::move(entries))
{
    m_font = chart->font();
    m_font.setPointSizeF(8);
    setZValue(10);
    connect(chart, &QGraphicsWidget::geometryChanged, this, &TrendGraphLegend::Follow);
    // Needs the font set above, since the height that places the item is measured with it.
    Follow();
}

int TrendGraphLegend::LineCount() const
{
    // Rounds up: 11 entries give 15 / 5 = 3 lines. Without entries one line still counts.
    return std::max<int>(1, int((m_entries.size() + kPerLine - 1) / kPerLine));
}

int TrendGraphLegend::LineHeight() const
{
    return QFontMetrics(m_font).height() + 2;
}

void TrendGraphLegend::Follow()
{
    prepareGeometryChange();
    const QSizeF size = m_chart->size();
    setPos(0, size.height() - Height());
}

QRectF TrendGraphLegend::boundingRect() const
{
    return QRectF(0, 0, m_chart->size().width(), Height());
}

void TrendGraphLegend::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const qreal width = m_chart->size().width() - 2 * kPadding;
    const qreal column = width / kPerLine;
    const int line = LineHeight();
    painter->setFont(m_font);
    const QFontMetrics metrics(m_font);
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries.at(i);
        const qreal x = kPadding + (i % kPerLine) * column;
        const qreal y = kPadding + (i / kPerLine) * line;
        painter->setPen(QPen(entry.colour, 2));
        painter->drawLine(QPointF(x + 2, y + line / 2.0), QPointF(x + kSwatch, y + line / 2.0));
        painter->setPen(Qt::black);
        // A chart 508 wide has columns of 100, leaving 74 for text; a very narrow one gets 0, not
        // a negative width.
        const int textWidth = std::max(0, int(column) - kSwatch - 8);
        painter->drawText(QRectF(x + kSwatch + 4, y, textWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(entry.text, Qt::ElideRight, textWidth));
    }
}
