#pragma once

#include <QPointF>
#include <QRectF>
#include <QtGlobal>
#include <algorithm>
#include <cmath>

// What the control can hold and make. A page file with a number outside these is refused, and
// the control keeps what it is given inside them, so a page it saves it can open again.
namespace DrawingLimits {

// Any coordinate of the drawing, in drawing units, either sign.
constexpr double kMaxCoordinate = 1e9;
// A side of the page in pixels.
constexpr double kMaxPixelSide = 100000;
// Page files (also what a save would write) up to this many bytes.
constexpr qint64 kMaxPageBytes = 64 * 1024 * 1024;
// Memory of all pictures of one page together, decoded, in megabytes.
constexpr qint64 kMaxPagePicturesMb = 512;
// Memory of a picture made of the page (export, print), in megabytes.
constexpr qint64 kMaxRenderMb = 256;
// Undo steps kept; the oldest go first.
constexpr int kUndoSteps = 200;

// Whether every corner of the area lies within the coordinates.
inline bool Inside(const QRectF& area)
{
    return std::abs(area.left()) <= kMaxCoordinate && std::abs(area.right()) <= kMaxCoordinate &&
           std::abs(area.top()) <= kMaxCoordinate && std::abs(area.bottom()) <= kMaxCoordinate;
}

inline QPointF ClampPoint(const QPointF& point)
{
    return {std::clamp(point.x(), -kMaxCoordinate, kMaxCoordinate),
            std::clamp(point.y(), -kMaxCoordinate, kMaxCoordinate)};
}

// How far the area has to move to lie within the coordinates; none along a side it is too
// large for.
inline QPointF ShiftInside(const QRectF& area)
{
    const auto along = [](double low, double high) {
        if (high - low > 2 * kMaxCoordinate)
            return 0.0;
        if (low < -kMaxCoordinate)
            return -kMaxCoordinate - low;
        if (high > kMaxCoordinate)
            return kMaxCoordinate - high;
        return 0.0;
    };
    return {along(area.left(), area.right()), along(area.top(), area.bottom())};
}

// Whether a picture of the size (32 bits a pixel) stays within the megabytes.
inline bool FitsMegabytes(double width, double height, qint64 megabytes)
{
    return width > 0 && height > 0 && width * height * 4 <= double(megabytes) * 1024 * 1024;
}

} // namespace DrawingLimits
