// The trend fetch of the scheduler's engine: 10,000 records of a logger with 16 inputs read from
// the simulator over TCP and stored in [Plots] on SQLite. Goal: 20,000 values a second of the
// program's own time, the CPU time of its thread: the steps' pacing and the waits for the
// simulator, which answers from a thread of its own, are left out. The clock runs scaled down
// so that the pacing also costs little wall time.
#include "../ThreadCpuTime.h"
#include "scheduler/EngineRig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {
constexpr double kGoalValuesPerSecond = 20000.0;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int recordCount = argc > 1 ? std::atoi(argv[1]) : 10000;
    DatabaseFixture fixture;
    auto db = fixture.fresh(QString::fromLatin1(DatabaseFixture::kSqlite));
    if (!db) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(fixture.error()));
        return 1;
    }
    engine_rig::Rig rig(db);
    engine_rig::Options o;
    o.scale = 0.01; // socket waits stay well above loopback delays
    if (!rig.start(o)) {
        std::fprintf(stderr, "rig: %s\n", qPrintable(rig.error()));
        return 1;
    }
    QMap<int, QString> names;
    for (int k = 0; k < 16; ++k)
        names.insert(k, QString::asprintf("01AI:00:%02d", k + 1));
    sim::TrendLoggers::fillInputs(rig.simulator->store(), QStringLiteral("01RP:01"), engine_rig::inputs(names));
    rig.loggers->setRecords(1, engine_rig::records(recordCount));
    rig.addItem(QStringLiteral("01RP:01"));
    rig.open();
    QElapsedTimer t;
    t.start();
    const qint64 cpuStart = threadCpuNanoseconds();
    if (!rig.runItem(3600 * 1000)) {
        std::fprintf(stderr, "the item did not end\n");
        return 1;
    }
    const double cpuSeconds = double(threadCpuNanoseconds() - cpuStart) / 1e9;
    const double wallSeconds = double(t.elapsed()) / 1000.0;
    const qlonglong values = DatabaseFixture::value(db, QStringLiteral("SELECT COUNT(*) FROM Plots")).toLongLong();
    const double rate = double(values) / cpuSeconds;
    const bool met = rate >= kGoalValuesPerSecond;
    std::printf("%lld values of %d records: %.2f s of the program's own time (%.2f s wall): %.0f values a second"
                "   (goal %.0f) %s\n",
                values, recordCount, cpuSeconds, wallSeconds, rate, kGoalValuesPerSecond,
                met ? "goal met" : "GOAL MISSED");
    return values == qlonglong(recordCount) * 16 && met ? 0 : 1;
}
