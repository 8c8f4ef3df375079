#pragma once

#include "drawing/Connector.h"

#include <QPointF>

class QPainter;

// The connector shapes by number: 0 none, 1 rectangle, 2 diamond, 3 octagon, 4 ellipse, 5 open
// arrow, 6 stealth arrow, 7 filled arrow, 8 base line, 9 base line with arrow, 10 cross.
constexpr int kConnectorShapeCount = 11;
// Connector flags: half length, filled, pointing back along the line.
constexpr int kConnectorShort = 2;
constexpr int kConnectorFilled = 4;
constexpr int kConnectorInverted = 8;

// Draws the connector at `tip` of a line coming from `from`; sizes are pixels, drawn at
// unitsPerPixel drawing units each, with the painter's pen.
void DrawConnectorShape(QPainter& painter, const Connector& connector, const QPointF& from, const QPointF& tip,
                        double unitsPerPixel);
