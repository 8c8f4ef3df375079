// The drawing control at the sizes of real pages and beyond: load and save a 1,000-object page
// (target under 100 ms each), draw a 300-object page (under 20 ms), and count the repaints
// that live writes of unchanged values ask for (target 0), as the schematic refresh makes them.
//
//   bench_drawing            (offscreen unless QT_QPA_PLATFORM says otherwise)
//
// Exits with 1 when an unchanged live write asked for a repaint.

#include "drawing/DrawingControl.h"
#include "drawing/PageFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRuns = 10;

// Text value fields with tags and a named field, and a figure beside each, as a subgroup page
// holds them.
void fill(DrawingControl& control, int objects)
{
    const QString tag = QStringLiteral(
        "00:  V02.30.00\r\n01: 00\r\n02: 00\r\n03: 01\r\n04: Aanvoer\r\n05: -25,105\r\n"
        "06: ??ZO:??:01\r\n");
    for (int i = 0; i < objects; ++i) {
        const double x = 100 + (i % 25) * 390;
        const double y = 100 + (i / 25 % 40) * 140;
        if (i % 2 == 0) {
            control.createObject(ObjectKind::Text, x, y, x + 380, y + 130);
            control.setTag(tag);
            control.setText(QStringLiteral("Aanvoer %1").arg(i));
            control.setField(QStringLiteral("Waarde"), QStringLiteral("21.5"));
        } else {
            control.createObject(ObjectKind::Ellipse, x, y, x + 380, y + 130);
            control.setProperty(ObjectProperty::FillStyle, kFillSolid);
            control.setProperty(ObjectProperty::FillColor, QColor(200, 40, 40));
        }
    }
}

template <typename Work> double bestMilliseconds(Work&& work)
{
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Groot.mdp"));

    DrawingControl large;
    fill(large, 1000);
    const double save = bestMilliseconds([&] { large.save(path); });
    DrawingControl loaded;
    const double load = bestMilliseconds([&] { loaded.load(path); });
    std::printf("save 1000 objects: %.1f ms (target 100), %lld bytes\n", save,
                static_cast<long long>(QFileInfo(path).size()));
    std::printf("load 1000 objects: %.1f ms (target 100)\n", load);

    DrawingControl page;
    fill(page, 300);
    QImage image(page.pixelSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    const double draw = bestMilliseconds([&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        page.print(painter, image.rect());
    });
    std::printf("draw 300 objects: %.1f ms (target 20)\n", draw);

    // One pass of the refresh over the page with the values it showed already.
    page.show();
    QCoreApplication::processEvents();
    for (int id = page.firstObject(); id != kNoObject; id = page.nextObject()) {
        page.setField(QStringLiteral("Waarde"), QStringLiteral("21.5"), Write::Live);
        page.setText(page.text(), Write::Live);
    }
    const int before = page.repaintRequests();
    for (int id = page.firstObject(); id != kNoObject; id = page.nextObject()) {
        page.setField(QStringLiteral("Waarde"), QStringLiteral("21.5"), Write::Live);
        page.setText(page.text(), Write::Live);
        page.setProperty(ObjectProperty::Visible, true, Write::Live);
    }
    const int repaints = page.repaintRequests() - before;
    std::printf("repaints by unchanged live writes over 300 objects: %d (target 0)\n", repaints);
    return repaints == 0 ? 0 : 1;
}
