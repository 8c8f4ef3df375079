// A conversion from V2.20 of 100,000 [Plots] rows and 10,000 [Functies] rows, started on the
// form as an operator would, with the counters shown; from an SQLite file into the SQLite
// database (and into PostgreSQL when scripts/with-postgres.sh started one). Goal on SQLite:
// the whole run in under 10 s. Other sizes: bench_convert PLOTS FUNCTIONS.
#include "ConversionFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Builds the old database inside one transaction. Every step hangs on ok, so the first failed
// insert ends all loops and skips the COMMIT; the caller then prints the error of old and stops.
bool fillSource(OldDatabase& old, int plots, int functions)
{
    bool ok = old.exec("BEGIN") &&
              old.insert("Installaties", old.installation(1, "Bench", false)) &&
              old.insert("Subsystems", {{"SubsysID", 1}, {"InstalNr", 1}, {"SubsysNr", 1}});
    // One group for each hundred functions: 10,000 functions give SubGroepID 1 to 100, named KL:00
    // to KL:99.
    for (int g = 0; ok && g < functions / 100; ++g)
        ok = old.insert("Subgroepen",
                        {{"SubGroepID", g + 1},
                         {"SubsysID", 1},
                         {"SubGroepVlmID", QStringLiteral("KL:%1").arg(g % 100, 2, 10, QChar('0'))},
                         {"SubGroepNaam", "Groep"}});
    // The group and number follow from the index: i = 250 becomes FunID 251 in SubGroepID 3 with
    // FunctieNr 50. The ids must match those the group loop handed out.
    for (int i = 0; ok && i < functions; ++i)
        ok = old.insert("Functies", {{"FunID", i + 1},
                                     {"SubGroepID", i / 100 + 1},
                                     {"FunctieNr", i % 100},
                                     {"Koptekst_l", "links"},
                                     {"Koptekst_r", "rechts"},
                                     {"Omschrijving", QStringLiteral("Functie %1").arg(i)},
                                     {"Eeprom_omsch", 1},
                                     {"Invoer_3", "21.5"},
                                     {"Eeprom_inv_3", 0},
                                     {"Eeprom_blok_3", 0},
                                     {"Invoer_4", "0"},
                                     {"Eeprom_inv_4", 0},
                                     {"Eeprom_blok_4", 0},
                                     {"Ingfun_3", "KL:00:01"},
                                     {"Ingfun_4", ""},
                                     {"Veranderd", 0}});
    const QDateTime start(QDate(2004, 1, 1), QTime(0, 0));
    // Sixteen functions share each time stamp and the stamps are a minute apart. For i = 35 the
    // row is RP:01:04 at 00:02:00 with value 3.5.
    for (int i = 0; ok && i < plots; ++i)
        ok = old.insert("Plots",
                        {{"PlotID", i + 1},
                         {"InstalNr", 1},
                         {"SubSysNr", 1},
                         {"Functie", QStringLiteral("RP:01:%1").arg(i % 16 + 1, 2, 10, QChar('0'))},
                         {"Tijdstip", start.addSecs(60 * (i / 16)).toString("yyyy-MM-dd HH:mm:ss")},
                         {"Waarde", (i % 400) / 10.0}});
    return ok && old.exec("COMMIT");
}

// Converts the source into a fresh database of one backend and prints its rate. The source is
// shared by all backends, so each run starts from the same rows.
bool run(DatabaseFixture& fixture, const QString& backend, OldDatabase& old, int plots,
         int functions)
{
    const auto db = fixture.fresh(backend);
    if (!db) {
        std::printf("%-11s skipped: %s\n", qPrintable(backend), qPrintable(fixture.error()));
        // A skipped backend counts as a failure, except PostgreSQL when nobody asked for it.
        return backend != DatabaseFixture::kPostgres || !DatabaseFixture::postgresRequested();
    }
    conversion::clearVersion(db);
    ConvertForm form(db);
    form.setSource("V2.20", old.sqliteConnect());
    QElapsedTimer clock;
    // The clock covers only the run started on the form; making the database and the form stays
    // outside it.
    clock.start();
    const auto shown = form.start("V2.20");
    const qint64 ns = clock.nsecsElapsed();
    // The size test comes first because shown[0] needs an entry. Success takes exactly one
    // message, with the information icon, and both counters equal to the requested counts, so a
    // run that ends without an error but counts too few rows still fails.
    const bool ok = shown.size() == 1 && shown[0].type == platform::MB_ICONINFORMATION &&
                    form.counter("1011") == QString::number(plots) &&
                    form.counter("1004") == QString::number(functions);
    // Adds the groups and the single installation and subsystem rows: 100,000 + 10,000 + 100 + 2 =
    // 110,102 by default.
    const int rows = plots + functions + functions / 100 + 2;
    std::printf("%-11s %7d rows in %8.1f ms  %9.0f rows/s  %s\n", qPrintable(backend), rows,
                ns / 1e6, rows * 1e9 / double(ns),
                ok ? ""
                   : qPrintable("FAILED: " + (shown.isEmpty() ? QString() : shown.last().text)));
    // Missing the goal only prints a line; the result and the exit code stay as they were. The
    // limit is in nanoseconds and does not scale with the row counts given.
    if (backend == DatabaseFixture::kSqlite && ns > 10'000'000'000LL)
        std::printf("%-11s slower than the goal of 10 s\n", qPrintable(backend));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int plots = argc > 1 ? std::atoi(argv[1]) : 100'000;
    const int functions = argc > 2 ? std::atoi(argv[2]) : 10'000;
    DatabaseFixture fixture;
    // Declared after the fixture, so it is destroyed before it; its file lies in a folder the
    // fixture handed out.
    OldDatabase old(QDir(fixture.newFolder()).filePath("V220.sqlite"), "V2.20");
    if (!old.ok() || !fillSource(old, plots, functions)) {
        std::printf("source not made: %s\n", qPrintable(old.error()));
        return 1;
    }
    std::printf("conversion of %d plots and %d functions from SQLite\n", plots, functions);
    bool ok = true;
    // The &= still calls run when ok is already false, so one failing backend does not keep the
    // others from being measured.
    for (const QString& backend : DatabaseFixture::backends())
        ok &= run(fixture, backend, old, plots, functions);
    return ok ? 0 : 1;
}
