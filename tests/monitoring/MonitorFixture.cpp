/*
 * Brings up the program on a simulated controller and drives its subgroup monitor for the tests.
 * start() has to succeed before the rest is used, since it creates m_controller, from which
 * requests(), changes() and the waits take their data. The database helpers then write the
 * program's configuration, while fill(), setKeyLevel() and change() work on the simulator's store,
 * so the two sides are set up separately. open() and choose() operate the window, and a test reads
 * the outcome from the recorded exchanges, the shadow rows or the grid cells.
 */
#include "MonitorFixture.h"

#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "monitoring/MonSubgrpKz.h"
#include "monitoring/MonSubgrpn.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "simulator/SubgroupFunctions.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using platform::CMultiDocTemplate;

MonitorFixture::MonitorFixture(std::shared_ptr<datastore::DataSource> db) : m_program(std::move(db)) {}

bool MonitorFixture::start(const Options& options)
{
    m_options = options;
    if (!m_program.startProgram(&m_error))
        return false;
    // open() dereferences this template without a check of its own, so a start without it ends
    // here with a readable error.
    if (!m_program.app().m_pSubgroupMonitorTemplate) {
        m_error = QStringLiteral("no subgroup monitor template");
        return false;
    }
    sim::Simulator::Options simOptions;
    simOptions.transport = options.transport;
    simOptions.model = options.model;
    simOptions.firmware = options.firmware;
    simOptions.answerFunctions = true;
    if (!m_program.startSimulator(simOptions, &m_error))
        return false;
    m_controller = std::make_shared<sim::SubgroupController>();
    // The handler and the subsystem are in place before the link opens, so requests made while
    // connecting already meet them. The fixture keeps its own pointer to the handler to read the
    // exchanges later.
    simulator().withController([this, &options](sim::ControllerSim& c) {
        c.addHandler(m_controller);
        c.setConnectedSubsystem(options.connectedTo);
    });
    if (!m_program.openLink(&m_error))
        return false;
    // addSubsystem() uses the same kInstalNr, which is what ties subsystems added later to the
    // connected installation.
    ConnectedProgram::Installation installation = ConnectedProgram::Installation::of(kInstalNr, QString::fromLatin1(kName), options);
    return m_program.connect(installation, &m_error);
}

long MonitorFixture::addSubsystem(int subsysNr, const QString& name)
{
    return DatabaseFixture::addSubsystem(db(), kInstalNr, subsysNr, name);
}

long MonitorFixture::addSubgroup(long subsysId, const QString& code, const QString& name, int last)
{
    return DatabaseFixture::addSubgroup(db(), subsysId, code, name, QString(), last);
}

long MonitorFixture::addSubsystemWith(int subsysNr, const QStringList& codes)
{
    // A code "KL:00" gets the name "Groep KL:00", and the monitor's tree then shows it as "KL:00
    // Groep KL:00", the text choose() needs. The id returned is the subsystem's; those of the
    // subgroups are dropped.
    const long id = addSubsystem(subsysNr);
    for (const QString& code : codes)
        addSubgroup(id, code, QStringLiteral("Groep ") + code);
    return id;
}

bool MonitorFixture::addShadowRow(long subGroepId, int number, const QStringList& texts,
                                  int veranderd)
{
    // value() gives an empty string past the end, so a list shorter than seven texts is accepted.
    // The change mark is cut to its low eight bits.
    return DatabaseFixture::addFunction(db(), subGroepId, number,
                                        {texts.value(0), texts.value(1), texts.value(2),
                                         texts.value(3), texts.value(4), texts.value(5),
                                         texts.value(6)},
                                        quint8(veranderd))
           > 0;
}

QVariantList MonitorFixture::shadowRow(long subGroepId, int number) const
{
    const QList<QVariantList> rows = DatabaseFixture::rows(
        db(),
        QStringLiteral("SELECT Invoer_3, Invoer_4, Veranderd FROM Functies "
                       "WHERE SubGroepID = ? AND FunctieNr = ?"),
        {qlonglong(subGroepId), number});
    // Without a matching row this is an empty list, and a comparison with three expected values
    // then fails instead of reading out of range.
    return rows.value(0);
}

void MonitorFixture::fill(const QString& subgroup, int last)
{
    sim::SubgroupFunctions::fill(simulator().store(), subgroup, last);
}

void MonitorFixture::setKeyLevel(const QString& address, int level)
{
    sim::SubgroupFunctions::setKeyLevel(simulator().store(), address, level);
}

void MonitorFixture::change(const QString& address,
                            const std::function<void(sim::SimFunction&)>& change)
{
    simulator().store().update(address, change);
}

MonSubgrpn* MonitorFixture::open()
{
    frame()->RouteCommand(32810);
    const QList<platform::CDocument*> documents = m_program.app().m_pSubgroupMonitorTemplate->documents();
    if (documents.isEmpty())
        return nullptr;
    // A template can have several documents, and the last one listed is taken as the window just
    // opened. Its views include both the tree and the grid, so the cast picks the grid.
    for (platform::CView* view : documents.last()->views()) {
        if (auto* grid = dynamic_cast<MonSubgrpn*>(view))
            return grid;
    }
    return nullptr;
}

MonSubgrpKz* MonitorFixture::treeOf(MonSubgrpn* grid)
{
    if (!grid || !grid->GetDocument())
        return nullptr;
    for (platform::CView* view : grid->GetDocument()->views()) {
        if (auto* tree = dynamic_cast<MonSubgrpKz*>(view))
            return tree;
    }
    return nullptr;
}

bool MonitorFixture::isOpen(const MonSubgrpn* grid)
{
    return grid && grid->GetParentFrame() && grid->GetParentFrame()->isVisible();
}

QTreeWidgetItem* MonitorFixture::node(MonSubgrpKz* tree, const QString& text)
{
    // The text must be the whole label, at any depth. With duplicates the first match counts, and
    // value(0) gives null when there is none.
    const QList<QTreeWidgetItem*> found =
        tree->tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

bool MonitorFixture::choose(MonSubgrpn* grid, const QString& text)
{
    MonSubgrpKz* tree = treeOf(grid);
    QTreeWidgetItem* item = tree ? node(tree, text) : nullptr;
    if (!item)
        return false;
    // True means only that the node was found and made current. Whoever needs its values has to
    // wait for the polling, as openOn() in the edit test does.
    tree->tree()->setCurrentItem(item);
    return true;
}

QList<MonitorFixture::Request> MonitorFixture::requests() const
{
    QList<Request> out;
    for (const sim::SubgroupController::Exchange& e : m_controller->exchanges()) {
        // toUpper() also raises the letters of the hexadecimal mask and of the wire address, so
        // callers compare with upper case.
        Request r = QStringLiteral("%1 %2 %3")
                        .arg(e.command, 2, 10, QLatin1Char('0'))
                        .arg(e.mask, 2, 16, QLatin1Char('0'))
                        .arg(e.wire)
                        .toUpper();
        if (e.selected != 0)
            r += QStringLiteral(" @%1").arg(e.selected, 2, 10, QLatin1Char('0'));
        out << r;
    }
    // Console lines are appended after all binary requests: the order holds within each kind, not
    // between the two.
    simulator().withController([&](sim::ControllerSim& c) {
        for (const QByteArray& line : c.consoleLines())
            out << QString::fromLatin1(line);
    });
    return out;
}

bool MonitorFixture::waitForRequests(int count, int timeoutMs) const
{
    // The count runs from the start of the simulator's record and includes console lines, so a
    // caller waiting for new requests adds to an earlier size. The wait processes events, which
    // lets the program go on polling meanwhile.
    return QTest::qWaitFor([&] { return requests().size() >= count; }, timeoutMs);
}

QStringList MonitorFixture::changes() const
{
    QStringList out;
    for (const sim::SubgroupController::Exchange& e : m_controller->exchanges()) {
        if (e.command == 1 || e.command == 4)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(e.command)
                       .arg(e.mask, 2, 16, QLatin1Char('0'))
                       .arg(e.wire, e.values.join(QLatin1Char('|')))
                       .toUpper();
    }
    return out;
}

int MonitorFixture::readsOf(const QString& wire) const
{
    int n = 0;
    for (const Request& r : requests()) {
        // A binary read matches on its third word, so "02 FE 00KL:00:05 @03" counts for
        // "00KL:00:05" whatever the mask or subsystem. On the console a read is the address
        // followed by "#", compared as a whole line.
        if ((r.startsWith(QLatin1String("02 ")) && r.section(QLatin1Char(' '), 2, 2) == wire) ||
            r == wire + QLatin1Char('#'))
            ++n;
    }
    return n;
}

bool MonitorFixture::waitForReads(const QString& wire, int count, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return readsOf(wire) >= count; }, timeoutMs);
}

QStringList MonitorFixture::column(const CGridCtrl* grid, int col)
{
    QStringList texts;
    for (int row = 0; row < grid->GetRowCount(); ++row)
        texts << grid->GetItemText(row, col);
    return texts;
}

QLineEdit* MonitorFixture::typeInto(CGridCtrl* grid, int row, int col, const QString& text)
{
    grid->window()->activateWindow();
    grid->setFocus();
    grid->SetFocusCell(row, col);
    // This key only serves to open the editor; an empty text still needs one, hence the "x".
    QTest::keyClick(grid, text.isEmpty() ? 'x' : text.at(0).toLatin1());
    QLineEdit* editor = nullptr;
    const bool opened = QTest::qWaitFor(
        [&] { return (editor = grid->viewport()->findChild<QLineEdit*>()) != nullptr; }, 1000);
    // An editor found in the viewport could belong to another cell, so the grid must confirm that
    // this cell is being edited.
    if (!opened || !grid->IsItemEditing(row, col))
        return nullptr;
    // Selecting everything lets the text replace the old contents and the opening key: "99" stays
    // "99" and does not become "999". Nothing is committed yet; the caller presses Return.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    return editor;
}
