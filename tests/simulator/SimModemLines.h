#pragma once

#include "platform/SerialPort.h"

#include <cerrno>
#include <mutex>

namespace sim {

class Simulator;

// The modem control lines of the simulator's pseudo-terminal, standing in for the wires of a
// modem cable: DTR and RTS go to the simulated modem, carrier detect comes from it. Without a
// modem the lines are taken and no carrier is shown.
class SimModemLines final : public platform::SerialPort::ModemLines
{
public:
    explicit SimModemLines(Simulator& simulator) : m_simulator(&simulator) {}

    int setDtr(bool on) override;
    int setRts(bool on) override;
    int readCarrier(bool* present) override;
    // The simulator stops: a port still open on its device finds its lines dead (EIO).
    void detach();

private:
    std::mutex m_mutex;
    Simulator* m_simulator;
};

} // namespace sim
