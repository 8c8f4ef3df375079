// Vexdraw driven as a person drives it: its windows at a usable size, keys that reach their
// commands with the state of the moment, the mode bar following the mouse, and pictures on
// every tool button on a bare X session.
#include "EditorFixture.h"
#include "support/RealInput.h"
#include "support/WindowPlace.h"

#include "drawing/DrawingControl.h"
#include "editor/CObjProp.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CToolBar.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QWidgetAction>
#include <QtTest>

using namespace vexdraw;

namespace {

constexpr unsigned kSelectMode = 861;
constexpr unsigned kRectangleMode = 852;

QPoint at(DrawingControl& control, double x, double y)
{
    return control.mapFromScene(QPointF(x, y));
}

// Every drawing window holds a view a person can work in: half the area at least, and
// never a bare title bar.
QString unusable(CMainFrame* frame)
{
    const QSize room = frame->mdiArea()->viewport()->size();
    for (QMdiSubWindow* window : frame->mdiArea()->subWindowList()) {
        const QSize view = window->widget()->size();
        if (view.width() < room.width() / 2 || view.height() < room.height() / 2)
            return QStringLiteral("%1: view %2 x %3 in an area of %4 x %5")
                .arg(window->windowTitle()).arg(view.width()).arg(view.height()).arg(room.width()).arg(room.height());
    }
    return QString();
}

QToolBar* modeBar(CMainFrame* frame)
{
    return frame->findChild<QToolBar*>(QStringLiteral("107"));
}

} // namespace

class TestVexdrawInput : public QObject
{
    Q_OBJECT

private slots:
    // The first drawing, a new one from the menu and one opened from a file, before and after
    // "Venster", "Achterelkaar".
    void drawingWindowsOpenAtAUsableSize()
    {
        QTemporaryDir folder;
        const QString saved = folder.filePath(QStringLiteral("plan.mdp"));
        {
            Drawing first;
            QVERIFY(first.start());
            QVERIFY(first.control->save(saved));
        }
        EditorRun run({saved});
        QVERIFY(run.start());
        CMainFrame* frame = run.frame();
        QVERIFY(realinput::activate(frame));
        QCOMPARE(frame->mdiArea()->subWindowList().size(), 1);
        QString why = unusable(frame);
        QVERIFY2(why.isEmpty(), qPrintable(why));

        QMdiArea* area = frame->mdiArea();
        why = windowplace::misplaced(area, area->subWindowList().first());
        QVERIFY2(why.isEmpty(), qPrintable(why));

        NextDialog<QDialog> page(NextDialog<QDialog>::ok);
        QVERIFY(realinput::chooseMenu(frame, {"Bestand", "Nieuw ..."}));
        QTRY_COMPARE(frame->mdiArea()->subWindowList().size(), 2);
        why = unusable(frame);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        // The new drawing in sight and in front, one cascade step from the first.
        QMdiSubWindow* second = area->subWindowList().last();
        why = windowplace::misplaced(area, second);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QMdiSubWindow* first = area->subWindowList().first();
        QVERIFY(second->pos() != first->pos());
        for (QMdiSubWindow* window : {first, second}) {
            why = windowplace::foreignIcon(window, QStringLiteral(":/images/program-vexdraw.svg"));
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }

        QVERIFY(realinput::chooseMenu(frame, {"Venster", "Achterelkaar"}));
        QTest::qWait(50);
        why = unusable(frame);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        for (QMdiSubWindow* window : area->subWindowList()) {
            why = windowplace::outOfView(area, window);
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
        why = windowplace::notInFront(area, second);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // The window menu lists the open drawings, numbered, the active one checked; choosing
    // the one behind brings it in front.
    void windowMenuFindsTheDrawingBehind()
    {
        EditorRun run;
        QVERIFY(run.start());
        CMainFrame* frame = run.frame();
        QVERIFY(realinput::activate(frame));
        QMdiArea* area = frame->mdiArea();
        {
            NextDialog<QDialog> page(NextDialog<QDialog>::ok);
            QVERIFY(realinput::type(frame, Qt::Key_N, Qt::ControlModifier));
            QTRY_COMPARE(area->subWindowList().size(), 2);
        }
        QMdiSubWindow* first = area->subWindowList().first();
        QMdiSubWindow* second = area->subWindowList().last();
        QString why = windowplace::notInFront(area, second);
        QVERIFY2(why.isEmpty(), qPrintable(why));

        QVERIFY(realinput::chooseMenu(frame, {"Venster"}));
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QList<QAction*> entries = windowplace::windowEntries(menu);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0]->text(), QStringLiteral("&1 ") + first->windowTitle());
        QCOMPARE(entries[1]->text(), QStringLiteral("&2 ") + second->windowTitle());
        QVERIFY(!entries[0]->isChecked());
        QVERIFY(entries[1]->isChecked());
        menu->close();

        QVERIFY(realinput::chooseMenu(frame, {"Venster", QStringLiteral("1 ") + first->windowTitle()}));
        QTRY_VERIFY(windowplace::notInFront(area, first).isEmpty());
        QCOMPARE(run.active(), run.documents().first());
    }

    // Two objects selected by clicks and Ctrl+G typed at once, with no menu opened before:
    // the key acts on the selection of the moment. Ctrl+K on one object opens its dialog.
    void keysActOnTheSelectionOfTheMoment()
    {
        Drawing d;
        QVERIFY(d.start());
        const int a = d.add(ObjectKind::Rectangle, 100, 100, 300, 300);
        const int b = d.add(ObjectKind::Rectangle, 500, 100, 700, 300);
        QVERIFY(a != kNoObject && b != kNoObject);
        QVERIFY(realinput::activate(d.run.frame()));
        QVERIFY(realinput::clickTool(modeBar(d.run.frame()), d.run.frame()->commandAction(kSelectMode)));
        QWidget* surface = d.control->viewport();
        realinput::click(surface, at(*d.control, 200, 200));
        realinput::click(surface, at(*d.control, 600, 200), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(d.order().size(), 2);
        QVERIFY(realinput::type(d.control, Qt::Key_G, Qt::ControlModifier));
        QTRY_COMPARE(d.order().size(), 1);

        realinput::click(surface, at(*d.control, 200, 200));
        NextDialog<CObjProp> properties(NextDialog<CObjProp>::cancel);
        QVERIFY(realinput::type(d.control, Qt::Key_K, Qt::ControlModifier));
        QTRY_COMPARE(properties.seen, 1);
    }

    // A mode chosen on the bar is checked there; a right click in the drawing goes back to
    // select mode, and the bar shows that at once.
    void modeBarFollowsARightClick()
    {
        Drawing d;
        QVERIFY(d.start());
        CMainFrame* frame = d.run.frame();
        QVERIFY(realinput::activate(frame));
        QToolBar* bar = modeBar(frame);
        QVERIFY(realinput::clickTool(bar, frame->commandAction(kRectangleMode)));
        QTRY_VERIFY(realinput::button(bar, frame->commandAction(kRectangleMode))->isChecked());
        QVERIFY(!realinput::button(bar, frame->commandAction(kSelectMode))->isChecked());

        realinput::click(d.control->viewport(), at(*d.control, 900, 900), Qt::RightButton);
        QTRY_VERIFY(realinput::button(bar, frame->commandAction(kSelectMode))->isChecked());
        QVERIFY(!realinput::button(bar, frame->commandAction(kRectangleMode))->isChecked());
    }

    // A bare X session names the theme "hicolor": every command button still shows a picture
    // (its word is the tool tip), and every bar stands whole at the first size.
    void everyToolButtonHasAPicture()
    {
        const QString before = QIcon::themeName();
        const QString beforeFallback = QIcon::fallbackThemeName();
        // As Qt's X platform names them there.
        QIcon::setThemeName(QStringLiteral("hicolor"));
        QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
        Drawing d;
        QVERIFY(d.start());
        CMainFrame* frame = d.run.frame();
        QVERIFY(realinput::activate(frame));
        const QList<QToolBar*> bars = frame->findChildren<QToolBar*>();
        QCOMPARE(bars.size(), 4);
        int buttons = 0;
        for (QToolBar* bar : bars) {
            auto* command = qobject_cast<platform::CToolBar*>(bar);
            for (QAction* action : bar->actions()) {
                if (!command || action->isSeparator() || qobject_cast<QWidgetAction*>(action))
                    continue;
                QToolButton* button = realinput::button(bar, action);
                QVERIFY2(button, qPrintable(action->text()));
                QVERIFY2(!button->icon().isNull(), qPrintable(bar->windowTitle() + ": " + action->text()));
                QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
                QVERIFY2(!action->toolTip().isEmpty(), qPrintable(action->text()));
                ++buttons;
            }
            // Whole where the screen is wide enough for the bar (the offscreen screen is narrow).
            auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
            if (bar->sizeHint().width() > frame->screen()->availableGeometry().width())
                continue;
            QVERIFY2(!more || !more->isVisible(), qPrintable(QStringLiteral("%1 has hidden buttons: %2 of %3 in %4")
                                                                  .arg(bar->windowTitle()).arg(bar->width())
                                                                  .arg(bar->sizeHint().width()).arg(frame->width())));
        }
        QCOMPARE(buttons, 7 + 20);
        QIcon::setThemeName(before);
        QIcon::setFallbackThemeName(beforeFallback);
    }
};

QTEST_MAIN(TestVexdrawInput)
#include "tst_vexdrawinput.moc"
