#pragma once

#include "link/ConnectPhase.h"

// States 18 and 19 of the connect procedure: the controller's (or the Seralo's) password is
// sent; when it is refused or asked for, the operator is asked for one, at most three times.
class ConnectPasswordSteps final : public ConnectPhase
{
public:
    static constexpr unsigned kTooManyTries = 63072;
    static constexpr unsigned kSending = 63044;
    static constexpr unsigned kEntered = 63073;
    static constexpr int kQuestions = 3;

    bool Handles(int state) const override { return state == 18 || state == 19; }
    NextStep Step(int state, ConnectContext& c) override;

private:
    NextStep ask(ConnectContext& c);
    NextStep send(ConnectContext& c);
};
