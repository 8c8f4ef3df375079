// Undo and redo of a photo page and the bound of the history, through the editor's keys and
// commands: every step gives the page back byte for byte.
#include "EditorFixture.h"
#include "drawing/DrawingControl.h"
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
        addSampleObjects(page, 200, 4500);
        const QString path = run.path(QStringLiteral("foto.mdp"));
        QVERIFY(PageFile::Write(path, page));

        DrawingControl* c = openForEditing(run, path);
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
        // Ctrl+Z and Ctrl+Y to the window, as the operator presses them.
        run.frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(run.frame()));
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(run.frame(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(pageNow(*c) == before);
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(run.frame(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(pageNow(*c) == after);
        // Undo and redo gave back the same picture, not a copy of it.
        QCOMPARE(c->page().objects().front()->picture().cacheKey(), picture);
    }

    // Arrow moves kept as moves, a move that moving back would not give exactly (a fraction),
    // and a cut between them: undo and redo walk the same pages back and forth.
    void movesAndOtherEditsComeBackExactly()
    {
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        const int a = d.add(ObjectKind::Rectangle, 100, 100, 900, 900);
        const int b = d.add(ObjectKind::Polyline, 2000, 100, 2900, 900);
        const int fraction = d.add(ObjectKind::Ellipse, 0.1, 1000.3, 900.7, 1900.9);
        const int cut = d.add(ObjectKind::Star, 6000, 100, 6900, 900);
        d.run.frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.run.frame()));
        c.setFocus();
        QList<QByteArray> pages{pageNow(c)};
        const int drawn = c.undoStack()->count();
        const auto keys = [&](QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers, int times) {
            for (int i = 0; i < times; ++i) {
                QTest::keyClick(target, key, modifiers);
                pages.append(pageNow(c));
            }
        };
        c.setSelection({a, b});
        keys(&c, Qt::Key_Right, {}, 3);
        keys(&c, Qt::Key_Down, {}, 1);
        c.setSelection({cut});
        keys(d.run.frame(), Qt::Key_X, Qt::ControlModifier, 1);
        c.setSelection({fraction, b});
        keys(&c, Qt::Key_Left, {}, 2);
        c.setSelection({a});
        keys(&c, Qt::Key_Up, {}, 1);
        QCOMPARE(c.objectCount(), 3);
        QCOMPARE(c.undoStack()->count() - drawn, pages.size() - 1);
        for (int i = 1; i < pages.size(); ++i)
            QVERIFY2(pages[i] != pages[i - 1], qPrintable(QString::number(i)));
        for (int i = pages.size() - 2; i >= 0; --i) {
            QTest::keyClick(d.run.frame(), Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(pageNow(c) == pages[i], qPrintable(QString::number(i)));
        }
        QCOMPARE(c.objectCount(), 4);
        for (int i = 1; i < pages.size(); ++i) {
            QTest::keyClick(d.run.frame(), Qt::Key_Y, Qt::ControlModifier);
            QVERIFY2(pageNow(c) == pages[i], qPrintable(QString::number(i)));
        }
        // Undone half way, a new edit drops the rest and is undone to where it started.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(d.run.frame(), Qt::Key_Z, Qt::ControlModifier);
        const QByteArray halfWay = pageNow(c);
        QCOMPARE(halfWay, pages[pages.size() - 5]);
        c.setSelection({a});
        QTest::keyClick(&c, Qt::Key_Right);
        QTest::keyClick(d.run.frame(), Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(d.run.frame(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(d.run.frame(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(pageNow(c), halfWay);
    }

    void theHistoryHasItsBound()
    {
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        const int rect = d.add(ObjectKind::Rectangle, 100, 100, 900, 900);
        c.setSelection({rect});
        c.setFocus();
        // The history holds 200 steps.
        constexpr int kSteps = 200;
        for (int i = 0; i < kSteps + 20; ++i)
            QTest::keyClick(&c, Qt::Key_Right);
        QCOMPARE(c.undoStack()->count(), kSteps);
        int undone = 0;
        while (c.undoStack()->canUndo() && d.run.command(CPlanyxDoc::ID_EDIT_UNDO))
            ++undone;
        QCOMPARE(undone, kSteps);
        // The oldest steps went: the rectangle is still there, moved by those.
        c.setCurrentObject(rect);
        QCOMPARE(c.objectBounds().left(), 100.0 + 20 * 10);
    }
};

QTEST_MAIN(TestDrawingUndo)
#include "tst_drawingundo.moc"
