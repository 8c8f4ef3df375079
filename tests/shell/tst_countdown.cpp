/*
 * Checks the countdown that ends an idle session: it starts from the minutes in the settings,
 * falls by the second, disconnects at the end and starts again on operator action. The connected
 * tests make a rig, then a program, then connect; the countdown view is looked up in the
 * application's template and goes away with the session. The scaled clock lets a minute pass
 * within short real waits. Other tests write extreme values to Ovelt.stp before start-up, and the
 * last one checks text formatting alone.
 */
#include "ConnectedProgram.h"

#include "link/TheLinks.h"
#include "platform/Clock.h"
#include "platform/MfcArchive.h"
#include "shell/SetupRecord.h"
#include "shell/TempDirFiles.h"
#include "simulator/ClockScale.h"

#include <QMdiArea>
#include <limits>

#include <QLabel>
#include <QResizeEvent>
#include <QPointer>
#include <QTest>

using namespace platform;
using namespace connect_rig;
using namespace connected_program;

// The automatic disconnect after the real connect command, on a scaled clock.
class TestCountdown : public QObject
{
    Q_OBJECT

    std::unique_ptr<sim::ClockScale> m_scale;
    std::unique_ptr<Rig> m_rig;
    std::unique_ptr<Program> m_program;

    // Connected over TCP with the automatic disconnect on after one minute.
    bool connected()
    {
        RigOptions options;
        m_rig = makeRig(options);
        m_program = Program::start(*m_rig);
        if (!m_program)
            return false;
        // Set in the running program's settings before the connect, so that they are in force when
        // the session begins.
        m_program->frame->GetSetup()->m_AutoDisconnect = 1;
        m_program->frame->GetSetup()->m_AutoDisconnectMinutes = 1;
        return m_program->connect();
    }
    VerbrkTimeOut* countdown() const
    {
        // Null when no countdown is open. The cast relies on this template making only
        // VerbrkTimeOut views.
        const auto docs = GetApp()->m_pIdleCountdownTemplate->documents();
        return docs.isEmpty() ? nullptr : static_cast<VerbrkTimeOut*>(docs.first()->views().first());
    }
    int disconnectedLines() const
    {
        // Counts the log entries by their fixed text. A result of one shows that the session was
        // ended, and not ended a second time.
        return static_cast<int>(m_program->logText().count(QStringLiteral("Verbinding verbroken met installatie")));
    }

private Q_SLOTS:
    void init() { m_scale = std::make_unique<sim::ClockScale>(0.05); }
    void cleanup()
    {
        // The program goes first, while the link and the simulator are still there; then the
        // connections, then the rig they lead to, and last the clock they run on.
        m_program.reset();
        unsigned error = 0;
        theLink.CloseTcp(&error);
        theLink.ClosePort(&error);
        m_rig.reset();
        m_scale.reset();
    }

    void countsDownAndDisconnectsAtZero()
    {
        QVERIFY(connected());
        // QPointer turns null when the view is deleted at the end of the session, so the waits
        // below test it before each use.
        QPointer<VerbrkTimeOut> view = countdown();
        QVERIFY(view);
        QVERIFY(!view->GetParentFrame()->isVisible());
        // Hidden, it never takes the commands: they still reach the installation window.
        QTRY_VERIFY_WITH_TIMEOUT(view && view->SecondsText().toInt() < 58, 5000);
        QVERIFY(m_program->frame->MDIGetActive() != view->GetParentFrame());
        QVERIFY(m_program->frame->MDIGetActive());
        // The stored count is checked against a range, not a fixed number, since a few ticks may
        // pass between reading the view and reading the count.
        QVERIFY(*m_program->frame->GetIdleCountdown() <= 60);
        QVERIFY(*m_program->frame->GetIdleCountdown() > 50);
        QCOMPARE(view->NameText(), m_rig->bench.selectedName);
        QCOMPARE(view->SpeedShown(), VerbrkTimeOut::SpeedText(9600, 8, "Geen", 1));
        QTRY_VERIFY_WITH_TIMEOUT(view && view->SecondsText().toInt() < 55, 5000);
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("1289"))->text(), view->SecondsText());
        // In hh:mm:ss a start of 00:0 means that less than ten minutes have passed.
        QVERIFY(view->DurationShown().startsWith(QStringLiteral("00:0")));
        QVERIFY(*m_program->frame->GetSessionActive());

        QVERIFY(m_program->waitForSessionEnd(20000));
        QCOMPARE(m_program->screens(GetApp()->m_pIdleCountdownTemplate), 0);
        QCOMPARE(m_program->screens(GetApp()->m_pDisconnectTemplate), 0);
        QCOMPARE(disconnectedLines(), 1);
        QVERIFY(!theLink.HasSocket());
    }

    // Every operator action gives the full time again; moving the screen is one.
    void actionRestartsTheCount()
    {
        QVERIFY(connected());
        QPointer<VerbrkTimeOut> view = countdown();
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(view && view->SecondsText().toInt() < 40, 5000);
        m_program->frame->LinkMembers().RestartIdleCountdown();
        // The stored count jumps back at once. The view gets up to two seconds to follow, and the
        // bound of 55 leaves room for ticks in between.
        QCOMPARE(*m_program->frame->GetIdleCountdown(), 60);
        QTRY_VERIFY_WITH_TIMEOUT(view && view->SecondsText().toInt() >= 55, 2000);
        // The count has to fall below 40 once more, or the 60 read after the resize could be left
        // over from the first restart.
        QTRY_VERIFY_WITH_TIMEOUT(view && view->SecondsText().toInt() < 40, 5000);
        // The screen is hidden: its size change comes as the frame would send it.
        QResizeEvent resized(QSize(480, 150), view->size());
        // sendEvent runs the handler before it returns, so the new count can be read on the next
        // line without waiting.
        QCoreApplication::sendEvent(view, &resized);
        QCOMPARE(*m_program->frame->GetIdleCountdown(), 60);
        QVERIFY(*m_program->frame->GetSessionActive());
        QVERIFY(view);
    }

    // The operator disconnects first: the countdown closes without a second disconnect.
    void manualDisconnectClosesTheCountdown()
    {
        QVERIFY(connected());
        QVERIFY(countdown());
        QVERIFY(m_program->disconnect());
        QTRY_COMPARE_WITH_TIMEOUT(m_program->screens(GetApp()->m_pIdleCountdownTemplate), 0, 2000);
        // Keeps the event loop running a little longer, so that a second disconnect that starts
        // late would still show in the screens and the log.
        QTest::qWait(Clock::scaled(3000));
        QCOMPARE(m_program->screens(GetApp()->m_pDisconnectTemplate), 0);
        QCOMPARE(disconnectedLines(), 1);
    }

    // Ovelt.stp may hold minutes that no dialog gives: the countdown is their seconds held
    // within int, and counting down never runs past its lower end.
    void extremeMinutesFromTheSettingsFile_data()
    {
        constexpr int most = std::numeric_limits<int>::max();
        constexpr int least = std::numeric_limits<int>::min();
        QTest::addColumn<qint32>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::newRow("largest") << qint32(most) << most;
        // 35791395 x 60 is 2147483700, above the int maximum of 2147483647, so the result is held
        // there. One minute less gives 2147483640, which still fits.
        QTest::newRow("first whose seconds overflow") << qint32(35791395) << most;
        QTest::newRow("last whose seconds fit") << qint32(35791394) << 2147483640;
        QTest::newRow("zero") << qint32(0) << 0;
        QTest::newRow("minus one") << qint32(-1) << -60;
        QTest::newRow("smallest") << qint32(least) << least;
    }
    void extremeMinutesFromTheSettingsFile()
    {
        QFETCH(qint32, minutes);
        QFETCH(int, seconds);
        // The rig's folder is the program's data folder.
        m_rig = makeRig(RigOptions());
        SetupRecord record;
        record.m_AutoDisconnect = 1;
        record.m_AutoDisconnectMinutes = minutes;
        record.m_LogMaxKB = std::numeric_limits<qint32>::max();
        platform::MfcArchiveWriter archive;
        // The file has to be there before the program starts, because the settings are read at
        // start-up. They are loaded unchanged; only the seconds worked out from them are held
        // within range.
        record.Write(archive);
        QVERIFY(writeFile(QDir::current().filePath("Ovelt.stp"), archive.data()));

        m_program = Program::start(*m_rig);
        QVERIFY(m_program);
        CMainFrame* frame = m_program->frame;
        QCOMPARE(frame->GetSetup()->m_AutoDisconnectMinutes, minutes);
        // A value that no row expects, so a call that leaves it untouched is noticed.
        int restarted = 12345;
        frame->GetSetup()->RestartIdleCountdown(&restarted);
        QCOMPARE(restarted, seconds);
        frame->LinkMembers().RestartIdleCountdown();
        QCOMPARE(*frame->GetIdleCountdown(), seconds);

        if (seconds <= 0) {
            // Nothing left to count: the first tick disconnects, maybe before the connect
            // command has returned.
            m_program->connect();
            QVERIFY(m_program->waitForSessionEnd(20000));
            const int left = *frame->GetIdleCountdown();
            // One more tick may be counted before the session ends: zero minutes leaves 0 or -1,
            // minus one minute leaves -60 or -61.
            QVERIFY2(left == seconds || left == seconds - 1, qPrintable(QString::number(left)));
            QCOMPARE(disconnectedLines(), 1);
            return;
        }
        QVERIFY(m_program->connect());
        QPointer<VerbrkTimeOut> view = countdown();
        QVERIFY(view);
        // The count must be seen to move, yet stay within 100 of its start; a wrapped value would
        // fail one of these checks.
        QTRY_VERIFY_WITH_TIMEOUT(view->SecondsText().toLongLong() < seconds, 5000);
        QVERIFY(view->SecondsText().toLongLong() > seconds - 100);
        QVERIFY(*frame->GetIdleCountdown() > seconds - 100 && *frame->GetIdleCountdown() < seconds);
        QVERIFY(*frame->GetSessionActive());
        // More than two billion seconds are left, so the session is ended by hand instead of
        // waiting for zero.
        QVERIFY(m_program->disconnect());
    }

    // The port time-out of the connect is the settings' seconds in milliseconds: any stored
    // value gives one without overflow, and the connect goes on.
    void anyStoredTimeOutConnects_data()
    {
        QTest::addColumn<qint32>("timeOut");
        QTest::newRow("largest") << std::numeric_limits<qint32>::max();
        QTest::newRow("minus one") << qint32(-1);
        QTest::newRow("smallest") << std::numeric_limits<qint32>::min();
    }
    void anyStoredTimeOutConnects()
    {
        QFETCH(qint32, timeOut);
        m_rig = makeRig(RigOptions());
        SetupRecord record;
        record.m_TimeOut = timeOut;
        platform::MfcArchiveWriter archive;
        record.Write(archive);
        QVERIFY(writeFile(QDir::current().filePath("Ovelt.stp"), archive.data()));
        m_program = Program::start(*m_rig);
        QVERIFY(m_program);
        // The number comes back as it was written, so it is the later conversion to milliseconds
        // that has to cope: 2147483647 seconds times 1000 does not fit in 32 bits.
        QCOMPARE(m_program->frame->GetSetup()->m_TimeOut, timeOut);
        QVERIFY(m_program->connect());
    }

    void texts_data()
    {
        QTest::addColumn<QString>("parity");
        QTest::addColumn<QString>("speed");
        QTest::newRow("none") << "Geen" << "9600 bps    8N2";
        // An empty parity is shown as none, the letter N. The last digit is the number of stop
        // bits, 2 in the call below.
        QTest::newRow("empty") << "" << "9600 bps    8N2";
        QTest::newRow("even") << "Even" << "9600 bps    8E2";
        QTest::newRow("odd") << "Oneven" << "9600 bps    8O2";
    }
    void texts()
    {
        QFETCH(QString, parity);
        QFETCH(QString, speed);
        QCOMPARE(VerbrkTimeOut::SpeedText(9600, 8, parity, 2), speed);
        // 3723 is 3600 + 2 x 60 + 3. Hours do not wrap at a day and may grow to three digits.
        QCOMPARE(VerbrkTimeOut::DurationText(3723), QString("01:02:03"));
        QCOMPARE(VerbrkTimeOut::DurationText(100 * 3600 + 59), QString("100:00:59"));
    }
};

QTEST_MAIN(TestCountdown)
#include "tst_countdown.moc"
