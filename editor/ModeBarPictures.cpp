/*
 * Turns a command id into an icon. For the two zoom ids the desktop theme is asked first;
 * otherwise the id is looked up in a table of drawing functions, and drawn() runs the one found on
 * transparent pixmaps of two sizes. The table is built once and kept, but the icon is painted anew
 * at each call.
 */
#include "editor/ModeBarPictures.h"

#include "platform/IconTheme.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

// The side of the grid in which the drawing functions place their points, and of the smaller
// pixmap in pixels.
constexpr int kSize = 24;
constexpr unsigned kZoomIn = 32773;
constexpr unsigned kZoomOut = 32774;

QIcon drawn(const std::function<void(QPainter&)>& draw)
{
    QIcon icon;
    // Gives pixmaps of 24 and 48 pixels, so that the icon has a sharp picture for dense screens
    // too.
    for (int scale : {1, 2}) {
        QPixmap pixmap(kSize * scale, kSize * scale);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Lets one drawing function serve both sizes: at scale 2 the point (12, 12) lands on pixel
        // (24, 24) and the 1.6 pen becomes 3.2 pixels wide.
        p.scale(scale, scale);
        p.setPen(QPen(QColor(40, 40, 40), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        draw(p);
        // Painting has to end before the pixmap is copied into the icon, as a pixmap must not be
        // copied while a painter is active on it.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Draws two strokes of length 5 from the tip, each turned 30 degrees from the line back to the
// second point. That point gives only the direction, so it must differ from the tip. With tip (3,
// 12) and from (21, 12) the strokes end near (7.3, 9.5) and (7.3, 14.5).
void arrowHead(QPainter& p, QPointF tip, QPointF from)
{
    const QLineF back(tip, from);
    QLineF a = back;
    a.setLength(5);
    a.setAngle(back.angle() + 30);
    QLineF b = back;
    b.setLength(5);
    b.setAngle(back.angle() - 30);
    p.drawLine(a);
    p.drawLine(b);
}

void magnifier(QPainter& p, bool plus)
{
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    // This bar is the minus sign, and the plus sign only adds the upright one.
    p.drawLine(QPointF(7, 10), QPointF(13, 10));
    if (plus)
        p.drawLine(QPointF(10, 7), QPointF(10, 13));
}

const QHash<unsigned, std::function<void(QPainter&)>>& drawings()
{
    // A function may leave the pen or brush changed, because drawn() makes a new painter for each
    // pixmap.
    static const QHash<unsigned, std::function<void(QPainter&)>> all = {
        {850, [](QPainter& p) { // Toon: an eye
             QPainterPath eye;
             eye.moveTo(2, 12);
             eye.quadTo(12, 2, 22, 12);
             eye.quadTo(12, 22, 2, 12);
             p.drawPath(eye);
             // Set after the outline is drawn, so that only the pupil is filled.
             p.setBrush(QColor(40, 40, 40));
             p.drawEllipse(QPointF(12, 12), 3, 3);
         }},
        {861, [](QPainter& p) { // Selecteer: the pointer
             p.setBrush(Qt::white);
             p.drawPolygon(QPolygonF({{6, 3}, {6, 19}, {10, 15}, {13, 21}, {15, 20}, {12, 14}, {18, 14}}));
         }},
        {863, [](QPainter& p) { // Roteren: a turning arrow
             // Qt counts arc angles in sixteenths of a degree, counterclockwise from three
             // o'clock. The arc starts at the top and runs 270 degrees, which leaves the upper
             // right quarter open.
             p.drawArc(QRectF(4, 4, 16, 16), 90 * 16, 270 * 16);
             arrowHead(p, {12, 4}, {7, 6});
         }},
        {864, [](QPainter& p) { // Bezier: a curve between two points with its handles
             QPainterPath curve(QPointF(3, 19));
             curve.cubicTo(6, 3, 18, 21, 21, 5);
             p.drawPath(curve);
             p.setPen(QPen(QColor(40, 40, 40), 1.0, Qt::DotLine));
             // The handles run from the end points of the curve to its two control points, the
             // first two points given to cubicTo.
             p.drawLine(QPointF(3, 19), QPointF(6, 3));
             p.drawLine(QPointF(21, 5), QPointF(18, 21));
         }},
        {867, [](QPainter& p) { // Zoom: the magnifier alone
             p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
             p.drawLine(QPointF(15, 15), QPointF(21, 21));
         }},
        {kZoomIn, [](QPainter& p) { magnifier(p, true); }},
        {kZoomOut, [](QPainter& p) { magnifier(p, false); }},
        {851, [](QPainter& p) { p.drawLine(QPointF(4, 20), QPointF(20, 4)); }},
        {865, [](QPainter& p) { // Dimension lijn: a measure between two base lines
             p.drawLine(QPointF(3, 6), QPointF(3, 18));
             p.drawLine(QPointF(21, 6), QPointF(21, 18));
             p.drawLine(QPointF(3, 12), QPointF(21, 12));
             // Each head takes the other end as its direction, so both point outwards at their
             // base lines.
             arrowHead(p, {3, 12}, {21, 12});
             arrowHead(p, {21, 12}, {3, 12});
         }},
        {852, [](QPainter& p) { p.drawRect(QRectF(3, 6, 18, 12)); }},
        {853, [](QPainter& p) { p.drawRoundedRect(QRectF(3, 6, 18, 12), 4, 4); }},
        {854, [](QPainter& p) { p.drawEllipse(QRectF(3, 6, 18, 12)); }},
        {855, [](QPainter& p) { p.drawArc(QRectF(3, 4, 18, 18), 20 * 16, 140 * 16); }},
        {856, [](QPainter& p) { p.drawPie(QRectF(3, 3, 18, 18), 30 * 16, 240 * 16); }},
        {857, [](QPainter& p) { p.drawChord(QRectF(3, 3, 18, 18), 30 * 16, 240 * 16); }},
        {858, [](QPainter& p) { p.drawPolyline(QPolygonF({{3, 19}, {8, 6}, {14, 16}, {21, 5}})); }},
        {880, [](QPainter& p) { // Freehand: a line drawn by hand
             QPainterPath path(QPointF(3, 16));
             path.cubicTo(7, 2, 10, 22, 14, 10);
             path.cubicTo(16, 5, 19, 8, 21, 12);
             p.drawPath(path);
         }},
        {859, [](QPainter& p) { p.drawPolygon(QPolygonF({{4, 18}, {7, 5}, {15, 9}, {20, 4}, {19, 19}})); }},
        {881, [](QPainter& p) { // FreehandPolygon: a closed shape drawn by hand
             QPainterPath path(QPointF(5, 14));
             path.cubicTo(3, 4, 12, 2, 15, 7);
             path.cubicTo(22, 6, 22, 18, 14, 19);
             // Ends at the starting point (5, 14), which closes the outline.
             path.cubicTo(9, 21, 6, 19, 5, 14);
             p.drawPath(path);
         }},
        {860, [](QPainter& p) { // Tekst: the letter T
             p.setPen(QPen(QColor(40, 40, 40), 2.4, Qt::SolidLine, Qt::FlatCap));
             p.drawLine(QPointF(5, 5), QPointF(19, 5));
             p.drawLine(QPointF(12, 5), QPointF(12, 20));
         }},
        {862, [](QPainter& p) { // Image: a picture of hills and a sun
             p.drawRect(QRectF(3, 5, 18, 14));
             p.drawPolyline(QPolygonF({{3, 17}, {9, 10}, {13, 14}, {16, 11}, {21, 16}}));
             p.drawEllipse(QPointF(16, 8.5), 1.5, 1.5);
         }},
        {866, [](QPainter& p) { // Link: two links of a chain
             p.drawRoundedRect(QRectF(2, 9, 12, 7), 3.5, 3.5);
             // Overlaps the first link between x 10 and 14.
             p.drawRoundedRect(QRectF(10, 8, 12, 7), 3.5, 3.5);
         }},
    };
    return all;
}

} // namespace

QIcon ModeBarPictures::icon(unsigned commandId)
{
    if (commandId == kZoomIn || commandId == kZoomOut) {
        const QIcon themed = platform::IconTheme::icon(commandId == kZoomIn ? QStringLiteral("zoom-in")
                                                                              : QStringLiteral("zoom-out"));
        // A theme without this icon falls through to the drawing in the table.
        if (!themed.isNull())
            return themed;
    }
    const auto it = drawings().constFind(commandId);
    return it == drawings().cend() ? QIcon() : drawn(*it);
}
