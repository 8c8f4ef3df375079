/*
 * Adds objects to a page with their usual settings in one call. Each function creates an object or
 * group, sets it up through its new id and returns that id, so the caller can change it further or
 * pass it to group(). Properties are written with Write::Saved; tagged texts and groups also get a
 * tag formatted from their slots.
 */
#include "resources/schemalib/PageBuilder.h"

int PageBuilder::text(const QRectF& rect, const QString& text, double points, bool bold,
                      TextAlignment alignment)
{
    const int id = m_page.create(ObjectKind::Text, rect.topLeft(), rect.bottomRight());
    DrawingObject* object = m_page.find(id);
    object->setText(text, Write::Saved);
    object->setProperty(ObjectProperty::FontSize, points, Write::Saved);
    object->setProperty(ObjectProperty::Bold, bold, Write::Saved);
    object->setProperty(ObjectProperty::Alignment, int(alignment), Write::Saved);
    return id;
}

int PageBuilder::taggedText(const QRectF& rect, const ObjectTag::Slots& tagLines, double points)
{
    // The text shown is the description line of the slots, so the caller must fill that line
    // before the call.
    const int id = text(rect, tagLines[ObjectTag::DescriptionLine], points);
    m_page.find(id)->setTag(ObjectTag::FormatObjectTag(tagLines, ObjectTag::kWrittenLines));
    return id;
}

// Ellipses and rounded boxes come through here as well, by their kind, and so share the solid fill
// and line width 2.
int PageBuilder::rectangle(const QRectF& rect, const QColor& fill, ObjectKind kind)
{
    const int id = m_page.create(kind, rect.topLeft(), rect.bottomRight());
    DrawingObject* object = m_page.find(id);
    object->setProperty(ObjectProperty::FillStyle, kFillSolid, Write::Saved);
    object->setProperty(ObjectProperty::FillColor, fill, Write::Saved);
    object->setProperty(ObjectProperty::LineWidth, 2, Write::Saved);
    return id;
}

int PageBuilder::ellipse(const QRectF& rect, const QColor& fill)
{
    return rectangle(rect, fill, ObjectKind::Ellipse);
}

int PageBuilder::line(const QPointF& from, const QPointF& to, int width, const QColor& colour)
{
    const int id = m_page.create(ObjectKind::Line, from, to);
    DrawingObject* object = m_page.find(id);
    object->setProperty(ObjectProperty::LineWidth, width, Write::Saved);
    object->setProperty(ObjectProperty::LineColor, colour, Write::Saved);
    return id;
}

int PageBuilder::polygon(const QVector<QPointF>& points, const QColor& fill)
{
    // Creation takes two points, so the first two serve until setPoints gives the whole outline;
    // value() yields (0, 0) where a short list has none.
    const int id = m_page.create(ObjectKind::Polygon, points.value(0), points.value(1));
    DrawingObject* object = m_page.find(id);
    object->setPoints(points);
    object->setProperty(ObjectProperty::FillStyle, kFillSolid, Write::Saved);
    object->setProperty(ObjectProperty::FillColor, fill, Write::Saved);
    object->setProperty(ObjectProperty::LineWidth, 2, Write::Saved);
    return id;
}

int PageBuilder::group(const QList<int>& ids, const ObjectTag::Slots& tagLines)
{
    const int id = m_page.group(ids);
    // The tag goes on the group, not on its members.
    m_page.find(id)->setTag(ObjectTag::FormatObjectTag(tagLines, ObjectTag::kWrittenLines));
    return id;
}
