// The scheduler's engine over TCP against the controller simulator, on a real database and a
// scaled clock: a whole item from due to rescheduled, the due rule, the line link's answers,
// log-on, key level, clock check, the trend loggers into [Plots], pages printed to a PDF, and the
// end of the item with its next run.
#include "EngineRig.h"

#include "datastore/VrijeFunNaam.h"
#include "datastore/VrijeFuncties.h"
#include "link/TrendRecord.h"

#include <QApplication>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <ctime>

using engine_rig::MiddayClock;
using engine_rig::Options;
using engine_rig::Rig;
using scheduler::SchedulerEngine;
using engine_rig::inputs;
using engine_rig::kStart;
using engine_rig::kStep;
using engine_rig::records;
using sim::SimTrendRecord;

namespace {

using E = SchedulerEngine;

// The stored time of a record: its seconds less the standard offset of the zone, as fields.
QString storedTime(quint32 seconds)
{
    // The bias is in minutes, hence the factor 60, and is negative east of Greenwich: with -60 a
    // record of 3600 seconds becomes 1970-01-01 00:00:00. Formatting as UTC keeps the zone of the
    // process, and with it summer time, from shifting the result a second time.
    return QDateTime::fromSecsSinceEpoch(qint64(seconds) + 60 * TrendRecord::SystemZoneBias(), Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The exact path of a successful item with one trend logger and no pages. The dispatch state comes
// twice: first it picks the logger, then, with nothing left to do, it leads to the resets. A state
// that handles many records is listed once, so twelve records still give one kLoggerRecord. A new
// or moved engine state must be entered here at its place.
const QList<int> kTcpRun = {E::kStartItem,   E::kOpenLine,     E::kVersion,       E::kFirmwareCheck,
                            E::kWriteKeyLevel, E::kVerifyKeyLevel, E::kReadTime,  E::kReadDate,
                            E::kDispatch,    E::kLoggerInputs, E::kLoggerStart,   E::kLoggerRecord,
                            E::kDispatch,    E::kResetKeyLevel, E::kResetPassword, E::kReporterStop,
                            E::kCarrierCheck, E::kEndItem,     E::kReschedule};

// Turns the states into one string of numbers, so that a failing comparison prints both paths in
// full and not just the first index that differs.
QString statesText(const QList<int>& states)
{
    QStringList out;
    for (int s : states)
        out << QString::number(s);
    return out.join(' ');
}

} // namespace

// Drives one engine per test through the same steps: a fresh database, a Rig started with its
// options, the simulator filled, agenda items added, then open() and runItem(). What the engine
// did is read back from its list of states, the log lines, the item's row, the stored plots and
// what the simulator received. The simulator's store exists only after start(), so values are set
// after it, while options must be complete before it. Slots ending in _data supply the rows for
// the slot of the same name.
class TestEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Supplies the backend column, so this test runs once for each backend on offer; the other
    // tests name SQLite themselves.
    void wholeItem_data() { DatabaseFixture::backendsOnly(); }
    void wholeItem();
    void dueRule();
    void lineLink_data();
    void lineLink();
    void keyLevel_data();
    void keyLevel();
    void missingAccessCode();
    void logOn_data();
    void logOn();
    void clock_data();
    void clock();
    void loggers();
    void loggerWithoutInputs();
    void loggersOfOneSubsystem();
    void pagesPrinted();
    void pageList_data();
    void pageList();
    void failures_data();
    void failures();
    void deletedWhileRunning();

private:
    DatabaseFixture m_fixture;
};

// Follows an item with a logger from due to rescheduled, then makes it due again to show that
// records already stored are not stored twice.
void TestEngine::wholeItem()
{
    QFETCH(QString, backend);
    FRESH_DATABASE(db, m_fixture, backend);
    Rig rig(db);
    QVERIFY2(rig.start(Options{}), qPrintable(rig.error()));
    // Two inputs, at positions 0 and 9, give two plots per record. A value is ten times the
    // record's index plus a tenth of the input's position, so record 11 at position 9 gives 110.9.
    sim::TrendLoggers::fillInputs(rig.simulator->store(), QStringLiteral("01RP:01"),
                                  inputs({{0, QStringLiteral("01AI:00:01")}, {9, QStringLiteral("01AI:00:10")}}));
    rig.loggers->setRecords(1, records(12));
    QDateTime due = platform::Clock::now().addSecs(-120);
    // Drops the milliseconds, so that due can be compared for equality with the date read back
    // from the row.
    due.setTime(QTime(due.time().hour(), due.time().minute(), due.time().second()));
    const long id = rig.addItem(QStringLiteral("01RP:01"), QString(), 4, 1, due);
    rig.open();
    QVERIFY(rig.runItem());
    QCOMPARE(statesText(rig.engine().StatesOfItem()), statesText(kTcpRun));
    QCOMPARE(rig.logLines(), QStringList({"Vorozi opgestart.", "Start agendapunt.",
                                          "Van ramplotter 01RP:01 totaal 12 plots opgehaald.", "Einde agendapunt"}));
    const Rig::Item item = rig.item(id);
    QVERIFY(item.exists);
    // The next run is counted from the time the item was due, not from the time it ran, so a late
    // run does not shift the schedule.
    QCOMPARE(item.datum, due.addDays(1));
    QCOMPARE(item.herhalingen, 0);
    QVERIFY(item.reden.endsWith(QStringLiteral("is agendapunt gelukt, na 1e poging.")));
    // The simulator gets the code of level 10 first and "0" at the end, which shows that the key
    // level was given back.
    QCOMPARE(rig.controller->codesTaken(), QStringList({engine_rig::codeOf(10), QStringLiteral("0")}));
    // Twelve records of two inputs each make 24 rows, ordered by record and then by input.
    QCOMPARE(rig.plots().size(), 24);
    QCOMPARE(rig.plots().first(), QVariantList({1, QStringLiteral("01AI:00:01"), storedTime(kStart), 0.0}));
    QCOMPARE(rig.plots().last(),
             QVariantList({1, QStringLiteral("01AI:00:10"), storedTime(kStart + 11 * kStep), 110.9}));
    QCOMPARE(rig.engine().MinRecordInterval(), kStep);
    QCOMPARE(rig.itemRunning, 0);
    QCOMPARE(rig.view->m_strStatus, QString());

    // A second run stores only what came after the first.
    rig.loggers->setRecords(1, records(15));
    // Puts the date back to the past directly in the table, as the first run moved it a day ahead.
    // The agenda grid knows nothing of this until it is refreshed below.
    QVERIFY(DatabaseFixture::exec(db, "UPDATE [Vorozi] SET Datum = ? WHERE AgendaID = ?",
                                  {datastore::SqlDialect::dateToStorage(due), qlonglong(id)}));
    rig.view->RefreshAgendaGrid();
    QVERIFY(rig.runItem());
    // Of the 15 records fetched 12 were stored before, so three new ones of two inputs add 6 rows
    // to the 24. The log line counts the records fetched, not those stored, and therefore says 15.
    QCOMPARE(rig.plots().size(), 30);
    QVERIFY(rig.logLines().contains("Van ramplotter 01RP:01 totaal 15 plots opgehaald."));
}

// Checks which item is taken when several are due: inactive ones never, the others by date, with
// ties settled by grid position. An item that has run gets a date past now, so four runs take four
// different items.
void TestEngine::dueRule()
{
    // An hour ago and midnight today keep their order.
    const MiddayClock midday;
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    Options o;
    // The clock must not run faster than real time here, or the item three seconds ahead would
    // come due before the checks that it has not run yet.
    o.scale = 1;
    QVERIFY2(rig.start(o), qPrintable(rig.error()));
    const QDateTime now = platform::Clock::now();
    const QDateTime tie = now.addSecs(-3600);
    // Has the oldest date of all, so it would be the first to run if the active flag were ignored.
    const long inactive = rig.addItem(QStringLiteral("01RP:01"), QString(), 4, 1, now.addDays(-30), false);
    const long first = rig.addItem(QStringLiteral("01RP:01"), QString(), 4, 1, tie);
    const long second = rig.addItem(QStringLiteral("01RP:01"), QString(), 4, 1, tie);
    const long later = rig.addItem(QStringLiteral("01RP:01"), QString(), 4, 1, now.addSecs(-60));
    const long ahead = rig.addItem(QStringLiteral("01RP:01"), QString(), 4, 1, now.addSecs(3));
    const long midnight = rig.addItem(QStringLiteral("01RP:01"), QString(), 4, 1, QDateTime(now.date(), QTime(0, 0)));
    rig.open();
    // Midnight today is earliest, then of the two tied rows the one lower in the grid.
    QList<long> order;
    for (int run = 0; run < 4; ++run) {
        QVERIFY(rig.runItem());
        order << rig.engine().AgendaID();
    }
    // The second of the tied items runs before the first, although it was added later.
    QCOMPARE(order, QList<long>({midnight, second, first, later}));
    QVERIFY(!rig.item(inactive).actief);
    QCOMPARE(rig.item(inactive).reden, QString());
    // One second ahead is not due until its second has come.
    QCOMPARE(rig.item(ahead).herhalingen, 0);
    QCOMPARE(rig.item(ahead).reden, QString());
    // Waits with the event loop running, so the engine can poll on its own. The reason is filled
    // in when an item ends, which makes it the sign that the item has run.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.item(ahead).reden.isEmpty(), 20000);
    QVERIFY(platform::Clock::now() >= now.addSecs(3));
}

// An empty answer stands for a program at the other end that stays silent.
void TestEngine::lineLink_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("runs");
    QTest::newRow("Ready") << QByteArray("Ready") << true;
    QTest::newRow("OK") << QByteArray("OK") << true;
    QTest::newRow("Busy") << QByteArray("Busy") << false;
    QTest::newRow("no answer") << QByteArray() << false;
}

// Plays the program that shares the line. The engine says "Start" and opens the line only after
// "Ready" or "OK"; it says "Klaar" when it has finished. A refusal or silence makes the item fail
// before the controller is reached.
void TestEngine::lineLink()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, runs);
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    Options o;
    // Turns on the consultation over the line link, so that the engine asks before it opens the
    // line.
    o.coordination = 1;
    QVERIFY2(rig.start(o), qPrintable(rig.error()));
    sim::TrendLoggers::fillInputs(rig.simulator->store(), QStringLiteral("01RP:01"),
                                  inputs({{0, QStringLiteral("01AI:00:01")}}));
    rig.loggers->setRecords(1, records(2));
    const long id = rig.addItem();
    rig.open();
    QTcpSocket line;
    QTcpSocket reload;
    // The ports are asked from the view, and both sockets must be connected before the item runs,
    // or "Start" would have no one to reach.
    line.connectToHost(QHostAddress::LocalHost, rig.view->LineLink().ServerPort());
    reload.connectToHost(QHostAddress::LocalHost, rig.view->ReloadLink().ServerPort());
    QVERIFY(line.waitForConnected(5000) && reload.waitForConnected(5000));
    QByteArray said;
    QObject::connect(&line, &QTcpSocket::readyRead, &line, [&] {
        said += line.readAll();
        // The text is gathered over all reads, so this matches only while "Start" is all that was
        // said; the later "Klaar" makes it "StartKlaar" and gets no answer. For the silent row the
        // clock jumps 61 seconds, which lets the engine's wait run out without the test waiting
        // that long.
        if (said == "Start" && !answer.isEmpty())
            line.write(answer);
        else if (said == "Start")
            platform::Clock::setOffsetSeconds(platform::Clock::offsetSeconds() + 61);
    });
    QByteArray reloaded;
    QObject::connect(&reload, &QTcpSocket::readyRead, &reload, [&] { reloaded += reload.readAll(); });
    // The offset is restored before the result is checked, because a failing QVERIFY leaves the
    // function at once and would hand the shifted clock to the next tests.
    const qint64 offset = platform::Clock::offsetSeconds();
    const bool ran = rig.runItem();
    platform::Clock::setOffsetSeconds(offset);
    QVERIFY(ran);
    // The reload message comes in every row, also when the line was refused. It may arrive after
    // the item has ended, so it is waited for.
    QTRY_COMPARE(reloaded, QByteArray("Ovelt"));
    QCOMPARE(said, runs ? QByteArray("StartKlaar") : QByteArray("Start"));
    const QStringList log = rig.logLines();
    QCOMPARE(log.contains("Van ramplotter 01RP:01 totaal 2 plots opgehaald."), runs);
    QCOMPARE(log.contains("Openen van internetverbinding mislukt.Waarschijnlijk is de verbinding door een andere "
                          "programma (Tip:Ovelt) reeds geopend."),
             !runs);
    QCOMPARE(rig.item(id).herhalingen, runs ? 0 : 1);
    // A refused line goes straight to the end of the item: no key level was written, so there is
    // nothing to reset.
    if (!runs)
        QCOMPARE(statesText(rig.engine().StatesOfItem()), statesText({E::kStartItem, E::kOpenLine, E::kEndItem, E::kReschedule}));
}

// The slow reads are the number of times the controller still shows a wrong level after the code
// was written. With 4 the fifth read gives 10 and the item goes on; with 6 the engine gives up at
// the sixth wrong read.
void TestEngine::keyLevel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("slowReads");
    QTest::addColumn<bool>("ok");
    QTest::newRow("QM8A at once") << "QM8A" << "5.00" << 0 << true;
    QTest::newRow("QM8A, 10 at the fifth read") << "QM8A" << "5.00" << 4 << true;
    QTest::newRow("QM8A, sixth wrong read") << "QM8A" << "5.00" << 6 << false;
    QTest::newRow("QM5A") << "QM5A" << "3.10" << 1 << true;
    QTest::newRow("QM7B") << "QM7B" << "2.40" << 2 << true;
}

// Writes the key level and reads it back until it holds, on three models. Going on to the clock
// and resetting the level afterwards both depend on that check.
void TestEngine::keyLevel()
{
    QFETCH(QString, model);
    QFETCH(QString, firmware);
    QFETCH(int, slowReads);
    QFETCH(bool, ok);
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    Options o;
    o.model = model;
    o.firmware = firmware;
    o.controller.slowReads = slowReads;
    QVERIFY2(rig.start(o), qPrintable(rig.error()));
    // An item without actions: it fails after the key level, but the level is reset.
    const long id = rig.addItem(QString());
    rig.open();
    QVERIFY(rig.runItem());
    const QList<int>& states = rig.engine().StatesOfItem();
    QCOMPARE(states.contains(E::kReadTime), ok);
    // A level that was never confirmed is not reset either, so the simulator then sees the code of
    // level 10 but no "0".
    QCOMPARE(states.contains(E::kResetKeyLevel), ok);
    QCOMPARE(rig.logLines().contains("Zetten van sleutel niet snel genoeg verwerkt door Brixor, zet communicatie "
                                     "herhalingen in Setup hoger."),
             !ok);
    QCOMPARE(rig.controller->codesTaken(), ok ? QStringList({engine_rig::codeOf(10), "0"})
                                              : QStringList({engine_rig::codeOf(10)}));
    // Is 1 in every row: where the key level works, the item still fails for want of an action.
    QCOMPARE(rig.item(id).herhalingen, 1);
    // The access code never reaches the log.
    QVERIFY(!rig.logLines().join('\n').contains(engine_rig::codeOf(10)));
}

// Without a code for level 10 the item fails before anything is written, so the controller
// receives no code and no reset follows.
void TestEngine::missingAccessCode()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    Options o;
    o.withoutConnectCode = true;
    QVERIFY2(rig.start(o), qPrintable(rig.error()));
    const long id = rig.addItem();
    rig.open();
    QVERIFY(rig.runItem());
    QVERIFY(rig.logLines().contains("De toegangscode van sleutelniveau 10 ontbreekt in [AccessCodes] van Site.ini."));
    QVERIFY(rig.controller->codesTaken().isEmpty());
    QVERIFY(!rig.engine().StatesOfItem().contains(E::kResetKeyLevel));
    QCOMPARE(rig.item(id).herhalingen, 1);
}

// The controller's version may have a colon for the point: "02:10" equals the stored "2.10", but
// "2:10" does not. A difference only adds a log line and the item goes on, while a version that is
// too low ends it even when both sides agree.
void TestEngine::logOn_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("prompt");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("ok");
    const QString differs = "Versie in Brixor en versie opgeslagen in Ovelt zijn verschillend.";
    QTest::newRow("02:10 is 2.10") << "02:10" << "2.10" << false << QStringList() << true;
    QTest::newRow("2:10 differs") << "2:10" << "2.10" << false << QStringList({differs}) << true;
    QTest::newRow("1.90 refused") << "1.90" << "1.90" << false
                                  << QStringList({"Ovelt kan niet communiceren met het Brixor omdat deze een te "
                                                  "lage versie 1.90 heeft."})
                                  << false;
    QTest::newRow("password asked without one") << "5.00" << "5.00" << true
                                                << QStringList({"Zetten van het wachtwoord is mislukt."}) << false;
}

// Compares what the controller shows at log-on with what is stored, and shows that an item that
// fails there never gets to the key level.
void TestEngine::logOn()
{
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    QFETCH(bool, prompt);
    QFETCH(QStringList, lines);
    QFETCH(bool, ok);
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    Options o;
    o.storedVersion = stored;
    o.setup = [&](sim::ControllerSim& c) { c.console().passwordPrompt = prompt; };
    QVERIFY2(rig.start(o), qPrintable(rig.error()));
    // With the password prompt on, the log-on ends before a version matters, so the version is
    // left as it is.
    if (!prompt)
        rig.set("SE:00:00", "Versie", shown);
    // The page list gives the item an action; without one it would fail even after a good log-on,
    // as in keyLevel().
    const long id = rig.addItem(QString(), "1,");
    rig.open();
    QVERIFY(rig.runItem());
    QStringList log = rig.logLines();
    // The lines that do not depend on the row are taken out, so that only what the log-on itself
    // reported is compared.
    log.removeAll("Vorozi opgestart.");
    log.removeAll("Start agendapunt.");
    log.removeAll("Einde agendapunt");
    log.removeAll("Overzicht Leeg opgehaald.");
    QCOMPARE(log, lines);
    QCOMPARE(rig.engine().StatesOfItem().contains(E::kWriteKeyLevel), ok);
    // Holds for the prompt row too: with no password to give, the engine reports the failure
    // without entering the password state.
    QVERIFY(!rig.engine().StatesOfItem().contains(E::kPassword));
    QCOMPARE(rig.item(id).herhalingen, ok ? 0 : 1);
}

// Three minutes either way are left alone. Beyond the tolerance the time alone is written, or time
// and date for a whole day; an invalid value always leads to both. The items in written must stand
// in the order time, date, flag, as clock() collects them in that order.
void TestEngine::clock_data()
{
    QTest::addColumn<int>("offsetSeconds"); // controller minus PC
    QTest::addColumn<QString>("time");      // empty: from the offset
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("written");
    const QStringList none;
    const QString timeSet = "Brixor-tijd gelijk gezet met PC-tijd.";
    const QString bothSet = "Brixor-tijd en -datum gelijk gezet met PC-tijd en -datum.";
    const QString invalid = "Brixor tijd is ongeldig.";
    QTest::newRow("3 minutes behind") << -180 << "" << "" << "" << none << none;
    QTest::newRow("3 minutes ahead") << 180 << "" << "" << "" << none << none;
    // The controller's time has no seconds: at 12:00:20 on the PC, 660 seconds ahead reads as
    // 12:11, which is 640 seconds ahead and so 10 whole minutes.
    QTest::newRow("10 minutes ahead") << 660 << "" << "" << ""
                                      << QStringList({"Verschil tussen PC - en Brixortijd is 10 minuten.", timeSet})
                                      << QStringList({"time", "flag"});
    QTest::newRow("a day behind") << -86400 << "" << "" << ""
                                  << QStringList({"Verschil tussen PC - en Brixortijd is 1440 minuten.", bothSet})
                                  << QStringList({"time", "date", "flag"});
    // From here on the offset is 0, so it is the malformed value and not a difference that makes
    // the engine write the clock.
    QTest::newRow("four-character time") << 0 << "8:05" << "" << "" << QStringList({invalid, bothSet})
                                         << QStringList({"time", "date", "flag"});
    QTest::newRow("year 1989") << 0 << "" << "" << "1989" << QStringList({invalid, bothSet})
                               << QStringList({"time", "date", "flag"});
    QTest::newRow("year 2036") << 0 << "" << "" << "2036" << QStringList({invalid, bothSet})
                               << QStringList({"time", "date", "flag"});
    // The date reads as day and then month, so "01:13" has month 13 and "00:05" in the next row
    // has day 0.
    QTest::newRow("month 13") << 0 << "" << "01:13" << "" << QStringList({invalid, bothSet})
                              << QStringList({"time", "date", "flag"});
    QTest::newRow("day 00") << 0 << "" << "00:05" << "" << QStringList({invalid, bothSet})
                            << QStringList({"time", "date", "flag"});
}

// Gives the controller a clock that is off or invalid, runs an item and works out from the
// controller's values what the engine wrote.
void TestEngine::clock()
{
    QFETCH(int, offsetSeconds);
    QFETCH(QString, time);
    QFETCH(QString, date);
    QFETCH(QString, year);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, written);
    // A controller minutes ahead of a PC near midnight would be a day ahead too.
    const MiddayClock midday;
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(rig.start(Options{}), qPrintable(rig.error()));
    // Seconds of the PC clock stay out of the comparison: start the controller a whole minute in.
    QDateTime pc = platform::Clock::now();
    // Stays away from both ends of the minute, so that the minute is unlikely to change between
    // setting the controller and reading it, which would alter the difference.
    while (pc.time().second() < 5 || pc.time().second() > 50) {
        QTest::qWait(500);
        pc = platform::Clock::now();
    }
    pc = platform::Clock::now();
    const QDateTime controller = pc.addSecs(offsetSeconds);
    rig.setClock(controller);
    if (!time.isEmpty())
        rig.set("KL:00:00", time);
    // Day and month share one value and the year sits in the other, so each of these two calls
    // passes the part it does not change back as it was.
    if (!date.isEmpty())
        rig.set("KL:00:01", date, rig.value4("KL:00:01"));
    if (!year.isEmpty())
        rig.set("KL:00:01", rig.value3("KL:00:01"), year);
    // Cleared beforehand, so that a "1" after the run can only have been written during it.
    rig.set("KL:00:34", "", "0");
    rig.addItem(QString(), "1,");
    rig.open();
    QVERIFY(rig.runItem());
    QStringList log = rig.logLines();
    log.removeAll("Vorozi opgestart.");
    log.removeAll("Start agendapunt.");
    log.removeAll("Einde agendapunt");
    QCOMPARE(log, lines);
    QStringList seen;
    const QDateTime now = platform::Clock::now();
    // The frames carry the colon of a clock value as a point.
    const auto same = [](QString value, const QString& expected) { return value.replace('.', ':') == expected; };
    // A match alone does not prove a write: ten minutes ahead, the controller's date already
    // equals that of the PC although only the time is written. Time and date therefore count only
    // where the row expects them.
    if (same(rig.value3("KL:00:00"), now.toString("HH:mm")) && !written.isEmpty())
        seen << "time";
    if (same(rig.value3("KL:00:01"), now.toString("dd:MM")) && rig.value4("KL:00:01") == now.toString("yyyy") &&
        written.contains("date"))
        seen << "date";
    if (rig.value4("KL:00:34") == "1")
        seen << "flag";
    QVERIFY2(seen == written, qPrintable(seen.join(',') + " " + rig.value3("KL:00:00") + " " + rig.value3("KL:00:01") + " " + rig.value4("KL:00:01") + " " + rig.value4("KL:00:34")));
    QCOMPARE(rig.value4("KL:00:04"), QString("0"));
}

// Covers how records become plots: input addresses padded with spaces or short, an input that is
// not an AI, summer time, and firmware below 3.00.
void TestEngine::loggers()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    Options o;
    o.firmware = "2.40";
    QVERIFY2(rig.start(o), qPrintable(rig.error()));
    sim::TrendLoggers::fillInputs(rig.simulator->store(), "01RP:01",
                                  inputs({{0, "01AI:00:01  "}, {1, "01AI:00:2"}, {8, "01DI:00:02"}}));
    // A winter and a summer record: both take the standard offset.
    QList<SimTrendRecord> recs = records(1);
    // These seconds are 2026-07-01 10:00:00 UTC. With the bias of -60 they are stored as 09:00:00;
    // taking summer time into account would give 08:00:00.
    SimTrendRecord summer = records(1, 1782900000).first();
    recs << summer;
    rig.loggers->setRecords(1, recs);
    // Loggers stand one after another in the text, seven characters each. The two characters left
    // over do not make a logger and are ignored.
    rig.addItem("01RP:01xx");
    rig.open();
    QVERIFY(rig.runItem());
    // Below 3.00 the read pointer is not reset.
    QCOMPARE(rig.loggers->requests(), QStringList({"13:1", "13:1", "13:1"}));
    QCOMPARE(rig.plots(), QList<QVariantList>({{1, "01AI:00:01", storedTime(kStart), 0.0},
                                               {1, "01AI:00:2", storedTime(kStart), 0.1},
                                               {1, "01DI:00:02", storedTime(kStart), 0.8},
                                               {1, "01AI:00:01", storedTime(summer.seconds), 0.0},
                                               {1, "01AI:00:2", storedTime(summer.seconds), 0.1},
                                               {1, "01DI:00:02", storedTime(summer.seconds), 0.8}}));
    // In minutes, for the standard offset of the zone that main() sets.
    QCOMPARE(rig.engine().ZoneBias(), -60);
    QVERIFY(rig.logLines().contains("Van ramplotter 01RP:01 totaal 2 plots opgehaald."));
}

// A logger without usable inputs is reported and passed over; the next one is still fetched and
// the item succeeds.
void TestEngine::loggerWithoutInputs()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(rig.start(Options{}), qPrintable(rig.error()));
    // The address stops after its second colon, so it does not count as an input and the logger is
    // treated as having none.
    sim::TrendLoggers::fillInputs(rig.simulator->store(), "01RP:03", inputs({{2, "01AI:0:"}}));
    sim::TrendLoggers::fillInputs(rig.simulator->store(), "02RP:01", inputs({{0, "02AI:00:01"}}));
    rig.loggers->setRecords(2, records(3));
    const long id = rig.addItem("01RP:0302RP:01");
    rig.open();
    QVERIFY(rig.runItem());
    const QStringList log = rig.logLines();
    QVERIFY(log.contains("Er zijn geen ingangsfunctie aanwezig in ramplotter 1 (RP:03)."));
    QVERIFY(log.contains("Van ramplotter 02RP:01 totaal 3 plots opgehaald."));
    // The very first request is for subsystem 2, so nothing was asked of the logger without
    // inputs. With this firmware the read pointer is reset before records are read.
    QCOMPARE(rig.loggers->requests().first(), QString("25:2"));
    QCOMPARE(rig.item(id).herhalingen, 0);
}

// Two loggers read the same four records of subsystem 1, each for its own input.
void TestEngine::loggersOfOneSubsystem()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(rig.start(Options{}), qPrintable(rig.error()));
    sim::TrendLoggers::fillInputs(rig.simulator->store(), "01RP:01", inputs({{0, "01AI:00:01"}}));
    sim::TrendLoggers::fillInputs(rig.simulator->store(), "01RP:02", inputs({{1, "01AI:00:02"}}));
    rig.loggers->setRecords(1, records(4));
    rig.addItem("01RP:0101RP:02");
    rig.open();
    QVERIFY(rig.runItem());
    // The second logger's inputs have values of their own, older than the first one's newest.
    QCOMPARE(rig.plots().size(), 8);
    QVERIFY(rig.logLines().contains("Van ramplotter 01RP:02 totaal 4 plots opgehaald."));
}

// Prints a page of 32 rows to a PDF and reads its text back, with one incomplete address and one
// function that cannot be fetched among the rows.
void TestEngine::pagesPrinted()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(rig.start(Options{}), qPrintable(rig.error()));
    datastore::VrijeFunNaam names(db);
    long pageId = 0;
    int msgId = 0;
    QVERIFY(names.AddName(Rig::kInstalNr, "Ketelhuis", pageId, msgId));
    datastore::VrijeFuncties functions(db);
    for (int n = 1; n <= 32; ++n) {
        const QString address = QString::asprintf("AI:00:%02d", n);
        // Row 5 gets an address without a number, which must not appear on paper. Row 7 gets no
        // value in the simulator below, so it is printed with the text of a failed fetch, and the
        // item still succeeds.
        QVERIFY(functions.AddFunction(pageId, n == 5 ? "AI:00" : address, n, msgId));
        if (n != 7)
            rig.set(address, QString::number(n));
    }
    const long id = rig.addItem(QString(), QString::number(pageId) + ",");
    rig.open();
    QVERIFY(rig.runItem());
    QVERIFY(rig.logLines().contains("Overzicht Ketelhuis opgehaald."));
    QCOMPARE(rig.item(id).herhalingen, 0);
    const QString pdf = rig.dir.file("pages.pdf");
    QVERIFY(readFile(pdf).startsWith("%PDF"));
    // The test is skipped only here, so the log, the item and the PDF header are checked even
    // where the tool is absent.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext is not installed");
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(text.waitForFinished(20000));
    // pdftotext ends each page with a form feed; without skipping empty parts the one after the
    // last page would count as a third sheet.
    const QStringList sheets = QString::fromUtf8(text.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
    QCOMPARE(sheets.size(), 2);
    QVERIFY(sheets[0].contains(QRegularExpression("Installatie: Gemaal Oost\\s+1")));
    QVERIFY(sheets[0].contains("Overzicht : Ketelhuis") || sheets[0].contains("Overzicht  : Ketelhuis"));
    QVERIFY(sheets[0].contains("Tijdstip"));
    QVERIFY(sheets[0].contains("AI:00:01"));
    QVERIFY(sheets[0].contains(QRegularExpression("AI:00:07\\s+Ophalen mislukt.")));
    // Complete addresses have a colon at this place, so only the incomplete address of row 5 could
    // match with the space.
    QVERIFY(!sheets[0].contains("AI:00 "));
    QVERIFY(sheets[0].contains("AI:00:32"));
    QVERIFY(!sheets[0].contains("AI:00:33"));
    QVERIFY(sheets[1].contains(QRegularExpression("Installatie: Gemaal Oost\\s+2")));
    // The second sheet repeats the installation with its page number but not the column heading,
    // and ends with the page's name.
    QVERIFY(!sheets[1].contains("Tijdstip"));
    QVERIFY(sheets[1].trimmed().endsWith("Ketelhuis"));
}

// The letters stand for pages whose numbers are known only once they are added; pageList() fills
// them in. A number counts only when a comma follows it, so "F,S" fetches just the first page. A
// page without rows is passed over and does not stop the next one.
void TestEngine::pageList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("fetched");
    QTest::newRow("two pages") << "F,S," << QStringList({"Overzicht Eerste opgehaald.", "Overzicht Tweede opgehaald."});
    QTest::newRow("no trailing comma") << "F,S" << QStringList({"Overzicht Eerste opgehaald."});
    QTest::newRow("unknown name") << "G," << QStringList({"Overzicht Leeg opgehaald."});
    QTest::newRow("page without rows first") << "E,S," << QStringList({"Overzicht Tweede opgehaald."});
}

// Shows which pages of a list are fetched, in which order, and by what name they are reported.
void TestEngine::pageList()
{
    QFETCH(QString, list);
    QFETCH(QStringList, fetched);
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(rig.start(Options{}), qPrintable(rig.error()));
    datastore::VrijeFunNaam names(db);
    datastore::VrijeFuncties functions(db);
    long first = 0, second = 0, empty = 0;
    int msgId = 0;
    QVERIFY(names.AddName(Rig::kInstalNr, "Eerste", first, msgId));
    QVERIFY(names.AddName(Rig::kInstalNr, "Tweede", second, msgId));
    QVERIFY(names.AddName(Rig::kInstalNr, "Niets", empty, msgId));
    QVERIFY(functions.AddFunction(first, "AI:00:01", 1, msgId));
    QVERIFY(functions.AddFunction(second, "AI:00:02", 1, msgId));
    // A page whose name row is gone but whose rows are still there.
    const long gone = second + 100;
    QVERIFY(functions.AddFunction(gone, "AI:00:03", 1, msgId));
    rig.set("AI:00:01", "1");
    rig.set("AI:00:02", "2");
    rig.set("AI:00:03", "3");
    // The numbers put in are digits only, so a later replacement cannot hit an earlier one.
    list.replace("F", QString::number(first)).replace("S", QString::number(second));
    list.replace("G", QString::number(gone)).replace("E", QString::number(empty));
    rig.addItem(QString(), list);
    rig.open();
    QVERIFY(rig.runItem());
    QStringList log = rig.logLines().filter("Overzicht");
    QCOMPARE(log, fetched);
}

// For each kind of failure: the line expected in the log and the state that must have been
// reached.
void TestEngine::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("failedAt");
    QTest::newRow("no controller") << "refused" << "Openen van internetverbinding mislukt.Waarschijnlijk is de "
                                                   "verbinding door een andere programma (Tip:Ovelt) reeds geopend."
                                   << int(E::kOpenLine);
    QTest::newRow("time unreadable") << "time" << "Ophalen van functie (KL:00:00) mislukt." << int(E::kReadTime);
    // Needs no preparation in failures(): no inputs are filled in for the logger, so the first of
    // them cannot be read.
    QTest::newRow("input unreadable") << "input" << "Ophalen van functie (01RP:01:02) mislukt."
                                      << int(E::kLoggerInputs);
}

// Whatever the cause, a failed item keeps its row, counts one attempt and gets a new date.
void TestEngine::failures()
{
    QFETCH(QString, kind);
    QFETCH(QString, line);
    QFETCH(int, failedAt);
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    Options o;
    // Must be set before start(), as it changes the installation's data; the value for "time" is
    // removed after start(), when the simulator's store exists.
    if (kind == "refused")
        o.fill = [](datastore::Orvelix_db& i) { i.m_Initialisatiestring = "1"; };
    QVERIFY2(rig.start(o), qPrintable(rig.error()));
    if (kind == "time")
        rig.simulator->store().remove("KL:00:00");
    const long id = rig.addItem();
    const QDateTime due = rig.item(id).datum;
    rig.open();
    QVERIFY(rig.runItem());
    QVERIFY2(rig.logLines().contains(line), qPrintable(rig.logLines().join('\n')));
    QVERIFY(rig.engine().StatesOfItem().contains(failedAt));
    const Rig::Item item = rig.item(id);
    QCOMPARE(item.herhalingen, 1);
    QVERIFY(item.reden.endsWith("is agendapunt mislukt, na 1e poging."));
    // Retried one retry time after its working time, stepped past now.
    QVERIFY(item.datum > platform::Clock::now());
    // The retry time of 15 minutes is added until the date lies past now: an item due 40 minutes
    // ago moves on by 45 minutes, three steps. The difference is therefore a multiple of 900
    // seconds.
    QCOMPARE(due.secsTo(item.datum) % (15 * 60), 0);
}

// An item whose row vanishes during the run is not put back: the engine logs that the record is
// missing and returns to polling.
void TestEngine::deletedWhileRunning()
{
    FRESH_DATABASE(db, m_fixture, DatabaseFixture::kSqlite);
    Rig rig(db);
    QVERIFY2(rig.start(Options{}), qPrintable(rig.error()));
    sim::TrendLoggers::fillInputs(rig.simulator->store(), "01RP:01", inputs({{0, "01AI:00:01"}}));
    // Fifty records keep the engine in the record state long enough for the callback below to
    // catch it there.
    rig.loggers->setRecords(1, records(50));
    const long id = rig.addItem();
    rig.open();
    bool deleted = false;
    // The callback is called repeatedly while the item runs. The flag keeps the delete to one
    // success, and also proves afterwards that the state was seen.
    QVERIFY(rig.runItem(60000, [&] {
        if (!deleted && rig.engine().State() == E::kLoggerRecord)
            deleted = DatabaseFixture::exec(db, "DELETE FROM [Vorozi] WHERE AgendaID = ?", {qlonglong(id)});
    }));
    QVERIFY(deleted);
    QVERIFY(rig.logLines().contains("Er zijn geen record aanwezig (agenda tabel)."));
    QVERIFY(!rig.item(id).exists);
    QTRY_COMPARE(rig.engine().State(), int(E::kPollDueItem));
}

// Written out in place of the usual test macro, because the time zone has to be set before the
// application is made.
int main(int argc, char** argv)
{
    // The stored times depend on the zone: loggers() expects a bias of -60, which another zone on
    // the machine would change. tzset() makes the C library take over the new value.
    qputenv("TZ", "Europe/Amsterdam");
    tzset();
    QApplication app(argc, argv);
    TestEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_engine.moc"
