// Trend values through the trend tables: the trend fetch stores n values with PlotsToevoeg, the
// export reads them back with PlotsQuery, once keeping them and once deleting each as it goes.
// Beside each figure the same work done directly on the database in the same run: on SQLite
// sqlite3_step and an autocommit sqlite3 insert, on PostgreSQL a forward-only Qt SQL read and
// insert, and the direct read of the selection PlotsQuery runs, which tells the database's
// share of ReadPlot's time. The reads take a few milliseconds each, so one timing swings with
// the machine's load: each read runs several rounds in turns with the direct read, and the best
// of each is set against the best of the direct read. Goals: reading at least half the direct
// read, both for one installation and for a list of functions (the walk of the graph and the
// export), storing at least 0.9 times the direct insert. Runs n = 25,000, 50,000 and 100,000
// (or the sizes given) to show that the cost per value does not grow with the count.
#include "datastore/DatabaseFixture.h"
#include "datastore/PlotsQuery.h"
#include "datastore/PlotsToevoeg.h"

#include "DirectRead.h"
#include "datastore/Connection.h"
#include "datastore/SqlDialect.h"

#include "platform/LocalZone.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

const QDateTime kStart(QDate(2024, 1, 1), QTime(0, 0));
const QStringList kFunctions{"RP:00:01", "RP:00:02", "RP:00:03", "RP:00:04"};

// Whether every comparison with the direct figures met its goal.
bool goalsMet = true;

double rate(int count, qint64 ns)
{
    return ns > 0 ? count * 1e9 / double(ns) : 0.0;
}

void report(const QString& backend, const char* what, int count, qint64 ns)
{
    std::printf("%-11s %-34s %7d values in %8.1f ms  %9.0f values/s\n", qPrintable(backend), what,
                count, ns / 1e6, rate(count, ns));
    std::fflush(stdout);
}

// The timings of one read over the rounds: the best shows the work, away from the load.
struct Timing
{
    qint64 best = 0;
    qint64 worst = 0;
    void add(qint64 ns)
    {
        best = best == 0 ? ns : std::min(best, ns);
        worst = std::max(worst, ns);
    }
};
constexpr int kRounds = 5;

void reportBest(const QString& backend, const char* what, int count, const Timing& timing)
{
    std::printf("%-11s %-34s %7d values in %8.1f ms  %9.0f values/s  (best of %d; slowest %.1f ms)\n",
                qPrintable(backend), what, count, timing.best / 1e6, rate(count, timing.best), kRounds,
                timing.worst / 1e6);
    std::fflush(stdout);
}

// Ours beside the direct figure; false when the goal (a share of the direct rate) is missed.
bool compare(const QString& backend, const char* what, double ours, double direct, double goal)
{
    const double share = direct > 0 ? ours / direct : 0.0;
    const bool met = share >= goal;
    std::printf("%-11s %-34s %.2f of the direct rate (goal %.2f) %s\n", qPrintable(backend), what, share, goal,
                met ? "goal met" : "GOAL MISSED");
    std::fflush(stdout);
    return met;
}

qint64 directRead(datastore::Connection& conn, int& rows)
{
    return DirectRead(conn, "SELECT Functie, Tijdstip, Waarde FROM Plots WHERE InstalNr = ? ORDER BY Tijdstip", {1},
                      "tdn", rows);
}

// The selection PlotsQuery runs for a period of one installation, its six columns read the
// same way: what the database itself takes for the rows ReadPlot delivers.
qint64 directReadOfTheSet(datastore::Connection& conn, const QDateTime& from, const QDateTime& to, int& rows)
{
    const QVariantList period{datastore::SqlDialect::dateToStorage(from), datastore::SqlDialect::dateToStorage(to), 1};
    return DirectRead(conn,
                      "SELECT Tijdstip, InstalNr, Functie, Waarde, SubSysNr, PlotID FROM Plots"
                      " WHERE Tijdstip >= ? AND Tijdstip <= ? AND InstalNr = ? ORDER BY Tijdstip ASC",
                      period, "dntnnn", rows);
}

// Values first to first + count - 1 of installation 2 stored one by one directly, autocommit:
// the time of the inserts. The times are written out before, as a caller would have them.
qint64 directInsert(datastore::Connection& conn, int first, int count)
{
    const int end = first + count;
    const char* sql = "INSERT INTO Plots (InstalNr, SubSysNr, Functie, Tijdstip, Waarde) VALUES (?, ?, ?, ?, ?)";
    QList<QByteArray> times;
    for (int i = first; i < end; ++i)
        times << kStart.addSecs(60 * (i / 4)).toString("yyyy-MM-dd HH:mm:ss").toLatin1();
    QElapsedTimer t;
    if (sqlite3* db = SqliteHandle(conn)) {
        t.start();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        for (int i = first; i < end; ++i) {
            const QByteArray& time = times[i - first];
            const QByteArray function = kFunctions[i % 4].toLatin1();
            sqlite3_bind_int(stmt, 1, 2);
            sqlite3_bind_int(stmt, 2, 1);
            sqlite3_bind_text(stmt, 3, function.constData(), int(function.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 4, time.constData(), int(time.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(stmt, 5, double(float(i) * 0.5f));
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        return t.nsecsElapsed();
    }
    QStringList texts;
    for (const QByteArray& time : times)
        texts << QString::fromLatin1(time);
    t.start();
    QSqlQuery q = conn.query();
    q.prepare(QString::fromLatin1(sql));
    for (int i = first; i < end; ++i) {
        q.bindValue(0, 2);
        q.bindValue(1, 1);
        q.bindValue(2, kFunctions[i % 4]);
        q.bindValue(3, texts[i - first]);
        q.bindValue(4, double(float(i) * 0.5f));
        q.exec();
    }
    return t.nsecsElapsed();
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

    datastore::Connection conn;
    const std::shared_ptr<datastore::DataSource> previous = datastore::DataSource::current();
    datastore::DataSource::setCurrent(db);
    ok &= datastore::OpenDatabase(conn);
    datastore::DataSource::setCurrent(previous);

    // In turns with the direct inserts, so that both meet the same disk and the same load.
    constexpr int kTurns = 10;
    t.start();
    datastore::PlotsToevoeg add(db);
    QDateTime last = kStart.addDays(-1);
    add.FindLastPlotTime(1, 1, kFunctions[0], last, msgId);
    qint64 stored = t.nsecsElapsed();
    qint64 inserted = 0;
    for (int turn = 0; turn < kTurns && ok; ++turn) {
        const int first = int(qint64(n) * turn / kTurns);
        const int end = int(qint64(n) * (turn + 1) / kTurns);
        // As the trend fetch has them from the controller's record; the direct insert's texts
        // are made before its timing too.
        QList<QDateTime> times;
        for (int i = first; i < end; ++i)
            times << kStart.addSecs(60 * (i / 4));
        t.restart();
        for (int i = first; i < end && ok; ++i)
            ok &= add.AddPlot(1, 1, kFunctions[i % 4], times[i - first], float(i) * 0.5f, msgId);
        stored += t.nsecsElapsed();
        inserted += directInsert(conn, first, end - first);
    }
    add.CloseIfOpen();
    report(backend, "store (AddPlot)", n, stored);
    report(backend, "store, direct autocommit insert", n, inserted);
    ok &= DatabaseFixture::exec(db, "DELETE FROM Plots WHERE InstalNr = 2");
    goalsMet &= compare(backend, "store (AddPlot)", rate(n, stored), rate(n, inserted), 0.9);

    const QDateTime end = kStart.addSecs(60 * (n / 4 + 1));
    int instal = 1, read = 0;
    long subsys = 0;
    QString function;
    QDateTime time;
    float value = 0;
    const auto walk = [&](datastore::PlotsQuery& query, int mode, const QStringList& functions) {
        QElapsedTimer walkTime;
        walkTime.start();
        read = 0;
        int first = 1;
        ok &= query.OpenForPeriod(first, kStart, end, mode, functions, true, msgId);
        while (query.ReadPlot(instal, subsys, function, time, value, true, msgId))
            ++read;
        query.CloseSet();
        return walkTime.nsecsElapsed();
    };

    int directRows = 0;
    // The first read after the stores meets a cold cache (and at times the log's checkpoint);
    // the reads measured all come after it.
    directRead(conn, directRows);
    // Like the direct read, each walk is judged on a connection that has read the rows once: the
    // first walk on a connection of its own fills that connection's page cache (shown, no goal).
    datastore::PlotsQuery listQuery(db);
    report(backend, "read, keep, 4 functions, first", n,
           walk(listQuery, datastore::PlotsQuery::kFunctionList, kFunctions));
    ok &= read == n;
    datastore::PlotsQuery oneQuery(db);
    report(backend, "read, keep, first", n, walk(oneQuery, datastore::PlotsQuery::kInstallation, {}));
    ok &= read == n;

    Timing direct, readList, readOne, setDirect;
    int listRows = 0, oneRows = 0, setRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        direct.add(directRead(conn, directRows));
        readList.add(walk(listQuery, datastore::PlotsQuery::kFunctionList, kFunctions));
        listRows = read;
        readOne.add(walk(oneQuery, datastore::PlotsQuery::kInstallation, {}));
        oneRows = read;
        setDirect.add(directReadOfTheSet(conn, kStart, end, setRows));
        ok &= directRows == n && listRows == n && oneRows == n && setRows == n;
    }
    reportBest(backend, "read, direct", directRows, direct);
    reportBest(backend, "read, keep, 4 functions (ReadPlot)", listRows, readList);
    goalsMet &= compare(backend, "read, keep, 4 functions (ReadPlot)", rate(listRows, readList.best),
                        rate(directRows, direct.best), 0.5);
    reportBest(backend, "read, keep (ReadPlot)", oneRows, readOne);
    goalsMet &= compare(backend, "read, keep (ReadPlot)", rate(oneRows, readOne.best), rate(directRows, direct.best),
                        0.5);
    reportBest(backend, "read, direct, the set's selection", setRows, setDirect);
    std::printf("%-11s %-34s %.2f of the direct rate; ReadPlot %.2f of this one\n", qPrintable(backend),
                "read, direct, the set's selection", rate(setRows, setDirect.best) / rate(directRows, direct.best),
                rate(oneRows, readOne.best) / rate(setRows, setDirect.best));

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
    platform::KeepLocalZone(); // as the programs start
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
    return ok ? (goalsMet ? 0 : 2) : 1;
}
