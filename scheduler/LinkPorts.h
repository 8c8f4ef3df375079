#pragma once

#include <QtGlobal>

namespace scheduler {

// The local ports of the two links with the main program; tests give 0 (the system chooses).
struct LinkPorts
{
    quint16 reload = 2201;
    quint16 line = 2202;
};

} // namespace scheduler
