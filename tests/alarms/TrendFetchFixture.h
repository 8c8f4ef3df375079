#pragma once

#include "support/ConnectedProgram.h"
#include "simulator/TestSite.h"
#include "simulator/TrendLoggers.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class CGridCtrl;
class CMainFrame;
class PlotsOphl;

// Ovelt with one installation connected to a simulated controller with trend loggers: the
// program's database is the test's, the operator's link is open on the simulator, the main
// window holds the installation and the connection state, message boxes are answered by a
// script, and the trend fetch opens through command 32871. Time runs scaled down.
class TrendFetchFixture
{
public:
    struct Options
    {
        QString model = QStringLiteral("QM8A");
        QString firmware = QStringLiteral("4.40");
        sim::Simulator::Transport transport = sim::Simulator::Transport::Tcp;
        int highestLan = 1;
        // A controller of a site file plays the controller instead (model and firmware are
        // then the site's).
        QString siteFile;
        QString siteController;
    };

    static constexpr int kInstalNr = 4;

    explicit TrendFetchFixture(std::shared_ptr<datastore::DataSource> db);
    TrendFetchFixture(const TrendFetchFixture&) = delete;
    TrendFetchFixture& operator=(const TrendFetchFixture&) = delete;

    bool start(const Options& options);
    QString error() const { return m_error; }

    CMainFrame* frame() const { return m_program.frame(); }
    platform::MessageBoxScript& boxes() { return m_program.boxes(); }
    sim::Simulator& simulator() const { return m_program.simulator(); }
    sim::TrendLoggers& loggers() { return *m_loggers; }
    const std::shared_ptr<datastore::DataSource>& db() const { return m_program.db(); }

    // Configuration of the installation; a subsystem's configuration text as given.
    long addSubsystem(int subsysNr, const QString& cnf = QString());
    long addSubgroup(long subsysId, const QString& code, const QString& name);

    PlotsOphl* openFetch();
    static bool isOpen(const PlotsOphl* view);
    static QStringList column(CGridCtrl* grid, int col);
    // Selects a row and presses the add button.
    static bool choose(PlotsOphl* view, const QStringList& ids);
    // Presses Starten and waits until the fetch is at rest again (or the view has gone).
    bool run(PlotsOphl* view, int timeoutMs = 20000);

    // Rows of [Plots] as SubSysNr, Functie, Tijdstip (text), Waarde, in time and name order.
    QList<QVariantList> plots() const;
    QString log() const { return m_program.log(); }
    // The requests 13 and 25 the controller answered.
    QStringList trendRequests() const { return m_loggers->requests(); }

private:
    sim::TestSite m_site;
    ConnectedProgram m_program;
    std::shared_ptr<sim::TrendLoggers> m_loggers;
    QString m_error;
};
