#pragma once

// The century of a year that a controller shows in two digits: below 80 is 20yy, else 19yy.
class TwoDigitYear
{
public:
    static constexpr int kPivot = 80;
    static int Full(int twoDigits) { return twoDigits < kPivot ? 2000 + twoDigits : 1900 + twoDigits; }
};
