#pragma once

#include "drawing/DrawingTypes.h"

#include <QPolygonF>
#include <QRectF>

// The corners of a polyfigure (triangle to octagon) inside its rectangle; empty for any other
// kind.
QPolygonF PolyfigurePolygon(ObjectKind kind, const QRectF& rect);
