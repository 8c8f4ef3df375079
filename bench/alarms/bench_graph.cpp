// The trend graph with 30 series of 10,000 time stamps (300,000 stored values) on SQLite:
// opening it (both reads of the values, the series handed to the chart, the first paint),
// then a repaint of the graph at its size, in the program's own (thread CPU) time, beside a
// direct read of the same rows in the same run. Goals: at most 500 ms to open, 50 ms a repaint.
#include "DirectRead.h"
#include "ThreadCpuTime.h"
#include "TrendGraphFixture.h"

#include "alarms/Grafiek.h"
#include "alarms/TrendGraph.h"
#include "datastore/DatabaseFixture.h"
#include "platform/CMDIChildWnd.h"

#include "platform/LocalZone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <cstdio>

namespace {

constexpr int kFunctions = 30;
const QDateTime kStart(QDate(2024, 1, 1), QTime(0, 0));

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
    qint64 cpu = threadCpuNanoseconds();
    Grafiek* view = f.open(12, QStringLiteral("Bench"), functions, kStart, kStart.addSecs(60 * stamps));
    if (!view) {
        std::printf("the graph did not open\n");
        return 1;
    }
    QPixmap first = view->graph()->grab();
    const double openMs = (threadCpuNanoseconds() - cpu) / 1e6;
    const double openWallMs = t.nsecsElapsed() / 1e6;

    cpu = threadCpuNanoseconds();
    constexpr int kRepaints = 5;
    for (int i = 0; i < kRepaints; ++i)
        first = view->graph()->grab();
    const double repaintMs = (threadCpuNanoseconds() - cpu) / 1e6 / kRepaints;

    t.restart();
    const QImage picture = view->graph()->Picture(QSize(900, 500));
    const double pictureMs = t.nsecsElapsed() / 1e6;

    std::printf("%d values (%d rows)\n", int(plots.size()), view->rowIndex());
    std::printf("direct read     %9.1f ms  of %d rows (sqlite3_step)\n", directNs / 1e6, directRows);
    std::printf("open and draw   %9.1f ms  (%.1f ms on the clock; goal 500) %s\n", openMs, openWallMs,
                openMs <= 500 ? "goal met" : "GOAL MISSED");
    std::printf("repaint         %9.1f ms  (goal 50) at %dx%d %s\n", repaintMs, first.width(), first.height(),
                repaintMs <= 50 ? "goal met" : "GOAL MISSED");
    std::printf("PNG picture     %9.1f ms\n", pictureMs);
    return openMs <= 500 && repaintMs <= 50 ? 0 : 2;
}
