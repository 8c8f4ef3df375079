#pragma once

#include "datastore/DataSource.h"
#include "platform/MessageBox.h"
#include "shell/COrvelixApp.h"
#include "simulator/ClockScale.h"
#include "simulator/Simulator.h"

#include <QString>
#include <memory>

class CMainFrame;

// Ovelt with one installation connected to a simulated controller, the common ground of the
// test fixtures: the program's database is the test's, the operator's link is open on the
// simulator, the main window holds the installation and the connection state, message boxes
// are answered by a script, and time runs scaled down.
class ConnectedProgram
{
public:
    struct Installation
    {
        int instalNr = 7;
        QString name;
        QString model;
        QString firmware;
        int connectedTo = 1;
        int highestLan = 1;
        sim::Simulator::Transport transport = sim::Simulator::Transport::Tcp;
        bool modem = false;

        // From a fixture's options that carry these names.
        template <class Options>
        static Installation of(int instalNr, const QString& name, const Options& o)
        {
            Installation in;
            in.instalNr = instalNr;
            in.name = name;
            in.model = o.model;
            in.firmware = o.firmware;
            in.connectedTo = o.connectedTo;
            in.highestLan = o.highestLan;
            in.transport = o.transport;
            return in;
        }
    };

    explicit ConnectedProgram(std::shared_ptr<datastore::DataSource> db, double timeScale = 0.05);
    ~ConnectedProgram();
    ConnectedProgram(const ConnectedProgram&) = delete;
    ConnectedProgram& operator=(const ConnectedProgram&) = delete;

    // The steps of a start, in this order; each says what went wrong in `error`.
    bool startProgram(QString* error);
    bool startSimulator(const sim::Simulator::Options& options, QString* error);
    bool openLink(QString* error);
    // The installation's row in the database and in the main window, connected; the boxes of
    // the start-up (such as the missing help file) are forgotten.
    bool connect(const Installation& installation, QString* error);

    COrvelixApp& app() { return *m_app; }
    CMainFrame* frame() const;
    sim::Simulator& simulator() const { return *m_simulator; }
    platform::MessageBoxScript& boxes() { return m_boxes; }
    const std::shared_ptr<datastore::DataSource>& db() const { return m_db; }
    // The program log as written so far.
    QString log() const;

private:
    std::shared_ptr<datastore::DataSource> m_db;
    std::shared_ptr<datastore::DataSource> m_previousSource;
    sim::ClockScale m_scale;
    platform::MessageBoxScript m_boxes;
    std::unique_ptr<COrvelixApp> m_app;
    std::unique_ptr<sim::Simulator> m_simulator;
};
