#pragma once

#include <QString>

#include <array>

// A function address: the text "KL:00:00" (group mnemonic, subgroup, number), or with a
// two-digit subsystem in front "03KL:00:00", and its four-byte wire form (subsystem, group
// index in the model's group table, subgroup, number).
class FunctionAddress
{
public:
    using Wire = std::array<quint8, 4>;

    // An address of one of the two forms, the group two characters (a letter first, "I0" on
    // the small models); anything else names no function and is never sent.
    static bool IsReadable(const QString& address);
    // False for an address that is not readable or whose group the model's table lacks: such
    // an address has no wire form and must not be sent as another function.
    static bool EncodeAddress(const QString& address, Wire* out, const QString& model);
    // Always the ten-character form; false for a group index the model's table lacks.
    static bool DecodeAddress(const Wire& in, QString* out, const QString& model);

    // The ten-character form of a text address: its first 10 characters when it starts with
    // two digits, else "00" and its first 8 characters.
    static QString withSubsystem(const QString& address);
    // The subsystem number in the first two characters, or 0 when they are not digits.
    static int subsystemOf(const QString& address);
};
