#pragma once

#include "simulator/LinkTo.h"
#include "simulator/Simulator.h"

#include <QtGlobal>
#include <functional>
#include <memory>

namespace sim {

// A test's line: a started simulator and the program's link object opened on it, with what
// the controller has seen. A template, so that the simulator itself needs nothing of the link.
template <class Link> struct LinkedSimulator
{
    std::unique_ptr<Simulator> simulator;
    Link link;

    // A derived fixture type `Fixture` is made, started and linked; a failure ends the test
    // program, as nothing could run without its line.
    template <class Fixture = LinkedSimulator>
    static std::unique_ptr<Fixture> start(const Simulator::Options& options)
    {
        auto l = std::make_unique<Fixture>();
        l->simulator = std::make_unique<Simulator>(options);
        QString error;
        if (!l->simulator->start(&error))
            qFatal("simulator: %s", qPrintable(error));
        unsigned code = 0;
        if (!openLinkTo(l->link, *l->simulator, &code))
            qFatal("line: %u", code);
        return l;
    }

    void with(const std::function<void(ControllerSim&)>& use) { simulator->withController(use); }
    QList<QByteArray> requests()
    {
        QList<QByteArray> out;
        with([&](ControllerSim& c) { out = c.requests(); });
        return out;
    }
    QList<QByteArray> lines()
    {
        QList<QByteArray> out;
        with([&](ControllerSim& c) { out = c.consoleLines(); });
        return out;
    }
    ControllerSim::Counters counters()
    {
        ControllerSim::Counters out;
        with([&](ControllerSim& c) { out = c.counters(); });
        return out;
    }
};

} // namespace sim
