#include "alarms/PixelColumns.h"

#include <cmath>

namespace PixelColumns {

QList<QPointF> Thin(const QList<QPointF>& points, double from, double to, double left, double width)
{
    if (points.size() <= 4 || !(to > from) || !(width > 0) || points.size() < 4 * width)
        return points;
    const double scale = width / (to - from);
    QList<QPointF> out;
    out.reserve(qsizetype(4 * width) + 8);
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
        out.append(points[first]);
        const qsizetype a = std::min(low, high);
        const qsizetype b = std::max(low, high);
        if (a != first && a != last)
            out.append(points[a]);
        if (b != first && b != last && b != a)
            out.append(points[b]);
        if (last != first)
            out.append(points[last]);
        first = last + 1;
    }
    return out;
}

} // namespace PixelColumns
