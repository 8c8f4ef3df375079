#pragma once

#include "simulator/Simulator.h"

#include <QString>

namespace sim {

// Opens the program's link object on the simulator's line: the pseudo-terminal with port
// time-outs of `timeoutMs`, or a TCP connection to its port. A template, so that the simulator
// itself needs nothing of the link.
template <class Link>
bool openLinkTo(Link& link, const Simulator& simulator, unsigned* code, int timeoutMs = 4000)
{
    if (!simulator.devicePath().isEmpty())
        return link.OpenPort(simulator.devicePath(), code) && link.SetPortTimeouts(timeoutMs, code);
    return link.ConnectTcp(QStringLiteral("127.0.0.1"), QString::number(simulator.tcpPort()), code);
}

} // namespace sim
