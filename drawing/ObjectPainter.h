#pragma once

#include "drawing/DrawingObject.h"

#include <QFont>

class QPainter;

// Draws one object (a group with its children) in drawing units. The same code draws the
// screen, the exported pictures and the print-out.
class ObjectPainter
{
public:
    // unitsPerPixel scales pen widths and font sizes, which are given in pixels and points.
    ObjectPainter(double unitsPerPixel, bool showHidden);

    void paint(QPainter& painter, const DrawingObject& object) const;
    // The area the object may paint on, in drawing units (pen and rotation included).
    QRectF paintBounds(const DrawingObject& object) const;

private:
    struct TextLayout
    {
        QFont font;
        int flags;
        double scale;
        QRectF box; // the object's rectangle in the scaled coordinates the text is laid out in
    };
    TextLayout textLayout(const DrawingObject& object) const;
    void paintShape(QPainter& painter, const DrawingObject& object) const;
    void paintText(QPainter& painter, const DrawingObject& object) const;

    double m_unitsPerPixel;
    bool m_showHidden;
};
