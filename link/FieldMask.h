#pragma once

#include <QtGlobal>

// The flags byte of a request: bit n selects member n of FunctionRecord. For the subsystem
// select (15) and the historical alarm commands (10, 11) the byte carries a subsystem number,
// for the console trend pages (52 to 54) a trend-logger number.
class FieldMask
{
public:
    enum Bit : quint8 {
        Echo = 0x01, // FUNCTIE; on a reply the address echo
        Omsch = 0x02,
        Inv3 = 0x04,
        Inv4 = 0x08,
        Ing3 = 0x10,
        Ing4 = 0x20,
        KopL = 0x40,
        KopR = 0x80,
    };

    static constexpr quint8 bit(int field) { return static_cast<quint8>(1u << field); }
    static constexpr bool has(int mask, int field) { return (mask & bit(field)) != 0; }
    // The lowest bit that is not set, or 0 when all eight are.
    static quint8 lowestClearBit(quint8 mask);
};
