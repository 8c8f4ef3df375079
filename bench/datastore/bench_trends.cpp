// Trend values through the trend tables: the trend fetch stores n values with PlotsToevoeg, the
// export reads them back with PlotsQuery, once keeping them and once deleting each as it goes.
// Runs n = 25,000, 50,000 and 100,000 (or the sizes given) to show that the cost per value does
// not grow with the count. Target on SQLite: at least 20,000 values per second stored.
#include "datastore/DatabaseFixture.h"
#include "datastore/PlotsQuery.h"
#include "datastore/PlotsToevoeg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

const QDateTime kStart(QDate(2024, 1, 1), QTime(0, 0));
const QStringList kFunctions{"RP:00:01", "RP:00:02", "RP:00:03", "RP:00:04"};

void report(const QString& backend, const char* what, int count, qint64 ns)
{
    std::printf("%-11s %-30s %7d values in %8.1f ms  %9.0f values/s\n", qPrintable(backend), what,
                count, ns / 1e6, ns > 0 ? count * 1e9 / double(ns) : 0.0);
    std::fflush(stdout);
}

bool run(DatabaseFixture& fixture, const QString& backend, int n)
{
    const auto db = fixture.fresh(backend);
    if (!db) {
        std::printf("%-11s skipped: %s\n", qPrintable(backend), qPrintable(fixture.error()));
        return backend != DatabaseFixture::kPostgres || !DatabaseFixture::postgresRequested();
    }
    int msgId = 0;
    bool ok = true;
    QElapsedTimer t;

    t.start();
    datastore::PlotsToevoeg add(db);
    QDateTime last = kStart.addDays(-1);
    add.FindLastPlotTime(1, 1, kFunctions[0], last, msgId);
    for (int i = 0; i < n && ok; ++i)
        ok &= add.AddPlot(1, 1, kFunctions[i % 4], kStart.addSecs(60 * (i / 4)), float(i) * 0.5f,
                          msgId);
    add.CloseIfOpen();
    report(backend, "store (AddPlot)", n, t.nsecsElapsed());

    const QDateTime end = kStart.addSecs(60 * (n / 4 + 1));
    int instal = 1, read = 0;
    long subsys = 0;
    QString function;
    QDateTime time;
    float value = 0;
    t.restart();
    datastore::PlotsQuery keepQuery(db);
    ok &= keepQuery.OpenForPeriod(instal, kStart, end, datastore::PlotsQuery::kFunctionList,
                                  kFunctions, true, msgId);
    while (keepQuery.ReadPlot(instal, subsys, function, time, value, true, msgId))
        ++read;
    keepQuery.CloseSet();
    report(backend, "read, keep (ReadPlot)", read, t.nsecsElapsed());
    ok &= read == n;

    read = 0;
    t.restart();
    datastore::PlotsQuery deleteQuery(db);
    ok &= deleteQuery.OpenForPeriod(instal, kStart, end, datastore::PlotsQuery::kInstallation, {},
                                    false, msgId);
    while (deleteQuery.ReadPlot(instal, subsys, function, time, value, false, msgId))
        ++read;
    deleteQuery.CloseSet();
    report(backend, "read and delete (ReadPlot)", read, t.nsecsElapsed());
    ok &= read == n && DatabaseFixture::value(db, "SELECT COUNT(*) FROM Plots").toInt() == 0;
    if (!ok)
        std::printf("%-11s FAILED (%d): %s %s\n", qPrintable(backend), msgId,
                    qPrintable(add.lastError()), qPrintable(deleteQuery.lastError()));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QByteArray(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {25000, 50000, 100000};
    DatabaseFixture fixture;
    bool ok = true;
    for (const QString& backend : DatabaseFixture::backends()) {
        for (int n : sizes)
            ok &= run(fixture, backend, n);
    }
    return ok ? 0 : 1;
}
