/*
 * Draws one drawing object at a time with a QPainter that works in drawing units; widths and
 * offsets kept in pixels are multiplied by m_unitsPerPixel on the way. paint sets up rotation and
 * draw mode, calls itself for the children of a group and hands the rest to paintText or
 * paintShape. paintBounds gives the area an object takes up, rotation included. It measures text
 * through the same textLayout that paintText draws with, so a change to the layout reaches both.
 */
#include "drawing/ObjectPainter.h"

#include "drawing/BezierCurve.h"
#include "drawing/ConnectorShape.h"
#include "drawing/Polyfigure.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>

namespace {

// Text is laid out this many times finer than a pixel, since fonts take whole pixel sizes.
constexpr double kTextFineness = 16.0;
// A point is 1/72 inch and a page pixel 1/96, so 12 points make 16 pixels.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

// Transparent and unknown numbers give no brush, which leaves just the outline. Style 8 gives a
// stock dense pattern, which paintShape replaces when the object has a pattern of its own.
Qt::BrushStyle brushStyle(int fillStyle)
{
    switch (fillStyle) {
    case 0:
        return Qt::SolidPattern;
    case 2:
        return Qt::HorPattern;
    case 3:
        return Qt::VerPattern;
    case 4:
        return Qt::BDiagPattern;
    case 5:
        return Qt::FDiagPattern;
    case 6:
        return Qt::CrossPattern;
    case 7:
        return Qt::DiagCrossPattern;
    case 8:
        return Qt::Dense4Pattern;
    default:
        return Qt::NoBrush;
    }
}

// Style 5 and unknown numbers give no pen; paintShape also reads this from the pen to decide on
// the frame of an empty picture.
Qt::PenStyle penStyle(int lineStyle)
{
    switch (lineStyle) {
    case 0:
        return Qt::SolidLine;
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    default:
        return Qt::NoPen;
    }
}

// The binary raster operations 1 to 16 as far as Qt's raster engine has them; 13 (copy the
// pen) is ordinary drawing.
QPainter::CompositionMode compositionMode(int drawMode)
{
    // Mode 11 keeps the destination as it is, so an object drawn with it leaves no mark. Unknown
    // numbers draw like 13.
    switch (drawMode) {
    case 1:
        return QPainter::RasterOp_ClearDestination;
    case 2:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case 3:
        return QPainter::RasterOp_NotSourceAndDestination;
    case 4:
        return QPainter::RasterOp_NotSource;
    case 5:
        return QPainter::RasterOp_SourceAndNotDestination;
    case 6:
        return QPainter::RasterOp_NotDestination;
    case 7:
        return QPainter::RasterOp_SourceXorDestination;
    case 8:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case 9:
        return QPainter::RasterOp_SourceAndDestination;
    case 10:
        return QPainter::RasterOp_NotSourceXorDestination;
    case 11:
        return QPainter::CompositionMode_Destination;
    case 12:
        return QPainter::RasterOp_NotSourceOrDestination;
    case 14:
        return QPainter::RasterOp_SourceOrNotDestination;
    case 15:
        return QPainter::RasterOp_SourceOrDestination;
    case 16:
        return QPainter::RasterOp_SetDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

} // namespace

// Zero, a negative number or NaN becomes 1.0, since textLayout divides by a scale made from this
// value.
ObjectPainter::ObjectPainter(double unitsPerPixel, bool showHidden)
    : m_unitsPerPixel(unitsPerPixel > 0 ? unitsPerPixel : 1.0), m_showHidden(showHidden)
{
}

// The margin is the line width plus two pixels on every side: a width of 3 at 0.5 units per pixel
// gives 2.5 units. Visibility plays no part, so a hidden object has bounds too.
QRectF ObjectPainter::paintBounds(const DrawingObject& object) const
{
    const double pen = (object.property(ObjectProperty::LineWidth).toInt() + 2) * m_unitsPerPixel;
    QRectF area = object.bounds();
    if (object.kind() == ObjectKind::Group) {
        // A child's area comes back already rotated and padded; the group's own rotation is then
        // applied over it at the end, in the same nesting as paint uses.
        for (const auto& child : object.children())
            area = area.united(paintBounds(*child));
    } else if (object.kind() == ObjectKind::Bezier) {
        // The curve may swing out past its points.
        area = area.united(BezierPath(object.points()).boundingRect());
    } else if (object.kind() == ObjectKind::Text && !object.text().isEmpty()) {
        // A value longer than its object runs past the rectangle; that is painted too.
        const TextLayout layout = textLayout(object);
        // The text is measured in the fine units of the layout, relative to the object's top left
        // corner. At one unit per pixel the scale is 1/16, so a measured width of 1600 becomes 100
        // units and a left edge of -32 lies 2 units left of the rectangle.
        const QRectF used =
            QFontMetricsF(layout.font).boundingRect(layout.box, layout.flags, object.text());
        area = area.united(QRectF(object.rect().topLeft() + used.topLeft() * layout.scale,
                                  used.size() * layout.scale));
    }
    // mapRect gives the upright rectangle around the rotated area. The margin is added after it,
    // so that it is the same on all four sides at any angle.
    return object.rotation().mapRect(area).adjusted(-pen, -pen, pen, pen);
}

// Everything set on the painter here or in paintText and paintShape is undone by the restore at
// the end, so siblings do not affect each other.
void ObjectPainter::paint(QPainter& painter, const DrawingObject& object) const
{
    // Returning here for a hidden group skips its children as well, whatever their own visibility.
    // It comes before save, which must stay paired with restore.
    if (!m_showHidden && !object.isVisible())
        return;
    painter.save();
    // The rotation is combined with the transform already set, so a child of a rotated group turns
    // by its own rotation and the group's, and the view's scaling stays in force.
    painter.setTransform(object.rotation(), true);
    const int drawMode = object.property(ObjectProperty::DrawMode).toInt();
    if (drawMode != kDrawModeCopyPen && painter.paintEngine() &&
        painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        painter.setCompositionMode(compositionMode(drawMode));
    // Children inherit the painter's state: one with draw mode 13 sets nothing and so draws in the
    // group's mode, while one with another mode replaces it for itself.
    if (object.kind() == ObjectKind::Group) {
        for (const auto& child : object.children())
            paint(painter, *child);
    } else if (object.kind() == ObjectKind::Text) {
        paintText(painter, object);
    } else {
        paintShape(painter, object);
    }
    painter.restore();
}

void ObjectPainter::paintShape(QPainter& painter, const DrawingObject& object) const
{
    QPen pen(object.property(ObjectProperty::LineColor).value<QColor>());
    pen.setStyle(penStyle(object.property(ObjectProperty::LineStyle).toInt()));
    // A width of 0 stays 0, which Qt draws as a line one device pixel wide at any zoom.
    pen.setWidthF(object.property(ObjectProperty::LineWidth).toInt() * m_unitsPerPixel);
    const int fill = object.property(ObjectProperty::FillStyle).toInt();
    QBrush brush(object.property(ObjectProperty::FillColor).value<QColor>(), brushStyle(fill));
    if (fill == kFillPattern && !object.pattern().isNull()) {
        // The pattern's pixels are page pixels, wherever the object lies.
        brush = QBrush(object.pattern());
        brush.setTransform(QTransform::fromScale(m_unitsPerPixel, m_unitsPerPixel));
    }
    // Styles from 2 up leave gaps between their lines or dots. Solid has none, and transparent
    // shows what lies beneath even when the background is opaque.
    const bool hatched = fill >= 2;
    const QBrush background(object.property(ObjectProperty::BackgroundColor).value<QColor>());
    const bool opaque = object.property(ObjectProperty::BackgroundOpaque).toBool();
    const QRectF& rect = object.rect();

    // A hatched fill on an opaque background fills the gaps first.
    auto fillAndDraw = [&](auto&& drawShape) {
        // drawShape may run twice, so it must do nothing but draw. The first pass has no pen,
        // which keeps the outline from being drawn twice.
        if (hatched && opaque) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(background);
            drawShape();
        }
        painter.setPen(pen);
        painter.setBrush(brush);
        drawShape();
    };

    // The shadow lies under the shape, offset by its pixels.
    if (object.property(ObjectProperty::ShadowStyle).toInt() != 0 && !IsLineLike(object.kind())) {
        // The inner save confines the offset to the shadow; without it the shape itself would
        // shift too.
        painter.save();
        painter.translate(object.property(ObjectProperty::ShadowOffsetX).toInt() * m_unitsPerPixel,
                          object.property(ObjectProperty::ShadowOffsetY).toInt() * m_unitsPerPixel);
        // The shadow is one solid colour whatever the fill style, so it can be seen through a
        // transparent or hatched shape.
        painter.setPen(Qt::NoPen);
        painter.setBrush(object.property(ObjectProperty::ShadowColor).value<QColor>());
        if (object.kind() == ObjectKind::Ellipse)
            painter.drawEllipse(rect);
        else if (object.usesPoints())
            painter.drawPolygon(QPolygonF(object.points()));
        else if (IsPolyfigure(object.kind()))
            painter.drawPolygon(PolyfigurePolygon(object.kind(), rect));
        else
            painter.drawRect(rect);
        painter.restore();
    }

    // Qt takes angles in sixteenths of a degree: 90 degrees become 1440. Rounding comes after the
    // multiplication, so fractions of a degree survive.
    const int arcStart = qRound(object.property(ObjectProperty::ArcStart).toDouble() * 16);
    const int arcSweep = qRound(object.property(ObjectProperty::ArcSweep).toDouble() * 16);
    switch (object.kind()) {
    case ObjectKind::Line:
    case ObjectKind::Polyline:
    case ObjectKind::Link:
    case ObjectKind::DimensionLine:
    case ObjectKind::PolyLink:
    case ObjectKind::Bezier: {
        // The brush is cleared because drawPath would otherwise fill the area between a curve and
        // the line joining its ends.
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QVector<QPointF>& points = object.points();
        if (object.kind() == ObjectKind::Bezier)
            painter.drawPath(BezierPath(points));
        else
            painter.drawPolyline(QPolygonF(points));
        // An end needs a neighbouring point to give its direction, so a single point gets no
        // connectors. Each call passes the neighbour first and the end second; with two points
        // both calls use the same segment, in opposite directions.
        if (points.size() >= 2) {
            QPen solid = pen;
            // Connectors use the line's colour and width, but solid, since dashes would break up
            // so small a shape.
            solid.setStyle(Qt::SolidLine);
            painter.setPen(solid);
            DrawConnectorShape(painter, object.connector(0), points[1], points[0], m_unitsPerPixel);
            DrawConnectorShape(painter, object.connector(1), points[points.size() - 2], points.last(),
                          m_unitsPerPixel);
        }
        break;
    }
    case ObjectKind::Arc:
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(rect, arcStart, arcSweep);
        break;
    case ObjectKind::Pie:
        fillAndDraw([&] { painter.drawPie(rect, arcStart, arcSweep); });
        break;
    case ObjectKind::Chord:
        fillAndDraw([&] { painter.drawChord(rect, arcStart, arcSweep); });
        break;
    case ObjectKind::Triangle:
    case ObjectKind::Diamond:
    case ObjectKind::Pentagon:
    case ObjectKind::Star:
    case ObjectKind::Hexagon:
    case ObjectKind::Octagon:
        fillAndDraw([&] { painter.drawPolygon(PolyfigurePolygon(object.kind(), rect)); });
        break;
    case ObjectKind::Polygon:
        fillAndDraw([&] { painter.drawPolygon(QPolygonF(object.points())); });
        break;
    case ObjectKind::Ellipse:
        fillAndDraw([&] { painter.drawEllipse(rect); });
        break;
    case ObjectKind::RoundRectangle:
        // The radii are percentages of half the width and half the height: a rectangle of 200 by
        // 100 gets corners of 15 by 7.5.
        fillAndDraw([&] { painter.drawRoundedRect(rect, 15.0, 15.0, Qt::RelativeSize); });
        break;
    case ObjectKind::Picture:
    case ObjectKind::Bitmap:
        // The image is stretched to the rectangle and gets no frame. Without an image the outline
        // marks the place, unless the line style is none.
        if (!object.picture().isNull())
            painter.drawImage(rect, object.picture());
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (pen.style() != Qt::NoPen && object.picture().isNull())
            painter.drawRect(rect);
        break;
    default:
        fillAndDraw([&] { painter.drawRect(rect); });
        break;
    }
}

// Lays the text out in a box enlarged by 1/scale, with its origin at 0,0; the caller has to move
// and scale the result back to the object's rectangle.
ObjectPainter::TextLayout ObjectPainter::textLayout(const DrawingObject& object) const
{
    TextLayout layout;
    layout.font = QFont(object.property(ObjectProperty::FontName).toString());
    const double points = object.property(ObjectProperty::FontSize).toDouble();
    // 10 points make 213 fine pixels, about 13.3 page pixels, a size whole page pixels could not
    // give. The minimum of 1 is there because Qt does not accept a pixel size of zero.
    layout.font.setPixelSize(std::max(1, qRound(points * kPixelsPerPoint * kTextFineness)));
    layout.font.setBold(object.property(ObjectProperty::Bold).toBool());
    layout.font.setItalic(object.property(ObjectProperty::Italic).toBool());
    layout.font.setStrikeOut(object.property(ObjectProperty::Strikethrough).toBool());
    layout.font.setUnderline(object.property(ObjectProperty::Underline).toBool());

    // Lines typed into a one-line text stand as its edit box shows them: each on its own,
    // from the top of the box down. A two-line layout places its lines itself.
    const bool twoLineLayout = object.property(ObjectProperty::TextLayout).toInt() == kTextTwoLines;
    const bool typedLines = !twoLineLayout && object.text().contains(QLatin1Char('\n'));
    // A value longer than its object is shown whole rather than cut off.
    const int vertical = typedLines ? 0 : object.property(ObjectProperty::VerticalAlignment).toInt();
    // Vertical values other than 0 and 2 centre the text.
    layout.flags = (vertical == 0 ? Qt::AlignTop : vertical == 2 ? Qt::AlignBottom : Qt::AlignVCenter) | Qt::TextDontClip;
    switch (TextAlignment(object.property(ObjectProperty::Alignment).toInt())) {
    case TextAlignment::Centre:
        layout.flags |= Qt::AlignHCenter;
        break;
    case TextAlignment::Right:
        layout.flags |= Qt::AlignRight;
        break;
    default:
        layout.flags |= Qt::AlignLeft;
        break;
    }
    // Typed lines get neither flag: they break at their newlines but are not wrapped at the edge
    // of the box. TextSingleLine would turn the newlines into spaces.
    if (twoLineLayout)
        layout.flags |= Qt::TextWordWrap;
    else if (!typedLines)
        layout.flags |= Qt::TextSingleLine;

    layout.scale = m_unitsPerPixel / kTextFineness;
    const QRectF& rect = object.rect();
    // At 0.5 units per pixel the scale is 0.03125, so a rectangle 100 units wide gives a box of
    // 3200.
    layout.box = QRectF(0, 0, rect.width() / layout.scale, rect.height() / layout.scale);
    return layout;
}

void ObjectPainter::paintText(QPainter& painter, const DrawingObject& object) const
{
    const QRectF& rect = object.rect();
    // The background comes first, so an empty text still shows it, and before the scaling below,
    // since rect is in drawing units.
    if (object.property(ObjectProperty::BackgroundOpaque).toBool())
        painter.fillRect(rect, object.property(ObjectProperty::BackgroundColor).value<QColor>());
    const QString text = object.text();
    if (text.isEmpty())
        return;
    const TextLayout layout = textLayout(object);
    // The move must come before the scaling, or the rectangle's position would be shrunk along
    // with the text.
    painter.translate(rect.topLeft());
    painter.scale(layout.scale, layout.scale);
    painter.setFont(layout.font);
    painter.setPen(object.property(ObjectProperty::TextColor).value<QColor>());
    painter.drawText(layout.box, layout.flags, text);
}
