#include "drawing/DrawingItem.h"

#include "drawing/DrawingObject.h"
#include "drawing/ObjectPainter.h"

DrawingItem::DrawingItem(DrawingObject* object, const ObjectPainter* painter)
    : m_object(object), m_painter(painter), m_bounds(painter->paintBounds(*object))
{
}

void DrawingItem::refresh()
{
    const QRectF bounds = m_painter->paintBounds(*m_object);
    if (bounds != m_bounds) {
        prepareGeometryChange();
        m_bounds = bounds;
    }
    update();
}

void DrawingItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    m_painter->paint(*painter, *m_object);
}
