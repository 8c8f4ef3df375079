#pragma once

#include "link/FunctionRecord.h"

#include <QString>

#include <array>

// The framed binary protocol of the controllers, without the line: a frame is E0 E1 E2, LEN
// (payload length + 2), the payload and a CRC-16 over LEN and the payload, high byte first.
class FrameCodec
{
public:
    static constexpr int FrameBufferSize = 240;
    static constexpr int MaxPayload = 80;
    // Ids of the requests the codec refuses to build.
    static constexpr unsigned CommandIsZero = 63008;
    static constexpr unsigned UnknownGroup = 63960;
    static constexpr unsigned PayloadTooLong = 63961;
    static constexpr unsigned UnreadableAddress = 63967;

    using Payload = std::array<quint8, MaxPayload>;
    using ShortFrame = std::array<quint8, 5>;
    static constexpr ShortFrame Acknowledge = {0xE0, 0xE1, 0xE2, 0x01, 0x06};
    static constexpr ShortFrame Reject = {0xE0, 0xE1, 0xE2, 0x01, 0x15};

    // The Modbus CRC-16 (start FFFF, reflected polynomial A001), also stored into `out` high
    // byte first. A count of 0 or less counts as 1.
    static quint16 Crc16(const quint8* data, int count, quint8 out[2]);

    // The request payload of a command: command code, field mask, then the function address
    // (one character of command data, or the four-byte wire form) and, except for a read, the
    // texts of the masked fields. `mask` comes back as the mask the payload carries: a bit
    // whose text is left out (an empty input function, a value word that cannot be written)
    // is cleared. A write (command 1) stores the normalised values into the record. False,
    // with `messageId` set, for command 0, an address whose group the model lacks, and texts
    // that do not fit the 80-byte payload.
    static bool BuildPayload(quint8 command, quint8* mask, FunctionRecord& record,
                             Payload* payload, quint8* length, const QString& model,
                             unsigned* messageId);

    // Frames a payload into `frame` and returns the frame length (LEN + 4), or 0 for a
    // payload that is too long.
    static int BuildFrame(const quint8* payload, int length,
                          std::array<quint8, FrameBufferSize>* frame);

    // The value as the controller takes it: a decimal comma becomes a point, a function
    // address is upper-cased and cut to eight characters, a value word becomes its code.
    // False for a word that cannot be written; `out` then holds the trimmed value.
    static bool EncodeValueText(const QString& value, QString* out, const QString& model);

    static bool isShortFrame(const quint8* bytes, int count, const ShortFrame& frame);
};
