/*
 * Converts between packed COLORREF values and Qt colours, and puts such a colour into one role of
 * a widget's palette.
 */
#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>

// Colours as the screens pass them: 0x00BBGGRR, with a marker for "the grid's default".
using COLORREF = std::uint32_t;

inline constexpr COLORREF CLR_DEFAULT = 0xFF000000u;

// Each part is cut to its low byte: RGB(255, 128, 0) gives 0x000080FF. The top byte stays 0, so no
// result equals CLR_DEFAULT.
constexpr COLORREF RGB(int red, int green, int blue)
{
    return COLORREF(red & 0xFF) | (COLORREF(green & 0xFF) << 8) | (COLORREF(blue & 0xFF) << 16);
}

inline QColor toQColor(COLORREF colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

inline COLORREF toColorRef(const QColor& colour)
{
    return RGB(colour.red(), colour.green(), colour.blue());
}

inline void setPaletteColour(QWidget& widget, QPalette::ColorRole role, COLORREF colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, toQColor(colour));
    widget.setPalette(palette);
}
