// What Vexdraw saves opens again as it was: places at the edge of the coordinates after edits
// that reach past it, groups with ids of their own, and texts typed on several lines, which
// are painted on those lines on the screen and in an exported picture.
#include "EditorFixture.h"
#include "support/RealInput.h"

#include "drawing/DrawingControl.h"
#include "drawing/PageFile.h"
#include "editor/CObjProp.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSet>
#include <QtTest>

using namespace vexdraw;

namespace {

constexpr unsigned kSelectMode = 861;

QPoint at(DrawingControl& control, double x, double y)
{
    return control.mapFromScene(QPointF(x, y));
}

// Every id of the page file, groups' children included, in the file's order.
QList<int> idsInFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<int> ids;
    std::function<void(const QJsonArray&)> walk = [&](const QJsonArray& objects) {
        for (const QJsonValue& value : objects) {
            ids.append(value.toObject().value("id").toInt());
            walk(value.toObject().value("children").toArray());
        }
    };
    walk(QJsonDocument::fromJson(file.readAll()).object().value("objects").toArray());
    return ids;
}

// Opens the file as a person does, with Ctrl+O; the new window's control.
DrawingControl* openWithKeys(Drawing& d, const QString& path)
{
    const int before = d.run.documents().size();
    platform::FileDialogScript dialogs({path});
    if (!realinput::type(d.control, Qt::Key_O, Qt::ControlModifier) || d.run.documents().size() != before + 1)
        return nullptr;
    return d.run.active()->control();
}

bool saveWithKeys(Drawing& d, const QString& path)
{
    platform::FileDialogScript dialogs({path});
    return realinput::type(d.control, Qt::Key_S, Qt::ControlModifier) && QFile::exists(path);
}

// The rows of the picture, inside the columns given, that hold ink (a dark pixel), as runs:
// each run's first and last row.
QList<QPair<int, int>> inkRuns(const QImage& image, const QRect& area)
{
    QList<QPair<int, int>> runs;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        bool ink = false;
        for (int x = inside.left(); x <= inside.right() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 100;
        if (!ink)
            continue;
        if (!runs.isEmpty() && runs.last().second == y - 1)
            runs.last().second = y;
        else
            runs.append({y, y});
    }
    return runs;
}

} // namespace

class TestVexdrawPages : public QObject
{
    Q_OBJECT

private slots:
    // A side of the rectangle is set near the edge of the coordinates (1e9 either way) in the
    // object dialog, then the arrow key pushes it on three times: it stops at the edge, the
    // drawing is saved with Ctrl+S and opens again with Ctrl+O as it was.
    void placesAtTheEdgeOpenAgain_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("key");
        QTest::addColumn<QRectF>("expected");
        // The rectangle stands at 1000..2000 both ways; an arrow key moves it 10 units.
        QTest::newRow("right side") << "1015" << 999999999 << int(Qt::Key_Right)
                                    << QRectF(QPointF(1001, 1000), QPointF(1e9, 2000));
        QTest::newRow("left side") << "1014" << -999999995 << int(Qt::Key_Left)
                                   << QRectF(QPointF(-1e9, 1000), QPointF(1995, 2000));
        QTest::newRow("bottom side") << "1017" << 999999999 << int(Qt::Key_Down)
                                     << QRectF(QPointF(1000, 1001), QPointF(2000, 1e9));
        QTest::newRow("top side") << "1016" << -999999999 << int(Qt::Key_Up)
                                  << QRectF(QPointF(1000, -1e9), QPointF(2000, 1999));
        QTest::newRow("typed one past the edge") << "1015" << 1000000001 << int(Qt::Key_Right)
                                                 << QRectF(QPointF(1000, 1000), QPointF(1e9, 2000));
    }

    void placesAtTheEdgeOpenAgain()
    {
        QFETCH(QString, box);
        QFETCH(int, value);
        QFETCH(int, key);
        QFETCH(QRectF, expected);
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        const int rect = d.add(ObjectKind::Rectangle, 1000, 1000, 2000, 2000);
        QVERIFY(realinput::activate(d.run.frame()));
        QVERIFY(d.run.command(kSelectMode));
        realinput::click(c.viewport(), at(c, 1500, 1500));
        QCOMPARE(c.selection(), QList<int>{rect});

        NextDialog<CObjProp> properties([&](CObjProp& dialog) {
            dialog.findChild<QLineEdit*>(box)->setText(QString::number(value));
            NextDialog<CObjProp>::ok(dialog);
        });
        QVERIFY(realinput::type(&c, Qt::Key_K, Qt::ControlModifier));
        QTRY_COMPARE(properties.seen, 1);
        for (int i = 0; i < 3; ++i)
            QVERIFY(realinput::type(&c, Qt::Key(key)));
        c.setCurrentObject(rect);
        QCOMPARE(c.objectBounds(), expected);

        // Undone and done again, the place is the same.
        QVERIFY(realinput::type(&c, Qt::Key_Z, Qt::ControlModifier));
        QVERIFY(realinput::type(&c, Qt::Key_Y, Qt::ControlModifier));
        c.setCurrentObject(rect);
        QCOMPARE(c.objectBounds(), expected);

        const QString path = d.run.path(QStringLiteral("ver.mdp"));
        platform::MessageBoxScript boxes;
        QVERIFY(saveWithKeys(d, path));
        DrawingControl* opened = openWithKeys(d, path);
        QVERIFY(opened);
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(opened->setCurrentObject(rect));
        QCOMPARE(opened->objectBounds(), expected);
    }

    // Ctrl+G on two of three objects: the group takes an id none of them has, the file holds
    // every id once, and opening it gives back the same ids.
    void groupsKeepTheirIds()
    {
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        const int a = d.add(ObjectKind::Rectangle, 1000, 1000, 2000, 2000);
        const int b = d.add(ObjectKind::Ellipse, 3000, 1000, 4000, 2000);
        const int other = d.add(ObjectKind::Rectangle, 5000, 1000, 6000, 2000);
        QVERIFY(realinput::activate(d.run.frame()));
        QVERIFY(d.run.command(kSelectMode));
        realinput::click(c.viewport(), at(c, 1500, 1500));
        realinput::click(c.viewport(), at(c, 3500, 1500), Qt::LeftButton, Qt::ShiftModifier);
        QVERIFY(realinput::type(&c, Qt::Key_G, Qt::ControlModifier));
        QList<int> order = d.order();
        QCOMPARE(order.size(), 2);
        order.removeAll(other);
        const int group = order.value(0);
        QVERIFY(!QSet<int>({a, b, other}).contains(group));
        QVERIFY(group >= kFirstObjectId);

        const QString path = d.run.path(QStringLiteral("groep.mdp"));
        QVERIFY(saveWithKeys(d, path));
        const QList<int> ids = idsInFile(path);
        QCOMPARE(QSet<int>(ids.begin(), ids.end()), QSet<int>({a, b, other, group}));
        QCOMPARE(ids.size(), 4);
        const QByteArray saved = pageNow(c);

        DrawingControl* opened = openWithKeys(d, path);
        QVERIFY(opened);
        QCOMPARE(pageNow(*opened), saved);
        QVERIFY(opened->page().find(group));
        QCOMPARE(opened->page().find(a)->parent(), opened->page().find(group));
        QCOMPARE(opened->page().find(b)->parent(), opened->page().find(group));
    }

    // "Hallo", Ctrl+Enter, "wereld" typed into a text object: two lines of ink in the object,
    // the first at its top, on the screen and in a PNG made of the drawing.
    void typedLinesArePaintedAsLines()
    {
        Drawing d;
        QVERIFY(d.start());
        DrawingControl& c = *d.control;
        const int text = d.add(ObjectKind::Text, 1000, 1000, 6000, 4000);
        c.setCurrentObject(text);
        c.setProperty(ObjectProperty::FontSize, 20.0);
        QVERIFY(realinput::activate(d.run.frame()));
        QVERIFY(d.run.command(kSelectMode));
        QTest::mouseDClick(c.viewport(), Qt::LeftButton, {}, at(c, 3500, 2500));
        QTRY_VERIFY(c.isEditingText());
        QWidget* box = c.textEditBox();
        QTest::keyClicks(box, QStringLiteral("Hallo"));
        QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("wereld"));
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(!c.isEditingText());
        c.setCurrentObject(text);
        QCOMPARE(c.text(), QStringLiteral("Hallo\nwereld"));
        c.setSelection({});

        const QRect onScreen = c.mapFromScene(QRectF(1000, 1000, 5000, 3000)).boundingRect();
        const QImage screen = c.viewport()->grab().toImage();
        const auto screenRuns = inkRuns(screen, onScreen);
        QVERIFY2(screenRuns.size() == 2, qPrintable(QString::number(screenRuns.size())));
        QVERIFY(screenRuns[1].first > screenRuns[0].second);
        // The first line at the top of the box, where the edit box had it.
        QVERIFY(screenRuns[0].first < onScreen.top() + onScreen.height() / 4);

        const QString png = d.run.path(QStringLiteral("tekst.png"));
        QVERIFY(d.doc->DoSave(png));
        const QImage exported(png);
        QVERIFY(!exported.isNull());
        // A new drawing has 10 units a pixel.
        const QRect inPicture(100, 100, 500, 300);
        const auto pictureRuns = inkRuns(exported, inPicture);
        QVERIFY2(pictureRuns.size() == 2, qPrintable(QString::number(pictureRuns.size())));
        QVERIFY(pictureRuns[1].first > pictureRuns[0].second);
        QVERIFY(pictureRuns[0].first < inPicture.top() + inPicture.height() / 4);
    }
};

QTEST_MAIN(TestVexdrawPages)
#include "tst_vexdrawpages.moc"
