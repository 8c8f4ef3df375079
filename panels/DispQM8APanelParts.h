#pragma once

// What the source files of the large-family panel share: masks, fixed texts and the address
// helpers of the display lines.
#include "link/FieldMask.h"

#include <QString>

namespace qm8a {

inline constexpr quint8 kMaskValues = FieldMask::Inv3 | FieldMask::Inv4; // 12
inline constexpr quint8 kMaskFunction =
    FieldMask::Omsch | kMaskValues | FieldMask::KopL | FieldMask::KopR; // 206
inline constexpr quint8 kMaskInputs =
    FieldMask::Omsch | FieldMask::Ing3 | FieldMask::Ing4 | FieldMask::KopL | FieldMask::KopR; // 242
inline constexpr int kConsole = 2;

// Line-key labels and texts compared with them.
inline constexpr unsigned kSubsys = 63216;
inline constexpr unsigned kLokaal = 63238;
inline constexpr unsigned kGroepen = 63295;
inline constexpr unsigned kSysteem = 63299;
inline constexpr unsigned kSubsysteem = 63233;
inline constexpr unsigned kClear500 = 63300;
inline constexpr unsigned kClearOld = 63239;
inline constexpr unsigned kBlokkeer = 63218;
inline constexpr unsigned kDeblokkr = 63219;
inline constexpr unsigned kDoorstap = 63230;
inline constexpr unsigned kVolgende = 63211;
inline constexpr unsigned kVorige = 63212;
inline constexpr unsigned kK9K16 = 63213;
inline constexpr unsigned kK1K8 = 63214;
inline constexpr unsigned kTrendData = 63215;

inline const QString kHomeAddress = QStringLiteral("KL:00:00");
inline const QString kAlarmFunction = QStringLiteral("AL:00:00");
inline const QString kCursorMark = QStringLiteral("_         ");

inline bool twoDigits(const QString& text)
{
    return text.size() >= 2 && text.at(0).isDigit() && text.at(1).isDigit()
           && text.at(0).unicode() < 128 && text.at(1).unicode() < 128;
}

inline QString numbered(int subsystem) { return QString::asprintf("%02d", subsystem); }

// The eight-character address of a reply's FUNCTIE.
inline QString plainAddress(const QString& address)
{
    return address.size() >= 10 && twoDigits(address) ? address.mid(2, 8) : address.left(8);
}

} // namespace qm8a
