#pragma once

#include <optional>

class QLineEdit;
class QWidget;

namespace vexdraw {

// The number boxes of the editor's dialogs: digits only, a whole number (a minus sign allowed)
// or a decimal. Taking a value back from a box that holds no such number tells the operator,
// puts the focus on the box and gives nothing, so the dialog stays open.
enum class NumberKind
{
    Digits,
    Whole,
    Decimal
};

QLineEdit* AddNumberBox(QWidget* dialog, unsigned id, NumberKind kind);
std::optional<int> TakeWholeNumber(QLineEdit* box);
std::optional<double> TakeDecimal(QLineEdit* box);

} // namespace vexdraw
