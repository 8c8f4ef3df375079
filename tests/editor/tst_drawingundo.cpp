// Undo and redo on large pages, through the editor's keys and commands: every step gives the
// page back byte for byte, whatever the page holds.
#include "EditorFixture.h"
#include "drawing/DrawingControl.h"
#include "drawing/DrawingLimits.h"
#include "drawing/PageFile.h"

#include <QGraphicsScene>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUndoStack>
#include <QtTest>

using namespace vexdraw;

namespace {

constexpr unsigned kEditMode = CPlanyxDoc::ID_EDIT_MODE_FIRST + 11;

// count objects of several kinds in rows, right of the page's left edge, with tags and texts.
void addObjects(DrawingPage& page, int count, double left)
{
    const ObjectKind kinds[] = {ObjectKind::Text, ObjectKind::Rectangle, ObjectKind::Ellipse, ObjectKind::Polyline,
                                ObjectKind::Link, ObjectKind::Bezier, ObjectKind::Star, ObjectKind::Pie};
    for (int i = 0; i < count; ++i) {
        const double x = left + (i % 40) * 120;
        const double y = 100 + (i / 40) * 110;
        const ObjectKind kind = kinds[i % 8];
        DrawingObject* object = page.find(page.create(kind, {x, y}, {x + 100, y + 90}));
        object->setTag(QStringLiteral("00:  V02.30.00\r\n04: Object %1\r\n").arg(i));
        if (kind == ObjectKind::Text)
            object->setText(QStringLiteral("Tekst %1").arg(i), Write::Saved);
        else
            object->setProperty(ObjectProperty::FillStyle, kFillSolid, Write::Saved);
    }
}

// A photo of width x height pixels as a JPEG file.
QByteArray photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

QByteArray pageNow(const DrawingControl& control)
{
    return PageFile::Serialize(control.page());
}

// Opens the page file in the editor: its drawing control, shown, in the edit mode.
DrawingControl* open(EditorRun& run, const QString& path)
{
    if (!run.start() || !run.app->OpenDocumentFile(path))
        return nullptr;
    DrawingControl* control = run.active()->control();
    run.command(kEditMode);
    control->setFocus();
    return control;
}

void clickAt(DrawingControl& control, double x, double y, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(control.viewport(), Qt::LeftButton, modifiers, control.mapFromScene(QPointF(x, y)));
}

} // namespace

class TestDrawingUndo : public QObject
{
    Q_OBJECT

private slots:
    void hundredMovesOfAPhotoComeBackByteForByte()
    {
        EditorRun run;
        const QString jpeg = run.path(QStringLiteral("foto.jpg"));
        {
            QFile file(jpeg);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(photo(2000, 2000));
        }
        // The photo at the top left, 200 objects beside it.
        DrawingControl loader;
        QVERIFY(loader.load(jpeg, LoadMode::Picture));
        DrawingPage page;
        page.add(loader.page().objects().front()->clone());
        page.find(page.objects().front()->id())->setBounds(QRectF(0, 0, 4000, 4000));
        addObjects(page, 200, 4500);
        const QString path = run.path(QStringLiteral("foto.mdp"));
        QVERIFY(PageFile::Write(path, page));

        DrawingControl* c = open(run, path);
        QVERIFY(c);
        QCOMPARE(c->objectCount(), 201);
        clickAt(*c, 2000, 2000);
        QCOMPARE(c->selection().size(), 1);
        const QByteArray before = pageNow(*c);
        const qint64 picture = c->page().objects().front()->picture().cacheKey();
        const int steps = 100;
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(c, Qt::Key_Right);
        c->currentFirstSelected();
        QCOMPARE(c->objectBounds().topLeft(), QPointF(steps * 10, 0));
        QCOMPARE(c->undoStack()->count(), steps);
        const QByteArray after = pageNow(*c);
        // The photo is stored as it came.
        const QJsonObject stored = QJsonDocument::fromJson(after).object().value("objects").toArray().first().toObject();
        QCOMPARE(QByteArray::fromBase64(stored.value("picture").toString().toLatin1()), photo(2000, 2000));
        for (int i = 0; i < steps; ++i)
            QVERIFY(run.command(CPlanyxDoc::ID_EDIT_UNDO));
        QVERIFY(pageNow(*c) == before);
        for (int i = 0; i < steps; ++i)
            QVERIFY(run.command(CPlanyxDoc::ID_EDIT_REDO));
        QVERIFY(pageNow(*c) == after);
        // Undo and redo gave back the same picture, not a copy of it.
        QCOMPARE(c->page().objects().front()->picture().cacheKey(), picture);
    }

    void undoOnAPageOf2000Objects_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("move three") << "move";
        QTest::newRow("cut three") << "cut";
        QTest::newRow("group three") << "group";
        QTest::newRow("fill all") << "fill";
    }

    void undoOnAPageOf2000Objects()
    {
        QFETCH(QString, edit);
        EditorRun run;
        DrawingPage page;
        addObjects(page, 2000, 100);
        const QString path = run.path(QStringLiteral("groot.mdp"));
        QVERIFY(PageFile::Write(path, page));
        DrawingControl* c = open(run, path);
        QVERIFY(c);
        QCOMPARE(c->objectCount(), 2000);
        const QByteArray before = pageNow(*c);
        // Three objects of the first row, picked with Shift.
        clickAt(*c, 150 + 120, 145);
        clickAt(*c, 150 + 240, 145, Qt::ShiftModifier);
        clickAt(*c, 150 + 360, 145, Qt::ShiftModifier);
        QCOMPARE(c->selection().size(), 3);
        QCOMPARE(pageNow(*c), before);
        if (edit == "move") {
            QTest::keyClick(c, Qt::Key_Down);
            QTest::keyClick(c, Qt::Key_Left);
        } else if (edit == "cut") {
            QVERIFY(run.command(CPlanyxView::ID_EDIT_CUT));
            QCOMPARE(c->objectCount(), 1997);
        } else if (edit == "group") {
            QVERIFY(run.command(CPlanyxDoc::ID_GROUP));
            QCOMPARE(c->objectCount(), 1998);
        } else {
            QVERIFY(run.command(CPlanyxDoc::ID_SELECT_ALL));
            QVERIFY(run.command(CPlanyxDoc::ID_FILL_STYLE_FIRST + 6));
        }
        const QByteArray after = pageNow(*c);
        QVERIFY(after != before);
        const int steps = c->undoStack()->count();
        QVERIFY(steps >= 1);
        QVERIFY(run.command(CPlanyxDoc::ID_EDIT_UNDO));
        if (steps == 2)
            QVERIFY(run.command(CPlanyxDoc::ID_EDIT_UNDO));
        QVERIFY(pageNow(*c) == before);
        QVERIFY(run.command(CPlanyxDoc::ID_EDIT_REDO));
        if (steps == 2)
            QVERIFY(run.command(CPlanyxDoc::ID_EDIT_REDO));
        QVERIFY(pageNow(*c) == after);
        // Every object has its item on the drawing again, and no more.
        QCOMPARE(c->scene()->items().size(), c->objectCount());
    }

    void theHistoryHasItsBound()
    {
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        const int rect = d.add(ObjectKind::Rectangle, 100, 100, 900, 900);
        c.setSelection({rect});
        c.setFocus();
        for (int i = 0; i < DrawingLimits::kUndoSteps + 20; ++i)
            QTest::keyClick(&c, Qt::Key_Right);
        QCOMPARE(c.undoStack()->count(), DrawingLimits::kUndoSteps);
        int undone = 0;
        while (c.undoStack()->canUndo() && d.run.command(CPlanyxDoc::ID_EDIT_UNDO))
            ++undone;
        QCOMPARE(undone, DrawingLimits::kUndoSteps);
        // The oldest steps went: the rectangle is still there, moved by those.
        c.setCurrentObject(rect);
        QCOMPARE(c.objectBounds().left(), 100.0 + 20 * 10);
    }
};

QTEST_MAIN(TestDrawingUndo)
#include "tst_drawingundo.moc"
