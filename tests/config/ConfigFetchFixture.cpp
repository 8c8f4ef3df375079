/*
 * Brings the program to the state in which a configuration fetch can run against a simulated
 * controller, and reads back what the fetch left in the database and the log. start() prepares the
 * installation row, launches the program, registers the view templates, opens theLink to the
 * simulator and marks the installation as connected; it stops at the first step that fails and
 * keeps the reason in m_error. openFetch() then sends the command and waitClosed() waits for the
 * end. Subsystem and subgroup rows go in before start().
 */
#include "ConfigFetchFixture.h"

#include "datastore/DatabaseFixture.h"
#include "datastore/Orvelix_db.h"
#include "installations/Inst_kz.h"
#include "installations/config/ConfigFetchView.h"
#include "link/TheLinks.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/Logfile.h"
#include "shell/Update_param.h"
#include "shell/database.h"
#include "simulator/LinkTo.h"

#include <QFile>
#include <QPointer>
#include <QTest>

using platform::CMultiDocTemplate;

namespace {
constexpr unsigned kFetchConfig = 32791;
}

ConfigFetchFixture::ConfigFetchFixture(std::shared_ptr<datastore::DataSource> db)
    : m_db(db), m_window(db), m_scale(0.05)
{
}

ConfigFetchFixture::~ConfigFetchFixture()
{
    unsigned ignored = 0;
    // theLink is no member of the fixture, so both kinds of connection are closed here, whichever
    // start() used, while the simulator at the other end still exists. The codes they report are
    // ignored.
    theLink.ClosePort(&ignored);
    theLink.CloseTcp(&ignored);
    m_simulator.reset();
}

long ConfigFetchFixture::addSubsystem(int subsysNr, const QString& name)
{
    return DatabaseFixture::addSubsystem(m_db, kInstalNr, subsysNr, name);
}

long ConfigFetchFixture::addSubgroup(long subsysId, const QString& code, const QString& name,
                                     const QString& type, int last)
{
    return DatabaseFixture::addSubgroup(m_db, subsysId, code, name, type, last);
}

bool ConfigFetchFixture::start(const Options& options)
{
    const QString name = QString::fromLatin1(kName);
    // The row is added only when it is missing, so a test may insert its own first; the UPDATE
    // below sets the columns for the fetch either way.
    if (!DatabaseFixture::value(m_db, QStringLiteral("SELECT COUNT(*) FROM Installaties WHERE InstalNr = ?"),
                                {kInstalNr})
             .toInt()
        && !DatabaseFixture::addInstallation(m_db, kInstalNr, name, options.model, options.highestLan)) {
        m_error = QStringLiteral("no installation row");
        return false;
    }
    // A modem wins over the transport: with modem set the kind is 1 even on TCP. Otherwise TCP
    // gives 2 and any other transport 0.
    const int kind = options.modem ? 1 : options.transport == sim::Simulator::Transport::Tcp ? 2 : 0;
    if (!DatabaseFixture::exec(
            m_db,
            QStringLiteral("UPDATE Installaties SET Brix_type = ?, Versie = ?, Hoogste_lan_adress = ?, "
                           "Connect_to_sys_nr = ?, Tot_cnf = ?, Cnf_opgehaald = ?, SoortVerbinding = ?, "
                           "Modemnummer = ? WHERE InstalNr = ?"),
            {options.model, options.firmware, options.highestLan, options.connectedTo,
             options.totalConfiguration, options.fetched, kind,
             options.modem ? QStringLiteral("0201234567") : QString(), kInstalNr},
            &m_error))
        return false;

    if (!m_window.start()) {
        m_error = QStringLiteral("the program did not start");
        return false;
    }
    COrvelixApp& app = m_window.app();
    const auto frameOf = [] { return new platform::CMDIChildWnd; };
    // The templates are added to the running program, so this follows the window's start. A view
    // left empty in the options gets no template here, which openFetch() allows for.
    if (options.largeView)
        app.m_pFetchConfigTemplate = app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(
            335, QString(), [] { return new database; }, frameOf, options.largeView));
    if (options.smallView)
        app.m_pFetchConfigQM7ATemplate = app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(
            335, QString(), [] { return new database; }, frameOf, options.smallView));

    sim::Simulator::Options simOptions;
    simOptions.transport = options.transport;
    simOptions.model = options.model;
    simOptions.firmware = options.firmware;
    simOptions.answerFunctions = true;
    m_simulator = std::make_unique<sim::Simulator>(simOptions);
    if (!m_simulator->start(&m_error))
        return false;
    // The handler goes in before the line opens, so it is there for the first request.
    if (options.controller)
        m_simulator->withController([&](sim::ControllerSim& c) { c.addHandler(options.controller); });
    unsigned code = 0;
    if (!sim::openLinkTo(theLink, *m_simulator, &code)) {
        m_error = QStringLiteral("line: %1").arg(code);
        return false;
    }

    // Connected as the connect command leaves it: the installation's row in the main window,
    // its entry selected and marked.
    datastore::Orvelix_db row(m_db);
    row.m_strFilter = QStringLiteral("InstalNr = %1").arg(kInstalNr);
    if (!row.Open() || row.IsEOF()) {
        m_error = QStringLiteral("installation row not readable");
        return false;
    }
    row.copyFieldsTo(*frame()->GetInstallation());
    *frame()->GetSelectedInstallationName() = name;
    m_window.select({name});
    *frame()->GetLinkState() = 2;
    *frame()->GetOutdatedConfig() = options.outdated;
    m_window.sendHint(Hint::InstallationSelected, name);
    if (!theConnectedItem) {
        m_error = QStringLiteral("the tree shows no connected installation");
        return false;
    }
    // Boxes and hints from the start-up are dropped so that a test sees those its own steps cause.
    boxes().clear();
    m_window.clearHints();
    return true;
}

ConfigFetchView* ConfigFetchFixture::openFetch()
{
    frame()->RouteCommand(kFetchConfig);
    COrvelixApp& app = m_window.app();
    // The large view's template is asked first, and a missing template is skipped. The first view
    // of the last document counts; if it is of another class the cast gives null.
    for (CMultiDocTemplate* screen : {app.m_pFetchConfigTemplate, app.m_pFetchConfigQM7ATemplate}) {
        if (!screen)
            continue;
        const QList<platform::CDocument*> documents = screen->documents();
        if (!documents.isEmpty() && !documents.last()->views().isEmpty())
            return dynamic_cast<ConfigFetchView*>(documents.last()->views().first());
    }
    return nullptr;
}

bool ConfigFetchFixture::isOpen(const ConfigFetchView* view)
{
    return view && view->GetParentFrame() && view->GetParentFrame()->isVisible();
}

bool ConfigFetchFixture::waitClosed(ConfigFetchView* view, int timeoutMs)
{
    // The view may be destroyed while the event loop runs; the QPointer then turns null and the
    // lambda does not touch a dangling pointer. A null view therefore counts as closed at once, so
    // a caller has to check it first, as runFetch() does.
    QPointer<ConfigFetchView> watched(view);
    return QTest::qWaitFor([&] { return !watched || !isOpen(watched); }, timeoutMs);
}

QVariant ConfigFetchFixture::field(const QList<QVariantList>& rows, int row, int column)
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows.at(row).size())
        return QVariant();
    return rows.at(row).at(column);
}

QList<QVariantList> ConfigFetchFixture::subsystems() const
{
    return DatabaseFixture::rows(
        m_db,
        QStringLiteral("SELECT SubsysNr, SubsysNaam, Brix_type, Subsys_versie, Projectnr, Iden_nr, "
                       "Configuratie_status, Regelcycli_per_sec, Modem_aanwezig, Lan_type, Subsys_cnf "
                       "FROM Subsystems WHERE InstalNr = ? ORDER BY SubsysNr"),
        {kInstalNr});
}

QList<QVariantList> ConfigFetchFixture::subgroups() const
{
    return DatabaseFixture::rows(
        m_db,
        QStringLiteral("SELECT s.SubsysNr, g.SubGroepVlmID, g.SubGroepNaam, g.SubGroepType, "
                       "g.SubGroepVersie, g.SubGroepLaatsteFunctie FROM Subgroepen g "
                       "JOIN Subsystems s ON s.SubsysID = g.SubsysID WHERE s.InstalNr = ? "
                       "ORDER BY s.SubsysNr, g.SubGroepVlmID"),
        {kInstalNr});
}

int ConfigFetchFixture::fetched() const
{
    return DatabaseFixture::value(m_db, QStringLiteral("SELECT Cnf_opgehaald FROM Installaties WHERE InstalNr = ?"),
                                  {kInstalNr})
        .toInt();
}

QString ConfigFetchFixture::log() const
{
    // A log that cannot be opened gives an empty text, the same as an empty log.
    QFile file(frame()->GetLogfile()->FullPath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}
