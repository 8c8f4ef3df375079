/*
 * Works a drawing window with commands, mouse and keys and checks what the operator gets:
 * clipboard, zoom, tools, status text, hover label, message boxes and the pixels on the screen.
 * Apart from zoomedSize and movedObjectsShowAsTheirPageDraws, the tests start a Drawing, act on
 * its control and read back the control, the view or the document's modified flag. Positions are
 * page units that at() turns into viewport pixels; a new drawing has ten units to a pixel, so
 * (1000, 500) is pixel (100, 50). The screen test goes through page files, real key input and
 * grabbed images, and therefore needs its window in front.
 */
#include "EditorFixture.h"
#include "support/RealInput.h"

#include "drawing/DrawingControl.h"
#include "drawing/DrawingMime.h"
#include "drawing/PageFile.h"
#include "editor/CMainFrame.h"
#include "editor/CPlanyxView.h"
#include "editor/CZoomBar.h"
#include "platform/CStatusBar.h"
#include "platform/MessageBox.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

using namespace vexdraw;

namespace {

// The widget point of a drawing position.
QPoint at(DrawingControl& control, double x, double y)
{
    // Depends on the present zoom and scroll position, so a point kept from before a change of
    // either is no longer right.
    return control.mapFromScene(QPointF(x, y));
}

// What the screen shows of the control's page now: its window's pixels where the page is.
QImage onScreen(DrawingControl& control)
{
    // Lets waiting paint events run first; otherwise the grab could still show the page as it was
    // before the last key.
    QApplication::processEvents();
    QWidget* window = control.window();
    // grabWindow() counts from the corner of the window it is given, so the viewport's place is
    // worked out in that window.
    const QRect place(control.viewport()->mapTo(window, QPoint(0, 0)), control.viewport()->size());
    return window->screen()->grabWindow(window->winId(), place.x(), place.y(), place.width(), place.height()).toImage();
}

// Opens the page file in the running editor, in a window that fills the area as the others do.
DrawingControl* openMaximised(EditorRun& run, const QString& path, unsigned zoom)
{
    // The cast gives null both when nothing was opened and when the document is of another class.
    auto* document = qobject_cast<CPlanyxDoc*>(run.app->OpenDocumentFile(path));
    if (!document)
        return nullptr;
    // Maximised windows get the same viewport size, which the comparison of two windows' pixels
    // relies on.
    run.frame()->mdiArea()->activeSubWindow()->showMaximized();
    run.command(CPlanyxDoc::ID_EDIT_MODE_FIRST + 11);
    // A zoom of 0 stands for no command and leaves the page at the scale it opened with.
    if (zoom)
        run.command(zoom);
    DrawingControl* control = document->control();
    control->setFocus();
    // Real keys go to the active window and the grab reads the real screen, so a window that can't
    // be activated makes the opening fail.
    if (!realinput::activate(control))
        return nullptr;
    QApplication::processEvents();
    // The page's top left corner, where the objects are.
    control->horizontalScrollBar()->setValue(0);
    // Both bars at 0 give the pictures a common starting point.
    control->verticalScrollBar()->setValue(0);
    return control;
}

// Pane 0 is the one in which SetStatusText() and the mouse position show up in these tests.
QString statusText(Drawing& d)
{
    return d.run.frame()->statusPanes()->GetPaneText(0);
}

// Sends the event straight to the viewport, so it has been handled on return and the operator's
// pointer stays where it is. The buttons and modifiers are those given here, which lets a test
// move in the middle of a drag.
void move(DrawingControl& control, const QPoint& point, Qt::MouseButtons buttons = Qt::NoButton,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(QEvent::MouseMove, point, control.viewport()->mapToGlobal(point), Qt::NoButton, buttons,
                      modifiers);
    QApplication::sendEvent(control.viewport(), &event);
}

} // namespace

// The tests are the private slots, run by QTest; the _data slots fill the rows. Clipboard and
// screen belong to the whole desktop, so the tests that use them first bring them to a known
// state.
class TestDrawingView : public QObject
{
    Q_OBJECT

private slots:
    void cutCopyPasteThroughTheClipboard()
    {
        Drawing d;
        QVERIFY(d.start());
        const int a = d.add(ObjectKind::Rectangle, 100, 100, 900, 900);
        d.add(ObjectKind::Ellipse, 1000, 100, 1900, 900);
        d.control->setTool(EditTool::Select);
        d.control->setSelection({a});
        // Brings the enabled state of the commands up to date with the selection before the
        // actions are read.
        d.run.frame()->RunUpdatePass();
        for (unsigned id : {CPlanyxView::ID_EDIT_CUT, CPlanyxView::ID_EDIT_COPY, CPlanyxView::ID_EDIT_PASTE,
                            CPlanyxView::ID_ZOOM_IN, CPlanyxView::ID_ZOOM_OUT})
            QVERIFY2(d.run.frame()->commandAction(id)->isEnabled(), qPrintable(QString::number(id)));

        // Emptied first, so the formats found below can only come from this copy.
        QGuiApplication::clipboard()->clear();
        QVERIFY(d.run.command(CPlanyxView::ID_EDIT_COPY));
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied->hasFormat(DrawingMime::kObjects));
        QVERIFY(copied->hasImage());
        QCOMPARE(d.control->objectCount(), 2);

        // Clears the mark left by adding the objects, so that the check after the cut shows the
        // cut's own effect.
        d.doc->SetModifiedFlag(false);
        QVERIFY(d.run.command(CPlanyxView::ID_EDIT_CUT));
        QCOMPARE(d.control->objectCount(), 1);
        QVERIFY(d.doc->IsModified());
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(DrawingMime::kObjects));

        QVERIFY(d.run.command(CPlanyxView::ID_EDIT_PASTE));
        QCOMPARE(d.control->objectCount(), 2);
        // Takes the first selected object as the current one: the paste leaves what it pasted
        // selected. Its size is still 900 - 100 = 800 both ways.
        d.control->currentFirstSelected();
        QCOMPARE(d.control->objectKind(), ObjectKind::Rectangle);
        QCOMPARE(d.control->objectBounds().size(), QSizeF(800, 800));
        QVERIFY(d.run.command(CPlanyxView::ID_EDIT_PASTE));
        QCOMPARE(d.control->objectCount(), 3);

        // Nothing selected: cut takes nothing and keeps the clipboard.
        d.control->setSelection({});
        // The command still counts as handled with nothing selected; the unchanged count and
        // clipboard show that it did nothing.
        QVERIFY(d.run.command(CPlanyxView::ID_EDIT_CUT));
        QCOMPARE(d.control->objectCount(), 3);
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(DrawingMime::kObjects));
    }

    void zoomInAndOutClamped()
    {
        Drawing d;
        QVERIFY(d.start());
        const QSizeF original = d.control->pixelSize();
        for (int i = 0; i < 10; ++i)
            QVERIFY(d.run.command(CPlanyxView::ID_ZOOM_IN));
        // Ten doublings make 2^10 = 1024 times the original size, which the zoom box shows as
        // 102400 %.
        QCOMPARE(d.control->displaySize(), original * 1024);
        QCOMPARE(d.run.frame()->zoomBar()->box()->currentText(), QStringLiteral("102400 %"));
        for (int i = 0; i < 20; ++i)
            d.run.command(CPlanyxView::ID_ZOOM_OUT);
        // Twenty halvings from 1024 come to 1024 / 2^20 = 1/1024, about 0.098 %. That is still
        // above the lower bound, so the result is exact.
        QCOMPARE(d.control->displaySize(), original / 1024);
        // Further halvings stop at 0.05 %, and zoom in comes back from there.
        for (int i = 0; i < 10; ++i)
            d.run.command(CPlanyxView::ID_ZOOM_OUT);
        // The next halving would give about 0.049 %, so the size stops at kMinZoom, and the other
        // nine leave it there.
        QCOMPARE(d.control->displaySize(), original * CPlanyxView::kMinZoom);
        d.run.command(CPlanyxView::ID_ZOOM_IN);
        // Zooming in doubles the bound itself: 0.05 % becomes 0.1 %, not the 0.098 % from before
        // the stop.
        QCOMPARE(d.control->displaySize(), original * CPlanyxView::kMinZoom * 2);
        for (int i = 0; i < 40; ++i)
            d.run.command(CPlanyxView::ID_ZOOM_IN);
        // From 0.1 % it takes 24 doublings to pass the upper bound of 10000 times; the rest of the
        // 40 must change nothing.
        QCOMPARE(d.control->displaySize(), original * CPlanyxView::kMaxZoom);
        QCOMPARE(d.run.frame()->zoomBar()->box()->currentText(), QStringLiteral("1000000 %"));
    }

    void zoomedSize_data()
    {
        QTest::addColumn<QSizeF>("original");
        QTest::addColumn<QSizeF>("display");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QSizeF>("expected");
        QTest::newRow("double") << QSizeF(1000, 590) << QSizeF(1000, 590) << 2.0 << QSizeF(2000, 1180);
        // 8e6 doubled is 1.6e7, more than 1000 * 10000 = 1e7, so the width stops there and the
        // height at 590 * 10000 = 5.9e6.
        QTest::newRow("upper bound") << QSizeF(1000, 590) << QSizeF(8e6, 4.72e6) << 2.0 << QSizeF(1e7, 5.9e6);
        // 0.6 halved is 0.3, less than 1000 * 0.0005 = 0.5. The height goes to its own bound, 590
        // * 0.0005 = 0.295.
        QTest::newRow("lower bound") << QSizeF(1000, 590) << QSizeF(0.6, 0.4) << 0.5 << QSizeF(0.5, 0.295);
        // Doubling zero would stay zero for good; the lower bound brings the page back.
        QTest::newRow("from zero") << QSizeF(1000, 590) << QSizeF(0, 0) << 2.0 << QSizeF(0.5, 0.295);
        // Without an original size there is nothing to take bounds from, so the factor alone
        // counts: 10 * 2 = 20.
        QTest::newRow("no original") << QSizeF(0, 0) << QSizeF(10, 10) << 2.0 << QSizeF(20, 20);
    }
    void zoomedSize()
    {
        QFETCH(QSizeF, original);
        QFETCH(QSizeF, display);
        QFETCH(double, factor);
        QFETCH(QSizeF, expected);
        const QSizeF got = CPlanyxView::ZoomedSize(original, display, factor);
        // Compares with a relative tolerance, since bounds such as 0.295 have no exact binary
        // value. This works because no expected side is zero.
        QVERIFY2(qFuzzyCompare(got.width(), expected.width()) && qFuzzyCompare(got.height(), expected.height()),
                 qPrintable(QStringLiteral("%1 x %2").arg(got.width()).arg(got.height())));
    }

    void rightClickReturnsToEditing()
    {
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        CPlanyxView* view = d.view();
        QVERIFY(view);
        const QPoint p = at(c, 3000, 3000);
        c.setTool(EditTool::Rectangle);
        QTest::mousePress(c.viewport(), Qt::RightButton, {}, p);
        // The press marks a click as pending. The release then changes the tool to Select and
        // clears the mark.
        QVERIFY(view->rightClickPending());
        QTest::mouseRelease(c.viewport(), Qt::RightButton, {}, p);
        QCOMPARE(c.tool(), EditTool::Select);
        QVERIFY(!view->rightClickPending());

        // A right-button drag is no click.
        c.setTool(EditTool::Ellipse);
        QTest::mousePress(c.viewport(), Qt::RightButton, {}, p);
        // Five pixels of movement with the button down are enough to make this a drag, so the
        // release leaves the ellipse tool alone.
        move(c, p + QPoint(5, 5), Qt::RightButton);
        QTest::mouseRelease(c.viewport(), Qt::RightButton, {}, p + QPoint(5, 5));
        QCOMPARE(c.tool(), EditTool::Ellipse);
    }

    void altDragKeepsTheStatusText()
    {
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        CPlanyxView* view = d.view();
        const int a = d.add(ObjectKind::Rectangle, 1000, 1000, 2000, 2000);
        c.setTool(EditTool::Select);
        c.setSelection({a});
        d.run.frame()->SetStatusText(QStringLiteral("before"));
        // Well outside the rectangle, which ends at 2000: an Alt drag moves the selected object
        // wherever it starts.
        const QPoint p = at(c, 4000, 4000);
        QTest::mousePress(c.viewport(), Qt::LeftButton, Qt::AltModifier, p);
        QVERIFY(view->noPositionText());
        move(c, p + QPoint(10, 0), Qt::LeftButton, Qt::AltModifier);
        // While noPositionText() holds, the moves of the drag must not write over the text in the
        // pane.
        QCOMPARE(statusText(d), QStringLiteral("before"));
        QTest::mouseRelease(c.viewport(), Qt::LeftButton, Qt::AltModifier, p + QPoint(10, 0));
        // The drag's end (event 13) lets the status text follow the mouse again.
        QVERIFY(!view->noPositionText());
        c.setSelection({a});
        // The drag went 10 pixels to the right; the check asks for a move to the right and not for
        // an exact distance.
        QVERIFY(c.objectBounds().left() > 1000);
        move(c, p);
        // A plain move after the drag shows the selected object again, which proves that the text
        // is no longer held back.
        QVERIFY2(statusText(d).startsWith(QStringLiteral("Object [")), qPrintable(statusText(d)));

        // Without Alt, or with nothing selected, no drag is started.
        c.setSelection({});
        QTest::mousePress(c.viewport(), Qt::LeftButton, Qt::AltModifier, p);
        QVERIFY(!view->noPositionText());
        QTest::mouseRelease(c.viewport(), Qt::LeftButton, Qt::AltModifier, p);
    }

    void statusTexts()
    {
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        CPlanyxView* view = d.view();
        const int a = d.add(ObjectKind::Rectangle, 1000, 1000, 2500, 2000);
        c.setProperty(ObjectProperty::Rotation, 30.0);
        // Show mode: the logical position of the mouse.
        c.setTool(EditTool::Show);
        // PositionText() takes pixels and shows page units: (100, 50) becomes 1000 - 500.
        QCOMPARE(view->PositionText(100, 50), QStringLiteral("Positie : 1000 - 500"));
        move(c, at(c, 3000, 4000));
        QCOMPARE(statusText(d), QStringLiteral("Positie : 3000 - 4000"));
        // Editing with one object selected: the object.
        c.setTool(EditTool::Select);
        c.setSelection({a});
        move(c, at(c, 3000, 4000));
        // The text gives the object and not the mouse: its id in upper-case hexadecimal (26 would
        // be 1A), then left, top, right and bottom. Width and height follow from these, 2500 -
        // 1000 = 1500 and 2000 - 1000 = 1000, so the rotation of 30 degrees does not change them.
        QCOMPARE(statusText(d), QStringLiteral("Object [%1] 1000 - 1000 - 2500 - 2000  Breedte = 1500  Hoogte = 1000 "
                                               "Hoek = 30.000000")
                                    .arg(QString::number(a, 16).toUpper()));
        // Two selected: the position again.
        const int b = d.add(ObjectKind::Ellipse, 5000, 1000, 6000, 2000);
        c.setSelection({a, b});
        QCOMPARE(view->PositionText(10, 10), QStringLiteral("Positie : 100 - 100"));
        // Rotate mode: the current object's angle, or no text.
        c.setTool(EditTool::Rotate);
        c.setCurrentObject(a);
        // The angle is that of the current object, even with two objects selected, and the mouse
        // position plays no part.
        QCOMPARE(view->PositionText(0, 0), QStringLiteral("Roteren 30.000000"));
        c.setCurrentObject(kNoObject);
        // A text of the test's own, to tell "nothing written" from "an empty text written" when
        // there is no current object.
        d.run.frame()->SetStatusText(QStringLiteral("kept"));
        move(c, at(c, 7000, 4000));
        QCOMPARE(statusText(d), QStringLiteral("kept"));
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QPointF>("shift");
        QTest::newRow("left") << int(Qt::Key_Left) << QPointF(-10, 0);
        QTest::newRow("up") << int(Qt::Key_Up) << QPointF(0, -10);
        QTest::newRow("right") << int(Qt::Key_Right) << QPointF(10, 0);
        QTest::newRow("down") << int(Qt::Key_Down) << QPointF(0, 10);
        // A key without a move must leave both the object and the modified flag as they were.
        QTest::newRow("other key") << int(Qt::Key_A) << QPointF(0, 0);
        QTest::newRow("no key code") << 0 << QPointF(0, 0);
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(QPointF, shift);
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        const int a = d.add(ObjectKind::Rectangle, 1000, 1000, 2000, 2000);
        c.setTool(EditTool::Select);
        c.setSelection({a});
        d.doc->SetModifiedFlag(false);
        // The event is made by hand because one row has key code 0, and it goes to the control
        // itself, not to its viewport.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&c, &press);
        c.setCurrentObject(a);
        // One pixel is ten units of a new drawing.
        QCOMPARE(c.objectBounds().topLeft(), QPointF(1000, 1000) + shift);
        // Adding the object had marked the document, so the flag was cleared before the key. Now
        // it must be set exactly when the key moved something.
        QCOMPARE(d.doc->IsModified(), !shift.isNull());
        QCOMPARE(c.tool(), EditTool::Select);
    }

    // The whole page selected and moved by keys shows as a drawing of the moved page shows it,
    // at every zoom, and undone as it showed before: the pictures of the objects move along
    // with them, or are drawn again where a pixel of the page is a part of a screen pixel.
    void movedObjectsShowAsTheirPageDraws_data()
    {
        QTest::addColumn<unsigned>("zoom");
        QTest::newRow("100 %") << 0u;
        QTest::newRow("200 %") << CPlanyxView::ID_ZOOM_IN;
        QTest::newRow("50 %") << CPlanyxView::ID_ZOOM_OUT;
    }
    // Takes a picture before and after the moves, compares the second with a newly opened file of
    // the moved page, then undoes the moves and compares with the first.
    void movedObjectsShowAsTheirPageDraws()
    {
        QFETCH(unsigned, zoom);
        EditorRun run;
        QVERIFY(run.start());
        DrawingPage page;
        addSampleObjects(page, 120, 100);
        const QString path = run.path(QStringLiteral("rijen.mdp"));
        QVERIFY(PageFile::Write(path, page));
        DrawingControl* c = openMaximised(run, path, zoom);
        QVERIFY(c);
        const QImage before = onScreen(*c);

        QVERIFY(realinput::type(c, Qt::Key_A, Qt::ControlModifier));
        QCOMPARE(c->selectionCount(), 120);
        // Three steps to the right and one down shift the objects by (30, 10) units.
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right})
            QVERIFY(realinput::type(c, key));
        const QImage moved = onScreen(*c);
        // Had the keys done nothing, the comparisons that follow could pass without showing
        // anything.
        QVERIFY(moved != before);
        // The arrow keys scroll a page larger than the window as well.
        const QPoint scrolled(c->horizontalScrollBar()->value(), c->verticalScrollBar()->value());
        // A click beside the objects, and one on the new place of the first: that one alone is
        // selected.
        clickAt(*c, 2000, 1000);
        QCOMPARE(c->selectionCount(), 0);
        // The test's own page was never moved, so the expected place is its old one plus the shift
        // of (30, 10).
        const QRectF first = page.objects().front()->bounds().translated(30, 10);
        clickAt(*c, first.center().x(), first.center().y());
        QCOMPARE(c->selection(), QList<int>{page.objects().front()->id()});
        // The clicks changed the selection, and the selection is part of the picture. With
        // everything selected again the image must equal the one taken right after the keys.
        QVERIFY(realinput::type(c, Qt::Key_A, Qt::ControlModifier));
        const QImage movedAgain = onScreen(*c);
        QCOMPARE(movedAgain, moved);

        const QString movedPath = run.path(QStringLiteral("verschoven.mdp"));
        QVERIFY(PageFile::Write(movedPath, c->page()));
        DrawingControl* fresh = openMaximised(run, movedPath, zoom);
        QVERIFY(fresh);
        QVERIFY(realinput::type(fresh, Qt::Key_A, Qt::ControlModifier));
        // openMaximised() set the bars to 0, while the arrow keys may have scrolled the first
        // window, so its scroll position is repeated here.
        fresh->horizontalScrollBar()->setValue(scrolled.x());
        fresh->verticalScrollBar()->setValue(scrolled.y());
        // Checked before the pixels, so that a difference in window size is reported as such and
        // not as wrong drawing.
        QCOMPARE(fresh->viewport()->size(), moved.size());
        QCOMPARE(onScreen(*fresh), moved);
        // Closes the second window, which covers the first; otherwise the last grab would show the
        // wrong page.
        run.frame()->mdiArea()->activeSubWindow()->close();
        QApplication::processEvents();

        c->setFocus();
        QVERIFY(realinput::activate(c));
        // Four undos for four arrow keys, as each was a step of its own.
        for (int i = 0; i < 4; ++i)
            QVERIFY(realinput::type(c, Qt::Key_Z, Qt::ControlModifier));
        QCOMPARE(c->page().objects().front()->bounds(), page.objects().front()->bounds());
        c->horizontalScrollBar()->setValue(0);
        c->verticalScrollBar()->setValue(0);
        // The first picture was taken with nothing selected and the bars at 0, so no selection
        // marks may remain after the undo either.
        QCOMPARE(onScreen(*c), before);
    }

    void escapeGoesBackToEditing()
    {
        Drawing d;
        QVERIFY(d.start());
        d.control->setTool(EditTool::Polygon);
        QTest::keyClick(d.control, Qt::Key_Escape);
        QCOMPARE(d.control->tool(), EditTool::Select);
        d.control->setTool(EditTool::Show);
        // Escape leads to editing from the show mode as well, not just out of a drawing tool.
        QTest::keyClick(d.control, Qt::Key_Escape);
        QCOMPARE(d.control->tool(), EditTool::Select);
    }

    void changeCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("modified");
        QTest::newRow("0") << 0 << false;
        // Codes 1 to 9 mark the document as modified. The rows 0, 10 and -1 check that the range
        // ends there.
        for (int code = 1; code <= 9; ++code)
            QTest::newRow(qPrintable(QString::number(code))) << code << true;
        QTest::newRow("10") << 10 << false;
        QTest::newRow("-1") << -1 << false;
    }
    void changeCodes()
    {
        QFETCH(int, code);
        QFETCH(bool, modified);
        Drawing d;
        QVERIFY(d.start());
        d.doc->SetModifiedFlag(false);
        // Emits the control's signal directly, which tests how the document takes the code without
        // making an edit for it.
        emit d.control->changeNotified(code);
        QCOMPARE(d.doc->IsModified(), modified);
    }

    void hoverText()
    {
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        CPlanyxView* view = d.view();
        QLabel* label = view->hoverLabel();
        QCOMPARE(label->objectName(), QStringLiteral("65535"));
        QVERIFY(label->isHidden());
        const int a = d.add(ObjectKind::Rectangle, 1000, 1000, 3000, 3000);
        c.setTag(QStringLiteral("Pomp 1"));
        c.setTool(EditTool::Show);
        c.setCurrentObject(a);
        // Position in pixels, then a code: in this test 0 shows the label, 2 moves it along and 1
        // hides it.
        view->OnControlHoverText(150, 200, 0);
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("Pomp 1"));
        // Pixel (150, 200) is (1500, 2000) in page units. The point is mapped to the view because
        // the label's geometry is compared in the view's coordinates.
        const QPoint point = c.mapTo(view, at(c, 1500, 2000));
        // bottomLeft() of a QRect is its last row of pixels, so the label ends just above the
        // point.
        QCOMPARE(label->geometry().bottomLeft(), point - QPoint(0, 1));
        QVERIFY(label->width() >= QFontMetrics(view->font()).horizontalAdvance(QStringLiteral("Pomp 1")));
        view->OnControlHoverText(160, 220, 2);
        QCOMPARE(label->geometry().bottomLeft(), c.mapTo(view, at(c, 1600, 2200)) - QPoint(0, 1));
        QVERIFY(label->isVisible());
        view->OnControlHoverText(160, 220, 1);
        QVERIFY(label->isHidden());
        // Moving onto the object and off it with the real mouse.
        move(c, at(c, 2000, 2000));
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("Pomp 1"));
        // Off the rectangle, which ends at 3000, and onto empty page.
        move(c, at(c, 6000, 5000));
        QVERIFY(label->isHidden());
    }

    void hitObject_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QStringList>("shown");
        // The rows combine bits: 0x6 is 0x4 with 0x2 and 0x402 is 0x400 with 0x2. With 0x4 alone a
        // click shows nothing.
        QTest::newRow("click on a hot spot") << 0x6 << false << QStringList{"Hit object"};
        QTest::newRow("double click") << 0x402 << true << QStringList{"Hit object double"};
        QTest::newRow("click, no hot spot") << 0x4 << false << QStringList{};
        QTest::newRow("hot spot for double clicks, one click") << 0x402 << false << QStringList{};
    }
    void hitObject()
    {
        QFETCH(int, flags);
        QFETCH(bool, doubleClick);
        QFETCH(QStringList, shown);
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        d.add(ObjectKind::Rectangle, 1000, 1000, 3000, 3000);
        c.setProperty(ObjectProperty::HotSpotFlags, flags);
        c.setTool(EditTool::Show);
        // Has to exist before the clicks, since it collects the texts of the boxes they bring up.
        platform::MessageBoxScript boxes;
        const QPoint p = at(c, 2000, 2000);
        QTest::mouseClick(c.viewport(), Qt::LeftButton, {}, p);
        // The double click follows a single one, as with a real mouse. With 0x402 the single click
        // shows no box, as the last row proves, so the list holds just the text of the double
        // click.
        if (doubleClick)
            QTest::mouseDClick(c.viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(boxes.texts(), shown);
    }
};

// Sets up the QApplication before the first slot runs; windows, clipboard and screen can't be used
// without it.
QTEST_MAIN(TestDrawingView)
#include "tst_drawingview.moc"
