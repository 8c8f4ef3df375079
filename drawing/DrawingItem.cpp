#include "drawing/DrawingItem.h"

#include "drawing/DrawingObject.h"
#include "drawing/ObjectPainter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Drawn once into a picture of the screen's pixels and then only copied, until it changes: what
// a repaint redraws then is the change. Not pictures, which are pictures already, and not what
// a draw mode combines with the page below it.
bool drawnFromCache(const DrawingObject& object)
{
    if (object.kind() == ObjectKind::Picture || object.kind() == ObjectKind::Bitmap ||
        object.property(ObjectProperty::DrawMode).toInt() != kDrawModeCopyPen)
        return false;
    return std::all_of(object.children().begin(), object.children().end(),
                       [](const auto& child) { return drawnFromCache(*child); });
}

} // namespace

DrawingItem::DrawingItem(DrawingObject* object, const ObjectPainter* painter)
    : m_object(object), m_painter(painter), m_bounds(painter->paintBounds(*object))
{
    setCacheMode(drawnFromCache(*object) ? DeviceCoordinateCache : NoCache);
}

void DrawingItem::refresh()
{
    const QRectF bounds = m_painter->paintBounds(*m_object).translated(-pos());
    if (bounds != m_bounds) {
        prepareGeometryChange();
        m_bounds = bounds;
    }
    setCacheMode(drawnFromCache(*m_object) ? DeviceCoordinateCache : NoCache);
    update();
}

void DrawingItem::moved(const QPointF& by, const QTransform& screen)
{
    setPos(pos() + by);
    // A part of a pixel would leave its edges where the picture of it had them: drawn again.
    const QPointF pixels = screen.map(by) - screen.map(QPointF());
    if (std::abs(pixels.x() - std::round(pixels.x())) > 1e-6 || std::abs(pixels.y() - std::round(pixels.y())) > 1e-6)
        update();
}

void DrawingItem::setObject(DrawingObject* object, const QTransform& screen)
{
    // The same object elsewhere (the undo of a move) is not laid out again.
    const QPointF by = object->bounds().topLeft() - m_object->bounds().topLeft();
    const bool moved = !m_object->hasLive() && m_object->sameMovedBy(*object, by);
    m_object = object;
    if (moved)
        this->moved(by, screen);
    else
        refresh();
}

void DrawingItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The object holds its place in drawing units; the item's position is how far it moved since.
    if (const QPointF moved = pos(); !moved.isNull())
        painter->translate(-moved);
    m_painter->paint(*painter, *m_object);
}
