#pragma once

#include "simulator/SubgroupController.h"
#include "simulator/TestSite.h"
#include "support/ConnectedProgram.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class CGridCtrl;
class CMainFrame;
class MonSubgrpKz;
class MonSubgrpn;
class QLineEdit;
class QTreeWidgetItem;

// Ovelt with one installation connected to a simulated controller, for the subgroup monitor:
// the program's database is the test's, the operator's link is open on the simulator (over TCP
// or a pseudo-terminal), the main window holds the installation and the connection state, and
// message boxes are answered by a script. The controller's own subsystem is the one the
// installation is connected to. Time runs scaled down.
class MonitorFixture
{
public:
    struct Options
    {
        QString model = QStringLiteral("QM8A");
        QString firmware = QStringLiteral("5.10");
        sim::Simulator::Transport transport = sim::Simulator::Transport::Tcp;
        int connectedTo = 1;
        int highestLan = 1;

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
    };

    // A request as the controller saw it: "<command> <mask in hex> <address on the wire>", with
    // " @<subsystem>" when a subsystem was selected for it ("02 FE 00KL:00:05 @03"); a console
    // line as it came.
    using Request = QString;

    static constexpr int kInstalNr = 7;
    static constexpr const char* kName = "Ketelhuis";

    explicit MonitorFixture(std::shared_ptr<datastore::DataSource> db);
    MonitorFixture(const MonitorFixture&) = delete;
    MonitorFixture& operator=(const MonitorFixture&) = delete;

    bool start(const Options& options);
    QString error() const { return m_error; }

    CMainFrame* frame() const { return m_program.frame(); }
    platform::MessageBoxScript& boxes() { return m_program.boxes(); }
    sim::Simulator& simulator() const { return m_program.simulator(); }
    sim::SubgroupController& controller() { return *m_controller; }
    const std::shared_ptr<datastore::DataSource>& db() const { return m_program.db(); }

    // Configuration of the installation.
    long addSubsystem(int subsysNr, const QString& name = QString());
    long addSubgroup(long subsysId, const QString& code, const QString& name, int last = 0);
    // One subsystem with these subgroups.
    long addSubsystemWith(int subsysNr, const QStringList& codes);
    bool addShadowRow(long subGroepId, int number, const QStringList& texts, int veranderd = 0);
    // Invoer_3, Invoer_4, Veranderd of a shadow row.
    QVariantList shadowRow(long subGroepId, int number) const;

    // The controller's subgroup: functions 00 to `last` (local functions for "KL:00").
    void fill(const QString& subgroup, int last);
    void setKeyLevel(const QString& address, int level);
    void change(const QString& address, const std::function<void(sim::SimFunction&)>& change);

    // Opens a "Monitoren subgroepen" window by its command; its grid pane.
    MonSubgrpn* open();
    static MonSubgrpKz* treeOf(MonSubgrpn* grid);
    static bool isOpen(const MonSubgrpn* grid);
    // The tree node with this text (under a subsystem node or at the root).
    static QTreeWidgetItem* node(MonSubgrpKz* tree, const QString& text);
    // Chooses the node as a click does.
    static bool choose(MonSubgrpn* grid, const QString& text);

    // The requests the controller has seen, binary and console, in order.
    QList<Request> requests() const;
    // Waits until the controller has seen at least `count` requests.
    bool waitForRequests(int count, int timeoutMs = 20000) const;
    // The writes (1) and blocks (4) the controller received: "<command> <mask> <wire> <texts>".
    QStringList changes() const;
    // The reads of one wire address so far, and a wait until there are `count` of them.
    int readsOf(const QString& wire) const;
    bool waitForReads(const QString& wire, int count, int timeoutMs = 20000) const;

    static QStringList column(const CGridCtrl* grid, int col);
    // Opens the in-place editor of a cell as a key does and types the text into it; the
    // editor, or null when the grid refused the edit.
    static QLineEdit* typeInto(CGridCtrl* grid, int row, int col, const QString& text);
    QString log() const { return m_program.log(); }

private:
    sim::TestSite m_site;
    ConnectedProgram m_program;
    std::shared_ptr<sim::SubgroupController> m_controller;
    Options m_options;
    QString m_error;
};
