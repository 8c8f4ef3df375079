#pragma once

#include "support/ConnectedProgram.h"
#include "simulator/CurrentAlarmList.h"
#include "simulator/TestSite.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class Act_alrm;
class CMainFrame;

// Ovelt with one installation connected to a simulated controller: the program's database is
// the test's, the operator's link is open on the simulator (over TCP or a pseudo-terminal, or
// dialled through the simulator's modem), the main window holds the installation and the
// connection state, message boxes are answered by a script. The current-alarm view opens
// through the installation document's command. Time runs scaled down.
class AlarmFixture
{
public:
    struct Options
    {
        QString model = QStringLiteral("QM8A");
        QString firmware = QStringLiteral("5.00");
        sim::Simulator::Transport transport = sim::Simulator::Transport::Tcp;
        bool modem = false; // pty only: dialled through the simulator's Hayes modem
        int connectedTo = 1;
        int highestLan = 1;
    };

    static constexpr int kInstalNr = 7;

    explicit AlarmFixture(std::shared_ptr<datastore::DataSource> db);
    AlarmFixture(const AlarmFixture&) = delete;
    AlarmFixture& operator=(const AlarmFixture&) = delete;

    bool start(const Options& options);
    QString error() const { return m_error; }

    CMainFrame* frame() const { return m_program.frame(); }
    platform::MessageBoxScript& boxes() { return m_program.boxes(); }
    sim::Simulator& simulator() const { return m_program.simulator(); }
    sim::CurrentAlarmList& alarms() { return *m_alarms; }
    const std::shared_ptr<datastore::DataSource>& db() const { return m_program.db(); }
    sim::TestSite& site() { return m_site; }

    // A function of the controller, and an alarm of it in the list.
    void addFunction(const QString& address, const QString& description, const QString& value3,
                     const QString& value4 = QString());
    void raise(const QString& address, const QString& description, const QString& value3,
               const QString& value4 = QString(), int priority = 1);
    void setValues(const QString& address, const QString& value3, const QString& value4);

    // The command 32793, and the view it opened (null when none).
    Act_alrm* open();
    static bool isOpen(const Act_alrm* view);

    // Requests the controller received: frames with this code, or console lines.
    int framesWithCode(int code);
    QList<QByteArray> frames();
    QList<QByteArray> consoleLines();
    // Waits until the controller has answered `count` more requests for the list.
    bool waitForListRequests(int count, int timeoutMs = 20000);
    int listRequests();

    // The data rows of the grid, each as its five texts.
    static QList<QStringList> rows(const Act_alrm* view);
    static int rowOf(const Act_alrm* view, const QString& key);

    QString log() const { return m_program.log(); }

private:
    sim::TestSite m_site;
    ConnectedProgram m_program;
    std::shared_ptr<sim::CurrentAlarmList> m_alarms;
    Options m_options;
    QString m_error;
};
