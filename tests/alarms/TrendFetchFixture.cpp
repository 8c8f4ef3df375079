#include "TrendFetchFixture.h"

#include "alarms/PlotsOphl.h"
#include "alarms/PlotsOphlForm.h"
#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/Orvelix_db.h"
#include "datastore/SqlDialect.h"
#include "link/TheLinks.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/Logfile.h"
#include "shell/database.h"
#include "simulator/LinkTo.h"
#include "simulator/SiteController.h"
#include "simulator/SiteFile.h"

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using platform::CMultiDocTemplate;

TrendFetchFixture::TrendFetchFixture(std::shared_ptr<datastore::DataSource> db)
    : m_db(std::move(db)), m_previousSource(datastore::DataSource::current()), m_scale(0.05)
{
    datastore::DataSource::setCurrent(m_db);
}

TrendFetchFixture::~TrendFetchFixture()
{
    m_app.reset();
    unsigned ignored = 0;
    theLink.ClosePort(&ignored);
    theLink.CloseTcp(&ignored);
    m_simulator.reset();
    datastore::DataSource::setCurrent(m_previousSource);
}

bool TrendFetchFixture::start(const Options& options)
{
    m_app = std::make_unique<COrvelixApp>();
    if (!m_app->InitInstance()) {
        m_error = QStringLiteral("the program did not start");
        return false;
    }
    m_app->m_pTrendFetchTemplate = m_app->AddDocTemplate(std::make_unique<CMultiDocTemplate>(
        340, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
        [] { return new PlotsOphl; }));

    sim::Simulator::Options simOptions;
    simOptions.transport = options.transport;
    simOptions.model = options.model;
    simOptions.firmware = options.firmware;
    simOptions.answerFunctions = true;
    m_loggers = std::make_shared<sim::TrendLoggers>();
    std::shared_ptr<sim::ProtocolHandler> handler = m_loggers;
    std::shared_ptr<sim::SiteController> site;
    QString model = options.model;
    QString firmware = options.firmware;
    if (!options.siteFile.isEmpty()) {
        sim::SiteDescription description;
        if (!sim::SiteFile::read(options.siteFile, &description, &m_error, QDateTime::currentDateTime()))
            return false;
        const sim::SiteDescription::Controller* c = description.controller(options.siteController);
        if (!c) {
            m_error = QStringLiteral("no controller %1").arg(options.siteController);
            return false;
        }
        model = simOptions.model = c->model;
        firmware = simOptions.firmware = c->firmware;
        site = std::make_shared<sim::SiteController>(*c, QDateTime::currentDateTime());
        handler = site;
    }
    m_simulator = std::make_unique<sim::Simulator>(simOptions);
    if (!m_simulator->start(&m_error))
        return false;
    m_simulator->withController([&](sim::ControllerSim& c) {
        if (site)
            site->install(c);
        c.addHandler(handler);
    });
    unsigned code = 0;
    if (!sim::openLinkTo(theLink, *m_simulator, &code)) {
        m_error = QStringLiteral("line: %1").arg(code);
        return false;
    }
    if (!DatabaseFixture::addInstallation(m_db, kInstalNr, QStringLiteral("Zwembad"), model,
                                          options.highestLan)) {
        m_error = QStringLiteral("no installation row");
        return false;
    }
    datastore::Orvelix_db& row = *frame()->GetInstallation();
    row.m_InstalNr = kInstalNr;
    row.m_Naam = QStringLiteral("Zwembad");
    row.m_Brix_type = model;
    row.m_Versie = firmware;
    row.m_Connect_to_sys_nr = 1;
    row.m_Hoogste_lan_adress = options.highestLan;
    row.m_SoortVerbinding = options.transport == sim::Simulator::Transport::Tcp ? 2 : 0;
    row.m_Modemnummer.clear();
    *frame()->GetLinkState() = 2;
    m_boxes.clear();
    return true;
}

CMainFrame* TrendFetchFixture::frame() const
{
    return m_app ? m_app->GetMainFrame() : nullptr;
}

long TrendFetchFixture::addSubsystem(int subsysNr, const QString& cnf)
{
    const long id = DatabaseFixture::addSubsystem(m_db, kInstalNr, subsysNr);
    if (id > 0 && !cnf.isEmpty())
        DatabaseFixture::exec(m_db, QStringLiteral("UPDATE Subsystems SET Subsys_cnf = ? WHERE SubsysID = ?"),
                              {cnf, qlonglong(id)});
    return id;
}

long TrendFetchFixture::addSubgroup(long subsysId, const QString& code, const QString& name)
{
    return DatabaseFixture::addSubgroup(m_db, subsysId, code, name, QString(), 16);
}

PlotsOphl* TrendFetchFixture::openFetch()
{
    frame()->RouteCommand(32871);
    const QList<platform::CDocument*> documents = m_app->m_pTrendFetchTemplate->documents();
    if (documents.isEmpty() || documents.last()->views().isEmpty())
        return nullptr;
    return dynamic_cast<PlotsOphl*>(documents.last()->views().first());
}

bool TrendFetchFixture::isOpen(const PlotsOphl* view)
{
    return view && view->GetParentFrame() && view->GetParentFrame()->isVisible();
}

QStringList TrendFetchFixture::column(CGridCtrl* grid, int col)
{
    QStringList texts;
    for (int row = 0; row < grid->GetRowCount(); ++row)
        texts << grid->GetItemText(row, col);
    return texts;
}

bool TrendFetchFixture::choose(PlotsOphl* view, const QStringList& ids)
{
    CGridCtrl* loggers = view->form().loggerGrid();
    for (const QString& id : ids) {
        const int row = column(loggers, 0).indexOf(id);
        if (row < 1)
            return false;
        loggers->SetSelectedRange(row, 0, row, 1);
        view->form().addButton()->click();
    }
    return true;
}

bool TrendFetchFixture::run(PlotsOphl* view, int timeoutMs)
{
    QPointer<PlotsOphl> watched(view);
    view->form().startButton()->click();
    if (view->step() == PlotsOphl::FetchIdle)
        return false;
    return QTest::qWaitFor(
        [&] { return !watched || !isOpen(watched) || watched->step() == PlotsOphl::FetchIdle; },
        timeoutMs);
}

QList<QVariantList> TrendFetchFixture::plots() const
{
    QList<QVariantList> rows = DatabaseFixture::rows(
        m_db, QStringLiteral("SELECT SubSysNr, Functie, Tijdstip, Waarde FROM Plots "
                             "ORDER BY Tijdstip, Functie, SubSysNr"));
    for (QVariantList& row : rows) {
        row[0] = row[0].toInt();
        row[2] = datastore::SqlDialect::dateFromStorage(row[2]).toString(
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        row[3] = qRound(row[3].toDouble() * 10) / 10.0;
    }
    return rows;
}

QString TrendFetchFixture::log() const
{
    QFile file(frame()->GetLogfile()->FullPath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}
