#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>

// The hand-over from the trend export view to the graph view, kept by the main window.
struct GraphRequest
{
    static constexpr int MaxFunctions = 30;

    QString name;                                      // installation name for the title
    std::array<QString, MaxFunctions + 1> functions;   // the first empty one ends the list
    std::array<QString, MaxFunctions + 1> descriptions;
    QDateTime from = zeroDate();
    QDateTime to = zeroDate();
    int instalNr = 0;

    // The zero of the date-time type the period was kept in: valid, 30 December 1899.
    static QDateTime zeroDate() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }
};
