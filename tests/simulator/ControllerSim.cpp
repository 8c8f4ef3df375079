/*
 * Plays a controller at byte level: bytes from the line go through the frame reader, which hands
 * back events for frames, acknowledgements, rejects and console lines. Each request first uses up
 * its faults, which may send bytes of their own or hold back the normal answer. After that the
 * handler list is searched from the front, and the first handler that takes the request supplies
 * the answer. Handlers receive the controller itself, so they can reach its store, options and
 * alarms. Nothing leaves before an output callback is set.
 */
#include "simulator/ControllerSim.h"

#include "simulator/SimFrame.h"

namespace sim {
namespace {

// A handler made of one function, for a request code or console lines with a prefix.
class FunctionHandler final : public ProtocolHandler
{
public:
    FunctionHandler(int code, ControllerSim::FrameFunction frame)
        : m_code(code), m_frame(std::move(frame))
    {
    }
    FunctionHandler(QByteArray prefix, ControllerSim::ConsoleFunction console)
        : m_prefix(std::move(prefix)), m_console(std::move(console))
    {
    }
    // Which constructor ran decides the kind: an unset frame function gives an empty list, so a
    // console handler never matches a request code.
    QList<int> requestCodes() const override { return m_frame ? QList<int>{m_code} : QList<int>{}; }
    FrameAnswer answerFrame(const QByteArray& payload, ControllerSim& c) override
    {
        return m_frame(payload, c);
    }
    bool takesConsoleLine(const QByteArray& line) const override
    {
        return m_console && line.startsWith(m_prefix);
    }
    QByteArray answerConsoleLine(const QByteArray& line, ControllerSim& c) override
    {
        return m_console(line, c);
    }

private:
    int m_code = -1;
    ControllerSim::FrameFunction m_frame;
    QByteArray m_prefix;
    ControllerSim::ConsoleFunction m_console;
};

} // namespace

ControllerSim::ControllerSim(FunctionStore& store) : m_store(store) {}

void ControllerSim::addHandler(std::shared_ptr<ProtocolHandler> handler)
{
    // The searches run from the front and stop at the first match, so prepending lets a later
    // handler override an earlier one.
    m_handlers.prepend(std::move(handler));
}

void ControllerSim::onFrame(int requestCode, FrameFunction answer)
{
    addHandler(std::make_shared<FunctionHandler>(requestCode, std::move(answer)));
}

void ControllerSim::onConsoleLine(const QByteArray& prefix, ConsoleFunction answer)
{
    addHandler(std::make_shared<FunctionHandler>(prefix, std::move(answer)));
}

void ControllerSim::send(const QByteArray& bytes, int delayMs, int gapMs)
{
    if (m_output && !bytes.isEmpty())
        m_output(bytes, delayMs, gapMs);
}

void ControllerSim::fromLine(const QByteArray& bytes, FrameReader::Clock::time_point now)
{
    m_reader.feed(bytes, now, [this](const FrameReader::Event& e) { onEvent(e); });
}

void ControllerSim::onEvent(const FrameReader::Event& event)
{
    switch (event.kind) {
    case FrameReader::Event::Frame:
        if (event.crcOk) {
            ++m_counters.frames;
            m_requests.append(event.payload);
            answerFrame(event.payload);
        } else {
            ++m_counters.badFrames;
            bool badCrc = false;
            int delay = 0, gap = 0;
            // A frame with a wrong CRC uses up faults like a good one, so Silence can hold back
            // the reject frame too.
            if (playFaults(true, &badCrc, &delay, &gap))
                send(SimFrame::reject(), delay, gap);
        }
        break;
    case FrameReader::Event::Ack:
        ++m_counters.acks;
        break;
    case FrameReader::Event::Reject:
        ++m_counters.rejects;
        // The reply goes out again without a new acknowledge frame. The count starts over with the
        // next good frame, so a fourth reject of the same reply gets nothing.
        if (m_resendOnReject && !m_lastReply.isEmpty() && m_resends < 3) {
            ++m_resends;
            send(m_lastReply);
        }
        break;
    case FrameReader::Event::ConsoleLine:
        ++m_counters.consoleLines;
        m_lines.append(event.payload);
        answerConsole(event.payload);
        break;
    case FrameReader::Event::Garbage:
        m_counters.garbage += int(event.raw.size());
        break;
    }
}

QString ControllerSim::localAddress(const QString& address) const
{
    const QString key = FunctionStore::key(address);
    bool numbered = false;
    int subsystem = key.left(2).toInt(&numbered);
    if (!numbered)
        return key;
    // The selection must be applied before the connected subsystem is mapped to 00. With 2
    // selected and 3 connected, 00 becomes 02 and 03 becomes 00; with 2 as both, 00 goes to 2 and
    // back to 00.
    if (subsystem == 0 && m_selected > 0)
        subsystem = m_selected;
    if (m_connected > 0 && subsystem == m_connected)
        subsystem = 0;
    return QString::asprintf("%02d", subsystem) + key.mid(2);
}

bool ControllerSim::playFaults(bool isFrame, bool* badCrc, int* delayMs, int* gapMs,
                               bool* wrongEcho)
{
    bool answer = true;
    // Faults play in the order they were added, and one that holds back the answer does not stop
    // those after it. DropLine alone ends the loop at once.
    for (const auto& entry : m_faults.takeForRequest(isFrame)) {
        switch (entry.fault) {
        case Fault::BadCrc:
            *badCrc = true;
            break;
        case Fault::SlowReply:
            *delayMs = entry.milliseconds;
            break;
        case Fault::SlowBytes:
            *gapMs = entry.milliseconds;
            break;
        case Fault::LostAck:
        case Fault::Silence:
            answer = false;
            break;
        case Fault::RejectedAck:
            send(SimFrame::reject());
            answer = false;
            break;
        case Fault::WrongEcho:
            if (wrongEcho)
                *wrongEcho = true;
            break;
        case Fault::GarbledAck:
            // An acknowledge hit by noise on the line: its last byte is neither ACK nor NAK.
            send(SimFrame::ack().chopped(1) + char(0x07));
            answer = false;
            break;
        case Fault::NoisyLine:
            send(QByteArray("\x7f?\r"));
            break;
        case Fault::DropLine:
            if (m_dropLine)
                m_dropLine();
            return false;
        }
    }
    return answer;
}

void ControllerSim::answerFrame(const QByteArray& payload)
{
    bool badCrc = false;
    bool wrongEcho = false;
    int delay = 0, gap = 0;
    // Cleared before the faults play, so a request left unanswered by a fault has no older reply
    // that a reject could bring back.
    m_lastReply.clear();
    m_resends = 0;
    if (!playFaults(true, &badCrc, &delay, &gap, &wrongEcho))
        return;
    // A frame may carry an empty payload, which counts as code 0 and gets status 8 unless a
    // handler lists code 0.
    const int code = payload.isEmpty() ? 0 : static_cast<quint8>(payload.at(0));
    FrameAnswer answer = FrameAnswer::statusCode(code == 0 ? 8 : m_defaultStatus);
    if (code != 0 && m_defaultStatus == 0)
        answer = FrameAnswer::none();
    for (const auto& handler : m_handlers) {
        if (handler->requestCodes().contains(code)) {
            answer = handler->answerFrame(payload, *this);
            break;
        }
    }
    // A read that asked for the echo gets one naming the next function.
    const bool echoAsked = payload.size() > 1 && (static_cast<quint8>(payload.at(1)) & 0x01);
    // Byte 3 of the reply is raised by one, and shorter replies stay as they are. The change comes
    // before framing, so the CRC still matches the altered payload.
    if (wrongEcho && echoAsked && answer.kind == FrameAnswer::Reply && answer.payload.size() > 3)
        answer.payload[3] = static_cast<char>(answer.payload.at(3) + 1);
    QByteArray reply;
    if (answer.kind == FrameAnswer::Status)
        reply = SimFrame::frame(SimFrame::statusPayload(answer.status), badCrc);
    else if (answer.kind == FrameAnswer::Reply)
        reply = SimFrame::frame(answer.payload, badCrc);
    // Kept without the acknowledge but with a CRC spoiled by BadCrc, so a resend repeats the same
    // damage. It stays empty when there is only an acknowledge to send.
    m_lastReply = reply;
    send(SimFrame::ack() + reply, delay, gap);
}

void ControllerSim::answerConsole(const QByteArray& line)
{
    bool badCrc = false;
    int delay = 0, gap = 0;
    // Faults come before the handlers, so a silenced line does not reach them and leaves their
    // state unchanged.
    if (!playFaults(false, &badCrc, &delay, &gap))
        return;
    for (const auto& handler : m_handlers) {
        if (handler->takesConsoleLine(line)) {
            send(handler->answerConsoleLine(line, *this), delay, gap);
            return;
        }
    }
}

} // namespace sim
