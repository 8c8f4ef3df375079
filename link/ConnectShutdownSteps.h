#pragma once

#include "link/ConnectPhase.h"

// States 49 to 57 of the connect procedure, the way down after a failed log-on step or Stop:
// the key level and the password are set back, a Sorvane alarm reporter is left, and a modem
// call is ended (escape, hang-up, DTR). Every step goes on whatever its exchange returns; its
// failures are only logged.
class ConnectShutdownSteps final : public ConnectPhase
{
public:
    static constexpr unsigned kResettingLevel = 63049;
    static constexpr unsigned kResetFailed = 63027;
    static constexpr unsigned kLeaving = 63122;
    static constexpr unsigned kLeaveResult = 63123;
    static constexpr unsigned kDisconnecting = 63124;
    static constexpr unsigned kDisconnectResult = 63125;
    static constexpr unsigned kCarrierFailed = 63317;
    static constexpr unsigned kBreaking = 63048;
    static constexpr unsigned kEscapeFailed = 63031;
    static constexpr unsigned kHangUpFailed = 63032;
    static constexpr unsigned kDtrFailed = 63063;

    bool Handles(int state) const override { return state >= 49 && state <= 57; }
    NextStep Step(int state, ConnectContext& c) override;

private:
    NextStep resetAccess(ConnectContext& c);
    NextStep sorvaneWord(ConnectContext& c, const char* word, int success);
    NextStep sorvaneLeaveResult(ConnectContext& c);
    NextStep sorvaneDisconnectResult(ConnectContext& c);
    NextStep carrier(ConnectContext& c);
    NextStep escape(ConnectContext& c);
    NextStep hangUp(ConnectContext& c);
    NextStep pulseDtr(ConnectContext& c);
};
