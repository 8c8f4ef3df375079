/*
 * Builds a visiting list that At() reads with positions from 1: four subsystems with connectTo 2
 * give 1, 3, 4, 2.
 */
#include "installations/config/SubsystemOrder.h"

bool SubsystemOrder::Build(int highestLanAddress, int connectTo)
{
    // Emptied before the range check, so a refused call also drops an earlier order.
    m_order.clear();
    if (highestLanAddress < 1 || highestLanAddress > kHighestLanAddress)
        return false;
    const bool last = connectTo >= 1 && connectTo <= highestLanAddress;
    for (int subsystem = 1; subsystem <= highestLanAddress; ++subsystem) {
        if (!last || subsystem != connectTo)
            m_order << subsystem;
    }
    if (last)
        m_order << connectTo;
    return true;
}

int SubsystemOrder::At(int position) const
{
    if (position < 1 || position > Count())
        return 0;
    return m_order[position - 1];
}
