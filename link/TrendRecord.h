#pragma once

#include <QDateTime>
#include <QString>
#include <array>

// One record of a trend logger as the link gives it after command 13: the controller's
// seconds as eleven digits, then sixteen values, one per input, each a blank and "%4.1f".
class TrendRecord
{
public:
    static constexpr int kValues = 16;
    // Where the values start in the text.
    static constexpr int kValuesColumn = 12;
    // The bias taken when the PC's zone cannot be read: Central European standard time.
    static constexpr int kDefaultZoneBias = -60;

    // Reads the reply text; false when it does not hold the seconds and sixteen numbers.
    bool Parse(const QString& text);

    // The record's time: the seconds plus 60 x zoneBias broken down as UTC calendar fields,
    // which are the local wall-clock time without daylight saving that is stored and
    // compared. The result carries those fields in a UTC date-time, so that comparisons are
    // plain field comparisons whatever the PC's zone does. False when the seconds cannot be
    // broken down.
    bool Time(int zoneBias, QDateTime* time) const;

    // The PC's time-zone bias in minutes (UTC minus local standard time): minus the standard
    // offset of the system zone, kDefaultZoneBias when the zone cannot be read.
    static int SystemZoneBias();
    // A stored time as the fields Time() compares with.
    static QDateTime WallClock(const QDateTime& stored);

    qint64 seconds() const { return m_Seconds; }
    float value(int input) const { return m_Values.at(static_cast<std::size_t>(input)); }
    // The values as the controller wrote them (the text from its thirteenth character on).
    const QString& valuesText() const { return m_ValuesText; }

private:
    qint64 m_Seconds = 0;
    std::array<float, kValues> m_Values{};
    QString m_ValuesText;
};
