#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>
#include <variant>

// Kinds keep the editor's numbers, so files and callers agree on them.
enum class ObjectKind
{
    Group = 0,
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
    Bitmap = 11,
    Picture = 12,
    // A smooth cubic curve through its points.
    Bezier = 14,
    Link = 21,
    DimensionLine = 22,
    PolyLink = 23,
    // The polyfigures: regular figures drawn into their rectangle.
    Triangle = 30,
    Diamond = 31,
    Pentagon = 32,
    Star = 33,
    Hexagon = 34,
    Octagon = 35,
};

bool IsKnownObjectKind(int kind);
// Kinds drawn through their points as an open line.
inline bool IsLineLike(ObjectKind kind)
{
    return kind == ObjectKind::Line || kind == ObjectKind::Polyline || kind == ObjectKind::Link ||
           kind == ObjectKind::DimensionLine || kind == ObjectKind::PolyLink || kind == ObjectKind::Bezier;
}
inline bool IsPolyfigure(ObjectKind kind)
{
    return int(kind) >= int(ObjectKind::Triangle) && int(kind) <= int(ObjectKind::Octagon);
}

// Object ids: 10 and up; 0 is "no object".
constexpr int kNoObject = 0;
constexpr int kFirstObjectId = 10;

// A named field holds one typed value; the empty value is a field without a value.
using FieldValue = std::variant<std::monostate, QString, qint16, qint32, float>;

struct NamedField
{
    QString name;
    FieldValue value;
    bool operator==(const NamedField&) const = default;
};

// A live write is the refresh's: drawn and read back, never saved, dropped by a load, and it
// does not mark the page modified.
enum class Write
{
    Saved,
    Live
};

enum class DrawingMode
{
    Run,
    Edit
};

enum class LoadMode
{
    Replace,
    Merge,
    // A picture file added as a picture object (a page file merges as in Merge).
    Picture
};

enum class PictureFormat
{
    Png,
    Svg,
    Bmp,
    Jpeg,
    Icon
};

// Fill styles 0 to 8: solid, transparent, horizontal, vertical, upward and downward diagonal,
// cross, diagonal cross, pattern.
constexpr int kFillSolid = 0;
constexpr int kFillTransparent = 1;
constexpr int kFillPattern = 8;

// Line styles: solid, dash, dot, dash-dot, dash-dot-dot, none.
constexpr int kLineSolid = 0;
constexpr int kLineNone = 5;

// Text layout: one line or wrapped over lines.
constexpr int kTextOneLine = 0;
constexpr int kTextTwoLines = 2;

enum class TextAlignment
{
    Left = 0,
    Centre = 1,
    Right = 2
};

enum class MousePointer
{
    Default = 0,
    Hand = 7
};

// The properties an object carries; each has a default, so a page stores only what differs.
enum class ObjectProperty
{
    TextColor,
    TextLayout,
    Alignment,
    BackgroundOpaque,
    BackgroundColor,
    LineColor,
    LineStyle,
    LineWidth,
    FillStyle,
    FillColor,
    Visible,
    MousePointer,
    Rotation,
    Bold,
    Italic,
    Strikethrough,
    Underline,
    FontSize,
    FontName,
    // Added with the editor (page file version 2).
    DrawMode,
    ShadowStyle,
    ShadowOffsetX,
    ShadowOffsetY,
    ShadowColor,
    HotSpotFlags,
    Url,
    ArcStart,
    ArcSweep,
    LinkFrom,
    LinkTo,
    LabelObject,
    // Where a link meets its objects: offsets from their centres (drawing units) and flags.
    LinkStartOffsetX,
    LinkStartOffsetY,
    LinkStartFlags,
    LinkEndOffsetX,
    LinkEndOffsetY,
    LinkEndFlags,
    // Points of the outline when a curved object becomes a polyline or polygon (0: the
    // control's own number).
    Resolution,
    // Font width in points (0: the font's own), and the vertical place of a text: 0 top,
    // 1 middle, 2 bottom.
    FontWidth,
    VerticalAlignment,
};

// Draw modes 1 to 16 are the binary raster operations, 13 copying the pen.
constexpr int kDrawModeBlack = 1;
constexpr int kDrawModeCopyPen = 13;
constexpr int kDrawModeWhite = 16;
