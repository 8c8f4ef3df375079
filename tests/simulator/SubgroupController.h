#pragma once

#include "simulator/BinaryController.h"
#include "simulator/ProtocolHandler.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

namespace sim {

// The controller's side of reading, writing and blocking whole subgroups in frames (requests
// 2, 1 and 4),
// as a Brixor answers them: a function it does not have with status -2010 (the program's
// 60990), and, when a test asks for it, a key level too low for chosen functions, an inactive
// subsystem, or a line that drops after a number of requests. It records every read and write
// with the subsystem selected at the time, so a test can check the addresses it received.
class SubgroupController final : public ProtocolHandler
{
public:
    static constexpr int kNoSuchFunction = BinaryController::kNoSuchFunction; // 60990
    static constexpr int kKeyLevelTooLow = -2012;    // 60988
    static constexpr int kSubsystemInactive = -2170; // 60830

    struct Exchange
    {
        int command = 0;
        quint8 mask = 0;
        int selected = 0;   // the subsystem command 15 had selected, 0 for the local one
        QString wire;       // the address on the wire, "%02d%s:%02d:%02d"
        QString function;   // the function it names in the store (ten characters)
        QStringList values; // a write's or a block's texts, in mask order
    };

    QList<int> requestCodes() const override { return {1, 2, 4}; }
    FrameAnswer answerFrame(const QByteArray& payload, ControllerSim& controller) override;

    // Requests on this function (its store address) get this status, the next `times` ones
    // (-1: every one); with a `command`, only the requests of that command.
    void refuse(const QString& address, int status, int times = -1, int command = 0);
    // Requests on every function of this subsystem get this status.
    void refuseSubsystem(int subsystem, int status);
    // The line drops at the next request after this many reads and writes.
    void dropLineAfter(int requests);

    QList<Exchange> exchanges() const;
    QList<Exchange> writes() const;

private:
    mutable QMutex m_mutex;
    BinaryController m_binary;
    struct Refusal
    {
        int status;
        int times;
        int command;
    };
    QMap<QString, Refusal> m_refused;
    QMap<int, int> m_refusedSubsystems;
    int m_dropAfter = -1;
    int m_requests = 0;
    QList<Exchange> m_exchanges;
};

} // namespace sim
