/*
 * Tests the installation document and the rules that enable commands. enableRules passes hand-made
 * CommandState values to CommandRules::enabled; the other tests work on the application that init
 * starts in an empty folder, open a document through testTemplate and set the main frame's shared
 * state directly. Commands go in by RouteCommand, while RunUpdatePass refreshes the actions and
 * lets a document notice that a session has ended. Results are read back as hints in g_hints, as
 * message boxes in m_boxes and as counts in the frame.
 */
#include "datastore/DataSource.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMDIFrameWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/CView.h"
#include "platform/InstanceChannel.h"
#include "platform/MessageBox.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/CommandRules.h"
#include "shell/Update_param.h"
#include "shell/database.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace platform;

// Lets QTest carry a CommandState in a data column. The macro has to stand at global scope,
// outside the unnamed namespace, and before the type is used that way.
Q_DECLARE_METATYPE(CommandState)

namespace {

QList<long> g_hints;

class HintView : public CView
{
public:
    void OnUpdate(CView*, long hint, CObject*) override { g_hints << hint; }
};

// A state with link state 2 and one installation. The other fields keep their defaults, so a row
// has to set only what it is about.
CommandState connectedTo(const QString& model, const QString& firmware = QStringLiteral("5.00"))
{
    CommandState s;
    s.linkState = 2;
    s.installationCount = 1;
    s.model = model;
    s.firmware = firmware;
    return s;
}

} // namespace

// The installation document: its enable rules, the screens it opens and their limits, the
// session end it notices, and the scheduler command.
class TestDatabase : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MessageBoxScript> m_boxes;
    std::unique_ptr<COrvelixApp> m_app;

    // Each call adds another template, owned by the application, whose documents are real database
    // documents shown in a HintView. Assigned to one of the application's template members, it
    // stands in for that screen. The pointer must not be used after m_app is reset.
    CMultiDocTemplate* testTemplate()
    {
        return m_app->AddDocTemplate(std::make_unique<CMultiDocTemplate>(
            129, QStringLiteral("\nOvelt\nOvelt\n\n\nOvelt.Document\nOvelt Document"),
            [] { return new database; }, [] { return new CMDIChildWnd; }, [] { return new HintView; }));
    }
    CMainFrame* frame() { return m_app->GetMainFrame(); }
    bool isEnabled(unsigned id)
    {
        // The action keeps its old state until an update pass runs; without one the answer would
        // not reflect what the test has just changed.
        frame()->RunUpdatePass();
        return frame()->commandAction(id)->isEnabled();
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(m_dir->path());
        // Start-up opens the installation window on the database of this folder.
        datastore::DataSource::setCurrent(nullptr);
        // In place before the application starts, so that boxes shown during start-up are caught
        // as well. cleanup goes the other way round and ends the application first.
        m_boxes = std::make_unique<MessageBoxScript>();
        m_app = std::make_unique<COrvelixApp>();
        QVERIFY(m_app->InitInstance());
        g_hints.clear();
    }
    void cleanup()
    {
        m_app.reset();
        m_boxes.reset();
    }
    // The database connections go while Qt's SQL layer is still there.
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    void enableRules_data()
    {
        QTest::addColumn<unsigned>("id");
        QTest::addColumn<CommandState>("state");
        QTest::addColumn<bool>("enabled");

        // idle has an installation but no link; none lacks even the installation. Further states
        // are copied from these or from connectedTo and then changed, so a different answer points
        // to the changed field.
        CommandState idle;
        idle.installationCount = 1;
        CommandState none;
        QTest::newRow("new: no window yet") << 57600u << none << true;
        CommandState tree = none;
        tree.installationTreeOpen = 1;
        QTest::newRow("new: window open") << 57600u << tree << false;
        QTest::newRow("connect: idle") << 32782u << idle << true;
        QTest::newRow("connect: no installations") << 32782u << none << false;
        CommandState schema = idle;
        schema.schemaCount = 1;
        QTest::newRow("connect: schematic open") << 32782u << schema << false;
        QTest::newRow("connect: connected") << 32782u << connectedTo("QM8A") << false;
        QTest::newRow("disconnect: idle") << 32783u << idle << false;
        QTest::newRow("disconnect: connected") << 32783u << connectedTo("QM7B") << true;
        QTest::newRow("panel: QM7B") << 32776u << connectedTo("QM7B") << true;
        QTest::newRow("panel: QM5A") << 32776u << connectedTo("QM5A") << false;
        CommandState seralo = connectedTo("QM8A");
        seralo.seraloMode = 1;
        QTest::newRow("panel: Seralo mode") << 32776u << seralo << false;
        CommandState alarms = connectedTo("QM8A");
        alarms.currentAlarmsOpen = 1;
        QTest::newRow("alarms: open") << 32793u << alarms << false;
        QTest::newRow("alarms: connected") << 32793u << connectedTo("QM8A") << true;
        QTest::newRow("fetch: Seralo mode") << 32791u << seralo << false;
        CommandState seraloTable = connectedTo("QM8A");
        seraloTable.seraloTableOpen = 1;
        QTest::newRow("key: Seralo table") << 32800u << seraloTable << false;
        QTest::newRow("history: idle") << 32802u << idle << true;
        // For QM7B the history is refused only while the link is current: link state 2 disables
        // it, and 1, in the outdated row, allows it. QM9B has it at 2 as well.
        QTest::newRow("history: small family current") << 32802u << connectedTo("QM7B") << false;
        QTest::newRow("history: QM9B current") << 32802u << connectedTo("QM9B") << true;
        CommandState outdated = connectedTo("QM7B");
        outdated.linkState = 1;
        QTest::newRow("history: small family outdated") << 32802u << outdated << true;
        // The dialler type makes the difference here: the same QM8A without it is refused, and an
        // open free function monitor closes the command again.
        CommandState dialler = connectedTo("QM8A");
        dialler.dialerType = "Seralo";
        QTest::newRow("seralo: dialler") << 32805u << dialler << true;
        QTest::newRow("seralo: other dialler") << 32805u << connectedTo("QM8A") << false;
        CommandState dialMonitor = dialler;
        dialMonitor.freeFunctionMonitorCount = 1;
        QTest::newRow("seralo: overview open") << 32805u << dialMonitor << false;
        CommandState shadow = connectedTo("QM8A");
        shadow.shadowWriteOpen = 1;
        QTest::newRow("shadow fetch: write-back open") << 32808u << shadow << false;
        QTest::newRow("shadow write: connected") << 32819u << connectedTo("QM8A") << true;
        QTest::newRow("monitor: Seralo mode") << 32810u << seralo << false;
        QTest::newRow("schematics: idle") << 32817u << idle << true;
        CommandState fetching = connectedTo("QM8A");
        fetching.fetchConfigOpen = 1;
        QTest::newRow("schematics: fetch open") << 32817u << fetching << false;
        QTest::newRow("terminal: idle") << 32828u << idle << true;
        // For QM8A the firmware decides: 2.00 passes and 1.90 does not. QM5A is refused even at
        // 5.00, so a high version alone is not enough.
        QTest::newRow("terminal: QM8A 2.00") << 32828u << connectedTo("QM8A", "2.00") << true;
        QTest::newRow("terminal: QM8A 1.90") << 32828u << connectedTo("QM8A", "1.90") << false;
        QTest::newRow("terminal: QM5A") << 32828u << connectedTo("QM5A", "5.00") << false;
        // The terminal has a second command id, used by the QM7B rows. It too is refused while
        // another screen, here the trend fetch, is open.
        QTest::newRow("terminal: QM7B") << 63580u << connectedTo("QM7B") << true;
        CommandState smallBusy = connectedTo("QM7B");
        smallBusy.trendFetchOpen = 1;
        QTest::newRow("terminal: QM7B trend fetch open") << 63580u << smallBusy << false;
        CommandState terminal = idle;
        terminal.terminalOpen = 1;
        QTest::newRow("terminal: open") << 32828u << terminal << false;
        QTest::newRow("trend fetch: idle") << 32871u << idle << false;
        QTest::newRow("trend export: idle") << 32873u << idle << true;
        QTest::newRow("overviews: no installations") << 32877u << none << false;
        CommandState modified = idle;
        modified.subgroupModified = 1;
        QTest::newRow("save: subgroup modified") << 32884u << modified << true;
        // Copied from the modified state, so that the refusal comes from the page shown and not
        // from a lack of changes.
        CommandState shadowPage = modified;
        shadowPage.installationPage = 1;
        QTest::newRow("save: shadow page") << 32884u << shadowPage << false;
        QTest::newRow("save: nothing modified") << 32884u << idle << false;
        CommandState agenda = idle;
        agenda.agendaOpen = 1;
        QTest::newRow("agenda entries: open") << 32886u << agenda << false;
        // The empty state, with no installation and no link, shows that these two commands do not
        // depend on either.
        QTest::newRow("scheduler: always") << 32887u << none << true;
        QTest::newRow("log: always") << 32788u << none << true;
    }
    void enableRules()
    {
        QFETCH(unsigned, id);
        QFETCH(CommandState, state);
        QFETCH(bool, enabled);
        // The rule is a plain function of id and state, so no window or action is involved in the
        // answer.
        QCOMPARE(CommandRules::enabled(id, state), enabled);
    }

    // A command whose screen is not built is disabled; a built one opens up to its limit.
    void screensAndLimits()
    {
        testTemplate()->OpenDocumentFile();
        *frame()->GetLinkState() = 2;
        m_app->m_pSubgroupMonitorTemplate = nullptr; // as long as the screen is not built
        QVERIFY(!isEnabled(32810));
        m_app->m_pSubgroupMonitorTemplate = testTemplate();
        QVERIFY(isEnabled(32810));
        // Three tries against a limit of two: the third changes neither the count nor the number
        // of open documents.
        for (int i = 0; i < 3; ++i)
            frame()->RouteCommand(32810);
        QCOMPARE(*frame()->GetSubgroupMonitorCount(), 2);
        QCOMPARE(m_app->m_pSubgroupMonitorTemplate->documents().size(), 2);

        m_app->m_pPanelQM7BTemplate = testTemplate();
        frame()->GetInstallation()->m_Brix_type = "QM7B";
        *frame()->GetPanelCount() = 4;
        // The limit of four is judged by the frame's count and not by the open documents: none is
        // open here, yet a count of 4 refuses the command. At 3 one panel opens and the count
        // returns to 4.
        frame()->RouteCommand(32776);
        QCOMPARE(m_app->m_pPanelQM7BTemplate->documents().size(), 0);
        *frame()->GetPanelCount() = 3;
        frame()->RouteCommand(32776);
        QCOMPARE(thePanelFormId, 273);
        QCOMPARE(*frame()->GetPanelCount(), 4);
    }

    void newDocumentMarksTheInstallationWindowOpen()
    {
        // Start-up opened the installation window; before any window File New is enabled.
        QVERIFY(!isEnabled(CWinApp::ID_FILE_NEW));
        *frame()->GetInstallationTreeOpen() = 0;
        QVERIFY(isEnabled(CWinApp::ID_FILE_NEW));
        testTemplate()->OpenDocumentFile();
        // Opening the document sets the flag by itself; the File New command was not routed here.
        QCOMPARE(*frame()->GetInstallationTreeOpen(), 1);
        QVERIFY(!isEnabled(CWinApp::ID_FILE_NEW));
    }

    // The end of a session is told once, and only to a document whose installation is the
    // selected one.
    void sessionEndSendsHint4Once()
    {
        *frame()->GetSessionActive() = 1;
        frame()->GetInstallation()->m_Naam = "Kantoor";
        *frame()->GetSelectedInstallationName() = "Kantoor";
        testTemplate()->OpenDocumentFile();
        g_hints.clear();
        // This pass lets the document see the active session. The end is noticed as a change from
        // 1 to 0 between two passes, so without it there would be nothing to tell.
        frame()->RunUpdatePass();
        QVERIFY(!g_hints.contains(Hint::SessionEnded));
        *frame()->GetSessionActive() = 0;
        frame()->RunUpdatePass();
        // The second pass finds no further change, which keeps the count at one.
        frame()->RunUpdatePass();
        QCOMPARE(g_hints.count(Hint::SessionEnded), 1);

        *frame()->GetSessionActive() = 1;
        // Shows the document an active session again, so the next drop to 0 would be told if the
        // names still matched. The installation stays Kantoor while the selection becomes Andere,
        // and that mismatch alone holds the hint back.
        frame()->RunUpdatePass();
        *frame()->GetSelectedInstallationName() = "Andere";
        *frame()->GetSessionActive() = 0;
        g_hints.clear();
        frame()->RunUpdatePass();
        QVERIFY(!g_hints.contains(Hint::SessionEnded));
    }

    void saveSendsTheModifiedParts()
    {
        testTemplate()->OpenDocumentFile();
        *frame()->GetSelectedInstallationName() = "Kantoor";
        *frame()->GetInstallationModified() = 1;
        *frame()->GetSubgroupModified() = 1;
        g_hints.clear();
        frame()->RouteCommand(32884);
        // The comparison is exact: the installation comes before the subgroup, each is sent once,
        // and no other hint is mixed in.
        QCOMPARE(g_hints, QList<long>({Hint::SaveInstallation, Hint::SaveSubgroup}));
    }

    void schedulerNotRunning()
    {
        testTemplate()->OpenDocumentFile();
        // Drops whatever start-up has shown. No channel listens under the scheduler's name in this
        // test, so the command has to fall back to its message.
        m_boxes->clear();
        frame()->RouteCommand(32887);
        QCOMPARE(m_boxes->texts(),
                 QStringList({"Ovelt agenda is niet actief.\nStart de agenda op via Start->Programma's->Ovelt->Vorozi."}));
    }

    void schedulerComesToTheFront()
    {
        QThread thread;
        // The channel gets a thread with its own event loop, so that it can answer while the
        // test's thread is still inside the command. It is made without a parent, because
        // moveToThread refuses an object that has one.
        auto* channel = new InstanceChannel(QStringLiteral("Vorozi"));
        channel->moveToThread(&thread);
        int requests = 0;
        // With this as context the lambda runs in the test's thread, so requests needs no lock.
        // The call arrives through the event queue, which is why the count is waited for below.
        connect(channel, &InstanceChannel::frontRequested, this, [&requests] { ++requests; });
        connect(&thread, &QThread::finished, channel, &QObject::deleteLater);
        thread.start();
        bool listening = false;
        // listen has to run in the channel's own thread, and only after start: a blocking call
        // into a thread with no running event loop would not return. When it does return,
        // listening has been set.
        QMetaObject::invokeMethod(channel, [&] { listening = channel->listen(); }, Qt::BlockingQueuedConnection);
        QVERIFY(listening);

        testTemplate()->OpenDocumentFile();
        m_boxes->clear();
        frame()->RouteCommand(32887);
        QVERIFY(m_boxes->texts().isEmpty());
        QTRY_COMPARE(requests, 1);
        // The thread has to finish before its object leaves scope, since destroying a running
        // QThread aborts the program. Its finished signal also has the channel deleted.
        thread.quit();
        thread.wait();
    }
};

// QTEST_MAIN supplies main and runs the private slots, with init and cleanup around each data row.
// The moc include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
