/*
 * Computes the corners of a figure from the centre and the half sizes of its rectangle, so the
 * figure stretches with a rectangle that is not square. The corners run clockwise on screen,
 * because y grows downwards, and the first is not repeated at the end.
 */
#include "drawing/Polyfigure.h"

#include <QtMath>

QPolygonF PolyfigurePolygon(ObjectKind kind, const QRectF& rect)
{
    const QPointF c = rect.center();
    const double rx = rect.width() / 2;
    const double ry = rect.height() / 2;
    QPolygonF polygon;
    switch (kind) {
    case ObjectKind::Triangle:
        polygon << QPointF(c.x(), rect.top()) << rect.bottomRight() << rect.bottomLeft();
        return polygon;
    case ObjectKind::Diamond:
        polygon << QPointF(c.x(), rect.top()) << QPointF(rect.right(), c.y())
                << QPointF(c.x(), rect.bottom()) << QPointF(rect.left(), c.y());
        return polygon;
    case ObjectKind::Star:
        // Five points, the inner corners at two fifths of the radius.
        for (int i = 0; i < 10; ++i) {
            // Steps of 36 degrees from the top: i = 0 is the tip at the middle of the top edge, i
            // = 1 an inner corner at 0.4 of the half sizes.
            const double angle = -M_PI / 2 + i * M_PI / 5;
            const double r = i % 2 == 0 ? 1.0 : 0.4;
            polygon << QPointF(c.x() + r * rx * std::cos(angle), c.y() + r * ry * std::sin(angle));
        }
        return polygon;
    case ObjectKind::Pentagon:
    case ObjectKind::Hexagon:
    case ObjectKind::Octagon: {
        const int corners = kind == ObjectKind::Pentagon ? 5 : kind == ObjectKind::Hexagon ? 6 : 8;
        // A flat top for the even figures, a point on top for the pentagon.
        const double start = corners == 5 ? -M_PI / 2 : M_PI / corners;
        for (int i = 0; i < corners; ++i) {
            // The corners lie on the ellipse inside the rectangle. The octagon starts at 22.5
            // degrees, so its upright sides stand at about 0.92 of the half width and do not touch
            // the rectangle.
            const double angle = start + i * 2 * M_PI / corners;
            polygon << QPointF(c.x() + rx * std::cos(angle), c.y() + ry * std::sin(angle));
        }
        return polygon;
    }
    default:
        return polygon;
    }
}
