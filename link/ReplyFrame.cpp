/*
 * Holds one reply as it comes off the line. acceptHeader has to succeed before the LEN bytes are
 * read in behind the header; crcMatches then checks them, and the status and echo tests look at
 * fixed places in the same buffer.
 */
#include "link/ReplyFrame.h"

#include "link/FrameCodec.h"

#include <algorithm>

ReplyFrame::ReplyFrame() = default;

void ReplyFrame::clear()
{
    m_buffer.fill(0);
    m_length = 0;
}

bool ReplyFrame::acceptHeader(const quint8* header, int count, unsigned* messageId)
{
    clear();
    if (count < 4 || header[0] != 0xE0 || header[1] != 0xE1 || header[2] != 0xE2 ||
        header[3] < MinLength || header[3] > MaxLength) {
        *messageId = BadHeader;
        return false;
    }
    std::copy(header, header + 4, m_buffer.begin());
    m_length = header[3];
    return true;
}

bool ReplyFrame::crcMatches() const
{
    if (m_length < MinLength)
        return false;
    quint8 crc[2];
    // The sum runs over LEN and the payload, not over E0 E1 E2. With LEN 4 it covers bytes 3 to 5
    // and is compared with bytes 6 and 7.
    FrameCodec::Crc16(m_buffer.data() + 3, m_length - 1, crc);
    return crc[0] == m_buffer[static_cast<std::size_t>(2 + m_length)] &&
           crc[1] == m_buffer[static_cast<std::size_t>(3 + m_length)];
}

bool ReplyFrame::isStatusReply() const
{
    return m_length == 4 && m_buffer[5] != 0;
}

int ReplyFrame::statusCode() const
{
    // Payload bytes FF FE give -1 * 256 + 254 = -2.
    return static_cast<qint8>(m_buffer[4]) * 256 + m_buffer[5];
}

bool ReplyFrame::echoDiffers(const FunctionAddress::Wire& requested) const
{
    if (m_length < MinLength || isStatusReply() || m_buffer[5] == 0)
        return false;
    return m_buffer[5] != requested[1] || m_buffer[6] != requested[2] ||
           m_buffer[7] != requested[3];
}

void ReplyFrame::clearCrc()
{
    if (m_length < MinLength)
        return;
    m_buffer[static_cast<std::size_t>(2 + m_length)] = 0;
    m_buffer[static_cast<std::size_t>(3 + m_length)] = 0;
}
