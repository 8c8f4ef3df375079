#pragma once

// The small panels' rig with a large-family installation: firmware, connected subsystem and
// number of subsystems set on both ends, and the controller's requests read back as text.
#include "PanelRig.h"

#include "simulator/SimAddress.h"

#include <QStringList>

namespace panel_rig {

inline bool startLarge(Rig& rig, const QString& model, const QString& version, int highest = 1)
{
    if (!rig.start(model, sim::Simulator::Transport::Tcp))
        return false;
    datastore::Orvelix_db& row = *rig.frame()->GetInstallation();
    row.m_Versie = version;
    row.m_Connect_to_sys_nr = 1;
    row.m_Hoogste_lan_adress = highest;
    rig.simulator().withController([&](sim::ControllerSim& c) { c.setFirmware(version); });
    rig.set(QStringLiteral("KL:00:00"), QStringLiteral("TIJD"), QStringLiteral("12:30"));
    rig.set(QStringLiteral("AL:00:00"), QStringLiteral("ALARM"), QStringLiteral("Geen"));
    return true;
}

// The frames the controller received since the last call: "command/mask address" (the echo
// bit left out), "command/mask" for those without an address, console lines as they came.
class Requests
{
public:
    explicit Requests(Rig& rig) : m_rig(rig) {}
    QStringList take()
    {
        QList<QByteArray> frames;
        QList<QByteArray> lines;
        QString model;
        m_rig.simulator().withController([&](sim::ControllerSim& c) {
            frames = c.requests();
            lines = c.consoleLines();
            model = c.model();
        });
        QStringList out;
        for (const QByteArray& p : frames.mid(m_frames)) {
            const int command = quint8(p.at(0));
            const int mask = p.size() > 1 ? quint8(p.at(1)) & ~1 : 0;
            // The subsystem selection and the historical alarm list carry a number, not flags.
            const bool number = command == 15 || command == 10 || command == 11;
            QString text = QStringLiteral("%1/%2").arg(command).arg(number ? quint8(p.at(1)) : mask);
            if ((command == 1 || command == 2) && p.size() >= 6)
                text += QLatin1Char(' ') + sim::SimAddress::text(p.mid(2, 4), model);
            out << text;
        }
        for (const QByteArray& l : lines.mid(m_lines))
            out << QString::fromLatin1(l);
        m_frames = frames.size();
        m_lines = lines.size();
        return out;
    }

private:
    Rig& m_rig;
    qsizetype m_frames = 0;
    qsizetype m_lines = 0;
};

} // namespace panel_rig
