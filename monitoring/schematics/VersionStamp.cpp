/*
 * Turns a dotted version of one to four numbers into a fixed-width stamp, with an empty string as
 * the answer to a negative or unreadable part.
 */
#include "monitoring/schematics/VersionStamp.h"

#include <QCoreApplication>
#include <QStringList>

QString VersionStamp::FromVersion(const QString& version)
{
    const QStringList parts = version.trimmed().split(QLatin1Char('.'));
    if (version.trimmed().isEmpty() || parts.size() > 4)
        return {};
    int numbers[4] = {0, 0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok || numbers[i] < 0)
            return {};
    }
    const auto field = [](int number) {
        return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    };
    return QStringLiteral(" V%1.%2.%3")
        .arg(field(numbers[0]), field(numbers[1] * 10 + numbers[2]), field(numbers[3]));
}

QString VersionStamp::FromApplication()
{
    return FromVersion(QCoreApplication::applicationVersion());
}
