#pragma once

#include "link/ConnectPhase.h"

#include <QDateTime>
#include <QString>

// States 20 to 27 of the connect procedure: the console is switched over to a Seralo, its
// identity is read and its clock compared with the PC's and, on the operator's word, set;
// then the Seralo either goes to transparent mode for the Brixor controller behind it, or is
// itself the controller and the procedure ends.
class ConnectSeraloSteps final : public ConnectPhase
{
public:
    static constexpr unsigned kSwitching = 63354;
    static constexpr unsigned kReadingIdentity = 63345;
    static constexpr unsigned kDifference = 63348;
    static constexpr unsigned kQuestion = 63347;
    static constexpr unsigned kSettingClock = 63352;
    static constexpr unsigned kTimeAndDateSet = 63350;
    static constexpr unsigned kTimeSet = 63349;
    static constexpr unsigned kTransparent = 63338;
    static constexpr unsigned kSeraloText = 63344;
    static constexpr unsigned kNoneText = 61446;
    static constexpr unsigned kBrixorText = 63207;

    bool Handles(int state) const override { return state >= 20 && state <= 27; }
    NextStep Step(int state, ConnectContext& c) override;

    // The Seralo's time from its identity line (seconds 0); invalid when the fields make none.
    static QDateTime IdentityTime(const QString& identity);

private:
    NextStep switchOver(ConnectContext& c);
    NextStep identity(ConnectContext& c);
    NextStep compareClock(ConnectContext& c, const QString& line);
    NextStep write(ConnectContext& c, const QString& function, const QString& value, int next,
                   int intervalMs = 25);
    NextStep writeAccessCode(ConnectContext& c, int level, int next, int intervalMs);
    NextStep end(ConnectContext& c);

    bool m_storedPasswordSent = false;
    bool m_asked = false;
};
