// A Seralo at connect against the simulator: in front of a Brixor behind the modem (its
// switch-over, identity, clock correction through its MK functions and transparent mode
// before the Brixor's log-on), and as the controller itself on a direct cable (the subsystem 0
// and MK subgroup rows it stores once), and the Seralo mode after a failure.
#include "ConnectRig.h"

#include "datastore/subgrp_db.h"
#include "datastore/subsys_db.h"
#include "link/ConnectSeraloSteps.h"
#include "link/Invoer_wachtwoord.h"
#include "link/TwoDigitYear.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "simulator/ClockScale.h"
#include "simulator/HayesModem.h"
#include "simulator/SeraloDevice.h"

#include <QTest>

using namespace connect_rig;
using platform::Clock;
using platform::MessageBoxScript;

namespace {

// Goes into the ClockScale that init() makes, so it holds for every test of this class.
constexpr double kScale = 0.25;

// An identity line with the clock fields given, in the Seralo's columns.
QString identityLine(const QString& clock)
{
    // Columns count from 0: version at 0, name at 14, number at 40, clock at 53, last number at
    // 75. The 13 characters of "0000012345   " put the clock at 53, and a clock of 14 characters
    // ends at 66. leftJustified() only fills up and does not cut, so a clock longer than 22
    // characters would push the last number out of its column.
    QString line = QStringLiteral("2.10");
    line = line.leftJustified(14, QLatin1Char(' ')) + QStringLiteral("Brixor Seralo");
    line = line.leftJustified(40, QLatin1Char(' ')) + QStringLiteral("0000012345   ") + clock;
    return line.leftJustified(75, QLatin1Char(' ')) + QStringLiteral("00017");
}

// Settings for a Seralo between the modem and the Brixor. The stored row already names the Seralo
// and its version before the connection starts. A test that uses them also calls answerDial(),
// because there is a modem to dial through.
RigOptions seraloInFront()
{
    RigOptions o;
    o.transport = Simulator::Transport::Pty;
    o.modem = true;
    o.fill = [](datastore::Orvelix_db& i) {
        i.m_TypeModemKiezer = QStringLiteral("Seralo");
        i.m_SorvaneVersie = QStringLiteral("2.10");
    };
    return o;
}

// Settings for a direct cable: no modem and nothing filled in about a Seralo. The tests that use
// them set inFront to false on the device, so that it acts as the controller itself.
RigOptions seraloController()
{
    RigOptions o;
    o.transport = Simulator::Transport::Pty;
    return o;
}

// The device is shared: the simulated controller gets it as a handler and the test keeps the
// returned pointer, to read afterwards what was written to it. Call it before run(), or the
// connection meets a controller without a Seralo.
std::shared_ptr<sim::SeraloDevice> addSeralo(Rig& r, sim::SeraloDevice::Options o)
{
    auto device = std::make_shared<sim::SeraloDevice>(o);
    r.simulator->withController([&](sim::ControllerSim& c) { c.addHandler(device); });
    return device;
}

void answerDial(Rig& r)
{
    sim::HayesModem::DialAnswer a;
    a.delayMs = 500;
    r.simulator->withModem([&](sim::HayesModem& modem) { modem.setDialAnswer(a); });
}

QStringList writesOf(Rig& r, const std::shared_ptr<sim::SeraloDevice>& d)
{
    QStringList out;
    // The list is copied inside the withController() callback, where the other accesses to the
    // controller's state are made too. The test then compares a copy of its own.
    r.simulator->withController([&](sim::ControllerSim&) { out = d->writes(); });
    return out;
}

qlonglong count(Rig& r, const QString& sql)
{
    // A value that is no number becomes 0 in toLongLong(). The counts expected in this class are 1
    // and 9, so such a 0 makes the check fail.
    return DatabaseFixture::value(r.bench.db, sql).toLongLong();
}

} // namespace

class TestConnectSeralo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_scale = std::make_unique<sim::ClockScale>(kScale);
        // Midday, so that ten minutes either way stay on the same date.
        const QDateTime noon(QDate::currentDate(), QTime(12, 0));
        // The offset may be negative: at 15:00 it is -10800 seconds, at 09:30 it is +9000.
        // Clock::now() then starts near noon, which the clock test needs because it expects no
        // date to be written.
        Clock::setOffsetSeconds(QDateTime::currentDateTime().secsTo(noon));
    }
    void cleanup()
    {
        // Qt Test calls cleanup() after a failed test as well, so the shifted clock does not leak
        // into the next one.
        Clock::setOffsetSeconds(0);
        m_scale.reset();
    }

    void twoDigitYears_data();
    void twoDigitYears();
    void identityTime_data();
    void identityTime();
    void inFrontWithItsClockOff();
    void inFrontClockQuestionDeclined();
    void asControllerStoresItsRowsOnce();
    void rowsThatCannotBeStoredAreLogged();
    void failureClearsTheSeraloMode();
    void typedPasswordIsTheSeralos();
    void refusedSeraloPasswordRunsOut();

private:
    std::unique_ptr<sim::ClockScale> m_scale;
};

// The rows stand on both sides of the turn of the century: 79 still becomes 2079, 80 already
// becomes 1980.
void TestConnectSeralo::twoDigitYears_data()
{
    QTest::addColumn<int>("yy");
    QTest::addColumn<int>("year");
    QTest::newRow("00") << 0 << 2000;
    QTest::newRow("05") << 5 << 2005;
    QTest::newRow("79") << 79 << 2079;
    QTest::newRow("80") << 80 << 1980;
    QTest::newRow("97") << 97 << 1997;
}

void TestConnectSeralo::twoDigitYears()
{
    QFETCH(int, yy);
    QFETCH(int, year);
    QCOMPARE(TwoDigitYear::Full(yy), year);
}

// A default QDateTime as the expected value means that the text must give an invalid time. "cut
// short" keeps its columns: identityLine() fills the missing year with blanks, so the last number
// does not slide into the clock.
void TestConnectSeralo::identityTime_data()
{
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QDateTime>("time");
    QTest::newRow("2024") << "12:34 05-06-24" << QDateTime(QDate(2024, 6, 5), QTime(12, 34));
    QTest::newRow("79 is 2079") << "23:59 31-12-79" << QDateTime(QDate(2079, 12, 31), QTime(23, 59));
    QTest::newRow("80 is 1980") << "00:00 01-01-80" << QDateTime(QDate(1980, 1, 1), QTime(0, 0));
    QTest::newRow("hour 24") << "24:00 01-01-24" << QDateTime();
    QTest::newRow("minute 60") << "10:60 01-01-24" << QDateTime();
    QTest::newRow("day 0") << "10:00 00-01-24" << QDateTime();
    QTest::newRow("31 February") << "10:00 31-02-24" << QDateTime();
    QTest::newRow("blanks") << "10:00 1 -02-24" << QDateTime();
    QTest::newRow("cut short") << "10:00 01-02" << QDateTime();
}

void TestConnectSeralo::identityTime()
{
    QFETCH(QString, clock);
    QFETCH(QDateTime, time);
    QCOMPARE(ConnectSeraloSteps::IdentityTime(identityLine(clock)), time);
}

void TestConnectSeralo::inFrontWithItsClockOff()
{
    auto r = makeRig(seraloInFront());
    answerDial(*r);
    sim::SeraloDevice::Options so;
    // The Seralo runs ten minutes behind, more than the deviation of 5 that passes without a
    // question. So one question comes, showing the Seralo's own time: the present time less 600
    // seconds.
    so.clockOffsetMinutes = -10;
    auto seralo = addSeralo(*r, so);
    MessageBoxScript boxes({platform::IDYES});
    QCOMPARE(r->run(), int(platform::IDOK));
    const QDateTime now = Clock::now();
    const QString shownSeralo = now.addSecs(-600).toString(QStringLiteral("dd-MM-yy HH:mm"));
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().startsWith(
                 QStringLiteral("Wilt U de Seralo-tijd (%1) gelijk zetten").arg(shownSeralo)),
             qPrintable(boxes.texts().first()));
    const LogEntry* difference = r->bench.logged(63348);
    QVERIFY(difference);
    // The log holds the size of the correction: an offset of -10 is logged as 10.
    QCOMPARE(difference->num1, 10);
    // Key level up, the time, no date (the same day), the weekday, key level back.
    const QStringList writes = writesOf(*r, seralo);
    QCOMPARE(writes.size(), 4);
    QCOMPARE(writes.at(0), QStringLiteral("MK:00:07=") + ConnectBench::codeOf(10));
    QVERIFY(writes.at(1).startsWith(QStringLiteral("MK:00:13=")));
    // "MK:00:13=" takes nine characters and the time five. Only the start and the length are
    // compared, not the time itself.
    QCOMPARE(writes.at(1).size(), 9 + 5);
    // Qt counts Monday as 1 up to Sunday as 7. The remainder by 7 leaves Monday to Saturday as
    // they are and turns Sunday into 0, as the Seralo's weekday function gets it.
    QCOMPARE(writes.at(2), QStringLiteral("MK:00:15=%1").arg(now.date().dayOfWeek() % 7));
    QCOMPARE(writes.at(3), QStringLiteral("MK:00:07=") + ConnectBench::codeOf(0));
    QVERIFY(r->bench.logged(63349));
    QVERIFY(!r->bench.logged(63350));
    // Then transparent mode, and the Brixor behind it logged on.
    bool transparent = false;
    r->simulator->withController([&](sim::ControllerSim&) { transparent = seralo->transparent(); });
    QVERIFY(transparent);
    const QStringList lines = consoleLines(*r);
    QVERIFY(lines.contains(QStringLiteral("VHY -991")));
    // The first positions are compared, so the identity must have been asked before this command
    // went out. After it the lines reach the Brixor, and an identity request would no longer be
    // the Seralo's.
    QVERIFY(lines.indexOf(QStringLiteral("VHY -991")) > lines.indexOf(QStringLiteral("ID")));
    QCOMPARE(r->codesTaken(), QStringList({ConnectBench::codeOf(10), ConnectBench::codeOf(3)}));
    // Back at 0 once the Brixor is logged on. With the Seralo as the controller itself the mode
    // stays 1, see asControllerStoresItsRowsOnce().
    QCOMPARE(r->bench.seraloMode, 0);
    QCOMPARE(r->bench.installation->m_Brix_type, QStringLiteral("QM8A"));
    QCOMPARE(r->bench.storedRow()->m_TypeModemKiezer, QStringLiteral("Seralo"));
    QCOMPARE(r->bench.storedRow()->m_SorvaneVersie, QStringLiteral("2.10"));
    // In front of the Brixor it is stored as subsystem 0, beside the Brixor's own.
    QCOMPARE(count(*r, QStringLiteral("SELECT COUNT(*) FROM Subsystems WHERE SubsysNr = 0")), 1);
}

void TestConnectSeralo::inFrontClockQuestionDeclined()
{
    auto r = makeRig(seraloInFront());
    answerDial(*r);
    sim::SeraloDevice::Options so;
    // Ahead this time instead of behind, so both directions of the deviation are seen to raise the
    // question.
    so.clockOffsetMinutes = 10;
    auto seralo = addSeralo(*r, so);
    MessageBoxScript boxes({platform::IDNO});
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(boxes.texts().size(), 1);
    // No: not even the key level is touched.
    QCOMPARE(writesOf(*r, seralo), QStringList());
    // The same two codes as with the correction accepted: the answer to the clock question does
    // not change the log-on.
    QCOMPARE(r->codesTaken(), QStringList({ConnectBench::codeOf(10), ConnectBench::codeOf(3)}));
}

void TestConnectSeralo::asControllerStoresItsRowsOnce()
{
    auto r = makeRig(seraloController());
    sim::SeraloDevice::Options so;
    so.inFront = false;
    so.clockOffsetMinutes = 3; // within the maximum deviation of 5
    auto seralo = addSeralo(*r, so);
    // No answers are prepared because no box is expected. The deviation of 3 minutes is small
    // enough to be left alone without asking.
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(writesOf(*r, seralo), QStringList());
    QCOMPARE(r->bench.seraloMode, 1);
    QCOMPARE(r->bench.linkState, 2);
    QVERIFY(r->codesTaken().isEmpty());
    const auto stored = r->bench.storedRow();
    QCOMPARE(stored->m_Brix_type, QStringLiteral("Seralo"));
    QCOMPARE(stored->m_Versie, QStringLiteral("2.10"));
    QCOMPARE(stored->m_TypeModemKiezer, QStringLiteral("Seralo"));

    const auto subsystems = DatabaseFixture::rows(
        r->bench.db,
        QStringLiteral("SELECT SubsysID, SubsysNaam, Brix_type, Subsys_versie, Iden_nr, "
                       "Aantal_startups, Configuratie_status FROM Subsystems "
                       "WHERE InstalNr = 7 AND SubsysNr = 0"));
    QCOMPARE(subsystems.size(), 1);
    const QVariantList s = subsystems.first();
    QCOMPARE(s.at(1).toString(), QStringLiteral("Brixor Seralo"));
    QCOMPARE(s.at(2).toString(), QStringLiteral("Seralo"));
    QCOMPARE(s.at(3).toString(), QStringLiteral("2.10"));
    // The numbers lose their leading zeros on the way into the table, as 0000012345 becomes 12345
    // and 00017 becomes 17.
    QCOMPARE(s.at(4).toLongLong(), 12345);
    QCOMPARE(s.at(5).toLongLong(), 17);
    QCOMPARE(s.at(6).toInt(), 1);
    const auto groups = DatabaseFixture::rows(
        r->bench.db,
        QStringLiteral("SELECT SubGroepVlmID, SubGroepNaam, SubGroepLaatsteFunctie FROM "
                       "Subgroepen WHERE SubsysID = ? ORDER BY SubGroepVlmID"),
        {s.at(0)});
    // One general group and eight inputs. The query sorts by the address text, so the index equals
    // the number after "MK:".
    QCOMPARE(groups.size(), 9);
    QCOMPARE(groups.at(0), QVariantList({"MK:00", "Algemeen", 99}));
    QCOMPARE(groups.at(1), QVariantList({"MK:01", "Ingang 1", 20}));
    QCOMPARE(groups.at(8), QVariantList({"MK:08", "Ingang 8", 20}));

    // A second connection that changes a column reaches the rows again and adds none.
    r->bench.installation->m_Versie = QStringLiteral("1.00");
    // The first connection is still open and holds the line, so the port is closed and the owner
    // put back to 0 before the dialog runs again.
    r->link.ClosePort(nullptr);
    r->bench.lineOwner = 0;
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(r->bench.storedRow()->m_Versie, QStringLiteral("2.10"));
    QCOMPARE(count(*r, QStringLiteral("SELECT COUNT(*) FROM Subsystems WHERE InstalNr = 7")), 1);
    QCOMPARE(count(*r, QStringLiteral("SELECT COUNT(*) FROM Subgroepen")), 9);
}

void TestConnectSeralo::rowsThatCannotBeStoredAreLogged()
{
    auto r = makeRig(seraloController());
    // With the table renamed, storing a subgroup fails while Subsystems still works. That is why
    // the subsystem row is still expected at the end.
    QVERIFY(DatabaseFixture::exec(r->bench.db,
                                  QStringLiteral("ALTER TABLE Subgroepen RENAME TO Weg")));
    sim::SeraloDevice::Options so;
    so.inFront = false;
    addSeralo(*r, so);
    MessageBoxScript boxes;
    // The rows are optional: the connection stands and the dialog ends.
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(boxes.texts(), QStringList());
    const LogEntry* logged = r->bench.logged(63980);
    QVERIFY(logged);
    QCOMPARE(logged->text1, QStringLiteral("MK:00"));
    // One entry for each of the nine subgroups, MK:00 first: a failed row does not stop the
    // attempts for the following ones.
    QCOMPARE(r->bench.logIds().count(63980u), 9);
    QCOMPARE(count(*r, QStringLiteral("SELECT COUNT(*) FROM Subsystems WHERE SubsysNr = 0")), 1);
}

void TestConnectSeralo::failureClearsTheSeraloMode()
{
    auto r = makeRig(seraloInFront());
    answerDial(*r);
    r->bench.retries = 1;
    sim::SeraloDevice::Options so;
    so.clockOffsetMinutes = -30;
    // The user says Yes to the correction, but the Seralo refuses the writes. The connection then
    // fails while the Seralo mode is still on, which is the situation this test is after.
    so.acceptsWrites = false;
    addSeralo(*r, so);
    int modeOnTheWay = 0;
    MessageBoxScript boxes({platform::IDYES});
    const int result = r->run([&](Maak_verbinding& d) {
        // The mode has to be looked at while the dialog runs, so a timer polls it every
        // millisecond and keeps the value seen in state 22. The dialog owns the timer, which
        // therefore stops with it.
        auto* timer = new QTimer(&d);
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, &d, [&] {
            if (d.Context().m_State == 22)
                modeOnTheWay = d.Context().SeraloMode();
        });
        timer->start();
    });
    QCOMPARE(result, int(platform::IDCANCEL));
    // Without this check the 0 below would prove little: it shows that the mode was set before the
    // failure cleared it.
    QCOMPARE(modeOnTheWay, 1);
    QCOMPARE(r->bench.seraloMode, 0);
    QCOMPARE(boxes.texts().size(), 2); // the clock question, then the failure
    QCOMPARE(r->bench.lineOwner, 0);
}

void TestConnectSeralo::typedPasswordIsTheSeralos()
{
    auto r = makeRig(seraloController());
    sim::SeraloDevice::Options so;
    so.inFront = false;
    so.password = QStringLiteral("geheim");
    addSeralo(*r, so);
    MessageBoxScript boxes;
    DialogAnswers<Invoer_wachtwoord> answers({QStringLiteral("geheim")}, "1090");
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(answers.shown(), 1);
    QCOMPARE(r->bench.installation->m_SorvaneWachtwoord, QStringLiteral("geheim"));
    // The typed word belongs to the Seralo's field alone, and the Brixor's own password stays
    // empty. The word must not turn up in the log either.
    QCOMPARE(r->bench.installation->m_Wachtwoord, QString());
    QCOMPARE(r->bench.storedRow()->m_SorvaneWachtwoord, QStringLiteral("geheim"));
    QVERIFY(!r->bench.allLogText().contains(QStringLiteral("geheim")));
}

void TestConnectSeralo::refusedSeraloPasswordRunsOut()
{
    RigOptions o = seraloController();
    o.fill = [](datastore::Orvelix_db& i) { i.m_SorvaneWachtwoord = QStringLiteral("fout"); };
    auto r = makeRig(o);
    sim::SeraloDevice::Options so;
    so.inFront = false;
    so.password = QStringLiteral("geheim");
    addSeralo(*r, so);
    MessageBoxScript boxes;
    // Three answers for three questions. With the stored word that makes four PW lines, so the
    // maximum of 3 counts the typed words and not the stored one.
    DialogAnswers<Invoer_wachtwoord> answers({QStringLiteral("a"), QStringLiteral("b"),
                                              QStringLiteral("c")},
                                             "1090");
    QCOMPARE(r->run(), int(platform::IDCANCEL));
    // The stored password once, then three questions, and no endless asking.
    QCOMPARE(answers.shown(), 3);
    QCOMPARE(consoleLines(*r).filter(QStringLiteral("PW ")),
             QStringList({"PW fout", "PW a", "PW b", "PW c"}));
    QCOMPARE(boxes.texts(),
             QStringList({QStringLiteral("Maximaal aantal pogingen (3) om wachtwoord te zetten bereikt.")}));
    QCOMPARE(r->bench.seraloMode, 0);
}

// The dialogs and message boxes of the connection need a full application object, which this macro
// creates.
QTEST_MAIN(TestConnectSeralo)
#include "tst_connect_seralo.moc"
