// The shadow-file fetch against the controller simulator over TCP and a pseudo-terminal, on a
// real database: what it stores, a second fetch over the first, the end of a subgroup, the
// error prompt, the small family's limit, the console and the Seralo, a failing table and the
// end of the connection.
#include "ShadowFixture.h"

#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "installations/shadow/Schaduw_oph.h"
#include "shell/CMainFrame.h"
#include "simulator/SubgroupFunctions.h"

#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using sim::Simulator;
using sim::SubgroupFunctions;

Q_DECLARE_METATYPE(Simulator::Transport)

namespace {

// The stored columns of a function as the simulator's subgroup fill gives them: Koptekst_l,
// Koptekst_r, Omschrijving, Invoer_3, Invoer_4, Ingfun_3, Ingfun_4, Veranderd.
QVariantList filled(const QString& address)
{
    const sim::SimFunction f = SubgroupFunctions::function(address);
    const int number = address.right(2).toInt();
    return {number,        f.headerLeft, f.headerRight,
            f.description, f.value3,     f.value4,
            f.input3,      f.input4,     0};
}

QStringList consoleLines(ShadowFixture& f)
{
    QStringList lines;
    f.simulator().withController([&](sim::ControllerSim& c) {
        for (const QByteArray& line : c.consoleLines())
            lines << QString::fromLatin1(line);
    });
    return lines;
}

} // namespace

class TestShadowFetch : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

private Q_SLOTS:
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    void fetchTwoSubgroups_data();
    void fetchTwoSubgroups();
    void secondFetchUpdates();
    void smallFamilyStopsAt99();
    void seraloFetch();
    void errorPrompt_data();
    void errorPrompt();
    void startWithNothingPending();
    void stopInTheMiddle();
    void tableFailure();
    void droppedLineNamesThePort();
    void connectionEndsDuringRun();
    void carrierLost();
    void carrierUnreadable();
};

void TestShadowFetch::fetchTwoSubgroups_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<Simulator::Transport>("transport");
    QTest::newRow("sqlite, tcp") << QString(DatabaseFixture::kSqlite) << Simulator::Transport::Tcp;
    QTest::newRow("sqlite, pty") << QString(DatabaseFixture::kSqlite) << Simulator::Transport::Pty;
    QTest::newRow("postgresql, tcp")
        << QString(DatabaseFixture::kPostgres) << Simulator::Transport::Tcp;
}

// Every column of every function of two subgroups; a subgroup ends at the first function the
// controller does not have, even when its row names a higher last number.
void TestShadowFetch::fetchTwoSubgroups()
{
    QFETCH(QString, backend);
    QFETCH(Simulator::Transport, transport);
    FRESH_DATABASE(db, m_databases, backend);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options().over(transport)), qPrintable(f.error()));
    const long sys = f.addSubsystem(1);
    const long kl = f.addSubgroup(sys, "KL:03", "Schakelklok", 4);
    const long bo = f.addSubgroup(sys, "BO:01", "Boiler", 6);
    SubgroupFunctions::fill(f.simulator().store(), "01KL:03", 4);
    SubgroupFunctions::fill(f.simulator().store(), "01BO:01", 2);

    QPointer<Schaduw_oph> view = f.openFetch();
    QVERIFY(view);
    view->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(view, {"01KL:03", "01BO:01"}));
    QCOMPARE(view->form().progress()->maximum(), 13);
    QVERIFY(f.run(view));

    QList<QVariantList> expected;
    for (int n = 0; n <= 4; ++n)
        expected << filled(QString::asprintf("01KL:03:%02d", n));
    QCOMPARE(f.shadowRows(kl), expected);
    expected.clear();
    for (int n = 0; n <= 2; ++n)
        expected << filled(QString::asprintf("01BO:01:%02d", n));
    QCOMPARE(f.shadowRows(bo), expected);

    // One request per function, and one for the function that is not there.
    QStringList asked;
    for (const auto& e : f.controller().exchanges())
        asked << e.wire;
    QCOMPARE(asked,
             QStringList({"01KL:03:00", "01KL:03:01", "01KL:03:02", "01KL:03:03", "01KL:03:04",
                          "01BO:01:00", "01BO:01:01", "01BO:01:02", "01BO:01:03"}));
    QCOMPARE(f.controller().exchanges().first().mask, quint8(0xFE));

    QCOMPARE(f.boxes().texts(), QStringList({"Klaar met ophalen van functies."}));
    const QString log = f.log();
    QVERIFY2(log.contains("Subgroep KL:03 Schakelklok  is opgehaald."), qPrintable(log));
    QVERIFY(log.contains("Subgroep BO:01 Boiler  is opgehaald."));
    // At rest again: the chosen list empty, the lists of the scope rebuilt.
    QVERIFY(!view->running());
    QCOMPARE(view->form().startStopButton()->text(), QString("Starten"));
    QCOMPARE(view->form().chosen()->GetRowCount(), 1);
    QCOMPARE(view->form().available()->GetRowCount(), 3);
    QVERIFY(view->form().scopeButton(3)->isEnabled());
    QVERIFY(view->form().scopeButton(3)->isChecked());
    QCOMPARE(view->form().progress()->value(), 0);
}

// A second fetch updates the rows of the first: no row is added or removed, the change marks
// go, a description keeps its trailing blanks as received.
void TestShadowFetch::secondFetchUpdates()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options()), qPrintable(f.error()));
    const long kl = f.addSubgroup(f.addSubsystem(1), "KL:03", "Schakelklok", 2);
    SubgroupFunctions::fill(f.simulator().store(), "01KL:03", 2);
    // A row for a function the controller no longer has stays.
    QVERIFY(f.addShadowRow(kl, 9, {"", "", "Oud"}, 0x3E));
    sim::SimFunction blanks = SubgroupFunctions::function("01KL:03:01");
    blanks.description = "Met blanks   ";
    f.simulator().store().set(blanks);

    QPointer<Schaduw_oph> view = f.openFetch();
    view->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(view, {"01KL:03"}));
    QVERIFY(f.run(view));
    QCOMPARE(f.shadowRowCount(), 4);
    // A new row gets its description trimmed.
    QCOMPARE(f.shadowRows(kl).at(1).at(3).toString(), QString("Met blanks"));

    DatabaseFixture::exec(db, "UPDATE Functies SET Veranderd = 62, Invoer_3 = 'lokaal'");
    f.simulator().store().update("01KL:03:00", [](sim::SimFunction& fn) { fn.value3 = "55.5"; });
    QVERIFY(ShadowFixture::choose(view, {"01KL:03"}));
    QVERIFY(f.run(view));
    QCOMPARE(f.shadowRowCount(), 4);
    const QList<QVariantList> rows = f.shadowRows(kl);
    QCOMPARE(rows.at(0).at(4).toString(), QString("55.5"));
    QCOMPARE(rows.at(0).at(8).toInt(), 0);
    QCOMPARE(rows.at(2), filled("01KL:03:02"));
    // An updated description is stored as received.
    QCOMPARE(rows.at(1).at(3).toString(), QString("Met blanks   "));
    QCOMPARE(rows.at(3).at(0).toInt(), 9);
    QCOMPARE(rows.at(3).at(3).toString(), QString("Oud"));
    QCOMPARE(rows.at(3).at(8).toInt(), 0x3E);
}

// The small family reads on the console until the controller refuses a number, and never past
// function 99: "KL:05:100" is no address.
void TestShadowFetch::smallFamilyStopsAt99()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(
        f.start(ShadowFixture::Options().family("QM7B", "1.90").over(Simulator::Transport::Pty)),
        qPrintable(f.error()));
    const long sys = f.addSubsystem(1);
    const long kl = f.addSubgroup(sys, "KL:05", "Schakelklok", 0);
    const long bo = f.addSubgroup(sys, "BO:01", "Boiler", 0);
    SubgroupFunctions::fill(f.simulator().store(), "KL:05", 100);
    SubgroupFunctions::fill(f.simulator().store(), "BO:01", 3);

    QPointer<Schaduw_oph> view = f.openFetch();
    view->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(view, {"KL:05", "BO:01"}));
    QCOMPARE(view->form().progress()->maximum(), 3);
    QVERIFY(f.run(view, 60000));

    const QList<QVariantList> rows = f.shadowRows(kl);
    QCOMPARE(rows.size(), 100);
    QCOMPARE(rows.last().at(0).toInt(), 99);
    QCOMPARE(f.shadowRows(bo).size(), 4);
    const QStringList lines = consoleLines(f);
    QVERIFY(lines.contains("KL:05:99#"));
    QVERIFY(!lines.contains("KL:05:100#"));
    QVERIFY(lines.contains("BO:01:04#"));
    QVERIFY(!lines.contains("BO:01:05#"));
    // The small family's screen: description and the two values, trimmed.
    const sim::SimFunction f7 = SubgroupFunctions::function("KL:05:07");
    QCOMPARE(rows.at(7).at(3).toString(), f7.description.left(10).trimmed());
    QCOMPARE(rows.at(7).at(4).toString(), f7.value3);
    QCOMPARE(rows.at(7).at(5).toString(), f7.value4);
}

// A Seralo answers a function it does not have without returning it: the subgroup ends there.
void TestShadowFetch::seraloFetch()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options().seralo().over(Simulator::Transport::Pty)),
             qPrintable(f.error()));
    const long mk = f.addSubgroup(f.addSubsystem(0, "Seralo"), "MK:00", "Seralo", 9);
    for (int n = 0; n <= 2; ++n) {
        sim::SimFunction fn;
        fn.address = QString::asprintf("MK:00:%02d", n);
        fn.description = n == 1 ? QString("-- leeg --") : QString("Aanvoer %1").arg(n);
        fn.value3 = QString("%1.5").arg(n);
        f.simulator().store().set(fn);
    }
    QVERIFY(f.addShadowRow(mk, 1, {"", "", "Oud", "1"}));

    QPointer<Schaduw_oph> view = f.openFetch();
    QVERIFY(ShadowFixture::choose(view, {"MK:00"}));
    QVERIFY(f.run(view));
    const QList<QVariantList> rows = f.shadowRows(mk);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).at(3).toString(), QString("Aanvoer 0"));
    QCOMPARE(rows.at(0).at(4).toString(), QString("0.5"));
    // An updated row whose description is no text loses it and its value.
    QVERIFY(rows.at(1).at(3).isNull());
    QVERIFY(rows.at(1).at(4).isNull());
    QVERIFY(consoleLines(f).contains("MK:00:03#"));
    QCOMPARE(f.boxes().texts(), QStringList({"Klaar met ophalen van functies."}));
}

void TestShadowFetch::errorPrompt_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes: the same function again") << int(platform::IDYES);
    QTest::newRow("no: back to rest") << int(platform::IDNO);
}

// A request that fails for another reason than a missing function asks whether to go on.
void TestShadowFetch::errorPrompt()
{
    QFETCH(int, answer);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options()), qPrintable(f.error()));
    const long kl = f.addSubgroup(f.addSubsystem(1), "KL:03", "Schakelklok", 2);
    SubgroupFunctions::fill(f.simulator().store(), "01KL:03", 2);
    // Refused once: a second try finds the key level set.
    f.controller().refuse("01KL:03:01", sim::SubgroupController::kKeyLevelTooLow, 1);

    QPointer<Schaduw_oph> view = f.openFetch();
    view->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(view, {"01KL:03"}));
    f.boxes().answer(answer);
    QVERIFY(f.run(view));
    const QString prompt =
        QStringLiteral("Ophalen van schaduwbestand.\n\nSleutelniveau is te laag.\n\nDoorgaan ?");
    QCOMPARE(f.boxes().texts().value(0), prompt);
    QVERIFY(f.log().contains("Sleutelniveau is te laag."));
    if (answer == platform::IDYES) {
        QCOMPARE(f.shadowRows(kl).size(), 3);
        QCOMPARE(f.boxes().texts().value(1), QString("Klaar met ophalen van functies."));
        int asked = 0;
        for (const auto& e : f.controller().exchanges())
            asked += e.wire == "01KL:03:01" ? 1 : 0;
        QCOMPARE(asked, 2);
    } else {
        QCOMPARE(f.shadowRows(kl).size(), 1);
        QCOMPARE(f.boxes().texts().size(), 1);
        QCOMPARE(view->form().chosen()->GetRowCount(), 1);
    }
}

void TestShadowFetch::startWithNothingPending()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options()), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1), "KL:03", "Schakelklok", 2);
    QPointer<Schaduw_oph> view = f.openFetch();
    view->form().startStopButton()->click();
    QVERIFY(!view->running());
    QCOMPARE(view->form().startStopButton()->text(), QString("Starten"));
    view->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(view, {"01KL:03"}));
    view->form().chosen()->SetItemFgColour(1, 0, RGB(0, 0, 255));
    view->form().startStopButton()->click();
    QVERIFY(!view->running());
    QVERIFY(f.controller().exchanges().isEmpty());
}

void TestShadowFetch::stopInTheMiddle()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options()), qPrintable(f.error()));
    const long kl = f.addSubgroup(f.addSubsystem(1), "KL:03", "Schakelklok", 60);
    SubgroupFunctions::fill(f.simulator().store(), "01KL:03", 60);
    QPointer<Schaduw_oph> view = f.openFetch();
    view->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(view, {"01KL:03"}));
    view->form().startStopButton()->click();
    QVERIFY(view->running());
    QVERIFY(!view->form().scopeButton(0)->isEnabled());
    QTRY_VERIFY(f.shadowRows(kl).size() >= 3);
    QVERIFY(view);
    view->form().startStopButton()->click();
    QVERIFY(!view->running());
    const int stored = f.shadowRows(kl).size();
    QVERIFY(stored < 61);
    QCOMPARE(view->form().chosen()->GetRowCount(), 1);
    QCOMPARE(ShadowFixture::column(view->form().available(), 0).mid(1), QStringList({"01KL:03"}));
    QVERIFY(view->form().scopeButton(0)->isEnabled());
    QVERIFY(f.boxes().texts().isEmpty());
    QTest::qWait(100);
    QCOMPARE(f.shadowRows(kl).size(), stored);
}

// A table that cannot be read is said once, the view comes to rest and still closes when the
// connection ends.
void TestShadowFetch::tableFailure()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options()), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1), "KL:03", "Schakelklok", 2);
    SubgroupFunctions::fill(f.simulator().store(), "01KL:03", 2);
    QPointer<Schaduw_oph> view = f.openFetch();
    view->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(view, {"01KL:03"}));
    QString error;
    QVERIFY2(DatabaseFixture::exec(db, "DROP TABLE Functies", {}, &error), qPrintable(error));
    QVERIFY(f.run(view));
    QVERIFY(ShadowFixture::isOpen(view));
    QCOMPARE(f.boxes().texts().size(), 1);
    QVERIFY2(f.boxes().texts().first().startsWith("Kan Functies niet openen."),
             qPrintable(f.boxes().texts().first()));
    QVERIFY(f.log().contains("Kan Functies niet openen."));
    QCOMPARE(view->form().startStopButton()->text(), QString("Starten"));
    QTest::qWait(150);
    QCOMPARE(f.boxes().texts().size(), 1);
    *f.frame()->GetLinkState() = 0;
    QTRY_VERIFY(!ShadowFixture::isOpen(view));
}

// A dropped TCP line: the prompt names the line "internet" where a message names a port.
void TestShadowFetch::droppedLineNamesThePort()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options()), qPrintable(f.error()));
    const long kl = f.addSubgroup(f.addSubsystem(1), "KL:03", "Schakelklok", 5);
    SubgroupFunctions::fill(f.simulator().store(), "01KL:03", 5);
    f.controller().dropLineAfter(2);
    QPointer<Schaduw_oph> view = f.openFetch();
    view->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(view, {"01KL:03"}));
    // Go on until the line is found gone, then stop.
    for (int i = 0; i < 3; ++i)
        f.boxes().answer(platform::IDYES);
    for (int i = 0; i < 3; ++i)
        f.boxes().answer(platform::IDNO);
    QVERIFY(f.run(view));
    const QString prompts = f.boxes().texts().join('|');
    QVERIFY2(prompts.contains("Ophalen van schaduwbestand.\n\nSchrijven naar internet poort "
                              "mislukt.\n\nDoorgaan ?"),
             qPrintable(prompts));
    QVERIFY(!prompts.contains("COM"));
    QVERIFY(f.log().contains("Schrijven naar internet poort mislukt."));
    QCOMPARE(f.shadowRows(kl).size(), 2);
    QVERIFY(!view->running());
}

void TestShadowFetch::connectionEndsDuringRun()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options().over(Simulator::Transport::Pty)),
             qPrintable(f.error()));
    const long kl = f.addSubgroup(f.addSubsystem(1), "KL:03", "Schakelklok", 80);
    SubgroupFunctions::fill(f.simulator().store(), "01KL:03", 80);
    QPointer<Schaduw_oph> view = f.openFetch();
    view->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(view, {"01KL:03"}));
    view->form().startStopButton()->click();
    QTRY_VERIFY(f.shadowRows(kl).size() >= 2);
    *f.frame()->GetLinkState() = 0;
    QTRY_VERIFY(!ShadowFixture::isOpen(view));
    QCOMPARE(*f.frame()->GetShadowFetchOpen(), 0);
    const int stored = f.shadowRows(kl).size();
    QVERIFY(stored >= 2 && stored < 81);
    QVERIFY(f.boxes().texts().isEmpty());
}

// On a modem connection whose carrier is gone the view closes at its next tick.
void TestShadowFetch::carrierLost()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options().over(Simulator::Transport::Pty)),
             qPrintable(f.error()));
    f.frame()->GetInstallation()->m_SoortVerbinding = 1;
    f.frame()->GetInstallation()->m_Modemnummer = "0201234567";
    QPointer<Schaduw_oph> view = f.openFetch();
    QVERIFY(view);
    QTRY_VERIFY(!ShadowFixture::isOpen(view));
    QCOMPARE(*f.frame()->GetShadowFetchOpen(), 0);
    QVERIFY(f.boxes().texts().isEmpty());
}

// A modem status that cannot be read is logged; the view takes the line to be there.
void TestShadowFetch::carrierUnreadable()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options().over(Simulator::Transport::Pty)),
             qPrintable(f.error()));
    QPointer<Schaduw_oph> view = f.openFetch();
    QVERIFY(view);
    // The simulator goes: the lines of the port still open on its device are dead.
    f.simulator().stop();
    f.frame()->GetInstallation()->m_SoortVerbinding = 1;
    f.frame()->GetInstallation()->m_Modemnummer = "0201234567";
    QTRY_VERIFY(f.log().contains("Detecteren van Data Carrier Detect (DCD) mislukt."));
    QVERIFY(ShadowFixture::isOpen(view));
    *f.frame()->GetLinkState() = 0;
    QTRY_VERIFY(!ShadowFixture::isOpen(view));
}

QTEST_MAIN(TestShadowFetch)
#include "tst_shadowfetch.moc"
