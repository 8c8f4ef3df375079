#include "ConnectedProgram.h"

#include "link/TheLinks.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/CStatusBar.h"
#include "platform/CToolBar.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Verbreek_verb.h"
#include "simulator/ClockScale.h"
#include "simulator/HayesModem.h"
#include "simulator/SorvaneDevice.h"
#include "simulator/SeraloDevice.h"
#include "link/OmschakToSeralo.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <csignal>
#include <unistd.h>

using namespace platform;
using namespace connect_rig;
using namespace connected_program;
using sim::HayesModem;


// The disconnect screen against a simulated controller, after the real connect command.
class TestDisconnect : public QObject
{
    Q_OBJECT

    std::unique_ptr<sim::ClockScale> m_scale;

    static int disconnectScreens()
    {
        return static_cast<int>(GetApp()->m_pDisconnectTemplate->documents().size());
    }

    // What every disconnect leaves in the main window.
    static void checkRestored(CMainFrame* frame)
    {
        QCOMPARE(*frame->GetSeraloMode(), 0);
        QCOMPARE(*frame->GetAlarmOnConnect(), 0);
        QVERIFY(frame->GetInstallation()->m_Naam.isEmpty());
        QVERIFY(frame->GetStatusBar()->GetPaneText(1).isEmpty());
        QVERIFY(frame->GetStatusBar()->GetPaneText(2).isEmpty());
        QCOMPARE(frame->commandAction(32828)->text(), QString("Quiterm"));
        QCOMPARE(frame->GetToolBar()->GetItemID(15), 32828u);
        QCOMPARE(disconnectScreens(), 0);
    }

    // A controller behind the simulator's modem, which answers the dial with CONNECT 9600.
    static std::unique_ptr<Rig> modemRig()
    {
        RigOptions options;
        options.transport = Simulator::Transport::Pty;
        options.modem = true;
        auto rig = makeRig(options);
        HayesModem::DialAnswer answer;
        answer.kind = HayesModem::DialAnswer::Connect;
        answer.speed = 9600;
        answer.delayMs = 1000;
        rig->simulator->withModem([&](HayesModem& modem) { modem.setDialAnswer(answer); });
        return rig;
    }

private Q_SLOTS:
    void init() { m_scale = std::make_unique<sim::ClockScale>(0.1); }
    void cleanup()
    {
        unsigned error = 0;
        theLink.CloseTcp(&error);
        theLink.ClosePort(&error);
        m_scale.reset();
    }

    void directLineWithPassword_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QString>("function");
        QTest::newRow("large family") << "QM8A" << "5.00" << "SE:00:03";
        QTest::newRow("QM5 family") << "QM5B" << "5.00" << "SE:00:03";
        QTest::newRow("small family") << "QM7B" << "3.10" << "I0:00:00";
    }
    void directLineWithPassword()
    {
        QFETCH(QString, model);
        QFETCH(QString, firmware);
        QFETCH(QString, function);
        RigOptions options;
        options.transport = Simulator::Transport::Pty;
        options.model = model;
        options.firmware = firmware;
        options.controller.keyLevelFunction = function;
        const bool small = function == QLatin1String("I0:00:00");
        if (small) {
            options.controller.idLine = QStringLiteral("0 QM7CSB-0042 Brixor");
            options.setup = [](sim::ControllerSim& c) { c.console().shortScreens = true; };
        }
        options.fill = [small](datastore::Orvelix_db& i) {
            if (!small)
                i.m_Wachtwoord = QStringLiteral("1234");
            if (small) {
                i.m_Hoogste_lan_adress = 4;
                i.m_Cnf_opgehaald = 1;
            }
        };
        auto rig = makeRig(options);
        auto program = Program::start(*rig);
        QVERIFY(program);
        QVERIFY(program->connect());
        QVERIFY(*program->frame->GetLineOwner() > 0);
        const int codesAtConnect = static_cast<int>(rig->codesTaken().size());

        QVERIFY(program->disconnect());

        // Level 0 into the very function the connect raised, then the password reset.
        QCOMPARE(rig->codesTaken().size(), codesAtConnect + 1);
        QCOMPARE(rig->codesTaken().last(), QString("0"));
        QCOMPARE(consoleLines(*rig).last() == QLatin1String("PX"), !small);
        QCOMPARE(*program->frame->GetLineOwner(), 0);
        QVERIFY(!theLink.HasPort());
        const QString log = program->logText();
        QVERIFY(log.contains(LoadString(63323)));
        const QString line = QStringLiteral("Verbinding verbroken met installatie %1 %2.")
                                 .arg(program->frame->GetInstallation()->m_InstalNr)
                                 .arg(rig->bench.selectedName);
        QVERIFY2(log.contains(line), qPrintable(log));
        QVERIFY(!log.contains(QStringLiteral("1234")));
        checkRestored(program->frame);
    }

    // A modem line: with its carrier the modem is left properly; without it only the port
    // is closed.
    void modemLine_data()
    {
        QTest::addColumn<bool>("carrier");
        QTest::newRow("carrier present") << true;
        QTest::newRow("carrier lost") << false;
    }
    void modemLine()
    {
        QFETCH(bool, carrier);
        auto rig = modemRig();
        auto program = Program::start(*rig);
        QVERIFY(program);
        QVERIFY(program->connect());
        if (!carrier)
            rig->simulator->withModem([](HayesModem& modem) { modem.remoteHangUp(); });
        const int codesAtConnect = static_cast<int>(rig->codesTaken().size());
        int dtrDropsAtConnect = 0;
        rig->simulator->withModem([&](HayesModem& modem) { dtrDropsAtConnect = static_cast<int>(modem.dtrChanges().count(false)); });

        QVERIFY(program->disconnect());

        QStringList commands;
        int dtrDrops = 0;
        rig->simulator->withModem([&](HayesModem& modem) {
            commands = modem.commands();
            dtrDrops = static_cast<int>(modem.dtrChanges().count(false));
        });
        QCOMPARE(commands.contains(QStringLiteral("ATH0")), carrier);
        QCOMPARE(dtrDrops > dtrDropsAtConnect, carrier);
        QCOMPARE(rig->codesTaken().size(), codesAtConnect + (carrier ? 1 : 0));
        QVERIFY(!theLink.HasPort());
        QVERIFY(program->logText().contains(QStringLiteral("Verbinding verbroken met installatie")));
        checkRestored(program->frame);
    }

    // Logout, shutdown or `kill` while connected: the program hangs up and closes the line and
    // logs its end, without asking anything.
    void endedByTheDesktop_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void endedByTheDesktop()
    {
        QFETCH(int, signalNumber);
        auto rig = modemRig();
        auto program = Program::start(*rig);
        QVERIFY(program);
        QVERIFY(program->connect());
        program->frame->show();
        program->boxes->clear();
        rig->simulator->clearReceived();

        QVERIFY(::kill(::getpid(), signalNumber) == 0);
        QTRY_VERIFY_WITH_TIMEOUT(!program->frame->isVisible(), 20000);
        QVERIFY2(program->boxes->texts().isEmpty(), qPrintable(program->boxes->texts().join('\n')));
        // The hang-up went out on the line, and the port is closed.
        QVERIFY(rig->simulator->waitForReceived("ATH0\r", 5000));
        QVERIFY(!theLink.HasPort());
        QVERIFY(program->logText().contains(platform::LoadString(63532)));
    }

    // The modem status cannot be read (the far side of the cable is dead): that counts as a
    // carrier, is logged, and the procedure still ends with the line closed.
    void failedCarrierQueryCountsAsPresent()
    {
        auto rig = modemRig();
        auto program = Program::start(*rig);
        QVERIFY(program);
        QVERIFY(program->connect());
        rig->simulator->stop();

        QVERIFY(program->disconnect(20000));

        const QString log = program->logText();
        QVERIFY2(log.contains(LoadString(63317)), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("Verbinding verbroken met installatie")));
        QVERIFY(!theLink.HasPort());
        checkRestored(program->frame);
    }

    // After a switch-over to the Seralo in front: no key-level or password words to the
    // Brixor, the Seralo mode ends and the socket is closed.
    void afterSwitchOverToTheSeralo()
    {
        RigOptions options;
        auto rig = makeRig(options);
        auto program = Program::start(*rig);
        QVERIFY(program);
        QVERIFY(program->connect());
        auto seralo = std::make_shared<sim::SeraloDevice>(sim::SeraloDevice::Options{});
        rig->simulator->withController([&](sim::ControllerSim& c) { c.addHandler(seralo); });
        program->frame->GetSetup()->m_ClockCheck = 0;
        {
            DialogAnswers<Invoer_sleutel> keyLevel({QString()}, "1153");
            OmschakToSeralo dialog(program->frame->LinkMembers(), theLink);
            QCOMPARE(dialog.DoModal(), int(IDOK));
        }
        QCOMPARE(*program->frame->GetSeraloMode(), 1);
        const int codesBefore = static_cast<int>(rig->codesTaken().size());
        const int linesBefore = static_cast<int>(consoleLines(*rig).size());

        QVERIFY(program->disconnect());

        QCOMPARE(rig->codesTaken().size(), codesBefore);
        QCOMPARE(consoleLines(*rig).size(), linesBefore);
        QVERIFY(!theLink.HasSocket());
        checkRestored(program->frame);
    }

    // A dial-up alarm reporter is left with its words before the modem hangs up; one that
    // answers "CODE?" every time gets "code" five times.
    void alarmReporterIsLeft()
    {
        auto rig = modemRig();
        auto program = Program::start(*rig);
        QVERIFY(program);
        QVERIFY(program->connect());
        program->frame->GetInstallation()->m_TypeModemKiezer = QStringLiteral("Sorvane");
        auto reporter = std::make_shared<sim::SorvaneDevice>(sim::SorvaneDevice::Options{});
        rig->simulator->withController([&](sim::ControllerSim& c) { c.addHandler(reporter); });

        QVERIFY(program->disconnect(20000));

        QList<QByteArray> words;
        QStringList commands;
        rig->simulator->withController([&](sim::ControllerSim&) { words = reporter->words(); });
        rig->simulator->withModem([&](HayesModem& modem) { commands = modem.commands(); });
        QCOMPARE(words, QList<QByteArray>({"stop", "code", "code", "code", "code", "code"}));
        QVERIFY2(commands.contains(QStringLiteral("ATH0")), qPrintable(commands.join(" ")));
        QVERIFY(!theLink.HasPort());
        checkRestored(program->frame);
    }

    // The direct alarm reception holds the line: it stays open for it.
    void lineOfTheAlarmReceptionStaysOpen()
    {
        RigOptions options;
        options.transport = Simulator::Transport::Pty;
        auto rig = makeRig(options);
        auto program = Program::start(*rig);
        QVERIFY(program);
        QVERIFY(program->connect());
        *program->frame->GetLineOwner() = -1;

        QVERIFY(program->disconnect());

        QCOMPARE(*program->frame->GetLineOwner(), -1);
        QVERIFY(theLink.HasPort());
        checkRestored(program->frame);
    }

    // A screen that uses the link keeps the procedure waiting, without touching the line,
    // but not for ever: then the screen is closed and the line closed anyway.
    void waitForScreensIsBounded()
    {
        RigOptions options;
        auto rig = makeRig(options);
        auto program = Program::start(*rig);
        QVERIFY(program);
        QVERIFY(program->connect());
        QVERIFY(program->panels->OpenDocumentFile());
        QCOMPARE(*program->frame->GetPanelCount(), 1);
        const int codesAtConnect = static_cast<int>(rig->codesTaken().size());

        // The command is off while such a screen is open; the automatic disconnect opens it.
        *program->frame->GetLinkState() = 0;
        QVERIFY(program->app->m_pDisconnectTemplate->OpenDocumentFile());
        QTest::qWait(Clock::scaled(Verbreek_verb::kMaxWaitTicks * 50) / 3);
        QCOMPARE(*program->frame->GetSessionActive(), 1);
        QCOMPARE(rig->codesTaken().size(), codesAtConnect);
        QTRY_COMPARE_WITH_TIMEOUT(*program->frame->GetSessionActive(), 0, 10000);
        QTest::qWait(20);

        QCOMPARE(*program->frame->GetPanelCount(), 0);
        QVERIFY(program->panels->documents().isEmpty());
        QCOMPARE(rig->codesTaken().size(), codesAtConnect + 1);
        QCOMPARE(*program->frame->GetLineOwner(), 0);
        QVERIFY(!theLink.HasSocket());
        checkRestored(program->frame);
    }
};

QTEST_MAIN(TestDisconnect)
#include "tst_disconnect.moc"
