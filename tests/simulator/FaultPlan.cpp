/*
 * Keeps a list of faults and hands out those that fit the next request, counting down their
 * remaining hits.
 */
#include "simulator/FaultPlan.h"

namespace sim {

void FaultPlan::add(Fault fault, int times, int milliseconds)
{
    if (times != 0)
        m_entries.append({fault, times, milliseconds});
}

void FaultPlan::clear()
{
    m_entries.clear();
}

QList<FaultPlan::Entry> FaultPlan::takeForRequest(bool isFrame)
{
    QList<Entry> hit;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const bool frameOnly = it->fault == Fault::BadCrc || it->fault == Fault::LostAck ||
                               it->fault == Fault::RejectedAck || it->fault == Fault::WrongEcho ||
                               it->fault == Fault::GarbledAck;
        const bool consoleOnly = it->fault == Fault::NoisyLine;
        if ((frameOnly && !isFrame) || (consoleOnly && isFrame)) {
            // A fault of the other kind keeps its place and its count until a fitting request
            // comes.
            ++it;
            continue;
        }
        hit.append(*it);
        // A negative count is never lowered, so such a fault stays until the plan is cleared.
        if (it->remaining > 0 && --it->remaining == 0)
            it = m_entries.erase(it);
        else
            ++it;
    }
    return hit;
}

} // namespace sim
