// The Seralo window opened as the operator does: connected to the Brixor, the installation's
// command "Seralo bediening" runs the switch-over to the Seralo in front of it and opens the
// window; the command is not offered again while the window is open, and closing the window
// switches the Seralo back.
#include "shell/ConnectedProgram.h"

#include "common/CGridCtrl.h"
#include "link/TheLinks.h"
#include "panels/Seralo_grp.h"
#include "panels/Seralo_tab1.h"
#include "simulator/ClockScale.h"
#include "simulator/SeraloDevice.h"
#include "platform/CToolBar.h"
#include "support/RealInput.h"
#include "support/WindowPlace.h"

#include <QAction>
#include <QMdiArea>
#include <QScrollBar>
#include <QPointer>

using namespace connect_rig;
using connected_program::Program;
using platform::CMultiDocTemplate;
using sim::HayesModem;

class TestSeraloOpen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        unsigned error = 0;
        theLink.CloseTcp(&error);
        theLink.ClosePort(&error);
    }

    void throughTheSwitchOver()
    {
        sim::ClockScale scale(0.1);
        RigOptions options;
        options.transport = Simulator::Transport::Pty;
        options.modem = true;
        auto rig = makeRig(options);
        HayesModem::DialAnswer answer;
        answer.delayMs = 1000;
        rig->simulator->withModem([&](HayesModem& modem) { modem.setDialAnswer(answer); });
        auto program = Program::start(*rig);
        QVERIFY(program);
        QVERIFY(program->connect());
        CMainFrame* frame = program->frame;
        frame->GetInstallation()->m_TypeModemKiezer = QStringLiteral("Seralo");
        frame->GetSetup()->m_ClockCheck = 0;
        sim::SeraloDevice::Options so;
        so.groupTable = true;
        auto seralo = std::make_shared<sim::SeraloDevice>(so);
        rig->simulator->withController([&](sim::ControllerSim& c) {
            c.addHandler(seralo);
            seralo->setFunction(QStringLiteral("MK:00:02"), QStringLiteral("BUITENTEMP"), QStringLiteral("7.5"));
        });
        const auto enabled = [&] {
            frame->RunUpdatePass();
            return frame->commandAction(32805)->isEnabled();
        };
        // The connect started a configuration fetch of its own; the operator closes it.
        for (platform::CDocument* d : program->app->m_pFetchConfigTemplate->documents())
            d->views().first()->GetParentFrame()->DestroyWindow();
        QTRY_COMPARE(*frame->GetFetchConfigOpen(), 0);
        QVERIFY(enabled());

        {
            // The tool-bar button, as the operator clicks it.
            DialogAnswers<Invoer_sleutel> keyLevel({QString()}, "1153");
            QVERIFY(realinput::clickTool(frame->GetToolBar(), frame->commandAction(32805)));
        }

        CMultiDocTemplate* screen = program->app->m_pSeraloTableTemplate;
        QCOMPARE(program->screens(screen), 1);
        QPointer<Seralo_tab1> window = dynamic_cast<Seralo_tab1*>(screen->documents().first()->views().first());
        QVERIFY(window);
        QCOMPARE(*frame->GetSeraloMode(), 1);
        QCOMPARE(*frame->GetSeraloTableOpen(), 1);
        QVERIFY(!enabled());
        QTRY_VERIFY_WITH_TIMEOUT(window->Page(0)->FirstPassDone(), 20000);
        QCOMPARE(window->Page(0)->Grid()->GetItemText(0, 1), QStringLiteral("Buitentemp"));

        // The window opens in front, its title bar in sight at the top left of the cascade.
        QMdiArea* area = frame->mdiArea();
        const QString why = windowplace::misplaced(area, window->GetParentFrame());
        QVERIFY2(why.isEmpty(), qPrintable(why));

        // The window holds the whole form, also after "Venster", "Achter elkaar"; the area
        // scrolls to what lies beyond it.
        const QSize form(750, 812);
        QCOMPARE(window->size(), form);
        QVERIFY(realinput::chooseMenu(frame, {"Venster", "Achter elkaar"}));
        QTest::qWait(50);
        QCOMPARE(window->size(), form);
        if (window->GetParentFrame()->height() > area->viewport()->height())
            QVERIFY(area->verticalScrollBar()->isVisible());

        window->GetParentFrame()->DestroyWindow();
        QTRY_VERIFY(!window);
        QCOMPARE(*frame->GetSeraloTableOpen(), 0);
        QCOMPARE(*frame->GetSeraloMode(), 0);
        bool transparent = false;
        rig->simulator->withController([&](sim::ControllerSim&) { transparent = seralo->transparent(); });
        QVERIFY(transparent);
        QVERIFY(enabled());
    }
};

QTEST_MAIN(TestSeraloOpen)
#include "tst_seraloopen.moc"
