#pragma once

#include <QString>

// Steps through the function addresses a QM5-family configuration text declares: for group
// g (0 to 20 of the QM5 table) the number of configured functions stands as two hexadecimal
// digits at position 4 + 2g. One walk per configuration fetch.
class ConfiguredFunctionWalk
{
public:
    // Start with *group = -1 and call again after each address with found telling whether the
    // previous address existed. False when all groups are done.
    bool StepConfiguredFunction(int* group, int* number, bool found, const QString& configuration);

private:
    static int declaredCount(const QString& configuration, int group);
    static int firstNumber(int group);

    int m_stepped = 0;  // functions already stepped over in the current group
    int m_declared = 0; // functions the configuration declares for it
};
