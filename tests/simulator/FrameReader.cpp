/*
 * Sorts a byte stream into events with a small state machine that keeps its place between calls,
 * so a frame or line may arrive in pieces. Outside a frame, bytes collect as console text; inside
 * one, they collect raw until the length byte's count is reached. Buffers are emptied before an
 * event is delivered.
 */
#include "simulator/FrameReader.h"

#include "platform/Clock.h"
#include "simulator/SimFrame.h"

namespace sim {

void FrameReader::reset()
{
    m_state = Idle;
    m_length = 0;
    m_raw.clear();
    m_line.clear();
}

void FrameReader::emitGarbage(const std::function<void(const Event&)>& deliver)
{
    Event e;
    e.kind = Event::Garbage;
    e.raw = m_raw;
    m_raw.clear();
    m_state = Idle;
    deliver(e);
}

void FrameReader::feed(const QByteArray& bytes, Clock::time_point now,
                       const std::function<void(const Event&)>& deliver)
{
    const auto gap = std::chrono::milliseconds(platform::Clock::scaled(kFrameGapMs));
    for (const char c : bytes) {
        const auto byte = static_cast<quint8>(c);
        // Silence is noticed only when the next byte arrives, which then starts afresh as an idle
        // byte. Console text has no such limit, since it collects in Idle.
        if (m_state != Idle && now - m_last > gap)
            emitGarbage(deliver);
        m_last = now;
        switch (m_state) {
        case Idle:
            // Within a started line, E0 is ordinary text.
            if (byte == 0xE0 && m_line.isEmpty()) {
                m_raw = QByteArray(1, c);
                m_state = Start1;
            } else if (c == '\r') {
                Event e;
                e.kind = Event::ConsoleLine;
                e.payload = m_line;
                e.raw = m_line + '\r';
                m_line.clear();
                deliver(e);
            } else if (m_line.size() < kMaxLine) {
                m_line.append(c);
                // A Seralo takes its escape without a CR.
                if (m_line.endsWith(kSeraloEscape)) {
                    Event e;
                    e.kind = Event::ConsoleLine;
                    // Text in front of the escape is left out of the payload and survives only in
                    // the raw bytes.
                    e.payload = m_line.right(6);
                    e.raw = m_line;
                    m_line.clear();
                    deliver(e);
                }
            } else {
                m_raw = m_line + c;
                m_line.clear();
                emitGarbage(deliver);
            }
            break;
        case Start1:
        case Start2:
            m_raw.append(c);
            // The byte that breaks the start sequence goes out with the garbage and is not tried
            // as the start of a new frame.
            if (byte != (m_state == Start1 ? 0xE1 : 0xE2))
                emitGarbage(deliver);
            else
                m_state = m_state == Start1 ? Start2 : Length;
            break;
        case Length:
            m_raw.append(c);
            m_length = byte;
            if (m_length == 0)
                emitGarbage(deliver);
            else
                m_state = Body;
            break;
        case Body:
            m_raw.append(c);
            // The 4 are the three start bytes and the length byte. Length 5 makes 9 bytes in all:
            // 3 of payload and 2 of CRC, high byte first. The CRC covers the length byte and the
            // payload, here 4 bytes. Length 1 is a single code without CRC.
            if (m_raw.size() == 4 + m_length) {
                Event e;
                e.raw = m_raw;
                if (m_length == 1) {
                    e.kind = byte == SimFrame::kAck      ? Event::Ack
                             : byte == SimFrame::kReject ? Event::Reject
                                                         : Event::Garbage;
                } else {
                    e.kind = Event::Frame;
                    e.payload = m_raw.mid(4, m_length - 2);
                    const quint16 crc = SimFrame::crc16(m_raw.constData() + 3, m_length - 1);
                    const auto hi = static_cast<quint8>(m_raw.at(m_raw.size() - 2));
                    const auto lo = static_cast<quint8>(m_raw.at(m_raw.size() - 1));
                    e.crcOk = crc == ((hi << 8) | lo);
                }
                m_raw.clear();
                m_state = Idle;
                deliver(e);
            }
            break;
        }
    }
}

} // namespace sim
