/*
 * Draws one line end shape in a frame of its own: a unit vector along the line, one across it, and
 * the points where the shape starts, has its middle and ends. The flags change that frame before a
 * shape is chosen, and the painter's state is restored afterwards.
 */
#include "drawing/ConnectorShape.h"

#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <cmath>

void DrawConnectorShape(QPainter& painter, const Connector& connector, const QPointF& from, const QPointF& tip,
                        double unitsPerPixel)
{
    // A line of no length has no direction, and dividing by its length below would give no usable
    // vector.
    if (connector.shape <= 0 || connector.shape >= kConnectorShapeCount || from == tip)
        return;
    // Sizes of zero or less fall back to 8 by 6 pixels; at 0.5 units per pixel that is 4 by 3
    // units.
    double length = (connector.length > 0 ? connector.length : 8.0) * unitsPerPixel;
    const double width = (connector.width > 0 ? connector.width : 6.0) * unitsPerPixel;
    if (connector.flags & kConnectorShort)
        length /= 2;
    const QLineF back(tip, from);
    // Along the line away from the tip, and across it.
    QPointF along = (back.p2() - back.p1()) / back.length();
    QPointF point = tip;
    // Inverting keeps the shape on the same stretch of line: with the tip at 0 and length 8 along
    // x, point becomes 8 and base 0.
    if (connector.flags & kConnectorInverted) {
        point = tip + along * length;
        along = -along;
    }
    const QPointF across(-along.y(), along.x());
    const QPointF base = point + along * length;
    const QPointF middle = point + along * (length / 2);
    const double half = width / 2;
    const bool filled = connector.shape == 7 || (connector.flags & kConnectorFilled);

    painter.save();
    QPen pen = painter.pen();
    pen.setColor(connector.colour);
    painter.setPen(pen);
    painter.setBrush(filled ? QBrush(connector.colour) : QBrush(Qt::NoBrush));
    // Corners are given on a scale of -1 to 1, x along the line and y across, around the middle.
    auto around = [&](const QList<QPointF>& corners) {
        QPolygonF polygon;
        for (const QPointF& c : corners)
            polygon << middle + along * c.x() * (length / 2) + across * c.y() * half;
        painter.drawPolygon(polygon);
    };
    switch (connector.shape) {
    case 1:
        around({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
        break;
    case 2:
        around({{-1, 0}, {0, -1}, {1, 0}, {0, 1}});
        break;
    case 3: {
        // The tangent of 22.5 degrees, about 0.414, makes the octagon regular when length equals
        // width.
        const double s = std::tan(M_PI / 8);
        around({{-1, -s}, {-s, -1}, {s, -1}, {1, -s}, {1, s}, {s, 1}, {-s, 1}, {-1, s}});
        break;
    }
    case 4: {
        // Drawn in the line's own direction, so a rotated line keeps its ellipse.
        painter.translate(middle);
        painter.rotate(std::atan2(along.y(), along.x()) * 180 / M_PI);
        painter.drawEllipse(QPointF(), length / 2, half);
        break;
    }
    case 5:
        painter.drawPolyline(QPolygonF{base + across * half, point, base - across * half});
        break;
    case 6:
        painter.drawPolygon(QPolygonF{point, base + across * half, middle + along * (length / 4), base - across * half});
        break;
    case 7:
        painter.drawPolygon(QPolygonF{point, base + across * half, base - across * half});
        break;
    case 8:
        painter.drawLine(point + across * half, point - across * half);
        break;
    case 9:
        painter.drawLine(point + across * half, point - across * half);
        painter.drawPolygon(QPolygonF{point, base + across * (half / 2), base - across * (half / 2)});
        break;
    case 10:
        // The arms use only half the width, so the length just decides where the cross is centred.
        painter.drawLine(middle + (along + across) * half, middle - (along + across) * half);
        painter.drawLine(middle + (along - across) * half, middle - (along - across) * half);
        break;
    default:
        break;
    }
    painter.restore();
}
