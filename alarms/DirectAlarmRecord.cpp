/*
 * Cuts one alarm reply into typed fields by fixed columns and formats it as a single line of text.
 * Read fills the whole record in one pass, keeping the subsystem digits and the subgroup so that
 * SubsystemFor and its caller can settle the subsystem later.
 */
#include "alarms/DirectAlarmRecord.h"

#include "link/TextNumber.h"

#include <QTimeZone>

namespace {

// strtoul of a cut-out column: blanks skipped, digits up to the first other character.
qint64 unsignedAt(const QString& text, qsizetype start, qsizetype count)
{
    // The start is held within the text, so a reply that ends before the column gives an empty cut
    // and the value 0.
    const QStringView cut = QStringView(text).mid(std::min(start, text.size()), count);
    qsizetype i = 0;
    while (i < cut.size() && cut[i] == QLatin1Char(' '))
        ++i;
    qint64 value = 0;
    for (; i < cut.size() && cut[i].isDigit() && cut[i].unicode() < 128; ++i)
        value = value * 10 + (cut[i].unicode() - '0');
    return value;
}

} // namespace

DirectAlarmRecord DirectAlarmRecord::Read(const QString& text)
{
    DirectAlarmRecord r;
    r.seconds = unsignedAt(text, 0, 11);
    r.identification = TextNumber::decimalAt(text, 12, 10);
    const bool digits = TextNumber::isDigit(text, 23) && TextNumber::isDigit(text, 24);
    // With "02KL:00" from column 23 the colon falls on 27, so the address starts at 25; with
    // "KL:00" it starts at 23.
    if (digits && text.mid(27, 1) == QLatin1String(":"))
        r.address = text.mid(25, 8);
    else
        r.address = text.mid(23, 8);
    r.m_subsystemDigits = digits ? TextNumber::decimalAt(text, 23, 2) : 0;
    r.m_subgroup = text.mid(23, 5);
    QString description = text.mid(34, 20);
    while (description.endsWith(QLatin1Char(' ')))
        description.chop(1);
    r.description = description;
    r.edge = text.mid(55, 9).trimmed();
    r.priority = TextNumber::decimalAt(text, 65, 1);
    return r;
}

int DirectAlarmRecord::SubsystemFor(int lanCount) const
{
    if (lanCount <= 1)
        return 1;
    return m_subsystemDigits;
}

QDateTime DirectAlarmRecord::ControllerTime() const
{
    // Rebuilding from date and time drops the zone but keeps the clock reading: 3600 seconds shows
    // as 01:00:00, not shifted to the computer's zone.
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    return QDateTime(utc.date(), utc.time());
}

QString DirectAlarmRecord::FormatTime(const QDateTime& time)
{
    return time.toString(QStringLiteral("dd-MM-yyyy  HH:mm:ss"));
}

QString DirectAlarmRecord::Text() const
{
    return FormatTime(ControllerTime()) + QStringLiteral("  ") + address + QStringLiteral("  ") + description
           + QStringLiteral("  ") + edge + QStringLiteral("  Prioriteit ") + QString::number(priority);
}
