#pragma once

#include "link/ConnectPhase.h"

#include <QString>

// States 28, 32 to 39 and 66 of the connect procedure: the log-on with the Brixor controller
// once the line is open. The firmware version is read (on a direct cable hunting for the baud
// rate) and checked, the key level raised with the connect access code and verified, the
// configuration summary, the LAN addresses and the per-subsystem configuration texts read,
// and at the end the key level set back to what it was. On the way the procedure decides
// whether the stored configuration is still current (connection state 2) or not (1).
class ConnectLogOnSteps final : public ConnectPhase
{
public:
    static constexpr unsigned kReadingVersion = 63411;
    static constexpr unsigned kModemButSilent = 63248;
    static constexpr unsigned kVersionFailed = 63074;
    static constexpr unsigned kTooOld = 63400;
    static constexpr unsigned kTooOldRemedy = 63401;
    static constexpr unsigned kLevelReadFailed = 63075;
    static constexpr unsigned kSettingLevel = 63362;
    static constexpr unsigned kLevelWriteFailed = 63076;
    static constexpr unsigned kLevelTooSlow = 63045;
    static constexpr unsigned kLevelCheckFailed = 63077;
    static constexpr unsigned kSmallSummary = 63097;
    static constexpr unsigned kSummaryRead = 63361;
    static constexpr unsigned kSummaryFailed = 63046;
    static constexpr unsigned kPrimaryFailed = 63078;
    static constexpr unsigned kHighestFailed = 63079;
    static constexpr unsigned kSubsystemConfig = 63316;

    // The key level the connect procedure verifies after writing its access code.
    static constexpr const char* kConnectLevelText = "10";
    static constexpr int kSubsystemTexts = 96;

    bool Handles(int state) const override
    {
        return state == 28 || (state >= 32 && state <= 39) || state == 66;
    }
    NextStep Step(int state, ConnectContext& c) override;

    // The version text as the controller shows it, made plain: "05:00" becomes "5.00".
    static QString PlainVersion(const QString& version);
    // The baud rates a direct cable is tried at, in this order, when the stored one fails.
    static int HuntRate(int index);
    static constexpr int kHuntRates = 5;

private:
    NextStep readVersion(ConnectContext& c);
    // The next state after a version was read.
    int versionRead(ConnectContext& c, const QString& version, char columnChar);
    NextStep versionFailed(ConnectContext& c, unsigned id, const QString& text);
    NextStep checkVersion(ConnectContext& c);
    NextStep readKeyLevel(ConnectContext& c);
    NextStep raiseKeyLevel(ConnectContext& c);
    NextStep verifyKeyLevel(ConnectContext& c);
    NextStep summary(ConnectContext& c);
    NextStep smallSummary(ConnectContext& c);
    NextStep primaryAddress(ConnectContext& c);
    NextStep highestAddress(ConnectContext& c);
    NextStep subsystemTexts(ConnectContext& c);
    NextStep restoreKeyLevel(ConnectContext& c);
    // After the configuration reads: the clock check when it is on, else the alarm check.
    static int afterConfiguration(const ConnectContext& c);
    // A failed read of a retried state: again, or the shutdown path with `id` once the
    // retries are used up.
    NextStep retryOrFail(ConnectContext& c, int state, unsigned id, const QString& function,
                            int interval);
};
