/*
 * Cuts a reply text into fields at fixed columns and builds the key that identifies its row.
 */
#include "alarms/AlarmListRecord.h"

#include "link/Blanks.h"
#include "link/ModelFamily.h"
#include "link/TextNumber.h"

bool AlarmListRecord::IsLargeLayout(const QString& model)
{
    return IsLargeOrQM5(model);
}

bool AlarmListRecord::IsEndOfPass(const QString& text)
{
    // Both parts must match: "01AL:00:00" is an ordinary entry.
    return text.left(10) == QLatin1String("00AL:00:00");
}

AlarmListRecord AlarmListRecord::Read(const QString& text, const QString& model)
{
    AlarmListRecord r;
    const int priority = TextNumber::decimalAt(text, 0, 2);
    // Priority "04" becomes two blanks, just like "00".
    r.priority = priority >= 1 && priority <= 3 ? text.mid(0, 2) : QStringLiteral("  ");
    r.address = text.mid(2, 8);
    // The layout moves only the description's end and the values; the subsystem stays at column
    // 58. A text that is too short gives empty strings, as QString::mid does past the end.
    if (IsLargeLayout(model)) {
        r.description = text.mid(12, 20);
        r.line3 = Blanks::trimmed(text.mid(32, 10));
        r.line4 = Blanks::trimmed(text.mid(42, 10));
    } else {
        r.description = text.mid(12, 10);
        r.line3 = Blanks::trimmed(text.mid(22, 10));
        r.line4 = Blanks::trimmed(text.mid(32, 10));
    }
    r.subsystem = TextNumber::decimalAt(text, 58, 2);
    r.endOfPass = IsEndOfPass(text);
    return r;
}

QString AlarmListRecord::Key(bool withSubsystem) const
{
    return withSubsystem ? QString::asprintf("%02d", subsystem) + address : address;
}
