#pragma once

#include <algorithm>

struct SetupRecord;

// The steps of the direct alarm reception's tick, and the intervals it arms.
enum ReceptionStep : int
{
    OpenOrTakeOverLine = 1,
    ApplyPortSettings = 2,
    ApplyPortTimeouts = 3,
    PollAlarms = 4,
};

class ReceptionTiming
{
public:
    static constexpr int kTickMs = 25;
    static constexpr int kPausedMs = 1000;
    static constexpr int kAfterPauseMs = 5025;
    static constexpr int kAfterAcknowledgeMs = 1000;
    static constexpr int kNoReplyScans = 5;
    static constexpr int kLinkRetryMs = 5000;
    static constexpr int kSerialTimeoutMs = 1500;
    static constexpr int kMaxCounted = 5000;
    static constexpr int kPrintSuspendMinutes = 60;
    // The longest a scheduler's item may hold the line; a pause that lasts longer has lost its
    // "Klaar".
    static constexpr int kLongestSchedulerHoldMinutes = 60;

    // The settings as the reception takes them: scan 5 to 1800 s, confirm 5 to 180 s, alarms
    // per page 1 to 18 (a page holds 72 lines, four to an alarm).
    static int ScanSeconds(const SetupRecord& settings);
    static int ConfirmSeconds(const SetupRecord& settings);
    static int AlarmsPerPage(const SetupRecord& settings);

    static int FirstTick(const SetupRecord& settings) { return ScanSeconds(settings) / 2 * 1000; }
    static int ScanWait(const SetupRecord& settings) { return ScanSeconds(settings) * 1000 + kTickMs; }
    static int ConfirmWait(const SetupRecord& settings) { return ConfirmSeconds(settings) * 1000 + kTickMs; }
};
