#include "platform/Win1252.h"

#include <array>

namespace platform {
namespace {

// 0x80..0x9F; the five holes of the code page map to the C1 control of the same value, as
// Windows itself does when it converts them.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QChar fromWin1252(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80 && b <= 0x9F)
        return QChar(kHigh[b - 0x80]);
    return QChar(b);
}

char toWin1252(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == u)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

QString fromWin1252(const char* data, qsizetype size)
{
    QString out;
    out.reserve(size);
    for (qsizetype i = 0; i < size; ++i)
        out.append(fromWin1252(data[i]));
    return out;
}

QString fromWin1252(const QByteArray& bytes)
{
    return fromWin1252(bytes.constData(), bytes.size());
}

QByteArray toWin1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(toWin1252(c));
    return out;
}

} // namespace platform
