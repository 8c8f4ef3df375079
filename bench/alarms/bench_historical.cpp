// The historical alarm window's list pane on a large stored list: reloading the stored rows into
// the grid (a new selection in the tree), and one fetched record put in its place in the sorted
// list, as the fetch does for every new record. Goals on SQLite: the reload of up to 250,000 rows
// in at most 2 s, the insert with the list in order again under 20 ms, and at most 1 KB of
// memory a listed row, both what stays resident after the reload and the peak during it.
//
//   bench_historical [rows]      (default 250,000; offscreen unless QT_QPA_PLATFORM says otherwise)
//
// Exits with 1 when a goal is missed or the rows could not be stored.

#include "alarms/HisAlrm.h"
#include "common/CGridCtrl.h"
#include "common/GridDate.h"
#include "datastore/Connection.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/WriteTransaction.h"
#include "shell/Update_param.h"

#include "platform/LocalZone.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

// The pane's private reload and insert, reached the way the window reaches them.
struct HisAlrmBench
{
    static void Create(HisAlrm& view) { view.CreateGrid(); }
    static void Reload(HisAlrm& view, int instalNr)
    {
        Update_param param;
        param.a = QString::number(instalNr);
        param.subsystem = -1;
        view.Select(param);
    }
    static void InsertFetched(HisAlrm& view, const QDateTime& time, int n)
    {
        const int r = view.InsertFetched(time.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")), qint32(time.toSecsSinceEpoch()),
                                         QStringLiteral("01AL:00:%1").arg(n % 100, 2, 10, QLatin1Char('0')),
                                         QStringLiteral("STORING BRANDER"), QStringLiteral("Opkomend"), QStringLiteral("2"));
        view.m_Grid->SetRowFgColour(r, HisAlrm::kRisingText);
    }
};

namespace {

constexpr int kInstalNr = 12;
constexpr double kReloadGoalMs = 2000.0;
// The reload goal holds for lists up to this size; larger ones carry the memory goal only.
constexpr int kReloadGoalRows = 250000;
constexpr double kBytesPerRowGoal = 1024.0;
constexpr double kInsertGoalMs = 20.0;
constexpr int kInserts = 20;

// The inserts left the list as a sort of it would: newest first.
bool InOrder(const CGridCtrl& grid)
{
    for (int row = 2; row < grid.GetRowCount(); ++row)
        if (GridDate::compare(GridDate::parse(grid.GetItemText(row - 1, HisAlrm::ColDatumTijd)),
                              GridDate::parse(grid.GetItemText(row, HisAlrm::ColDatumTijd))) < 0)
            return false;
    return true;
}
const QDateTime kStart(QDate(2020, 1, 1), QTime(0, 0));

bool fill(const std::shared_ptr<datastore::DataSource>& db, int n)
{
    if (!DatabaseFixture::addInstallation(db, kInstalNr, QStringLiteral("Bench"), QStringLiteral("QM8A"), 3))
        return false;
    datastore::Connection conn;
    std::shared_ptr<datastore::DataSource> previous = datastore::DataSource::current();
    datastore::DataSource::setCurrent(db);
    const bool opened = datastore::OpenDatabase(conn);
    datastore::DataSource::setCurrent(previous);
    if (!opened)
        return false;
    datastore::WriteTransaction transaction(conn);
    QSqlQuery q = conn.query();
    for (int i = 0; i < n; ++i) {
        // Rows of every subsystem, seconds apart in no order, rises and falls.
        const QDateTime time = kStart.addSecs(qint64(i) * 7919 % (86400LL * 900));
        if (!conn.exec(q, QStringLiteral("INSERT INTO [Historische Alarmen] ([InstalNr], [HisAlDatumTijd], [HisAlUnixTijd], "
                                         "[HisAlFunctie], [HisAlOmschijving], [HisAlFlank], [HisAlPrio], [HisAlSubsysNr]) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {kInstalNr, time.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")), time.toSecsSinceEpoch(),
                        QStringLiteral("AL:%1:%2").arg(i / 100 % 100, 2, 10, QLatin1Char('0')).arg(i % 100, 2, 10, QLatin1Char('0')),
                        QStringLiteral("ALARM %1").arg(i), i % 2 ? QStringLiteral("Afvallend") : QStringLiteral("Opkomend"),
                        i % 10, 1 + i % 3}))
            return false;
    }
    q.finish();
    return transaction.commit();
}

// Resident memory now, in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// The peak resident memory since the last resetPeak(), in bytes (VmHWM).
qint64 peakBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// Lets VmHWM start again from the resident memory of now.
void resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

const char* verdict(bool met)
{
    return met ? "goal met" : "GOAL MISSED";
}

} // namespace

int main(int argc, char** argv)
{
    platform::KeepLocalZone(); // as the programs start
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : kReloadGoalRows;
    DatabaseFixture fixture;
    bool ok = true;
    for (const QString& backend : DatabaseFixture::backends()) {
        const auto db = fixture.fresh(backend);
        if (!db) {
            std::printf("%-11s skipped: %s\n", qPrintable(backend), qPrintable(fixture.error()));
            continue;
        }
        if (!fill(db, n)) {
            std::printf("%-11s could not store the rows\n", qPrintable(backend));
            ok = false;
            continue;
        }
        const std::shared_ptr<datastore::DataSource> previous = datastore::DataSource::current();
        datastore::DataSource::setCurrent(db);
        {
            HisAlrm view;
            HisAlrmBench::Create(view);
            view.resize(800, 500);
            view.show();
            QCoreApplication::processEvents();

            // Freed heap of the fill goes back first, so the reload cannot hide in it.
            malloc_trim(0);
            const qint64 before = residentBytes();
            resetPeak();
            QElapsedTimer t;
            t.start();
            HisAlrmBench::Reload(view, kInstalNr);
            QCoreApplication::processEvents();
            const double reloadMs = t.nsecsElapsed() / 1e6;
            const qint64 after = residentBytes();
            const qint64 peak = peakBytes();
            const int rows = view.grid()->GetRowCount() - 1;
            // Only SQLite carries the goals; the other backends are shown for comparison.
            const bool goals = backend == QLatin1String(DatabaseFixture::kSqlite);
            const bool reloadMet = n > kReloadGoalRows || reloadMs <= kReloadGoalMs;
            std::printf("%-11s reload %d rows            %9.1f ms   (goal %.0f ms for up to %d rows) %s\n",
                        qPrintable(backend), rows, reloadMs, kReloadGoalMs, kReloadGoalRows,
                        goals ? (n > kReloadGoalRows ? "no goal at this size" : verdict(reloadMet)) : "");
            const double residentPerRow = double(after - before) / std::max(rows, 1);
            const double peakPerRow = double(peak - before) / std::max(rows, 1);
            const bool memoryMet = residentPerRow <= kBytesPerRowGoal && peakPerRow <= kBytesPerRowGoal;
            std::printf("%-11s memory a row: resident %7.0f B, peak %7.0f B (%.0f MB before, %.0f MB after, "
                        "%.0f MB peak)   (goal %.0f B) %s\n",
                        qPrintable(backend), residentPerRow, peakPerRow, before / 1048576.0, after / 1048576.0,
                        peak / 1048576.0, kBytesPerRowGoal, goals ? verdict(memoryMet) : "");

            double worst = 0;
            double total = 0;
            for (int i = 0; i < kInserts; ++i) {
                t.restart();
                HisAlrmBench::InsertFetched(view, kStart.addSecs(qint64(i) * 86400 * 37 % (86400LL * 900)), i);
                QCoreApplication::processEvents();
                const double ms = t.nsecsElapsed() / 1e6;
                worst = std::max(worst, ms);
                total += ms;
            }
            const bool insertMet = worst < kInsertGoalMs;
            std::printf("%-11s insert in order, %d times: mean %6.2f ms, worst %6.2f ms   (goal %.0f ms) %s\n",
                        qPrintable(backend), kInserts, total / kInserts, worst, kInsertGoalMs,
                        goals ? verdict(insertMet) : "");
            std::fflush(stdout);
            ok &= rows == n && view.grid()->GetRowCount() - 1 == n + kInserts && InOrder(*view.grid());
            if (goals)
                ok &= reloadMet && insertMet && memoryMet;
        }
        datastore::DataSource::setCurrent(previous);
    }
    return ok ? 0 : 1;
}
