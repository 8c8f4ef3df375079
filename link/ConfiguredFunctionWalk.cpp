/*
 * Walks the groups in table order and yields one function number per call, using the caller's
 * report on the previous address to choose the next. The counters in the object belong to the
 * group the caller's variables stand at, so both must be kept together from call to call.
 */
#include "link/ConfiguredFunctionWalk.h"

#include "link/TextNumber.h"

namespace {

constexpr int kGroupCount = 21;

// RD, LU, BO and KE number their functions in tens: a missing one skips to the next ten.
bool numbersInTens(int group)
{
    return group == 1 || group == 2 || group == 3 || group == 5;
}

constexpr int kGroupKR = 4; // the boiler PID loops step by ten

} // namespace

int ConfiguredFunctionWalk::declaredCount(const QString& configuration, int group)
{
    return TextNumber::hexadecimal(QStringView(configuration).mid(4 + 2 * group, 2));
}

int ConfiguredFunctionWalk::firstNumber(int group)
{
    switch (group) {
    case 0: case 6: case 8: case 9: case 10: case 11: case 12: case 17:
        return 1;
    case 1: case 2: case 3: case 5:
        return 11;
    case kGroupKR:
        return 10;
    default:
        return 0;
    }
}

bool ConfiguredFunctionWalk::StepConfiguredFunction(int* group, int* number, bool found,
                                                    const QString& configuration)
{
    // Only functions that exist count against the declared number; gaps do not use it up.
    if (found)
        ++m_stepped;
    // The limit of 99 ends a group whose declared count is never reached.
    if (m_stepped < m_declared && *number < 99 && *group != -1) {
        if (numbersInTens(*group))
            *number = found ? *number + 1 : (*number / 10 + 1) * 10 + 1;
        else if (*group == kGroupKR)
            *number += 10;
        else
            *number += 1;
        return true;
    }
    m_stepped = 0;
    // Groups that declare nothing are passed over. The first call, with group -1, also comes here
    // and so starts at group 0.
    do {
        ++*group;
        if (*group >= kGroupCount)
            return false;
        m_declared = declaredCount(configuration, *group);
    } while (m_declared <= 0);
    *number = firstNumber(*group);
    return true;
}
