// Grid work of the monitoring and alarm screens at a size beyond theirs: fill a 10,000-row,
// 10-column grid, update 10,000 single cells (one per tick, as the poll timers do) and sort a
// date column. Reports the times and what each cell update repainted.
//
//   bench_gridctrl            (offscreen unless QT_QPA_PLATFORM says otherwise)
//
// Exits with 1 when a single-cell update repainted more than its own cell.

#include "common/CGridCtrl.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QRandomGenerator>
#include <cstdio>

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 10;
constexpr int kUpdates = 10000;

class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    int events = 0;
    QRegion region;

    void reset()
    {
        events = 0;
        region = QRegion();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++events;
            region += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

qint64 area(const QRegion& region)
{
    qint64 total = 0;
    for (const QRect& rect : region)
        total += qint64(rect.width()) * rect.height();
    return total;
}

void report(const char* what, qint64 nsecs, int count)
{
    std::printf("%-44s %10.1f ms  %8.2f us each\n", what, nsecs / 1e6, nsecs / 1e3 / count);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QRandomGenerator random(2201);

    CGridCtrl grid;
    grid.SetColumnCount(kColumns);
    grid.SetFixedRowCount(1);
    grid.SetColumnSortMode(0, CGridCtrl::SortDate);
    grid.SetAutoRedraw(true);
    grid.resize(1000, 700);
    grid.show();
    QCoreApplication::processEvents();

    const QDateTime base(QDate(2007, 1, 1), QTime(0, 0));
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < kRows; ++r) {
        // One in fifty date cells is empty, as a row not yet read.
        const QString date = random.bounded(50) == 0
            ? QString()
            : base.addSecs(random.bounded(400 * 86400)).toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
        const int row = grid.InsertRow(date);
        for (int c = 1; c < kColumns; ++c)
            grid.SetItemText(row, c, QStringLiteral("KL:%1:%2").arg(r % 100).arg(c));
    }
    QCoreApplication::processEvents();
    report("fill 10,000 x 10", timer.nsecsElapsed(), kRows * kColumns);

    PaintRecorder recorder(grid.viewport());
    const qint64 viewportArea = qint64(grid.viewport()->width()) * grid.viewport()->height();

    // Updates anywhere in the grid, without painting between them.
    timer.restart();
    for (int i = 0; i < kUpdates; ++i)
        grid.SetItemText(1 + random.bounded(kRows), 1 + random.bounded(kColumns - 1),
                         QString::number(i), true);
    const qint64 setterTime = timer.nsecsElapsed();
    QCoreApplication::processEvents();
    report("10,000 cell setters, anywhere", setterTime, kUpdates);

    // One visible cell per tick, painted before the next, as a poll timer does.
    const int visibleRows = grid.rowAt(grid.viewport()->height() - 1) + 1;
    int tooLarge = 0;
    qint64 largest = 0;
    qint64 paintedTotal = 0;
    int paintEvents = 0;
    timer.restart();
    for (int i = 0; i < kUpdates; ++i) {
        recorder.reset();
        const int row = 1 + random.bounded(std::max(1, visibleRows));
        const int col = 1 + random.bounded(kColumns - 1);
        const QRect cell = grid.CellRect(row, col);
        grid.SetItemText(row, col, QString::number(i), true);
        QCoreApplication::processEvents();
        paintEvents += recorder.events;
        const qint64 painted = area(recorder.region);
        paintedTotal += painted;
        largest = std::max(largest, painted);
        if (!(recorder.region - QRegion(cell)).isEmpty())
            ++tooLarge;
    }
    report("10,000 visible updates, painted per tick", timer.nsecsElapsed(), kUpdates);
    std::printf("  paint events %d, repainted area per update: mean %.0f px, largest %lld px, "
                "viewport %lld px (%.2f %%)\n",
                paintEvents, double(paintedTotal) / kUpdates, largest, viewportArea,
                100.0 * double(largest) / double(viewportArea));
    std::printf("  updates that repainted beyond their cell: %d\n", tooLarge);

    timer.restart();
    grid.SortItems(0, true);
    QCoreApplication::processEvents();
    report("sort 10,000 rows by date, ascending", timer.nsecsElapsed(), kRows);
    timer.restart();
    grid.SortItems(0, false);
    QCoreApplication::processEvents();
    report("sort 10,000 rows by date, descending", timer.nsecsElapsed(), kRows);
    timer.restart();
    grid.SortItems(1, true);
    QCoreApplication::processEvents();
    report("sort 10,000 rows as text", timer.nsecsElapsed(), kRows);

    return tooLarge == 0 ? 0 : 1;
}
