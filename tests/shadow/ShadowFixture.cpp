#include "ShadowFixture.h"

#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/Orvelix_db.h"
#include "installations/shadow/Schaduw_oph.h"
#include "installations/shadow/Schaduw_wegsch.h"
#include "link/TheLinks.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/Logfile.h"
#include "shell/database.h"
#include "simulator/LinkTo.h"

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using platform::CMultiDocTemplate;

ShadowFixture::ShadowFixture(std::shared_ptr<datastore::DataSource> db)
    : m_db(std::move(db)), m_previousSource(datastore::DataSource::current()), m_scale(0.05)
{
    datastore::DataSource::setCurrent(m_db);
}

ShadowFixture::~ShadowFixture()
{
    m_app.reset();
    unsigned ignored = 0;
    theLink.ClosePort(&ignored);
    theLink.CloseTcp(&ignored);
    m_simulator.reset();
    datastore::DataSource::setCurrent(m_previousSource);
}

bool ShadowFixture::start(const Options& options)
{
    m_app = std::make_unique<COrvelixApp>();
    if (!m_app->InitInstance()) {
        m_error = QStringLiteral("the program did not start");
        return false;
    }
    // As the template table has them: no document string of their own.
    m_app->m_pShadowFetchTemplate = m_app->AddDocTemplate(std::make_unique<CMultiDocTemplate>(
        331, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
        [] { return new Schaduw_oph; }));
    m_app->m_pShadowWriteTemplate = m_app->AddDocTemplate(std::make_unique<CMultiDocTemplate>(
        337, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
        [] { return new Schaduw_wegsch; }));

    sim::Simulator::Options simOptions;
    simOptions.transport = options.transport;
    simOptions.model = options.controllerModel.isEmpty() ? options.model : options.controllerModel;
    simOptions.firmware = options.firmware;
    simOptions.answerFunctions = true;
    m_simulator = std::make_unique<sim::Simulator>(simOptions);
    if (!m_simulator->start(&m_error))
        return false;
    m_controller = std::make_shared<sim::SubgroupController>();
    m_simulator->withController([this](sim::ControllerSim& c) { c.addHandler(m_controller); });
    unsigned code = 0;
    if (!sim::openLinkTo(theLink, *m_simulator, &code)) {
        m_error = QStringLiteral("line: %1").arg(code);
        return false;
    }

    if (!DatabaseFixture::addInstallation(m_db, kInstalNr, QStringLiteral("Ketelhuis"),
                                          options.model, options.highestLan)) {
        m_error = QStringLiteral("no installation row");
        return false;
    }
    datastore::Orvelix_db& row = *frame()->GetInstallation();
    row.m_InstalNr = kInstalNr;
    row.m_Naam = QStringLiteral("Ketelhuis");
    row.m_Brix_type = options.model;
    row.m_Versie = options.firmware;
    row.m_Connect_to_sys_nr = options.connectedTo;
    row.m_Hoogste_lan_adress = options.highestLan;
    row.m_SoortVerbinding = options.transport == sim::Simulator::Transport::Tcp ? 2 : 0;
    row.m_Modemnummer.clear();
    *frame()->GetSeraloMode() = options.seraloMode ? 1 : 0;
    *frame()->GetLinkState() = 2;
    m_boxes.clear(); // the start-up's own, such as the missing help file
    return true;
}

CMainFrame* ShadowFixture::frame() const
{
    return m_app ? m_app->GetMainFrame() : nullptr;
}

long ShadowFixture::addSubsystem(int subsysNr, const QString& name)
{
    return DatabaseFixture::addSubsystem(m_db, kInstalNr, subsysNr, name);
}

long ShadowFixture::addSubgroup(long subsysId, const QString& code, const QString& name, int last)
{
    return DatabaseFixture::addSubgroup(m_db, subsysId, code, name, QString(), last);
}

bool ShadowFixture::addShadowRow(long subGroepId, int number, const QStringList& texts,
                                 int veranderd)
{
    return DatabaseFixture::addFunction(m_db, subGroepId, number,
                                        {texts.value(0), texts.value(1), texts.value(2),
                                         texts.value(3), texts.value(4), texts.value(5),
                                         texts.value(6)},
                                        quint8(veranderd))
           > 0;
}

QList<QVariantList> ShadowFixture::shadowRows(long subGroepId) const
{
    return DatabaseFixture::rows(
        m_db,
        QStringLiteral("SELECT FunctieNr, Koptekst_l, Koptekst_r, Omschrijving, Invoer_3, "
                       "Invoer_4, Ingfun_3, Ingfun_4, Veranderd FROM Functies "
                       "WHERE SubGroepID = ? ORDER BY FunctieNr"),
        {qlonglong(subGroepId)});
}

int ShadowFixture::shadowRowCount() const
{
    return DatabaseFixture::value(m_db, QStringLiteral("SELECT COUNT(*) FROM Functies")).toInt();
}

template <class View> View* ShadowFixture::open(unsigned command)
{
    frame()->RouteCommand(command);
    CMultiDocTemplate* screen =
        command == 32808 ? m_app->m_pShadowFetchTemplate : m_app->m_pShadowWriteTemplate;
    const QList<platform::CDocument*> documents = screen->documents();
    if (documents.isEmpty() || documents.last()->views().isEmpty())
        return nullptr;
    return dynamic_cast<View*>(documents.last()->views().first());
}

Schaduw_oph* ShadowFixture::openFetch()
{
    return open<Schaduw_oph>(32808);
}

Schaduw_wegsch* ShadowFixture::openWriteBack()
{
    return open<Schaduw_wegsch>(32819);
}

bool ShadowFixture::isOpen(const ShadowTransferView* view)
{
    return view && view->GetParentFrame() && view->GetParentFrame()->isVisible();
}

QStringList ShadowFixture::column(CGridCtrl* list, int col)
{
    QStringList texts;
    for (int row = 0; row < list->GetRowCount(); ++row)
        texts << list->GetItemText(row, col);
    return texts;
}

void ShadowFixture::select(CGridCtrl* list, int row)
{
    list->SetSelectedRange(row, 0, row, 1);
}

bool ShadowFixture::choose(ShadowTransferView* view, const QStringList& keys)
{
    CGridCtrl* available = view->form().available();
    for (const QString& key : keys) {
        const int row = column(available, 0).indexOf(key);
        if (row < 1)
            return false;
        select(available, row);
        view->OnAdd();
    }
    return true;
}

bool ShadowFixture::run(ShadowTransferView* view, int timeoutMs)
{
    QPointer<ShadowTransferView> watched(view);
    view->form().startStopButton()->click();
    if (!view->running())
        return false;
    return QTest::qWaitFor([&] { return !watched || !isOpen(watched) || !watched->running(); },
                           timeoutMs);
}

QString ShadowFixture::log() const
{
    QFile file(frame()->GetLogfile()->FullPath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}
