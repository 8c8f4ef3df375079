/*
 * Connects the program to a simulated controller and drives the trend fetch view against it.
 * start() builds the chain in a fixed order, from program and fetch template through simulator and
 * link to the installation, and stops at the first step that fails. Tests then add subsystems and
 * subgroups, open the view with openFetch(), pick loggers with choose() and let run() press the
 * start button and wait. plots() returns what was stored, in a form that can be compared directly.
 */
#include "TrendFetchFixture.h"

#include "alarms/PlotsOphl.h"
#include "alarms/PlotsOphlForm.h"
#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/SqlDialect.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/database.h"
#include "simulator/SiteController.h"
#include "simulator/SiteFile.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

using platform::CMultiDocTemplate;

TrendFetchFixture::TrendFetchFixture(std::shared_ptr<datastore::DataSource> db) : m_program(std::move(db)) {}

bool TrendFetchFixture::start(const Options& options)
{
    // The program has to run first, since the template below is registered with its application
    // object. openFetch() later finds its view through that same template.
    if (!m_program.startProgram(&m_error))
        return false;
    m_program.app().m_pTrendFetchTemplate = m_program.app().AddDocTemplate(std::make_unique<CMultiDocTemplate>(
        340, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
        [] { return new PlotsOphl; }));

    sim::Simulator::Options simOptions;
    simOptions.transport = options.transport;
    simOptions.model = options.model;
    simOptions.firmware = options.firmware;
    simOptions.answerFunctions = true;
    // The loggers are made even when a site file takes over as handler, because loggers() and
    // trendRequests() dereference this pointer without a check. With a site they are not added to
    // the controller.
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
        // The site's model and firmware replace those of the options on both sides, in the
        // simulator and in the installation record further down, so the two agree on the kind of
        // controller.
        model = simOptions.model = c->model;
        firmware = simOptions.firmware = c->firmware;
        site = std::make_shared<sim::SiteController>(*c, QDateTime::currentDateTime());
        handler = site;
    }
    if (!m_program.startSimulator(simOptions, &m_error))
        return false;
    // The handler is added before the link opens, so the controller can answer trend requests from
    // the first moment of the connection.
    simulator().withController([&](sim::ControllerSim& c) {
        if (site)
            site->install(c);
        c.addHandler(handler);
    });
    if (!m_program.openLink(&m_error))
        return false;
    ConnectedProgram::Installation installation;
    installation.instalNr = kInstalNr;
    installation.name = QStringLiteral("Zwembad");
    installation.model = model;
    installation.firmware = firmware;
    installation.highestLan = options.highestLan;
    installation.transport = options.transport;
    return m_program.connect(installation, &m_error);
}


// The configuration text is written by a separate update, and just when the row was made and a
// text was given. The returned id tells whether the subsystem exists, not whether that update
// worked.
long TrendFetchFixture::addSubsystem(int subsysNr, const QString& cnf)
{
    const long id = DatabaseFixture::addSubsystem(db(), kInstalNr, subsysNr);
    if (id > 0 && !cnf.isEmpty())
        DatabaseFixture::exec(db(), QStringLiteral("UPDATE Subsystems SET Subsys_cnf = ? WHERE SubsysID = ?"),
                              {cnf, qlonglong(id)});
    return id;
}

long TrendFetchFixture::addSubgroup(long subsysId, const QString& code, const QString& name)
{
    return DatabaseFixture::addSubgroup(db(), subsysId, code, name, QString(), 16);
}

PlotsOphl* TrendFetchFixture::openFetch()
{
    frame()->RouteCommand(32871);
    const QList<platform::CDocument*> documents = m_program.app().m_pTrendFetchTemplate->documents();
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

// The ids must equal the text in column 0 exactly. Row 0 is the heading, so a result below 1
// counts as not found; loggers added before the missing one stay added.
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
    // The click itself must take the fetch out of FetchIdle. If it is still idle here, it did not
    // start, and the wait below would succeed at once without anything having run.
    if (view->step() == PlotsOphl::FetchIdle)
        return false;
    // The wait also ends when the view is deleted or its window is hidden, so true means that the
    // fetch is over, not that it stored something. The null test comes first because the other two
    // use the view.
    return QTest::qWaitFor(
        [&] { return !watched || !isOpen(watched) || watched->step() == PlotsOphl::FetchIdle; },
        timeoutMs);
}

QList<QVariantList> TrendFetchFixture::plots() const
{
    QList<QVariantList> rows = DatabaseFixture::rows(
        db(), QStringLiteral("SELECT SubSysNr, Functie, Tijdstip, Waarde FROM Plots "
                             "ORDER BY Tijdstip, Functie, SubSysNr"));
    // InstalNr is not selected, as the fixture has a single installation, so the time is column 2
    // and the value column 3. Numbers and times get fixed types for comparison, and values are
    // rounded to one decimal: 18.04 becomes 180 and then 18.0.
    for (QVariantList& row : rows) {
        row[0] = row[0].toInt();
        row[2] = datastore::SqlDialect::dateFromStorage(row[2]).toString(
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        row[3] = qRound(row[3].toDouble() * 10) / 10.0;
    }
    return rows;
}
