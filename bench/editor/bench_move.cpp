// A 1-pixel move on a page with a 2000 x 2000 photo and 2,000 objects, through the editor's
// arrow key: each step (the move, its undo step and the repaint) under 20 ms of the program's
// own time and under 1 MB of added memory, 100 steps measured; opening and saving that page
// each under 1 s.
//
//   bench_move            (offscreen unless QT_QPA_PLATFORM says otherwise)
//
// Exits with 1 when one of them missed its target.

#include "BenchFolder.h"
#include "LargePage.h"
#include "../ThreadCpuTime.h"
#include "drawing/DrawingControl.h"
#include "drawing/PageFile.h"
#include "editor/CMainFrame.h"
#include "editor/CPlanyxApp.h"
#include "editor/CPlanyxDoc.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUndoStack>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kSteps = 100;
constexpr double kStepTargetMs = 20.0;
constexpr double kStepMemoryTargetMb = 1.0;
constexpr qint64 kFileTargetMs = 1000;

QByteArray photo()
{
    QImage image(2000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 7 + y) % 256, (y * 3) % 256, (x ^ y) % 256);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    PreferOffscreen();
    QApplication application(argc, argv);
    const BenchFolder dir;

    // The page: the photo at the bottom, the 2,000 objects over it.
    const QString jpeg = dir.filePath(QStringLiteral("foto.jpg"));
    QFile jpegFile(jpeg);
    if (!jpegFile.open(QIODevice::WriteOnly) || jpegFile.write(photo()) <= 0)
        return 1;
    jpegFile.close();
    DrawingControl loader;
    if (!loader.load(jpeg, LoadMode::Picture))
        return 1;
    DrawingPage page = LargePage();
    std::vector<std::unique_ptr<DrawingObject>> objects = page.takeObjects();
    objects.insert(objects.begin(), loader.page().objects().front()->clone());
    page.setObjects(std::move(objects));
    const QString path = dir.filePath(QStringLiteral("foto.mdp"));
    if (!PageFile::Write(path, page)) {
        std::fprintf(stderr, "the page could not be written\n");
        return 1;
    }

    vexdraw::CPlanyxApp app;
    if (!app.InitInstance())
        return 1;
    QElapsedTimer timer;
    timer.start();
    auto* document = qobject_cast<vexdraw::CPlanyxDoc*>(app.OpenDocumentFile(path));
    const qint64 openMs = timer.elapsed();
    if (!document || document->control()->objectCount() != kObjects + 1) {
        std::fprintf(stderr, "the page did not open whole\n");
        return 1;
    }
    DrawingControl& control = *document->control();
    app.m_pMainFrame->resize(1280, 900);
    app.m_pMainFrame->show();
    if (QMdiSubWindow* window = app.m_pMainFrame->mdiArea()->activeSubWindow())
        window->showMaximized();
    control.setTool(EditTool::Select);
    control.setSelection({control.page().objects().front()->id()});
    QApplication::processEvents();

    // One step: the key, its move and undo step, then the repaint it asked for.
    auto step = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(&control, &press);
        QApplication::processEvents();
    };
    step();
    const int stepsBefore = control.undoStack()->count();
    const double memoryBefore = residentMb();
    const qint64 cpuBefore = threadCpuNanoseconds();
    for (int i = 0; i < kSteps; ++i)
        step();
    const double stepMs = double(threadCpuNanoseconds() - cpuBefore) / 1e6 / kSteps;
    const double stepMb = (residentMb() - memoryBefore) / kSteps;
    const int stepsTaken = control.undoStack()->count() - stepsBefore;

    timer.restart();
    const bool saved = document->DoSave(dir.filePath(QStringLiteral("kopie.mdp")));
    const qint64 saveMs = timer.elapsed();
    app.ExitInstance();

    std::printf("open the photo page (%d objects): %lld ms\n1-pixel move: %.2f ms, %.3f MB added a step "
                "(%d steps, %d undo steps)\nsave: %lld ms\n",
                kObjects + 1, static_cast<long long>(openMs), stepMs, stepMb, kSteps, stepsTaken,
                static_cast<long long>(saveMs));
    if (!saved || stepsTaken != kSteps) {
        std::fprintf(stderr, "saving or the undo steps failed\n");
        return 1;
    }
    return stepMs < kStepTargetMs && stepMb < kStepMemoryTargetMb && openMs < kFileTargetMs &&
                   saveMs < kFileTargetMs
               ? 0
               : 1;
}
