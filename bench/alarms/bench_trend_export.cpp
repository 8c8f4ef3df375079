// The trend export's own work per stored row, as one tick of its run does it: read the row,
// put its value in the line of its time stamp, write and flush each finished line, and in the
// delete modes delete the rows (once their line is written, or one per tick in the delete
// run). 100,000 values of 30 functions (or the count given). Goals: an export at most the
// 0.009 ms a row it took when the record set copied every row at the open; export-and-delete
// and delete at most half the 0.09 ms a row they took with one delete statement a row.
#include "alarms/PlotExport.h"
#include "alarms/TrendExportFile.h"
#include "datastore/Connection.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/PlotsQuery.h"
#include "datastore/TrendFunctionList.h"
#include "datastore/WriteTransaction.h"

#include "platform/LocalZone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <array>
#include <cstdio>

namespace {

constexpr int kFunctions = 30;
const QDateTime kStart(QDate(2024, 1, 1), QTime(0, 0));

QStringList functionList()
{
    QStringList list;
    for (int k = 1; k <= kFunctions; ++k)
        list << QString::asprintf("01KL:%02d:%02d", k / 10, k % 10);
    return list;
}

bool fill(const std::shared_ptr<datastore::DataSource>& db, int n)
{
    datastore::Connection conn;
    std::shared_ptr<datastore::DataSource> previous = datastore::DataSource::current();
    datastore::DataSource::setCurrent(db);
    const bool opened = datastore::OpenDatabase(conn);
    datastore::DataSource::setCurrent(previous);
    if (!opened)
        return false;
    const QStringList functions = functionList();
    datastore::WriteTransaction transaction(conn);
    QSqlQuery q = conn.query();
    for (int i = 0; i < n; ++i) {
        if (!conn.exec(q, QStringLiteral("INSERT INTO [Plots] ([InstalNr], [SubSysNr], [Functie], [Tijdstip], [Waarde]) "
                                         "VALUES (?, ?, ?, ?, ?)"),
                       {12, 1, functions[i % kFunctions].mid(2), kStart.addSecs(60 * (i / kFunctions)),
                        float(i % 500) * 0.5f}))
            return false;
    }
    q.finish();
    return transaction.commit();
}

// One run over the stored rows; the rows handled.
long run(const std::shared_ptr<datastore::DataSource>& db, PlotExportMode mode, const QString& path)
{
    const QStringList functions = functionList();
    const datastore::TrendFunctionList entries(functions);
    datastore::PlotsQuery plots(db);
    int instalNr = 12;
    int msgId = 0;
    if (!plots.OpenForPeriod(instalNr, kStart, kStart.addYears(1), datastore::PlotsQuery::kFunctionList,
                             functions, false, msgId))
        return 0;
    long rows = 0;
    if (mode == Delete) {
        plots.MoveNext();
        while (plots.DeleteAndMoveNext(msgId))
            ++rows;
        return rows;
    }
    TrendExportFile file;
    if (!file.Create(path) || !file.WriteHeader(QStringLiteral("00012 Bench"), QDateTime::currentDateTime(), functions))
        return 0;
    std::array<float, kFunctions> values;
    values.fill(TrendExportFile::kNoValue);
    QDateTime current;
    bool first = true;
    int pending = 0;
    long subSysNr = 0;
    QString functie;
    QDateTime time;
    float value = 0;
    for (;;) {
        const bool read = plots.ReadPlot(instalNr, subSysNr, functie, time, value, true, msgId);
        if (read && first) {
            current = time;
            first = false;
        }
        if (!first && (!read || time != current)) {
            if (!file.WriteLine(TrendExportFile::DataLine(current, values.data(), kFunctions)))
                return 0;
            values.fill(TrendExportFile::kNoValue);
            if (mode == ExportAndDelete && !plots.DeleteDelivered(pending, msgId))
                return 0;
            pending = 0;
            current = time;
        }
        if (!read)
            break;
        if (const int k = entries.EntryOf(subSysNr, functie); k >= 0)
            values[size_t(k)] = value;
        ++pending;
        ++rows;
    }
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    platform::KeepLocalZone(); // as the programs start
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    DatabaseFixture fixture;
    QTemporaryDir folder;
    bool ok = true;
    for (const QString& backend : DatabaseFixture::backends()) {
        for (PlotExportMode mode : {Export, ExportAndDelete, Delete}) {
            const auto db = fixture.fresh(backend);
            if (!db) {
                std::printf("%-11s skipped: %s\n", qPrintable(backend), qPrintable(fixture.error()));
                break;
            }
            if (!fill(db, n)) {
                std::printf("%-11s could not store the values\n", qPrintable(backend));
                ok = false;
                break;
            }
            QElapsedTimer t;
            t.start();
            const long rows = run(db, mode, folder.filePath(QStringLiteral("bench.txt")));
            const double ms = t.nsecsElapsed() / 1e6;
            const char* name = mode == Export ? "export" : mode == Delete ? "delete" : "export and delete";
            const double perRow = rows ? ms / double(rows) : 0.0;
            const double goal = mode == Export ? 0.009 : 0.045;
            std::printf("%-11s %-18s %7ld rows in %9.1f ms  %.4f ms per row (goal %.3f) %s\n", qPrintable(backend),
                        name, rows, ms, perRow, goal, perRow <= goal ? "goal met" : "GOAL MISSED");
            std::fflush(stdout);
            ok &= rows == n;
        }
    }
    return ok ? 0 : 1;
}
