/*
 * Translates between the 13 stored numbers with a face name and a QFont, in both directions.
 * ToFont treats the numbers as untrusted and bounds size and weight, while FromFont writes sizes
 * as negative character heights. A font that went through FromFont therefore comes back from
 * ToFont with the same pixel size, as long as it lies within 1 to 683.
 */
#include "panels/UlvoFont.h"

#include "platform/SaturatedProduct.h"

#include <QtMath>

namespace {
constexpr int kFixedPitch = 1;
constexpr int kVariablePitch = 2;
constexpr int kPitchMask = 0x03;
constexpr int kFamilyMask = 0xF0;
constexpr int kRoman = 0x10;
constexpr int kSwiss = 0x20;
constexpr int kModern = 0x30;
constexpr int kScript = 0x40;
constexpr int kDecorative = 0x50;
// Logical font sizes are pixels of a 96-dpi screen.
constexpr double kPixelsPerPoint = 96.0 / 72.0;
// The font dialog offers 1 to 512 points.
constexpr int kLargestPixels = 683;
} // namespace

QFont UlvoFont::ToFont(const Numbers& n, const QString& face)
{
    QFont font(face);
    const int height = n[Height];
    // A negative height is the character height, a positive one the cell height; 0 is the default.
    // "Ulvo.stp" may hold any number: it is read as the font dialog's range allows.
    if (height != 0) {
        // The saturating product keeps the smallest int from overflowing when its sign is turned.
        // Heights of -13 and 13 both give 13 pixels.
        const int pixels = height < 0 ? platform::SaturatedProduct(height, -1) : height;
        // The upper bound is 512 points converted: 512 * 96 / 72 = 682.67, rounded up to 683.
        font.setPixelSize(qBound(1, pixels, kLargestPixels));
    }
    // A weight of 0 or less leaves the font's own weight; larger ones are cut to 1000, the highest
    // that QFont accepts.
    if (n[Weight] > 0)
        font.setWeight(static_cast<QFont::Weight>(qBound(1, n[Weight], 1000)));
    font.setItalic((n[Italic] & 0xFF) != 0);
    font.setUnderline((n[Underline] & 0xFF) != 0);
    font.setStrikeOut((n[StrikeOut] & 0xFF) != 0);
    // Pitch sits in the two lowest bits and family in the high four. The default 49 is 0x31: fixed
    // pitch, and family 0x30, which becomes TypeWriter.
    const int pitchAndFamily = n[PitchAndFamily] & 0xFF;
    font.setFixedPitch((pitchAndFamily & kPitchMask) == kFixedPitch);
    switch (pitchAndFamily & kFamilyMask) {
    case kRoman:
        font.setStyleHint(QFont::Serif);
        break;
    case kSwiss:
        font.setStyleHint(QFont::SansSerif);
        break;
    case kModern:
        font.setStyleHint(QFont::TypeWriter);
        break;
    case kScript:
        font.setStyleHint(QFont::Cursive);
        break;
    case kDecorative:
        font.setStyleHint(QFont::Decorative);
        break;
    default:
        break;
    }
    return font;
}

void UlvoFont::FromFont(const QFont& font, Numbers& n, QString& face)
{
    face = font.family();
    // pixelSize() is -1 for a font set in points, so points are converted: 10 points give 13.33,
    // stored as -13. With neither size the old height stays.
    if (font.pixelSize() > 0)
        n[Height] = -font.pixelSize();
    else if (font.pointSizeF() > 0)
        n[Height] = -qRound(font.pointSizeF() * kPixelsPerPoint);
    n[Weight] = font.weight();
    n[Italic] = font.italic() ? 1 : 0;
    n[Underline] = font.underline() ? 1 : 0;
    n[StrikeOut] = font.strikeOut() ? 1 : 0;
    // The old family is the starting value, so a style hint outside the five cases does not erase
    // it.
    int family = n[PitchAndFamily] & kFamilyMask;
    switch (font.styleHint()) {
    case QFont::Serif:
        family = kRoman;
        break;
    case QFont::SansSerif:
        family = kSwiss;
        break;
    case QFont::TypeWriter:
        family = kModern;
        break;
    case QFont::Cursive:
        family = kScript;
        break;
    case QFont::Decorative:
        family = kDecorative;
        break;
    default:
        break;
    }
    n[PitchAndFamily] = family | (font.fixedPitch() ? kFixedPitch : kVariablePitch);
}
