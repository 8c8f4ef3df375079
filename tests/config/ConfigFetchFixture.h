#pragma once

#include "installations/WindowFixture.h"
#include "simulator/ClockScale.h"
#include "simulator/ProtocolHandler.h"
#include "simulator/Simulator.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class ConfigFetchView;
namespace platform {
class CView;
}

// Ovelt started with its installation window on a database of the test's, connected to a
// simulated controller: the operator's link is open on the simulator (over TCP or a
// pseudo-terminal) and the installation is the connected one, its entry in the tree marked.
// The configuration-fetch command opens the fetch views; time runs scaled down.
class ConfigFetchFixture
{
public:
    static constexpr int kInstalNr = 7;
    static constexpr const char* kName = "Ketelhuis";

    struct Options
    {
        QString model = QStringLiteral("QM8A");
        QString firmware = QStringLiteral("5.00");
        sim::Simulator::Transport transport = sim::Simulator::Transport::Tcp;
        int highestLan = 1;
        int connectedTo = 1;
        QString totalConfiguration; // Tot_cnf
        int fetched = 0;            // Cnf_opgehaald
        int outdated = 1;           // the main window's configuration-outdated flag
        // A modem installation (SoortVerbinding 1 with a number) on the simulator's line.
        bool modem = false;
        // The handler that answers the requests, added to the simulator's controller.
        std::shared_ptr<sim::ProtocolHandler> controller;
        // The fetch views, as the template table builds them.
        std::function<platform::CView*()> largeView;
        std::function<platform::CView*()> smallView;
    };

    explicit ConfigFetchFixture(std::shared_ptr<datastore::DataSource> db);
    ~ConfigFetchFixture();
    ConfigFetchFixture(const ConfigFetchFixture&) = delete;
    ConfigFetchFixture& operator=(const ConfigFetchFixture&) = delete;

    // Rows to have before the program starts (the tree shows them).
    long addSubsystem(int subsysNr, const QString& name = QString());
    long addSubgroup(long subsysId, const QString& code, const QString& name = QString(),
                     const QString& type = QString(), int last = 0);

    // False with error() when the program, the simulator or the line would not start.
    bool start(const Options& options);
    QString error() const { return m_error; }

    WindowFixture& window() { return m_window; }
    CMainFrame* frame() const { return m_window.frame(); }
    platform::MessageBoxScript& boxes() { return m_window.boxes(); }
    sim::Simulator& simulator() { return *m_simulator; }
    const std::shared_ptr<datastore::DataSource>& db() const { return m_db; }

    // The configuration-fetch command; the view it opened, or null.
    ConfigFetchView* openFetch();
    static bool isOpen(const ConfigFetchView* view);
    // Waits until the view has closed itself; false when it is still open after `timeoutMs`.
    static bool waitClosed(ConfigFetchView* view, int timeoutMs = 20000);

    // The rows the fetch wrote, in a stable order: Subsystems (SubsysNr, SubsysNaam, Brix_type,
    // Subsys_versie, Projectnr, Iden_nr, Configuratie_status, Regelcycli_per_sec,
    // Modem_aanwezig, Lan_type, Subsys_cnf) by number; Subgroepen (SubsysNr, SubGroepVlmID,
    // SubGroepNaam, SubGroepType, SubGroepVersie, SubGroepLaatsteFunctie) by number and code.
    QList<QVariantList> subsystems() const;
    QList<QVariantList> subgroups() const;
    // One field of those rows; invalid when the row is not there, so a check fails rather
    // than reads past the list.
    static QVariant field(const QList<QVariantList>& rows, int row, int column);
    int fetched() const; // Cnf_opgehaald of the installation row
    // The program log so far.
    QString log() const;

private:
    std::shared_ptr<datastore::DataSource> m_db;
    WindowFixture m_window;
    sim::ClockScale m_scale;
    std::unique_ptr<sim::Simulator> m_simulator;
    QString m_error;
};
