/*
 * Hands out a function-local static set, built at the first call.
 */
#include "alarms/AlarmPassSet.h"

QSet<QString>& AlarmPassSet::Keys()
{
    static QSet<QString> keys;
    return keys;
}
