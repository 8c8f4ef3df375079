// The schematic view refreshing a page of 300 values from the controller simulator over TCP.
// The ticks are stepped by hand; the program's own time per tick is the calling thread's CPU
// time (the simulator answers from a thread of its own, and waiting for its reply costs the
// program no CPU). A pass in which the controller's values stay as they are should write and
// repaint nothing.
#include "../ThreadCpuTime.h"
#include "SchemaViewFixture.h"

#include <QTest>

namespace {

constexpr int kGroups = 3;
constexpr int kPerGroup = 100;

} // namespace

class BenchSchematics : public QObject, public SchemaViewFixture
{
    Q_OBJECT

private Q_SLOTS:
    void refreshOfThreeHundredObjects();
};

void BenchSchematics::refreshOfThreeHundredObjects()
{
    using namespace schemafixture;
    QVERIFY(start());
    QList<Lines> objects;
    for (int group = 1; group <= kGroups; ++group) {
        const QString subgroup = QStringLiteral("ZO:%1").arg(group, 2, 10, QLatin1Char('0'));
        m_monitor->fill(subgroup, kPerGroup - 1);
        for (int function = 0; function < kPerGroup; ++function)
            objects << Lines{{6, subgroup + QStringLiteral(":%1").arg(function, 2, 10, QLatin1Char('0'))},
                             {11, "00"}};
    }
    QVERIFY(writePage(path(kStart), objects));
    const QByteArray page = contents(path(kStart));
    Schema* view = open();
    QVERIFY(view && !view->openFailed());
    QCOMPARE(view->control()->objectCount(), kGroups * kPerGroup);

    // A pass ends when the walk comes back to the first object.
    auto stepPass = [&] {
        int ticks = 0;
        const int first = view->refresh().currentObject();
        do {
            view->RefreshNextObject();
            ++ticks;
        } while (view->refresh().currentObject() != first && ticks < 10000);
        return ticks;
    };
    const qint64 firstStart = threadCpuNanoseconds();
    const int firstTicks = stepPass();
    const qint64 firstCpu = threadCpuNanoseconds() - firstStart;

    constexpr int kPasses = 3;
    const int repaints = view->control()->repaintRequests();
    const QStringList shown = texts(view->control());
    int ticks = 0;
    const qint64 start = threadCpuNanoseconds();
    for (int pass = 0; pass < kPasses; ++pass)
        ticks += stepPass();
    const qint64 cpu = threadCpuNanoseconds() - start;
    const int changedTexts = [&] {
        const QStringList now = texts(view->control());
        int changed = 0;
        for (int i = 0; i < now.size(); ++i)
            changed += now.at(i) != shown.value(i);
        return changed;
    }();

    qInfo("first pass: %d ticks, %.1f us of the program's own time per tick", firstTicks,
          double(firstCpu) / firstTicks / 1e3);
    qInfo("unchanged passes: %d ticks, %.1f us of the program's own time per tick (target below "
          "2000 us)",
          ticks, double(cpu) / ticks / 1e3);
    qInfo("per unchanged pass: %d repaints, %d texts changed (targets 0); page file %s",
          (view->control()->repaintRequests() - repaints) / kPasses, changedTexts,
          contents(path(kStart)) == page ? "untouched" : "REWRITTEN");
    stop();
}

QTEST_MAIN(BenchSchematics)
#include "bench_schematics.moc"
