#pragma once

#include <QByteArray>
#include <QList>

namespace sim {

class ControllerSim;

// What the controller answers to a request frame, after its acknowledge frame.
struct FrameAnswer
{
    enum Kind
    {
        None,
        Status,
        Reply
    };
    Kind kind = Status;
    int status = 1;     // Status: the code of the status reply
    QByteArray payload; // Reply: the payload of the reply frame

    static FrameAnswer none() { return {None, 0, {}}; }
    static FrameAnswer statusCode(int code) { return {Status, code, {}}; }
    static FrameAnswer reply(const QByteArray& payload) { return {Reply, 0, payload}; }
};

// The controller's side of one exchange. Each exchange the program learns gets a handler that
// answers its request frames (by request code) or its console lines; handlers run on the
// simulator's thread and reach the controller's function store through `controller`.
class ProtocolHandler
{
public:
    virtual ~ProtocolHandler() = default;

    // The request codes (first payload byte) whose frames this handler answers.
    virtual QList<int> requestCodes() const { return {}; }
    virtual FrameAnswer answerFrame(const QByteArray& payload, ControllerSim& controller)
    {
        Q_UNUSED(payload);
        Q_UNUSED(controller);
        return FrameAnswer::statusCode(1);
    }

    // Whether this handler answers a console line (the text before CR).
    virtual bool takesConsoleLine(const QByteArray& line) const
    {
        Q_UNUSED(line);
        return false;
    }
    // The bytes sent back, CRs included; empty for no answer.
    virtual QByteArray answerConsoleLine(const QByteArray& line, ControllerSim& controller)
    {
        Q_UNUSED(line);
        Q_UNUSED(controller);
        return {};
    }
};

} // namespace sim
