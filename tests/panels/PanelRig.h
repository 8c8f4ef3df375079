#pragma once

// Ovelt's main window with one small-family installation connected to the simulator over a
// pseudo-terminal or TCP, on a real SQLite database; message boxes and beeps are recorded.
#include "datastore/DatabaseFixture.h"
#include "datastore/Orvelix_db.h"
#include "shell/CMainFrame.h"
#include "shell/Logfile.h"
#include "simulator/TestSite.h"
#include "support/ConnectedProgram.h"

#include <memory>

namespace panel_rig {

constexpr int kInstalNr = 7;

struct Rig
{
    // A folder of its own, so that the log a test reads holds its own lines only.
    sim::TestSite site;
    DatabaseFixture fixture;
    std::shared_ptr<datastore::DataSource> db;
    std::unique_ptr<ConnectedProgram> program;
    QString error;

    CMainFrame* frame() const { return program->frame(); }
    COrvelixApp& app() { return program->app(); }
    sim::Simulator& simulator() const { return program->simulator(); }
    platform::MessageBoxScript& boxes() { return program->boxes(); }

    bool start(const QString& model, sim::Simulator::Transport transport,
               const QString& subtype = QString(), bool modem = false)
    {
        db = fixture.fresh(QString::fromLatin1(DatabaseFixture::kSqlite));
        if (!db) {
            error = fixture.error();
            return false;
        }
        program = std::make_unique<ConnectedProgram>(db);
        if (!program->startProgram(&error))
            return false;
        sim::Simulator::Options o;
        o.transport = transport;
        o.model = model;
        o.firmware = QStringLiteral("4.40");
        o.answerFunctions = true;
        o.modem = modem; // not dialled: no carrier
        if (!program->startSimulator(o, &error) || !program->openLink(&error))
            return false;
        ConnectedProgram::Installation installation;
        installation.instalNr = kInstalNr;
        installation.name = QStringLiteral("Woonhuis");
        installation.model = model;
        installation.firmware = o.firmware;
        installation.transport = transport;
        installation.modem = modem;
        if (!program->connect(installation, &error))
            return false;
        frame()->GetInstallation()->m_SubTypeQM7B = subtype;
        return true;
    }

    void set(const QString& address, const QString& description, const QString& value3,
             const QString& value4 = QString())
    {
        sim::SimFunction f;
        f.address = address;
        f.description = description;
        f.value3 = value3;
        f.value4 = value4;
        simulator().store().set(f);
    }
    std::optional<sim::SimFunction> get(const QString& address) const
    {
        return simulator().store().get(address);
    }

    QList<QByteArray> lines()
    {
        QList<QByteArray> out;
        simulator().withController([&](sim::ControllerSim& c) { out = c.consoleLines(); });
        return out;
    }
    // The console lines since the last call.
    QList<QByteArray> newLines()
    {
        const QList<QByteArray> all = lines();
        const QList<QByteArray> out = all.mid(m_seen);
        m_seen = all.size();
        return out;
    }

    QString log() const { return program->log(); }

    // The beeps since the last call.
    int takeBeeps()
    {
        const int n = boxes().beeps() - m_beepsSeen;
        m_beepsSeen = boxes().beeps();
        return n;
    }

private:
    qsizetype m_seen = 0;
    int m_beepsSeen = 0;
};

} // namespace panel_rig
