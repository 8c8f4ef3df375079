#pragma once

#include "link/ConnectPhase.h"

#include <QDateTime>
#include <QString>

// States 58 to 65 of the connect procedure: the controller clock is read and compared with the
// PC clock, and on the operator's word set to it; then the controller's alarm function is read
// for the alarm-at-connect flag.
class ConnectClockSteps final : public ConnectPhase
{
public:
    static constexpr unsigned kReadFailed = 63093;
    static constexpr unsigned kDifference = 63089;
    static constexpr unsigned kQuestion = 63090;
    static constexpr unsigned kInvalidTime = 63578;
    static constexpr unsigned kInvalidQuestion = 63579;
    static constexpr unsigned kWriteFailed = 63096;
    static constexpr unsigned kTimeSet = 63091;
    static constexpr unsigned kTimeAndDateSet = 63092;
    static constexpr unsigned kAlarmWords = 63104;

    bool Handles(int state) const override
    {
        return state == 58 || state == 59 || state == 61 || state == 62 || state == 64
               || state == 65;
    }
    NextStep Step(int state, ConnectContext& c) override;

    // The controller's time from its hour and minute and the day/month and year fields; an
    // invalid QDateTime when they do not make a time from 1990 to 2035.
    static QDateTime ControllerTime(int hour, int minute, const QString& dayMonth,
                                    const QString& year);
    // Whether an alarm function's value says that an alarm is active: exactly one of the
    // words of string 63104, blanks around it aside.
    static bool IsAlarm(const QString& value);

private:
    NextStep readTime(ConnectContext& c);
    NextStep readDateAndCompare(ConnectContext& c);
    NextStep writeTime(ConnectContext& c);
    NextStep writeDate(ConnectContext& c);
    NextStep confirmClock(ConnectContext& c);
    NextStep alarm(ConnectContext& c);
};
