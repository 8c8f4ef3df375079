// Lines drawn into an image in strips on several threads: every pixel as one painter draws it,
// the columns next to each strip's edges included.
#include "alarms/LineStrips.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

// Builds reproducible runs of line segments, draws them once through LineStrips into an image and
// once into a pixmap, and demands that the two pictures agree in every pixel. Each data row picks
// smoothing, device pixel ratio, the transforms for the clip and for the lines, a segment shape
// and a pen width. The segments are laid out in the units of the drawing transform, so that they
// cover the clip whatever the transforms are. Both drawings go through the same helper, which
// leaves the paint device as the only difference.
Q_DECLARE_METATYPE(QTransform)

namespace {

constexpr int kRuns = 30;
constexpr int kSegments = 400;
const QSize kSize(982, 601);

enum class Shape
{
    Walk,         // left to right, as a trend line
    BackAndForth, // anywhere
    StripEdges,   // vertical lines on the columns where strips meet
};

// Runs of segments over the area, in the painter's units.
std::vector<QList<QLineF>> segmentsOf(Shape shape, const QRectF& area)
{
    // The fixed seed gives the same segments on each run, so a reported pixel can be found again.
    QRandomGenerator random(7);
    std::vector<QList<QLineF>> runs(kRuns);
    for (int k = 0; k < kRuns; ++k) {
        // Starts three units left of the area, with the runs spread down its height: run 15 of 30
        // starts halfway.
        QPointF from(area.left() - 3, area.top() + area.height() * k / kRuns);
        for (int i = 1; i <= kSegments; ++i) {
            QPointF to;
            if (shape == Shape::BackAndForth) {
                to = QPointF(area.left() + random.bounded(area.width()), area.top() + random.bounded(area.height()));
            } else {
                // Each step moves y by up to 20 either way, and the clamp lets it go only 5 beyond
                // the area, so that lines cross the clip's edges without wandering off.
                const double y = std::clamp(from.y() + random.bounded(40.0) - 20, area.top() - 5, area.bottom() + 5);
                // x grows evenly and ends three units right of the area at i = 400. It never
                // falls, which is what lets the caller pass these runs as ascending.
                to = QPointF(area.left() - 3 + (area.width() + 6) * i / kSegments, y);
                // Odd steps keep x and even ones catch up: step 1 is vertical, step 2 goes on to
                // 2/400 of the width.
                if (shape == Shape::StripEdges && i % 2)
                    to.setX(from.x()); // a vertical step
            }
            runs[size_t(k)].append(QLineF(from, to));
            from = to;
        }
    }
    if (shape == Shape::StripEdges) {
        // An extra run with a pair of lines at each sixteenth of the image width: for s = 1 at
        // 60.875 and 61.375, for s = 2 at 122.25 and 122.75. The order keeps x rising, as the
        // ascending flag requires. These are image columns only because the rows with this shape
        // use ratio 1 and no transform.
        runs.emplace_back();
        for (int s = 1; s < 16; ++s) {
            const double x = kSize.width() * s / 16.0;
            runs.back().append(QLineF(x - 0.5, area.bottom(), x - 0.5, area.top()));
            runs.back().append(QLineF(x, area.top(), x, area.bottom()));
        }
    }
    return runs;
}

// Draws the runs on device as the graph's lines do: the clip at one transform, the lines at
// another.
void drawOn(QPaintDevice& device, bool smooth, const QTransform& clipAt, const QRectF& clip, const QTransform& drawAt,
            const std::vector<QList<QLineF>>& segments, double width, bool ascending)
{
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.setWorldTransform(clipAt);
    painter.setClipRect(clip);
    // The clip stays where it was set: the painter applied it under the earlier transform, and
    // changing the transform now moves only what is drawn afterwards.
    painter.setWorldTransform(drawAt);
    std::vector<LineStrips::Run> runs;
    for (size_t k = 0; k < segments.size(); ++k) {
        QPen pen(QColor::fromHsv(int(k) * 12, 255, 200), width);
        // The run holds a bare pointer into the caller's list, so segments must stay alive and
        // unchanged until Draw returns.
        runs.push_back({pen, segments[k].constData(), segments[k].size(), ascending});
    }
    LineStrips::Draw(painter, {clipAt, clip}, runs);
}

} // namespace

class TestLineStrips : public QObject
{
    Q_OBJECT

private slots:
    void likeOnePainter_data();
    void likeOnePainter();
};

void TestLineStrips::likeOnePainter_data()
{
    QTest::addColumn<bool>("smooth");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QTransform>("clipAt");
    QTest::addColumn<QTransform>("drawAt");
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("width");

    // The fractional offset puts the clip's edges and the lines between whole pixels.
    const QTransform plot = QTransform::fromTranslate(59.37, 20.61);
    const QTransform none;
    const auto walk = int(Shape::Walk);
    QTest::newRow("screen: at the device, sharp") << false << 1.0 << plot << none << walk << 1.5;
    QTest::newRow("picture: at the device, smooth") << true << 1.0 << plot << none << walk << 1.5;
    QTest::newRow("moved by the painter") << true << 1.0 << plot << plot << walk << 1.5;
    QTest::newRow("two device pixels a pixel") << true << 2.0 << plot << none << walk << 1.5;
    // The left factor applies first: the point (10, 10) is scaled to (17, 9) and then moved to
    // (76.37, 29.61).
    QTest::newRow("scaled") << false << 1.0 << plot << QTransform::fromScale(1.7, 0.9) * plot << walk << 1.5;
    QTest::newRow("wide pen") << true << 1.0 << plot << none << walk << 7.0;
    // A pen of width 0 is cosmetic: one device pixel wide under any transform.
    QTest::newRow("hairline") << true << 1.0 << plot << none << walk << 0.0;
    QTest::newRow("back and forth, sharp") << false << 1.0 << plot << none << int(Shape::BackAndForth) << 1.5;
    QTest::newRow("back and forth") << true << 1.0 << plot << none << int(Shape::BackAndForth) << 1.5;
    QTest::newRow("on the strips' edges, sharp") << false << 1.0 << none << none << int(Shape::StripEdges) << 1.5;
    QTest::newRow("on the strips' edges, smooth") << true << 1.0 << none << none << int(Shape::StripEdges) << 2.5;
}

void TestLineStrips::likeOnePainter()
{
    QFETCH(bool, smooth);
    QFETCH(double, ratio);
    QFETCH(QTransform, clipAt);
    QFETCH(QTransform, drawAt);
    QFETCH(int, shape);
    QFETCH(double, width);
    if (QThread::idealThreadCount() < 2)
        QSKIP("one processor: the lines are drawn by one painter");

    // At ratio 2 the painter sees 491 by 300.5 units on the same 982 by 601 pixels.
    const QSizeF logical = QSizeF(kSize) / ratio;
    const QRectF clip(-0.3, -0.7, logical.width() - 120.4, logical.height() - 80.9);
    // Takes the clip to device coordinates and back into the units the lines are drawn in, then
    // widens it by 4 so that lines run past the clip on every side. In the scaled row the clip's
    // width of 861.6 becomes about 506.8.
    const QRectF area = drawAt.inverted().mapRect(clipAt.mapRect(clip)).adjusted(-4, -4, 4, 4);
    const auto segments = segmentsOf(Shape(shape), area);
    const bool ascending = Shape(shape) != Shape::BackAndForth;

    // Strips: an image the painter draws into itself.
    QImage strips(kSize, QImage::Format_RGB32);
    strips.setDevicePixelRatio(ratio);
    strips.fill(Qt::white);
    drawOn(strips, smooth, clipAt, clip, drawAt, segments, width, ascending);
    // One painter: a pixmap, whose pixels the strips cannot reach.
    QPixmap one(kSize);
    one.setDevicePixelRatio(ratio);
    one.fill(Qt::white);
    drawOn(one, smooth, clipAt, clip, drawAt, segments, width, ascending);
    // Both pictures need the same format, or equal colours could compare unequal by their alpha
    // byte.
    const QImage reference = one.toImage().convertToFormat(QImage::Format_RGB32);

    int differ = 0;
    int worst = 0;
    QPoint first(-1, -1);
    int coloured = 0;
    for (int y = 0; y < kSize.height(); ++y)
        for (int x = 0; x < kSize.width(); ++x) {
            const QRgb a = strips.pixel(x, y);
            coloured += a != qRgb(255, 255, 255);
            const QRgb b = reference.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            // The increment sits behind the comparison, so it counts differing pixels only, and
            // the old value 0 singles out the first, in row order.
            if (a != b && differ++ == 0)
                first = QPoint(x, y);
        }
    // arg fills the lowest placeholder left, so the worst difference, passed last, lands in %4
    // although that stands second in the text.
    QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 pixels differ (by %4 at most), the first at %2, %3")
                                         .arg(differ)
                                         .arg(first.x())
                                         .arg(first.y()).arg(worst)));
    // Something was drawn: blank pictures are alike too.
    QVERIFY2(coloured > kSize.width() * 20, qPrintable(QString::number(coloured)));
}

QTEST_MAIN(TestLineStrips)
#include "tst_linestrips.moc"
