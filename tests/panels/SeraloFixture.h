#pragma once

// Ovelt with a Seralo reached over the operator's link: the program's database is the test's
// (SQLite), the link is open on the simulator (TCP, or a pseudo-terminal with a modem that has
// dialled), the simulated Seralo is in command mode, and the Seralo window opens through its
// template. Time runs scaled down.
#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/Orvelix_db.h"
#include "link/TheLinks.h"
#include "panels/Seralo_grp.h"
#include "panels/Seralo_tab1.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/MessageBox.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Logfile.h"
#include "simulator/ClockScale.h"
#include "simulator/LinkTo.h"
#include "simulator/SeraloDevice.h"
#include "simulator/Simulator.h"
#include "simulator/TestSite.h"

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
    Fixture() : m_scale(0.05) {}
    ~Fixture()
    {
        closeWindow();
        m_app.reset();
        unsigned ignored = 0;
        theLink.ClosePort(&ignored);
        theLink.CloseTcp(&ignored);
        m_simulator.reset();
        datastore::DataSource::setCurrent(m_previousSource);
    }

    // False with error() when something would not start.
    bool start(const Options& o = {})
    {
        m_db = m_databases.fresh(QString::fromLatin1(DatabaseFixture::kSqlite));
        if (!m_db)
            return failed(m_databases.error());
        m_previousSource = datastore::DataSource::current();
        datastore::DataSource::setCurrent(m_db);
        m_app = std::make_unique<COrvelixApp>();
        if (!m_app->InitInstance() || !m_app->m_pSeraloTableTemplate)
            return failed(QStringLiteral("the program did not start"));

        sim::Simulator::Options so;
        so.transport = o.transport;
        so.modem = o.modem;
        so.model = o.model;
        m_simulator = std::make_unique<sim::Simulator>(so);
        QString error;
        if (!m_simulator->start(&error))
            return failed(error);
        m_seralo = std::make_shared<sim::SeraloDevice>(o.seralo);
        m_simulator->withController([this](sim::ControllerSim& c) { c.addHandler(m_seralo); });
        unsigned code = 0;
        if (!sim::openLinkTo(theLink, *m_simulator, &code))
            return failed(QStringLiteral("line: %1").arg(code));
        if (o.modem && !dial())
            return failed(QStringLiteral("no carrier"));

        if (!DatabaseFixture::addInstallation(m_db, kInstalNr, QStringLiteral("Sportpark"), o.model))
            return failed(QStringLiteral("no installation row"));
        datastore::Orvelix_db& row = *frame()->GetInstallation();
        row.m_InstalNr = kInstalNr;
        row.m_Naam = QStringLiteral("Sportpark");
        row.m_Brix_type = o.model;
        row.m_Versie = QStringLiteral("5.00");
        row.m_TypeModemKiezer = QStringLiteral("Seralo");
        row.m_SoortVerbinding = o.modem ? 1 : (o.transport == sim::Simulator::Transport::Tcp ? 2 : 0);
        row.m_Modemnummer = o.modem ? QStringLiteral("0201234567") : QString();
        *frame()->GetSeraloMode() = o.seraloMode ? 1 : 0;
        *frame()->GetLinkState() = 2;
        frame()->GetSetup()->m_Retries = 2;
        m_boxes.clear();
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
        m_simulator->withController([&](sim::ControllerSim&) { m_seralo->setFunction(address, description, value); });
    }
    template <class F> void onSeralo(F use)
    {
        m_simulator->withController([&](sim::ControllerSim&) { use(*m_seralo); });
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
        m_simulator->withController([&](sim::ControllerSim& c) {
            for (const QByteArray& l : c.consoleLines())
                out << QString::fromLatin1(l);
        });
        return out;
    }

    Seralo_tab1* open()
    {
        m_app->m_pSeraloTableTemplate->OpenDocumentFile();
        const QList<platform::CDocument*> documents = m_app->m_pSeraloTableTemplate->documents();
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

    QString log() const
    {
        QFile file(frame()->GetLogfile()->FullPath());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromLatin1(file.readAll());
    }
    void clearLog() const { QFile::remove(frame()->GetLogfile()->FullPath()); }

    CMainFrame* frame() const { return m_app ? m_app->GetMainFrame() : nullptr; }
    platform::MessageBoxScript& boxes() { return m_boxes; }
    sim::Simulator& simulator() { return *m_simulator; }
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
    sim::ClockScale m_scale;
    platform::MessageBoxScript m_boxes;
    std::shared_ptr<datastore::DataSource> m_db;
    std::shared_ptr<datastore::DataSource> m_previousSource;
    std::unique_ptr<COrvelixApp> m_app;
    std::unique_ptr<sim::Simulator> m_simulator;
    std::shared_ptr<sim::SeraloDevice> m_seralo;
    QPointer<Seralo_tab1> m_window;
    QMap<int, long> m_subgroups;
    QString m_error;
};

} // namespace seralo_fixture
