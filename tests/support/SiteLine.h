#pragma once

#include "link/comm.h"
#include "simulator/LinkTo.h"
#include "simulator/SiteController.h"
#include "simulator/SiteDescription.h"
#include "simulator/Simulator.h"

#include <QDateTime>
#include <QString>
#include <memory>

// One controller of a site simulated on a TCP line, and a link of the program's to it.
class SiteLine
{
public:
    SiteLine() = default;
    ~SiteLine()
    {
        unsigned ignored = 0;
        m_link.CloseTcp(&ignored);
    }
    SiteLine(const SiteLine&) = delete;
    SiteLine& operator=(const SiteLine&) = delete;

    // The controller's site functions from `start` on; false with `error` when the simulator or
    // the line would not start.
    bool open(const sim::SiteDescription::Controller& c, const QDateTime& start, QString* error)
    {
        sim::Simulator::Options o;
        o.transport = sim::Simulator::Transport::Tcp;
        o.model = c.model;
        o.firmware = c.firmware;
        o.answerFunctions = true;
        m_simulator = std::make_unique<sim::Simulator>(o);
        auto controller = std::make_shared<sim::SiteController>(c, start);
        m_simulator->withController([&](sim::ControllerSim& sc) {
            controller->install(sc);
            sc.addHandler(controller);
        });
        if (!m_simulator->start(error))
            return false;
        unsigned code = 0;
        if (sim::openLinkTo(m_link, *m_simulator, &code))
            return true;
        *error = QStringLiteral("line: %1").arg(code);
        return false;
    }

    comm& link() { return m_link; }
    sim::Simulator& simulator() { return *m_simulator; }

private:
    std::unique_ptr<sim::Simulator> m_simulator;
    comm m_link;
};
