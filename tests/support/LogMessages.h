#pragma once

#include <QRegularExpression>
#include <QStringList>

// The messages of a program log, each without the date and time that begins its line, so a
// check on a message's digits never meets the clock's.
inline QStringList logMessages(const QString& log)
{
    static const QRegularExpression stamp(QStringLiteral("^\\d\\d-\\d\\d-\\d{2,4} \\d\\d:\\d\\d:\\d\\d +"));
    QStringList messages;
    for (QString line : log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        line.remove(stamp);
        messages << line;
    }
    return messages;
}
