#pragma once

// Ovelt with a Seralo reached over the operator's link: the program's database is the test's
// (SQLite), the link is open on the simulator (TCP, or a pseudo-terminal with a modem that has
// dialled), the simulated Seralo is in command mode, and the Seralo window opens through its
// template. Time runs scaled down.
#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "link/TheLinks.h"
#include "panels/Seralo_grp.h"
#include "panels/Seralo_tab1.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/Logfile.h"
#include "simulator/SeraloDevice.h"
#include "simulator/TestSite.h"
#include "support/ConnectedProgram.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace seralo_fixture {

constexpr int kInstalNr = 12;

struct Options
{
    sim::Simulator::Transport transport = sim::Simulator::Transport::Tcp;
    bool modem = false;
    QString model = QStringLiteral("QM8A"); // the installation's Brix_type
    bool seraloMode = true;
    sim::SeraloDevice::Options seralo = [] {
        sim::SeraloDevice::Options o;
        o.inFront = false; // switched over already
        o.groupTable = true;
        return o;
    }();
};

class Fixture
{
public:
    ~Fixture()
    {
        closeWindow();
        m_program.reset();
    }

    // False with error() when something would not start.
    bool start(const Options& o = {})
    {
        m_db = m_databases.fresh(QString::fromLatin1(DatabaseFixture::kSqlite));
        if (!m_db)
            return failed(m_databases.error());
        m_program = std::make_unique<ConnectedProgram>(m_db);
        if (!m_program->startProgram(&m_error) || !m_program->app().m_pSeraloTableTemplate)
            return failed(QStringLiteral("the program did not start"));

        sim::Simulator::Options so;
        so.transport = o.transport;
        so.modem = o.modem;
        so.model = o.model;
        if (!m_program->startSimulator(so, &m_error))
            return false;
        m_seralo = std::make_shared<sim::SeraloDevice>(o.seralo);
        simulator().withController([this](sim::ControllerSim& c) { c.addHandler(m_seralo); });
        if (!m_program->openLink(&m_error))
            return false;
        if (o.modem && !dial())
            return failed(QStringLiteral("no carrier"));

        ConnectedProgram::Installation installation;
        installation.instalNr = kInstalNr;
        installation.name = QStringLiteral("Sportpark");
        installation.model = o.model;
        installation.firmware = QStringLiteral("5.00");
        installation.transport = o.transport;
        installation.modem = o.modem;
        if (!m_program->connect(installation, &m_error))
            return false;
        frame()->GetInstallation()->m_TypeModemKiezer = QStringLiteral("Seralo");
        *frame()->GetSeraloMode() = o.seraloMode ? 1 : 0;
        frame()->GetSetup()->m_Retries = 2;
        return true;
    }

    // Subsystem 0 with the subgroups MK:00 to MK:08 named "Groep 0" to "Groep 8", but those
    // in `missing`; its SubsysID.
    long addSeraloRows(const QList<int>& missing = {})
    {
        const long subsysId = DatabaseFixture::addSubsystem(m_db, kInstalNr, 0, QStringLiteral("Seralo"));
        for (int i = 0; i < 9; ++i)
            if (!missing.contains(i))
                m_subgroups[i] = DatabaseFixture::addSubgroup(m_db, subsysId, QString::asprintf("MK:%02d", i),
                                                              QStringLiteral("Groep %1").arg(i));
        return subsysId;
    }
    long subgroupId(int group) const { return m_subgroups.value(group); }

    // Sets functions of the Seralo: "MK:00:03", description, value.
    void seraloFunction(const QString& address, const QString& description, const QString& value)
    {
        simulator().withController([&](sim::ControllerSim&) { m_seralo->setFunction(address, description, value); });
    }
    template <class F> void onSeralo(F use)
    {
        simulator().withController([&](sim::ControllerSim&) { use(*m_seralo); });
    }
    QStringList seraloWrites()
    {
        QStringList out;
        onSeralo([&](sim::SeraloDevice& d) { out = d.writes(); });
        return out;
    }
    bool seraloTransparent()
    {
        bool out = false;
        onSeralo([&](sim::SeraloDevice& d) { out = d.transparent(); });
        return out;
    }
    // The console lines the Seralo received.
    QStringList lines()
    {
        QStringList out;
        simulator().withController([&](sim::ControllerSim& c) {
            for (const QByteArray& l : c.consoleLines())
                out << QString::fromLatin1(l);
        });
        return out;
    }

    Seralo_tab1* open()
    {
        m_program->app().m_pSeraloTableTemplate->OpenDocumentFile();
        const QList<platform::CDocument*> documents = m_program->app().m_pSeraloTableTemplate->documents();
        if (documents.isEmpty() || documents.last()->views().isEmpty())
            return nullptr;
        m_window = dynamic_cast<Seralo_tab1*>(documents.last()->views().first());
        return m_window;
    }
    bool isOpen() const { return m_window && m_window->GetParentFrame(); }
    void closeWindow()
    {
        if (isOpen())
            m_window->GetParentFrame()->DestroyWindow();
        QTest::qWait(1);
    }
    bool waitClosed(int ms = 10000)
    {
        return QTest::qWaitFor([&] { return !m_window; }, ms);
    }

    // The page of a group and its grid's column.
    Seralo_grp* page(int group) const { return m_window ? m_window->Page(group) : nullptr; }
    static QStringList column(const Seralo_grp* page, int col)
    {
        QStringList out;
        for (int row = 0; row < page->Grid()->GetRowCount(); ++row)
            out << page->Grid()->GetItemText(row, col);
        return out;
    }
    // Waits until the page has ended its first pass.
    static bool firstPass(const Seralo_grp* page, int ms = 20000)
    {
        QPointer<const Seralo_grp> watched(page);
        return QTest::qWaitFor([&] { return !watched || watched->FirstPassDone(); }, ms) && watched;
    }

    QString log() const { return m_program->log(); }
    void clearLog() const { QFile::remove(frame()->GetLogfile()->FullPath()); }

    CMainFrame* frame() const { return m_program ? m_program->frame() : nullptr; }
    platform::MessageBoxScript& boxes() { return m_program->boxes(); }
    sim::Simulator& simulator() const { return m_program->simulator(); }
    const std::shared_ptr<datastore::DataSource>& db() const { return m_db; }
    QString sitePath() const { return m_site.path(); }
    QString error() const { return m_error; }

private:
    bool failed(const QString& why)
    {
        m_error = why;
        return false;
    }
    bool dial()
    {
        unsigned error = 0;
        if (!theLink.ModemDial(QStringLiteral("0201234567"), &error))
            return false;
        return QTest::qWaitFor(
            [] {
                bool carrier = false;
                unsigned e = 0;
                return theLink.IsCarrierPresent(&carrier, &e) && carrier;
            },
            10000);
    }

    DatabaseFixture m_databases;
    sim::TestSite m_site;
    std::shared_ptr<datastore::DataSource> m_db;
    std::unique_ptr<ConnectedProgram> m_program;
    std::shared_ptr<sim::SeraloDevice> m_seralo;
    QPointer<Seralo_tab1> m_window;
    QMap<int, long> m_subgroups;
    QString m_error;
};

} // namespace seralo_fixture
