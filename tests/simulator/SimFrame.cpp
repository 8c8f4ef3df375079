/*
 * Builds the byte sequences of the binary protocol, with crc16 supplying the checksum that frame
 * appends.
 */
#include "simulator/SimFrame.h"

namespace sim {

quint16 SimFrame::crc16(const char* data, int count)
{
    quint16 crc = 0xFFFF;
    for (int i = 0; i < count; ++i) {
        crc ^= static_cast<quint8>(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<quint16>((crc >> 1) ^ 0xA001)
                            : static_cast<quint16>(crc >> 1);
    }
    return crc;
}

QByteArray SimFrame::frame(const QByteArray& payload, bool corruptCrc)
{
    QByteArray f("\xE0\xE1\xE2", 3);
    // The length is a single byte, so a payload may have at most 253 bytes. A two-byte payload
    // gives LEN 4 and a frame of 8 bytes.
    f.append(static_cast<char>(payload.size() + 2));
    f.append(payload);
    // Starts at LEN, behind the three lead bytes, hence one byte more than the payload.
    quint16 crc = crc16(f.constData() + 3, int(payload.size()) + 1);
    if (corruptCrc)
        crc ^= 0x5A5A;
    f.append(static_cast<char>(crc >> 8));
    f.append(static_cast<char>(crc & 0xFF));
    return f;
}

QByteArray SimFrame::ack()
{
    return QByteArray("\xE0\xE1\xE2\x01\x06", 5);
}

QByteArray SimFrame::reject()
{
    return QByteArray("\xE0\xE1\xE2\x01\x15", 5);
}

QByteArray SimFrame::statusPayload(int code)
{
    QByteArray p;
    // Negative codes come out in two's complement: -2 becomes FF FE.
    p.append(static_cast<char>((code >> 8) & 0xFF));
    p.append(static_cast<char>(code & 0xFF));
    return p;
}

} // namespace sim
