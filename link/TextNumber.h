#pragma once

#include <QStringView>

// Numbers read from cut-out pieces of controller and address texts, the way atoi and strtol
// read them: leading blanks skipped, an optional sign, then digits up to the first other
// character; no digits give 0. A cut beyond the end of a text is simply shorter.
class TextNumber
{
public:
    static int decimal(QStringView text);
    static int hexadecimal(QStringView text);
    // The decimal number in `count` characters from `start`, clipped to the text.
    static int decimalAt(QStringView text, qsizetype start, qsizetype count);
    static bool isDigit(QStringView text, qsizetype position);
    static bool isLetter(QStringView text, qsizetype position);

private:
    static int parse(QStringView text, int base);
};
