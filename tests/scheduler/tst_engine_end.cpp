// The end of an item in the scheduler's engine, against the simulator over TCP: delete,
// deactivate or reschedule, a table that refuses the next run (the item is passed over, not run
// again at once), a [Plots] table that refuses rows, the Polling re-read of the grid, the clock's
// set flag by firmware, a carrier lost while a page prints, rows without a usable time, a time-out
// no dialog gives, the item's pages in one printout, and the program ending mid-item.
#include "EngineRig.h"

#include "common/CGridCtrl.h"
#include "simulator/HayesModem.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <limits>
#include <ctime>

using engine_rig::inputs;
using engine_rig::MiddayClock;
using engine_rig::Options;
using engine_rig::records;
using engine_rig::Rig;
using scheduler::SchedulerEngine;
using E = SchedulerEngine;

namespace {

// A page without rows: the item succeeds after it. No action at all: the item fails.
const QString kSucceeds = QStringLiteral("1,");
const QString kFails;

// This is 2147483647. Taken as hours it is already some 245,000 years, so the smallest unit that
// periodPastTheCalendar tries overshoots as surely as the largest.
constexpr int kLongestPeriod = std::numeric_limits<qint32>::max();

// Rebuilds the engine's log line word for word, so the tests can look for the whole line. The
// column is the field found unusable: WerkTijdstip, Datum or Periode. An id of 7 with Datum starts
// "Agendapunt 7 heeft geen bruikbaar tijdstip (Datum)".
QString noUsableTimeLine(long id, const QString& column)
{
    return QString("Agendapunt %1 heeft geen bruikbaar tijdstip (%2): het wordt niet uitgevoerd en is gedeactiveerd.")
        .arg(id)
        .arg(column);
}

// Makes one kind of write to one table fail from now on, while reads keep working. RAISE(ABORT)
// undoes the statement that fired the trigger and hands its caller an error. The trigger's name is
// fixed, so a second call on the same database would itself fail.
bool refuse(const std::shared_ptr<datastore::DataSource>& db, const QString& table, const QString& event)
{
    // The two-argument arg() fills both places in one pass: %1 becomes the event, INSERT or
    // UPDATE, and %2 the table.
    return DatabaseFixture::exec(db, QStringLiteral("CREATE TRIGGER guard BEFORE %1 ON [%2] "
                                                    "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END")
                                         .arg(event, table));
}

// The rig on a pseudo-terminal behind the simulator's modem, whose dial is answered after 15 s.
bool startOnModem(Rig& rig)
{
    Options o;
    o.transport = sim::Simulator::Transport::Pty;
    o.modem = true;
    // The modem is set up only after a successful start. On false the caller reports rig.error().
    if (!rig.start(o))
        return false;
    sim::HayesModem::DialAnswer a;
    a.delayMs = 15000;
    // The answer has to be in place before rig.open(), because the dial is part of the item's run.
    rig.simulator->withModem([&](sim::HayesModem& m) { m.setDialAnswer(a); });
    return true;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot with the same name plus _data first,
// to get its rows. Every test takes its own database from m_fixture and builds its own Rig on it,
// so a trigger or a changed row does not reach the next test.
class TestEngineEnd : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void reschedule_data();
    void reschedule();
    void nextRunRefused();
    void plotsRefused();
    void pollingReread_data();
    void pollingReread();
    void clockFlag_data();
    void clockFlag();
    void thirtyFirstFebruary();
    void carrierLostWhilePrinting();
    void noUsableTime_data();
    void noUsableTime();
    void hugeTimeOutOnADirectLine();
    void everyPageStaysInThePdf();
    void closedWhileConnectedHangsUp();
    void periodPastTheCalendar_data();
    void periodPastTheCalendar();
    void deactivationRefusedByALock_data();
    void deactivationRefusedByALock();

private:
    DatabaseFixture m_fixture;
};

// The tries column is the Herhalingen value written to the row before the run, and herhalingen is
// the value expected after it. An empty line means that no log line is checked. For "deleted" the
// herhalingen value is not read, as there is no row left.
void TestEngineEnd::reschedule_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("tries");
    QTest::addColumn<QString>("outcome"); // deleted, deactivated, stepped
    QTest::addColumn<int>("herhalingen");
    QTest::addColumn<QString>("line");
    QTest::newRow("one-off done") << 0 << 0 << false << 0 << "deleted" << 0 << "";
    // A one-off that fails is kept for another try, so its row stays active with one try counted.
    QTest::newRow("one-off failed") << 0 << 0 << true << 0 << "stepped" << 1 << "";
    // A kind outside the table ends like a one-off: the row goes after a success, although its
    // period is 1.
    QTest::newRow("kind outside the table done") << 11 << 1 << false << 0 << "deleted" << 0 << "";
    // The maximum is 3 tries. Two earlier ones plus this failure make 3, which is still allowed.
    // The next row starts at 3, so its failure deactivates the item and leaves the count at 3.
    QTest::newRow("third failure") << 4 << 1 << true << 2 << "stepped" << 3 << "";
    QTest::newRow("fourth failure") << 4 << 1 << true << 3 << "deactivated" << 3
                                    << "Maximaal aantal herhalingen bereikt, agendapunt is gedeactiveerd.";
    // A success sets the count back to 0, but the reason text still numbers this run: two earlier
    // tries make it "na 3e poging".
    QTest::newRow("success after failures") << 4 << 1 << false << 2 << "stepped" << 0 << "";
    // A period below 1 would make the item due again at once, so the retry time of 15 minutes is
    // used instead. The run itself still counts as a success.
    QTest::newRow("period 0") << 2 << 0 << false << 0 << "stepped" << 0
                              << "Periode 0 is kleiner dan 1: het agendapunt wordt na de herhaaltijd van 15 minuten "
                                 "opnieuw uitgevoerd.";
}

// Runs one item to its end and checks the row by its expected outcome: gone, deactivated with a
// reason, or active with a later due time.
void TestEngineEnd::reschedule()
{
    QFETCH(int, kind);
    QFETCH(int, period);
    QFETCH(bool, fails);
    QFETCH(int, tries);
    QFETCH(QString, outcome);
    QFETCH(int, herhalingen);
    QFETCH(QString, line);
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(rig.start(Options{}), qPrintable(rig.error()));
    const long id = rig.addItem(QString(), fails ? kFails : kSucceeds, kind, period);
    // The earlier tries are written before rig.open(), so they are there when the engine takes up
    // the row. The id is cast because a plain long has no QVariant constructor of its own and
    // would be ambiguous.
    QVERIFY(DatabaseFixture::exec(db, "UPDATE [Vorozi] SET Herhalingen = ? WHERE AgendaID = ?", {tries, qlonglong(id)}));
    rig.open();
    QVERIFY(rig.runItem());
    const Rig::Item item = rig.item(id);
    // Checked before the outcome, because the branch for a deleted row returns early.
    if (!line.isEmpty())
        QVERIFY2(rig.logLines().contains(line), qPrintable(rig.logLines().join('\n')));
    // With the row gone there is nothing further to compare.
    if (outcome == "deleted") {
        QVERIFY(!item.exists);
        return;
    }
    QVERIFY(item.exists);
    QCOMPARE(item.herhalingen, herhalingen);
    if (outcome == "deactivated") {
        QVERIFY(!item.actief);
        // The moment of deactivation stands in the middle of the reason and cannot be predicted,
        // so only its two ends are compared.
        QVERIFY(item.reden.startsWith("Op "));
        QVERIFY(item.reden.endsWith(" is dit agendapunt gedeactiveerd, na maximaal aantal herhalingen van 3."));
        return;
    }
    QVERIFY(item.actief);
    // The exact step is not tested here, only that the next run lies in the future. A due time
    // left in the past would make the item run again straight away.
    QVERIFY(item.datum > platform::Clock::now());
    QVERIFY(item.reden.endsWith(QString(fails ? "is agendapunt mislukt, na %1e poging." : "is agendapunt gelukt, na %1e poging.")
                                    .arg(tries + 1)));
}

// An item that succeeds but whose next run cannot be stored still has its old due time, which is
// in the past. Without the engine's passed-over list it would be picked up again on every poll.
void TestEngineEnd::nextRunRefused()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(rig.start(Options{}), qPrintable(rig.error()));
    const long id = rig.addItem(QString(), kSucceeds);
    const QDateTime due = rig.item(id).datum;
    // From here each UPDATE of the agenda fails. The engine can still read the item and run it,
    // and meets the refusal when it stores the result.
    QVERIFY(refuse(db, "Vorozi", "UPDATE"));
    rig.open();
    QVERIFY(rig.runItem());
    // filter() keeps the lines that contain the text, so this asks for exactly one message about
    // the refused write.
    QVERIFY2(rig.logLines().filter("agenda tabel").size() == 1, qPrintable(rig.logLines().join('\n')));
    // The row stays as it was and is not run again for the retry time.
    QCOMPARE(rig.item(id).datum, due);
    QVERIFY(rig.engine().PassedOver().contains(id));
    // qWait keeps the event loop going, so the engine's timer has 300 ms in which it could wrongly
    // start the item again. The count of ended items must still be 1 after it.
    QTest::qWait(300);
    QCOMPARE(rig.engine().ItemsEnded(), 1);
    QCOMPARE(rig.engine().State(), int(E::kPollDueItem));
    // Once the retry time is over it is tried again.
    platform::Clock::setOffsetSeconds(platform::Clock::offsetSeconds() + 16 * 60);
    // The result is kept in a variable so that the offset is put back before QVERIFY can leave the
    // function. A failure would otherwise leave the shared clock 16 minutes ahead for the tests
    // that follow. Sixteen minutes is just over the retry time of 15.
    const bool again = rig.runItem();
    platform::Clock::setOffsetSeconds(platform::Clock::offsetSeconds() - 16 * 60);
    QVERIFY(again);
}

// The logger is read to its end although the database refuses its rows. The refusal shows in a
// single log line and in the item counting as failed.
void TestEngineEnd::plotsRefused()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(rig.start(Options{}), qPrintable(rig.error()));
    sim::TrendLoggers::fillInputs(rig.simulator->store(), "01RP:01", inputs({{0, "01AI:00:01"}, {1, "01AI:00:02"}}));
    rig.loggers->setRecords(1, records(5));
    // Only inserts into Plots are refused, so the agenda row can still be updated with the failed
    // try.
    QVERIFY(refuse(db, "Plots", "INSERT"));
    const long id = rig.addItem("01RP:01");
    rig.open();
    QVERIFY(rig.runItem());
    const QStringList log = rig.logLines();
    // Once per logger, however many rows were refused.
    QCOMPARE(log.filter("mislukt").size(), 1);
    QVERIFY(log.contains("updaten van record voor plot 01AI:00:01 mislukt."));
    // The total counts the records fetched, not the rows stored: it is 5 here while no row could
    // be inserted.
    QVERIFY(log.contains("Van ramplotter 01RP:01 totaal 5 plots opgehaald."));
    // A count of 1 shows that the refused rows turned the whole item into a failed try.
    QCOMPARE(rig.item(id).herhalingen, 1);
}

void TestEngineEnd::pollingReread_data()
{
    QTest::addColumn<int>("readAgoMs");
    QTest::addColumn<bool>("reread");
    // Whole seconds count: from 29.6 to 30.4 s ago the grid stays, 31.1 s ago it is read again.
    QTest::newRow("30 s") << 29600 << false;
    QTest::newRow("31 s") << 31100 << true;
}

// The item is added after rig.open(), so the grid does not know it until it is read again. Whether
// the item runs therefore tells whether the grid was re-read.
void TestEngineEnd::pollingReread()
{
    QFETCH(int, readAgoMs);
    QFETCH(bool, reread);
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(rig.start(Options{}), qPrintable(rig.error()));
    rig.open();
    const long id = rig.addItem(QString(), kSucceeds, 4, 1, platform::Clock::now().addSecs(-600));
    // Set after rig.open(), so that a read of the grid on opening cannot replace the backdated
    // time.
    rig.view->m_LastGridRead = platform::Clock::now().addMSecs(-readAgoMs);
    // Not re-read: nothing runs before the grid is a whole second older. Re-read: the item runs.
    QCOMPARE(rig.runItem(reread ? 60000 : 800), reread);
    // A run writes its result in the reason, so an empty reason confirms that the item was not
    // touched.
    QCOMPARE(rig.item(id).reden.isEmpty(), !reread);
}

// The flag column names the parameter expected to hold 1 after the clock is set; empty means
// neither of the two. The first two rows sit on both sides of the change between 2.19 and 2.20.
// The QM5A row shows that the model counts too, as its 2.10 is lower than 2.19 and still gives
// KL:00:34.
void TestEngineEnd::clockFlag_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("flag");
    QTest::newRow("2.19") << "QM8A" << "2.19" << "KL:00:04";
    QTest::newRow("2.20") << "QM8A" << "2.20" << "KL:00:34";
    QTest::newRow("QM5A") << "QM5A" << "2.10" << "KL:00:34";
    QTest::newRow("QM7B") << "QM7B" << "2.40" << "";
}

void TestEngineEnd::clockFlag()
{
    QFETCH(QString, model);
    QFETCH(QString, firmware);
    QFETCH(QString, flag);
    // A controller an hour behind just after midnight would be a day behind too.
    const MiddayClock midday;
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    // The rig is declared after the midday clock and so is destroyed before it: the shifted clock
    // covers the rig's whole life.
    Options o;
    o.model = model;
    o.firmware = firmware;
    QVERIFY2(rig.start(o), qPrintable(rig.error()));
    // An hour's difference makes the engine correct the controller's clock; the flag is tested as
    // part of that correction.
    rig.setClock(platform::Clock::now().addSecs(-3600));
    rig.addItem(QString(), kSucceeds);
    rig.open();
    QVERIFY(rig.runItem());
    QVERIFY2(rig.logLines().contains("Brixor-tijd gelijk gezet met PC-tijd."), qPrintable(rig.logLines().join('\n')));
    // Both parameters are compared in each row, so setting the wrong one, or both, fails as well.
    // For QM7B both must stay 0.
    QCOMPARE(rig.value4("KL:00:04"), QString(flag == "KL:00:04" ? "1" : "0"));
    QCOMPARE(rig.value4("KL:00:34"), QString(flag == "KL:00:34" ? "1" : "0"));
}

// In a common year 31 February becomes 3 March, 1 March plus 2 days. In a leap year 29 February
// exists, so it becomes 2 March, 1 March plus 1 day.
void TestEngineEnd::thirtyFirstFebruary()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(rig.start(Options{}), qPrintable(rig.error()));
    const QDateTime now = platform::Clock::now();
    // The day and month go in as one value and the year as the other. The current year is used
    // because the expected date is built from it too.
    rig.set("KL:00:01", "31:02", now.toString("yyyy"));
    rig.addItem(QString(), kSucceeds);
    rig.open();
    QVERIFY(rig.runItem());
    // A day the month lacks passes the range test and carries into March.
    const QDateTime march(QDate(now.date().year(), 3, 1).addDays(QDate::isLeapYear(now.date().year()) ? 1 : 2),
                          QTime(now.time().hour(), now.time().minute()));
    // The absolute value is taken because March may lie before or after today. The PC time was
    // read before the item ran, so the engine may have compared a minute later; the check below
    // accepts one minute more for that.
    const qint64 minutes = qAbs(march.secsTo(now) / 60);
    const QStringList log = rig.logLines();
    QVERIFY2(log.contains(QString("Verschil tussen PC - en Brixortijd is %1 minuten.").arg(minutes)) ||
                 log.contains(QString("Verschil tussen PC - en Brixortijd is %1 minuten.").arg(minutes + 1)),
             qPrintable(log.join('\n')));
    // The date is wrong here too, so the line names both time and date, unlike the one in
    // clockFlag where an hour's difference touches the time alone.
    QVERIFY(log.contains("Brixor-tijd en -datum gelijk gezet met PC-tijd en -datum."));
}

// The line is dropped while the engine is printing the page. The item must fail, and the printout
// must still be closed properly.
void TestEngineEnd::carrierLostWhilePrinting()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(startOnModem(rig), qPrintable(rig.error()));
    // Sixty rows keep the engine busy long enough for the drop to fall inside the page.
    const long pageId = rig.addPage("Ketelhuis", 60);
    QVERIFY(pageId > 0);
    const long id = rig.addItem(QString(), QString::number(pageId) + ",");
    rig.open();
    bool dropped = false;
    int printed = 0;
    QVERIFY(rig.runItem(120000, [&] {
        // runItem calls this repeatedly while it waits. The counter goes up only when the engine
        // is seen in the page state, so the line drops at the sixth such sighting, and once.
        if (!dropped && rig.engine().State() == E::kPageFunction && ++printed > 5) {
            rig.simulator->dropLine();
            dropped = true;
        }
    }));
    QVERIFY(dropped);
    QVERIFY(rig.logLines().contains("Modemverbinding is weggevallen."));
    // The line that reports a page as fetched belongs to a complete page and must be absent.
    QVERIFY(!rig.logLines().contains("Overzicht Ketelhuis opgehaald."));
    QCOMPARE(rig.item(id).herhalingen, 1);
    // The printout was ended: the file is a whole PDF document.
    const QByteArray pdf = readFile(rig.dir.file("pages.pdf"));
    QVERIFY(pdf.startsWith("%PDF"));
    // Trimmed first, because a line end may follow the closing mark of a PDF.
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
}

// Nine kinds, 0 to 8, with four bad values each give 36 rows. The kind must make no difference, so
// a one-off is deactivated here and not deleted.
void TestEngineEnd::noUsableTime_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    // A null variant that still has a type is bound as SQL NULL. The other value is text that is
    // no date, which SQLite stores whatever type the column was declared with.
    const QVariant null(QMetaType::fromType<QString>());
    const QVariant unreadable(QStringLiteral("gisteren"));
    for (int kind = 0; kind <= 8; ++kind) {
        QTest::addRow("kind %d, no work time", kind) << kind << "WerkTijdstip" << null;
        QTest::addRow("kind %d, unreadable work time", kind) << kind << "WerkTijdstip" << unreadable;
        QTest::addRow("kind %d, no due time", kind) << kind << "Datum" << null;
        QTest::addRow("kind %d, unreadable due time", kind) << kind << "Datum" << unreadable;
    }
}

void TestEngineEnd::noUsableTime()
{
    QFETCH(int, kind);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(rig.start(Options{}), qPrintable(rig.error()));
    const long id = rig.addItem(QString(), kSucceeds, kind, 5);
    // The column name is put into the statement's text, since a placeholder can stand for a value
    // but not for a name. The value and the id are bound.
    QVERIFY(DatabaseFixture::exec(db, QString("UPDATE [Vorozi] SET %1 = ? WHERE AgendaID = ?").arg(column),
                                  {value, qlonglong(id)}));
    rig.open();
    // runItem also returns true for an item that ends without having been run; the empty list of
    // states below tells the two apart.
    QVERIFY(rig.runItem());
    // Not run: no line was opened and nothing was stepped.
    QVERIFY(rig.engine().StatesOfItem().isEmpty());
    QVERIFY(rig.simulator->received().isEmpty());
    const Rig::Item item = rig.item(id);
    QVERIFY(item.exists);
    QVERIFY(!item.actief);
    QVERIFY2(item.reden.startsWith("Op ") && item.reden.endsWith(
                 QString(" is dit agendapunt gedeactiveerd: geen bruikbaar tijdstip (%1).").arg(column)),
             qPrintable(item.reden));
    const QString line = noUsableTimeLine(id, column);
    QVERIFY2(rig.logLines().contains(line), qPrintable(rig.logLines().join('\n')));
    // The grid shows the row red with its reason.
    CGridCtrl* grid = rig.view->Grid();
    // Two rows are the header and the item, so row 1 is the item.
    QCOMPARE(grid->GetRowCount(), 2);
    QCOMPARE(grid->GetItemBkColour(1, scheduler::CAgendaView::ColNaam), scheduler::CAgendaView::kInactiveColour);
    QCOMPARE(grid->GetItemToolTip(1, scheduler::CAgendaView::ColNaam), item.reden);
    // The engine stays responsive and runs nothing twice.
    QElapsedTimer idle;
    idle.start();
    int ticks = 0;
    QTimer beat;
    // The beat runs in the same event loop as the engine. If the engine looped over the bad row
    // without returning, the ticks would stop and the wait would time out. Ten ticks of 20 ms give
    // it about 200 ms to run the item a second time.
    QObject::connect(&beat, &QTimer::timeout, [&] { ++ticks; });
    beat.start(20);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 10, 20000);
    QCOMPARE(rig.engine().ItemsEnded(), 1);
    QCOMPARE(rig.engine().State(), int(E::kPollDueItem));
    // A running timer shows that the engine goes on polling for other items after it has put this
    // one aside.
    QVERIFY(rig.engine().TimerActive());
}

void TestEngineEnd::hugeTimeOutOnADirectLine()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    Options o;
    o.transport = sim::Simulator::Transport::Pty;
    QVERIFY2(rig.start(o), qPrintable(rig.error()));
    // A value no dialog gives, set in the record: its milliseconds must not overflow.
    rig.setup.m_TimeOut = 3000000;
    const long id = rig.addItem(QString(), kSucceeds);
    rig.open();
    QVERIFY(rig.runItem());
    QVERIFY(!rig.engine().ItemFailed());
    QVERIFY2(rig.item(id).reden.endsWith("is agendapunt gelukt, na 1e poging."), qPrintable(rig.logLines().join('\n')));
    // Confirms that the run went through the step that sets the port's time-outs, without which
    // the success would prove nothing about the large value.
    QVERIFY(rig.engine().StatesOfItem().contains(int(E::kPortTimeouts)));
}

// Both pages are printed by one item into one file, so the second must be added after the first
// and not replace it.
void TestEngineEnd::everyPageStaysInThePdf()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(rig.start(Options{}), qPrintable(rig.error()));
    const long first = rig.addPage("Ketelhuis", 3, "AI:01");
    const long second = rig.addPage("Pomphuis", 3, "AI:02");
    QVERIFY(first > 0 && second > 0);
    // The item's pages are a list of ids with a comma after each one, the last included.
    const QString pages = QString("%1,%2,").arg(first).arg(second);
    rig.addItem(QString(), pages);
    rig.open();
    QVERIFY(rig.runItem());
    QVERIFY(rig.logLines().contains("Overzicht Ketelhuis opgehaald."));
    QVERIFY(rig.logLines().contains("Overzicht Pomphuis opgehaald."));
    // Read back: both overviews are there, each on a sheet of its own.
    QProcess pdftotext;
    // The dash as output name sends the text to standard output. The program must be installed
    // where the test runs; if it cannot be started, waitForFinished returns false and the test
    // fails.
    pdftotext.start("pdftotext", {"-layout", rig.dir.file("pages.pdf"), "-"});
    QVERIFY(pdftotext.waitForFinished(30000));
    QCOMPARE(pdftotext.exitCode(), 0);
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // pdftotext puts a form feed after each page, also after the last, so the empty part at the
    // end is skipped before the sheets are counted.
    const QStringList sheets = text.split('\f', Qt::SkipEmptyParts);
    QCOMPARE(sheets.size(), 2);
    // pdftotext joins the blanks after "Overzicht".
    const QRegularExpression overview("Overzicht +: (\\S+)");
    QCOMPARE(overview.match(sheets[0]).captured(1), QString("Ketelhuis"));
    QCOMPARE(overview.match(sheets[1]).captured(1), QString("Pomphuis"));
    // The rows AI:01:01 to AI:01:03 belong to the first sheet and AI:02:01 to AI:02:03 to the
    // second.
    for (int n = 1; n <= 3; ++n) {
        QVERIFY(sheets[0].contains(QString::asprintf("AI:01:%02d", n)));
        QVERIFY(sheets[1].contains(QString::asprintf("AI:02:%02d", n)));
    }
}

// Destroying the view in the middle of a page must hang up the modem and end the item in the log,
// but leave its agenda row alone.
void TestEngineEnd::closedWhileConnectedHangsUp()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(startOnModem(rig), qPrintable(rig.error()));
    const long pageId = rig.addPage("Ketelhuis", 60);
    QVERIFY(pageId > 0);
    const long id = rig.addItem(QString(), QString::number(pageId) + ",");
    const QDateTime due = rig.item(id).datum;
    rig.open();
    // The program ends while the page is being read: the close path of the view.
    QElapsedTimer waited;
    waited.start();
    // The loop is driven by hand because the view disappears inside it. The condition tests
    // rig.view first, so the engine is not asked for its state once the view is gone; after 120 s
    // it gives up.
    while (rig.view && waited.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (rig.engine().State() == E::kPageFunction) {
            // OnDestroy comes before the reset, as when the window closes: the engine must end its
            // item while the view still exists.
            rig.view->OnDestroy();
            rig.view.reset();
        }
    }
    QVERIFY(!rig.view);
    // Starts as true, so that the test fails if the callback does not fill it in.
    bool connected = true;
    rig.simulator->withModem([&](sim::HayesModem& m) { connected = m.connected(); });
    QVERIFY(!connected);
    QVERIFY(rig.logLines().contains("Einde agendapunt"));
    QCOMPARE(rig.logLines().last(), QString("Vorozi afgesloten."));
    // Not rescheduled: the item is due as it was.
    QCOMPARE(rig.item(id).datum, due);
    // An interrupted item does not count as a failed try.
    QCOMPARE(rig.item(id).herhalingen, 0);
}

void TestEngineEnd::periodPastTheCalendar_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("hours") << 3;
    QTest::newRow("days") << 4;
    QTest::newRow("weeks") << 5;
    QTest::newRow("months") << 6;
    QTest::newRow("years") << 7;
}

// The longest period a row can hold steps past the last time the table can give back: the item
// is deactivated at its end with its reason, its due time as it was, and is not run again.
void TestEngineEnd::periodPastTheCalendar()
{
    QFETCH(int, kind);
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(rig.start(Options{}), qPrintable(rig.error()));
    const long id = rig.addItem(QString(), kSucceeds, kind, kLongestPeriod);
    const QDateTime due = rig.item(id).datum;
    rig.open();
    QVERIFY(rig.runItem());
    // The item's own work succeeded; it is the next run that cannot be stored as a time.
    QVERIFY(!rig.engine().ItemFailed());
    // Unlike an item without a usable Datum or WerkTijdstip, which is put aside before any state
    // is entered, this one is found unusable while it is being rescheduled.
    QVERIFY(rig.engine().StatesOfItem().contains(int(E::kReschedule)));
    const Rig::Item item = rig.item(id);
    QVERIFY(item.exists);
    QVERIFY(!item.actief);
    QCOMPARE(item.datum, due);
    QVERIFY2(item.reden.endsWith(" is dit agendapunt gedeactiveerd: geen bruikbaar tijdstip (Periode)."),
             qPrintable(item.reden));
    QVERIFY2(rig.logLines().contains(noUsableTimeLine(id, "Periode")), qPrintable(rig.logLines().join('\n')));
    QTest::qWait(300);
    QCOMPARE(rig.engine().ItemsEnded(), 1);
}

// The three causes reach the deactivation at different moments: after a failed run with no tries
// left, before the run, and when the next run is worked out after a success.
void TestEngineEnd::deactivationRefusedByALock_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("last retry failed") << "retries";
    QTest::newRow("no due time") << "Datum";
    QTest::newRow("period past the calendar") << "Periode";
}

// Another program holds the database's write lock when an item is to be deactivated: the
// refusal is logged, never the deactivation, and the row stays active.
void TestEngineEnd::deactivationRefusedByALock()
{
    QFETCH(QString, cause);
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(rig.start(Options{}), qPrintable(rig.error()));
    long id = 0;
    // The line the engine would log after a successful deactivation. It must be absent at the end,
    // since the write was refused.
    QString deactivated;
    if (cause == "retries") {
        id = rig.addItem(QString(), kFails);
        // With 3 tries already counted, the failure of this run is the fourth and leads to
        // deactivation.
        QVERIFY(DatabaseFixture::exec(db, "UPDATE [Vorozi] SET Herhalingen = 3 WHERE AgendaID = ?", {qlonglong(id)}));
        deactivated = "Maximaal aantal herhalingen bereikt, agendapunt is gedeactiveerd.";
    } else if (cause == "Datum") {
        id = rig.addItem(QString(), kSucceeds);
        QVERIFY(DatabaseFixture::exec(db, "UPDATE [Vorozi] SET Datum = NULL WHERE AgendaID = ?", {qlonglong(id)}));
        deactivated = noUsableTimeLine(id, cause);
    } else {
        id = rig.addItem(QString(), kSucceeds, 4, kLongestPeriod);
        deactivated = noUsableTimeLine(id, cause);
    }
    QVERIFY(id > 0);
    const QString lockName = QStringLiteral("another program");
    {
        // The handles live in a block of their own, because removeDatabase must not be called
        // while a QSqlDatabase or QSqlQuery still uses the connection.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), lockName);
        other.setDatabaseName(db->sqliteFile());
        QVERIFY(other.open());
        QSqlQuery lock(other);
        // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write. The
        // test's own changes to the agenda must therefore be done before this line.
        QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
        rig.open();
        QVERIFY(rig.runItem());
        // The lock is held until the item has ended and is released before the row is read back.
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        other.close();
    }
    QSqlDatabase::removeDatabase(lockName);
    const QStringList log = rig.logLines();
    QVERIFY2(!log.contains(deactivated), qPrintable(log.join('\n')));
    QVERIFY2(log.contains("Kan record niet wijzigen in agenda tabel."), qPrintable(log.join('\n')));
    QVERIFY(rig.item(id).actief);
    // The row is still active and due, so the passed-over list has to keep it from being run again
    // at once.
    QVERIFY(rig.engine().PassedOver().contains(id));
}

int main(int argc, char** argv)
{
    // The time zone is set before the application and the tests exist, so that each conversion to
    // local time uses it. tzset makes the C library read the variable again.
    qputenv("TZ", "Europe/Amsterdam");
    tzset();
    QApplication app(argc, argv);
    TestEngineEnd test;
    // The result is the number of failed tests, so the process ends with 0 when they all pass.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_engine_end.moc"
