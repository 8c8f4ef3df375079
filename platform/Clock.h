#pragma once

#include <QDateTime>

namespace platform {

// The one clock and pause service. Fixed pauses and time-outs go through it so that tests can
// run them scaled down; the production scale is 1. Tests can also shift "now".
class Clock
{
public:
    // Blocks the calling thread for the scaled number of milliseconds, like Sleep.
    static void pause(int milliseconds);
    // A time-out in milliseconds after scaling; a positive value never scales to 0.
    static int scaled(int milliseconds);

    static QDateTime now();
    static qint64 nowSeconds();

    static void setScale(double factor);
    static double scale();
    static void setOffsetSeconds(qint64 seconds);
    static qint64 offsetSeconds();
    // A clock that runs on by this many seconds at every reading of now (0: the real pace),
    // so a test can let time pass inside one synchronous procedure.
    static void setStepSeconds(qint64 seconds);
};

} // namespace platform
