#pragma once

#include <QLineF>
#include <QPen>
#include <QRectF>
#include <QTransform>
#include <vector>

class QPainter;

// Runs of line segments drawn in their order. Into an image the columns are shared out over
// several threads, each drawing its strip with a painter of its own; the pixels are those one
// painter gives, as every strip draws the segments that reach it with the same state, on a
// device of the same size, and keeps only its own columns.
namespace LineStrips {

struct Run
{
    QPen pen;
    const QLineF* segments = nullptr;
    qsizetype count = 0;
    bool ascending = false; // the segments' starts, and their ends, go from left to right
};

// The clip the painter was given before the runs: clip at the world transform at.
struct Clip
{
    QTransform at;
    QRectF rect;
};

// Draws runs with painter's pen state replaced by each run's pen; clip must be the painter's
// clip. Small drawings and devices other than an image are drawn by painter itself.
void Draw(QPainter& painter, const Clip& clip, const std::vector<Run>& runs);

} // namespace LineStrips
