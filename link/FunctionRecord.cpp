/*
 * Gives the nine strings of a request record an index, so that code can walk them by number and
 * label them.
 */
#include "link/FunctionRecord.h"

#include <array>

namespace {

constexpr std::array<const char*, FunctionRecord::FieldCount> kNames = {
    "FUNCTIE", "OMSCH", "INV_3", "INV_4", "ING_3", "ING_4", "KOP_L", "KOP_R", "TEKST"};

} // namespace

QString& FunctionRecord::field(int index)
{
    switch (index) {
    case 0: return FUNCTIE;
    case 1: return OMSCH;
    case 2: return INV_3;
    case 3: return INV_4;
    case 4: return ING_3;
    case 5: return ING_4;
    case 6: return KOP_L;
    case 7: return KOP_R;
    // Any index outside 0 to 7, negative ones too, lands on TEKST, whereas fieldName returns an
    // empty string outside 0 to 8.
    default: return TEKST;
    }
}

const QString& FunctionRecord::field(int index) const
{
    return const_cast<FunctionRecord*>(this)->field(index);
}

QString FunctionRecord::fieldName(int index)
{
    if (index < 0 || index >= FieldCount)
        return QString();
    return QString::fromLatin1(kNames[static_cast<std::size_t>(index)]);
}
