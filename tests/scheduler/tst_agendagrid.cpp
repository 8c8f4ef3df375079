/*
 * Checks the agenda grid against the database rows it shows: order, texts, colours, placement,
 * printing and when it is read again. Each test takes a new database, stores rows through the
 * fixture, and builds a SchedulerRig whose view fills the grid at the start. Rows stored after
 * that stay unseen until RefreshAgendaGrid or an activation reads the table again, and several
 * tests rely on that gap. Row 0 is the header, so stored items start at row 1. The second argument
 * of the rig picks the coordination, 0 for polling and 1 for TCP/IP.
 */
#include "SchedulerRig.h"

#include "common/CGridCtrl.h"
#include "platform/Clock.h"

#include <QFile>
#include <QLocale>
#include <QTest>

using platform::Clock;
using scheduler::CAgendaView;

namespace {

// The background that marks an inactive item, across its whole row.
const QColor kRed(255, 0, 0);

QColor rowColour(CGridCtrl& grid, int row, int column)
{
    return toQColor(grid.GetItemBkColour(row, column));
}

// One row of the fixture: installation name, due time, kind, period, active.
struct Item
{
    // The number of the installation, not its name. The grid has to find the name through the
    // installation that was stored under this number.
    int instalNr;
    QDateTime due;
    int kind;
    int period;
    bool active;
};

} // namespace

class TestAgendaGrid : public QObject
{
    Q_OBJECT

private slots:
    // The offset is shared by the whole program, so a test that moves the clock ahead must not
    // leave it so for the next one.
    void cleanup() { Clock::setOffsetSeconds(0); }

    void gridFromTheDatabase_data() { DatabaseFixture::backendsOnly(); }
    void gridFromTheDatabase()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(DatabaseFixture::addInstallation(db, 1, QStringLiteral("Kantoor")));
        QVERIFY(DatabaseFixture::addInstallation(db, 2, QStringLiteral("Sporthal")));
        const QDateTime midnight(QDate(2031, 3, 4), QTime(0, 0));
        const QDateTime morning(QDate(2030, 6, 7), QTime(8, 15, 30));
        // Stored out of kind order and out of date order.
        const QList<Item> items = {
            {1, morning, 4, 2, true},                        // days
            {2, midnight, 0, 5, true},                       // one-off: no period shown
            {1, morning.addDays(-30), 8, 9, true},           // self-learning: no period shown
            {2, morning.addYears(1), 2, 30, false},          // minutes, inactive
        };
        // The database hands out the ids, so they are collected here to compare with the id column
        // later.
        QList<long> ids;
        for (const Item& item : items)
            ids << SchedulerRig::addItem(db, item.instalNr, item.due, item.kind, item.period, item.active);
        SchedulerRig rig(db, 0);
        CGridCtrl& grid = *rig.view->Grid();

        // The header and four items.
        QCOMPARE(grid.GetRowCount(), 5);
        QCOMPARE(grid.GetColumnCount(), int(CAgendaView::kColumnCount));
        const QStringList headings = {grid.GetItemText(0, 2), grid.GetItemText(0, 3), grid.GetItemText(0, 5),
                                      grid.GetItemText(0, 6)};
        QCOMPARE(headings, (QStringList{"Datum", "Installatienaam", "Herhaling", "Periode"}));
        for (int column = 0; column < CAgendaView::kColumnCount; ++column) {
            // A width of 0 hides a column. The hidden ones still carry data, such as the ids and
            // flags that are read below.
            const int expected = column == 2 || column == 3 ? 180 : column == 5 ? 150 : column == 6 ? 130 : 0;
            QCOMPARE(grid.GetColumnWidth(column), expected);
        }

        // Kind order: 0, 2, 4, 8.
        const QList<int> order = {1, 3, 0, 2};
        // Maps a grid row to the item it must show: row 1 is items[1], kind 0, and row 2 is
        // items[3], kind 2, which is the one inactive row.
        for (int row = 1; row <= 4; ++row) {
            const Item& item = items[order[row - 1]];
            QCOMPARE(grid.GetItemText(row, CAgendaView::ColAgendaID), QString::number(ids[order[row - 1]]));
            QCOMPARE(grid.GetItemText(row, CAgendaView::ColInstalNr), QString::number(item.instalNr));
            QCOMPARE(grid.GetItemText(row, CAgendaView::ColSoortPeriode), QString::number(item.kind));
            QCOMPARE(grid.GetItemText(row, CAgendaView::ColActief), item.active ? "1" : "0");
            QCOMPARE(grid.GetItemText(row, CAgendaView::ColActiefForEngine), item.active ? "1" : "0");
            QCOMPARE(rig.view->DueTime(row), item.due);
            const bool noPeriod = item.kind == 0 || item.kind == 8;
            // Kinds 0 and 8 leave the cell empty although periods 5 and 9 are stored for them.
            QCOMPARE(grid.GetItemText(row, CAgendaView::ColPeriode), noPeriod ? QString() : QString::number(item.period));
            QVERIFY(!grid.GetItemText(row, CAgendaView::ColSoortPeriodeTekst).isEmpty());
            for (int column = 0; column < CAgendaView::kColumnCount; ++column) {
                const QColor colour = rowColour(grid, row, column);
                // Works both ways: each cell of an inactive row is red, and no cell of an active
                // row is.
                QCOMPARE(colour == kRed, !item.active);
            }
        }
        QCOMPARE(grid.GetItemText(1, CAgendaView::ColNaam), QStringLiteral("Sporthal"));
        QCOMPARE(grid.GetItemText(3, CAgendaView::ColNaam), QStringLiteral("Kantoor"));

        // Midnight shows the date alone, yet the row keeps its time for the engine.
        const QLocale locale = QLocale::system();
        QCOMPARE(grid.GetItemText(1, CAgendaView::ColDatum), locale.toString(midnight.date(), QLocale::ShortFormat));
        QCOMPARE(grid.GetItemText(3, CAgendaView::ColDatum),
                 locale.toString(morning.date(), QLocale::ShortFormat) + QStringLiteral(" 08:15:30"));
        QCOMPARE(rig.view->DueTime(1), midnight);
        // The header and the row after the last have no due time and answer with an invalid one,
        // not with that of a neighbouring row.
        QVERIFY(!rig.view->DueTime(0).isValid());
        QVERIFY(!rig.view->DueTime(5).isValid());
    }

    void reReadFollowsTheTable()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        QVERIFY(DatabaseFixture::addInstallation(db, 1, QStringLiteral("Kantoor")));
        const long id = SchedulerRig::addItem(db, 1, QDateTime(QDate(2030, 1, 1), QTime(9, 0)), 3, 4, false);
        SchedulerRig rig(db, 0);
        CGridCtrl& grid = *rig.view->Grid();
        QCOMPARE(rowColour(grid, 1, 3), kRed);

        QVERIFY(DatabaseFixture::exec(db, "UPDATE [Vorozi] SET [Actief] = ?, [RedenInactief] = ? WHERE [AgendaID] = ?",
                                      {true, QStringLiteral("gelukt"), qlonglong(id)}));
        rig.view->RefreshAgendaGrid();
        // Still the header and one item: reading again replaces the rows and does not add to them.
        QCOMPARE(grid.GetRowCount(), 2);
        QVERIFY(rowColour(grid, 1, 3) != kRed);
        QCOMPARE(grid.GetItemText(1, CAgendaView::ColRedenInactief), QStringLiteral("gelukt"));

        // A row written over keeps nothing of what it showed: texts, colours, the due time.
        grid.SetRowBkColour(1, RGB(0, 255, 0));
        QVERIFY(DatabaseFixture::exec(db, "UPDATE [Vorozi] SET [RedenInactief] = NULL, [SoortPeriode] = 0, [Datum] = ? "
                                          "WHERE [AgendaID] = ?",
                                      {QDateTime(QDate(2031, 1, 1), QTime(0, 0)), qlonglong(id)}));
        rig.view->RefreshAgendaGrid();
        QCOMPARE(grid.GetItemText(1, CAgendaView::ColRedenInactief), QString());
        // The stored period is still 4. The cell is empty because the kind has become 0.
        QCOMPARE(grid.GetItemText(1, CAgendaView::ColPeriode), QString());
        QCOMPARE(rig.view->DueTime(1), QDateTime(QDate(2031, 1, 1), QTime(0, 0)));
        for (int column = 0; column < CAgendaView::kColumnCount; ++column)
            QCOMPARE(grid.GetItemBkColour(1, column), CLR_DEFAULT);
        QVERIFY(DatabaseFixture::exec(db, "DELETE FROM [Vorozi]"));
        rig.view->RefreshAgendaGrid();
        QCOMPARE(grid.GetRowCount(), 1);
        QCOMPARE(grid.GetItemText(0, CAgendaView::ColDatum), QStringLiteral("Datum"));
    }

    void noDatabaseLeavesTheHeader()
    {
        InTempDir dir;
        // A data source that cannot be reached: a PostgreSQL server on a port nobody serves.
        platform::DatabaseSettings settings;
        settings.driver = QStringLiteral("postgresql");
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = 1;
        settings.name = QStringLiteral("nirgends");
        // Making the data source succeeds even though no server answers. The failure comes when
        // the view tries to read, and it must leave a grid with its header and nothing else.
        auto db = datastore::DataSource::fromSettings(settings, dir.path());
        QVERIFY(db);
        SchedulerRig rig(db, 0);
        QCOMPARE(rig.view->Grid()->GetRowCount(), 1);
    }

    void gridPlacementFollowsTheView_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("main window") << QSize(760, 480);
        QTest::newRow("larger") << QSize(1200, 900);
        QTest::newRow("small") << QSize(300, 200);
    }
    void gridPlacementFollowsTheView()
    {
        QFETCH(QSize, size);
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        SchedulerRig rig(db, 0);
        rig.view->resize(size);
        // The grid keeps 16 pixels at the left and 100 at the top, and leaves 71 at the right and
        // 30 at the bottom. For 760 x 480 that gives 673 x 350. The comparison is retried because
        // the layout may follow the resize later, through the event loop.
        QTRY_COMPARE(rig.view->Grid()->geometry(),
                     QRect(16, 100, size.width() - 87, size.height() - 130));
        QVERIFY(rig.view->Grid()->isVisible());
    }

    void printingGoesToThePrinter()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        QVERIFY(DatabaseFixture::addInstallation(db, 1, QStringLiteral("Kantoor")));
        SchedulerRig rig(db, 0);
        // Sends the print job to a PDF file in the rig's directory, so that the test can see
        // whether a job was made by looking for the file.
        QVERIFY(writeFile(rig.dir.file("Site.ini"), "[Printer]\nPdfFile=" + rig.dir.file("grid.pdf").toUtf8() + "\n"));
        // Nothing to print: no job at all.
        rig.view->OnFilePrint();
        QVERIFY(!QFile::exists(rig.dir.file("grid.pdf")));
        QVERIFY(SchedulerRig::addItem(db, 1, QDateTime(QDate(2030, 1, 2), QTime(8, 0)), 4, 1, true) > 0);
        rig.view->RefreshAgendaGrid();
        rig.view->OnFilePrint();
        QVERIFY(readFile(rig.dir.file("grid.pdf")).startsWith("%PDF"));
    }

    void pollingReReadsOnActivation()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        QVERIFY(DatabaseFixture::addInstallation(db, 1, QStringLiteral("Kantoor")));
        SchedulerRig rig(db, 0);
        // Stored after the rig was built, so the grid does not have this row yet and its row count
        // tells whether a read took place.
        QVERIFY(SchedulerRig::addItem(db, 1, QDateTime(QDate(2030, 1, 2), QTime(8, 0)), 4, 1, true) > 0);
        // Within the second of the last read nothing is read.
        rig.view->m_LastGridRead = Clock::now();
        rig.view->OnActivateView(true);
        QCOMPARE(rig.view->Grid()->GetRowCount(), 1);
        // Moves the clock two seconds past the last read instead of waiting. Losing activation
        // still reads nothing; gaining it does.
        Clock::setOffsetSeconds(2);
        rig.view->OnActivateView(false);
        QCOMPARE(rig.view->Grid()->GetRowCount(), 1);
        rig.view->OnActivateView(true);
        QCOMPARE(rig.view->Grid()->GetRowCount(), 2);
        // The read must also set its own time from the shifted clock. Had the old time stayed, the
        // difference would be two seconds and the next activation would read again.
        QVERIFY(std::llabs(rig.view->m_LastGridRead.secsTo(Clock::now())) < 1);
    }

    void tcpIpDoesNotReReadOnActivation()
    {
        FRESH_DATABASE(db, m_fixture, QStringLiteral("sqlite"));
        QVERIFY(DatabaseFixture::addInstallation(db, 1, QStringLiteral("Kantoor")));
        SchedulerRig rig(db, 1);
        QVERIFY(SchedulerRig::addItem(db, 1, QDateTime(QDate(2030, 1, 2), QTime(8, 0)), 4, 1, true) > 0);
        // Far enough past the last read for polling to read again, so the unchanged row count is
        // due to the TCP/IP setting and not to the time limit.
        Clock::setOffsetSeconds(5);
        rig.view->OnActivateView(true);
        QCOMPARE(rig.view->Grid()->GetRowCount(), 1);
    }

private:
    // Shared by all tests of the class. FRESH_DATABASE takes each test's own database from it.
    DatabaseFixture m_fixture;
};

QTEST_MAIN(TestAgendaGrid)
#include "tst_agendagrid.moc"
