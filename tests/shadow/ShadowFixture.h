#pragma once

#include "support/ConnectedProgram.h"
#include "simulator/SubgroupController.h"
#include "simulator/TestSite.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class CGridCtrl;
class CMainFrame;
class Schaduw_oph;
class Schaduw_wegsch;
class ShadowTransferView;

// Ovelt with one installation connected to a simulated controller: the program's database is
// the test's, the operator's link is open on the simulator (over TCP or a pseudo-terminal), the
// main window holds the installation and the connection state, message boxes are answered by a
// script, and the two shadow-file views open through templates registered here. Time runs
// scaled down.
class ShadowFixture
{
public:
    struct Options
    {
        QString model = QStringLiteral("QM8A");
        QString firmware = QStringLiteral("5.00");
        sim::Simulator::Transport transport = sim::Simulator::Transport::Tcp;
        int connectedTo = 1;
        int highestLan = 1;
        bool seraloMode = false;
        // The simulator's model, when it differs from the installation's (a Seralo).
        QString controllerModel;

        Options& family(const QString& m, const QString& version)
        {
            model = m;
            firmware = version;
            return *this;
        }
        Options& lan(int highest)
        {
            highestLan = highest;
            return *this;
        }
        Options& over(sim::Simulator::Transport t)
        {
            transport = t;
            return *this;
        }
        Options& connected(int subsystem)
        {
            connectedTo = subsystem;
            return *this;
        }
        Options& seralo(const QString& controller = QStringLiteral("Seralo"))
        {
            seraloMode = true;
            controllerModel = controller;
            return *this;
        }
    };

    static constexpr int kInstalNr = 7;

    explicit ShadowFixture(std::shared_ptr<datastore::DataSource> db);
    ShadowFixture(const ShadowFixture&) = delete;
    ShadowFixture& operator=(const ShadowFixture&) = delete;

    // False with error() when the program, the simulator or the line would not start.
    bool start(const Options& options);
    QString error() const { return m_error; }

    CMainFrame* frame() const { return m_program.frame(); }
    platform::MessageBoxScript& boxes() { return m_program.boxes(); }
    sim::Simulator& simulator() const { return m_program.simulator(); }
    sim::SubgroupController& controller() { return *m_controller; }
    const std::shared_ptr<datastore::DataSource>& db() const { return m_program.db(); }

    // Configuration of the installation.
    long addSubsystem(int subsysNr, const QString& name = QString());
    long addSubgroup(long subsysId, const QString& code, const QString& name, int last);
    // A shadow row with the function's texts; Veranderd as given.
    bool addShadowRow(long subGroepId, int number, const QStringList& texts, int veranderd = 0);
    // The shadow rows of a subgroup by number: Koptekst_l, Koptekst_r, Omschrijving, Invoer_3,
    // Invoer_4, Ingfun_3, Ingfun_4, Veranderd (NULL as an invalid value).
    QList<QVariantList> shadowRows(long subGroepId) const;
    int shadowRowCount() const;

    Schaduw_oph* openFetch();
    Schaduw_wegsch* openWriteBack();
    // Whether the view's window is still there (a closed one goes with the next events).
    static bool isOpen(const ShadowTransferView* view);

    // The texts of a column of a list, the header row included.
    static QStringList column(CGridCtrl* list, int col);
    // Selects row `row` of the list as a click does.
    static void select(CGridCtrl* list, int row);
    // Adds the rows of the available list whose first cell is one of `keys`, in that order.
    static bool choose(ShadowTransferView* view, const QStringList& keys);
    // Starts the run and waits until it has ended (the view is at rest again or closed).
    static bool run(ShadowTransferView* view, int timeoutMs = 20000);

    // The program log so far.
    QString log() const { return m_program.log(); }

private:
    template <class View> View* open(unsigned command);

    sim::TestSite m_site;
    ConnectedProgram m_program;
    std::shared_ptr<sim::SubgroupController> m_controller;
    QString m_error;
};
