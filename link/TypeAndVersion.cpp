/*
 * Cuts the model and the firmware version out of a reported text, at its dashes where there are
 * two and at fixed columns otherwise.
 */
#include "link/TypeAndVersion.h"

namespace {

constexpr qsizetype kModelCodeLength = 4;
constexpr qsizetype kVersionLength = 5;
constexpr qsizetype kMaxModelLength = 20;

} // namespace

void TypeAndVersion::SplitTypeAndVersion(const QString& text, QString* model, QString* version)
{
    QString foundModel;
    QString foundVersion;
    const qsizetype first = text.indexOf(QLatin1Char('-'));
    const qsizetype second = first >= 0 ? text.indexOf(QLatin1Char('-'), first + 1) : -1;
    // "QM8A-4.40-X" has dashes at 4 and 9, giving "QM8A" and "4.40". With one dash, or a first
    // dash at position 20 or later, the fixed columns apply.
    if (first >= 0 && first < kMaxModelLength && second >= 0) {
        foundModel = text.left(first);
        foundVersion = text.mid(first + 1, second - first - 1);
    } else {
        // The fixed layout: the model code, one separator, the version.
        foundModel = text.left(kModelCodeLength);
        // Skips the separator at position 4 and takes up to five characters from position 5.
        foundVersion = text.mid(kModelCodeLength + 1, kVersionLength);
    }
    if (foundModel == QLatin1String("QM8D"))
        foundModel = QStringLiteral("QM8A");
    if (model)
        *model = foundModel;
    if (version)
        *version = foundVersion;
}
