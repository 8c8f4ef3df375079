#pragma once

#include <QtGlobal>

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

// Whether a picture of the size (32 bits a pixel) stays within the megabytes.
inline bool FitsMegabytes(double width, double height, qint64 megabytes)
{
    return width > 0 && height > 0 && width * height * 4 <= double(megabytes) * 1024 * 1024;
}

} // namespace DrawingLimits
