/*
 * Builds a connected program around a simulated controller and operates the two transfer views
 * through their own commands and buttons. start() must succeed first, since it creates the
 * templates and the controller handler that the other methods use. A test then adds database rows,
 * opens a view, moves rows across with choose() and lets run() carry the transfer to its end. What
 * happened can be read back from the database and from the handler, which the fixture shares with
 * the simulator.
 */
#include "ShadowFixture.h"

#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "installations/shadow/Schaduw_oph.h"
#include "installations/shadow/Schaduw_wegsch.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/database.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

using platform::CMultiDocTemplate;

// Starts nothing yet: until start() has run, m_controller is null and controller() must not be
// called.
ShadowFixture::ShadowFixture(std::shared_ptr<datastore::DataSource> db) : m_program(std::move(db)) {}

// Stops at the first step that fails, with its reason in m_error. Steps already done are not
// undone.
bool ShadowFixture::start(const Options& options)
{
    if (!m_program.startProgram(&m_error))
        return false;
    // As the template table has them: no document string of their own.
    m_program.app().m_pShadowFetchTemplate = m_program.app().AddDocTemplate(std::make_unique<CMultiDocTemplate>(
        331, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
        [] { return new Schaduw_oph; }));
    m_program.app().m_pShadowWriteTemplate = m_program.app().AddDocTemplate(std::make_unique<CMultiDocTemplate>(
        337, QString(), [] { return new database; }, [] { return new platform::CMDIChildWnd; },
        [] { return new Schaduw_wegsch; }));

    sim::Simulator::Options simOptions;
    simOptions.transport = options.transport;
    // An empty controllerModel means that the simulator plays the same model as the installation.
    simOptions.model = options.controllerModel.isEmpty() ? options.model : options.controllerModel;
    simOptions.firmware = options.firmware;
    simOptions.answerFunctions = true;
    if (!m_program.startSimulator(simOptions, &m_error))
        return false;
    m_controller = std::make_shared<sim::SubgroupController>();
    // Added before the link opens, so the handler is in place for the first exchange.
    simulator().withController([this](sim::ControllerSim& c) { c.addHandler(m_controller); });
    if (!m_program.openLink(&m_error))
        return false;
    ConnectedProgram::Installation installation = ConnectedProgram::Installation::of(kInstalNr, QStringLiteral("Ketelhuis"), options);
    if (!m_program.connect(installation, &m_error))
        return false;
    *frame()->GetSeraloMode() = options.seraloMode ? 1 : 0;
    return true;
}


long ShadowFixture::addSubsystem(int subsysNr, const QString& name)
{
    return DatabaseFixture::addSubsystem(db(), kInstalNr, subsysNr, name);
}

long ShadowFixture::addSubgroup(long subsysId, const QString& code, const QString& name, int last)
{
    return DatabaseFixture::addSubgroup(db(), subsysId, code, name, QString(), last);
}

// A list shorter than seven is allowed, as value() gives an empty string past its end. veranderd
// is stored in eight bits, so it must stay within 0 to 255.
bool ShadowFixture::addShadowRow(long subGroepId, int number, const QStringList& texts,
                                 int veranderd)
{
    return DatabaseFixture::addFunction(db(), subGroepId, number,
                                        {texts.value(0), texts.value(1), texts.value(2),
                                         texts.value(3), texts.value(4), texts.value(5),
                                         texts.value(6)},
                                        quint8(veranderd))
           > 0;
}

// The function number leads each row, so Koptekst_l is at index 1 and Veranderd at 8.
QList<QVariantList> ShadowFixture::shadowRows(long subGroepId) const
{
    return DatabaseFixture::rows(
        db(),
        QStringLiteral("SELECT FunctieNr, Koptekst_l, Koptekst_r, Omschrijving, Invoer_3, "
                       "Invoer_4, Ingfun_3, Ingfun_4, Veranderd FROM Functies "
                       "WHERE SubGroepID = ? ORDER BY FunctieNr"),
        {qlonglong(subGroepId)});
}

// Counts across all subgroups, which also shows rows written to a wrong one.
int ShadowFixture::shadowRowCount() const
{
    return DatabaseFixture::value(db(), QStringLiteral("SELECT COUNT(*) FROM Functies")).toInt();
}

// Sends the menu command, then takes the first view of the template's last document as the one
// just opened. Gives null when there is no document, no view or a view of another type.
template <class View> View* ShadowFixture::open(unsigned command)
{
    frame()->RouteCommand(command);
    CMultiDocTemplate* screen =
        command == 32808 ? m_program.app().m_pShadowFetchTemplate : m_program.app().m_pShadowWriteTemplate;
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
    // Accepts null, so a QPointer whose view has gone can be passed directly.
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

// Stops at the first key it cannot find; the keys before it stay added.
bool ShadowFixture::choose(ShadowTransferView* view, const QStringList& keys)
{
    CGridCtrl* available = view->form().available();
    for (const QString& key : keys) {
        // Looked up again for each key, because OnAdd() may have changed the rows. Row 0 is the
        // header and -1 means not found, so both count as missing.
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
    // The view may be destroyed while events are processed below, which a plain pointer would not
    // show.
    QPointer<ShadowTransferView> watched(view);
    view->form().startStopButton()->click();
    // A run that was refused leaves the view at rest right after the click. Without this check the
    // wait would take that for a finished run.
    if (!view->running())
        return false;
    // The null test comes first because the other two use the view. The result is false when the
    // time runs out.
    return QTest::qWaitFor([&] { return !watched || !isOpen(watched) || !watched->running(); },
                           timeoutMs);
}
