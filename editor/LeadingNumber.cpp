/*
 * Matches the number at the front of a text and converts only the matched part, so "12 mm" gives
 * 12.
 */
#include "editor/LeadingNumber.h"

#include <QRegularExpression>
#include <limits>

namespace vexdraw {

qint64 LeadingWhole(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*([-+]?[0-9]+)"));
    const QRegularExpressionMatch match = leading.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const qint64 value = match.captured(1).toLongLong(&ok);
    // Conversion can fail here only through overflow, because the match holds just a sign and
    // digits.
    if (ok)
        return value;
    // More digits than a 64-bit number holds.
    return match.captured(1).startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min()
                                                         : std::numeric_limits<qint64>::max();
}

double LeadingDecimal(const QString& text)
{
    // Takes "5.", ".5" and "1e3"; from "2e" only the "2" is converted.
    static const QRegularExpression leading(
        QStringLiteral("^\\s*([-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?)"));
    const QRegularExpressionMatch match = leading.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

} // namespace vexdraw
