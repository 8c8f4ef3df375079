#pragma once

#include <QSet>
#include <QString>

// The keys of the alarm functions the controller reported since the last end of a pass through
// its current alarm list. One set for the whole program run: a current-alarm view that closes
// leaves it as it is, and the next one goes on from it.
class AlarmPassSet
{
public:
    static QSet<QString>& Keys();
};
