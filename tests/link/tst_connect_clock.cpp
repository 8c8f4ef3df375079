// The clock check at connect against the simulated controller: the difference, the question
// and the correction written, the invalid controller time, the exact limit, and the QM5 family
// that takes no confirmation.
#include "ConnectRig.h"

#include "platform/MessageBox.h"
#include "simulator/ClockScale.h"

#include <QTest>

using namespace connect_rig;
using platform::MessageBoxScript;

namespace {

// Factor for waiting times in this file's tests: under it, a wait of 1000 ms takes about 50 ms.
constexpr double kScale = 0.05;

// "Now" becomes this moment for the PC.
void pcTimeIs(const QDateTime& moment)
{
    // The old offset goes first, because now() is used on the next line to work out the new one.
    // With an offset still in force the distance would be measured from a moment that is already
    // shifted.
    platform::Clock::setOffsetSeconds(0);
    platform::Clock::setOffsetSeconds(platform::Clock::now().secsTo(moment));
}

// Times and dates go in with a colon: "10:00" is a time and "15:06" is 15 June. A correction
// written by the connect comes back with a point, as in "10.07", so the tests can tell a written
// value from an untouched one by the separator alone. The year is a separate value of KL:00:01.
std::unique_ptr<Rig> clockRig(const QString& model, const QString& firmware,
                              const QString& time, const QString& dayMonth, const QString& year)
{
    RigOptions o;
    o.model = model;
    o.firmware = firmware;
    auto r = makeRig(o);
    r->set(QStringLiteral("KL:00:00"), time);
    r->set(QStringLiteral("KL:00:01"), dayMonth, year);
    return r;
}

// Seven minutes after a controller time of 10:00 and five after 10:02, the two cases on either
// side of the limit.
const QDateTime kPc(QDate(2005, 6, 15), QTime(10, 7, 0));

} // namespace

class TestConnectClock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() before each test function and each data row, so the scale is in force
    // before a rig exists.
    void init() { m_scale = std::make_unique<sim::ClockScale>(kScale); }
    void cleanup()
    {
        // The offset is static and outlives the test object's members. Qt Test runs cleanup()
        // after a failed test too, so the next test does not start in 2005.
        platform::Clock::setOffsetSeconds(0);
        m_scale.reset();
    }

    void sevenMinutesOff_data();
    void sevenMinutesOff();
    void exactlyTheLimitAsksNothing();
    void invalidControllerTime();
    void otherDaySetsTheDate();
    void qm5TakesNoConfirmation();
    void clockCheckOff();

private:
    std::unique_ptr<sim::ClockScale> m_scale;
};

// The number in each row is both the button that the script presses and the branch of checks that
// sevenMinutesOff() follows.
void TestConnectClock::sevenMinutesOff_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(platform::IDYES);
    QTest::newRow("No") << int(platform::IDNO);
}

void TestConnectClock::sevenMinutesOff()
{
    QFETCH(int, answer);
    auto r = clockRig(QStringLiteral("QM8A"), QStringLiteral("2.20"), QStringLiteral("10:00"),
                      QStringLiteral("15:06"), QStringLiteral("2005"));
    pcTimeIs(kPc);
    // The script must exist before run(), since the question comes up inside that call and gets
    // its answer from here.
    MessageBoxScript boxes({answer});
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral(
                                "Wilt U de regelaar-tijd (15-06-05 10:00) gelijk zetten met "
                                "PC-tijd (15-06-05 10:07) ?.")}));
    QCOMPARE(boxes.shown().at(0).type, unsigned(platform::MB_YESNO | platform::MB_ICONQUESTION));
    // logged() gives a null pointer when the message is absent, so the check has to come before
    // the message text is read.
    const LogEntry* difference = r->bench.logged(63089);
    QVERIFY(difference);
    QCOMPARE(difference->message,
             QStringLiteral("Verschil tussen PC - en regelaar-tijd is 7 minuten."));
    if (answer == platform::IDYES) {
        // The frame codec writes the time with a decimal point.
        QCOMPARE(r->value3(QStringLiteral("KL:00:00")), QStringLiteral("10.07"));
        // The same day: the date is left alone.
        QCOMPARE(r->value3(QStringLiteral("KL:00:01")), QStringLiteral("15:06"));
        // Firmware above 2.19 is told in KL:00:34.
        QCOMPARE(r->value4(QStringLiteral("KL:00:34")), QStringLiteral("1"));
        QCOMPARE(r->value4(QStringLiteral("KL:00:04")), QStringLiteral("0"));
        // 63091 goes with a correction of the time alone, 63092 with one that also writes the
        // date.
        QVERIFY(r->bench.logged(63091));
        QVERIFY(!r->bench.logged(63092));
    } else {
        // After No the colon is still there, so the time was not written, and KL:00:34 was not set
        // either.
        QCOMPARE(r->value3(QStringLiteral("KL:00:00")), QStringLiteral("10:00"));
        QCOMPARE(r->value4(QStringLiteral("KL:00:34")), QStringLiteral("0"));
        QVERIFY(!r->bench.logged(63091));
    }
}

// 10:07 minus 10:02 is exactly five minutes. A difference equal to the limit still counts as in
// order, so a change from "more than" to "at least" in the comparison would fail here.
void TestConnectClock::exactlyTheLimitAsksNothing()
{
    auto r = clockRig(QStringLiteral("QM8A"), QStringLiteral("5.00"), QStringLiteral("10:02"),
                      QStringLiteral("15:06"), QStringLiteral("2005"));
    pcTimeIs(kPc);
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!r->bench.logged(63089));
    QCOMPARE(r->value3(QStringLiteral("KL:00:00")), QStringLiteral("10:02"));
}

// The year 1989 makes the controller time invalid although day, month and hour are good. The
// question then leaves the controller time out, and 63578 is logged in place of the difference.
void TestConnectClock::invalidControllerTime()
{
    auto r = clockRig(QStringLiteral("QM8A"), QStringLiteral("2.10"), QStringLiteral("10:00"),
                      QStringLiteral("15:06"), QStringLiteral("1989"));
    pcTimeIs(kPc);
    MessageBoxScript boxes({platform::IDYES});
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(boxes.texts(),
             QStringList({QStringLiteral(
                 "Wilt U de regelaar-tijd gelijk zetten met PC-tijd (15-06-05 10:07) ?.")}));
    QVERIFY(r->bench.logged(63578));
    QVERIFY(!r->bench.logged(63089));
    QCOMPARE(r->value3(QStringLiteral("KL:00:00")), QStringLiteral("10.07"));
    // Day and month already matched, yet they are written again together with the year, which goes
    // from 1989 to 2005.
    QCOMPARE(r->value3(QStringLiteral("KL:00:01")), QStringLiteral("15.06"));
    QCOMPARE(r->value4(QStringLiteral("KL:00:01")), QStringLiteral("2005"));
    // Firmware 2.19 and older is told in KL:00:04.
    QCOMPARE(r->value4(QStringLiteral("KL:00:04")), QStringLiteral("1"));
    QVERIFY(r->bench.logged(63092));
}

// From 23:58 on 14 June to 00:30 on 15 June is 32 minutes over midnight. Writing the time alone
// would leave the controller almost a day behind, so the date has to follow.
void TestConnectClock::otherDaySetsTheDate()
{
    auto r = clockRig(QStringLiteral("QM9B"), QStringLiteral("5.00"), QStringLiteral("23:58"),
                      QStringLiteral("14:06"), QStringLiteral("2005"));
    pcTimeIs(QDateTime(QDate(2005, 6, 15), QTime(0, 30, 0)));
    MessageBoxScript boxes({platform::IDYES});
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(boxes.texts().size(), 1);
    QCOMPARE(r->value3(QStringLiteral("KL:00:00")), QStringLiteral("00.30"));
    QCOMPARE(r->value3(QStringLiteral("KL:00:01")), QStringLiteral("15.06"));
    QCOMPARE(r->value4(QStringLiteral("KL:00:01")), QStringLiteral("2005"));
    QVERIFY(r->bench.logged(63092));
}

// The time is corrected as for the other models, but neither KL:00:34 nor KL:00:04 is set, and
// neither of the two correction messages is logged.
void TestConnectClock::qm5TakesNoConfirmation()
{
    auto r = clockRig(QStringLiteral("QM5A"), QStringLiteral("3.00"), QStringLiteral("10:00"),
                      QStringLiteral("15:06"), QStringLiteral("2005"));
    pcTimeIs(kPc);
    MessageBoxScript boxes({platform::IDYES});
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(r->value3(QStringLiteral("KL:00:00")), QStringLiteral("10.07"));
    QCOMPARE(r->value4(QStringLiteral("KL:00:34")), QStringLiteral("0"));
    QCOMPARE(r->value4(QStringLiteral("KL:00:04")), QStringLiteral("0"));
    QVERIFY(!r->bench.logged(63091));
    QVERIFY(!r->bench.logged(63092));
}

void TestConnectClock::clockCheckOff()
{
    // The controller stands at 1 January 2001 and the PC clock is not moved, so a check that did
    // run would find a difference of years.
    auto r = clockRig(QStringLiteral("QM8A"), QStringLiteral("5.00"), QStringLiteral("01:00"),
                      QStringLiteral("01:01"), QStringLiteral("2001"));
    r->bench.clockCheck = 0;
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(boxes.texts(), QStringList());
    // The clock is not even read. The read of AL:00:00 shows that the connect went on to its later
    // work, so the first check does not pass merely because the list is empty.
    QVERIFY(!reads(*r, QStringLiteral("QM8A")).contains(QStringLiteral("KL:00:00")));
    QVERIFY(reads(*r, QStringLiteral("QM8A")).contains(QStringLiteral("AL:00:00")));
    QCOMPARE(r->value3(QStringLiteral("KL:00:00")), QStringLiteral("01:00"));
}

// The class has Q_OBJECT inside a .cpp file, so its .moc has to be included after it. Without that
// include the program does not link.
QTEST_MAIN(TestConnectClock)
#include "tst_connect_clock.moc"
