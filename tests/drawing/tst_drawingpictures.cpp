// The control's pictures that are no objects (background, fill patterns), the change of an
// object's kind, connector shapes, text placement, and the mouse and key reports.
#include "drawing/ConnectorShape.h"
#include "drawing/DrawingControl.h"
#include "drawing/DrawingObject.h"
#include "drawing/PageFile.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives the path of the saved picture, or an empty string when saving fails, so a caller never
// gets the name of a file that was not written. The format is passed on to the save and does not
// follow from the name's extension.
QString writeImage(const QTemporaryDir& dir, const QString& name, const QColor& colour, QSize size,
                   const char* format = "PNG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    return image.save(path, format) ? path : QString();
}

// Goes through the control's own PNG export instead of grabbing the widget, so the tests judge the
// exported page. PNG loses nothing, which lets colours be compared exactly. A failed export gives
// a null image, whose pixels have no valid colour, so the comparison after it fails. Each call
// overwrites the same file.
QImage shown(DrawingControl& control, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("shown.png"));
    return control.exportPicture(path, PictureFormat::Png) ? QImage(path) : QImage();
}

} // namespace

class TestDrawingPictures : public QObject
{
    Q_OBJECT

private slots:
    void backgroundPlacements_data()
    {
        // Points are pixels of the exported page, about 1000 x 590 of them, and the picture is 40
        // x 20. At the right bottom it covers x 960 to 999 and y 570 to 589, so (995, 585) lies in
        // it and (5, 5) does not. A point of (-1, -1) means there is nothing to check.
        QTest::addColumn<int>("placement");
        QTest::addColumn<QPoint>("inside");
        QTest::addColumn<QPoint>("outside");
        QTest::newRow("left top") << 0 << QPoint(5, 5) << QPoint(995, 585);
        QTest::newRow("left middle") << 1 << QPoint(5, 295) << QPoint(5, 5);
        QTest::newRow("left bottom") << 2 << QPoint(5, 585) << QPoint(5, 5);
        QTest::newRow("right top") << 3 << QPoint(995, 5) << QPoint(5, 5);
        QTest::newRow("right bottom") << 5 << QPoint(995, 585) << QPoint(5, 5);
        QTest::newRow("middle top") << 6 << QPoint(500, 5) << QPoint(5, 5);
        QTest::newRow("centred") << 7 << QPoint(500, 295) << QPoint(5, 5);
        QTest::newRow("middle bottom") << 8 << QPoint(500, 585) << QPoint(500, 5);
        // This placement and the tiled one are expected to reach the whole page, so there is no
        // point outside the picture to look at.
        QTest::newRow("whole") << 9 << QPoint(5, 5) << QPoint(-1, -1);
        QTest::newRow("tiled") << 10 << QPoint(995, 585) << QPoint(-1, -1);
        // The picture stays loaded but must not be drawn, so even the corner that most placements
        // leave free is checked for the plain page colour.
        QTest::newRow("none") << -1 << QPoint(-1, -1) << QPoint(5, 5);
    }
    void backgroundPlacements()
    {
        QFETCH(int, placement);
        QFETCH(QPoint, inside);
        QFETCH(QPoint, outside);
        QTemporaryDir dir;
        DrawingControl control;
        control.newPage();
        const QString picture = writeImage(dir, QStringLiteral("b.png"), QColor(0, 0, 200), {40, 20});
        QVERIFY(control.loadBackground(picture));
        // The settings carry the background picture with them, so they are read after the load.
        // Writing back a copy taken earlier would put the page back to having no picture.
        PageSettings settings = control.settings();
        settings.backgroundPlacement = placement;
        control.setSettings(settings);
        const QImage image = shown(control, dir);
        if (inside.x() >= 0)
            QCOMPARE(image.pixelColor(inside), QColor(0, 0, 200));
        // Where the picture does not reach, the page colour from the same settings must show.
        if (outside.x() >= 0)
            QCOMPARE(image.pixelColor(outside), settings.pictureColour);
        // Objects lie over it.
        control.createObject(ObjectKind::Rectangle, 0, 0, 10000, 5900);
        // No object is named here: the value must reach the rectangle just created, which the
        // yellow pixel below confirms. At ten units a pixel, 10000 x 5900 units cover the page, so
        // the middle pixel is yellow even where the centred, whole or tiled picture lies under it.
        control.setProperty(ObjectProperty::FillStyle, kFillSolid);
        control.setProperty(ObjectProperty::FillColor, QColor(255, 255, 0));
        QCOMPARE(shown(control, dir).pixelColor(500, 295), QColor(255, 255, 0));
    }

    // Saves one page with a background, a fill pattern and three properties that have little to do
    // with a rectangle, then reads it into a second control. Nothing can be left over from the
    // first control, so whatever the second one shows came from the file.
    void backgroundAndPatternInThePageFile()
    {
        QTemporaryDir dir;
        DrawingControl control;
        control.newPage();
        QVERIFY(control.loadBackground(writeImage(dir, QStringLiteral("b.png"), QColor(0, 90, 0), {3, 2})));
        PageSettings settings = control.settings();
        settings.backgroundPlacement = 10;
        settings.gradient = 3;
        control.setSettings(settings);
        const int id = control.createObject(ObjectKind::Rectangle, 100, 100, 900, 900);
        control.setSelection({id});
        // The pattern goes to the selection, which is why the object is selected first. The fill
        // style is not set anywhere in this test: loading the pattern has to switch it to
        // kFillPattern, as checked after reading.
        QVERIFY(control.loadFillPattern(ObjectTarget::Selection,
                                        writeImage(dir, QStringLiteral("p.bmp"), QColor(9, 8, 7), {4, 4}, "BMP")));
        control.setProperty(ObjectProperty::Resolution, 24);
        control.setProperty(ObjectProperty::FontWidth, 3.5);
        control.setProperty(ObjectProperty::VerticalAlignment, 2);
        const QString path = dir.filePath(QStringLiteral("page.mdp"));
        QVERIFY(control.save(path));

        DrawingControl read;
        QVERIFY(read.load(path));
        QCOMPARE(read.settings().backgroundPlacement, 10);
        QCOMPARE(read.settings().gradient, 3);
        QCOMPARE(read.settings().backgroundPicture.size(), QSize(3, 2));
        QCOMPARE(read.settings().backgroundPicture.pixelColor(1, 1), QColor(0, 90, 0));
        const DrawingObject* object = read.page().find(id);
        QVERIFY(object);
        QCOMPARE(object->pattern().size(), QSize(4, 4));
        QCOMPARE(object->property(ObjectProperty::FillStyle).toInt(), kFillPattern);
        QCOMPARE(object->property(ObjectProperty::Resolution).toInt(), 24);
        QCOMPARE(object->property(ObjectProperty::FontWidth).toDouble(), 3.5);
        QCOMPARE(object->property(ObjectProperty::VerticalAlignment).toInt(), 2);
        // Saved again, the same bytes.
        const QString again = dir.filePath(QStringLiteral("again.mdp"));
        // Equal bytes cover what the comparisons above do not name: reading must not add, lose or
        // reorder anything, and both pictures must come out encoded as before.
        QVERIFY(read.save(again));
        QFile a(path), b(again);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), b.readAll());
    }

    void refusedPictures()
    {
        QTemporaryDir dir;
        DrawingControl control;
        control.newPage();
        const QString bad = dir.filePath(QStringLiteral("bad.bmp"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text starts with the two letters that mark a BMP file, so the content looks like a
        // picture at first and fails only when the rest is decoded. This differs from the missing
        // file tried below.
        file.write("BMnot a picture");
        // Closing flushes the bytes to disk; before that the control could find an empty file.
        file.close();
        QString error;
        QVERIFY(!control.loadBackground(bad, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!control.loadFillPattern(ObjectTarget::SelectionOrDefaults, dir.filePath(QStringLiteral("none.bmp"))));
        QVERIFY(control.settings().backgroundPicture.isNull());
        // A refused load may change nothing, not even the modified flag. The pattern load above
        // aimed at the selection or the defaults, so neither of those may count as changed.
        QVERIFY(!control.isModified());
        // A page whose background is no picture is refused.
        const QString page = dir.filePath(QStringLiteral("page.mdp"));
        QVERIFY(control.save(page));
        QFile pageFile(page);
        QVERIFY(pageFile.open(QIODevice::ReadWrite));
        QByteArray bytes = pageFile.readAll();
        bytes.replace("\"page\":{", "\"page\":{\"backgroundPicture\":\"bm90IGEgcGljdHVyZQ==\",");
        bytes.replace("\"page\":{", "\"page\":{\"backgroundPicture\":\"bm90IGEgcGljdHVyZQ==\",");
        // The file is emptied before the write, so no tail of the old JSON can remain behind the
        // new text.
        pageFile.resize(0);
        pageFile.write(bytes);
        pageFile.close();
        DrawingControl read;
        QVERIFY(!read.load(page, LoadMode::Replace, &error));
        // The message must name the key at fault, so a refusal for some other reason does not
        // pass.
        QVERIFY2(error.contains(QStringLiteral("backgroundPicture")), qPrintable(error));
    }

    void patternDrawnAtPagePixels()
    {
        QTemporaryDir dir;
        DrawingControl control;
        control.newPage();
        // Two columns: red and blue, two pixels each.
        QImage pattern(4, 4, QImage::Format_RGB32);
        pattern.fill(Qt::red);
        for (int y = 0; y < 4; ++y)
            for (int x = 2; x < 4; ++x)
                pattern.setPixelColor(x, y, Qt::blue);
        const QString path = dir.filePath(QStringLiteral("p.png"));
        QVERIFY(pattern.save(path));
        const int id = control.createObject(ObjectKind::Rectangle, 0, 0, 2000, 2000);
        control.setSelection({id});
        QVERIFY(control.loadFillPattern(ObjectTarget::Selection, path));
        const QImage image = shown(control, dir);
        // The pattern repeats every four pixels, and 40 % 4 is 0 (red), 42 % 4 is 2 (blue), 44 % 4
        // is 0 (red again). Were the pattern scaled to the object or to page units, the colours
        // would not change at these pixels. The rectangle's 2000 units are 200 pixels, so all
        // three lie inside it.
        QCOMPARE(image.pixelColor(40, 50), QColor(Qt::red));
        QCOMPARE(image.pixelColor(42, 50), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(44, 50), QColor(Qt::red));
    }

    void objectKinds_data()
    {
        // A "from" of 0 stands for a group, which the test builds by grouping. "points" is the
        // number of points the object holds afterwards: 36 where a curve is turned into points, 0
        // for kinds that are held by their rectangle. It is not looked at where the change is
        // refused.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("done");
        QTest::addColumn<int>("points");
        QTest::newRow("ellipse to polygon") << 4 << 9 << true << 36;
        QTest::newRow("arc to polyline") << 5 << 8 << true << 36;
        QTest::newRow("triangle to polygon") << 30 << 9 << true << 3;
        QTest::newRow("rectangle to line") << 2 << 1 << true << 2;
        QTest::newRow("polygon to ellipse") << 9 << 4 << true << 0;
        QTest::newRow("rectangle to ellipse") << 2 << 4 << true << 0;
        QTest::newRow("group") << 0 << 2 << false << 0;
        QTest::newRow("into a picture") << 2 << 12 << false << 0;
        QTest::newRow("unknown kind") << 2 << 99 << false << 0;
    }
    void objectKinds()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, done);
        QFETCH(int, points);
        DrawingControl control;
        control.newPage();
        int id = kNoObject;
        if (from == 0) {
            // Together the two rectangles span (1000, 1000) to (3000, 2000), the same place as the
            // single object made in the other rows.
            const int a = control.createObject(ObjectKind::Rectangle, 1000, 1000, 2000, 2000);
            const int b = control.createObject(ObjectKind::Rectangle, 2000, 1500, 3000, 2000);
            control.setSelection({a, b});
            id = control.groupSelection();
        } else {
            id = control.createObject(ObjectKind(from), 1000, 1000, 3000, 2000);
        }
        control.setCurrentObject(id);
        const QRectF before = control.objectBounds();
        // Creating and grouping may have marked the page as modified. The flag is cleared so that
        // what it says below comes from setObjectKind alone: set after a change, still clear after
        // a refusal.
        control.setModified(false);
        QCOMPARE(control.setObjectKind(ObjectKind(to)), done);
        QCOMPARE(control.isModified(), done);
        // The object is looked up by its old id again, so a changed kind has to keep the id, and a
        // refused change has to leave the object as it was.
        control.setCurrentObject(id);
        QCOMPARE(int(*control.objectKind()), done ? to : from);
        if (!done)
            return;
        QCOMPARE(int(control.page().find(id)->points().size()), points);
        // An arc's points cover only its part of the ellipse.
        if (from == int(ObjectKind::Arc))
            return;
        const QRectF after = control.objectBounds();
        // The new shape must keep its place from 1000 to 3000 within one unit. The margin allows
        // for rounding when a curve's ends are computed as points.
        QVERIFY(after.width() > 0 && std::abs(after.left() - before.left()) < 1 &&
                std::abs(after.right() - before.right()) < 1);
    }

    void connectorShapesDiffer()
    {
        QList<QImage> images;
        // Each shape is drawn the same way and compared with all the earlier ones, so a shape
        // number that falls through to another's drawing is found and named in the message.
        for (int shape = 0; shape < kConnectorShapeCount; ++shape) {
            QImage image(40, 40, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setPen(QPen(Qt::black, 1));
            DrawConnectorShape(painter, Connector{shape, 16, 16, 0, Qt::black}, QPointF(0, 20), QPointF(36, 20), 1.0);
            painter.end();
            QVERIFY2(!images.contains(image), qPrintable(QString::number(shape)));
            images.append(image);
        }
        // Filled only with the flag (or the filled arrow); inverted points back.
        auto draw = [](int shape, int flags) {
            QImage image(40, 40, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            DrawConnectorShape(painter, Connector{shape, 16, 16, flags, Qt::black}, QPointF(0, 20), QPointF(36, 20), 1.0);
            return image;
        };
        // The line ends at x = 36 and the shape measures 16, so (28, 20) is on its axis, halfway
        // in. White there without the flag also shows that the line itself is not drawn through
        // the shape.
        QCOMPARE(draw(1, 0).pixelColor(28, 20), QColor(Qt::white));
        QCOMPARE(draw(1, kConnectorFilled).pixelColor(28, 20), QColor(Qt::black));
        QCOMPARE(draw(7, 0).pixelColor(30, 20), QColor(Qt::black));
        QVERIFY(draw(7, kConnectorInverted) != draw(7, 0));
        QVERIFY(draw(7, kConnectorShort) != draw(7, 0));
        // A shape number that does not exist must draw just what shape 0 draws.
        QCOMPARE(draw(99, 0), draw(0, 0));
    }

    void verticalAlignment()
    {
        QTemporaryDir dir;
        DrawingControl control;
        control.newPage();
        control.createObject(ObjectKind::Text, 0, 0, 10000, 5900);
        control.setText(QStringLiteral("MMMM"));
        control.setProperty(ObjectProperty::FontSize, 20.0);
        // Finds the topmost row with a dark pixel in the left 200 columns. The break leaves only
        // the inner loop; the outer one stops because first is no longer negative. The result
        // stays -1 when nothing dark is found.
        auto rowsWithInk = [&] {
            const QImage image = shown(control, dir);
            int first = -1;
            for (int y = 0; y < image.height() && first < 0; ++y)
                for (int x = 0; x < 200; ++x)
                    if (qGray(image.pixel(x, y)) < 128) {
                        first = y;
                        break;
                    }
            return first;
        };
        // Measured before any alignment is set, so this also fixes the default: it has to lie
        // between the values 0 (top) and 2 (bottom).
        const int middle = rowsWithInk();
        control.setProperty(ObjectProperty::VerticalAlignment, 0);
        const int top = rowsWithInk();
        control.setProperty(ObjectProperty::VerticalAlignment, 2);
        const int bottom = rowsWithInk();
        QVERIFY2(top < middle && middle < bottom, qPrintable(QStringLiteral("%1 %2 %3").arg(top).arg(middle).arg(bottom)));
        QVERIFY(top < 40);
        // The text box is as high as the page, 590 pixels, so text at the bottom must start below
        // row 500 and text at the top above row 40.
        QVERIFY(bottom > 500);
    }

    void mouseAndKeyReports()
    {
        DrawingControl control;
        control.newPage();
        control.resize(1100, 700);
        control.show();
        QSignalSpy moved(&control, &DrawingControl::mouseMoved);
        QSignalSpy released(&control, &DrawingControl::mouseReleased);
        QSignalSpy keys(&control, &DrawingControl::keyPressed);
        // The scene is measured in logical units, ten to a page pixel, so this point must be
        // reported as pixel (200, 100), however the view is scrolled or laid out.
        const QPoint at = control.mapFromScene(QPointF(2000, 1000));
        // The reports must come with every one of these tools, whether the tool itself does
        // something with the mouse or not.
        for (EditTool tool : {EditTool::Show, EditTool::Select, EditTool::Rectangle}) {
            control.setTool(tool);
            // Cleared after the tool is set, so each pass counts only its own events.
            moved.clear();
            released.clear();
            // Built by hand because QTest::mouseMove takes no modifiers, and the Alt key has to
            // arrive in the report.
            QMouseEvent move(QEvent::MouseMove, at, control.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::AltModifier);
            QApplication::sendEvent(control.viewport(), &move);
            QCOMPARE(moved.size(), 1);
            QCOMPARE(moved.front().at(2).toInt(), 200);
            QCOMPARE(moved.front().at(3).toInt(), 100);
            QCOMPARE(moved.front().at(1).value<Qt::KeyboardModifiers>(), Qt::AltModifier);
            QTest::mousePress(control.viewport(), Qt::RightButton, {}, at);
            QTest::mouseRelease(control.viewport(), Qt::RightButton, {}, at);
            QCOMPARE(released.size(), 1);
            QCOMPARE(released.front().at(0).value<Qt::MouseButton>(), Qt::RightButton);
        }
        QTest::keyClick(&control, Qt::Key_Left);
        // A key click is a press and a release; one report means that only the press counts. The
        // rectangle tool from the last pass is still set here.
        QCOMPARE(keys.size(), 1);
        QCOMPARE(keys.front().at(0).toInt(), int(Qt::Key_Left));
    }
};

// The control is a widget, so the tests need the full application object that this macro makes.
QTEST_MAIN(TestDrawingPictures)
#include "tst_drawingpictures.moc"
