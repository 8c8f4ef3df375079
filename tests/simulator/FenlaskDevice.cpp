/*
 * Records and swallows console lines with an empty answer up to and including "X11", then takes no
 * more.
 */
#include "simulator/FenlaskDevice.h"

namespace sim {

bool FenlaskDevice::takesConsoleLine(const QByteArray& line) const
{
    Q_UNUSED(line);
    return !m_passing;
}

QByteArray FenlaskDevice::answerConsoleLine(const QByteArray& line, ControllerSim& controller)
{
    Q_UNUSED(controller);
    m_lines.append(line);
    if (line == "X11")
        m_passing = true;
    return {};
}

} // namespace sim
