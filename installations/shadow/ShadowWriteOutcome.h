#pragma once

#include <QtGlobal>

// What one write of the write-back run comes to. The call's own result decides first: a write
// that succeeded is written whatever id it carries (a console write carries 0, a binary one 1).
// Only a failure is judged by its id: the controller's refusals of one function or of its
// subgroup let the run go on, anything else (the port, a time-out, a closed line, a reply
// that makes no sense) stops it.
class ShadowWriteOutcome
{
public:
    enum Kind
    {
        Written,
        EndOfSubgroup, // the controller has no such function, or the subsystem is inactive or wrong
        Refused,       // this function was not written; the run goes on with the next
        Failed,        // the run stops with a message
    };

    static constexpr unsigned kSubsystemInactive = 60830;
    static constexpr unsigned kWrongSubsystem = 60860;

    // `mask` is the write's field mask by the model's rules; `seraloMode` says whether the
    // write went to a Seralo, which answers a function it refuses with 63000.
    static Kind of(bool done, unsigned messageId, quint8 mask, bool seraloMode);
    // The subgroup's subsystem would not take it: the subgroup is passed over.
    static bool skipsSubgroup(unsigned messageId)
    {
        return messageId == kSubsystemInactive || messageId == kWrongSubsystem;
    }

private:
    // A refusal by the controller (or by the link, of one function's text): the line is fine.
    static bool isRefusal(unsigned messageId, bool seraloMode);
};
