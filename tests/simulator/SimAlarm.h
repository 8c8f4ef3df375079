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
    // The record's layout: the address with its subsystem in front (ten characters), or the
    // eight-character address alone, every field after it two places further left.
    bool withSubsystem = true;
    // When set, the installation is line 3 of this function of the store at the time of the
    // request (SE:00:01, as a controller sends it), so that a change of it counts at once.
    QString installationFunction;
};

} // namespace sim
