/*
 * Fits a 64-bit range into the int range of a slider, leaving room so that the span plus one page
 * step still fits an int.
 */
#include "platform/SliderRange.h"

#include <QAbstractSlider>
#include <algorithm>
#include <limits>

namespace platform {

SliderRange SliderRange::Within(qint64 minimum, qint64 maximum, int pageStep)
{
    constexpr qint64 kIntMin = std::numeric_limits<int>::min();
    constexpr qint64 kIntMax = std::numeric_limits<int>::max();
    qint64 low = std::clamp(minimum, kIntMin, kIntMax);
    qint64 high = std::clamp(maximum, kIntMin, kIntMax);
    if (high < low)
        high = low;
    // For the full int range and a page step of 10, widest is 2147483637 and the result is
    // -1073741819 to 1073741818, cut around the middle.
    const qint64 widest = kIntMax - std::clamp(qint64(pageStep), qint64(0), kIntMax);
    if (high - low > widest) {
        const qint64 middle = low + (high - low) / 2;
        low = std::max(low, middle - widest / 2);
        high = std::min(high, low + widest);
    }
    return {int(low), int(high)};
}

void SetSliderRange(QAbstractSlider& control, qint64 minimum, qint64 maximum)
{
    // Uses the current page step, so set that before the range.
    const SliderRange range = SliderRange::Within(minimum, maximum, control.pageStep());
    control.setRange(range.minimum, range.maximum);
}

} // namespace platform
