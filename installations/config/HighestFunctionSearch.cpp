#include "installations/config/HighestFunctionSearch.h"

#include <initializer_list>

namespace {

constexpr int kFirstStep = 64;

} // namespace

void HighestFunctionSearch::Start(int firstProbe)
{
    m_first = firstProbe;
    m_function = firstProbe;
    m_step = kFirstStep;
    m_atFirst = true;
    m_done = false;
    m_result = 0;
    m_lastFound = 0;
}

void HighestFunctionSearch::finish(int result)
{
    m_done = true;
    m_result = result;
}

void HighestFunctionSearch::Answer(bool exists)
{
    if (m_done)
        return;
    const bool first = m_atFirst;
    m_atFirst = false;
    if (exists) {
        if (first) {
            finish(m_function);
            return;
        }
        m_lastFound = m_function;
        // Step up, but not beyond the first probe; a step of 0 cannot climb any more.
        m_step /= 2;
        while (m_step > 0 && m_first < m_function + m_step)
            m_step /= 2;
        if (m_step == 0) {
            finish(m_function);
            return;
        }
        m_function += m_step;
        return;
    }
    if (first) {
        // The largest step below the first probe; a first probe of 8 or less starts at 64.
        for (int step : {64, 32, 16, 8}) {
            if (m_first > step) {
                m_step = step;
                break;
            }
        }
        m_function = m_step;
    } else if (m_step == 0) {
        // A function that answered before and no longer does: keep what was seen.
        finish(m_lastFound);
        return;
    } else {
        m_function = m_function - m_step + m_step / 2;
        m_step /= 2;
    }
    // Function 00 is the subgroup's header, which was read already.
    if (m_function <= 0)
        finish(0);
}
