// The connect dialog against the controller simulator over TCP: the log-on, the key level,
// the configuration summary of each firmware, the alarm check, Stop, and the key level set
// back after a late failure.
#include "ConnectRig.h"

#include "link/KeyLevelCodeTable.h"
#include "link/Maak_verbinding.h"
#include "link/comm.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "simulator/ClockScale.h"
#include "simulator/ConnectController.h"
#include "simulator/Simulator.h"
#include "simulator/SimAddress.h"
#include "link/Invoer_wachtwoord.h"

#include <QPushButton>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTest>

using platform::MessageBoxScript;

namespace {

constexpr double kScale = 0.05;
// What a failed connect writes into the key-level function: level 0, as the disconnect does.
const QString kLevelZero = QStringLiteral("0");

} // namespace

using namespace connect_rig;

// Each test builds its own rig and a message box script before the run, lets the dialog run to its
// end and then compares what is left behind: the dialog result, the box texts, the link data on
// the bench, the stored row or the requests the simulator received. Rigs are not reused between
// tests.
class TestConnect : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest calls init and cleanup around each data row as well, so each run gets a fresh scale,
    // and cleanup ends it even when a failed check has left the test early.
    void init() { m_scale = std::make_unique<sim::ClockScale>(kScale); }
    void cleanup() { m_scale.reset(); }

    void tcpLargeControllerIsCurrent();
    void changesAreWrittenBackAndMarkTheConfigurationOutdated();
    void firmwareMatrix_data();
    void firmwareMatrix();
    void smallController();
    void firmwareTooOld();
    void keyLevelReachedOnARetry_data();
    void keyLevelReachedOnARetry();
    void keyLevelReadOutOfRange();
    void highestLanAddressOutOfRange();
    void accessCodesMissing_data();
    void accessCodesMissing();
    void lateFailureSetsTheKeyLevelBack_data();
    void lateFailureSetsTheKeyLevelBack();
    void resultsThatCannotBeStored();
    void alarmCheck_data();
    void alarmCheck();
    void passwordSent();
    void passwordAskedUntilGiven();
    void passwordQuestionsRunOut();
    void stopBeforeTheLineIsOpen();
    void stopAfterTheLineIsOpen();
    void closingTheDialogStops();
    void levelZeroNeedsNoCode();

private:
    std::unique_ptr<sim::ClockScale> m_scale;
};

void TestConnect::tcpLargeControllerIsCurrent()
{
    auto r = makeRig({});
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(boxes.texts(), QStringList());
    // State 2 goes with a controller that matches the stored data; the tests whose controller
    // differs from it expect 1.
    QCOMPARE(r->bench.linkState, 2);
    QCOMPARE(r->bench.lineOwner, 100);
    QVERIFY(r->link.HasSocket());
    QVERIFY(r->bench.linkStartTime.isValid());
    QCOMPARE(r->bench.alarmOnConnect, 0);
    QCOMPARE(r->bench.seraloMode, 0);
    // Raised to 10 for the procedure's reads, then set back to the level it had.
    QCOMPARE(r->codesTaken(), QStringList({ConnectBench::codeOf(10), ConnectBench::codeOf(3)}));
    // The simulator ends at 3, the level it had before the run, which shows that the two writes
    // arrived in the right order: 10 first, 3 last.
    QCOMPARE(r->value4(QStringLiteral("SE:00:03")), QStringLiteral("3"));
    // Subsystems whose text has bit 0 set keep it, without its last character.
    QCOMPARE(r->bench.subsystemConfig[0], QStringLiteral("CF01KL01"));
    // A subsystem that fails the bit test leaves its slot empty. The gap is not closed up, so the
    // text of subsystem 3 still lands at index 2.
    QCOMPARE(r->bench.subsystemConfig[1], QString());
    QCOMPARE(r->bench.subsystemConfig[2], QStringLiteral("CF01KL03"));
    QCOMPARE(r->bench.subsystemConfig[3], QString());
    const LogEntry* connected = r->bench.logged(63086);
    QVERIFY(connected);
    QCOMPARE(connected->message, QStringLiteral("Verbinding gemaakt met installatie 7 Gemaal Oost."));
    // Nothing changed: nothing written back.
    QCOMPARE(r->bench.storedRow()->m_Versie, QStringLiteral("5.00"));
    // The road: local subsystem, key level read, raised, verified, summary, identity, the
    // three subsystem texts, clock, alarm, key level back.
    QCOMPARE(frameCodes(r->requests()),
             QList<int>({16, 2, 1, 2, 20, 27, 29, 29, 29, 2, 2, 2, 1}));
    // These five reads are the five 2s in the list above, and the two 1s there are the key-level
    // writes. The second SE:00:03 confirms the raise before the reads that rely on it.
    QCOMPARE(reads(*r, QStringLiteral("QM8A")),
             QStringList({"SE:00:03", "SE:00:03", "KL:00:00", "KL:00:01", "AL:00:00"}));
}

// A controller at key level 0 (as a disconnect leaves it) is set back there with the "0" the
// disconnect writes: the site needs no code of level 0.
void TestConnect::levelZeroNeedsNoCode()
{
    auto r = makeRig({});
    // Only levels 3 and 10 get a code, so looking up one for level 0 would end the run with a box,
    // as in accessCodesMissing.
    r->bench.writeSite({}, true, {{3, ConnectBench::codeOf(3)}, {10, ConnectBench::codeOf(10)}});
    r->set(QStringLiteral("SE:00:03"), QString(), QStringLiteral("0"));
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(r->bench.linkState, 2);
    QCOMPARE(r->codesTaken(), QStringList({ConnectBench::codeOf(10), kLevelZero}));
    QCOMPARE(r->value4(QStringLiteral("SE:00:03")), QStringLiteral("0"));
}

// The stored row starts with values the controller contradicts: version 4.42 against 5.00, and
// KL01 against a longer summary. The run has to correct the database row as well as the
// installation object in memory, so the version is compared in both.
void TestConnect::changesAreWrittenBackAndMarkTheConfigurationOutdated()
{
    RigOptions o;
    o.storedVersion = QStringLiteral("4.42");
    o.firmware = QStringLiteral("5.00");
    o.fill = [](datastore::Orvelix_db& i) {
        i.m_Tot_cnf = QStringLiteral("KL01");
        i.m_SorvaneVersie = QStringLiteral("oud");
    };
    auto r = makeRig(o);
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(r->bench.linkState, 1);
    const auto row = r->bench.storedRow();
    QCOMPARE(row->m_Versie, QStringLiteral("5.00"));
    QCOMPARE(row->m_Tot_cnf, QStringLiteral("KL04ZO02BO01AL01SE01"));
    // A version of the reporter is kept only for a Sorvane or a Seralo in front.
    QCOMPARE(row->m_SorvaneVersie, QString());
    QCOMPARE(r->bench.installation->m_Versie, QStringLiteral("5.00"));

    // Stored configuration of another LAN size than the controller's: outdated as well.
    RigOptions p;
    // This is the only change from the default rig, which ended at state 2 in the first test, so
    // this one number is enough to bring the state down to 1.
    p.fill = [](datastore::Orvelix_db& i) { i.m_Cnf_opgehaald = 2; };
    auto s = makeRig(p);
    QCOMPARE(s->run(), int(platform::IDOK));
    QCOMPARE(s->bench.linkState, 1);
}

// The rows mark the versions at which function reads give way to configuration requests. Request
// 20 is expected in each row, while 27 and then 29 join it on QM8A as the version rises. A shifted
// version limit shows up here as a read too many or too few.
void TestConnect::firmwareMatrix_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QStringList>("functionReads"); // besides key level, clock and alarm
    QTest::addColumn<QList<int>>("configCodes");    // requests 20, 27 and 29
    QTest::addColumn<QString>("firstText");

    QTest::newRow("4.40 reads SE:00:16 and SE:00:17")
        << "QM8A" << "4.40" << QStringList({"SE:00:16", "SE:00:17"}) << QList<int>({20})
        << QString();
    // One of the two addresses now comes from the identity, so SE:00:16 is no longer read while
    // SE:00:17 still is.
    QTest::newRow("4.45 reads the identity and SE:00:17")
        << "QM8A" << "4.45" << QStringList({"SE:00:17"}) << QList<int>({20, 27}) << QString();
    QTest::newRow("4.50 takes both addresses from the identity")
        << "QM9A" << "4.50" << QStringList() << QList<int>({20, 27}) << QString();
    QTest::newRow("5.00 reads the subsystem texts")
        << "QM8A" << "5.00" << QStringList() << QList<int>({20, 27, 29, 29, 29})
        << "CF01KL01";
    // The family counts before the version: 4.00 is lower than the 4.40 above, yet this row
    // expects all the requests that QM8A gets at 5.00. The text also keeps its closing X, which
    // the QM8A row loses.
    QTest::newRow("QM5 family keeps the whole text")
        << "QM5B" << "4.00" << QStringList() << QList<int>({20, 27, 29, 29, 29})
        << "CF01KL01X";
}

void TestConnect::firmwareMatrix()
{
    QFETCH(QString, model);
    QFETCH(QString, firmware);
    QFETCH(QStringList, functionReads);
    QFETCH(QList<int>, configCodes);
    QFETCH(QString, firstText);

    RigOptions o;
    o.model = model;
    o.firmware = firmware;
    o.primary = 4;
    o.highest = 3;
    // The stored addresses are not the controller's: the procedure takes its own.
    o.fill = [](datastore::Orvelix_db& i) {
        // With 1 and 1 stored against 4 and 3 in the controller, a run that kept the stored values
        // would fail the comparisons below.
        i.m_Connect_to_sys_nr = 1;
        i.m_Hoogste_lan_adress = 1;
    };
    auto r = makeRig(o);
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(r->bench.installation->m_Connect_to_sys_nr, 4);
    QCOMPARE(r->bench.installation->m_Hoogste_lan_adress, 3);
    QCOMPARE(r->bench.installation->m_Brix_type, model);
    QCOMPARE(r->bench.linkState, 1);
    QCOMPARE(r->bench.subsystemConfig[0], firstText);

    // The reads common to the rows are taken out. removeAll drops duplicates too, so both reads of
    // SE:00:03 go, and what remains are the reads that depend on the firmware, in their order.
    QStringList others = reads(*r, model);
    for (const char* known : {"SE:00:03", "KL:00:00", "KL:00:01", "AL:00:00"})
        others.removeAll(QString::fromLatin1(known));
    QCOMPARE(others, functionReads);
    QList<int> config;
    // Other request codes are skipped but the order is kept, so the rows also fix that 20 comes
    // before 27, and 27 before 29.
    for (const int c : frameCodes(r->requests()))
        if (c == 20 || c == 27 || c == 29)
            config << c;
    QCOMPARE(config, configCodes);
}

// The small controller is handled over the console alone. Type and subtype come out of the ID
// line: behind the leading 0 and blank, the four characters QM7C become the type and SB-0042 the
// subtype, so the result is not the QM7B the rig was given.
void TestConnect::smallController()
{
    RigOptions o;
    o.model = QStringLiteral("QM7B");
    o.firmware = QStringLiteral("3.10");
    o.controller.keyLevelFunction = QStringLiteral("I0:00:00");
    o.controller.idLine = QStringLiteral("0 QM7CSB-0042 Brixor");
    o.setup = [](sim::ControllerSim& c) { c.console().shortScreens = true; };
    o.fill = [](datastore::Orvelix_db& i) {
        // The stored 4 has to fall to 1, which shows that the old highest address is not simply
        // kept for this model.
        i.m_Hoogste_lan_adress = 4;
        i.m_Cnf_opgehaald = 1;
    };
    auto r = makeRig(o);
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(boxes.texts(), QStringList());
    const auto& i = *r->bench.installation;
    QCOMPARE(i.m_Versie, QStringLiteral("3.10"));
    QCOMPARE(i.m_Tot_cnf, platform::LoadString(63097));
    QCOMPARE(i.m_Brix_type, QStringLiteral("QM7C"));
    QCOMPARE(i.m_SubTypeQM7B, QStringLiteral("SB-0042"));
    QCOMPARE(i.m_Hoogste_lan_adress, 1);
    // The level is raised and set back just as on the large controller, although the function here
    // is I0:00:00 and the writes travel over the console.
    QCOMPARE(r->codesTaken(), QStringList({ConnectBench::codeOf(10), ConnectBench::codeOf(3)}));
    // All on the console: no frame at all.
    QCOMPARE(r->requests().size(), 0);
    QVERIFY(consoleLines(*r).contains(QStringLiteral("ID")));
}

// The version is judged before the key level is touched, so no code is taken and no level has to
// be set back. What the shutdown still has to undo is the password sent at log-on, which is why
// this rig has one.
void TestConnect::firmwareTooOld()
{
    RigOptions o;
    o.firmware = QStringLiteral("1.90");
    o.fill = [](datastore::Orvelix_db& i) { i.m_Wachtwoord = QStringLiteral("1234"); };
    auto r = makeRig(o);
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDCANCEL));
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY(boxes.texts().at(0).startsWith(QStringLiteral(
        "Er kan niet gecommuniceerd worden met de regelaar  omdat deze een te lage versie 1.90 heeft. \n")));
    QVERIFY(boxes.texts().at(0).endsWith(platform::LoadString(63401)));
    QCOMPARE(boxes.shown().at(0).type, unsigned(platform::MB_OK | platform::MB_ICONEXCLAMATION));
    // The shutdown path set the password back and the line is down.
    QVERIFY(consoleLines(*r).contains(QStringLiteral("PX")));
    QCOMPARE(r->bench.lineOwner, 0);
    QVERIFY(!r->link.HasSocket());
    QVERIFY(r->codesTaken().isEmpty());
}

// slowReads is the number of times the simulator still shows 9 after the raise. 100 is more than
// the procedure will read, so that row stands for a level that is not reached.
void TestConnect::keyLevelReachedOnARetry_data()
{
    QTest::addColumn<int>("slowReads");
    QTest::addColumn<int>("result");

    QTest::newRow("four reads of 9, then 10") << 4 << int(platform::IDOK);
    QTest::newRow("six reads of 9") << 100 << int(platform::IDCANCEL);
}

void TestConnect::keyLevelReachedOnARetry()
{
    QFETCH(int, slowReads);
    QFETCH(int, result);
    RigOptions o;
    o.controller.slowReads = slowReads;
    auto r = makeRig(o);
    MessageBoxScript boxes;
    QCOMPARE(r->run(), result);
    // The 1 in both counts is the read of the old level before the raise. With four slow reads the
    // fifth shows 10, which gives 1 + 5.
    const QStringList keyReads = reads(*r, QStringLiteral("QM8A")).filter(QStringLiteral("SE:00:03"));
    if (result == platform::IDOK) {
        QCOMPARE(keyReads.size(), 1 + 5);
        QCOMPARE(boxes.texts(), QStringList());
        return;
    }
    // 3 retries + 3 reads that do not show 10.
    QCOMPARE(keyReads.size(), 1 + 6);
    // Giving up puts the level at 0 and not at the former 3: only a run that gets through its
    // reads restores the old level.
    QCOMPARE(boxes.texts(), QStringList({platform::LoadString(63045)}));
    // The level was raised: it is not left there.
    QCOMPARE(r->codesTaken(), QStringList({ConnectBench::codeOf(10), kLevelZero}));
}

// 16 is outside the range accepted for a level, so the run stops at its first read. As nothing was
// raised, nothing is written on the way out.
void TestConnect::keyLevelReadOutOfRange()
{
    auto r = makeRig({});
    r->set(QStringLiteral("SE:00:03"), QString(), QStringLiteral("16"));
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDCANCEL));
    QCOMPARE(boxes.texts(),
             QStringList({QStringLiteral("Ophalen van sleutelniveau (functie SE:00:03) mislukt.")}));
    QVERIFY(r->codesTaken().isEmpty());
}

// 97 is refused as highest address. The identity, request 27, is asked three times before the run
// gives up, and no 29 follows, so the refused number does not start the reading of subsystem
// texts. The level had already been raised by then, hence the 0 at the end.
void TestConnect::highestLanAddressOutOfRange()
{
    RigOptions o;
    o.highest = 97;
    o.controller.subsystemTexts.insert(1, QStringLiteral("CF01"));
    auto r = makeRig(o);
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDCANCEL));
    // The brackets are empty because at this firmware the address comes from the identity request,
    // not from a function with an address of its own.
    QCOMPARE(boxes.texts(),
             QStringList({QStringLiteral("Ophalen van primair LAN-adres (functie ) mislukt.")}));
    QCOMPARE(frameCodes(r->requests()).count(27), 3);
    QVERIFY(!frameCodes(r->requests()).contains(29));
    QCOMPARE(r->codesTaken(), QStringList({ConnectBench::codeOf(10), kLevelZero}));
}

// The second row has codes for levels 0 and 10 but not for 3, the level the controller starts at.
// There the raise could be done but not the way back.
void TestConnect::accessCodesMissing_data()
{
    QTest::addColumn<bool>("anyCodes");
    QTest::addColumn<QString>("message");
    QTest::newRow("none at all")
        << false << "De toegangscode van sleutelniveau 10 ontbreekt in [AccessCodes] van Site.ini.";
    QTest::newRow("none for the level to set back")
        << true << "De toegangscode van sleutelniveau 3 ontbreekt in [AccessCodes] van Site.ini.";
}

// Both codes have to be found before the first write. Checking for the second one only at the end
// would leave the controller at level 10 with no code to return it to 3.
void TestConnect::accessCodesMissing()
{
    QFETCH(bool, anyCodes);
    QFETCH(QString, message);
    auto r = makeRig({});
    if (anyCodes)
        r->bench.writeSite({}, true, {{0, ConnectBench::codeOf(0)}, {10, ConnectBench::codeOf(10)}});
    else
        r->bench.writeSite({}, false);
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDCANCEL));
    QCOMPARE(boxes.texts(), QStringList({message}));
    // Nothing was written to the key level.
    QVERIFY(r->codesTaken().isEmpty());
    // Request 1 is the frame that writes a function, so its absence shows that no write was even
    // attempted.
    QVERIFY(!frameCodes(r->requests()).contains(1));
}

namespace {

// qInstallMessageHandler takes a plain function pointer, which cannot capture anything, so the
// lines have to be collected in a global. The test clears it at the start; otherwise its second
// row would also search the lines of the first.
QStringList g_trace;

// The category pointer can be null and is tested before it is compared. Messages of other
// categories are swallowed while this handler is installed, because it does not pass them on.
void keepTrace(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QByteArray(context.category).startsWith("ovelt.link.trace"))
        g_trace << message;
}

} // namespace

void TestConnect::lateFailureSetsTheKeyLevelBack_data()
{
    QTest::addColumn<bool>("levelZeroCode");
    QTest::newRow("codes of every level") << true;
    // Level 0 needs no code: "0" sets it.
    QTest::newRow("codes of levels 3 and 10 only") << false;
}

// The alarm read comes near the end of the procedure, so when it fails the level is up and the
// password has been sent. The way out has to undo both over the line that is still open, and only
// then close it.
void TestConnect::lateFailureSetsTheKeyLevelBack()
{
    QFETCH(bool, levelZeroCode);
    g_trace.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("ovelt.link.trace.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(keepTrace);
    // A failed check returns from the test at once. The guard still puts back the old handler and
    // clears the filter rules, so later tests do not write into g_trace.
    const auto restore = qScopeGuard([previous] {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    });
    RigOptions o;
    // The password gives the shutdown something to reset, and gives the log and trace checks below
    // a text to look for.
    o.fill = [](datastore::Orvelix_db& i) { i.m_Wachtwoord = QStringLiteral("1234"); };
    auto r = makeRig(o);
    if (!levelZeroCode)
        r->bench.writeSite({}, true, {{3, ConnectBench::codeOf(3)}, {10, ConnectBench::codeOf(10)}});
    // With the function gone from the simulator's store its read fails, while the reads before it
    // still succeed.
    r->simulator->store().remove(QStringLiteral("AL:00:00"));
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDCANCEL));
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Ophalen van functie (AL:00:00) mislukt.")}));
    // Level 0 written back before the password reset.
    QCOMPARE(r->codesTaken(), QStringList({ConnectBench::codeOf(10), kLevelZero}));
    QCOMPARE(r->value4(QStringLiteral("SE:00:03")), QStringLiteral("0"));
    const QStringList lines = consoleLines(*r);
    QCOMPARE(lines.last(), QStringLiteral("PX"));
    QCOMPARE(r->bench.lineOwner, 0);
    QVERIFY(!r->link.HasSocket());
    QVERIFY(!r->bench.logged(63086));
    // The controller's password and the access codes stay out of the log.
    const QString log = r->bench.allLogText();
    QVERIFY(!log.contains(QStringLiteral("1234")));
    QVERIFY(!log.contains(ConnectBench::codeOf(10)));
    // Nor the request trace, which shows the key-level writes.
    const QString trace = g_trace.join(QLatin1Char('\n'));
    // This comes first as proof that the trace was recorded at all: on an empty trace the three
    // absence checks below would pass without showing anything.
    QVERIFY(trace.contains(QStringLiteral("SE:00:03")));
    QVERIFY(!trace.contains(ConnectBench::codeOf(10)));
    QVERIFY(!trace.contains(ConnectBench::codeOf(0)));
    QVERIFY(!trace.contains(QStringLiteral("1234")));
}

// The controller answers everything and only the saving fails. The run still has to end as a
// failure, with cancel, one box, a closed line and the old row, so that the user is not left with
// a connection whose data was lost.
void TestConnect::resultsThatCannotBeStored()
{
    RigOptions o;
    o.storedVersion = QStringLiteral("4.42"); // the controller's 5.00 is to be written back
    o.fill = [](datastore::Orvelix_db& i) { i.m_Wachtwoord = QStringLiteral("1234"); };
    auto r = makeRig(o);
    QString error;
    // RAISE(ABORT) makes an UPDATE of this table fail with the given text and leaves the row as it
    // was. Reads are not affected, so the run gets as far as storing its results, and the text can
    // be found again in the box.
    QVERIFY2(DatabaseFixture::exec(r->bench.db,
                                   QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Installaties "
                                                  "BEGIN SELECT RAISE(ABORT, 'schijf is vol'); END"),
                                   {}, &error),
             qPrintable(error));
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDCANCEL));
    const QStringList texts = boxes.texts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().startsWith(QStringLiteral(
                 "De verbindingsgegevens van installatie Gemaal Oost konden niet worden opgeslagen:\n")),
             qPrintable(texts.first()));
    QVERIFY2(texts.first().contains(QStringLiteral("schijf is vol")), qPrintable(texts.first()));
    // Not reported as made; the failure is in the log.
    QVERIFY(!r->bench.logged(63086));
    QVERIFY(r->bench.logged(63974));
    QCOMPARE(r->bench.storedRow()->m_Versie, QStringLiteral("4.42"));
    // The line went down the shutdown steps: the password reset, then closed.
    QCOMPARE(consoleLines(*r).last(), QStringLiteral("PX"));
    QVERIFY(!r->link.HasSocket());
    QCOMPARE(r->bench.lineOwner, 0);
    // The key level had been set back before: the shutdown does not write it again.
    QCOMPARE(r->codesTaken(), QStringList({ConnectBench::codeOf(10), ConnectBench::codeOf(3)}));
}

// Without its outer blanks the value has to be exactly Alarm or ALARM. The other rows rule out
// looser comparisons: Alarm ALARM contains both words, m is a part of one, and alarm differs only
// in case, yet none of them counts.
void TestConnect::alarmCheck_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("check");
    QTest::addColumn<int>("alarm");

    QTest::newRow("Alarm") << "Alarm" << 1 << 1;
    QTest::newRow("ALARM with blanks") << "  ALARM " << 1 << 1;
    QTest::newRow("no alarm") << "Geen" << 1 << 0;
    QTest::newRow("both words") << "Alarm ALARM" << 1 << 0;
    QTest::newRow("part of a word") << "m" << 1 << 0;
    QTest::newRow("alarm, lower case") << "alarm" << 1 << 0;
    QTest::newRow("empty") << "" << 1 << 0;
    QTest::newRow("check off") << "Alarm" << 0 << 0;
}

void TestConnect::alarmCheck()
{
    QFETCH(QString, value);
    QFETCH(int, check);
    QFETCH(int, alarm);
    auto r = makeRig({});
    r->set(QStringLiteral("AL:00:00"), value);
    r->bench.alarmCheck = check;
    // Preset to 1 so that a row expecting 0 proves that the run resets the flag, also when the
    // check is off and AL:00:00 is not read.
    r->bench.alarmOnConnect = 1;
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(r->bench.alarmOnConnect, alarm);
    QCOMPARE(reads(*r, QStringLiteral("QM8A")).contains(QStringLiteral("AL:00:00")), check == 1);
}

// A password known beforehand goes out as the first console line, so no question is needed. The
// log gets entry 63073 but not the password itself.
void TestConnect::passwordSent()
{
    RigOptions o;
    o.fill = [](datastore::Orvelix_db& i) { i.m_Wachtwoord = QStringLiteral("1234"); };
    auto r = makeRig(o);
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(consoleLines(*r).first(), QStringLiteral("PW 1234"));
    QVERIFY(r->bench.logged(63073));
    QVERIFY(!r->bench.allLogText().contains(QStringLiteral("1234")));
}

// The simulator demands a password and the rig is given none, so the dialog has to ask. The second
// answer is accepted and kept both in memory and in the database row.
void TestConnect::passwordAskedUntilGiven()
{
    RigOptions o;
    o.setup = [](sim::ControllerSim& c) {
        c.console().passwordPrompt = true;
        c.console().password = QStringLiteral("geheim");
    };
    auto r = makeRig(o);
    MessageBoxScript boxes;
    // The answers are lined up before the run because run returns only when the connect has ended.
    DialogAnswers<Invoer_wachtwoord> answers({QString(""), QStringLiteral("geheim")}, "1090");
    QCOMPARE(r->run(), int(platform::IDOK));
    // The empty answer counts and is asked again.
    QCOMPARE(answers.shown(), 2);
    // One mode is recorded for each time the question was shown, so this checks that the repeated
    // question hides the typing as well.
    QCOMPARE(answers.echoModes, QList<QLineEdit::EchoMode>({QLineEdit::Password, QLineEdit::Password}));
    QCOMPARE(r->bench.installation->m_Wachtwoord, QStringLiteral("geheim"));
    // Stored at the success end, as every changed column.
    QCOMPARE(r->bench.storedRow()->m_Wachtwoord, QStringLiteral("geheim"));
    QVERIFY(!r->bench.allLogText().contains(QStringLiteral("geheim")));
}

// Three wrong answers use up the limit. The count of questions shown proves that no fourth is
// asked, after which the box names the limit and the line is released.
void TestConnect::passwordQuestionsRunOut()
{
    RigOptions o;
    o.setup = [](sim::ControllerSim& c) {
        c.console().passwordPrompt = true;
        c.console().password = QStringLiteral("geheim");
    };
    auto r = makeRig(o);
    MessageBoxScript boxes;
    DialogAnswers<Invoer_wachtwoord> answers({QStringLiteral("fout"), QStringLiteral("fout2"),
                                              QStringLiteral("fout3")},
                                             "1090");
    QCOMPARE(r->run(), int(platform::IDCANCEL));
    QCOMPARE(answers.shown(), 3);
    QCOMPARE(boxes.texts(),
             QStringList({QStringLiteral("Maximaal aantal pogingen (3) om wachtwoord te zetten bereikt.")}));
    QCOMPARE(r->bench.lineOwner, 0);
}

// The condition holds for any state, so Stop comes at the first look, before there is a socket.
// Nothing has to be undone at that point: no box, no log entry and no request are expected.
void TestConnect::stopBeforeTheLineIsOpen()
{
    auto r = makeRig({});
    MessageBoxScript boxes;
    const int result = r->run([](Maak_verbinding& d) { stopWhen(d, [](int) { return true; }); });
    QCOMPARE(result, int(platform::IDCANCEL));
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!r->link.HasSocket());
    QCOMPARE(r->bench.lineOwner, 0);
    QVERIFY(r->bench.log.isEmpty());
    QVERIFY(r->requests().isEmpty());
}

// States 36 to 39 lie after the raise, as the code of level 10 in the last check shows. Stop
// therefore has to bring the level down to 0 and close the line. It leaves one log entry but no
// box.
void TestConnect::stopAfterTheLineIsOpen()
{
    auto r = makeRig({});
    MessageBoxScript boxes;
    const int result =
        r->run([](Maak_verbinding& d) { stopWhen(d, [](int state) { return state >= 36 && state < 40; }); });
    QCOMPARE(result, int(platform::IDCANCEL));
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!r->link.HasSocket());
    QCOMPARE(r->bench.lineOwner, 0);
    QCOMPARE(r->bench.logIds(), QList<unsigned>({63971}));
    QCOMPARE(r->bench.log.at(0).message,
             QStringLiteral("Verbinding maken met installatie 7 Gemaal Oost is gestopt."));
    QCOMPARE(r->codesTaken(), QStringList({ConnectBench::codeOf(10), kLevelZero}));
}

void TestConnect::closingTheDialogStops()
{
    auto r = makeRig({});
    MessageBoxScript boxes;
    const int result = r->run([](Maak_verbinding& d) {
        // The dialog is the parent of the timer and also the context of the connection, so neither
        // outlives the reference to the dialog that the lambda holds.
        auto* timer = new QTimer(&d);
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, &d, [&d, timer] {
            // The test is for 33 or beyond, since several states can pass between two ticks. The
            // timer is stopped first so that close is called only once.
            if (d.Context().m_State >= 33) {
                timer->stop();
                d.close();
            }
        });
        timer->start();
    });
    QCOMPARE(result, int(platform::IDCANCEL));
    QVERIFY(!r->link.HasSocket());
    QCOMPARE(r->bench.lineOwner, 0);
}

QTEST_MAIN(TestConnect)
#include "tst_connect.moc"
