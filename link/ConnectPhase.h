#pragma once

#include "link/NextStep.h"

class ConnectContext;

// The steps of one phase of the connect procedure (opening the line, log-on, clock, the
// shutdown path, ...), each run for its state number by the dialog's timer.
class ConnectPhase
{
public:
    virtual ~ConnectPhase() = default;
    virtual bool Handles(int state) const = 0;
    virtual NextStep Step(int state, ConnectContext& c) = 0;
};
