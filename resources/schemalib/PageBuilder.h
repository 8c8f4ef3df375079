#pragma once

#include "drawing/DrawingPage.h"
#include "monitoring/schematics/ObjectTag.h"

#include <QColor>
#include <QList>

// Draws a library page object by object, in drawing units of a new page.
class PageBuilder
{
public:
    explicit PageBuilder(DrawingPage& page) : m_page(page) {}

    int text(const QRectF& rect, const QString& text, double points = 10, bool bold = false,
             TextAlignment alignment = TextAlignment::Left);
    // A text object carrying a tag: its text is the tag's description.
    int taggedText(const QRectF& rect, const ObjectTag::Slots& tagLines, double points = 10);
    int rectangle(const QRectF& rect, const QColor& fill, ObjectKind kind = ObjectKind::Rectangle);
    int ellipse(const QRectF& rect, const QColor& fill);
    int line(const QPointF& from, const QPointF& to, int width = 2,
             const QColor& colour = Qt::black);
    int polygon(const QVector<QPointF>& points, const QColor& fill);
    int group(const QList<int>& ids, const ObjectTag::Slots& tagLines);

    DrawingObject* object(int id) const { return m_page.find(id); }

private:
    DrawingPage& m_page;
};
