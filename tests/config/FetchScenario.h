#pragma once

// An installation of the large or the QM5 family for the configuration fetch: the program's
// options, the simulated controllers behind the line (identification, configuration text,
// service list and subgroups of every subsystem) and the helpers that read what they received.

#include "ConfigFetchFixture.h"

#include "installations/config/Cnf_ophl.h"
#include "link/FirmwareVersion.h"
#include "link/ModelFamily.h"
#include "simulator/ConfigurationController.h"
#include "simulator/FunctionStore.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

namespace fetchtest {

using sim::ConfigurationController;
using Identity = ConfigurationController::Identity;
using Exchange = ConfigurationController::Exchange;

// A function of a service list or subgroup: description, values of lines 3 and 4, left header.
inline sim::SimFunction fn(const QString& description, const QString& value3 = QString(),
                           const QString& value4 = QString(), const QString& headerLeft = QString())
{
    sim::SimFunction f;
    f.description = description;
    f.value3 = value3;
    f.value4 = value4;
    f.headerLeft = headerLeft;
    return f;
}

struct Scenario
{
    ConfigFetchFixture::Options options;
    std::shared_ptr<ConfigurationController> controller =
        std::make_shared<ConfigurationController>();

    explicit Scenario(const QString& firmware, const QString& model = QStringLiteral("QM8A"),
                      int highestLan = 1, int connectedTo = 1,
                      const QString& totalConfiguration = QString())
    {
        options.firmware = firmware;
        options.model = model;
        options.highestLan = highestLan;
        options.connectedTo = connectedTo;
        options.totalConfiguration = totalConfiguration;
        options.controller = controller;
        options.largeView = [] { return new Cnf_ophl; };
        controller->setConnectedSubsystem(connectedTo);
    }

    bool byPosition() const
    {
        return IsQM5Family(options.model) ||
               FirmwareVersion::from(options.firmware, QStringLiteral("5.00"));
    }

    // The identification a subsystem reports: the installation's firmware and model unless
    // the test says otherwise.
    Identity identity(const QString& project = QStringLiteral("1234")) const
    {
        Identity id;
        id.version = options.firmware;
        id.model = options.model;
        id.project = project;
        return id;
    }

    void subsystem(int number, const Identity& id, const QString& configuration = QString())
    {
        ConfigurationController::Subsystem s;
        s.identity = ConfigurationController::identityText(id, byPosition());
        s.configuration = configuration;
        controller->setSubsystem(number, s);
    }
    void subsystem(int number, const QString& configuration = QString())
    {
        subsystem(number, identity(), configuration);
    }

    // Where the controllers keep subsystem n's functions: "00" for the one the line reaches
    // directly (the only one, or below "5.00" the connected one).
    QString prefix(int n) const
    {
        if (options.highestLan == 1 || (!byPosition() && n == options.connectedTo))
            return QStringLiteral("00");
        return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    }

    // SE:00:00 onwards of subsystem n.
    void serviceList(sim::FunctionStore& store, int n, const QList<sim::SimFunction>& list) const
    {
        for (int i = 0; i < list.size(); ++i) {
            sim::SimFunction f = list[i];
            f.address = prefix(n) + QStringLiteral("SE:00:%1").arg(i, 2, 10, QLatin1Char('0'));
            store.set(f);
        }
    }
    // A short list: the firmware, the identification number and the language.
    void plainServiceList(sim::FunctionStore& store, int n) const
    {
        serviceList(store, n,
                    {fn(QStringLiteral("SERVICE"), QString(), options.firmware),
                     fn(QStringLiteral("IDENTIFICATIENUMMER"), QStringLiteral("4711")),
                     fn(QStringLiteral("TAAL"), QStringLiteral("NL"))});
    }

    // Subgroup "KL:03" of subsystem n with functions 00..last.
    void subgroup(sim::FunctionStore& store, int n, const QString& code, int last,
                  const QString& moduleCode = QStringLiteral("KLOK"),
                  const QString& moduleVersion = QStringLiteral("1.00"),
                  const QString& description = QString()) const
    {
        ConfigurationController::fillSubgroup(store, prefix(n) + code, last, moduleCode,
                                              moduleVersion, description);
    }
};

inline Cnf_ophl* openFetch(ConfigFetchFixture& f)
{
    return dynamic_cast<Cnf_ophl*>(f.openFetch());
}

// The fetch from opening to its end; false when the view did not open or did not close.
inline bool runFetch(ConfigFetchFixture& f)
{
    QPointer<Cnf_ophl> view = openFetch(f);
    return view && ConfigFetchFixture::waitClosed(view);
}

// The store addresses the controllers were asked for with a command, in order.
inline QStringList functionsAsked(const ConfigurationController& controller, int command,
                                  const QString& startingWith = QString())
{
    QStringList out;
    for (const Exchange& e : controller.exchanges(command)) {
        if (e.function.startsWith(startingWith))
            out << e.function;
    }
    return out;
}

// The masks (subsystem numbers) of a command by subsystem, in order.
inline QList<int> masksOf(const ConfigurationController& controller, int command)
{
    QList<int> out;
    for (const Exchange& e : controller.exchanges(command))
        out << e.mask;
    return out;
}

} // namespace fetchtest
