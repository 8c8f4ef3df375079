#pragma once

#include "platform/Clock.h"

namespace sim {

// Runs the fixed pauses and time-outs of the program and of the simulator on a smaller scale
// for the lifetime of this object.
class ClockScale
{
public:
    explicit ClockScale(double factor) : m_previous(platform::Clock::scale())
    {
        platform::Clock::setScale(factor);
    }
    ~ClockScale() { platform::Clock::setScale(m_previous); }
    ClockScale(const ClockScale&) = delete;
    ClockScale& operator=(const ClockScale&) = delete;

private:
    double m_previous;
};

} // namespace sim
