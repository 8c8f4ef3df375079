#pragma once

#include <QString>

namespace vexdraw {

// The number a text begins with (blanks before it skipped), as the dialogs' per-item boxes
// read them: 0 when the text does not begin with one.
qint64 LeadingWhole(const QString& text);
double LeadingDecimal(const QString& text);

} // namespace vexdraw
