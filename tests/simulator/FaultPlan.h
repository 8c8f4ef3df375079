#pragma once

#include <QList>

namespace sim {

// Faults the simulated controller plays on the next requests, frames and console lines alike
// unless said otherwise.
enum class Fault
{
    BadCrc,      // the reply frame carries a wrong CRC (frames)
    LostAck,     // neither acknowledge nor reply is sent (frames)
    RejectedAck, // the request is answered with the reject frame (frames)
    SlowReply,   // the whole answer comes after `milliseconds`
    SlowBytes,   // every byte of the answer comes `milliseconds` after the one before
    Silence,     // the request is not answered at all
    DropLine,    // the line is dropped instead of answering
    WrongEcho,   // the address echo of a read names the next function (frames)
    GarbledAck,  // 5 bytes that are neither acknowledge nor reject, and no reply (frames)
    NoisyLine,   // a short line of noise, ended by CR, comes just before the answer (console)
};

// The faults waiting to be played, each for a number of requests.
class FaultPlan
{
public:
    struct Entry
    {
        Fault fault;
        int remaining;    // requests still to be hit; -1 for every request
        int milliseconds; // SlowReply, SlowBytes
    };

    void add(Fault fault, int times, int milliseconds);
    void clear();
    // The faults that hit the next request; each counts down by one.
    QList<Entry> takeForRequest(bool isFrame);
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    QList<Entry> m_entries;
};

} // namespace sim
