#pragma once

#include "link/FunctionAddress.h"

#include <array>

// The frame buffer of one reply. The header is checked before anything is stored, so a
// length that would run past the buffer (or leave no room for the CRC) is never taken in.
class ReplyFrame
{
public:
    static constexpr int BufferSize = 240;
    static constexpr int MaxLength = BufferSize - 4; // LEN of the longest reply that fits
    static constexpr int MinLength = 2;              // a reply carries at least its CRC
    static constexpr unsigned BadHeader = 63005;

    ReplyFrame();
    // Empties the buffer; a reply shorter than its parse expects then reads zeros.
    void clear();

    // Takes the four header bytes E0 E1 E2 LEN. False with BadHeader when they do not begin
    // the frame or LEN lies outside MinLength..MaxLength; the buffer is left empty then.
    bool acceptHeader(const quint8* header, int count, unsigned* messageId);
    // LEN of the accepted header, 0 before.
    int length() const { return m_length; }
    // Where the LEN bytes after the header (payload and CRC) are read to; room for length().
    quint8* body() { return m_buffer.data() + 4; }

    bool crcMatches() const;
    // LEN 4 with a second payload byte other than 0.
    bool isStatusReply() const;
    // The first payload byte signed, times 256, plus the second.
    int statusCode() const;
    // Whether an address echo names another function than the one asked for (group,
    // subgroup and number); a status reply or an empty echo never differs.
    bool echoDiffers(const FunctionAddress::Wire& requested) const;
    // The parse reads the CRC bytes as zeros.
    void clearCrc();

    quint8* payload() { return m_buffer.data() + 4; }
    static constexpr int PayloadCapacity = BufferSize - 4;
    const std::array<quint8, BufferSize>& buffer() const { return m_buffer; }

private:
    std::array<quint8, BufferSize> m_buffer{};
    int m_length = 0;
};
