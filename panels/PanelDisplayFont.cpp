/*
 * Measures a font's real advances and rounds up to whole pixels, so callers can size display
 * fields from them.
 */
#include "panels/PanelDisplayFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <cmath>

QFont PanelDisplayFont::font()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
    return font;
}

int PanelDisplayFont::fieldWidth(const QFont& font, int characters)
{
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    // What a display line holds: printable ASCII and the degree sign.
    for (ushort c = 0x20; c < 0x7F; ++c)
        widest = qMax(widest, metrics.horizontalAdvance(QChar(c)));
    widest = qMax(widest, metrics.horizontalAdvance(QChar(0xB0)));
    // Rounding up comes after multiplying: 20 characters of 7.2 pixels take 144, not 160.
    return int(std::ceil(widest * characters));
}

int PanelDisplayFont::lineHeight(const QFont& font)
{
    return int(std::ceil(QFontMetricsF(font).height()));
}
