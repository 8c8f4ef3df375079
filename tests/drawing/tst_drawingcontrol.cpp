/*
 * Drives a DrawingControl through its public calls and through synthetic mouse, key and drop
 * events, then checks the model, the painted pixels, the signals and the files it writes. Calls
 * such as setProperty, setTag and moveCurrentTo act on the current object, which createObject,
 * paste, run mode clicks and setCurrentObject set and a full walk clears, so the order of calls
 * matters throughout. Tests build their own controls but share the system clipboard. On the
 * default page ten drawing units make one pixel, so an object from 1000 to 6000 units covers
 * pixels 100 to 600.
 */
#include "PageFixture.h"

#include "drawing/DrawingControl.h"
#include "drawing/DrawingMime.h"
#include "drawing/PageFile.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsItem>
#include <QMimeData>
#include <QPdfWriter>
#include <QProcess>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

using namespace PageFixture;

namespace {

// Both colours differ from the white ground, so a single pixel tells which object lies on top
// there.
const QColor kRed(220, 0, 0);
const QColor kGreen(0, 180, 0);

// Prints the page at one image pixel per page pixel, so a position used with objectAt can be
// looked up here unchanged. Live values and the setting for hidden objects show in the result.
QImage picture(const DrawingControl& control)
{
    QImage image(control.pixelSize().toSize(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory; the fill gives unpainted pixels a known colour.
    image.fill(Qt::white);
    QPainter painter(&image);
    control.print(painter, image.rect());
    return image;
}

// units is left, top, width, height, while createObject wants left, top, right, bottom: {1000,
// 1000, 5000, 2000} becomes an object from (1000, 1000) to (6000, 3000). The properties land on
// the new object because createObject makes it current.
int filledRectangle(DrawingControl& control, const QRectF& units, const QColor& colour)
{
    const int id = control.createObject(ObjectKind::Rectangle, units.left(), units.top(),
                                        units.right(), units.bottom());
    control.setProperty(ObjectProperty::FillStyle, kFillSolid);
    control.setProperty(ObjectProperty::FillColor, colour);
    // Without an outline, pixels near the edge have the fill colour too.
    control.setProperty(ObjectProperty::LineStyle, kLineNone);
    return id;
}

// A red rectangle under a green one that overlaps its right half (pixels 300 to 600).
struct Overlap
{
    int bottom;
    int top;
};

Overlap overlap(DrawingControl& control)
{
    // Braced initialisers run left to right, so red is created first and lies below. In pixels red
    // covers 100 to 600 by 100 to 300, and green 300 to 800 by 150 to 350. That puts (450, 175) in
    // both, (200, 175) in red alone and (700, 175) in green alone.
    return {filledRectangle(control, {1000, 1000, 5000, 2000}, kRed),
            filledRectangle(control, {3000, 1500, 5000, 2000}, kGreen)};
}

// nextObject moves the current object along and ends with none current, so after a walk a test has
// to call setCurrentObject again before it reads or changes an object.
QList<int> walk(DrawingControl& control)
{
    QList<int> ids;
    for (int id = control.firstObject(); id != kNoObject; id = control.nextObject())
        ids.append(id);
    return ids;
}

// A page file with a rectangle inside groups nested to the given depth (1: no group).
QByteArray nestedPage(int depth)
{
    QByteArray deep = R"({"kind": 2, "id": 99, "rect": [0, 0, 100, 100]})";
    // The rectangle itself is the first level, so a depth of 3 wraps it in two groups. The groups
    // carry no id.
    for (int level = 1; level < depth; ++level)
        deep = R"({"kind": 0, "children": [)" + deep + "]}";
    QByteArray page = pageBytes(10, 1);
    // This relies on the compact JSON that pageBytes yields: with a space after the colon nothing
    // would match, and the page would come back without the nested object. The nested object goes
    // in ahead of rectangle 10.
    page.replace("\"objects\":[", "\"objects\":[" + deep + ",");
    return page;
}

// Sends an event straight to the viewport, past the window system. buttons is the state after the
// event, hence Qt::NoButton for a release; a move is not caused by a button, so its own button is
// Qt::NoButton as well.
void sendMouse(QWidget* viewport, QEvent::Type type, const QPoint& at,
               Qt::MouseButtons buttons = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      modifiers);
    QApplication::sendEvent(viewport, &event);
}

// The two moves, one halfway and one at the end, require the control to measure from the press:
// adding up both offsets would carry an object one and a half times the way.
void drag(DrawingControl& control, const QPoint& from, const QPoint& to)
{
    sendMouse(control.viewport(), QEvent::MouseButtonPress, from);
    sendMouse(control.viewport(), QEvent::MouseMove, (from + to) / 2);
    sendMouse(control.viewport(), QEvent::MouseMove, to);
    sendMouse(control.viewport(), QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace

// Qt Test runs the private slots one by one. A slot with _data in its name fills a table, and its
// namesake runs once per row and fetches the columns by name. QVERIFY and QCOMPARE return from the
// function on failure, so later lines may rely on earlier checks.
class TestDrawingControl : public QObject
{
    Q_OBJECT

private slots:
    // The default page sets the scale that other tests count on: 10000 / 1000 and 5900 / 590 both
    // give ten units a pixel. With nothing current, the tag is empty, objectKind gives an empty
    // optional and setTag reports false.
    void newPageAsTheEditorMakesIt()
    {
        DrawingControl control;
        QCOMPARE(control.logicalRect(), QRectF(0, 0, 10000, 5900));
        QCOMPARE(control.pixelSize(), QSizeF(1000, 590));
        QCOMPARE(control.currentObject(), kNoObject);
        QCOMPARE(control.firstObject(), kNoObject);
        QVERIFY(!control.isModified());
        QCOMPARE(control.tag(), QString());
        QVERIFY(!control.setTag("x"));
        QVERIFY(!control.objectKind());
    }

    // The walk visits the top-level objects bottom to top and gives 0 after the last.
    void firstAndNext()
    {
        DrawingControl control;
        const int a = control.createObject(ObjectKind::Text, 0, 0, 100, 100);
        const int b = control.createObject(ObjectKind::Line, 0, 0, 100, 100);
        const int c = control.createObject(ObjectKind::Ellipse, 0, 0, 100, 100);
        const int d = control.createObject(ObjectKind::Rectangle, 0, 0, 100, 100);
        QVERIFY(a >= kFirstObjectId);
        QCOMPARE(walk(control), (QList<int>{a, b, c, d}));
        QCOMPARE(control.currentObject(), kNoObject);
        // Asking again after the end stays at none instead of starting over.
        QCOMPARE(control.nextObject(), kNoObject);

        control.setSelection({b, c});
        // The group takes the place of its members in the order, between a and d.
        const int group = control.groupSelection();
        QCOMPARE(walk(control), (QList<int>{a, group, d}));
        // A member of a group can be current although the walk does not visit it. nextObject then
        // goes on after the enclosing group, so c leads to d.
        QVERIFY(control.setCurrentObject(c));
        QCOMPARE(*control.objectKind(), ObjectKind::Ellipse);
        QCOMPARE(control.nextObject(), d);

        QVERIFY(control.setCurrentObject(a));
        QVERIFY(control.toFront());
        QCOMPARE(walk(control), (QList<int>{group, d, a}));
        QVERIFY(control.setCurrentObject(group));
        // The members return at the group's place, in their old order and with their old ids:
        // {group, d, a} becomes {b, c, d, a}.
        QCOMPARE(control.ungroupCurrent(), (QList<int>{b, c}));
        QCOMPARE(walk(control), (QList<int>{b, c, d, a}));
        QVERIFY(!control.setCurrentObject(999));
    }

    // Painting and objectAt are checked at the same points, since a click has to reach the object
    // that is seen there.
    void zOrderInPaintingAndHits()
    {
        DrawingControl control;
        const Overlap o = overlap(control);
        QCOMPARE(picture(control).pixelColor(200, 175), kRed);
        QCOMPARE(picture(control).pixelColor(450, 175), kGreen);
        QCOMPARE(control.objectAt({450, 175}), o.top);
        QCOMPARE(control.objectAt({200, 175}), o.bottom);
        QCOMPARE(control.objectAt({50, 50}), kNoObject);

        QVERIFY(control.setCurrentObject(o.top));
        // Sending green back changes the result where the two overlap, but not at (700, 175),
        // which red does not reach.
        QVERIFY(control.toBack());
        QCOMPARE(picture(control).pixelColor(450, 175), kRed);
        QCOMPARE(control.objectAt({450, 175}), o.bottom);
        QCOMPARE(control.objectAt({700, 175}), o.top);
    }

    void hitsByShape_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVector<QPointF>>("points");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<QPointF>("pixel");
        QTest::addColumn<bool>("hit");
        // The two points are the ends of a line or opposite corners of a box; in pixels they are
        // (100, 100) and (300, 200).
        const QVector<QPointF> box{{1000, 1000}, {3000, 2000}};
        const QVector<QPointF> triangle{{1000, 1000}, {3000, 1000}, {1000, 3000}};
        QTest::newRow("line, on it")
            << int(ObjectKind::Line) << box << 0.0 << QPointF(200, 150) << true;
        // The line is slanted, so 3 pixels straight down is about 2.7 pixels from it. The 10
        // pixels of the next row come to about 8.9.
        QTest::newRow("line, within three pixels")
            << int(ObjectKind::Line) << box << 0.0 << QPointF(200, 153) << true;
        QTest::newRow("line, beside it")
            << int(ObjectKind::Line) << box << 0.0 << QPointF(200, 160) << false;
        QTest::newRow("ellipse, centre")
            << int(ObjectKind::Ellipse) << box << 0.0 << QPointF(200, 150) << true;
        // (105, 105) is in the box but outside the ellipse: 95 / 100 squared plus 45 / 50 squared
        // is about 1.71, more than 1.
        QTest::newRow("ellipse, corner of its box")
            << int(ObjectKind::Ellipse) << box << 0.0 << QPointF(105, 105) << false;
        QTest::newRow("polygon, inside")
            << int(ObjectKind::Polygon) << triangle << 0.0 << QPointF(130, 130) << true;
        // In pixels the slanted edge runs along x + y = 400. (130, 130) adds up to 260 and is
        // inside; (250, 250) adds up to 500 and is outside, though still within the bounding box.
        QTest::newRow("polygon, outside its edge")
            << int(ObjectKind::Polygon) << triangle << 0.0 << QPointF(250, 250) << false;
        QTest::newRow("rectangle, corner")
            << int(ObjectKind::Rectangle) << box << 0.0 << QPointF(295, 195) << true;
        // A quarter turn about the centre (200, 150) changes the area from 100 to 300 by 100 to
        // 200 into 150 to 250 by 50 to 250. That loses (295, 195) and gains (200, 245).
        QTest::newRow("rectangle turned, old corner")
            << int(ObjectKind::Rectangle) << box << 90.0 << QPointF(295, 195) << false;
        QTest::newRow("rectangle turned, new end")
            << int(ObjectKind::Rectangle) << box << 90.0 << QPointF(200, 245) << true;
    }

    void hitsByShape()
    {
        QFETCH(int, kind);
        QFETCH(QVector<QPointF>, points);
        QFETCH(double, rotation);
        QFETCH(QPointF, pixel);
        QFETCH(bool, hit);
        DrawingControl control;
        const int id = control.createObject(ObjectKind(kind), points[0].x(), points[0].y(),
                                            points[1].x(), points[1].y());
        // createObject takes two points, so a polygon starts with its first two and gets the full
        // list here.
        if (points.size() > 2)
            QVERIFY(control.setPoints(points));
        control.setProperty(ObjectProperty::Rotation, rotation);
        QCOMPARE(control.objectAt(pixel), hit ? id : kNoObject);
    }

    void hiddenObjects_data()
    {
        QTest::addColumn<bool>("showHidden");
        QTest::newRow("hidden objects not shown") << false;
        QTest::newRow("hidden objects shown") << true;
    }

    // When hidden objects are shown, the hidden green one is painted and hit like a visible one.
    // Otherwise it counts as absent: red shows and is hit at (450, 175), and nothing is hit at
    // (700, 175).
    void hiddenObjects()
    {
        QFETCH(bool, showHidden);
        DrawingControl control;
        const Overlap o = overlap(control);
        control.setCurrentObject(o.top);
        control.setProperty(ObjectProperty::Visible, false);
        control.setShowHidden(showHidden);
        QCOMPARE(picture(control).pixelColor(450, 175), showHidden ? kGreen : kRed);
        QCOMPARE(control.objectAt({450, 175}), showHidden ? o.top : o.bottom);
        QCOMPARE(control.objectAt({700, 175}), showHidden ? o.top : kNoObject);
    }

    // A left click in run mode finds the topmost visible object at the pixel, makes it current and
    // emits objectClicked with that pixel. The selection stays empty.
    void runModeClick()
    {
        DrawingControl control;
        // The window is larger than the page of 1000 by 590 pixels, so the page fits without
        // scrolling and a viewport position can serve as a page pixel.
        control.resize(1100, 700);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        const Overlap o = overlap(control);
        QSignalSpy clicked(&control, &DrawingControl::objectClicked);
        QSignalSpy pressed(&control, &DrawingControl::mousePressed);

        QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, QPoint(450, 175));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked[0], (QList<QVariant>{450, 175}));
        QCOMPARE(control.currentObject(), o.top);
        QCOMPARE(pressed.size(), 1);

        QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, QPoint(200, 175));
        QCOMPARE(control.currentObject(), o.bottom);

        // Nothing there: no event, the current object stays.
        QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, QPoint(50, 500));
        QCOMPARE(clicked.size(), 2);
        QCOMPARE(control.currentObject(), o.bottom);

        // A hidden object takes no click: the one under it does.
        control.setCurrentObject(o.top);
        control.setProperty(ObjectProperty::Visible, false);
        QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, QPoint(450, 175));
        QCOMPARE(clicked.size(), 3);
        // Green was made current just before, so finding red here shows that the click changed it.
        QCOMPARE(control.currentObject(), o.bottom);
        QVERIFY(control.selection().isEmpty());
    }

    // A double click arrives as press, release, double press, release. The first pair gives
    // objectClicked; the second gives objectDoubleHit and doubleClicked, but no second
    // objectClicked. CopySource::LastHit then copies the object that was hit.
    void doubleHitAndCopyOfTheHitObject()
    {
        DrawingControl control;
        control.resize(1100, 700);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        const Overlap o = overlap(control);
        control.setCurrentObject(o.top);
        control.setTag(sampleTag("Symbool"));
        // Red has no tag, so the tag found after the paste tells which of the two was copied.
        control.setCurrentObject(o.bottom);
        QSignalSpy doubleHit(&control, &DrawingControl::objectDoubleHit);
        QSignalSpy doubleClicked(&control, &DrawingControl::doubleClicked);
        QSignalSpy clicked(&control, &DrawingControl::objectClicked);
        sendMouse(control.viewport(), QEvent::MouseButtonPress, {450, 175});
        sendMouse(control.viewport(), QEvent::MouseButtonRelease, {450, 175}, Qt::NoButton);
        QCOMPARE(clicked.size(), 1);
        sendMouse(control.viewport(), QEvent::MouseButtonDblClick, {450, 175});
        sendMouse(control.viewport(), QEvent::MouseButtonRelease, {450, 175}, Qt::NoButton);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(doubleHit.size(), 1);
        QCOMPARE(doubleHit[0], (QList<QVariant>{450, 175}));
        QCOMPARE(doubleClicked.size(), 1);
        QVERIFY(control.copy(DrawingControl::CopySource::LastHit));

        // Another control reads the same clipboard. Its pasted object becomes current, which the
        // tag check relies on.
        DrawingControl target;
        QVERIFY(target.paste());
        QCOMPARE(target.objectCount(), 1);
        QCOMPARE(target.tag(), sampleTag("Symbool"));
    }

    void editModeSelectMoveResize()
    {
        DrawingControl control;
        control.resize(1100, 700);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        const Overlap o = overlap(control);
        // Creating the rectangles changed the page; clearing the flag lets the checks below show
        // what clicks and drags do to it.
        control.setModified(false);
        control.setMode(DrawingMode::Edit);
        QSignalSpy clicked(&control, &DrawingControl::objectClicked);

        QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, QPoint(200, 175));
        QCOMPARE(control.selection(), QList<int>{o.bottom});
        QCOMPARE(control.currentObject(), o.bottom);
        // In edit mode a click selects and makes current, but emits no objectClicked and does not
        // count as a change.
        QVERIFY(clicked.isEmpty());
        QVERIFY(!control.isModified());

        // With Shift the object joins the selection; a plain click on empty ground then clears the
        // selection.
        QTest::mouseClick(control.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(700, 175));
        QCOMPARE(control.selection(), (QList<int>{o.bottom, o.top}));
        QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, QPoint(50, 500));
        QVERIFY(control.selection().isEmpty());

        // A drag moves the object under the mouse by the mouse's way, in drawing units.
        QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, QPoint(200, 175));
        drag(control, {200, 175}, {250, 205});
        control.setCurrentObject(o.bottom);
        // The mouse went 50 by 30 pixels, which is 500 by 300 units, so the top left goes from
        // (1000, 1000) to (1500, 1300) and the size stays.
        QCOMPARE(control.objectBounds(), QRectF(1500, 1300, 5000, 2000));
        QVERIFY(control.isModified());

        // The bottom right handle of the selected object resizes it.
        control.setModified(false);
        // The corner is at (6500, 3300), pixel (650, 330). Green covers that point and lies on
        // top, so handles of the selection have to be tried before objects, or this drag would
        // move green.
        drag(control, {650, 330}, {700, 360});
        QCOMPARE(control.objectBounds(), QRectF(1500, 1300, 5500, 2300));
        QVERIFY(control.isModified());
        // The left handle moves only the left side.
        drag(control, {150, 245}, {100, 245});
        // The handle is halfway down the left side, at pixel row (1300 + 2300 / 2) / 10 = 245. The
        // right side stays at 7000, so the width grows from 5500 to 6000.
        QCOMPARE(control.objectBounds(), QRectF(1000, 1300, 6000, 2300));

        // Back in run mode a click selects nothing.
        control.setMode(DrawingMode::Run);
        QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, QPoint(200, 175));
        // Red was selected when the mode changed, so this requires the old selection to be gone as
        // well.
        QVERIFY(control.selection().isEmpty());
    }

    void conversions_data()
    {
        QTest::addColumn<QRectF>("logical");
        QTest::addColumn<QSizeF>("pixels");
        QTest::addColumn<QPointF>("pixel");
        QTest::addColumn<QPointF>("units");
        QTest::newRow("ten units a pixel") << QRectF(0, 0, 10000, 5900) << QSizeF(1000, 590)
                                           << QPointF(123, 45) << QPointF(1230, 450);
        // A unit position is the origin plus the pixel times the units per pixel. Here 400 / 800
        // is 0.5, so x is 100 + 123 * 0.5 = 161.5 and y is -50 + 45 * 0.5 = -27.5.
        QTest::newRow("half a unit a pixel, moved origin")
            << QRectF(100, -50, 400, 300) << QSizeF(800, 600) << QPointF(123, 45)
            << QPointF(161.5, -27.5);
    }

    void conversions()
    {
        QFETCH(QRectF, logical);
        QFETCH(QSizeF, pixels);
        QFETCH(QPointF, pixel);
        QFETCH(QPointF, units);
        DrawingControl control;
        control.newPage(logical, pixels);
        // Both directions are compared with the table rather than with each other, so an error
        // that cancels out in a round trip still shows.
        QCOMPARE(control.pixelToDrawingX(pixel.x()), units.x());
        QCOMPARE(control.pixelToDrawingY(pixel.y()), units.y());
        QCOMPARE(control.drawingToPixelX(units.x()), pixel.x());
        QCOMPARE(control.drawingToPixelY(units.y()), pixel.y());

        // A click at the pixel hits an object drawn around the point in units and reports
        // the pixel.
        control.resize(int(pixels.width()) + 100, int(pixels.height()) + 100);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        // The margin is many pixels on both scales, so rounding cannot make the click miss: 200
        // units are 20 pixels in the first row, and 8 units are 16 pixels in the second.
        const double half = logical.width() / 50;
        const int id = filledRectangle(
            control, {units.x() - half, units.y() - half, 2 * half, 2 * half}, kGreen);
        QSignalSpy clicked(&control, &DrawingControl::objectClicked);
        QTest::mouseClick(control.viewport(), Qt::LeftButton, {}, pixel.toPoint());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked[0], (QList<QVariant>{int(pixel.x()), int(pixel.y())}));
        QCOMPARE(control.currentObject(), id);
        QCOMPARE(picture(control).pixelColor(pixel.toPoint()), kGreen);
        // moveCurrentTo takes pixels while objectBounds answers in units: in the second row (10,
        // 20) becomes (105, -40).
        QVERIFY(control.moveCurrentTo({10, 20}));
        QCOMPARE(control.objectBounds().topLeft(),
                 QPointF(control.pixelToDrawingX(10), control.pixelToDrawingY(20)));
    }

    // A copy travels over the system clipboard in the drawing format. paste gives it an id of its
    // own, selects it and makes it current, so the checks after a paste read the copy and not the
    // original.
    void copyAndPasteKeepTagsAndFields()
    {
        DrawingControl control;
        const int original = control.createObject(ObjectKind::Text, 500, 600, 2500, 900);
        control.setTag(sampleTag("Aanvoer"));
        control.setText("Aanvoer");
        control.setField("Waarde", QStringLiteral("21.5"));
        control.setField("Teller", qint32(7));
        QVERIFY(control.copy(DrawingControl::CopySource::Current));
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(DrawingMime::kObjects));

        control.setModified(false);
        QVERIFY(control.paste());
        const int pasted = control.currentObject();
        QVERIFY(pasted != original);
        QCOMPARE(control.selection(), QList<int>{pasted});
        // The copy is shifted by 10 units both ways, one pixel at this scale: (500, 600) becomes
        // (510, 610). The size of 2000 by 300 stays.
        QCOMPARE(control.objectBounds(), QRectF(510, 610, 2000, 300));
        QCOMPARE(control.tag(), sampleTag("Aanvoer"));
        QCOMPARE(control.text(), QStringLiteral("Aanvoer"));
        QCOMPARE(control.fieldCount(), 2);
        QCOMPARE(control.fieldName(0), QStringLiteral("Waarde"));
        QCOMPARE(control.fieldValue(0), FieldValue(QStringLiteral("21.5")));
        // Fields keep their order and their type, so the number has to come back as a qint32 and
        // not as a string.
        QCOMPARE(control.fieldValue(1), FieldValue(qint32(7)));
        QVERIFY(control.isModified());

        QVERIFY(control.paste());
        QVERIFY(control.currentObject() != pasted && control.currentObject() != original);
        QCOMPARE(control.objectCount(), 3);

        // Plain text replaces the drawing on the clipboard; paste then reports false and adds
        // nothing.
        QGuiApplication::clipboard()->setText("geen tekening");
        QVERIFY(!control.paste());
        QCOMPARE(control.objectCount(), 3);
    }

    // A merged page comes in as one object with ids that clash with none, selected and
    // current; the view then sends it back and moves it to the drop point.
    void mergeWithClashingIds()
    {
        QTemporaryDir dir;
        const QString shown = dir.filePath("Begin00012.mdp");
        const QString merged = dir.filePath("Symbool.mdp");
        QVERIFY(writeFile(shown, pageBytes(10, 2)));
        // The merged page has ids 10 to 12 and the shown one 10 and 11, so two of the three clash.
        QVERIFY(writeFile(merged, pageBytes(10, 3)));
        DrawingControl control;
        QVERIFY(control.load(shown));
        control.setCurrentObject(10);
        // This live text is gone after the merge, where text() is checked to be empty: a merge
        // that succeeds drops live values, as a replacing load does.
        control.setText("live", Write::Live);

        QVERIFY(control.load(merged, LoadMode::Merge));
        const int group = control.currentObject();
        QCOMPARE(control.selection(), QList<int>{group});
        QCOMPARE(*control.objectKind(), ObjectKind::Group);
        QCOMPARE(walk(control), (QList<int>{10, 11, group}));
        QVERIFY(control.isModified());

        QSet<int> ids;
        const DrawingObject* object = control.page().find(group);
        // The set ends up with three ids only if no two children share one. The check after the
        // loop keeps them apart from the page's own objects and from the group.
        for (const auto& child : object->children()) {
            QVERIFY(child->id() >= kFirstObjectId);
            ids.insert(child->id());
        }
        QCOMPARE(ids.size(), 3);
        QVERIFY(!ids.contains(10) && !ids.contains(11) && !ids.contains(group));
        // Children keep the order of the file, so the third one is the former object 12, whatever
        // its id is now.
        QCOMPARE(object->children()[2]->tag(), sampleTag("Object 12"));
        control.setCurrentObject(10);
        QCOMPARE(control.text(), QString());
        QCOMPARE(control.tag(), sampleTag("Object 10"));

        control.setCurrentObject(group);
        QVERIFY(control.toBack());
        QVERIFY(control.moveCurrentTo({300, 200}));
        QCOMPARE(walk(control), (QList<int>{group, 10, 11}));
        // The walk left nothing current. The group's bounds enclose its members: three rectangles
        // 400 wide at steps of 500 give 1400 by 400, and pixel (300, 200) is (3000, 2000) in
        // units.
        control.setCurrentObject(group);
        QCOMPARE(control.objectBounds(), QRectF(3000, 2000, 1400, 400));
    }

    // A picture file comes in as one picture object at the page origin, one picture pixel to a
    // page pixel: 40 by 20 pixels become 400 by 200 units.
    void mergeOfAPicture()
    {
        QTemporaryDir dir;
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(kGreen);
        const QString path = dir.filePath("pomp.png");
        QVERIFY(image.save(path));
        DrawingControl control;
        overlap(control);
        QVERIFY(control.load(path, LoadMode::Merge));
        QCOMPARE(*control.objectKind(), ObjectKind::Picture);
        QCOMPARE(control.objectBounds(), QRectF(0, 0, 400, 200));
        QCOMPARE(control.selection(), QList<int>{control.currentObject()});
        QCOMPARE(picture(control).pixelColor(20, 10), kGreen);

        QVERIFY(writeFile(dir.filePath("kapot.png"), "geen plaatje"));
        QString error;
        QVERIFY(!control.load(dir.filePath("kapot.png"), LoadMode::Merge, &error));
        QVERIFY(!error.isEmpty());
        // Two rectangles and the first picture: the failed load left no half-made object behind.
        QCOMPARE(control.objectCount(), 3);
    }

    // Live writes are drawn and read back, but are neither saved nor a change of the page.
    void liveWrites()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Rad01ZO01.mdp");
        DrawingControl control;
        const Overlap o = overlap(control);
        control.setCurrentObject(o.top);
        control.setField("Waarde", QStringLiteral("-1000"));
        // This file is the reference for the later comparison. Saving also clears the modified
        // flag, and the spy is created after it, so the changes made so far are not counted.
        QVERIFY(control.save(path));
        const QByteArray saved = readFile(path);
        QVERIFY(!control.isModified());
        QSignalSpy changed(&control, &DrawingControl::changed);

        control.setProperty(ObjectProperty::FillColor, kRed, Write::Live);
        control.setFieldCount(1, Write::Live);
        control.setField("Waarde", QStringLiteral("21.5"), Write::Live);
        control.setText("21.5", Write::Live);
        QCOMPARE(control.property(ObjectProperty::FillColor), QVariant(kRed));
        QCOMPARE(control.fieldValue(0), FieldValue(QStringLiteral("21.5")));
        QCOMPARE(control.text(), QStringLiteral("21.5"));
        QCOMPARE(picture(control).pixelColor(450, 175), kRed);
        QVERIFY(!control.isModified());
        QVERIFY(changed.isEmpty());

        // Unchanged values ask for no repaint; a changed one does.
        const int repaints = control.repaintRequests();
        control.setProperty(ObjectProperty::FillColor, kRed, Write::Live);
        control.setText("21.5", Write::Live);
        control.setField("Waarde", QStringLiteral("21.5"), Write::Live);
        QCOMPARE(control.repaintRequests(), repaints);
        control.setText("21.6", Write::Live);
        QCOMPARE(control.repaintRequests(), repaints + 1);

        QVERIFY(control.save(path));
        // Comparing bytes covers colour, field and text at once: the file still holds green and
        // -1000 while the screen shows red and 21.6.
        QCOMPARE(readFile(path), saved);

        // A load drops them.
        QVERIFY(control.load(path));
        // Ids are saved with the page, so o.top still names the green rectangle after the load.
        control.setCurrentObject(o.top);
        QCOMPARE(control.property(ObjectProperty::FillColor), QVariant(kGreen));
        QCOMPARE(control.fieldValue(0), FieldValue(QStringLiteral("-1000")));
        // The text had been written live and not saved, so nothing of it remains.
        QCOMPARE(control.text(), QString());

        // A saved write over a live one shows and saves the saved value.
        control.setProperty(ObjectProperty::FillColor, kRed, Write::Live);
        // Green equals the stored value, so this write removes the live red and leaves the page
        // unmodified.
        control.setProperty(ObjectProperty::FillColor, kGreen);
        QCOMPARE(control.property(ObjectProperty::FillColor), QVariant(kGreen));
        QVERIFY(!control.isModified());
        control.setText("Ketel");
        QVERIFY(control.isModified());
        // The spy has listened since the first save. The live writes, the second save, the load
        // and the write of an equal value emitted nothing, which leaves the text "Ketel" as the
        // single change.
        QCOMPARE(changed.size(), 1);
    }

    // A value longer than its text object runs past it: the area that is repainted when the
    // value changes covers the whole text, so no old characters stay on the screen.
    void textPastItsObjectIsRepaintedWhole()
    {
        DrawingControl control;
        control.createObject(ObjectKind::Text, 1000, 1000, 1500, 1300);
        control.setText("21.5");
        // The page has one object, so its item is the first in the scene. The pointer is used
        // again after the live write, so the new text has to resize this item and not replace it.
        QGraphicsItem* item = control.scene()->items().value(0);
        QVERIFY(item);
        QVERIFY(item->sceneBoundingRect().right() < 1600);
        control.setText(QStringLiteral("Aanvoertemperatuur 21.5 \u00b0C"), Write::Live);
        const QRectF covered = item->sceneBoundingRect();
        // The object still ends at 1500 units; a right edge past 2500 means that the item grew
        // with its text.
        QVERIFY2(covered.right() > 2500, qPrintable(QString::number(covered.right())));
        const QImage shown = picture(control);
        int rightmostInk = 0;
        for (int x = 0; x < shown.width(); ++x) {
            // Rows 95 to 134 take in the object's height, pixels 100 to 130, with a few to spare
            // on both sides.
            for (int y = 95; y < 135; ++y) {
                if (shown.pixelColor(x, y) != QColor(Qt::white))
                    rightmostInk = std::max(rightmostInk, x);
            }
        }
        // Without this a blank picture would pass the next check, because rightmostInk would still
        // be 0. Pixel 160 is 1600 units, past the object's edge at 1500.
        QVERIFY(rightmostInk > 160);
        QVERIFY(control.drawingToPixelX(covered.right()) >= rightmostInk);
    }

    // Many rows take a page that loads and break one thing in it by replacing text in its compact
    // JSON. A replacement that finds nothing leaves the page whole, and its row then fails because
    // the file loads, so a change in how pages are written shows up here.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = pageBytes(10, 1);
        QByteArray noFormat = good;
        noFormat.replace("\"format\":\"ovelt-drawing-page\",", "");
        QByteArray otherFormat = good;
        otherFormat.replace("ovelt-drawing-page", "metadraw");
        QByteArray newer = good;
        // Both numbers come from kVersion, so this row stays one version ahead when the format's
        // version goes up.
        const QByteArray version = QByteArray("\"version\":") + QByteArray::number(PageFile::kVersion);
        newer.replace(version, QByteArray("\"version\":") + QByteArray::number(PageFile::kVersion + 1));
        QByteArray noVersion = good;
        noVersion.replace(version, "\"versie\":1");
        QByteArray unknownKind = good;
        unknownKind.replace("\"kind\":2", "\"kind\":99");
        QByteArray badRect = good;
        // The extra number makes five where a rectangle has four.
        badRect.replace("\"rect\":[", "\"rect\":[1, ");
        QByteArray badColour = good;
        badColour.replace("\"kind\":2,", "\"kind\":2, \"fillColor\":12,");

        QByteArray badFields = good;
        badFields.replace("\"kind\":2,", "\"kind\":2, \"fields\":\"Waarde\",");
        QByteArray groupWithoutChildren = good;
        // Kind 0 is a group. The rectangle's other keys stay, but there is no list of children.
        groupWithoutChildren.replace("\"kind\":2,", "\"kind\":0,");

        QTest::newRow("no format name") << noFormat;
        QTest::newRow("named fields not a list") << badFields;
        QTest::newRow("group without children") << groupWithoutChildren;
        QTest::newRow("another format") << otherFormat;
        QTest::newRow("newer version") << newer;
        QTest::newRow("no version") << noVersion;
        QTest::newRow("malformed") << good.left(good.size() / 2);
        QTest::newRow("not an object") << QByteArray("[1, 2, 3]");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("unknown kind") << unknownKind;
        QTest::newRow("bad rectangle") << badRect;
        QTest::newRow("bad colour") << badColour;
        QTest::newRow("nested too deep") << nestedPage(PageFile::kMaxDepth + 1);
        // The row holds no bytes: refusedFiles recognises it by name and enlarges the file itself,
        // which keeps 64 MB out of the table.
        QTest::newRow("over 64 MB") << QByteArray();
    }

    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("Begin00012.mdp");
        DrawingControl control;
        QVERIFY(writeFile(path, pageBytes(10, 2)));
        QVERIFY(control.load(path));
        // A live text and a set modified flag are the state that a refused load has to leave as it
        // is.
        control.setCurrentObject(11);
        control.setText("live", Write::Live);
        control.setModified(true);

        const QString refused = dir.filePath("refused.mdp");
        QVERIFY(writeFile(refused, bytes));
        if (QByteArray(QTest::currentDataTag()) == "over 64 MB") {
            QFile file(refused);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Resizing makes the file one byte larger than the limit without a buffer of that
            // size.
            QVERIFY(file.resize(PageFile::kMaxBytes + 1));
        }
        // Both modes run on the same control, so the merge starts from whatever the refused
        // replacement left behind.
        for (LoadMode mode : {LoadMode::Replace, LoadMode::Merge}) {
            QString error;
            QVERIFY(!control.load(refused, mode, &error));
            QVERIFY(!error.isEmpty());
            QCOMPARE(walk(control), (QList<int>{10, 11}));
            // After the walk nothing is current, hence the empty tag; object 11 is made current
            // again to read it.
            QCOMPARE(control.tag(), QString());
            control.setCurrentObject(11);
            QCOMPARE(control.tag(), sampleTag("Object 11"));
            QCOMPARE(control.text(), QStringLiteral("live"));
            QVERIFY(control.isModified());
        }
    }

    void groupsNestedToTheLimitLoad()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("diep.mdp");
        QVERIFY(writeFile(path, nestedPage(PageFile::kMaxDepth)));
        DrawingControl control;
        QString error;
        QVERIFY2(control.load(path, LoadMode::Replace, &error), qPrintable(error));
        // The walk sees the outermost group and rectangle 10. The innermost rectangle is not
        // visited, but can be found by its id.
        QCOMPARE(walk(control).size(), 2);
        QVERIFY(control.page().find(99));
        QCOMPARE(control.page().topLevelOf(99)->kind(), ObjectKind::Group);
    }

    void failedSaveKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Begin00012.mdp");
        const QByteArray old = pageBytes(10, 1);
        QVERIFY(writeFile(path, old));
        DrawingControl control;
        QVERIFY(control.load(path));
        // Forty more rectangles make the page far larger than the old file plus 16 bytes, so the
        // save below has to run into the limit.
        for (int i = 0; i < 20; ++i)
            overlap(control);
        QVERIFY(control.isModified());
        QString error;
        {
            // The limit holds for the whole process and ends with this block, so that the later
            // save can succeed.
            FileSizeLimit limit(old.size() + 16);
            QVERIFY(!control.save(path, &error));
        }
        QVERIFY(!error.isEmpty());
        QVERIFY(control.isModified());
        // The old bytes have to be intact, so save may not write over the file in place before the
        // new contents are complete.
        QCOMPARE(readFile(path), old);
        QVERIFY(control.save(path));
        QVERIFY(!control.isModified());
        QCOMPARE(readFile(path), PageFile::Serialize(control.page()));
    }

    void picturesOfThePageSize()
    {
        QTemporaryDir dir;
        DrawingControl control;
        // This is still ten units a pixel, so the usual test points hold. Green runs on to pixel
        // 800 and is cut off at the page width of 640.
        control.newPage({0, 0, 6400, 3600}, {640, 360});
        overlap(control);
        const QString png = dir.filePath("EmailSchema.png");
        const QString svg = dir.filePath("EmailSchema.svg");
        QVERIFY(control.exportPicture(png, PictureFormat::Png));
        QVERIFY(control.exportPicture(svg, PictureFormat::Svg));

        const QImage image(png);
        QCOMPARE(image.size(), QSize(640, 360));
        QCOMPARE(image.pixelColor(450, 175), kGreen);
        QCOMPARE(image.pixelColor(200, 175), kRed);
        // QColor comparison includes alpha, so a transparent ground would fail here.
        QCOMPARE(image.pixelColor(50, 50), QColor(Qt::white));

        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.defaultSize(), QSize(640, 360));
        QImage rendered(640, 360, QImage::Format_ARGB32);
        // The SVG is drawn back into pixels on a white ground, so it can be checked at the same
        // point as the PNG.
        rendered.fill(Qt::white);
        QPainter painter(&rendered);
        renderer.render(&painter);
        // The painter lets go of the image before its pixels are read.
        painter.end();
        QCOMPARE(rendered.pixelColor(450, 175), kGreen);

        QString error;
        // The folder does not exist and the export does not create it, so the call has to fail
        // with a message.
        QVERIFY(!control.exportPicture(dir.filePath("geen/x.png"), PictureFormat::Png, &error));
        QVERIFY(!error.isEmpty());
    }

    void printOutHoldsTheTexts()
    {
        // The PDF is read back with an outside tool. Where that is missing, the test fails instead
        // of passing without having checked anything.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QFAIL("pdftotext (poppler-utils) is missing");
        QTemporaryDir dir;
        DrawingControl control;
        overlap(control);
        control.createObject(ObjectKind::Text, 500, 3000, 4500, 3500);
        control.setText("Ketelhuis Noord");
        control.setProperty(ObjectProperty::FontSize, 14);
        control.createObject(ObjectKind::Text, 5000, 3000, 9500, 3500);
        control.setText("Aanvoer", Write::Live);
        // This text is written live and not saved, so the print has to show live values, and the
        // latest one.
        control.setText("Aanvoer 21.5", Write::Live);

        const QString pdf = dir.filePath("schema.pdf");
        {
            // At the end of this block the painter and then the writer are destroyed, which
            // completes the PDF before pdftotext opens it.
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageOrientation(QPageLayout::Landscape);
            QPainter painter(&writer);
            const QRect area = painter.viewport();
            // The height is 0.59 of the width, the same ratio as 5900 to 10000 units, so the page
            // is not stretched.
            control.print(painter, QRectF(0, 0, area.width(), area.width() * 0.59));
        }
        QProcess tool;
        // The dash sends the result to standard output. The tool finds words drawn as text, not
        // letters drawn as shapes.
        tool.start("pdftotext", {pdf, "-"});
        QVERIFY(tool.waitForFinished(30000));
        const QString text = QString::fromUtf8(tool.readAllStandardOutput());
        QVERIFY2(text.contains("Ketelhuis Noord"), qPrintable(text));
        QVERIFY2(text.contains("Aanvoer 21.5"), qPrintable(text));
    }

    void dropsOfFunctionsAndFiles()
    {
        DrawingControl control;
        control.resize(1100, 700);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        QSignalSpy function(&control, &DrawingControl::functionDropped);
        QSignalSpy file(&control, &DrawingControl::fileDropped);
        QSignalSpy ended(&control, &DrawingControl::dragEnded);

        QMimeData data;
        data.setData(DrawingMime::kFunction, "ZO:01:03");
        // The event points at the mime data without owning it, so data has to outlive both events.
        // The enter event goes first, as in a real drag, and its acceptance tells whether a drop
        // is welcome.
        QDragEnterEvent enter(QPoint(120, 80), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(control.viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(120, 80), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(control.viewport(), &drop);
        QCOMPARE(function.size(), 1);
        // The arguments are the raw bytes and then the position; for a dropped file the position
        // comes first and the path last.
        QCOMPARE(function[0], (QList<QVariant>{QByteArray("ZO:01:03"), 120, 80}));
        QCOMPARE(ended.size(), 1);

        QMimeData files;
        files.setUrls({QUrl::fromLocalFile("/tmp/pomp.png")});
        QDragEnterEvent fileEnter(QPoint(300, 200), Qt::CopyAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(control.viewport(), &fileEnter);
        QVERIFY(fileEnter.isAccepted());
        QDropEvent fileDrop(QPointF(300, 200), Qt::CopyAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(control.viewport(), &fileDrop);
        QCOMPARE(file.size(), 1);
        // The URL is passed on as a local path. The test creates no file there, so the signal does
        // not depend on one.
        QCOMPARE(file[0], (QList<QVariant>{300, 200, QStringLiteral("/tmp/pomp.png")}));

        QMimeData other;
        other.setText("tekst");
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, {});
        QApplication::sendEvent(control.viewport(), &refused);
        // Plain text is neither a function nor a file, so the drag is refused on entry.
        QVERIFY(!refused.isAccepted());
    }

    void keyUpReachesTheView()
    {
        DrawingControl control;
        QSignalSpy keys(&control, &DrawingControl::keyReleased);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_T, Qt::ControlModifier);
        // The event goes to the control itself and not to its viewport, and the window does not
        // have to be shown.
        QApplication::sendEvent(&control, &release);
        QCOMPARE(keys.size(), 1);
        QCOMPARE(keys[0][0].toInt(), int(Qt::Key_T));
        QCOMPARE(keys[0][1].value<Qt::KeyboardModifiers>(), Qt::ControlModifier);
    }

    void deleteCurrent()
    {
        DrawingControl control;
        const Overlap o = overlap(control);
        control.setCurrentObject(o.bottom);
        control.setModified(false);
        // Deleting leaves nothing current instead of moving on to a neighbour, so the second call
        // has nothing to delete and reports false.
        QVERIFY(control.deleteCurrent());
        QCOMPARE(control.currentObject(), kNoObject);
        QCOMPARE(walk(control), QList<int>{o.top});
        QVERIFY(control.isModified());
        QVERIFY(!control.deleteCurrent());
    }
};

// Creates the QApplication that widgets and clipboard need, then runs the slots. The moc include
// that follows is needed because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(TestDrawingControl)
#include "tst_drawingcontrol.moc"
