// The trend graph with 30 series of 10,000 time stamps (300,000 stored values) on SQLite:
// opening it (both reads of the values, the series handed to the chart, the first paint),
// then what a person waits for once it is open: the repaint after the graph's window is
// resized by 16 x 12 pixels, after the mouse moves over the plot (the hint at a line answered),
// after the workspace is scrolled under it with the mouse wheel, and a repaint of the graph as
// it is. Each judged on the clock, as the lines are drawn on several threads, with the
// program's main thread CPU time beside it, and a direct read of the same rows in the same run.
// Goals: at most 500 ms to open, 50 ms for a resize, a scroll or a repaint, a display frame
// (16 ms) for a mouse move.
#include "DirectRead.h"
#include "ThreadCpuTime.h"
#include "TrendGraphFixture.h"

#include "alarms/Grafiek.h"
#include "alarms/TrendGraph.h"
#include "datastore/DatabaseFixture.h"
#include "platform/CMDIChildWnd.h"

#include "platform/LocalZone.h"

#include <QApplication>
#include <QChart>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QScrollBar>
#include <QPixmap>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "shell/CMainFrame.h"

namespace {

constexpr int kFunctions = 30;
const QDateTime kStart(QDate(2024, 1, 1), QTime(0, 0));

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The time of one act: on the clock and in the main thread's CPU time.
struct Took
{
    double clockMs = 0;
    double cpuMs = 0;
};

// Act and everything it sets going, up to the paint that shows it.
Took settled(const std::function<void()>& act)
{
    QElapsedTimer clock;
    clock.start();
    const qint64 cpu = threadCpuNanoseconds();
    act();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return {clock.nsecsElapsed() / 1e6, (threadCpuNanoseconds() - cpu) / 1e6};
}

// The slowest of the runs on the clock, the middle one, and the most main thread CPU time.
struct Figure
{
    double slowest = 0;
    double median = 0;
    double cpu = 0;
};

Figure figureOf(const std::vector<Took>& runs)
{
    std::vector<double> ms;
    Figure f;
    for (const Took& run : runs) {
        ms.push_back(run.clockMs);
        f.cpu = std::max(f.cpu, run.cpuMs);
    }
    std::sort(ms.begin(), ms.end());
    f.slowest = ms.back();
    f.median = ms[ms.size() / 2];
    return f;
}

bool show(const char* what, const Figure& f, double goal, const char* extra = "")
{
    const bool met = f.slowest <= goal;
    std::printf("%-15s %9.1f ms  (middle %.1f, CPU %.1f; goal %.0f)%s %s\n", what, f.slowest, f.median, f.cpu, goal,
                extra, met ? "goal met" : "GOAL MISSED");
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    platform::KeepLocalZone(); // as the programs start
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int stamps = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    DatabaseFixture fixture;
    const auto db = fixture.fresh(QString::fromLatin1(DatabaseFixture::kSqlite));
    if (!db) {
        std::printf("no database: %s\n", qPrintable(fixture.error()));
        return 1;
    }
    TrendGraphFixture f(db);
    if (!f.start() || !f.addInstallation(12, QStringLiteral("Bench"))) {
        std::printf("the program did not start\n");
        return 1;
    }
    QStringList functions;
    QList<TrendGraphFixture::Plot> plots;
    for (int k = 1; k <= kFunctions; ++k)
        functions << QString::asprintf("01KL:%02d:%02d", k / 10, k % 10);
    for (int i = 0; i < stamps; ++i)
        for (int k = 0; k < kFunctions; ++k)
            plots.append({1, functions[k].mid(2), kStart.addSecs(60 * i), float((i + 37 * k) % 500) * 0.1f});
    if (!f.addPlots(12, plots)) {
        std::printf("could not store the values\n");
        return 1;
    }

    int directRows = 0;
    qint64 directNs = 0;
    {
        datastore::Connection conn;
        datastore::DataSource::setCurrent(db);
        if (datastore::OpenDatabase(conn))
            directNs = DirectRead(conn, "SELECT Functie, Tijdstip, Waarde FROM Plots WHERE InstalNr = ? ORDER BY Tijdstip", {12},
                                  "tdn", directRows);
    }

    QElapsedTimer t;
    t.start();
    const qint64 cpu = threadCpuNanoseconds();
    Grafiek* view = f.open(12, QStringLiteral("Bench"), functions, kStart, kStart.addSecs(60 * stamps));
    if (!view) {
        std::printf("the graph did not open\n");
        return 1;
    }
    QPixmap first = view->graph()->grab();
    const double openCpuMs = (threadCpuNanoseconds() - cpu) / 1e6;
    const double openMs = t.nsecsElapsed() / 1e6;

    t.restart();
    constexpr int kRepaints = 5;
    for (int i = 0; i < kRepaints; ++i)
        first = view->graph()->grab();
    const double repaintMs = t.nsecsElapsed() / 1e6 / kRepaints;

    TrendGraph* graph = view->graph();
    PaintCounter counter;
    graph->viewport()->installEventFilter(&counter);
    QWidget* window = view->GetParentFrame();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();

    // Resized by a person: a little larger, then back.
    std::vector<Took> resizes;
    int resizePaints = 0;
    for (int i = 0; i < 6; ++i) {
        const QSize step = i % 2 ? QSize(-16, -12) : QSize(16, 12);
        const int before = counter.paints;
        resizes.push_back(settled([&] { window->resize(window->size() + step); }));
        resizePaints += counter.paints > before;
    }

    // The mouse over the plot: in turn on a line (where the hint comes) and beside the lines.
    QChart* chart = graph->chart();
    const QList<QPointF> drawn = graph->Line(kFunctions / 2 + 1);
    std::vector<Took> moves;
    int hints = 0;
    // The dialog the empty installation list opened at the start holds the mouse: answered.
    if (QWidget* ask = QApplication::activeModalWidget())
        QTest::keyClick(ask, Qt::Key_Escape);
    // The whole graph in the program's window, as on a large screen.
    f.frame()->resize(1200, 900);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // Moves as the window system reports them.
    QWindow* top = graph->window()->windowHandle();
    const auto inWindow = [&](const QPoint& p) { return top->mapFromGlobal(graph->viewport()->mapToGlobal(p)); };
    const int movePaintsBefore = counter.paints;
    for (int i = 0; i < 20 && drawn.size() > 20; ++i) {
        const QPointF value = drawn[(i + 1) * drawn.size() / 22];
        const QPoint onLine = graph->mapFromScene(chart->mapToScene(chart->mapToPosition(value, chart->series().at(kFunctions / 2))));
        const QPoint beside = QPoint(onLine.x(), graph->mapFromScene(chart->mapToScene(chart->plotArea().topLeft())).y() - 4);
        const QString hintBefore = graph->HintText();
        moves.push_back(settled([&] { QTest::mouseMove(top, inWindow(i % 2 ? beside : onLine)); }));
        hints += graph->HintText() != hintBefore;
    }
    const int movePaints = counter.paints - movePaintsBefore;

    // The workspace smaller than the graph's window, scrolled with the wheel.
    CMainFrame* frame = f.frame();
    frame->resize(frame->size().boundedTo(QSize(760, 480)));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QMdiArea* workspace = frame->findChild<QMdiArea*>();
    std::vector<Took> scrolls;
    int scrolled = 0;
    for (int i = 0; i < 6; ++i) {
        const QPoint at = graph->viewport()->rect().center();
        const QPoint before = graph->mapToGlobal(QPoint(0, 0));
        scrolls.push_back(settled([&] {
            QWidget* area = workspace->viewport();
            const QPoint global = graph->viewport()->mapToGlobal(at);
            QWheelEvent wheel(area->mapFromGlobal(global), global, QPoint(), QPoint(0, i % 2 ? 120 : -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(area, &wheel);
        }));
        scrolled += graph->mapToGlobal(QPoint(0, 0)) != before;
    }

    t.restart();
    const QImage picture = view->graph()->Picture(QSize(900, 500));
    const double pictureMs = t.nsecsElapsed() / 1e6;

    std::printf("%d values (%d rows)\n", int(plots.size()), view->rowIndex());
    std::printf("direct read     %9.1f ms  of %d rows (sqlite3_step)\n", directNs / 1e6, directRows);
    std::printf("open and draw   %9.1f ms  (CPU %.1f; goal 500) %s\n", openMs, openCpuMs,
                openMs <= 500 ? "goal met" : "GOAL MISSED");
    std::printf("repaint         %9.1f ms  (goal 50) at %dx%d %s\n", repaintMs, first.width(), first.height(),
                repaintMs <= 50 ? "goal met" : "GOAL MISSED");
    bool met = openMs <= 500 && repaintMs <= 50;
    char extra[80];
    std::snprintf(extra, sizeof extra, " %d of %d repainted", resizePaints, int(resizes.size()));
    met &= show("resize", figureOf(resizes), 50, extra);
    std::snprintf(extra, sizeof extra, " %d hints changed, %d paints", hints, movePaints);
    met &= show("mouse move", figureOf(moves.empty() ? std::vector<Took>{{1e9, 1e9}} : moves), 16, extra);
    std::snprintf(extra, sizeof extra, " %d of %d moved (workspace range %d)", scrolled, int(scrolls.size()),
                  workspace ? workspace->verticalScrollBar()->maximum() : -1);
    // A scroll that moved nothing measured nothing.
    met &= show("scroll", figureOf(scrolls), 50, extra) && scrolled > 0;
    std::printf("PNG picture     %9.1f ms\n", pictureMs);
    return met ? 0 : 2;
}
