// The drawing control's change of an object's kind.
#include "drawing/DrawingControl.h"
#include "drawing/Polyfigure.h"

#include <QPainterPath>
#include <cmath>

namespace {

// Turns an object into another kind while keeping its place and as much of its shape as the new
// kind can hold. setObjectKind() first refuses kinds that contain other objects, then compares how
// the old and new kinds store their geometry. From rectangle to points it samples the outline
// through Outline(); the other way only the bounding box survives. Between kinds with the same
// storage the geometry stays untouched.
constexpr int kDefaultResolution = 36;

bool HoldsOthers(ObjectKind kind)
{
    return kind == ObjectKind::Group || kind == ObjectKind::Picture || kind == ObjectKind::Bitmap;
}

bool UsesPoints(ObjectKind kind)
{
    return IsLineLike(kind) || kind == ObjectKind::Polygon;
}

// The outline of a rectangle-based object as points, drawing units.
QVector<QPointF> Outline(const DrawingObject& object, int resolution)
{
    const QRectF rect = object.rect();
    const ObjectKind kind = object.kind();
    if (IsPolyfigure(kind))
        return PolyfigurePolygon(kind, rect);
    const bool curved = kind == ObjectKind::Ellipse || kind == ObjectKind::Arc || kind == ObjectKind::Pie ||
                        kind == ObjectKind::Chord || kind == ObjectKind::RoundRectangle;
    if (!curved)
        return {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    QPainterPath path;
    const double start = object.property(ObjectProperty::ArcStart).toDouble();
    const double sweep = object.property(ObjectProperty::ArcSweep).toDouble();
    switch (kind) {
    case ObjectKind::Arc:
        // arcTo() joins the current position to the arc with a straight line, so the path must
        // first be put at the arc's start.
        path.arcMoveTo(rect, start);
        path.arcTo(rect, start, sweep);
        break;
    case ObjectKind::Pie:
        path.moveTo(rect.center());
        path.arcTo(rect, start, sweep);
        path.closeSubpath();
        break;
    case ObjectKind::Chord:
        path.arcMoveTo(rect, start);
        path.arcTo(rect, start, sweep);
        path.closeSubpath();
        break;
    case ObjectKind::RoundRectangle:
        path.addRoundedRect(rect, rect.width() / 8, rect.height() / 8);
        break;
    default:
        path.addEllipse(rect);
        break;
    }
    const int count = resolution > 1 ? resolution : kDefaultResolution;
    QVector<QPointF> points;
    const bool open = kind == ObjectKind::Arc;
    // A closed outline stops one step short, since its end is its start: with 36 points the last
    // lies at 35/36. An open arc divides by 35 and so includes both ends; count is at least 2,
    // which keeps that divisor above zero.
    for (int i = 0; i < count; ++i)
        points.append(path.pointAtPercent(open ? double(i) / (count - 1) : double(i) / count));
    return points;
}

} // namespace

bool DrawingControl::setObjectKind(ObjectKind kind)
{
    DrawingObject* object = current();
    if (!object || HoldsOthers(object->kind()) || HoldsOthers(kind) || !IsKnownObjectKind(int(kind)))
        return false;
    if (object->kind() == kind)
        return true;
    const bool fromPoints = object->usesPoints();
    const bool toPoints = UsesPoints(kind);
    if (toPoints && !fromPoints) {
        // Taken before setKind(), because Outline() picks the shape by the object's old kind.
        const QVector<QPointF> points = Outline(*object, object->property(ObjectProperty::Resolution).toInt());
        object->setKind(kind);
        // A line needs two points: from a rectangle's four corners it takes numbers 0 and 2, the
        // diagonal.
        object->setPoints(kind == ObjectKind::Line ? QVector<QPointF>{points.front(), points.at(points.size() / 2)}
                                                   : points);
    } else if (!toPoints && fromPoints) {
        const QRectF bounds = object->bounds();
        object->setKind(kind);
        object->setRect(bounds);
        object->setPoints({});
    } else {
        object->setKind(kind);
    }
    refreshObject(object->id());
    markChanged();
    return true;
}
