#pragma once

#include <QString>

namespace vexdraw {

// A dialog's widget under the number of its control, which its handlers and tests look it up by.
template <class Widget>
Widget* withControlId(Widget* widget, unsigned id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

} // namespace vexdraw
