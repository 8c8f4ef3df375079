#pragma once

#include "simulator/ProtocolHandler.h"
#include "simulator/SimAlarm.h"

namespace sim {

// The controller's side of the framed requests on its functions: read (2, 3, 31) and write
// (1) of the masked fields, block (4), subsystem selection (15, 16) and the alarm request of
// the direct alarm reception (24). Every other code gets the controller's default answer: so
// the panel's DEF commands (5 to 9, 26, 32 to 35) succeed, and the controller's request list
// shows them.
class BinaryController final : public ProtocolHandler
{
public:
    // The status the controller gives a function it does not have (the program's 60990).
    static constexpr int kNoSuchFunction = -2010;
    // ... a request without the bytes its command needs.
    static constexpr int kUnknownLength = 6;
    // ... a read without a field.
    static constexpr int kFieldIsZero = 8;

    QList<int> requestCodes() const override;
    FrameAnswer answerFrame(const QByteArray& payload, ControllerSim& controller) override;

    // The payload of the alarm record, in the alarm's layout.
    static QByteArray alarmPayload(const SimAlarm& alarm);

private:
    FrameAnswer read(const QByteArray& payload, ControllerSim& controller);
    FrameAnswer write(const QByteArray& payload, ControllerSim& controller);
    FrameAnswer block(const QByteArray& payload, ControllerSim& controller);
    FrameAnswer alarm(quint8 mask, ControllerSim& controller);
};

} // namespace sim
