/*
 * Reads decimal and hexadecimal numbers out of text and tests single characters by position. Both
 * number readers hand their text to one parser with the base as the only difference, so blanks,
 * sign and range behave alike in both. Nothing is kept between calls and no failure is reported.
 */
#include "link/TextNumber.h"

#include <limits>

int TextNumber::parse(QStringView text, int base)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Stays -1 for a character that is no digit in this base. In hexadecimal "0x1F" therefore
        // gives 0, because the x ends the number.
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        value = value * base + digit;
        // Clamping at every digit keeps the next multiplication far inside long long, however long
        // the text is. "-2147483648" comes back as -2147483647.
        if (value > std::numeric_limits<int>::max())
            value = std::numeric_limits<int>::max();
    }
    return static_cast<int>(negative ? -value : value);
}

int TextNumber::decimal(QStringView text)
{
    return parse(text, 10);
}

int TextNumber::hexadecimal(QStringView text)
{
    return parse(text, 16);
}

int TextNumber::decimalAt(QStringView text, qsizetype start, qsizetype count)
{
    if (start >= text.size())
        return 0;
    return decimal(text.mid(start, count));
}

bool TextNumber::isDigit(QStringView text, qsizetype position)
{
    return position >= 0 && position < text.size() && text[position] >= '0' &&
           text[position] <= '9';
}

bool TextNumber::isLetter(QStringView text, qsizetype position)
{
    if (position < 0 || position >= text.size())
        return false;
    const char16_t c = text[position].unicode();
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
