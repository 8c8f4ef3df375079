/*
 * Plays the reporter's dialogue as a small state machine: "code" marks it detected, the password
 * logs it in, and a port word stores the port that lets later lines pass. Lines are recorded in
 * m_words before they are examined.
 */
#include "simulator/SorvaneDevice.h"

namespace sim {

bool SorvaneDevice::takesConsoleLine(const QByteArray& line) const
{
    return m_port == 0 || line == "stop";
}

QByteArray SorvaneDevice::answerConsoleLine(const QByteArray& line, ControllerSim& controller)
{
    Q_UNUSED(controller);
    m_words.append(line);
    // The count includes the line just appended, so 1 means the first; a silent line changes no
    // state.
    if (m_options.silentLines.contains(int(m_words.size())))
        return {};
    if (line == "stop") {
        m_port = 0;
        m_loggedIn = false;
        m_detected = false;
        return "stop ok.\r";
    }
    if (line == "code") {
        m_detected = true;
        m_loggedIn = false;
        return "CODE?\r";
    }
    if (m_detected && !m_loggedIn) {
        if (line != m_options.password)
            return "code fout.\r";
        m_loggedIn = true;
        return "code ok.\r";
    }
    if (!m_loggedIn)
        return "?\r";
    if (line == "num")
        return m_options.version + '\r';
    // "rs3" stores the character '3', which is nonzero.
    if (line.size() == 3 && line.toLower().startsWith("rs") && line.at(2) >= '1'
        && line.at(2) <= '9') {
        m_port = line.at(2);
        return "RS-" + QByteArray(1, m_port) + " ok.\r";
    }
    return "?\r";
}

} // namespace sim
