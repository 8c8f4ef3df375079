// The agenda grid is read again after every item and every "Ovelt" on the engine's one thread:
// refreshing 5,000 items on SQLite should take well under 200 ms.
#include "common/CGridCtrl.h"
#include "datastore/DataSource.h"
#include "datastore/DatabaseFixture.h"
#include "platform/CStatusBar.h"
#include "scheduler/AgdSetup.h"
#include "scheduler/CAgendaDoc.h"
#include "scheduler/CAgendaView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

// Returns 1 when no database could be made and 0 otherwise; a slow result is printed but does not
// fail the run.
int main(int argc, char** argv)
{
    // Set before the QApplication is built, because Qt picks its platform plugin there; a value
    // from the environment is overwritten.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kItems = 5000;
    constexpr int kRounds = 10;

    DatabaseFixture fixture;
    const auto db = fixture.fresh(QStringLiteral("sqlite"));
    if (!db) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(fixture.error()));
        return 1;
    }
    // The items below refer to installations 1 to 50 through i % 50 + 1: item 49 gets number 50
    // and item 50 gets number 1 again.
    for (int n = 1; n <= 50; ++n)
        DatabaseFixture::addInstallation(db, n, QStringLiteral("Installatie %1").arg(n));
    // One transaction holds all the inserts; SQLite would otherwise commit each of the 5,000
    // separately, which makes the setup far slower.
    DatabaseFixture::exec(db, "BEGIN");
    for (int i = 0; i < kItems; ++i) {
        DatabaseFixture::exec(db,
                              "INSERT INTO [Vorozi] ([InstalNr], [Datum], [WerkTijdstip], [SoortPeriode], [Periode], "
                              "[Actief], [Herhalingen]) VALUES (?, ?, ?, ?, ?, ?, 0)",
                              {i % 50 + 1, QDateTime::currentDateTime().addSecs(i * 60),
                               QDateTime::currentDateTime().addSecs(i * 60), i % 9, i % 7, i % 5 != 0});
    }
    DatabaseFixture::exec(db, "COMMIT");

    // Files written by a relative path land in a directory that is removed on return.
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    datastore::DataSource::setCurrent(db);
    scheduler::AgdSetup setup;
    setup.m_Coordination = 0;
    scheduler::CAgendaDoc document;
    platform::CStatusBar statusBar;
    int running = 0;
    scheduler::CAgendaView view(&setup, &document, &statusBar, &running);
    view.resize(760, 480);
    view.show();
    view.OnInitialUpdate();

    QElapsedTimer timer;
    qint64 worst = 0;
    qint64 total = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The time includes processEvents, so painting that the refresh leaves pending is counted
        // too.
        timer.start();
        view.RefreshAgendaGrid();
        QCoreApplication::processEvents();
        const qint64 ms = timer.elapsed();
        worst = std::max(worst, ms);
        total += ms;
    }
    // The average is cut to whole milliseconds, and the heading row is taken off the row count.
    std::printf("RefreshAgendaGrid, %d items: %lld ms average, %lld ms worst (%d rows)\n", kItems,
                static_cast<long long>(total / kRounds), static_cast<long long>(worst), view.Grid()->GetRowCount() - 1);
    view.OnDestroy();
    datastore::DataSource::setCurrent(nullptr);
    return 0;
}
