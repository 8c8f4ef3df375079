#pragma once

#include <QByteArray>
#include <chrono>
#include <functional>

namespace sim {

// Splits what the program sends into frames, acknowledgements and console lines. A byte E0
// outside a line starts a frame; anything else is console text up to CR (or up to the
// Seralo's escape "@@@@@@").
class FrameReader
{
public:
    using Clock = std::chrono::steady_clock;

    struct Event
    {
        enum Kind
        {
            Frame,
            Ack,
            Reject,
            ConsoleLine,
            Garbage
        };
        Kind kind = Garbage;
        QByteArray payload; // Frame: the payload; ConsoleLine: the text without CR
        bool crcOk = false; // Frame
        QByteArray raw;     // every byte of the event as received
    };

    // A frame that stops arriving for this long is given up (on the service clock's scale).
    static constexpr int kFrameGapMs = 1000;
    // Console text that ends here is a line of its own, CR or not.
    static constexpr const char* kSeraloEscape = "@@@@@@";
    // Console text without CR is given up past this length.
    static constexpr int kMaxLine = 1024;

    void feed(const QByteArray& bytes, Clock::time_point now,
              const std::function<void(const Event&)>& deliver);
    void reset();

private:
    enum State
    {
        Idle,
        Start1,
        Start2,
        Length,
        Body
    };
    void emitGarbage(const std::function<void(const Event&)>& deliver);

    State m_state = Idle;
    int m_length = 0;
    QByteArray m_raw;
    QByteArray m_line;
    Clock::time_point m_last{};
};

} // namespace sim
