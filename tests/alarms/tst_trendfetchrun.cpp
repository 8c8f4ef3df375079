// The trend-logger fetch against the controller simulator over TCP and a pseudo-terminal, on a
// real database: the inputs of the large family (with their subsystems from the names or from
// the configuration) and of the QM5 family (with their descriptions into the shadow file), the
// read-pointer reset, only newer values stored per input, logger after logger, stop and start,
// loggers without inputs, failing record reads, and the end of the connection.
#include "TrendFetchFixture.h"

#include "alarms/PlotsOphl.h"
#include "alarms/PlotsOphlForm.h"
#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/SqlDialect.h"
#include "platform/CProgressCtrl.h"
#include "link/TheLinks.h"
#include "shell/CMainFrame.h"
#include "shell/setup.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using sim::SimTrendRecord;
using sim::Simulator;

Q_DECLARE_METATYPE(Simulator::Transport)

namespace {

// 1 March 2024 10:00:00 in the controller's seconds; records ten minutes apart.
constexpr quint32 kStart = 1709287200;
constexpr int kStep = 600;

// Records 0 to count - 1 of a logger: value k of record i is 100 * logger + 10 * i + k / 10.
QList<SimTrendRecord> records(int logger, int count, int first = 0)
{
    QList<SimTrendRecord> out;
    for (int i = first; i < first + count; ++i) {
        SimTrendRecord r;
        r.seconds = kStart + quint32(kStep * i);
        for (int k = 0; k < 16; ++k)
            r.values[std::size_t(k)] = float(100 * logger + 10 * i) + float(k) / 10.0f;
        out << r;
    }
    return out;
}

// The stored time of record i (the tests run in UTC: no zone bias).
QString timeOf(int i)
{
    return QDateTime::fromSecsSinceEpoch(kStart + kStep * i, Qt::UTC)
        .toString("yyyy-MM-dd HH:mm:ss");
}

QVariantList row(int subsystem, const QString& function, int record, int logger, int input)
{
    return {subsystem, function, timeOf(record),
            qRound((100.0 * logger + 10.0 * record + input / 10.0) * 10) / 10.0};
}

bool storePlot(TrendFetchFixture& f, int subsystem, const QString& function, int record)
{
    return DatabaseFixture::exec(
        f.db(),
        "INSERT INTO Plots (InstalNr, SubSysNr, Functie, Tijdstip, Waarde) VALUES (?, ?, ?, ?, ?)",
        {TrendFetchFixture::kInstalNr, subsystem, function,
         datastore::SqlDialect::dateToStorage(
             QDateTime::fromSecsSinceEpoch(kStart + kStep * record, Qt::UTC)),
         -1.0});
}

QStringList inputs(std::initializer_list<std::pair<int, const char*>> named)
{
    QStringList list(16, QStringLiteral("?"));
    for (const auto& [input, name] : named)
        list[input] = QString::fromLatin1(name);
    return list;
}

} // namespace

class TestTrendFetchRun : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("TZ", "UTC");
        tzset();
    }
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    void largeFamilyInputs_data();
    void largeFamilyInputs();
    void noPointerResetBelow300();
    void subsystemsByLookup();
    void qm5Descriptions_data() { DatabaseFixture::backendsOnly(); }
    void qm5Descriptions();
    void onlyNewerPerInput_data() { DatabaseFixture::backendsOnly(); }
    void onlyNewerPerInput();
    void stopAndStartAgain();
    void loggerWithoutInputs();
    void recordReadFails_data();
    void recordReadFails();
    void refusedRecordEndsTheFetch();
    void lineClosedNamesThePort_data();
    void lineClosedNamesThePort();
    void inputReadFails();
    void connectionEnds();
    void carrierLost();
    void startUpTableFailure();
    void shadowFileFailure();
};

void TestTrendFetchRun::largeFamilyInputs_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<Simulator::Transport>("transport");
    QTest::newRow("sqlite, 4.40, tcp") << QString(DatabaseFixture::kSqlite) << "4.40"
                                       << Simulator::Transport::Tcp;
    QTest::newRow("sqlite, 5.10, tcp") << QString(DatabaseFixture::kSqlite) << "5.10"
                                       << Simulator::Transport::Tcp;
    QTest::newRow("sqlite, 4.40, pty") << QString(DatabaseFixture::kSqlite) << "4.40"
                                       << Simulator::Transport::Pty;
    QTest::newRow("postgresql, 5.10, tcp") << QString(DatabaseFixture::kPostgres) << "5.10"
                                           << Simulator::Transport::Tcp;
}

// Functions 02 to 09 of the logger name its inputs; "?" and empty lines feed nothing; each
// input's subsystem is the number in front of its name. Every record is stored for each input,
// the logger's row turns blue, and the total is logged.
void TestTrendFetchRun::largeFamilyInputs()
{
    QFETCH(QString, backend);
    QFETCH(QString, firmware);
    QFETCH(Simulator::Transport, transport);
    FRESH_DATABASE(db, m_databases, backend);
    TrendFetchFixture f(db);
    TrendFetchFixture::Options options;
    options.firmware = firmware;
    options.transport = transport;
    options.highestLan = 2;
    QVERIFY2(f.start(options), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1), "RP:00", "Ketelhuis");
    f.addSubsystem(2);
    QStringList names = inputs({{0, "01AI:00:01"}, {3, "02AI:00:03  "}, {8, "01DI:00:02"},
                                {15, "01AI:00:16"}});
    names[2] = QString();
    sim::TrendLoggers::fillInputs(f.simulator().store(), "01RP:00", names);
    f.loggers().setRecords(1, records(1, 3));

    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(view);
    QVERIFY(f.run(view));
    QVERIFY(view);
    QCOMPARE(view->inputNames()[0], QString("01AI:00:01"));
    QCOMPARE(view->inputNames()[1], QString());
    QCOMPARE(view->inputNames()[2], QString());
    QCOMPARE(view->inputNames()[3], QString("02AI:00:03"));
    QCOMPARE(view->inputSubsystems()[3], 2);

    QList<QVariantList> expected;
    for (int i = 0; i < 3; ++i) {
        expected << row(1, "01AI:00:01", i, 1, 0) << row(1, "01AI:00:16", i, 1, 15)
                 << row(1, "01DI:00:02", i, 1, 8) << row(2, "02AI:00:03", i, 1, 3);
    }
    QCOMPARE(f.plots(), expected);
    QCOMPARE(f.trendRequests(), QStringList({"25:1", "13:1", "13:1", "13:1", "13:1"}));
    QCOMPARE(f.boxes().texts(), QStringList({"Klaar met ophalen van ramplotterdata."}));
    QVERIFY(f.log().contains("Van ramplotter 01RP:00 totaal 3 plots opgehaald."));
    // The only logger of several subsystems stays marked: Starten finds nothing more.
    CGridCtrl* chosen = view->form().chosenGrid();
    QCOMPARE(chosen->GetItemFgColour(1, 0), RGB(0, 0, 255));
    QCOMPARE(view->form().startButton()->text(), QString("Starten"));
    QCOMPARE(view->form().progress()->GetPos(), 0);
    view->form().startButton()->click();
    QCOMPARE(view->step(), int(PlotsOphl::FetchIdle));
}

// Below firmware 3.00 the read pointer is not reset: the records are read from where it stands.
void TestTrendFetchRun::noPointerResetBelow300()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    TrendFetchFixture::Options options;
    options.firmware = "2.10";
    QVERIFY2(f.start(options), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1), "RP:00", "Ketelhuis");
    sim::TrendLoggers::fillInputs(f.simulator().store(), "01RP:00", inputs({{0, "01AI:00:01"}}));
    f.loggers().setRecords(1, records(1, 4));
    f.loggers().setReadPointer(1, 2);
    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(f.run(view));
    QCOMPARE(f.trendRequests(), QStringList({"13:1", "13:1", "13:1"}));
    QCOMPARE(f.plots(), QList<QVariantList>({row(1, "01AI:00:01", 2, 1, 0),
                                             row(1, "01AI:00:01", 3, 1, 0)}));
    // One subsystem: the logger is not marked, and can be read again.
    QCOMPARE(view->form().chosenGrid()->GetItemFgColour(1, 0), CLR_DEFAULT);
}

// From firmware above 5.00 with the configuration's flag, input names carry no subsystem: it
// is the first subsystem of the installation with the name's subgroup (0 when none has it).
void TestTrendFetchRun::subsystemsByLookup()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    TrendFetchFixture::Options options;
    options.firmware = "5.10";
    options.highestLan = 3;
    QVERIFY2(f.start(options), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1), "KL:00", "Klok");
    f.addSubgroup(f.addSubsystem(2), "AI:00", "Ingangen");
    const long three = f.addSubsystem(3, "0102");
    f.addSubgroup(three, "AI:00", "Ingangen");
    f.addSubgroup(three, "RP:00", "Ramplotter");
    sim::TrendLoggers::fillInputs(f.simulator().store(), "03RP:00",
                                  inputs({{0, "AI:00:01"}, {9, "DI:00:04"}}));
    f.loggers().setRecords(3, records(3, 1));
    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(f.run(view));
    QCOMPARE(f.plots(), QList<QVariantList>({row(2, "AI:00:01", 0, 3, 0),
                                             row(0, "DI:00:04", 0, 3, 9)}));
    QCOMPARE(f.trendRequests(), QStringList({"25:3", "13:3", "13:3"}));
}

// QM5: functions 01 to 16 describe the inputs; each described input is function n of the
// logger, and its description goes into the shadow file, over the row there or into a new one.
void TestTrendFetchRun::qm5Descriptions()
{
    QFETCH(QString, backend);
    FRESH_DATABASE(db, m_databases, backend);
    TrendFetchFixture f(db);
    TrendFetchFixture::Options options;
    options.model = "QM5A";
    options.firmware = "1.20";
    QVERIFY2(f.start(options), qPrintable(f.error()));
    const long rp = f.addSubgroup(f.addSubsystem(1), "RP:00", "Ramplotter");
    QVERIFY(DatabaseFixture::addFunction(db, rp, 1, {"", "", "oud", "", "", "", ""}) > 0);
    QVERIFY(DatabaseFixture::addFunction(db, rp, 2, {"", "", "blijft", "", "", "", ""}) > 0);
    QStringList descriptions(16);
    descriptions[0] = "Buitentemperatuur";
    descriptions[2] = "Aanvoer   ";
    sim::TrendLoggers::fillDescriptions(f.simulator().store(), "01RP:00", descriptions);
    f.loggers().setRecords(1, records(1, 2));
    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(f.run(view));
    QCOMPARE(f.plots(), QList<QVariantList>({row(1, "RP:00:01", 0, 1, 0),
                                             row(1, "RP:00:03", 0, 1, 2),
                                             row(1, "RP:00:01", 1, 1, 0),
                                             row(1, "RP:00:03", 1, 1, 2)}));
    const auto shadow = DatabaseFixture::rows(
        db, "SELECT FunctieNr, Omschrijving FROM Functies WHERE SubGroepID = ? ORDER BY FunctieNr",
        {qlonglong(rp)});
    QCOMPARE(shadow, QList<QVariantList>({{1, "Buitentemperatuur"}, {2, "blijft"}, {3, "Aanvoer"}}));
    QCOMPARE(f.trendRequests(), QStringList({"25:1", "13:1", "13:1", "13:1"}));
}

// Only values newer than the newest stored for the same function are stored; another input of
// that subsystem, and an input of that subsystem on a second logger, get all of theirs. The
// second logger follows the first; at the end the rows go back and the last total is logged.
void TestTrendFetchRun::onlyNewerPerInput()
{
    QFETCH(QString, backend);
    FRESH_DATABASE(db, m_databases, backend);
    TrendFetchFixture f(db);
    TrendFetchFixture::Options options;
    options.highestLan = 2;
    QVERIFY2(f.start(options), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1), "RP:00", "Ketelhuis");
    f.addSubgroup(f.addSubsystem(2), "RP:00", "Ketelhuis");
    sim::TrendLoggers::fillInputs(f.simulator().store(), "01RP:00",
                                  inputs({{0, "01AI:00:01"}, {1, "01AI:00:02"}}));
    // A logger of subsystem 2 that logs functions of both subsystems.
    sim::TrendLoggers::fillInputs(f.simulator().store(), "02RP:00",
                                  inputs({{0, "01AI:00:05"}, {8, "02AI:00:01"}}));
    f.loggers().setRecords(1, records(1, 4));
    f.loggers().setRecords(2, records(2, 3));
    QVERIFY(storePlot(f, 1, "01AI:00:01", 1));

    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(TrendFetchFixture::choose(view, {"01RP:00", "02RP:00"}));
    QVERIFY(f.run(view));

    QList<QVariantList> expected;
    expected << QVariantList{1, "01AI:00:01", timeOf(1), -1.0};
    for (int i = 0; i < 4; ++i) {
        if (i < 3)
            expected << row(1, "01AI:00:05", i, 2, 0);
        if (i > 1)
            expected << row(1, "01AI:00:01", i, 1, 0);
        expected << row(1, "01AI:00:02", i, 1, 1);
        if (i < 3)
            expected << row(2, "02AI:00:01", i, 2, 8);
    }
    std::sort(expected.begin(), expected.end(), [](const QVariantList& a, const QVariantList& b) {
        if (a[2] != b[2])
            return a[2].toString() < b[2].toString();
        if (a[1] != b[1])
            return a[1].toString() < b[1].toString();
        return a[0].toInt() < b[0].toInt();
    });
    QCOMPARE(f.plots(), expected);
    QCOMPARE(f.trendRequests(),
             QStringList({"25:1", "13:1", "13:1", "13:1", "13:1", "13:1", "25:2", "13:2", "13:2",
                          "13:2", "13:2"}));
    QCOMPARE(f.boxes().texts(), QStringList({"Klaar met ophalen van ramplotterdata."}));
    // The rows go back to be chosen again; only the last logger's total is logged.
    QCOMPARE(TrendFetchFixture::column(view->form().chosenGrid(), 0), QStringList({"Subgrp"}));
    QCOMPARE(TrendFetchFixture::column(view->form().loggerGrid(), 0),
             QStringList({"Subgrp", "02RP:00", "01RP:00"}));
    QCOMPARE(view->form().loggerGrid()->GetItemFgColour(1, 0), CLR_DEFAULT);
    const QString log = f.log();
    QVERIFY(log.contains("Van ramplotter 02RP:00 totaal 3 plots opgehaald."));
    QVERIFY(!log.contains("Van ramplotter 01RP:00"));
    QVERIFY(view->loggerId().isEmpty());
}

// Stopping in the middle logs the logger's total so far; starting again goes on with the
// first chosen logger not yet marked.
void TestTrendFetchRun::stopAndStartAgain()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    TrendFetchFixture::Options options;
    options.highestLan = 3;
    QVERIFY2(f.start(options), qPrintable(f.error()));
    for (int n = 1; n <= 3; ++n) {
        f.addSubgroup(f.addSubsystem(n), "RP:00", "Ramplotter");
        const QString logger = QString::asprintf("%02dRP:00", n);
        sim::TrendLoggers::fillInputs(f.simulator().store(), logger,
                                      inputs({{0, qPrintable(QString::asprintf("%02dAI:00:01", n))}}));
    }
    f.loggers().setRecords(1, records(1, 2));
    f.loggers().setRecords(2, records(2, 400));
    f.loggers().setRecords(3, records(3, 2));
    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(TrendFetchFixture::choose(view, {"01RP:00", "02RP:00", "03RP:00"}));
    view->form().startButton()->click();
    QTRY_VERIFY(view->loggerId() == "02RP:00" && view->step() == PlotsOphl::ReadLoggerRecords &&
                view->progressCount() > 30);
    view->form().startButton()->click();
    QCOMPARE(view->step(), int(PlotsOphl::FetchIdle));
    QCOMPARE(view->form().startButton()->text(), QString("Starten"));
    QCOMPARE(view->form().currentText()->text(), QString());
    QCOMPARE(view->form().progress()->GetPos(), 0);
    QTRY_VERIFY(f.log().contains(QRegularExpression("Van ramplotter 02RP:00 totaal \\d+ plots")));
    CGridCtrl* chosen = view->form().chosenGrid();
    QCOMPARE(chosen->GetItemFgColour(1, 0), RGB(0, 0, 255));
    QCOMPARE(chosen->GetItemFgColour(2, 0), CLR_DEFAULT);

    QVERIFY(f.run(view, 60000));
    const QStringList asked = f.trendRequests();
    QCOMPARE(asked.count("25:1"), 1);
    QCOMPARE(asked.count("25:2"), 2);
    QCOMPARE(asked.count("25:3"), 1);
    QCOMPARE(f.boxes().texts(), QStringList({"Klaar met ophalen van ramplotterdata."}));
    QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM Plots WHERE SubSysNr = 2").toInt(),
             400);
    QVERIFY(f.log().contains("Van ramplotter 03RP:00 totaal 2 plots opgehaald."));
}

// A logger none of whose inputs has a function: 63507 with its number and subgroup, no reset.
void TestTrendFetchRun::loggerWithoutInputs()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    TrendFetchFixture::Options options;
    options.highestLan = 2;
    QVERIFY2(f.start(options), qPrintable(f.error()));
    f.addSubsystem(1);
    f.addSubgroup(f.addSubsystem(2), "RP:01", "Ramplotter");
    QStringList names = inputs({});
    names[4] = "AI:0"; // neither 8 nor 10 characters
    sim::TrendLoggers::fillInputs(f.simulator().store(), "02RP:01", names);
    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(f.run(view));
    QCOMPARE(f.boxes().texts(),
             QStringList({"Er zijn geen ingangsfunctie aanwezig in ramplotter 2 (RP:01) of het "
                          "sleutelniveau is lager dan 5."}));
    QCOMPARE(f.boxes().shown().first().type, unsigned(platform::MB_OK | platform::MB_ICONEXCLAMATION));
    QVERIFY(f.trendRequests().isEmpty());
    QVERIFY(TrendFetchFixture::isOpen(view));
    QCOMPARE(view->form().startButton()->text(), QString("Starten"));
}

void TestTrendFetchRun::recordReadFails_data()
{
    QTest::addColumn<Simulator::Transport>("transport");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("no such function") << Simulator::Transport::Tcp << -2010
                                      << "Niet bestaande functie (01RP:00).";
    QTest::newRow("no answer, tcp") << Simulator::Transport::Tcp << 0 << "Lezen van poort mislukt.";
    QTest::newRow("no answer, pty") << Simulator::Transport::Pty << 0 << "Lezen van poort mislukt.";
}

// A record that cannot be read ends the fetch: logged and boxed, what was stored stays.
void TestTrendFetchRun::recordReadFails()
{
    QFETCH(Simulator::Transport, transport);
    QFETCH(int, status);
    QFETCH(QString, text);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    TrendFetchFixture::Options options;
    options.transport = transport;
    QVERIFY2(f.start(options), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1), "RP:00", "Ketelhuis");
    sim::TrendLoggers::fillInputs(f.simulator().store(), "01RP:00", inputs({{0, "01AI:00:01"}}));
    f.loggers().setRecords(1, records(1, 5));
    f.loggers().failAt(1, 2, status);
    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(f.run(view));
    QCOMPARE(f.plots().size(), 2);
    QCOMPARE(f.boxes().texts().size(), 1);
    const QString shown = f.boxes().texts().first();
    QCOMPARE(shown, text);
    const QString log = f.log();
    QVERIFY2(log.contains(shown), qPrintable(log));
    QVERIFY(log.contains("Van ramplotter 01RP:00 totaal 2 plots opgehaald."));
    QCOMPARE(view->step(), int(PlotsOphl::FetchIdle));
}

// A record the table refuses ends the fetch with the table's reason: nothing after it is
// stored past the gap, and the next fetch brings the rest.
void TestTrendFetchRun::refusedRecordEndsTheFetch()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    QVERIFY2(f.start(TrendFetchFixture::Options()), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1), "RP:00", "Ketelhuis");
    sim::TrendLoggers::fillInputs(f.simulator().store(), "01RP:00",
                                  inputs({{0, "01AI:00:01"}, {1, "01AI:00:02"}}));
    f.loggers().setRecords(1, records(1, 5));
    // The third record's first value.
    QVERIFY(DatabaseFixture::exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON Plots WHEN "
                                      "NEW.Waarde = 120 BEGIN SELECT RAISE(ABORT, 'vol'); END"));
    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(f.run(view));
    // Up to the refused value; the record's other value the table took.
    QList<QVariantList> expected;
    for (int i = 0; i < 2; ++i)
        expected << row(1, "01AI:00:01", i, 1, 0) << row(1, "01AI:00:02", i, 1, 1);
    expected << row(1, "01AI:00:02", 2, 1, 1);
    QCOMPARE(f.plots(), expected);
    QCOMPARE(f.boxes().texts().size(), 1);
    const QString shown = f.boxes().texts().first();
    QVERIFY2(shown.contains("01AI:00:01"), qPrintable(shown));
    QVERIFY(f.log().contains(shown));
    QCOMPARE(view->step(), int(PlotsOphl::FetchIdle));

    QVERIFY(DatabaseFixture::exec(db, "DROP TRIGGER refuse"));
    QVERIFY(f.run(view));
    QCOMPARE(f.plots().size(), 10);
    QCOMPARE(f.boxes().texts().last(), QString("Klaar met ophalen van ramplotterdata."));
}

void TestTrendFetchRun::lineClosedNamesThePort_data()
{
    QTest::addColumn<Simulator::Transport>("transport");
    QTest::addColumn<QString>("text");
    QTest::newRow("tcp") << Simulator::Transport::Tcp << "Schrijven naar internet poort mislukt.";
    QTest::newRow("pty, direct port")
        << Simulator::Transport::Pty << "Schrijven naar COM2 poort mislukt.";
}

// The line gone under the fetch: the port message names the line.
void TestTrendFetchRun::lineClosedNamesThePort()
{
    QFETCH(Simulator::Transport, transport);
    QFETCH(QString, text);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    TrendFetchFixture::Options options;
    options.transport = transport;
    QVERIFY2(f.start(options), qPrintable(f.error()));
    f.frame()->GetSetup()->m_DirectPort = "COM2";
    f.addSubgroup(f.addSubsystem(1), "RP:00", "Ketelhuis");
    sim::TrendLoggers::fillInputs(f.simulator().store(), "01RP:00", inputs({{0, "01AI:00:01"}}));
    f.loggers().setRecords(1, records(1, 1000));
    QPointer<PlotsOphl> view = f.openFetch();
    view->form().startButton()->click();
    QTRY_VERIFY(view->step() == PlotsOphl::ReadLoggerRecords && view->progressCount() > 27);
    unsigned ignored = 0;
    if (transport == Simulator::Transport::Tcp)
        theLink.CloseTcp(&ignored);
    else
        theLink.ClosePort(&ignored);
    QTRY_VERIFY(view->step() == PlotsOphl::FetchIdle);
    QCOMPARE(f.boxes().texts(), QStringList({text}));
    QVERIFY(f.log().contains(text));
    QVERIFY(f.log().contains(QRegularExpression("Van ramplotter 01RP:00 totaal \\d+ plots")));
}

// A logger's input function that cannot be read: the link's message in a box, nothing logged.
void TestTrendFetchRun::inputReadFails()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    QVERIFY2(f.start(TrendFetchFixture::Options()), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1), "RP:00", "Ketelhuis");
    sim::TrendLoggers::fillInputs(f.simulator().store(), "01RP:00", inputs({{0, "01AI:00:01"}}));
    f.simulator().store().remove("01RP:00:05");
    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(f.run(view));
    QCOMPARE(f.boxes().texts(), QStringList({"Niet bestaande functie (RP:00:05)."}));
    QCOMPARE(f.boxes().shown().first().type, unsigned(platform::MB_OK | platform::MB_ICONEXCLAMATION));
    QVERIFY(!f.log().contains(f.boxes().texts().first()));
    QVERIFY(f.trendRequests().isEmpty());
    QCOMPARE(view->step(), int(PlotsOphl::FetchIdle));
}

// The view closes at the next tick once the connection state is 0, during a fetch too.
void TestTrendFetchRun::connectionEnds()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    QVERIFY2(f.start(TrendFetchFixture::Options()), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1), "RP:00", "Ketelhuis");
    sim::TrendLoggers::fillInputs(f.simulator().store(), "01RP:00", inputs({{0, "01AI:00:01"}}));
    f.loggers().setRecords(1, records(1, 1000));
    QPointer<PlotsOphl> view = f.openFetch();
    view->form().startButton()->click();
    QTRY_VERIFY(view->step() == PlotsOphl::ReadLoggerRecords);
    *f.frame()->GetLinkState() = 0;
    QTRY_VERIFY(!TrendFetchFixture::isOpen(view));
    QCOMPARE(*f.frame()->GetTrendFetchOpen(), 0);
    QVERIFY(f.boxes().texts().isEmpty());
}

// On a modem connection whose carrier is gone the view closes.
void TestTrendFetchRun::carrierLost()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    TrendFetchFixture::Options options;
    options.transport = Simulator::Transport::Pty;
    QVERIFY2(f.start(options), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1), "RP:00", "Ketelhuis");
    f.frame()->GetInstallation()->m_SoortVerbinding = 1;
    f.frame()->GetInstallation()->m_Modemnummer = "0201234567";
    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(view);
    QTRY_VERIFY(!TrendFetchFixture::isOpen(view));
    QCOMPARE(*f.frame()->GetTrendFetchOpen(), 0);
}

// A table that cannot be read at start-up is reported once; the view still closes with the
// connection.
void TestTrendFetchRun::startUpTableFailure()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    QVERIFY2(f.start(TrendFetchFixture::Options()), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1), "RP:00", "Ketelhuis");
    QString error;
    QVERIFY2(DatabaseFixture::exec(db, "DROP TABLE Subgroepen", {}, &error), qPrintable(error));
    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(view);
    QCOMPARE(f.boxes().texts().size(), 1);
    QVERIFY2(f.boxes().texts().first().startsWith("Kan Subgroepen niet openen."),
             qPrintable(f.boxes().texts().first()));
    QVERIFY(f.log().contains("Kan Subgroepen niet openen."));
    QTest::qWait(100);
    QVERIFY(TrendFetchFixture::isOpen(view));
    *f.frame()->GetLinkState() = 0;
    QTRY_VERIFY(!TrendFetchFixture::isOpen(view));
    QCOMPARE(*f.frame()->GetTrendFetchOpen(), 0);
}

// The shadow file gone while a QM5 logger's inputs are read: a beep, the fetch at rest, and
// the view still closes with the connection.
void TestTrendFetchRun::shadowFileFailure()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    TrendFetchFixture::Options options;
    options.model = "QM5B";
    QVERIFY2(f.start(options), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1), "RP:00", "Ramplotter");
    sim::TrendLoggers::fillDescriptions(f.simulator().store(), "01RP:00", {"Buiten"});
    f.loggers().setRecords(1, records(1, 2));
    QPointer<PlotsOphl> view = f.openFetch();
    QString error;
    QVERIFY2(DatabaseFixture::exec(db, "DROP TABLE Functies", {}, &error), qPrintable(error));
    QVERIFY(f.run(view));
    QCOMPARE(view->step(), int(PlotsOphl::FetchIdle));
    QCOMPARE(view->form().startButton()->text(), QString("Starten"));
    QVERIFY(f.trendRequests().isEmpty());
    QVERIFY(f.boxes().texts().isEmpty());
    *f.frame()->GetLinkState() = 0;
    QTRY_VERIFY(!TrendFetchFixture::isOpen(view));
}

QTEST_MAIN(TestTrendFetchRun)
#include "tst_trendfetchrun.moc"
