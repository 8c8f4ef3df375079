// Ovelt's child windows as the operator opens them from the menu, connected to a Brixor: each
// one opens in sight inside the main window, its title bar whole, and in front as the active
// window; the window menu lists them and brings the one behind in front; "Achter elkaar" keeps
// the active one in front. Every one shows the program's picture.
#include "shell/ConnectedProgram.h"

#include "link/TheLinks.h"
#include "simulator/ClockScale.h"
#include "support/RealInput.h"
#include "support/WindowPlace.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

using namespace connect_rig;
using connected_program::Program;
using platform::CMultiDocTemplate;

class TestWindowPlaces : public QObject
{
    Q_OBJECT

    static QMdiSubWindow* windowOf(CMultiDocTemplate* screen)
    {
        const QList<platform::CDocument*> documents = screen->documents();
        if (documents.isEmpty() || documents.first()->views().isEmpty())
            return nullptr;
        return documents.first()->views().first()->GetParentFrame();
    }

private Q_SLOTS:
    void cleanup()
    {
        unsigned error = 0;
        theLink.CloseTcp(&error);
        theLink.ClosePort(&error);
    }

    void commandsOpenTheirWindowsInSightAndInFront()
    {
        sim::ClockScale scale(0.1);
        auto rig = makeRig(RigOptions{});
        auto program = Program::start(*rig);
        QVERIFY(program);
        QVERIFY(program->connect());
        CMainFrame* frame = program->frame;
        QMdiArea* area = frame->mdiArea();
        // The connect started a configuration fetch of its own; the operator closes it.
        for (platform::CDocument* d : program->app->m_pFetchConfigTemplate->documents())
            d->views().first()->GetParentFrame()->DestroyWindow();
        QTRY_COMPARE(*frame->GetFetchConfigOpen(), 0);
        QMdiSubWindow* installation = area->subWindowList().first();

        const struct
        {
            const char* item;
            CMultiDocTemplate* screen;
        } commands[] = {{"Monitoren subgroepen", program->app->m_pSubgroupMonitorTemplate},
                        {"Terminal", program->app->m_pTerminalSharedDocTemplate},
                        {"Actuele alarmen", program->app->m_pCurrentAlarmsTemplate},
                        {"Ophalen grafieken", program->app->m_pTrendFetchTemplate}};
        QList<QMdiSubWindow*> opened;
        for (const auto& command : commands) {
            QVERIFY2(realinput::chooseMenu(frame, {"Installatie", QString::fromUtf8(command.item)}), command.item);
            QTRY_VERIFY2(windowOf(command.screen), command.item);
            QMdiSubWindow* window = windowOf(command.screen);
            QTest::qWait(20);
            QString why = windowplace::misplaced(area, window);
            QVERIFY2(why.isEmpty(), qPrintable(QString::fromUtf8(command.item) + QStringLiteral(": ") + why));
            why = windowplace::foreignIcon(window, QStringLiteral(":/images/program-ovelt.svg"));
            QVERIFY2(why.isEmpty(), qPrintable(why));
            opened << window;
        }

        // The window menu: every shown window numbered, the active one checked.
        QVERIFY(realinput::chooseMenu(frame, {"Venster"}));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QList<QAction*> entries = windowplace::windowEntries(menu);
        QStringList shown;
        for (QMdiSubWindow* w : area->subWindowList())
            if (!w->isHidden())
                shown << w->windowTitle();
        QCOMPARE(entries.size(), shown.size());
        for (int i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries[i]->text(), QStringLiteral("&%1 %2").arg(i + 1).arg(shown[i]));
            QCOMPARE(entries[i]->isChecked(), shown[i] == opened.last()->windowTitle());
        }
        menu->close();

        // The installation window lies behind them all; the menu brings it in front.
        const int number = static_cast<int>(shown.indexOf(installation->windowTitle())) + 1;
        QVERIFY(number > 0);
        QVERIFY(realinput::chooseMenu(frame, {"Venster", QStringLiteral("%1 %2").arg(number).arg(installation->windowTitle())}));
        QTRY_VERIFY(windowplace::notInFront(area, installation).isEmpty());

        // A cascade keeps the window the operator works in in front, every title bar in sight.
        QVERIFY(realinput::chooseMenu(frame, {"Venster", "Achter elkaar"}));
        QTest::qWait(20);
        QString why = windowplace::notInFront(area, installation);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        for (QMdiSubWindow* w : area->subWindowList()) {
            if (w->isHidden())
                continue;
            why = windowplace::outOfView(area, w);
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
    }
};

QTEST_MAIN(TestWindowPlaces)
#include "tst_windowplaces.moc"
