#include "drawing/BezierCurve.h"

QPainterPath BezierPath(const QVector<QPointF>& points)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.front());
    const qsizetype last = points.size() - 1;
    for (qsizetype i = 0; i < last; ++i) {
        // The ends stand in for the missing neighbours, so the curve starts and ends straight.
        const QPointF& before = points[std::max<qsizetype>(i - 1, 0)];
        const QPointF& from = points[i];
        const QPointF& to = points[i + 1];
        const QPointF& after = points[std::min(i + 2, last)];
        path.cubicTo(from + (to - before) / 6.0, to - (after - from) / 6.0, to);
    }
    return path;
}
