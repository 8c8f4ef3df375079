#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QVector>

// The curve of a Bezier object: cubic segments that pass through every point, each leaving a
// point in the direction from the point before it to the point after it (a Catmull-Rom curve).
QPainterPath BezierPath(const QVector<QPointF>& points);
