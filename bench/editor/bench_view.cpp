// The editor's drawing view on a large page: zoom a page of 2,000 objects in by two and out
// again through the view's commands, each repaint under 100 ms, and build the status text of
// a mouse move (the position, and the one selected object) in under 1 ms.
//
//   bench_view            (offscreen unless QT_QPA_PLATFORM says otherwise)
//
// Exits with 1 when one of them took longer than its target.

#include "BenchFolder.h"
#include "LargePage.h"
#include "drawing/DrawingControl.h"
#include "drawing/PageFile.h"
#include "editor/CMainFrame.h"
#include "editor/CPlanyxApp.h"
#include "editor/CPlanyxDoc.h"
#include "editor/CPlanyxView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <cstdio>

namespace {

constexpr double kRepaintTargetMs = 100.0;
constexpr double kStatusTargetMs = 1.0;
constexpr int kStatusRuns = 2000;

double repaintMs(DrawingControl& control)
{
    QElapsedTimer timer;
    timer.start();
    // Grabbing paints the whole visible part, shown or not.
    const QPixmap painted = control.viewport()->grab();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return painted.isNull() ? 1e9 : ms;
}

} // namespace

int main(int argc, char** argv)
{
    PreferOffscreen();
    QApplication application(argc, argv);
    const BenchFolder dir;
    const QString page = dir.filePath(QStringLiteral("groot.mdp"));
    if (!PageFile::Write(page, LargePage())) {
        std::fprintf(stderr, "the page could not be written\n");
        return 1;
    }
    vexdraw::CPlanyxApp app;
    if (!app.InitInstance())
        return 1;
    auto* document = qobject_cast<vexdraw::CPlanyxDoc*>(app.OpenDocumentFile(page));
    auto* view = document ? qobject_cast<vexdraw::CPlanyxView*>(document->views().value(0)) : nullptr;
    if (!view || document->control()->objectCount() != kObjects) {
        std::fprintf(stderr, "the page did not open whole\n");
        return 1;
    }
    DrawingControl& control = *document->control();
    app.m_pMainFrame->resize(1280, 900);
    app.m_pMainFrame->show();
    if (QMdiSubWindow* window = app.m_pMainFrame->mdiArea()->activeSubWindow())
        window->showMaximized();
    QApplication::processEvents();
    std::printf("view %d x %d pixels\n", control.viewport()->width(), control.viewport()->height());
    repaintMs(control);

    const double zoomInMs = (app.m_pMainFrame->RouteCommand(vexdraw::CPlanyxView::ID_ZOOM_IN), repaintMs(control));
    const double zoomOutMs = (app.m_pMainFrame->RouteCommand(vexdraw::CPlanyxView::ID_ZOOM_OUT), repaintMs(control));

    QElapsedTimer timer;
    control.setTool(EditTool::Select);
    timer.start();
    qsizetype length = 0;
    for (int i = 0; i < kStatusRuns; ++i)
        length += view->PositionText(i % 1000, i % 590).size();
    const double positionMs = double(timer.nsecsElapsed()) / 1e6 / kStatusRuns;
    control.setSelection({control.firstObject()});
    timer.restart();
    for (int i = 0; i < kStatusRuns; ++i)
        length += view->PositionText(i % 1000, i % 590).size();
    const double objectMs = double(timer.nsecsElapsed()) / 1e6 / kStatusRuns;
    app.ExitInstance();

    std::printf("repaint zoomed in by two: %.1f ms\nrepaint zoomed back: %.1f ms\n"
                "status text, position: %.4f ms\nstatus text, one object: %.4f ms (%lld characters)\n",
                zoomInMs, zoomOutMs, positionMs, objectMs, static_cast<long long>(length));
    return zoomInMs < kRepaintTargetMs && zoomOutMs < kRepaintTargetMs && positionMs < kStatusTargetMs &&
                   objectMs < kStatusTargetMs
               ? 0
               : 1;
}
