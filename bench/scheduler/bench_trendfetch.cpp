// The trend fetch of the scheduler's engine: 10,000 records of a logger with 16 inputs read from
// the simulator over TCP and stored in [Plots] on SQLite. The clock runs scaled down so that the
// steps' pacing counts for almost nothing; the time is the engine's own.
#include "scheduler/EngineRig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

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
    if (!rig.runItem(3600 * 1000)) {
        std::fprintf(stderr, "the item did not end\n");
        return 1;
    }
    const double seconds = double(t.elapsed()) / 1000.0;
    const qlonglong values = DatabaseFixture::value(db, QStringLiteral("SELECT COUNT(*) FROM Plots")).toLongLong();
    std::printf("%lld values of %d records in %.2f s: %.0f values a second\n", values, recordCount, seconds,
                double(values) / seconds);
    return values == qlonglong(recordCount) * 16 ? 0 : 1;
}
