#pragma once

#include <QRectF>
#include <QSize>
#include <QtGlobal>

// What a write or an action applies to.
enum class ObjectTarget
{
    All = 1,
    Selection = 2,
    // The selection, or with none selected the defaults of new objects.
    SelectionOrDefaults = 3,
    // The defaults of objects still to be drawn.
    NewObjects = 4,
    Print = 5
};

enum class ObjectAction
{
    Group = 0,
    Ungroup = 1,
    ToBack = 2,
    ToFront = 3,
    OneDown = 4,
    OneUp = 5,
    FlipHorizontal = 6,
    FlipVertical = 7,
    RotateLeft = 8,
    RotateRight = 9,
    CopyToFigureBuffer = 11
};

// The modes of the control by their numbers: 0 shows the page as the schematics do, 11 selects
// and edits, the others draw with the mouse.
enum class EditTool
{
    Show = 0,
    Line = 1,
    Rectangle = 2,
    RoundRectangle = 3,
    Ellipse = 4,
    Arc = 5,
    Pie = 6,
    Chord = 7,
    Polyline = 8,
    Polygon = 9,
    Text = 10,
    Select = 11,
    Image = 12,
    Rotate = 13,
    Bezier = 14,
    DimensionLine = 22,
    Link = 23,
    Zoom = 24
};

bool IsEditTool(int mode);

// Edit flags: points of polylines by clicks (else freehand), and objects moved as outlines.
constexpr quint32 kEditPointsByClicks = 0x800;
constexpr quint32 kEditOutlineMoving = 0x8;

enum class SizeMode
{
    Display = 0,
    Fit = 2
};

// How a picture is made of the page: the part of the drawing (empty: all of it), the size in
// pixels (0: the page's), the JPEG quality and the output option bits (kept as written).
struct ExportSettings
{
    QRectF area;
    QSize size;
    int jpegQuality = 25;
    quint32 outputOptions = 0;
};
