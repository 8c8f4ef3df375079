#pragma once

// The large-family panel's rules without its window, against the simulator over TCP on a real
// SQLite database: a host that records what the panel asks of its window, and the panel on it.
#include "LargePanelRig.h"

#include "panels/DispQM8APanel.h"

#include <QMap>
#include <memory>

using panel_rig::Requests;
using panel_rig::Rig;

namespace large_panel {

struct Host : DispQM8AHost
{
    int shows = 0;
    bool lit = false;
    QList<int> armed;
    QMap<int, bool> lamps;
    QList<QPair<int, bool>> lampChanges;
    int closes = 0;
    void ShowDisplay() override { ++shows; }
    void ShowShift(bool on) override { lit = on; }
    void ShowLamp(int lamp, bool on) override
    {
        lamps[lamp] = on;
        lampChanges.append({lamp, on});
    }
    void ArmTimer(int ms) override { armed.append(ms); }
    void KillTimer() override {}
    void CloseFrame() override { ++closes; }
};

struct Panel
{
    Rig rig;
    Host host;
    std::unique_ptr<DispQM8APanel> panel;
    std::unique_ptr<Requests> requests;

    bool prepare(const QString& model, const QString& version, int highest = 1)
    {
        if (!panel_rig::startLarge(rig, model, version, highest))
            return false;
        requests = std::make_unique<Requests>(rig);
        return true;
    }
    bool start(const QString& model = QStringLiteral("QM8A"),
               const QString& version = QStringLiteral("5.00"), int highest = 1)
    {
        if (!prepare(model, version, highest))
            return false;
        open();
        return panel->shown().addressLine == QLatin1String("KL:00:00");
    }
    void open()
    {
        panel = std::make_unique<DispQM8APanel>(*rig.frame(), host);
        panel->Start();
    }
    const DispQM8APanel::Display& shown() const { return panel->shown(); }
    DispQM8APanel::State& s() { return panel->state(); }
    // Puts an address (or any text) on the address line of the controls.
    void showAddress(const QString& address)
    {
        panel->display() = panel->shown();
        panel->display().addressLine = address;
        panel->ShowTexts();
        requests->take();
        rig.takeBeeps();
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            panel->OnTimer();
    }
};

} // namespace large_panel
