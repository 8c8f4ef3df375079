// Vexdraw driven as a person drives it: its windows at a usable size, keys that reach their
// commands with the state of the moment, the mode bar following the mouse, and pictures on
// every tool button on a bare X session.
#include "EditorFixture.h"
#include "support/RealInput.h"
#include "support/WindowPlace.h"

#include "drawing/DrawingControl.h"
#include "drawing/DrawingMime.h"
#include "editor/CObjProp.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CStatusBar.h"
#include "platform/CToolBar.h"
#include "platform/FileDialog.h"

#include <QClipboard>
#include <QGraphicsView>
#include <QMdiArea>
#include <QMimeData>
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

QMenu* menuOf(CMainFrame* frame, const QString& title)
{
    for (QAction* action : frame->menuBar()->actions()) {
        if (action->text().remove(QLatin1Char('&')) == title)
            return action->menu();
    }
    return nullptr;
}

bool clipboardHoldsObjects()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(DrawingMime::kObjects);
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

    // Ctrl+C, Ctrl+V and Ctrl+X as the "Wijzig" menu names them: a copy of the selected
    // object pasted, then cut and pasted back.
    void clipboardKeysCopyCutAndPaste()
    {
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        const int rect = d.add(ObjectKind::Rectangle, 1000, 1000, 2000, 2000);
        CMainFrame* frame = d.run.frame();
        QVERIFY(realinput::activate(frame));
        QMenu* edit = menuOf(frame, QStringLiteral("Wijzig"));
        QVERIFY(edit);
        QStringList keys;
        for (QAction* action : edit->actions())
            keys << action->shortcut().toString();
        for (const char* key : {"Ctrl+X", "Ctrl+C", "Ctrl+V"})
            QVERIFY2(keys.contains(QLatin1String(key)), key);

        QVERIFY(d.run.command(kSelectMode));
        realinput::click(c.viewport(), at(c, 1500, 1500));
        QCOMPARE(c.selection(), QList<int>{rect});
        QGuiApplication::clipboard()->clear();
        QVERIFY(realinput::type(&c, Qt::Key_C, Qt::ControlModifier));
        QTRY_VERIFY(clipboardHoldsObjects());
        QCOMPARE(d.order(), QList<int>{rect});

        QVERIFY(realinput::type(&c, Qt::Key_V, Qt::ControlModifier));
        QCOMPARE(d.order().size(), 2);
        const int copy = d.order().last();
        QVERIFY(copy != rect);
        c.setCurrentObject(copy);
        QCOMPARE(c.objectBounds().size(), QSizeF(1000, 1000));
        QCOMPARE(c.selection(), QList<int>{copy});

        QGuiApplication::clipboard()->clear();
        QVERIFY(realinput::type(&c, Qt::Key_X, Qt::ControlModifier));
        QCOMPARE(d.order(), QList<int>{rect});
        QVERIFY(clipboardHoldsObjects());
        QVERIFY(realinput::type(&c, Qt::Key_V, Qt::ControlModifier));
        QCOMPARE(d.order().size(), 2);
    }

    // Alt+O is "Voeg figuur in" alone: its file dialog comes, no menu opens.
    void altOReachesOneCommand()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Ambiguous")));
        Drawing d;
        QVERIFY(d.start());
        CMainFrame* frame = d.run.frame();
        QVERIFY(realinput::activate(frame));
        platform::FileDialogScript dialogs;
        QVERIFY(realinput::type(d.control, Qt::Key_O, Qt::AltModifier));
        QCOMPARE(dialogs.asked().size(), 1);
        QVERIFY(!QApplication::activePopupWidget());
        // Every menu of the menu bar has a key letter of its own.
        QStringList letters;
        for (QAction* action : frame->menuBar()->actions()) {
            const QString text = action->text();
            const int amp = text.indexOf(QLatin1Char('&'));
            if (amp < 0)
                continue;
            const QString letter = text.mid(amp + 1, 1).toUpper();
            QVERIFY2(!letters.contains(letter), qPrintable(text));
            QVERIFY2(letter != QLatin1String("O"), qPrintable(text));
            letters << letter;
        }
    }

    // The Mode menu shows the picture of every mode, Bezier and Zoom too.
    void modeMenuShowsEveryPicture()
    {
        Drawing d;
        QVERIFY(d.start());
        QMenu* mode = menuOf(d.run.frame(), QStringLiteral("Mode"));
        QVERIFY(mode);
        QCOMPARE(mode->actions().size(), 18);
        for (QAction* action : mode->actions())
            QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
    }

    // After Ctrl+G the status bar tells of the group, not of the object selected before.
    void statusBarFollowsAGroup()
    {
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        const int a = d.add(ObjectKind::Rectangle, 1000, 1000, 2000, 2000);
        const int b = d.add(ObjectKind::Rectangle, 3000, 1000, 4000, 2000);
        CMainFrame* frame = d.run.frame();
        QVERIFY(realinput::activate(frame));
        QVERIFY(d.run.command(kSelectMode));
        realinput::click(c.viewport(), at(c, 1500, 1500));
        QTest::mouseMove(c.viewport(), at(c, 1600, 1600));
        const QString first = QString::asprintf("Object [%X]", a);
        QTRY_VERIFY2(frame->statusPanes()->GetPaneText(0).startsWith(first),
                     qPrintable(frame->statusPanes()->GetPaneText(0)));
        realinput::click(c.viewport(), at(c, 3500, 1500), Qt::LeftButton, Qt::ShiftModifier);
        QVERIFY(realinput::type(&c, Qt::Key_G, Qt::ControlModifier));
        QList<int> order = d.order();
        QCOMPARE(order.size(), 1);
        QVERIFY(order.first() != a && order.first() != b);
        const QString group = QString::asprintf("Object [%X] 1000 - 1000 - 4000 - 2000", order.first());
        QTRY_VERIFY2(frame->statusPanes()->GetPaneText(0).startsWith(group),
                     qPrintable(frame->statusPanes()->GetPaneText(0)));
    }

    // "Venster", "Nieuw venster": a second window on the same drawing. When the first goes,
    // the second holds the drawing and it is saved from there.
    void newWindowShowsTheSameDrawing()
    {
        Drawing d;
        QVERIFY(d.start());
        d.add(ObjectKind::Rectangle, 1000, 1000, 2000, 2000);
        CMainFrame* frame = d.run.frame();
        QVERIFY(realinput::chooseMenu(frame, {"Venster", "Nieuw venster"}));
        QTRY_COMPARE(frame->mdiArea()->subWindowList().size(), 2);
        QCOMPARE(d.run.documents().size(), 1);
        QCOMPARE(d.doc->views().size(), 2);
        auto* second = qobject_cast<CPlanyxView*>(d.doc->views().value(1));
        QVERIFY(second && second != d.view());
        auto* picture = second->findChild<QGraphicsView*>();
        QVERIFY(picture && picture->isVisible());
        QCOMPARE(picture->scene(), d.control->scene());
        QCOMPARE(picture->size(), second->size());
        QCOMPARE(d.control->parentWidget(), d.view());

        QMdiSubWindow* first = nullptr;
        for (QMdiSubWindow* window : frame->mdiArea()->subWindowList()) {
            if (window->widget() == d.view())
                first = window;
        }
        QVERIFY(first);
        d.doc->SetModifiedFlag(false);
        first->close();
        QTRY_COMPARE(frame->mdiArea()->subWindowList().size(), 1);
        QCOMPARE(d.doc->control(), d.control);
        QCOMPARE(d.control->parentWidget(), second);
        QCOMPARE(d.control->size(), second->size());
        QVERIFY(!second->findChild<QGraphicsView*>(QString(), Qt::FindDirectChildrenOnly) ||
                second->findChild<QGraphicsView*>(QString(), Qt::FindDirectChildrenOnly) == d.control);
        platform::FileDialogScript dialogs({d.run.path(QStringLiteral("tweede.mdp"))});
        QVERIFY(realinput::type(d.control, Qt::Key_S, Qt::ControlModifier));
        QVERIFY(QFile::exists(d.run.path(QStringLiteral("tweede.mdp"))));
    }
};

QTEST_MAIN(TestVexdrawInput)
#include "tst_vexdrawinput.moc"
