#pragma once

#include <QString>

// The function number a subgroup's highest-function search probes first, for controllers below
// firmware "5.00": a value per group from the string table, with variants chosen by the
// description of the subgroup's function 00 and by the model of the subsystem.
class HighestFunctionTable
{
public:
    // mnemonic: the group of the subgroup ("KL", "ZO", ...); subgroup: its number;
    // headerDescription: the description of its function 00; model: the subsystem's model.
    // A mnemonic outside the 24 groups gives 99.
    static int FirstProbe(const QString& mnemonic, int subgroup, const QString& headerDescription,
                          const QString& model);
};
