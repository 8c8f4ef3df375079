#pragma once

#include <QtGlobal>

class QAbstractSlider;

namespace platform {

// The range of a Qt range control (scroll bar, slider, spin control). Qt computes with the
// span of the range plus the page step in 32 bits: INT_MIN..INT_MAX with a page step of 1 wraps
// to 0 and is divided by when the control is painted. A wider range is narrowed about its
// middle until span and page step fit in an int; a reversed one becomes its minimum alone.
struct SliderRange
{
    int minimum = 0;
    int maximum = 0;

    static SliderRange Within(qint64 minimum, qint64 maximum, int pageStep);
};

// Gives the control the range it can compute with, for its present page step.
void SetSliderRange(QAbstractSlider& control, qint64 minimum, qint64 maximum);

} // namespace platform
