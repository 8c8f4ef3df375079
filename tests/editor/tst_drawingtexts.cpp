// Texts typed where they stand and curves drawn by clicks, as an operator does it in Vexdraw:
// the mode commands, the mouse on the drawing, keys to the focused widget, the saved page.
#include "EditorFixture.h"
#include "drawing/DrawingControl.h"
#include "drawing/PageFile.h"
#include "drawing/TextEditBox.h"
#include "editor/CObjProp.h"

#include <QApplication>
#include <QImage>
#include <QUndoStack>
#include <QtTest>

using namespace vexdraw;

namespace {

// Offsets into the consecutive mode commands. At the end of endingTheTyping the first has left the
// tool at EditTool::Text and the second at EditTool::Select; a double click opens an existing text
// in the second.
constexpr unsigned kTextMode = CPlanyxDoc::ID_EDIT_MODE_FIRST + 10;
constexpr unsigned kEditMode = CPlanyxDoc::ID_EDIT_MODE_FIRST + 11;
constexpr unsigned kBezierMode = CPlanyxDoc::ID_EDIT_MODE_FIRST + 14;

// Turns page units into a pixel of the viewport. The answer holds for the present scroll position
// and zoom, so take it again after either changes.
QPoint at(DrawingControl& control, double x, double y)
{
    return control.mapFromScene(QPointF(x, y));
}

// Sends a press, a move to the middle, a move to the end and the release, so the control sees the
// mouse travel with the button down before the drag ends.
void dragOn(DrawingControl& control, const QPointF& from, const QPointF& to)
{
    QWidget* area = control.viewport();
    QTest::mousePress(area, Qt::LeftButton, {}, at(control, from.x(), from.y()));
    QTest::mouseMove(area, at(control, (from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
    QTest::mouseMove(area, at(control, to.x(), to.y()));
    QTest::mouseRelease(area, Qt::LeftButton, {}, at(control, to.x(), to.y()));
}

// The widget of the editor's window that has the keyboard.
TextEditBox* typingBox(Drawing& d)
{
    // focusWidget() names the child of the window that last took the focus, even while the window
    // is not active. The cast gives null when that is another kind of widget, so callers check the
    // result before they send keys.
    return qobject_cast<TextEditBox*>(d.run.frame()->focusWidget());
}

// The text objects of a saved page, bottom to top.
QStringList savedTexts(const QString& path)
{
    // Reads the file into a page of its own, so the checks see what was written and not what the
    // open document still holds.
    DrawingPage page;
    QStringList texts;
    // A file that can't be read gives a list that no test expects. An empty list would look like a
    // page without texts.
    if (!PageFile::Read(path, page))
        return {QStringLiteral("unreadable")};
    for (const auto& object : page.objects()) {
        if (object->kind() == ObjectKind::Text)
            texts.append(object->savedText());
    }
    return texts;
}

// Draws a text box with the "Tekst" mode; the typing starts at once.
bool drawText(Drawing& d)
{
    if (!d.run.command(kTextMode))
        return false;
    // The box is 3000 by 1000 units with its centre at (2500, 1500), which is where the tests
    // double-click to open it again.
    dragOn(*d.control, {1000, 1000}, {4000, 2000});
    return d.control->isEditingText();
}

} // namespace

// QTest runs the private slots as tests, and a slot ending in _data supplies the rows for the one
// it is named after. The tests build their own Drawing, so no page or history passes from one to
// the next.
class TestDrawingTexts : public QObject
{
    Q_OBJECT

private slots:
    void typedTextIsSavedAndEditedAgain()
    {
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        // Steps are counted from here, so the test does not depend on what start() leaves on the
        // stack.
        const int stepsBefore = c.undoStack()->count();
        QVERIFY(drawText(d));
        TextEditBox* box = typingBox(d);
        QVERIFY(box);
        QTest::keyClicks(box, QStringLiteral("Aanvoer"));
        // Ctrl+Enter breaks the line and plain Enter ends the typing, hence the "\n" in the saved
        // text and a closed box after the second Enter.
        QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("21 C"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!c.isEditingText());
        QCOMPARE(c.objectCount(), 1);
        // Drawing and typing are one step.
        QCOMPARE(c.undoStack()->count(), stepsBefore + 1);
        const QString path = d.run.path(QStringLiteral("teksten.mdp"));
        QVERIFY(d.doc->DoSave(path));
        QCOMPARE(savedTexts(path), QStringList{"Aanvoer\n21 C"});

        // A double click in the edit mode types it again; the old text is selected.
        QVERIFY(d.run.command(kEditMode));
        QTest::mouseDClick(c.viewport(), Qt::LeftButton, {}, at(c, 2500, 1500));
        // The earlier typing has ended, so the box is looked up again instead of using the old
        // pointer.
        box = typingBox(d);
        QVERIFY(box);
        QCOMPARE(box->toPlainText(), QStringLiteral("Aanvoer\n21 C"));
        // The keys replace the selected text. Without that selection the old words would be saved
        // together with the new one.
        QTest::keyClicks(box, QStringLiteral("Retour"));
        // A click outside ends the typing and keeps it.
        QTest::mouseClick(c.viewport(), Qt::LeftButton, {}, at(c, 8000, 5000));
        QVERIFY(!c.isEditingText());
        // One step for the drawn and typed text, one for this edit: two in all.
        QCOMPARE(c.undoStack()->count(), stepsBefore + 2);
        QVERIFY(d.doc->DoSave(path));
        QCOMPARE(savedTexts(path), QStringList{"Retour"});

        // Ctrl+Z takes the edit back, then the whole text.
        d.run.frame()->activateWindow();
        // Qt runs shortcuts in the active window, so the test waits for that before it presses
        // Ctrl+Z.
        QVERIFY(QTest::qWaitForWindowActive(d.run.frame()));
        QTest::keyClick(d.run.frame(), Qt::Key_Z, Qt::ControlModifier);
        // text() reads the current object, so one is made current before the comparison.
        c.firstObject();
        QCOMPARE(c.text(), QStringLiteral("Aanvoer\n21 C"));
        QTest::keyClick(d.run.frame(), Qt::Key_Z, Qt::ControlModifier);
        // Drawing and typing share a step, so this one undo removes the object as well and leaves
        // no empty text box behind.
        QCOMPARE(c.objectCount(), 0);
    }

    // The steps column is the growth of the undo stack from the moment the box is open. A new text
    // counts 1 there although it has been drawn already, so its step is added when the typing
    // ends.
    void endingTheTyping_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("objects");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("steps");
        QTest::newRow("new, Escape") << true << "Pomp" << int(Qt::Key_Escape) << 0 << QString() << 0;
        // A new text that ends empty is dropped as with Escape: no object and no step.
        QTest::newRow("new, empty, Enter") << true << "" << int(Qt::Key_Return) << 0 << QString() << 0;
        QTest::newRow("new, Enter on the keypad") << true << "Pomp" << int(Qt::Key_Enter) << 1 << "Pomp" << 1;
        QTest::newRow("existing, Escape") << false << "Pomp" << int(Qt::Key_Escape) << 1 << "Ketel" << 0;
        // An existing text may be emptied: the object stays, with an empty text, and the change
        // can be undone.
        QTest::newRow("existing, emptied, Enter") << false << "" << int(Qt::Key_Return) << 1 << "" << 1;
    }

    void endingTheTyping()
    {
        QFETCH(bool, isNew);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(int, objects);
        QFETCH(QString, text);
        QFETCH(int, steps);
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        if (isNew) {
            QVERIFY(drawText(d));
        } else {
            // The added object is the current one, so setText() below works on it.
            d.add(ObjectKind::Text, 1000, 1000, 4000, 2000);
            c.setText(QStringLiteral("Ketel"));
            QVERIFY(d.run.command(kEditMode));
            QTest::mouseDClick(c.viewport(), Qt::LeftButton, {}, at(c, 2500, 1500));
        }
        // Taken after the setup, so that adding the object and setting "Ketel" are not counted as
        // steps of the typing.
        const int stepsBefore = c.undoStack()->count();
        TextEditBox* box = typingBox(d);
        QVERIFY(box);
        // Empties the box first. In the row that types nothing, "Ketel" would otherwise remain and
        // Enter would keep it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key(key));
        QVERIFY(!c.isEditingText());
        QCOMPARE(c.objectCount(), objects);
        if (objects > 0) {
            c.firstObject();
            QCOMPARE(c.text(), text);
        }
        QCOMPARE(c.undoStack()->count() - stepsBefore, steps);
        // The keys stayed with the typing: Escape did not leave the text mode as it does otherwise.
        QCOMPARE(c.tool(), isNew ? EditTool::Text : EditTool::Select);
    }

    void objectPropertiesEditTheText()
    {
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        const int text = d.add(ObjectKind::Text, 1000, 1000, 4000, 2000);
        c.setText(QStringLiteral("Ketel 1"));
        c.setSelection({text});
        // The handler is in place before the command below, because it has to work the dialog
        // while that command has it open.
        NextDialog<CObjProp> step([](CObjProp& dialog) {
            auto* box = dialog.findChild<TextEditBox*>(QStringLiteral("1025"));
            QVERIFY(box && box->isEnabled());
            QCOMPARE(box->toPlainText(), QStringLiteral("Ketel 1"));
            box->setFocus();
            // Puts the cursor behind the existing text, so that the line break and "Ketel 2" are
            // added after "Ketel 1".
            QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
            QTest::keyClicks(box, QStringLiteral("Ketel 2"));
            // Enter is the dialog's OK.
            QTest::keyClick(box, Qt::Key_Return);
        });
        QVERIFY(d.run.command(CPlanyxDoc::ID_OBJECT_PROPERTIES));
        QCOMPARE(step.seen, 1);
        QVERIFY(!step.stuck);
        c.setCurrentObject(text);
        QCOMPARE(c.text(), QStringLiteral("Ketel 1\nKetel 2"));

        // A rectangle has no text to edit.
        const int rect = d.add(ObjectKind::Rectangle, 5000, 1000, 6000, 2000);
        c.setSelection({rect});
        NextDialog<CObjProp> other([](CObjProp& dialog) {
            QVERIFY(!dialog.findChild<TextEditBox*>(QStringLiteral("1025"))->isEnabled());
            NextDialog<CObjProp>::ok(dialog);
        });
        QVERIFY(d.run.command(CPlanyxDoc::ID_OBJECT_PROPERTIES));
        QCOMPARE(other.seen, 1);
        c.setCurrentObject(rect);
        // OK in the dialog must not give the rectangle a text either.
        QCOMPARE(c.text(), QString());
    }

    void bezierIsACurveThroughTheClicks()
    {
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        QVERIFY(d.run.command(kBezierMode));
        const QList<QPointF> clicks{{1000, 3000}, {3000, 1000}, {5000, 3000}};
        for (const QPointF& point : clicks)
            QTest::mouseClick(c.viewport(), Qt::LeftButton, {}, at(c, point.x(), point.y()));
        // The double click on the last point ends the curve. It adds no point of its own: three
        // clicks leave three points.
        QTest::mouseDClick(c.viewport(), Qt::LeftButton, {}, at(c, clicks.last().x(), clicks.last().y()));
        QCOMPARE(c.objectCount(), 1);
        QCOMPARE(c.objectKind(), std::optional<ObjectKind>(ObjectKind::Bezier));
        const QVector<QPointF> points = c.page().objects().front()->points();
        QCOMPARE(points.size(), 3);

        const QString path = d.run.path(QStringLiteral("bocht.mdp"));
        QVERIFY(d.doc->DoSave(path));
        DrawingPage read;
        QVERIFY(PageFile::Read(path, read));
        QCOMPARE(read.objects().front()->kind(), ObjectKind::Bezier);
        // The points must come back from the file equal to those in the control.
        QCOMPARE(read.objects().front()->points(), points);
        QVERIFY(d.run.app->OpenDocumentFile(path));
        DrawingControl& opened = *d.run.active()->control();
        QCOMPARE(opened.page().objects().front()->kind(), ObjectKind::Bezier);

        // As a picture and on paper the curve swings above the straight line between the first
        // two points: a pixel of it at a quarter of the way, and none on that line.
        QImage paper(QSize(1000, 590), QImage::Format_RGB32);
        // Gives the image the resolution of the screen, so a page pixel becomes an image pixel and
        // one set of positions fits both pictures. At 96 dots per inch this is 96 / 0.0254 =
        // 3779.5, rounded to 3780 per metre.
        paper.setDotsPerMeterX(qRound(opened.logicalDpiX() / 0.0254));
        paper.setDotsPerMeterY(qRound(opened.logicalDpiY() / 0.0254));
        paper.fill(Qt::white);
        QVERIFY(opened.printAtScreenSize(paper));
        const QString exported = d.run.path(QStringLiteral("bocht.png"));
        QVERIFY(d.run.active()->DoSave(exported, false));
        for (const QImage& picture : {paper, QImage(exported)}) {
            // Looks two pixels up and down from the position, which leaves room for rounding and
            // for the soft edge of the line.
            auto dark = [&picture](int x, int y) {
                for (int dy = -2; dy <= 2; ++dy) {
                    if (qGray(picture.pixel(x, y + dy)) < 128)
                        return true;
                }
                return false;
            };
            // Page pixels: the clicks are at (100, 300), (300, 100) and (500, 300).
            QVERIFY(dark(188, 188));
            // At x 188 the straight line from (100, 300) to (300, 100) is at y 300 - 88 = 212. The
            // curve is expected at 188, which is 24 pixels higher, so the two bands of five pixels
            // can't overlap.
            QVERIFY(!dark(188, 212));
        }
        // SVG keeps it a curve.
        const QString svg = d.run.path(QStringLiteral("bocht.svg"));
        QVERIFY(d.run.active()->DoSave(svg, false));
        QFile file(svg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // C is the cubic curve command of an SVG path; a path of straight lines would do without
        // it.
        QVERIFY(file.readAll().contains(" C"));
    }
};

// Makes the QApplication that the widgets need, then runs the slots. The moc file is included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDrawingTexts)
#include "tst_drawingtexts.moc"
