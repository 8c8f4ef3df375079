#pragma once

#include <QString>
#include <QtGlobal>

// One record of a controller's historical alarm list (the reply text of requests 11 and 10),
// with the values the list stores and shows. A record whose date or time is out of range, or
// whose moment does not fit 32-bit seconds, is not valid: it is neither stored nor shown.
struct HistoricalAlarmRecord
{
    bool valid = false;
    QString HisAlDatumTijd;   // "dd-mm-yyyy hh:mm:ss" as the controller wrote it
    qint32 HisAlUnixTijd = 0; // that moment as local time of this PC, in seconds since 1970 UTC
    QString HisAlFunctie;     // eight-character address
    QString HisAlOmschijving; // as it stands
    QString HisAlFlank;       // "Opkomend" for '+', else "Afvallend"
    int HisAlPrio = 0;
    int HisAlSubsysNr = 0;

    static HistoricalAlarmRecord Read(const QString& text);
    // Local date and time to seconds since 1970 UTC, by this PC's time-zone rules for that date;
    // a day beyond the month's length runs into the next month. False when out of range or
    // beyond 32 bits.
    static bool LocalToUnix(int year, int month, int day, int hour, int minute, int second,
                            qint32* seconds);
    // The address as the historical list shows it.
    QString DisplayedAddress(int highestLanAddress) const;
};
