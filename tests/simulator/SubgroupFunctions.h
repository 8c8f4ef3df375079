#pragma once

#include "simulator/FunctionStore.h"

#include <QString>

namespace sim {

// Whole subgroups of a simulated controller: functions 00 up to a last number, each with
// texts of its own in every field, so that a test can tell which function a stored text
// came from.
class SubgroupFunctions
{
public:
    // Functions 00 to `last` of `subgroup` ("01KL:03", or "KL:03" for the local subsystem).
    static void fill(FunctionStore& store, const QString& subgroup, int last);
    // The function fill puts at `address` ("01KL:03:05").
    static SimFunction function(const QString& address);
    // The key-level function at `address` (SE:00:03 of the large family, I0:00:00 of the small
    // one, with a subsystem in front where the program names one): the level on display line
    // 4. A test may change it between two reads.
    static void setKeyLevel(FunctionStore& store, const QString& address, int level);
};

} // namespace sim
