// Drawing with the mouse: the tools of the edit modes other than select.
#include "drawing/DrawingControl.h"

#include "drawing/BezierCurve.h"
#include "drawing/DrawingItem.h"

#include <QGraphicsScene>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {

// A drag shorter than this many pixels is a click, not a figure.
constexpr double kMinimumDragPixels = 2.0;

// Serves both as the test for tools that need just a start and an end point and as the map to the
// kind they create; the other tools give no value.
std::optional<ObjectKind> twoPointKind(EditTool tool)
{
    switch (tool) {
    case EditTool::Line:
        return ObjectKind::Line;
    case EditTool::Rectangle:
        return ObjectKind::Rectangle;
    case EditTool::RoundRectangle:
        return ObjectKind::RoundRectangle;
    case EditTool::Ellipse:
        return ObjectKind::Ellipse;
    case EditTool::Arc:
        return ObjectKind::Arc;
    case EditTool::Pie:
        return ObjectKind::Pie;
    case EditTool::Chord:
        return ObjectKind::Chord;
    case EditTool::Text:
        return ObjectKind::Text;
    case EditTool::DimensionLine:
        return ObjectKind::DimensionLine;
    default:
        return std::nullopt;
    }
}

bool isPointTool(EditTool tool)
{
    return tool == EditTool::Polyline || tool == EditTool::Polygon || tool == EditTool::Bezier;
}

} // namespace

QPointF DrawingControl::snapped(const QPointF& point) const
{
    // Grid lines are counted from the page's top left corner, not from zero. With the origin at 0
    // and a width of 50, x = 130 is 2.6 steps, rounds to 3 and becomes 150. A grid size of zero or
    // less would break the division, so the point then stays as it is.
    const PageSettings& settings = m_page.settings();
    if (!settings.gridAlign || settings.gridWidth <= 0 || settings.gridHeight <= 0)
        return point;
    const QPointF origin = m_page.logicalRect().topLeft();
    return {origin.x() + std::round((point.x() - origin.x()) / settings.gridWidth) * settings.gridWidth,
            origin.y() +
                std::round((point.y() - origin.y()) / settings.gridHeight) * settings.gridHeight};
}

int DrawingControl::addDrawn(ObjectKind kind, const QVector<QPointF>& points)
{
    // The object is first made from the end points alone; a longer list replaces them afterwards,
    // which is why keepInside() and refreshObject() follow. The list must not be empty.
    const int id = createObject(kind, points.front().x(), points.front().y(), points.back().x(),
                                points.back().y());
    if (DrawingObject* object = m_page.find(id); object && object->usesPoints() && points.size() > 2) {
        object->setPoints(points);
        keepInside(*object);
        refreshObject(id);
    }
    setSelection({id});
    m_current = id;
    return id;
}

// Starts a tool's action, which toolMove() and toolRelease() carry on. False leaves the event to
// the caller; true means it was used up, even if nothing was hit. Between events m_toolPoints
// holds the figure so far, and m_toolDragging tells a figure that ends with the release from one
// built click by click.
bool DrawingControl::toolPress(QMouseEvent* event)
{
    if (m_mode != DrawingMode::Edit || m_tool == EditTool::Select || m_tool == EditTool::Show)
        return false;
    const QPointF scenePoint = mapToScene(event->position().toPoint());
    // Figures use the snapped point; hit tests, link ends and rotation use the exact one, so that
    // the grid cannot move the pointer off an object.
    const QPointF point = snapped(scenePoint);
    const QPoint pixel = eventPixel(scenePoint);
    emit mousePressed(event->button(), event->modifiers(), pixel.x(), pixel.y());
    if (event->button() != Qt::LeftButton)
        return true;

    if (twoPointKind(m_tool)) {
        // The front stays where the drag began and the last point follows the mouse.
        m_toolPoints = {point, point};
        m_toolDragging = true;
    } else if (isPointTool(m_tool)) {
        // A Bezier is built by clicks whatever the flag says. Since m_toolDragging stays false
        // here, releases do not end the figure; a double click does.
        if (m_editFlags & kEditPointsByClicks || m_tool == EditTool::Bezier) {
            // Each click fixes a point; the last point follows the mouse.
            if (m_toolPoints.isEmpty())
                m_toolPoints = {point, point};
            else {
                // After a click at A the list is A A; moving to B makes it A B, and the click
                // there A B B, whose last point moves on.
                m_toolPoints.last() = point;
                m_toolPoints.append(point);
            }
        } else {
            // Freehand starts with one point and toolMove() adds the rest; a release without a
            // move leaves too few points and creates nothing.
            m_toolPoints = {point};
            m_toolDragging = true;
        }
    } else if (m_tool == EditTool::Link) {
        m_linkFrom = m_page.objectAt(scenePoint, hitTolerance(), m_showHidden);
        if (m_linkFrom != kNoObject) {
            const QPointF from = m_page.find(m_linkFrom)->bounds().center();
            m_toolPoints = {from, scenePoint};
            m_toolDragging = true;
        }
    } else if (m_tool == EditTool::Zoom) {
        // An empty m_displaySize stands for the page's own pixel size. From 1000 x 590 a click
        // goes to 2000 x 1180, and one with Shift to 500 x 295.
        const QSizeF now = m_displaySize.isEmpty() ? m_page.pixelSize() : m_displaySize;
        const double factor = event->modifiers() & Qt::ShiftModifier ? 0.5 : 2.0;
        setDisplaySize(now * factor);
        emit displaySizeChanged();
    } else if (m_tool == EditTool::Image) {
        drawFigureBuffer(pixel);
    } else if (m_tool == EditTool::Rotate) {
        const int hit = m_page.objectAt(scenePoint, hitTolerance(), m_showHidden);
        if (hit != kNoObject) {
            // Pressing on a selected object keeps the selection, so that all of it turns; pressing
            // on another one selects that alone.
            if (!m_selection.contains(hit))
                setSelection({hit});
            m_current = hit;
            // For this tool the single point is the last pointer position, not part of a figure.
            m_toolPoints = {scenePoint};
            m_toolDragging = true;
        }
    }
    viewport()->update();
    return true;
}

bool DrawingControl::toolMove(QMouseEvent* event)
{
    if (m_mode != DrawingMode::Edit || m_tool == EditTool::Select || m_tool == EditTool::Show)
        return false;
    const QPointF scenePoint = mapToScene(event->position().toPoint());
    const QPointF point = snapped(scenePoint);
    const QPoint pixel = eventPixel(scenePoint);
    emit activity(pixel.x(), pixel.y());
    if (m_toolPoints.isEmpty())
        return true;
    if (m_tool == EditTool::Rotate) {
        if (!m_toolDragging)
            return true;
        DrawingObject* object = m_page.find(m_current);
        if (!object)
            return true;
        const QPointF centre = object->bounds().center();
        // The angle runs from the new direction to the old one, counter-clockwise, so a clockwise
        // move on the screen gives a positive turn: from right of the centre to straight below it
        // is 90. A small turn the other way, say 10 degrees, comes out as 350.
        const double turn = QLineF(centre, scenePoint).angleTo(QLineF(centre, m_toolPoints.front()));
        // Keeps the next turn relative to this move; without it the whole drag would be added
        // again each time.
        m_toolPoints.front() = scenePoint;
        for (int id : std::as_const(m_selection)) {
            if (DrawingObject* selected = m_page.find(id)) {
                // The remainder brings the sum back below a full circle: 30 plus a turn of 350 is
                // 380, stored as 20.
                const double angle =
                    std::fmod(selected->property(ObjectProperty::Rotation).toDouble() + turn, 360.0);
                selected->setProperty(ObjectProperty::Rotation, angle, Write::Saved);
                refreshObject(id);
            }
        }
        // Lets the release call markChanged() once for the whole drag, and not at all when nothing
        // turned.
        m_dragMoved = true;
    } else if (isPointTool(m_tool) && m_toolDragging) {
        // Freehand: every move adds a point.
        if (m_toolPoints.last() != point)
            m_toolPoints.append(point);
    } else {
        m_toolPoints.last() = m_tool == EditTool::Link ? scenePoint : point;
    }
    viewport()->update();
    return true;
}

bool DrawingControl::toolRelease(QMouseEvent* event)
{
    if (m_mode != DrawingMode::Edit || m_tool == EditTool::Select || m_tool == EditTool::Show)
        return false;
    // Also lets the releases between the clicks of a point figure pass without ending it.
    if (event->button() != Qt::LeftButton || !m_toolDragging)
        return true;
    m_toolDragging = false;
    const QPointF scenePoint = mapToScene(event->position().toPoint());
    if (m_tool == EditTool::Rotate) {
        m_toolPoints.clear();
        if (m_dragMoved)
            markChanged();
        m_dragMoved = false;
        return true;
    }
    if (m_tool == EditTool::Link) {
        // A link needs a second, different object under the pointer; otherwise the drag ends
        // without creating anything.
        const int to = m_page.objectAt(scenePoint, hitTolerance(), m_showHidden);
        const int from = m_linkFrom;
        m_linkFrom = kNoObject;
        m_toolPoints.clear();
        viewport()->update();
        if (from != kNoObject && to != kNoObject && to != from)
            createLink(from, to, false);
        return true;
    }
    // The figure ends where the last toolMove() put it; the release position is not read for it.
    finishToolObject();
    return true;
}

bool DrawingControl::toolDoubleClick(QMouseEvent* event)
{
    if (m_mode != DrawingMode::Edit || m_tool == EditTool::Select || m_tool == EditTool::Show)
        return false;
    if (event->button() == Qt::LeftButton && isPointTool(m_tool) && !m_toolDragging) {
        // The press of the double click fixed a point where the last one already was.
        while (m_toolPoints.size() > 1 && m_toolPoints.last() == m_toolPoints[m_toolPoints.size() - 2])
            m_toolPoints.removeLast();
        // Clicks at A and B leave A B B, trimmed to A B before it gets here. If only one point
        // remains, finishToolObject() drops the figure.
        finishToolObject();
    }
    return true;
}

// Turns the collected points into an object. The kind comes from m_tool as it is now, so the tool
// must still be the one that collected them. The points are taken out first, so the outline is
// gone whatever follows.
void DrawingControl::finishToolObject()
{
    QVector<QPointF> points = m_toolPoints;
    m_toolPoints.clear();
    viewport()->update();
    if (points.size() < 2)
        return;
    const QPointF extent = QPointF(drawingToPixelX(points.back().x()) - drawingToPixelX(points.front().x()),
                                   drawingToPixelY(points.back().y()) - drawingToPixelY(points.front().y()));
    if (const auto kind = twoPointKind(m_tool)) {
        // Both extents must be small for the drag to count as a click: 40 by 0 pixels is still a
        // line, 1 by 1 is nothing. Figures made of points skip this test.
        if (std::abs(extent.x()) < kMinimumDragPixels && std::abs(extent.y()) < kMinimumDragPixels)
            return;
        // A text is typed at once; drawing and typing it are one undo step.
        const bool text = *kind == ObjectKind::Text;
        // Must be set before addDrawn() so that creating the object is already held;
        // startTextEdit() sets it again and finishTextEdit() releases it.
        m_holdUndo = m_holdUndo || text;
        const int id = addDrawn(*kind, {points.front(), points.back()});
        if (text)
            startTextEdit(id, true);
        return;
    }
    addDrawn(m_tool == EditTool::Polygon  ? ObjectKind::Polygon
             : m_tool == EditTool::Bezier ? ObjectKind::Bezier
                                          : ObjectKind::Polyline,
             points);
}

int DrawingControl::createLink(int from, int to, bool segmented)
{
    DrawingObject* start = m_page.find(from);
    DrawingObject* end = m_page.find(to);
    if (!start || !end || from == to)
        return kNoObject;
    const QPointF a = start->bounds().center();
    const QPointF b = end->bounds().center();
    QVector<QPointF> points{a, b};
    // A step halfway across: from (100, 100) to (300, 200) the path goes through (200, 100) and
    // (200, 200).
    if (segmented)
        points = {a, QPointF((a.x() + b.x()) / 2, a.y()), QPointF((a.x() + b.x()) / 2, b.y()), b};
    const int id = addDrawn(segmented ? ObjectKind::PolyLink : ObjectKind::Link, points);
    DrawingObject* link = m_page.find(id);
    // The link remembers its ends by id; markChanged() comes after both are written, so that the
    // change covers them.
    link->setProperty(ObjectProperty::LinkFrom, from, Write::Saved);
    link->setProperty(ObjectProperty::LinkTo, to, Write::Saved);
    markChanged();
    return id;
}

void DrawingControl::drawToolOutline(QPainter* painter) const
{
    if (m_toolPoints.size() < 2 || m_tool == EditTool::Rotate)
        return;
    painter->save();
    QPen pen(QColor(0, 0, 255));
    // A cosmetic pen keeps its width in pixels at any zoom.
    pen.setCosmetic(true);
    pen.setStyle(Qt::DotLine);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // A drag may go up or to the left, so the corners are put in order first.
    const QRectF box = QRectF(m_toolPoints.front(), m_toolPoints.back()).normalized();
    switch (m_tool) {
    case EditTool::Ellipse:
    case EditTool::Arc:
    case EditTool::Pie:
    case EditTool::Chord:
        // Arcs, pies and chords are outlined as the full ellipse while being dragged.
        painter->drawEllipse(box);
        break;
    case EditTool::Rectangle:
    case EditTool::RoundRectangle:
    case EditTool::Text:
        painter->drawRect(box);
        break;
    case EditTool::Bezier:
        painter->drawPath(BezierPath(m_toolPoints));
        break;
    default:
        // Lines, links and point figures show their points joined in order; a polygon is not
        // closed yet.
        painter->drawPolyline(QPolygonF(m_toolPoints));
        break;
    }
    painter->restore();
}
