/*
 * Takes a logger reply apart and turns its seconds into calendar fields. Parse has to run first,
 * since Time works on the seconds it stored. SystemZoneBias supplies the bias for Time, and
 * WallClock puts stored times into the same UTC form for comparing.
 */
#include "link/TrendRecord.h"

#include <QTimeZone>
#include <cstdio>

bool TrendRecord::Parse(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    long seconds = 0;
    std::array<float, kValues>& v = m_Values;
    const int read = std::sscanf(bytes.constData(),
                                 "%ld %f %f %f %f %f %f %f %f %f %f %f %f %f %f %f %f", &seconds,
                                 &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8],
                                 &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], &v[15]);
    // The members are set even when the scan stops early; values it did not reach keep what they
    // held before.
    m_Seconds = seconds;
    m_ValuesText = text.mid(kValuesColumn);
    return read == 1 + kValues;
}

bool TrendRecord::Time(int zoneBias, QDateTime* time) const
{
    // With a bias of -60, 3600 seconds become 0, the first accepted moment, and 3599 is refused.
    const qint64 shifted = m_Seconds + 60LL * zoneBias;
    // The controller counts from 1970 on; what lies before cannot be broken down.
    if (shifted < 0)
        return false;
    *time = QDateTime::fromSecsSinceEpoch(shifted, Qt::UTC);
    return time->isValid();
}

int TrendRecord::SystemZoneBias()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid())
        return kDefaultZoneBias;
    // Qt counts seconds east of UTC, so an offset of 3600 gives -60.
    return -zone.standardTimeOffset(QDateTime::currentDateTimeUtc()) / 60;
}

QDateTime TrendRecord::WallClock(const QDateTime& stored)
{
    return QDateTime(stored.date(), stored.time(), Qt::UTC);
}
