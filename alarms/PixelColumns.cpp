/*
 * Cuts a line of many points down to the few that a drawing can show. One pass takes the run of
 * points in each pixel column and copies those kept in order.
 */
#include "alarms/PixelColumns.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace PixelColumns {

QList<QPointF> Thin(const QList<QPointF>& points, double from, double to, double left, double width)
{
    // A column gives at most eight points, so shorter lists gain little: at a width of 100, up to
    // 799 points come back unchanged.
    if (points.size() <= 4 || !(to > from) || !(width > 0) || points.size() < 8 * width)
        return points;
    const double scale = width / (to - from);
    QList<QPointF> out;
    out.reserve(qsizetype(8 * width) + 8);
    qsizetype first = 0;
    while (first < points.size()) {
        const double column = std::floor(left + (points[first].x() - from) * scale);
        qsizetype low = first;
        qsizetype high = first;
        qsizetype last = first;
        while (last + 1 < points.size() && std::floor(left + (points[last + 1].x() - from) * scale) == column) {
            ++last;
            if (points[last].y() < points[low].y())
                low = last;
            if (points[last].y() > points[high].y())
                high = last;
        }
        // The steep lines into and out of a column's extremes keep their slope: their points'
        // neighbours stay too.
        qsizetype kept[] = {first, low - 1, low, low + 1, high - 1, high, high + 1, last};
        // A neighbour can fall outside the column, as low - 1 does when the first point is the
        // lowest, and indexes can coincide. Sorting keeps the points' order and puts equal indexes
        // together for the loop to skip.
        std::sort(std::begin(kept), std::end(kept));
        qsizetype previous = -1;
        for (qsizetype i : kept) {
            if (i < first || i > last || i == previous)
                continue;
            out.append(points[i]);
            previous = i;
        }
        first = last + 1;
    }
    return out;
}

} // namespace PixelColumns
