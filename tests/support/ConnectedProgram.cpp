/*
 * Builds the running program around a test database and a simulated controller, and takes it down
 * again. startProgram() creates the application, startSimulator() the far end, openLink() joins
 * the two through the global theLink, and connect() fills the installation into database and main
 * window. The later steps dereference what the earlier ones created, so the order matters. The
 * current data source and theLink are process-wide, so two live objects would share them.
 */
#include "support/ConnectedProgram.h"

#include "datastore/DatabaseFixture.h"
#include "datastore/Orvelix_db.h"
#include "installations/Inst_add.h"
#include "link/TheLinks.h"
#include "shell/CMainFrame.h"
#include "shell/Logfile.h"
#include "simulator/LinkTo.h"

#include <QApplication>
#include <QFile>
#include <QTest>

ConnectedProgram::ConnectedProgram(std::shared_ptr<datastore::DataSource> db, double timeScale)
    : m_db(std::move(db)), m_previousSource(datastore::DataSource::current()), m_scale(timeScale)
{
    // Uses the member because the parameter has already been moved from.
    datastore::DataSource::setCurrent(m_db);
}

ConnectedProgram::~ConnectedProgram()
{
    // The application goes first, while its data source is still current; the link closes before
    // the simulator at its other end is destroyed.
    m_app.reset();
    unsigned ignored = 0;
    theLink.ClosePort(&ignored);
    theLink.CloseTcp(&ignored);
    m_simulator.reset();
    datastore::DataSource::setCurrent(m_previousSource);
}

bool ConnectedProgram::startProgram(QString* error)
{
    m_app = std::make_unique<COrvelixApp>();
    if (!m_app->InitInstance()) {
        *error = QStringLiteral("the program did not start");
        return false;
    }
    // On an empty list the program asks for a first installation; the installation comes from
    // connect() here, so the operator's answer is Escape. Left open, the dialog would hold the
    // keys and clicks a person gives the main window.
    if (auto* ask = qobject_cast<Inst_add*>(QApplication::activeModalWidget())) {
        QTest::keyClick(ask, Qt::Key_Escape);
        if (!QTest::qWaitFor([] { return !qobject_cast<Inst_add*>(QApplication::activeModalWidget()); }, 2000)) {
            *error = QStringLiteral("the first-installation dialog did not close");
            return false;
        }
    }
    return true;
}

bool ConnectedProgram::startSimulator(const sim::Simulator::Options& options, QString* error)
{
    m_simulator = std::make_unique<sim::Simulator>(options);
    return m_simulator->start(error);
}

bool ConnectedProgram::openLink(QString* error)
{
    // Needs startSimulator() first, as m_simulator is dereferenced; a failure with code 5 reads
    // "line: 5".
    unsigned code = 0;
    if (sim::openLinkTo(theLink, *m_simulator, &code))
        return true;
    *error = QStringLiteral("line: %1").arg(code);
    return false;
}

bool ConnectedProgram::connect(const Installation& in, QString* error)
{
    // The database row comes first, so a failure here leaves the main window's row untouched.
    if (!DatabaseFixture::addInstallation(m_db, in.instalNr, in.name, in.model, in.highestLan)) {
        *error = QStringLiteral("no installation row");
        return false;
    }
    datastore::Orvelix_db& row = *frame()->GetInstallation();
    row.m_InstalNr = in.instalNr;
    row.m_Naam = in.name;
    row.m_Brix_type = in.model;
    row.m_Versie = in.firmware;
    row.m_Connect_to_sys_nr = in.connectedTo;
    row.m_Hoogste_lan_adress = in.highestLan;
    // The modem flag outranks the transport: modem with Tcp gives 1, Tcp alone 2, anything else 0.
    row.m_SoortVerbinding = in.modem ? 1 : in.transport == sim::Simulator::Transport::Tcp ? 2 : 0;
    row.m_Modemnummer = in.modem ? QStringLiteral("0201234567") : QString();
    *frame()->GetLinkState() = 2;
    m_boxes.clear();
    return true;
}

CMainFrame* ConnectedProgram::frame() const
{
    // Null until startProgram() has created the application; connect() and log() don't check for
    // that.
    return m_app ? m_app->GetMainFrame() : nullptr;
}

QString ConnectedProgram::log() const
{
    QFile file(frame()->GetLogfile()->FullPath());
    // An unreadable log gives the same empty string as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}
