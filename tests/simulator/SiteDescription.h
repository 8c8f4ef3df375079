#pragma once

#include "simulator/FunctionStore.h"
#include "simulator/MovingValue.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace sim {

// What a site file describes: controllers on lines of their own, each with its subsystems,
// their subgroups and functions. SiteFile reads it, SiteController plays one controller of it.
struct SiteDescription
{
    // A field of a function that moves with time (SimFunction's value3 and so on).
    struct Motion
    {
        QString address; // store address, "01KL:00:00"
        QString SimFunction::*field = nullptr;
        MovingValue value;
    };

    struct Subgroup
    {
        QString code;        // "KL:00"
        QString description; // of function 00 when no line gives one
        QString moduleCode;  // line 3 of function 00
        QString moduleVersion;
        QList<SimFunction> functions; // addresses without subsystem, "KL:00:00"
        QList<Motion> motions;        // addresses without subsystem
        // An RP subgroup's trend logger: this many records, this many minutes apart, the
        // newest at the start of brixor-sim.
        int trendRecords = 0;
        int trendMinutes = 0;
        // Functions whose first reads fail: function number ("01") to the number of reads
        // (-1: every read).
        QMap<QString, int> failingReads;
        // Functions the controller refuses to show (status 54, Ovelt's 63054).
        QList<int> refused;
        int line = 0;
    };

    // An edge in the subsystem's historical alarm list, so many minutes before the start.
    struct HistoryEntry
    {
        int minutesAgo = 0;
        bool rising = true;
        int priority = 1;
        QString address; // "AL:00:01"
    };

    // An alarm waiting in the controller for the direct alarm reception, so many minutes
    // before the start.
    struct DirectAlarm
    {
        int minutesAgo = 0;
        bool rising = true;
        int priority = 1;
        QString address; // "AL:00:01"
        bool withSubsystem = true;
    };

    struct Subsystem
    {
        int number = 1;
        QString model;    // empty: the controller's
        QString firmware; // empty: the controller's
        QString project = QStringLiteral("1234");
        long identification = 0;
        int startUps = 1;
        QString freeRam = QStringLiteral("12000");
        QString freeEeprom = QStringLiteral("4000");
        QString lanRole;
        QString baudRate = QStringLiteral("9600");
        bool active = true;
        std::optional<QString> configuration; // the text of request 29; none: from the subgroups
        bool countForm = false; // made from the subgroups: counts instead of bit records
        QList<Subgroup> subgroups;
        QList<HistoryEntry> history;
        QList<DirectAlarm> alarms;
        int line = 0;
    };

    // A Seralo in front of the controller: it passes the console through until its escape.
    struct Seralo
    {
        bool present = false;
        QString password;
        QList<QStringList> functions; // "MK:00:01", description, value
        int line = 0;
    };

    struct Controller
    {
        QString name;
        QString model = QStringLiteral("QM8A");
        QString firmware = QStringLiteral("5.00");
        // The line: a TCP port on 127.0.0.1 (0 picks a free one) or a pseudo-terminal.
        std::optional<quint16> tcpPort;
        QString ptyLink; // with the pseudo-terminal: a symbolic link to it
        bool modem = false;
        QString password; // empty: the console asks for none
        int keyLevel = 3;
        QMap<int, QString> accessCodes; // by key level
        int connected = 0;              // 0: the lowest subsystem
        std::optional<QString> summary; // request 20; none: from the subgroups
        QString networkStatus = QStringLiteral("Netwerk in orde     0000");
        QString subType = QStringLiteral("SB-0001"); // small family: of the console's ID line
        QList<Subsystem> subsystems;
        Seralo seralo;
        int line = 0;

        int connectedSubsystem() const;
        int highestSubsystem() const;
        const Subsystem* subsystem(int number) const;
    };

    QList<Controller> controllers;

    static bool isSmallFamily(const QString& model)
    {
        return model.startsWith(QLatin1String("QM7"));
    }
    static bool isQM5(const QString& model)
    {
        return model == QLatin1String("QM5A") || model == QLatin1String("QM5B");
    }

    const Controller* controller(const QString& name) const;
};

} // namespace sim
