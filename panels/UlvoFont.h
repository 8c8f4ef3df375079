#pragma once

#include <QFont>
#include <QString>
#include <array>

// The terminal font as "Ulvo.stp" keeps it: the 13 numbers of a logical font (height, width,
// escapement, orientation, weight, italic, underline, strike-out, character set, output
// precision, clipping precision, quality, pitch and family) and a face name.
class UlvoFont
{
public:
    using Numbers = std::array<int, 13>;
    enum Index { Height, Width, Escapement, Orientation, Weight, Italic, Underline, StrikeOut,
                 CharSet, OutPrecision, ClipPrecision, Quality, PitchAndFamily };

    static QFont ToFont(const Numbers& numbers, const QString& face);
    // The font's own values replace the numbers it sets; the others keep what they held.
    static void FromFont(const QFont& font, Numbers& numbers, QString& face);
};
