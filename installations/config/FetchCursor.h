#pragma once

#include "installations/config/HighestFunctionSearch.h"
#include "installations/config/SubsystemConfiguration.h"
#include "installations/config/SubsystemOrder.h"
#include "link/ConfiguredFunctionWalk.h"

#include <QElapsedTimer>
#include <QString>
#include <array>

// Where a configuration fetch stands: shared by all its states for the whole fetch (one fetch
// runs at a time).
struct FetchCursor
{
    static constexpr int kNoMeasurement = 100;

    // 1-based position in the subsystem order; from "5.00" and in the QM5 family also the
    // subsystem number.
    int position = 1;
    // The next service function of the list (SE:00:nn); in the subgroup walk the function
    // being read.
    int functionNumber = 0;
    int subgroupsDone = 0;
    // A Tot_cnf entry below "5.00", a group index 0..23 from "5.00", a QM5 group index.
    int groupPosition = 0;
    int subgroup = 0;
    int highestSubgroup = 0;
    bool singleSubsystem = false;
    // From "5.00" the first tick of a subgroup only reads its header (if anything).
    bool headerDone = false;

    // The control-cycle measurement of the service list: kNoMeasurement, or the waiting
    // ticks 0..5 after the first read, timed on the monotonic clock.
    int cycleCounter = kNoMeasurement;
    int firstCycleValue = 0;
    QElapsedTimer cycleTimer;

    // Command 27 answered for the current subsystem.
    bool identificationRead = false;
    // SubsysID of every stored subsystem, by subsystem number.
    std::array<long, SubsystemOrder::kHighestLanAddress + 1> subsystemIds{};

    HighestFunctionSearch search;
    // QM5 family: the walk over the configured subgroups, and whether its last read succeeded.
    ConfiguredFunctionWalk walk;
    bool lastStepSucceeded = false;
    // QM5 family: an error the operator chose to go on after; the same subgroup is read again.
    bool repeatRead = false;

    // The configuration text of the current subsystem (command 29).
    SubsystemConfiguration configuration;
    // The header texts of the subgroup being read below "5.00": module code and version.
    QString moduleCode;
    QString moduleVersion;
};
