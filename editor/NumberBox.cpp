/*
 * Builds line edits that limit what can be typed, and reads their numbers back. The validator does
 * not rule out an empty box or a lone minus sign, so the Take functions convert the text
 * themselves and refuse what is no number.
 */
#include "editor/NumberBox.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace vexdraw {

namespace {

constexpr unsigned kIdsWholeNumber = 40114;
constexpr unsigned kIdsDecimal = 40115;

void refuse(QLineEdit* box, unsigned message)
{
    platform::MessageBox(platform::LoadString(message), platform::MB_OK | platform::MB_ICONEXCLAMATION, QString(),
                         box->window());
    box->setFocus();
    // With the text selected, the next typing replaces it.
    box->selectAll();
}

} // namespace

QLineEdit* AddNumberBox(QWidget* dialog, unsigned id, NumberKind kind)
{
    auto* box = new QLineEdit(dialog);
    box->setObjectName(QString::number(id));
    // Indexed by NumberKind, so the order must match the enum. Nine digits at most keep a whole
    // number within an int.
    static const char* const patterns[] = {"[0-9]{0,9}", "-?[0-9]{0,9}", "-?[0-9]{0,9}([.,][0-9]{0,6})?"};
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(patterns[int(kind)])), box));
    return box;
}

std::optional<int> TakeWholeNumber(QLineEdit* box)
{
    bool number = false;
    const int value = box->text().trimmed().toInt(&number);
    if (!number) {
        refuse(box, kIdsWholeNumber);
        return std::nullopt;
    }
    return value;
}

std::optional<double> TakeDecimal(QLineEdit* box)
{
    bool number = false;
    QString text = box->text().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const double value = text.toDouble(&number);
    if (!number) {
        refuse(box, kIdsDecimal);
        return std::nullopt;
    }
    return value;
}

} // namespace vexdraw
