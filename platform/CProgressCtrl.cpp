/*
 * Keeps positions within the range and hands back the previous position or step on each change.
 */
#include "platform/CProgressCtrl.h"

#include <algorithm>
#include <limits>

namespace platform {

void CProgressCtrl::SetRange(int lower, int upper)
{
    const auto toShort = [](int v) {
        return std::clamp(v, int(std::numeric_limits<short>::min()), int(std::numeric_limits<short>::max()));
    };
    // An upper bound below the lower one shrinks the range to the lower bound alone.
    setRange(toShort(lower), std::max(toShort(lower), toShort(upper)));
}

int CProgressCtrl::SetPos(int position)
{
    const int previous = value();
    setValue(std::clamp(position, minimum(), maximum()));
    return previous;
}

int CProgressCtrl::SetStep(int step)
{
    const int previous = m_step;
    m_step = step;
    return previous;
}

int CProgressCtrl::StepIt()
{
    const int previous = value();
    int next = previous + m_step;
    // With range 0 to 100, stepping 10 from 95 gives 105, which wraps to 0 + 4 % 101 = 4.
    if (next > maximum())
        next = minimum() + (next - maximum() - 1) % (maximum() - minimum() + 1);
    setValue(next);
    return previous;
}

} // namespace platform
