#include "installations/shadow/ShadowWriteOutcome.h"

#include "link/FieldMask.h"
#include "link/comm.h"

#include <array>

namespace {

// Refusals that never stop the run: key level too low, a text the controller cannot read, a
// function it does not know on this line.
constexpr std::array<unsigned, 7> kGoesOn = {60988, 60978, 60958, 60948, 60930, 60960, 60950};

// The controller's status replies come as 63000 plus a negative code.
constexpr unsigned kFirstStatus = 60000;
constexpr unsigned kNotReturned = 63000;
// The console's refusals of one function, and the link's refusals of a text it will not send.
constexpr std::array<unsigned, 7> kOneFunctionRefused = {63054, 63023, 63960, 63961,
                                                          63962, 63964, 63967};

template <std::size_t N> bool isOneOf(unsigned id, const std::array<unsigned, N>& ids)
{
    for (const unsigned one : ids) {
        if (one == id)
            return true;
    }
    return false;
}

} // namespace

bool ShadowWriteOutcome::isRefusal(unsigned messageId, bool seraloMode)
{
    if (messageId >= kFirstStatus && messageId < kNotReturned)
        return true;
    if (seraloMode && messageId == kNotReturned)
        return true;
    return isOneOf(messageId, kOneFunctionRefused);
}

ShadowWriteOutcome::Kind ShadowWriteOutcome::of(bool done, unsigned messageId, quint8 mask,
                                                bool seraloMode)
{
    if (done)
        return Written;
    if (messageId == comm::kNoSuchFunction || skipsSubgroup(messageId))
        return EndOfSubgroup;
    if (isOneOf(messageId, kGoesOn))
        return Refused;
    if (!isRefusal(messageId, seraloMode))
        return Failed;
    // A function whose description is not written may be refused for any reason.
    return (mask & FieldMask::Omsch) ? Failed : Refused;
}
