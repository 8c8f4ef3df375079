// Vexdraw on large pages, as a person waits for it: Ctrl+A, one Right key and Ctrl+Z typed to
// the main window on a page of 40,000 objects (each under 100 ms) and of 200,000 objects (each
// under 0.5 s), every key until the window has painted again; and the SVG export of the
// 200,000 objects within 256 MB more memory. Each figure is the slowest of three rounds.
//
//   bench_largepage            (offscreen unless QT_QPA_PLATFORM says otherwise)
//
// Exits with 1 when one of them missed its goal.

#include "BenchFolder.h"
#include "LargePage.h"
#include "drawing/DrawingControl.h"
#include "drawing/PageFile.h"
#include "editor/CMainFrame.h"
#include "editor/CPlanyxApp.h"
#include "editor/CPlanyxDoc.h"
#include "platform/CMDIChildWnd.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRounds = 3;
constexpr qint64 kSvgMemoryGoalMb = 256;

// A line of /proc/self/status in megabytes.
double statusMb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// From here the peak of the memory counts anew.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Milliseconds from the key to the window painted again.
double keyMs(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(window, key, modifiers);
    // The repaint the key asked for comes with the events it left.
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Figures
{
    double selectAll = 0;
    double move = 0;
    double undo = 0;
    bool right = true;
};

Figures keys(vexdraw::CPlanyxApp& app, const QString& path, int count)
{
    Figures figures;
    auto* document = qobject_cast<vexdraw::CPlanyxDoc*>(app.OpenDocumentFile(path));
    if (!document || document->control()->objectCount() != count) {
        std::fprintf(stderr, "the page of %d objects did not open whole\n", count);
        figures.right = false;
        return figures;
    }
    DrawingControl& control = *document->control();
    if (QMdiSubWindow* window = app.m_pMainFrame->mdiArea()->activeSubWindow())
        window->showMaximized();
    QApplication::processEvents();
    control.setFocus();
    QWidget* window = app.m_pMainFrame;
    for (int round = 0; round < kRounds; ++round) {
        control.setSelection({});
        figures.selectAll = std::max(figures.selectAll, keyMs(window, Qt::Key_A, Qt::ControlModifier));
        figures.right = figures.right && control.selectionCount() == count;
        const double before = control.page().objects().back()->bounds().left();
        figures.move = std::max(figures.move, keyMs(&control, Qt::Key_Right));
        figures.right = figures.right && control.page().objects().back()->bounds().left() > before;
        figures.undo = std::max(figures.undo, keyMs(window, Qt::Key_Z, Qt::ControlModifier));
        figures.right = figures.right && control.page().objects().back()->bounds().left() == before;
    }
    document->SetModifiedFlag(false);
    if (auto* frame = dynamic_cast<platform::CMDIChildWnd*>(app.m_pMainFrame->mdiArea()->activeSubWindow()))
        frame->DestroyWindow();
    QApplication::processEvents();
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    PreferOffscreen();
    QApplication application(argc, argv);
    const BenchFolder dir;
    vexdraw::CPlanyxApp app;
    if (!app.InitInstance())
        return 1;
    app.m_pMainFrame->resize(1280, 900);
    app.m_pMainFrame->show();

    bool met = true;
    for (const auto& [count, goalMs] : {std::pair{40000, 100.0}, std::pair{200000, 500.0}}) {
        const QString path = dir.filePath(QStringLiteral("groot%1.mdp").arg(count));
        if (!PageFile::Write(path, LargePage(count))) {
            std::fprintf(stderr, "the page of %d objects could not be written\n", count);
            return 1;
        }
        const Figures f = keys(app, path, count);
        std::printf("%d objects: Ctrl+A %.1f ms, Right %.1f ms, Ctrl+Z %.1f ms (goal: each at most %.0f ms)%s\n",
                    count, f.selectAll, f.move, f.undo, goalMs, f.right ? "" : "; the keys did not act");
        met = met && f.right && f.selectAll <= goalMs && f.move <= goalMs && f.undo <= goalMs;
    }

    DrawingControl control;
    control.load(dir.filePath(QStringLiteral("groot200000.mdp")));
    const double before = statusMb("VmRSS:");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    const bool exported = control.exportPicture(dir.filePath(QStringLiteral("groot.svg")), PictureFormat::Svg);
    const qint64 exportMs = timer.elapsed();
    const double addedMb = statusMb("VmHWM:") - before;
    std::printf("SVG export of %d objects: %lld ms, %.0f MB more memory at most (goal: at most %lld MB)%s\n",
                control.objectCount(), static_cast<long long>(exportMs), addedMb, static_cast<long long>(kSvgMemoryGoalMb),
                exported ? "" : "; not written");
    met = met && exported && addedMb <= kSvgMemoryGoalMb;
    app.ExitInstance();
    return met ? 0 : 1;
}
