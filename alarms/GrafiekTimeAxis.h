#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The time axis of a trend graph: from the length of the period, one of sixteen classes, each
// with its tick spacing, label format and the period aligned to whole units. Classes 1 to 15
// fix the ticks; in class 16 the graph chooses them and the period stays as it is.
class GrafiekTimeAxis
{
public:
    enum Unit
    {
        Months,  // calendar ticks: step x months per calendar unit
        Hours,
        Minutes,
        Seconds,
    };

    static GrafiekTimeAxis Choose(const QDateTime& from, const QDateTime& to);

    int number = 16;
    int step = 1;
    Unit unit = Hours;
    // For calendar ticks: 1 month, 3 a quarter, 12 a year.
    int monthsPerUnit = 0;
    QString labelFormat = QStringLiteral("HH:mm");
    // The date of from ("dd-MM-yyyy") under the axis, when the labels carry the time only.
    QString caption;
    QDateTime from;
    QDateTime to;

    bool fixedTicks() const { return number <= 15; }
    // The tick times from the aligned begin, one step apart, up to the aligned end.
    QList<QDateTime> Ticks() const;
};
