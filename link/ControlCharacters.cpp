/*
 * Scans text for control characters and stops at the first one found; empty text has none.
 */
#include "link/ControlCharacters.h"

bool ControlCharacters::any(const QByteArray& text)
{
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            return true;
    }
    return false;
}

bool ControlCharacters::any(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}
