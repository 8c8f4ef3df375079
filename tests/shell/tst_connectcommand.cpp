/*
 * Drives connect command 32782 through the real main frame and checks what it leaves behind: link
 * state, session flag, status panes, toolbar and update hints. HintView is handed to
 * Program::start as a view factory and appends the updates it gets to the shared list g_hints,
 * which the tests read after routing the command. The line pane test needs no connection and calls
 * database::LinePaneText on hand-made rows.
 */
#include "ConnectedProgram.h"

#include "datastore/DataSource.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/CStatusBar.h"
#include "platform/CToolBar.h"
#include "platform/CView.h"
#include "platform/MessageBox.h"
#include "link/Invoer_sleutel.h"
#include "link/TheLinks.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Update_param.h"
#include "shell/database.h"
#include "simulator/ClockScale.h"

#include <QAction>
#include <QTest>

using namespace platform;
using namespace connect_rig;

namespace {

struct Received
{
    long hint;
    QString a;
};
QList<Received> g_hints;

class HintView : public CView
{
public:
    void OnUpdate(CView*, long hint, CObject* object) override
    {
        // The cast gives null for a null object as well as for another type. Such hints are kept
        // with an empty text, so the sequence of codes stays complete.
        const auto* param = dynamic_cast<Update_param*>(object);
        g_hints.append({hint, param ? param->a : QString()});
    }
};

QList<long> hintCodes()
{
    QList<long> out;
    for (const Received& r : g_hints)
        out << r.hint;
    return out;
}

} // namespace

// The connect command of the installation document against a simulated controller.
class TestConnectCommand : public QObject
{
    Q_OBJECT

    std::unique_ptr<sim::ClockScale> m_scale;

    using Program = connected_program::Program;
    static std::unique_ptr<Program> start(Rig& rig)
    {
        auto p = Program::start(rig, [] { return new HintView; });
        // Opening the windows may already send hints; dropping them lets a test compare the list
        // exactly with what its own command sent. A null program is passed on for the caller to
        // check.
        g_hints.clear();
        return p;
    }

private Q_SLOTS:
    void init() { m_scale = std::make_unique<sim::ClockScale>(0.05); }
    void cleanup()
    {
        // Both closes run whichever kind of link the test opened, and the scaled clock goes last
        // so that closing still runs on it.
        unsigned error = 0;
        theLink.CloseTcp(&error);
        theLink.ClosePort(&error);
        m_scale.reset();
    }

    void linePane_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("init");
        QTest::addColumn<QString>("parity");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tcp") << 2 << "5020" << "Geen" << " Internetverbinding";
        // A direct line uses the port named in the initialisation string, but COM0 or a text
        // without the COM prefix falls back to the third argument, COM2. The modem row ignores its
        // COM7 and shows the second argument, COM1. The parity Geen becomes N, Even E and Oneven
        // O.
        QTest::newRow("direct on its own port") << 0 << "COM12" << "Geen" << "Ovelt COM12 9600 8N1";
        QTest::newRow("direct, COM0 takes the setting") << 0 << "COM0" << "Even" << "Ovelt COM2 9600 8E1";
        QTest::newRow("direct, no prefix") << 0 << "AT&F" << "Oneven" << "Ovelt COM2 9600 8O1";
        QTest::newRow("modem port of the settings") << 1 << "COM7" << "Geen" << "Ovelt COM1 9600 8N1";
    }
    void linePane()
    {
        QFETCH(int, kind);
        QFETCH(QString, init);
        QFETCH(QString, parity);
        QFETCH(QString, expected);
        datastore::Orvelix_db row;
        row.m_SoortVerbinding = static_cast<quint8>(kind);
        row.m_Initialisatiestring = init;
        row.m_Pariteit = parity;
        row.m_Baudrate = 9600;
        row.m_Lengtebits = 8;
        row.m_Stopbits = 1;
        QCOMPARE(database::LinePaneText(row, "COM1", "COM2"), expected);
    }

    void connectOverTcp()
    {
        RigOptions options;
        auto rig = makeRig(options);
        auto program = start(*rig);
        QVERIFY(program);
        CMainFrame* frame = program->frame;
        // The answer must be scripted before the command is routed, because the dialog comes up
        // while the command runs.
        DialogAnswers<Invoer_sleutel> keyLevel({QString()}, "1153");

        frame->RouteCommand(32782);

        QCOMPARE(*frame->GetLinkState(), 2);
        QCOMPARE(*frame->GetSessionActive(), 1);
        QCOMPARE(hintCodes().first(), Hint::AboutToConnect);
        QVERIFY(hintCodes().contains(Hint::InstallationSelected));
        QCOMPARE(g_hints.last().a, QString("Gemaal Oost"));
        QCOMPARE(frame->GetStatusBar()->GetPaneText(1), QString("Gemaal Oost"));
        QCOMPARE(frame->GetStatusBar()->GetPaneText(2), QString(" Internetverbinding"));
        // The button at index 15 carries 63580 once connected; after a cancelled connect it is
        // still 32828.
        QCOMPARE(frame->GetToolBar()->GetItemID(15), 63580u);
        QCOMPARE(frame->commandAction(32828)->text(), QString("Terminal"));
        QCOMPARE(keyLevel.shown(), 1);
        frame->RunUpdatePass();
        // Disconnect can only be enabled when its template exists, so the two are compared instead
        // of demanding true.
        QVERIFY(frame->commandAction(32783)->isEnabled() == (GetApp()->m_pDisconnectTemplate != nullptr));
        QVERIFY(!frame->commandAction(32782)->isEnabled());
    }

    void cancelledConnectLeavesStateZero()
    {
        RigOptions options;
        options.fill = [](datastore::Orvelix_db& i) { i.m_Initialisatiestring = QStringLiteral("1"); };
        auto rig = makeRig(options);
        auto program = start(*rig);
        QVERIFY(program);
        CMainFrame* frame = program->frame;

        frame->RouteCommand(32782);

        QCOMPARE(*frame->GetLinkState(), 0);
        QVERIFY(frame->GetInstallation()->m_Naam.isEmpty());
        // The command announces itself and then stops before an installation is selected, so no
        // second hint follows.
        QCOMPARE(hintCodes(), QList<long>({Hint::AboutToConnect}));
        QCOMPARE(frame->GetToolBar()->GetItemID(15), 32828u);
        QCOMPARE(*frame->GetSessionActive(), 0);
    }

    void noInstallationSelected()
    {
        RigOptions options;
        auto rig = makeRig(options);
        auto program = start(*rig);
        QVERIFY(program);
        program->frame->GetSelectedInstallationName()->clear();
        // Start-up boxes are dropped so that only the command's own message is compared. The empty
        // hint list shows that the name is checked before AboutToConnect is sent.
        program->boxes->clear();
        program->frame->RouteCommand(32782);
        QCOMPARE(program->boxes->texts(), QStringList({"Selecteer eerst een installatie."}));
        QVERIFY(g_hints.isEmpty());
    }
};

QTEST_MAIN(TestConnectCommand)
#include "tst_connectcommand.moc"
