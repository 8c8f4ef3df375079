/*
 * Runs WindowTimers with real, short intervals and records which ids reach the callback. The QTRY
 * macros and qWait process events while they wait, which lets the timers fire; that needs the
 * application object QTEST_GUILESS_MAIN creates.
 */
#include "platform/Clock.h"
#include "platform/WindowTimers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

using platform::WindowTimers;

class TestWindowTimers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The kill-step-rearm pattern: each tick kills its timer and re-arms it until done.
    void killStepRearm()
    {
        QList<unsigned> ticks;
        // The callback needs the timers object before its construction is complete, so it goes
        // through this pointer, which is set before the first timer starts.
        WindowTimers* self = nullptr;
        WindowTimers timers([&](unsigned id) {
            self->KillTimer(id);
            ticks << id;
            // The size already includes this tick, so the first two re-arm and the third does not.
            if (ticks.size() < 3)
                self->SetTimer(id, 5);
        });
        self = &timers;
        timers.SetTimer(1, 5);
        QTRY_COMPARE(ticks.size(), 3);
        // Gives an unwanted fourth tick six intervals in which to show up.
        QTest::qWait(30);
        QCOMPARE(ticks, QList<unsigned>({1, 1, 1}));
        QVERIFY(!timers.IsActive(1));
    }
    void idsAreKeptApart()
    {
        QList<unsigned> ticks;
        WindowTimers timers([&](unsigned id) { ticks << id; });
        timers.SetTimer(1234, 5);
        timers.SetTimer(1, 5);
        QVERIFY(timers.KillTimer(1));
        // The result tells whether a timer with that id was running, so a second kill returns
        // false.
        QVERIFY(!timers.KillTimer(1));
        // Two ticks from one SetTimer show that a timer repeats until it is killed.
        QTRY_VERIFY(ticks.size() >= 2);
        QVERIFY(!ticks.contains(1u));
        QVERIFY(ticks.contains(1234u));
    }
    void scaledClockShortensTimers()
    {
        platform::Clock::setScale(0.01);
        int count = 0;
        WindowTimers timers([&](unsigned) { ++count; });
        QElapsedTimer elapsed;
        elapsed.start();
        // At scale 0.01 these 10000 ms last about 100 ms, well within the 5 seconds allowed.
        timers.SetTimer(1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(count > 0, 5000);
        QVERIFY(elapsed.elapsed() < 5000);
        platform::Clock::setScale(1.0);
    }
};

QTEST_GUILESS_MAIN(TestWindowTimers)
#include "tst_windowtimers.moc"
