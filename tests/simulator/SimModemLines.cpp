/*
 * Passes line changes from a serial port to the simulated modem and reads its carrier back, until
 * detach cuts the link. The mutex is held through each call, so detach waits for one in progress
 * and the simulator is not used afterwards.
 */
#include "simulator/SimModemLines.h"

#include "simulator/Simulator.h"

namespace sim {

int SimModemLines::setDtr(bool on)
{
    std::lock_guard lock(m_mutex);
    if (!m_simulator)
        return EIO;
    m_simulator->withModem([on](HayesModem& modem) { modem.setDtr(on); });
    return 0;
}

int SimModemLines::setRts(bool on)
{
    std::lock_guard lock(m_mutex);
    if (!m_simulator)
        return EIO;
    m_simulator->withModem([on](HayesModem& modem) { modem.setRts(on); });
    return 0;
}

int SimModemLines::readCarrier(bool* present)
{
    std::lock_guard lock(m_mutex);
    if (!m_simulator)
        return EIO;
    *present = false;
    // Without a modem the callback does not run, and the false set above stands.
    m_simulator->withModem([present](HayesModem& modem) { *present = modem.carrierDetect(); });
    return 0;
}

void SimModemLines::detach()
{
    std::lock_guard lock(m_mutex);
    m_simulator = nullptr;
}

} // namespace sim
