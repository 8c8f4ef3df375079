/*
 * Tests the bits upward from 0, so 0x07 gives 0x08.
 */
#include "link/FieldMask.h"

quint8 FieldMask::lowestClearBit(quint8 mask)
{
    for (int field = 0; field < 8; ++field) {
        if (!has(mask, field))
            return bit(field);
    }
    return 0;
}
