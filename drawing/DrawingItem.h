#pragma once

#include <QGraphicsItem>

class DrawingObject;
class ObjectPainter;

// The scene's item of one top-level object; it paints through the control's painter, so the
// screen and the print-out draw alike.
class DrawingItem : public QGraphicsItem
{
public:
    DrawingItem(DrawingObject* object, const ObjectPainter* painter);

    DrawingObject* object() const { return m_object; }
    // After the object changed: takes its new place and repaints.
    void refresh();
    // After the object only moved by the distance (drawing units): the same, without laying
    // it out again. Screen maps drawing units to the screen's pixels: a move by whole pixels
    // keeps what was drawn of the object.
    void moved(const QPointF& by, const QTransform& screen);
    // Shows another object of the same id (one that undo brought back) in the same place.
    void setObject(DrawingObject* object, const QTransform& screen);

    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    DrawingObject* m_object;
    const ObjectPainter* m_painter;
    // Where the object is painted, from the item's position (how far it moved since it was
    // laid out).
    QRectF m_bounds;
};
