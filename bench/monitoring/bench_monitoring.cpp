// The subgroup monitor polling a subgroup of 100 functions on the controller simulator over
// TCP. The ticks are stepped by hand; the program's own time per tick is the calling thread's
// CPU time (the simulator answers from a thread of its own, and waiting for its reply costs the
// program no CPU). A value pass in which the controller's values stay as they are should
// repaint no value cell: only the blue mark of the block being read moves.
#include "../ThreadCpuTime.h"
#include "monitoring/MonitorFixture.h"

#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "monitoring/FunctionBlockGrid.h"
#include "monitoring/MonSubgrpn.h"

#include <QTest>

namespace {

constexpr int kFunctions = 100;

} // namespace

class BenchMonitoring : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

private Q_SLOTS:
    void pollOfAHundredFunctions();
};

void BenchMonitoring::pollOfAHundredFunctions()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY2(f.start(MonitorFixture::Options()), qPrintable(f.error()));
    f.addSubsystemWith(1, {"KL:00"});
    f.fill("KL:00", kFunctions - 1);
    f.setKeyLevel("SE:00:03", 2);
    MonSubgrpn* grid = f.open();
    QVERIFY(grid && MonitorFixture::choose(grid, "KL:00  Groep KL:00"));

    // The first pass, stepped: every tick within this loop, no timer in between.
    const qint64 firstStart = threadCpuNanoseconds();
    int firstTicks = 0;
    while (!grid->inValuePasses() && firstTicks < 1000) {
        grid->PollSubgroupFunction();
        ++firstTicks;
    }
    const qint64 firstCpu = threadCpuNanoseconds() - firstStart;
    QCOMPARE(FunctionBlockGrid::BlockCount(*grid->grid()), kFunctions);

    // One value pass to settle the colours, then the measured passes.
    // A pass ends when the index, having left block 0, comes back to it.
    auto stepPass = [&] {
        int ticks = 0;
        bool left = false;
        while (ticks < 1000) {
            grid->PollSubgroupFunction();
            ++ticks;
            left = left || grid->pollIndex() != 0;
            if (left && grid->pollIndex() == 0)
                break;
        }
        return ticks;
    };
    stepPass();
    int valueCells = 0;
    int markCells = 0;
    connect(grid->grid()->model(), &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex& from, const QModelIndex& to) {
                for (int row = from.row(); row <= to.row(); ++row)
                    for (int col = from.column(); col <= to.column(); ++col)
                        (col == 0 && row % FunctionBlockGrid::kRowsPerBlock == 0 ? markCells : valueCells)++;
            });
    constexpr int kPasses = 5;
    int valueTicks = 0;
    const qint64 valueStart = threadCpuNanoseconds();
    for (int pass = 0; pass < kPasses; ++pass)
        valueTicks += stepPass();
    const qint64 valueCpu = threadCpuNanoseconds() - valueStart;

    qInfo("first pass: %d ticks, %.1f us of the program's own time per tick", firstTicks,
          double(firstCpu) / firstTicks / 1e3);
    qInfo("value passes: %d ticks, %.1f us of the program's own time per tick (target below "
          "1000 us)",
          valueTicks, double(valueCpu) / valueTicks / 1e3);
    qInfo("cells repainted per value pass with nothing changed: %d value cells (target 0), %d "
          "address cells of the moving read mark",
          valueCells / kPasses, markCells / kPasses);
}

QTEST_MAIN(BenchMonitoring)
#include "bench_monitoring.moc"
