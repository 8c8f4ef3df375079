/*
 * Tests the editing side of DrawingControl and the page file it loads and saves: kinds, defaults,
 * selection, stacking, grouping, undo, drawing by mouse, links, clipboard, zoom and picture
 * export. A test builds a control or page, acts on it through calls or synthetic mouse events, and
 * reads the outcome back from the control, the page's objects, a file or a pixel. Mouse positions
 * are in screen pixels and objects in page units, ten units to a pixel at the normal size, so a
 * press at (100, 100) lands on (1000, 1000). Ids on a new page start at 10 and go up by one, and
 * several tests write them as plain numbers.
 */
#include "PageFixture.h"

#include "drawing/DrawingControl.h"
#include "drawing/PageFile.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

using namespace PageFixture;

namespace {

// Delivers one event synchronously, so its effects are there when the call returns. buttons is the
// state after the event: a release has to pass Qt::NoButton, and so does a move that is a hover
// and not a drag.
void sendMouse(QWidget* viewport, QEvent::Type type, const QPoint& at,
               Qt::MouseButtons buttons = Qt::LeftButton)
{
    // A move reports Qt::NoButton as its causing button, because Qt names a button there only for
    // the press or release that changed it. What is held during the move travels in buttons.
    QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// Goes through the midpoint, so a tool sees a move on the way before the one that reaches the end.
// A freehand line from (100, 100) to (300, 200) passes (200, 150), which lies on the diagonal and
// leaves the bounds as they were.
void drag(DrawingControl& control, const QPoint& from, const QPoint& to)
{
    sendMouse(control.viewport(), QEvent::MouseButtonPress, from);
    sendMouse(control.viewport(), QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    sendMouse(control.viewport(), QEvent::MouseMove, to, Qt::LeftButton);
    sendMouse(control.viewport(), QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Press and release fall on the same point with no move between them, which is what tells a click
// from a drawn figure.
void click(DrawingControl& control, const QPoint& at)
{
    sendMouse(control.viewport(), QEvent::MouseButtonPress, at);
    sendMouse(control.viewport(), QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// A visible control with the Select tool, for tests that use the mouse or look at the view. At
// 1100 by 700 it has room for a new page's 1000 by 590 pixels, so viewport positions convert to
// page units by a factor of ten alone.
struct Shown
{
    Shown()
    {
        control.resize(1100, 700);
        control.show();
        control.setTool(EditTool::Select);
    }
    DrawingControl control;
};

// The ids come in the page's own order, bottom to top, which is why actions() can check stacking
// with it. A group counts as one entry.
QList<int> topLevelIds(const DrawingControl& control)
{
    QList<int> ids;
    for (const auto& object : control.page().objects())
        ids.append(object->id());
    return ids;
}

// A page with an object of each kind the editor added, its new properties, connectors and the
// page settings off their defaults.
DrawingPage editorPage()
{
    DrawingPage page;
    int id = 10;
    // Ids follow the order of this list: 10 is the arc, 11 the pie, 12 the chord, 13 the bitmap,
    // up to 19 for the octagon. The lookups of 11 and 13 below and in the round trip depend on it,
    // so new kinds belong at the end of the list, and then the ids from 20 on shift as well.
    for (ObjectKind kind : {ObjectKind::Arc, ObjectKind::Pie, ObjectKind::Chord, ObjectKind::Bitmap,
                            ObjectKind::Triangle, ObjectKind::Diamond, ObjectKind::Pentagon, ObjectKind::Star,
                            ObjectKind::Hexagon, ObjectKind::Octagon}) {
        auto object = std::make_unique<DrawingObject>(id, kind);
        object->setRect({100.0 * id, 100, 300, 200});
        page.add(std::move(object));
        ++id;
    }
    // These take ids 20, 21 and 22. The round trip compares the points of 20, the link.
    for (ObjectKind kind : {ObjectKind::Link, ObjectKind::DimensionLine, ObjectKind::PolyLink}) {
        auto object = std::make_unique<DrawingObject>(id, kind);
        object->setPoints({{100, 3000}, {900, 3000}, {900, 3500}});
        object->setConnector(0, Connector{3, 6.5f, 9.0f, 0x1000, QColor(1, 2, 3)});
        // The index 4 and the colour, written as #040506, are the texts that
        // badEditorValuesAreRefused() looks for and spoils.
        object->setConnector(4, Connector{9, 1.0f, 2.0f, 2, QColor(4, 5, 6)});
        page.add(std::move(object));
        ++id;
    }
    DrawingObject* pie = page.find(11);
    // The values differ from one another, so two properties swapped in the file would show up. The
    // link and label ids name objects that are on this page: 10, 12 and 13.
    const std::pair<ObjectProperty, QVariant> properties[] = {
        {ObjectProperty::DrawMode, 7},       {ObjectProperty::ShadowStyle, 1},
        {ObjectProperty::ShadowOffsetX, 4},  {ObjectProperty::ShadowOffsetY, -3},
        {ObjectProperty::ShadowColor, QColor(9, 8, 7)}, {ObjectProperty::HotSpotFlags, 0x44F},
        {ObjectProperty::Url, QStringLiteral("https://example.org/plan")},
        {ObjectProperty::ArcStart, 30.0},    {ObjectProperty::ArcSweep, 200.0},
        {ObjectProperty::LinkFrom, 10},      {ObjectProperty::LinkTo, 12},
        {ObjectProperty::LabelObject, 13},
    };
    for (const auto& [property, value] : properties)
        pie->setProperty(property, value, Write::Saved);
    // A picture of 3 by 2 pixels in one colour; the round trip reads pixel (2, 1), its last, so
    // the whole picture has to come back.
    QImage bits(3, 2, QImage::Format_RGB32);
    bits.fill(QColor(0, 0, 200));
    page.find(13)->setPicture(bits);
    PageSettings settings;
    settings.gridShown = true;
    settings.gridAlign = true;
    settings.gridWidth = 25;
    settings.gridHeight = 40;
    settings.markerSize = 9;
    // The top bit is set, so the value is too large for a signed 32-bit integer and checks that
    // the file keeps it whole.
    settings.pictureOptions = 0x80000411;
    settings.pictureColour = QColor(250, 250, 240);
    settings.backgroundColour = QColor(10, 20, 30);
    page.setSettings(settings);
    return page;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with the same name plus _data supplies its
// rows. The tests build their own controls and pages, so they can run alone or in another order. A
// failing QCOMPARE or QVERIFY returns from its slot at once, and so protects the lines after it.
class TestDrawingEditing : public QObject
{
    Q_OBJECT

private slots:
    void editorKindsRoundTrip()
    {
        const DrawingPage written = editorPage();
        const QByteArray bytes = PageFile::Serialize(written);
        // The number is written out here and not taken from PageFile::kVersion, so raising the
        // version makes this line fail until it is changed too.
        QVERIFY(bytes.contains("\"version\":2"));
        DrawingPage read;
        QString error;
        QVERIFY2(PageFile::Parse(bytes, read, &error), qPrintable(error));
        QCOMPARE(topLevelIds(DrawingControl()).size(), 0);
        QCOMPARE(read.count(), written.count());
        // Looks objects up by id, so a failure points to the object and not to a position. The
        // count compared before this loop catches objects that the file added.
        for (const auto& object : written.objects()) {
            const DrawingObject* back = read.find(object->id());
            QVERIFY(back);
            QCOMPARE(back->kind(), object->kind());
            QCOMPARE(back->bounds(), object->bounds());
            QCOMPARE(back->connectors(), object->connectors());
            QCOMPARE(back->savedProperties(), object->savedProperties());
        }
        QCOMPARE(read.find(13)->picture().pixelColor(2, 1), QColor(0, 0, 200));
        QCOMPARE(read.find(20)->points(), written.find(20)->points());
        QCOMPARE(read.settings(), written.settings());
        // Writing the read page again must give the same bytes. This catches a loss in fields not
        // compared above, and also requires a fixed order of output.
        QCOMPARE(PageFile::Serialize(read), bytes);
    }

    // A page of the first version: no settings, no new kinds; it reads with a new page's
    // settings and is written back as the current version.
    void firstVersionPageOpens()
    {
        QByteArray bytes = pageBytes(10, 3);
        // The replacement depends on the exact spelling of the version in the file. Without the
        // check on the next line, a change in that spelling would leave the page at the current
        // version and the test would prove nothing.
        bytes.replace(QByteArray("\"version\":") + QByteArray::number(PageFile::kVersion), "\"version\":1");
        QVERIFY(bytes.contains("\"version\":1"));
        QTemporaryDir dir;
        const QString path = dir.filePath("oud.mdp");
        QVERIFY(writeFile(path, bytes));
        DrawingControl control;
        QString error;
        // The spy has to be attached before load(), since the progress signals are sent during
        // that call.
        QSignalSpy progress(&control, &DrawingControl::progress);
        QVERIFY2(control.load(path, LoadMode::Replace, &error), qPrintable(error));
        QCOMPARE(control.objectCount(), 3);
        // Phases 1 (with the number of steps), 2 (the steps done) and 0 (the end).
        QCOMPARE(progress.count(), 3);
        QCOMPARE(progress[0], (QList<QVariant>{3, 1}));
        QCOMPARE(progress[1], (QList<QVariant>{3, 2}));
        QCOMPARE(progress[2], (QList<QVariant>{0, 0}));
        // The old page holds no settings, so the control must end with the same ones as a default
        // PageSettings.
        QCOMPARE(control.settings(), PageSettings());
        QVERIFY(control.save(path, &error));
        QVERIFY(readFile(path).contains(QByteArray("\"version\":") + QByteArray::number(PageFile::kVersion)));
    }

    // Each row swaps one piece of the text of editorPage() for a value with a wrong type or out of
    // range. The from text must match the serialised form exactly, so a change to the values in
    // editorPage() has to be followed here.
    void badEditorValuesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::newRow("connector index") << QByteArray("\"index\":4") << QByteArray("\"index\":3");
        QTest::newRow("connector colour") << QByteArray("\"color\":\"#040506\"") << QByteArray("\"color\":5");
        QTest::newRow("grid width") << QByteArray("\"gridWidth\":25") << QByteArray("\"gridWidth\":-1");
        QTest::newRow("grid shown") << QByteArray("\"gridShown\":true") << QByteArray("\"gridShown\":1");
        QTest::newRow("draw mode") << QByteArray("\"drawMode\":7") << QByteArray("\"drawMode\":\"xor\"");
    }

    void badEditorValuesAreRefused()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QByteArray bytes = PageFile::Serialize(editorPage());
        // Guards against a row that no longer matches: the page would stay valid, and the failure
        // at Parse() would not say why.
        QVERIFY2(bytes.contains(from), from.constData());
        // QByteArray::replace changes each occurrence, so the connector rows spoil the link, the
        // dimension line and the polylink together.
        bytes.replace(from, to);
        DrawingPage page;
        QString error;
        QVERIFY(!PageFile::Parse(bytes, page, &error));
        QVERIFY(!error.isEmpty());
    }

    // Checks which objects a target reaches: the defaults for new objects, the selection, or the
    // whole page. The two objects share the corners (100, 100) and (500, 500), so their joint
    // bounds are 400 by 400.
    void targetsAndDefaults()
    {
        Shown shown;
        DrawingControl& control = shown.control;
        // Defaults reach objects made afterwards, not those there already.
        const int before = control.createObject(ObjectKind::Rectangle, 100, 100, 500, 500);
        control.setTargetProperty(ObjectTarget::NewObjects, ObjectProperty::LineColor, QColor(1, 2, 3));
        control.setTargetConnector(ObjectTarget::NewObjects, 1, Connector{4, 0, 0, 0, Qt::red});
        const int after = control.createObject(ObjectKind::Line, 100, 100, 500, 500);
        control.setCurrentObject(before);
        QCOMPARE(control.property(ObjectProperty::LineColor), QVariant(QColor(Qt::black)));
        control.setCurrentObject(after);
        QCOMPARE(control.property(ObjectProperty::LineColor), QVariant(QColor(1, 2, 3)));
        QCOMPARE(control.targetConnector(ObjectTarget::NewObjects, 1).shape, 4);

        // With nothing selected, target 3 is the defaults; with a selection, the selection.
        QCOMPARE(control.selectionCount(), 0);
        QCOMPARE(control.currentFirstSelected(), kNoObject);
        control.setTargetProperty(ObjectTarget::SelectionOrDefaults, ObjectProperty::FillStyle, kFillSolid);
        QCOMPARE(control.targetProperty(ObjectTarget::NewObjects, ObjectProperty::FillStyle), QVariant(kFillSolid));
        // The upper object is named first on purpose: currentFirstSelected() then has to return it
        // and not the bottom one.
        control.setSelection({after, before});
        QCOMPARE(control.selectionCount(), 2);
        QCOMPARE(control.currentFirstSelected(), after);
        QSignalSpy changes(&control, &DrawingControl::changeNotified);
        control.setTargetProperty(ObjectTarget::SelectionOrDefaults, ObjectProperty::LineWidth, 3);
        // Two objects change but one signal is expected, so a listener hears of the operation once
        // and not per object.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.first().first().toInt(), 1);
        for (int id : {before, after}) {
            control.setCurrentObject(id);
            QCOMPARE(control.property(ObjectProperty::LineWidth), QVariant(3));
        }
        QCOMPARE(control.targetBounds(ObjectTarget::All), QRectF(100, 100, 400, 400));
        QVERIFY(control.deleteTarget(ObjectTarget::Selection));
        QCOMPARE(control.objectCount(), 0);
    }

    void actions_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QList<int>>("order");
        // Objects 10, 11, 12, 13 bottom to top; 11 and 12 selected.
        QTest::newRow("to back") << int(ObjectAction::ToBack) << QList<int>{11, 12, 10, 13};
        QTest::newRow("to front") << int(ObjectAction::ToFront) << QList<int>{10, 13, 11, 12};
        // Only 13 lies above the pair, so one step up gives the same order as to front. The pair
        // has to move as a block: lifting 11 and then 12 one place each would swap them twice and
        // leave 10, 11, 12, 13 as it was.
        QTest::newRow("one up") << int(ObjectAction::OneUp) << QList<int>{10, 13, 11, 12};
        QTest::newRow("one down") << int(ObjectAction::OneDown) << QList<int>{11, 12, 10, 13};
    }

    void actions()
    {
        QFETCH(int, action);
        QFETCH(QList<int>, order);
        Shown shown;
        // Gives ids 10 to 13 in stacking order, as the rows of actions_data() assume.
        for (int i = 0; i < 4; ++i)
            shown.control.createObject(ObjectKind::Rectangle, 100 + i * 10, 100, 500, 500);
        shown.control.setSelection({11, 12});
        QVERIFY(shown.control.apply(ObjectTarget::Selection, ObjectAction(action)));
        QCOMPARE(topLevelIds(shown.control), order);
        QVERIFY(shown.control.isModified());
    }

    void flipsRotationsGroupsAndFigureBuffer()
    {
        Shown shown;
        DrawingControl& control = shown.control;
        // The line's bounds are 2000 by 1000 with the centre at (2000, 1500). The horizontal flip
        // mirrors x about 2000, so the ends at 1000 and 3000 trade places while y stays. The turn
        // then gives 1000 by 2000 around the same centre, hence left 1500 and top 500.
        const int line = control.createObject(ObjectKind::Line, 1000, 1000, 3000, 2000);
        control.setSelection({line});
        QVERIFY(control.apply(ObjectTarget::Selection, ObjectAction::FlipHorizontal));
        control.setCurrentObject(line);
        QCOMPARE(control.page().find(line)->points(), (QVector<QPointF>{{3000, 1000}, {1000, 2000}}));
        QVERIFY(control.apply(ObjectTarget::Selection, ObjectAction::RotateRight));
        // A quarter turn about the centre (2000, 1500) swaps width and height.
        QCOMPARE(control.objectBounds(), QRectF(1500, 500, 1000, 2000));

        const int box = control.createObject(ObjectKind::Rectangle, 5000, 1000, 6000, 2000);
        control.setSelection({line, box});
        QVERIFY(control.apply(ObjectTarget::Selection, ObjectAction::Group));
        QCOMPARE(control.objectCount(), 1);
        QCOMPARE(control.selectionCount(), 1);
        // Copied while still grouped, so the buffer holds one group. That is why the later click
        // adds a single object, taking the count from 2 to 3, although the group has two members.
        QVERIFY(control.apply(ObjectTarget::Selection, ObjectAction::CopyToFigureBuffer));
        QVERIFY(control.apply(ObjectTarget::Selection, ObjectAction::Ungroup));
        QCOMPARE(control.objectCount(), 2);
        // With the group gone there is nothing left to split, and apply() reports that with false.
        QVERIFY(!control.apply(ObjectTarget::Selection, ObjectAction::Ungroup));

        // The figure buffer draws where the image tool clicks, under new ids.
        control.setTool(EditTool::Image);
        // Pixel (100, 400) is (1000, 4000) in page units. The figures are placed with their top
        // left corner there and become the selection, which the last check uses to find them.
        click(control, {100, 400});
        QCOMPARE(control.objectCount(), 3);
        QCOMPARE(control.targetBounds(ObjectTarget::Selection).topLeft(), QPointF(1000, 4000));
    }

    void undoAndRedoWithGroups()
    {
        Shown shown;
        DrawingControl& control = shown.control;
        control.setUndoEnabled(true);
        QVERIFY(!control.undo());
        control.createObject(ObjectKind::Rectangle, 100, 100, 500, 500);
        // What happens between the two setUndoGrouping calls becomes one step. Creating the
        // ellipse and filling it are undone together, so a single undo() goes from two objects to
        // one.
        control.setUndoGrouping(true);
        control.createObject(ObjectKind::Ellipse, 100, 100, 500, 500);
        control.setProperty(ObjectProperty::FillStyle, kFillSolid);
        control.setUndoGrouping(false);
        QCOMPARE(control.objectCount(), 2);
        QVERIFY(control.undo());
        QCOMPARE(control.objectCount(), 1);
        QVERIFY(control.redo());
        QCOMPARE(control.objectCount(), 2);
        // Redo must bring the ellipse back under its old id, 11, and with the fill that was set
        // inside the group.
        control.setCurrentObject(11);
        QCOMPARE(control.property(ObjectProperty::FillStyle), QVariant(kFillSolid));
        // Takes back two steps in one call: the group, then the first rectangle. After that the
        // history is empty and undo() returns false.
        QVERIFY(control.undo(2));
        QCOMPARE(control.objectCount(), 0);
        QVERIFY(!control.undo());
        // A load starts the history again.
        control.newPage();
        // The two undone steps could still be redone until the new page came, so this shows that
        // the history was cleared and not merely at its end.
        QVERIFY(!control.undoStack()->canRedo());
    }

    void toolsDrawWithTheMouse_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("kind");
        QTest::newRow("line") << int(EditTool::Line) << int(ObjectKind::Line);
        QTest::newRow("rectangle") << int(EditTool::Rectangle) << int(ObjectKind::Rectangle);
        QTest::newRow("ellipse") << int(EditTool::Ellipse) << int(ObjectKind::Ellipse);
        QTest::newRow("pie") << int(EditTool::Pie) << int(ObjectKind::Pie);
        QTest::newRow("text") << int(EditTool::Text) << int(ObjectKind::Text);
        QTest::newRow("dimension") << int(EditTool::DimensionLine) << int(ObjectKind::DimensionLine);
        QTest::newRow("freehand") << int(EditTool::Polyline) << int(ObjectKind::Polyline);
    }

    // The drag runs 200 by 100 pixels from (100, 100), which makes 2000 by 1000 units from (1000,
    // 1000) for each kind. A figure drawn by mouse becomes both the current object and the
    // selection.
    void toolsDrawWithTheMouse()
    {
        QFETCH(int, tool);
        QFETCH(int, kind);
        Shown shown;
        shown.control.setTool(EditTool(tool));
        drag(shown.control, {100, 100}, {300, 200});
        QCOMPARE(shown.control.objectCount(), 1);
        QCOMPARE(int(*shown.control.objectKind()), kind);
        QCOMPARE(shown.control.objectBounds(), QRectF(1000, 1000, 2000, 1000));
        QCOMPARE(shown.control.selection(), QList<int>{shown.control.currentObject()});
        // A new text is typed at once; left empty it would go with the click below.
        QCOMPARE(shown.control.isEditingText(), kind == int(ObjectKind::Text));
        if (shown.control.isEditingText())
            QTest::keyClicks(shown.control.textEditBox(), QStringLiteral("Aanvoer"));
        // A click is no figure.
        click(shown.control, {500, 500});
        QCOMPARE(shown.control.objectCount(), 1);
    }

    // The grid step of 100 units is 10 pixels, and each corner goes to the nearest crossing. Pixel
    // (302, 104) is (3020, 1040) and becomes (3000, 1000); pixel (298, 297) is (2980, 2970) and
    // becomes (3000, 3000).
    void polygonByClicksAndGrid()
    {
        Shown shown;
        DrawingControl& control = shown.control;
        PageSettings settings = control.settings();
        settings.gridAlign = true;
        settings.gridWidth = 100;
        settings.gridHeight = 100;
        control.setSettings(settings);
        control.setEditFlags(kEditPointsByClicks);
        control.setTool(EditTool::Polygon);
        click(control, {101, 99});
        click(control, {302, 104});
        sendMouse(control.viewport(), QEvent::MouseButtonPress, {298, 297});
        sendMouse(control.viewport(), QEvent::MouseButtonRelease, {298, 297}, Qt::NoButton);
        // The double click ends the polygon. It falls on the corner just clicked and must not add
        // that corner again, so three points remain.
        QTest::mouseDClick(control.viewport(), Qt::LeftButton, {}, QPoint(298, 297));
        QCOMPARE(control.objectCount(), 1);
        QCOMPARE(*control.objectKind(), ObjectKind::Polygon);
        QCOMPARE(control.page().find(control.currentObject())->points(),
                 (QVector<QPointF>{{1000, 1000}, {3000, 1000}, {3000, 3000}}));
    }

    void linkToolJoinsObjects()
    {
        Shown shown;
        DrawingControl& control = shown.control;
        const int from = control.createObject(ObjectKind::Rectangle, 1000, 1000, 2000, 2000);
        const int to = control.createObject(ObjectKind::Ellipse, 5000, 1000, 6000, 2000);
        control.setTool(EditTool::Link);
        // Both ends of the drag lie inside an object, which is how the tool finds what to join.
        // They are also the centres, (1500, 1500) and (5500, 1500), where the link's points are
        // expected.
        drag(control, {150, 150}, {550, 150});
        QCOMPARE(control.objectCount(), 3);
        QCOMPARE(*control.objectKind(), ObjectKind::Link);
        QCOMPARE(control.property(ObjectProperty::LinkFrom), QVariant(from));
        QCOMPARE(control.property(ObjectProperty::LinkTo), QVariant(to));
        QCOMPARE(control.page().find(control.currentObject())->points(),
                 (QVector<QPointF>{{1500, 1500}, {5500, 1500}}));
    }

    void linksFollowTheirObjects()
    {
        Shown shown;
        DrawingControl& control = shown.control;
        const int from = control.createObject(ObjectKind::Rectangle, 1000, 1000, 2000, 2000);
        const int to = control.createObject(ObjectKind::Ellipse, 5000, 3000, 6000, 4000);
        const int link = control.createLink(from, to, false);
        QCOMPARE(control.linkedObject(0), from);
        QCOMPARE(control.linkedObject(1), to);
        // End 1 is bound 500 units above the centre of the ellipse. The centre is (5500, 3500), so
        // the link ends at (5500, 3000), the top of the ellipse. The call works on the current
        // object, which is the link just created.
        QVERIFY(control.bindLinkEnd(1, 0, -500, 0x1000));
        QCOMPARE(control.page().find(link)->points(), (QVector<QPointF>{{1500, 1500}, {5500, 3000}}));
        // Dragging the start object takes the link's start along.
        drag(control, {120, 120}, {220, 120});
        // The drag of 100 pixels to the right moved the rectangle by 1000 units, so the start goes
        // from x 1500 to 2500. The other end belongs to the ellipse and stays.
        QCOMPARE(control.page().find(link)->points(), (QVector<QPointF>{{2500, 1500}, {5500, 3000}}));
        control.setSelection({to});
        // moveTarget() counts in pixels: 100 down is 1000 units, and the bound end goes from y
        // 3000 to 4000 with its offset kept.
        QVERIFY(control.moveTarget(ObjectTarget::Selection, 0, 100));
        QCOMPARE(control.page().find(link)->points().last(), QPointF(5500, 4000));
        const int segmented = control.createLink(from, to, true);
        QCOMPARE(control.page().find(segmented)->points().size(), 4);
        QCOMPARE(*control.objectKind(), ObjectKind::PolyLink);
        // A saved and read page keeps the bindings.
        DrawingPage read;
        QVERIFY(PageFile::Parse(PageFile::Serialize(control.page()), read));
        QCOMPARE(read.find(link)->property(ObjectProperty::LinkEndOffsetY), QVariant(-500));
        QCOMPARE(read.find(link)->property(ObjectProperty::LinkEndFlags), QVariant(0x1000));
        control.setCurrentObject(from);
        // A rectangle has no link ends, so binding is refused and linkedObject() gives 0.
        QVERIFY(!control.bindLinkEnd(0, 0, 0, 0));
        QCOMPARE(control.linkedObject(0), 0);
    }

    void arrangePlacesInRows()
    {
        Shown shown;
        DrawingControl& control = shown.control;
        // On an empty page nothing is placed; the return value is the number of objects arranged.
        QCOMPARE(control.arrange(ObjectTarget::All, {0, 0, 4000, 4000}, 100, 100, 1, 0), 0);
        for (int i = 0; i < 4; ++i)
            control.createObject(ObjectKind::Rectangle, 100 + i * 1000, 100 + i * 500, 500 + i * 1000, 500 + i * 500);
        QCOMPARE(control.arrange(ObjectTarget::All, {0, 0, 4100, 4100}, 100, 100, 1, 0), 4);
        // Two by two, each in the centre of its 2000-unit cell, keeping its size.
        control.setCurrentObject(13);
        // The area of 4100 less one gap of 100 leaves two cells of 2000 each way. Object 13 is the
        // fourth and gets the cell from 2100 to 4100, with its centre at 3100; at a size of 400 it
        // starts at 2900.
        QCOMPARE(control.objectBounds(), QRectF(2900, 2900, 400, 400));
        // A last argument of 4 puts the four in one row of cells 1000 wide, so object 11, the
        // second, is centred at x 1500.
        QCOMPARE(control.arrange(ObjectTarget::All, {0, 0, 4000, 1000}, 0, 0, -1, 4), 4);
        control.setCurrentObject(11);
        QCOMPARE(control.objectBounds().center(), QPointF(1500, 500));
        // Two by two in 4000 by 1000 gives cells of 2000 by 500. A square can be at most 500 high,
        // and centring it leaves 750 on either side.
        QCOMPARE(control.arrange(ObjectTarget::All, {0, 0, 4000, 1000}, 0, 0, 0, 0), 4);
        control.setCurrentObject(10);
        // Scaled into its 2000 by 500 cell, keeping its proportions.
        QCOMPARE(control.objectBounds(), QRectF(750, 0, 500, 500));
    }

    void rotateTheDrawing()
    {
        DrawingControl control;
        const int id = control.createObject(ObjectKind::Rectangle, 0, 0, 1000, 500);
        // One quarter turn clockwise makes the page 5900 wide. The rectangle's top edge becomes
        // its right edge, so its left is 5900 - 500 = 5400. Three more turns complete the circle
        // and must restore the page and the object exactly.
        control.rotateDrawing(1);
        QCOMPARE(control.logicalRect(), QRectF(0, 0, 5900, 10000));
        QCOMPARE(control.pixelSize(), QSizeF(590, 1000));
        control.setCurrentObject(id);
        QCOMPARE(control.objectBounds(), QRectF(5400, 0, 500, 1000));
        control.rotateDrawing(3);
        QCOMPARE(control.logicalRect(), QRectF(0, 0, 10000, 5900));
        control.setCurrentObject(id);
        QCOMPARE(control.objectBounds(), QRectF(0, 0, 1000, 500));
    }

    void altDragAndHover()
    {
        Shown shown;
        DrawingControl& control = shown.control;
        const int box = control.createObject(ObjectKind::Rectangle, 1000, 1000, 2000, 2000);
        control.createObject(ObjectKind::Ellipse, 5000, 1000, 6000, 2000);
        control.setSelection({box});
        // The press starts the drag wherever it is, as the editor's Alt drag does.
        QObject::connect(&control, &DrawingControl::mousePressed, &control, [&] { control.startSelectionDrag(); });
        QSignalSpy ended(&control, &DrawingControl::selectionDragEnded);
        // The press at (4000, 4000) hits no object, yet the selection has to survive it and move
        // along. The drag of 50 by 20 pixels is 500 by 200 units, so the box goes from (1000,
        // 1000) to (1500, 1200).
        drag(control, {400, 400}, {450, 420});
        QCOMPARE(ended.count(), 1);
        control.setCurrentObject(box);
        QCOMPARE(control.objectBounds(), QRectF(1500, 1200, 1000, 1000));
        QCOMPARE(control.selection(), QList<int>{box});

        QSignalSpy hovered(&control, &DrawingControl::hoverText);
        // The first two moves are over the ellipse, the third over empty page. The last signal
        // argument is 0 on reaching an object, 2 while still on it and 1 on leaving it.
        sendMouse(control.viewport(), QEvent::MouseMove, {550, 150}, Qt::NoButton);
        sendMouse(control.viewport(), QEvent::MouseMove, {560, 160}, Qt::NoButton);
        sendMouse(control.viewport(), QEvent::MouseMove, {800, 500}, Qt::NoButton);
        QCOMPARE(hovered.count(), 3);
        QCOMPARE(hovered[0], (QList<QVariant>{550, 150, 0}));
        QCOMPARE(hovered[1], (QList<QVariant>{560, 160, 2}));
        QCOMPARE(hovered[2].last().toInt(), 1);
        // The box was made current above, so 11 can only come from the hover, and it stays current
        // after the mouse has left the ellipse.
        QCOMPARE(control.currentObject(), 11);
    }

    void copyAndPasteByFormat()
    {
        Shown shown;
        DrawingControl& control = shown.control;
        QVERIFY(!control.copyAs(1));
        const int box = control.createObject(ObjectKind::Rectangle, 1000, 1000, 2000, 1500);
        control.setProperty(ObjectProperty::FillStyle, kFillSolid);
        control.setProperty(ObjectProperty::FillColor, QColor(255, 0, 0));
        control.setSelection({box});
        // Copy as bitmap only: a picture of the selection's size, which pastes as a picture.
        QVERIFY(control.copyAs(256 + 2));
        const QImage image = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
        // The box of 1000 by 500 units gives 100 by 50 pixels, so the picture covers the selection
        // and not the page. The colour is then read in the middle, away from the outline.
        QCOMPARE(image.size(), QSize(100, 50));
        QCOMPARE(image.pixelColor(50, 25), QColor(255, 0, 0));
        // The copy above put no objects on the clipboard, so asking for format 1 fails while
        // format 2 finds the picture. The paste calls name the formats without the 256 that
        // copyAs() was given.
        QVERIFY(!control.pasteAs(1));
        QVERIFY(control.pasteAs(2));
        QCOMPARE(*control.objectKind(), ObjectKind::Picture);
        // All formats: the objects themselves come back.
        control.setSelection({box});
        QVERIFY(control.copyAs(256 + 55));
        // With several formats allowed, the objects go before the picture, so a rectangle comes
        // back and not another picture.
        QVERIFY(control.pasteAs(55));
        QCOMPARE(*control.objectKind(), ObjectKind::Rectangle);
        QCOMPARE(control.objectCount(), 3);
        // Metafiles only: nothing this control can write.
        QVERIFY(!control.copyAs(256 + 16 + 32));
    }

    // The handles are the marker size wide: a press 8 pixels off the corner takes the corner
    // (to where the mouse lets go) with markers of 20 pixels and misses with the 7 of a new page.
    void markerSizeSizesTheHandles()
    {
        for (double marker : {7.0, 20.0}) {
            Shown shown;
            DrawingControl& control = shown.control;
            const int box = control.createObject(ObjectKind::Rectangle, 1000, 1000, 3000, 3000);
            PageSettings settings = control.settings();
            settings.markerSize = marker;
            control.setSettings(settings);
            control.setSelection({box});
            drag(control, {308, 308}, {408, 408});
            control.setCurrentObject(box);
            // The corner is at pixel 300 and the press at 308. Markers of 20 reach 10 pixels from
            // the corner, those of 7 only 3.5. The corner lands at the release point, 4080, and
            // not at 4000, which gives a size of 3080.
            if (marker > 10)
                QCOMPARE(control.objectBounds(), QRectF(1000, 1000, 3080, 3080));
            else
                QCOMPARE(control.objectBounds(), QRectF(1000, 1000, 2000, 2000));
        }
    }

    void zoomScalesTheView()
    {
        Shown shown;
        DrawingControl& control = shown.control;
        // The display size is the zoom: twice the page's 1000 by 590 pixels here, while
        // pixelSize() stays the same.
        control.setDisplaySize({2000, 1180});
        QCOMPARE(control.displaySize(), QSizeF(2000, 1180));
        QCOMPARE(control.pixelSize(), QSizeF(1000, 590));
        // A unit on the page is now two screen pixels: a drag of 200 pixels draws 1000 units.
        control.setTool(EditTool::Rectangle);
        drag(control, {200, 200}, {400, 400});
        QCOMPARE(control.objectBounds(), QRectF(1000, 1000, 1000, 1000));
        control.setTool(EditTool::Zoom);
        QSignalSpy zoomed(&control, &DrawingControl::displaySizeChanged);
        // One click of the zoom tool doubles the display size and sends one signal.
        click(control, {10, 10});
        QCOMPARE(zoomed.count(), 1);
        QCOMPARE(control.displaySize(), QSizeF(4000, 2360));
    }

    void exportsInEveryFormat_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QSize>("size");
        QTest::newRow("bmp") << int(PictureFormat::Bmp) << QByteArray("bmp") << QSize(1000, 590);
        QTest::newRow("jpeg") << int(PictureFormat::Jpeg) << QByteArray("jpeg") << QSize(1000, 590);
        QTest::newRow("png") << int(PictureFormat::Png) << QByteArray("png") << QSize(1000, 590);
        // An icon is at most 256 pixels wide here, and the height follows the page's proportions:
        // 590 * 256 / 1000 is 151.
        QTest::newRow("icon") << int(PictureFormat::Icon) << QByteArray("ico") << QSize(256, 151);
    }

    void exportsInEveryFormat()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, type);
        QFETCH(QSize, size);
        DrawingControl control;
        control.createObject(ObjectKind::Rectangle, 0, 0, 5000, 5900);
        control.setProperty(ObjectProperty::FillStyle, kFillSolid);
        control.setProperty(ObjectProperty::FillColor, QColor(0, 0, 255));
        QTemporaryDir dir;
        // The name has no extension, so the exporter must go by the format it is given and the
        // reader has to recognise the file by its contents.
        const QString path = dir.filePath("uit");
        QString error;
        QVERIFY2(control.exportPicture(path, PictureFormat(format), &error), qPrintable(error));
        QImageReader reader(path);
        QCOMPARE(reader.format(), type);
        const QImage image = reader.read();
        QCOMPARE(image.size(), size);
        // The blue rectangle covers the left half of the page, so one sample is taken in the
        // middle of each half, clear of the border between them. The limits are loose because JPEG
        // does not keep colours exactly.
        const QColor left = image.pixelColor(size.width() / 4, size.height() / 2);
        QVERIFY2(left.blue() > 200 && left.red() < 60, qPrintable(left.name()));
        const QColor right = image.pixelColor(size.width() * 3 / 4, size.height() / 2);
        QVERIFY2(right.red() > 200 && right.green() > 200, qPrintable(right.name()));
    }

    void exportSizeAreaAndQuality()
    {
        DrawingControl control;
        control.createObject(ObjectKind::Rectangle, 0, 0, 10000, 5900);
        control.setProperty(ObjectProperty::FillStyle, kFillSolid);
        control.setProperty(ObjectProperty::FillColor, QColor(200, 30, 40));
        QTemporaryDir dir;
        ExportSettings settings;
        // The size asked for is met exactly, although the area of 5000 by 2950 units does not have
        // the proportions of 200 by 100.
        settings.size = QSize(200, 100);
        settings.area = QRectF(0, 0, 5000, 2950);
        control.setExportSettings(settings);
        QVERIFY(control.exportPicture(dir.filePath("klein.png"), PictureFormat::Png));
        QCOMPARE(QImage(dir.filePath("klein.png")).size(), QSize(200, 100));
        // Starts from fresh settings so that the size and area above do not carry over, and the
        // two JPEG files differ in quality alone.
        settings = ExportSettings();
        settings.jpegQuality = 5;
        control.setExportSettings(settings);
        QVERIFY(control.exportPicture(dir.filePath("laag.jpg"), PictureFormat::Jpeg));
        settings.jpegQuality = 95;
        control.setExportSettings(settings);
        QVERIFY(control.exportPicture(dir.filePath("hoog.jpg"), PictureFormat::Jpeg));
        QVERIFY(QFileInfo(dir.filePath("laag.jpg")).size() < QFileInfo(dir.filePath("hoog.jpg")).size());
    }

    // Draw mode 6 inverts what lies under the shape; 13 draws as usual.
    void drawModeUsesRasterOperations()
    {
        DrawingControl control;
        control.createObject(ObjectKind::Rectangle, 0, 0, 5000, 5900);
        control.setProperty(ObjectProperty::FillStyle, kFillSolid);
        // White on a white page: drawn as usual it would leave no trace, so the black pixel on the
        // left can only come from the inversion. The pixel on the right lies outside the shape and
        // must stay white.
        control.setProperty(ObjectProperty::FillColor, QColor(255, 255, 255));
        control.setProperty(ObjectProperty::DrawMode, 6);
        QTemporaryDir dir;
        QVERIFY(control.exportPicture(dir.filePath("omgekeerd.bmp"), PictureFormat::Bmp));
        const QImage image(dir.filePath("omgekeerd.bmp"));
        QCOMPARE(image.pixelColor(250, 295), QColor(0, 0, 0));
        QCOMPARE(image.pixelColor(750, 295), QColor(255, 255, 255));
    }

    void picturesFromMemory()
    {
        DrawingControl control;
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::green);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        QVERIFY(control.loadPictureData(png));
        QCOMPARE(*control.objectKind(), ObjectKind::Picture);
        // A picture of 40 by 20 pixels is placed at the origin at ten units to the pixel, hence
        // 400 by 200.
        QCOMPARE(control.objectBounds(), QRectF(0, 0, 400, 200));
        QString error;
        // Text that is no picture, such as an error page or a drawing page, must be refused
        // without leaving an empty object behind; the count below checks that.
        QVERIFY(!control.loadPictureData("<html>not found</html>", &error));
        QVERIFY(!control.loadPictureData(QByteArray("{\"format\":1}"), &error));
        QCOMPARE(control.objectCount(), 1);
        // The allocation limit is one setting for the whole process, not per reader, so the
        // control's value also holds for image reading elsewhere in the program.
        QCOMPARE(QImageReader::allocationLimit(), DrawingControl::kPictureAllocationLimitMb);
    }

    // The grid is drawn while editing only: the schematics show the pages without it.
    void gridShowsInEditModeOnly()
    {
        Shown shown;
        DrawingControl& control = shown.control;
        PageSettings settings = control.settings();
        settings.gridShown = true;
        settings.gridWidth = 100;
        settings.gridHeight = 100;
        control.setSettings(settings);
        // Counts the pixels that are not white along row 100. A step of 100 units is 10 pixels, so
        // that row lies on the grid, and the page has no objects that could colour it.
        auto gridDots = [&] {
            const QImage image = control.viewport()->grab().toImage();
            int dots = 0;
            for (int x = 1; x < 300; ++x) {
                if (image.pixelColor(x, 100) != QColor(Qt::white))
                    ++dots;
            }
            return dots;
        };
        QVERIFY(gridDots() > 0);
        control.setTool(EditTool::Show);
        QCOMPARE(gridDots(), 0);
    }
};

// Supplies main() with an application object, which widgets and the clipboard need. The moc file
// is included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestDrawingEditing)
#include "tst_drawingediting.moc"
