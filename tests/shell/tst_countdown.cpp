#include "ConnectedProgram.h"

#include "link/TheLinks.h"
#include "platform/Clock.h"
#include "simulator/ClockScale.h"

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
        m_program->frame->GetSetup()->m_AutoDisconnect = 1;
        m_program->frame->GetSetup()->m_AutoDisconnectMinutes = 1;
        return m_program->connect();
    }
    VerbrkTimeOut* countdown() const
    {
        const auto docs = GetApp()->m_pIdleCountdownTemplate->documents();
        return docs.isEmpty() ? nullptr : static_cast<VerbrkTimeOut*>(docs.first()->views().first());
    }
    int disconnectedLines() const
    {
        return static_cast<int>(m_program->logText().count(QStringLiteral("Verbinding verbroken met installatie")));
    }

private Q_SLOTS:
    void init() { m_scale = std::make_unique<sim::ClockScale>(0.05); }
    void cleanup()
    {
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
        QPointer<VerbrkTimeOut> view = countdown();
        QVERIFY(view);
        QVERIFY(!view->GetParentFrame()->isVisible());
        QVERIFY(*m_program->frame->GetIdleCountdown() <= 60);
        QVERIFY(*m_program->frame->GetIdleCountdown() > 50);
        QCOMPARE(view->NameText(), m_rig->bench.selectedName);
        QCOMPARE(view->SpeedShown(), VerbrkTimeOut::SpeedText(9600, 8, "Geen", 1));
        QTRY_VERIFY_WITH_TIMEOUT(view && view->SecondsText().toInt() < 55, 5000);
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("1289"))->text(), view->SecondsText());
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
        QCOMPARE(*m_program->frame->GetIdleCountdown(), 60);
        QTRY_VERIFY_WITH_TIMEOUT(view && view->SecondsText().toInt() >= 55, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(view && view->SecondsText().toInt() < 40, 5000);
        // The screen is hidden: its size change comes as the frame would send it.
        QResizeEvent resized(QSize(480, 150), view->size());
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
        QTest::qWait(Clock::scaled(3000));
        QCOMPARE(m_program->screens(GetApp()->m_pDisconnectTemplate), 0);
        QCOMPARE(disconnectedLines(), 1);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("parity");
        QTest::addColumn<QString>("speed");
        QTest::newRow("none") << "Geen" << "9600 bps    8N2";
        QTest::newRow("empty") << "" << "9600 bps    8N2";
        QTest::newRow("even") << "Even" << "9600 bps    8E2";
        QTest::newRow("odd") << "Oneven" << "9600 bps    8O2";
    }
    void texts()
    {
        QFETCH(QString, parity);
        QFETCH(QString, speed);
        QCOMPARE(VerbrkTimeOut::SpeedText(9600, 8, parity, 2), speed);
        QCOMPARE(VerbrkTimeOut::DurationText(3723), QString("01:02:03"));
        QCOMPARE(VerbrkTimeOut::DurationText(100 * 3600 + 59), QString("100:00:59"));
    }
};

QTEST_MAIN(TestCountdown)
#include "tst_countdown.moc"
