#pragma once

#include <QString>
#include <QtGlobal>

namespace sim {

// One unacknowledged alarm the controller holds for the program to fetch.
struct SimAlarm
{
    QString installation; // up to 10 characters
    QString address;      // with subsystem, "01AL:00:03"
    QString description;  // up to 20 characters
    bool rising = true;
    int priority = 1;
    quint32 seconds = 0; // since 1970
};

} // namespace sim
