#include "simulator/SimModemLines.h"

#include "simulator/Simulator.h"

namespace sim {

int SimModemLines::setDtr(bool on)
{
    m_simulator.withModem([on](HayesModem& modem) { modem.setDtr(on); });
    return 0;
}

int SimModemLines::setRts(bool on)
{
    m_simulator.withModem([on](HayesModem& modem) { modem.setRts(on); });
    return 0;
}

int SimModemLines::readCarrier(bool* present)
{
    *present = false;
    m_simulator.withModem([present](HayesModem& modem) { *present = modem.carrierDetect(); });
    return 0;
}

} // namespace sim
