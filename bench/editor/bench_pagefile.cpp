// The editor's file operations on a large page: open a page of 2,000 objects of every kind, save
// it as a page and export it to PNG, each through the editor's own document (target under 1 s
// each).
//
//   bench_pagefile            (offscreen unless QT_QPA_PLATFORM says otherwise)
//
// Exits with 1 when one of the three took longer than its target.

#include "BenchFolder.h"
#include "LargePage.h"
#include "drawing/PageFile.h"
#include "editor/CPlanyxApp.h"
#include "editor/CPlanyxDoc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr qint64 kTargetMs = 1000;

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
    QElapsedTimer timer;
    timer.start();
    auto* document = qobject_cast<vexdraw::CPlanyxDoc*>(app.OpenDocumentFile(page));
    const qint64 openMs = timer.elapsed();
    if (!document || document->control()->objectCount() != kObjects) {
        std::fprintf(stderr, "the page did not open whole\n");
        return 1;
    }
    timer.restart();
    const bool saved = document->DoSave(dir.filePath(QStringLiteral("kopie.mdp")));
    const qint64 saveMs = timer.elapsed();
    timer.restart();
    const bool exported = document->DoSave(dir.filePath(QStringLiteral("kopie.png")), false);
    const qint64 exportMs = timer.elapsed();
    app.ExitInstance();

    std::printf("open %d objects: %lld ms\nsave: %lld ms\nexport to PNG: %lld ms\n", kObjects,
                static_cast<long long>(openMs), static_cast<long long>(saveMs), static_cast<long long>(exportMs));
    if (!saved || !exported) {
        std::fprintf(stderr, "saving failed\n");
        return 1;
    }
    return openMs < kTargetMs && saveMs < kTargetMs && exportMs < kTargetMs ? 0 : 1;
}
