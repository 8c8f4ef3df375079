#pragma once

#include <QString>

// The alarm class of a value shown for a function: 0 none, 1 A, 2 B, 3 A and B.
class AlarmClass
{
public:
    enum : int { None = 0, A = 1, B = 2, AB = 3 };

    // Trims `value` in place. The mask is that of the request that fetched the value.
    static int ClassifyAlarm(QString* value, const QString& address, int mask,
                             const QString& model);
};
