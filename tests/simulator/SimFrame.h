#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace sim {

// The controller's side of the binary frames: E0 E1 E2, LEN (payload length + 2), payload,
// CRC-16 over LEN and the payload, high byte first. Acknowledge and reject are E0 E1 E2 01
// followed by 06 or 15, without a CRC.
class SimFrame
{
public:
    static constexpr quint8 kAck = 0x06;
    static constexpr quint8 kReject = 0x15;

    // CRC-16: start FFFF, reflected polynomial A001 (the Modbus CRC).
    static quint16 crc16(const char* data, int count);
    static quint16 crc16(const QByteArray& data)
    {
        return crc16(data.constData(), int(data.size()));
    }

    // A frame around `payload`; with `corruptCrc` the CRC is deliberately wrong.
    static QByteArray frame(const QByteArray& payload, bool corruptCrc = false);
    static QByteArray ack();
    static QByteArray reject();
    // The payload of a status reply: the code's high byte (signed) and low byte.
    static QByteArray statusPayload(int code);
};

} // namespace sim
