#pragma once

#include <QString>

namespace vexdraw {

// How a drawing is written, chosen by the last three letters of the file name.
enum class SaveKind
{
    Page,
    Bitmap,
    Icon,
    Jpeg,
    Png,
    Svg,
    // Metafiles, the CAD exchange format and GIF cannot be written here.
    Refused
};

struct SaveFormat
{
    SaveKind kind;
    // The format code: 10 the page format, 1 bitmap, 3 icon, 14 JPEG, 20 PNG, 0 refused, and
    // kSvgFormatCode, a code of our own.
    int code;
};

constexpr int kPageFormatCode = 10;
constexpr int kSvgFormatCode = 101;

SaveFormat SaveFormatFor(const QString& path);

// A name of four characters or more ending in GIF (any case) gets "bmp" for those three
// letters: an opened GIF picture is saved back as a bitmap.
QString MapGifName(const QString& path);

// The dialog filters: open and insert (with "All files" for File Open), a picture from a file,
// and save.
QString OpenFilter(bool withAllFiles);
QString PictureFilter();
QString SaveFilter();

} // namespace vexdraw
