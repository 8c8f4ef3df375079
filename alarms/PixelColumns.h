#pragma once

#include <QList>
#include <QPointF>

// The points of a line that a drawing of it at a given width can show: for each pixel column
// the first, the lowest, the highest and the last point that fall in it, in their order, and
// the neighbours of the lowest and the highest. A line through them covers the same pixels as
// the line through every point, so a graph of many more points than pixels draws in the time
// of its width.
namespace PixelColumns {

// points sorted by x; the x range [from, to] is drawn over width pixels starting at left.
QList<QPointF> Thin(const QList<QPointF>& points, double from, double to, double left, double width);

} // namespace PixelColumns
