#pragma once

#include <QGraphicsObject>
#include <QList>
#include <QPointF>
#include <QRectF>

class QChart;

// The lines of a trend graph's series, drawn over the plot area with the pens of the chart's
// line series, in their order. The chart keeps the series for its axes, the mapping and the
// hover signals, but without points: a chart drawing many points itself rebuilds every line's
// geometry and outline at each resize.
class TrendGraphLines : public QGraphicsObject
{
    Q_OBJECT

public:
    // The linear mapping of the plot area, shared by every line.
    struct Scale
    {
        QRectF area;
        double minX = 0;
        double minY = 0;
        double perX = 0; // pixels a unit
        double perY = 0;

        static Scale Of(const QChart& chart);
        bool isValid() const { return perX > 0 && perY > 0 && !area.isEmpty(); }
        // The place of value within the plot area, from its top left corner.
        QPointF Local(const QPointF& value) const
        {
            return QPointF((value.x() - minX) * perX, (value.y() - minY) * -perY + area.height());
        }
        QPointF Value(const QPointF& chartPos) const
        {
            return QPointF(minX + (chartPos.x() - area.left()) / perX,
                           minY + (area.bottom() - chartPos.y()) / perY);
        }
    };

    explicit TrendGraphLines(QChart* chart);

    // The points of line k (from 1), x the time in ms since the epoch; drawn at the next paint.
    void SetLine(int k, const QList<QPointF>& points);
    QList<QPointF> Line(int k) const;
    int LineCount() const { return int(m_lines.size()); }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void Follow();
    QRectF ClipRect() const;

    QChart* m_chart;
    QRectF m_area;
    QList<QList<QPointF>> m_lines;
    QList<QList<QLineF>> m_segments; // of each line, kept between paints
};
