// Reads and writes per second through the table classes, on every database the environment
// offers. Each figure is one pass over N rows, each row its own statement and, like the
// programs, without a transaction around them.
#include "datastore/DatabaseFixture.h"
#include "datastore/Orvelix_db.h"
#include "datastore/subsys_db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// The rate uses the count passed in, not the rows really handled: 5000 in 250 ms prints 20,000 /s.
// A pass that broke off early therefore shows too high a figure, and the FAILED line tells so.
void report(const QString& backend, const char* what, int count, qint64 ns)
{
    const double perSecond = ns > 0 ? count * 1e9 / double(ns) : 0.0;
    std::printf("%-11s %-38s %7d in %8.1f ms  %10.0f /s\n", qPrintable(backend), what, count,
                ns / 1e6, perSecond);
}

// Runs f once, in place, so the lambdas may change the caller's locals by reference. The time is
// taken before report prints.
template <typename F> qint64 timed(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed();
}

// The order of the passes matters: the add pass stores the rows that the walk, the change pass and
// the filtered opens rely on.
bool run(DatabaseFixture& fixture, const QString& backend, int n)
{
    const auto db = fixture.fresh(backend);
    if (!db) {
        std::printf("%-11s skipped: %s\n", qPrintable(backend), qPrintable(fixture.error()));
        return backend != DatabaseFixture::kPostgres || !DatabaseFixture::postgresRequested();
    }
    bool ok = true;
    datastore::subsys_db set(db);
    set.m_strFilter = "SubsysID = 0";
    ok &= set.Open();
    report(backend, "add (AddNew, Update)", n, timed([&] {
               for (int i = 0; i < n && ok; ++i) {
                   ok &= set.AddNew();
                   // Splits the index into a unique pair: i = 250 gives InstalNr 3 and SubsysNr
                   // 50. The filtered opens below compute the same pair to find a row again.
                   set.m_InstalNr = 1 + i / 100;
                   set.m_SubsysNr = i % 100;
                   set.m_SubsysNaam = QStringLiteral("Subsysteem %1").arg(i);
                   set.m_Subsys_cnf = QStringLiteral("KL01RP02");
                   ok &= set.Update();
               }
           }));
    // Filter and sort are replaced before the Requery in the walk, which would otherwise still ask
    // for SubsysID 0 only.
    set.m_strFilter.clear();
    set.m_strSort = "SubsysID";
    int rows = 0;
    report(backend, "walk (Open, MoveNext)", n, timed([&] {
               ok &= set.Requery();
               for (bool on = !set.IsEOF(); on; on = set.MoveNext())
                   ++rows;
           }));
    // Catches added rows that were lost or a walk that ended early, neither of which needs to
    // raise an error.
    ok &= rows == n;
    report(backend, "change (Edit, Update) during a walk", n, timed([&] {
               for (bool on = set.MoveFirst(); on && ok; on = set.MoveNext()) {
                   ok &= set.Edit();
                   set.m_Aantal_startups = 7;
                   ok &= set.Update();
               }
           }));
    set.Close();

    // Stored outside the timing; the lookups cycle through exactly these numbers, 1 to 50.
    for (int i = 1; i <= 50 && ok; ++i)
        ok &= DatabaseFixture::addInstallation(db, i, QStringLiteral("Installatie %1").arg(i));
    datastore::Orvelix_db reader(db), row;
    const int lookups = n / 2;
    report(backend, "lookup (GetInstallation)", lookups, timed([&] {
               for (int i = 0; i < lookups && ok; ++i)
                   ok &= reader.GetInstallation(1 + i % 50, row);
           }));
    datastore::subsys_db filtered(db);
    report(backend, "filtered open of one row, bound values", lookups, timed([&] {
               for (int i = 0; i < lookups && ok; ++i) {
                   // Steps by seven so that successive opens ask for rows apart from each other.
                   // With n = 5000, i = 1000 gives j = 2000, which is InstalNr 21 and SubsysNr 0.
                   // When n is 0 there are no lookups, so the modulo is not reached.
                   const int j = (i * 7) % n;
                   filtered.setFilter("InstalNr = ? AND SubsysNr = ?", {1 + j / 100, j % 100});
                   ok &= filtered.Open() && !filtered.IsEOF();
                   filtered.Close();
               }
           }));
    // A wrong row count also ends here, and then the error texts may say nothing about it.
    if (!ok)
        std::printf("%-11s FAILED: %s %s\n", qPrintable(backend), qPrintable(set.lastError()),
                    qPrintable(reader.lastError()));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is no number becomes 0, not the default of 5000.
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 5000;
    DatabaseFixture fixture;
    bool ok = true;
    for (const QString& backend : DatabaseFixture::backends())
        ok &= run(fixture, backend, n);
    return ok ? 0 : 1;
}
