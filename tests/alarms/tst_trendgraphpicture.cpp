// The trend graph's picture of many more values than pixels: the PNG the operator exports is
// the picture drawn through every stored value, up to anti-aliasing within one pixel.
#include "TrendGraphFixture.h"

#include "alarms/Grafiek.h"
#include "alarms/TrendGraph.h"
#include "datastore/DatabaseFixture.h"
#include "platform/FileDialog.h"
#include "shell/CMainFrame.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cmath>

// Draws a graph's picture through every point, as the comparison needs it.
struct TrendGraphProbe
{
    static QImage EveryPoint(TrendGraph& graph, const QSize& size)
    {
        graph.m_everyPoint = true;
        const QImage picture = graph.Picture(size);
        graph.m_everyPoint = false;
        return picture;
    }
};

namespace {

const QDateTime kStart(QDate(2026, 3, 4), QTime(0, 0));
constexpr unsigned kExportPng = 32918;
constexpr int kSeries = 3;

enum class Shape
{
    Noise,
    Sawtooth,
    Spikes
};

float valueAt(Shape shape, int series, int i)
{
    switch (shape) {
    case Shape::Noise:
        return float((i * 7919 + series * 104729) % 1000) * 0.1f;
    case Shape::Sawtooth:
        return float((i + 13 * series) % 37);
    case Shape::Spikes:
        return i % 997 == series ? 500.0f : 20.0f + float(series);
    }
    return 0;
}

// Whether colour c is p, q or a blend of the two, as anti-aliasing mixes the colours of
// neighbouring pixels.
bool blendOf(QRgb c, QRgb p, QRgb q)
{
    const double d[3] = {double(qRed(q) - qRed(p)), double(qGreen(q) - qGreen(p)), double(qBlue(q) - qBlue(p))};
    const double e[3] = {double(qRed(c) - qRed(p)), double(qGreen(c) - qGreen(p)), double(qBlue(c) - qBlue(p))};
    const double length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double t = length > 0 ? std::clamp((e[0] * d[0] + e[1] * d[1] + e[2] * d[2]) / length, 0.0, 1.0) : 0.0;
    double distance = 0;
    for (int i = 0; i < 3; ++i)
        distance += (e[i] - t * d[i]) * (e[i] - t * d[i]);
    return distance <= 24.0 * 24.0;
}

// A pixel of a line: the lines have strong colours; background, grid, axes and text are grey.
bool lineColour(QRgb c)
{
    return QColor(c).hsvSaturation() > 30;
}

// The pixels of picture a that picture b has nowhere within one pixel of them: a pixel of a
// line where b has no line, or another pixel where b has neither its colour nor a blend of
// the colours there. How strongly a line's edge pixels are covered is anti-aliasing, not a
// difference: the chart draws a line segment by segment, and many short segments overlap.
int farPixels(const QImage& a, const QImage& b)
{
    int far = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb colour = a.pixel(x, y);
            if (colour == b.pixel(x, y))
                continue;
            QList<QRgb> around;
            for (int v = std::max(0, y - 1); v <= std::min(b.height() - 1, y + 1); ++v)
                for (int u = std::max(0, x - 1); u <= std::min(b.width() - 1, x + 1); ++u)
                    around << b.pixel(u, v);
            bool found = false;
            if (lineColour(colour))
                found = std::any_of(around.begin(), around.end(), lineColour);
            for (qsizetype i = 0; i < around.size() && !found; ++i)
                for (qsizetype j = i; j < around.size() && !found; ++j)
                    found = blendOf(colour, around[i], around[j]);
            far += found ? 0 : 1;
        }
    }
    return far;
}

} // namespace

class TestTrendGraphPicture : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

private Q_SLOTS:
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }
    void pngIsTheFullDrawing_data();
    void pngIsTheFullDrawing();
};

void TestTrendGraphPicture::pngIsTheFullDrawing_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("stamps");
    QTest::newRow("noise, 20000 a series") << int(Shape::Noise) << 20000;
    QTest::newRow("sawtooth, 20000 a series") << int(Shape::Sawtooth) << 20000;
    QTest::newRow("rare spikes, 20000 a series") << int(Shape::Spikes) << 20000;
    QTest::newRow("noise, fewer than the pixels") << int(Shape::Noise) << 300;
}

void TestTrendGraphPicture::pngIsTheFullDrawing()
{
    QFETCH(int, shape);
    QFETCH(int, stamps);
    std::shared_ptr<datastore::DataSource> db = m_databases.fresh(DatabaseFixture::kSqlite);
    QVERIFY2(db, qPrintable(m_databases.error()));
    TrendGraphFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    QStringList functions;
    QList<TrendGraphFixture::Plot> plots;
    for (int k = 1; k <= kSeries; ++k)
        functions << QString::asprintf("01KL:00:%02d", k);
    for (int i = 0; i < stamps; ++i)
        for (int k = 0; k < kSeries; ++k)
            plots.append({1, functions[k].mid(2), kStart.addSecs(20 * i), valueAt(Shape(shape), k, i)});
    QVERIFY(f.addPlots(12, plots));
    Grafiek* view = f.open(12, "Zwembad", functions, kStart, kStart.addSecs(20 * stamps));
    QVERIFY(view);
    QCOMPARE(view->graph()->Points(1).size(), stamps);

    const QString path = QDir(f.folder()).filePath("grafiek.png");
    platform::FileDialogScript dialogs({path});
    QVERIFY(f.frame()->RouteCommand(kExportPng));
    QImage exported(path);
    QCOMPARE(exported.size(), QSize(900, 500));
    exported = exported.convertToFormat(QImage::Format_RGB32);
    const QImage full = TrendGraphProbe::EveryPoint(*view->graph(), QSize(900, 500)).convertToFormat(QImage::Format_RGB32);
    // At most a pixel a line may differ in more than its edge: where a line ends, the hundreds
    // of overlapping short segments of the full drawing cover its last pixel more strongly.
    QVERIFY2(farPixels(exported, full) <= kSeries, qPrintable(QString::number(farPixels(exported, full))));
    QVERIFY2(farPixels(full, exported) <= kSeries, qPrintable(QString::number(farPixels(full, exported))));
}

QTEST_MAIN(TestTrendGraphPicture)
#include "tst_trendgraphpicture.moc"
