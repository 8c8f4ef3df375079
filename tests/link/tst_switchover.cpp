/*
 * Runs the switch-over dialog modally against a simulated controller with a simulated Seralo put
 * in front of it, and checks its result, its log, its prompts and what reached the device. A test
 * first makes a connected rig, then installs the scripts that answer message boxes and prompts,
 * and only then calls DoModal(), which does not return before the dialog ends. The bench of the
 * rig is shared between test and dialog: its seraloMode and clockCheck steer the dialog, and
 * seraloMode and the log are read afterwards. The state of the device itself is read through the
 * controller.
 */
#include "ConnectRig.h"

#include "link/Invoer_sleutel.h"
#include "link/Invoer_wachtwoord.h"
#include "link/OmschakToSeralo.h"
#include "platform/MessageBox.h"
#include "simulator/ClockScale.h"
#include "simulator/SeraloDevice.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace connect_rig;
using platform::Clock;

namespace {

QStringList writesOf(Rig& r, const std::shared_ptr<sim::SeraloDevice>& d)
{
    QStringList out;
    r.simulator->withController([&](sim::ControllerSim&) { out = d->writes(); });
    return out;
}

bool transparentOf(Rig& r, const std::shared_ptr<sim::SeraloDevice>& d)
{
    bool out = false;
    r.simulator->withController([&](sim::ControllerSim&) { out = d->transparent(); });
    return out;
}

} // namespace

// The switch-over to the Seralo in front of the controller, on a link the connect opened.
class TestSwitchOver : public QObject
{
    Q_OBJECT

    std::unique_ptr<sim::ClockScale> m_scale;

    // Connected to the Brixor over TCP, with a Seralo in transparent mode in front of it; a
    // failed connect says why instead of waiting on its message box.
    std::unique_ptr<Rig> connected(sim::SeraloDevice::Options so, std::shared_ptr<sim::SeraloDevice>* device)
    {
        // The Seralo joins after the connect has succeeded, so the connect talks to the controller
        // alone. On failure the result is null, and each caller checks that before use.
        auto r = makeRig(RigOptions{});
        platform::MessageBoxScript boxes;
        if (r->run() != platform::IDOK) {
            qWarning("not connected: %s", qPrintable(boxes.texts().join(QLatin1Char('|'))));
            return nullptr;
        }
        *device = std::make_shared<sim::SeraloDevice>(so);
        r->simulator->withController([&](sim::ControllerSim& c) { c.addHandler(*device); });
        // Drops what the connect has logged, so a later logged() speaks of the switch-over only.
        r->bench.log.clear();
        return r;
    }

private Q_SLOTS:
    void init() { m_scale = std::make_unique<sim::ClockScale>(0.05); }
    void cleanup()
    {
        // Runs after a failed test too, so a shifted clock does not leak into the next one.
        Clock::setOffsetSeconds(0);
        m_scale.reset();
    }

    void throughPasswordIdentityAndClock()
    {
        sim::SeraloDevice::Options so;
        so.password = QStringLiteral("7788");
        so.clockOffsetMinutes = -10;
        // At midday, so the Seralo's clock ten minutes behind is on the same date: just after
        // midnight it would be yesterday, and the date would be written as well.
        const QDateTime realNow = QDateTime::currentDateTime();
        // The offset moves the clock either way: at 09:00 it is 10800 seconds, at 15:00 it is
        // -10800.
        Clock::setOffsetSeconds(realNow.secsTo(QDateTime(realNow.date(), QTime(12, 0))));
        std::shared_ptr<sim::SeraloDevice> seralo;
        auto r = connected(so, &seralo);
        QVERIFY(r);
        platform::MessageBoxScript boxes({platform::IDYES});
        DialogAnswers<Invoer_wachtwoord> password({QStringLiteral("7788")}, "1090");
        DialogAnswers<Invoer_sleutel> keyLevel({QString()}, "1153");

        OmschakToSeralo dialog(r->bench.members(), r->link);
        QCOMPARE(dialog.DoModal(), int(platform::IDOK));

        QCOMPARE(r->bench.seraloMode, 1);
        QCOMPARE(password.shown(), 1);
        QCOMPARE(keyLevel.shown(), 1);
        QCOMPARE(r->bench.installation->m_SorvaneWachtwoord, QStringLiteral("7788"));
        QVERIFY(r->bench.logged(63073));
        // The typed password was sent, not the installation's own.
        QVERIFY(r->simulator->received().contains("7788"));
        const LogEntry* difference = r->bench.logged(63348);
        QVERIFY(difference);
        QCOMPARE(difference->num1, 10);
        QCOMPARE(boxes.texts().size(), 1);
        const QDateTime now = Clock::now();
        const QStringList writes = writesOf(*r, seralo);
        // The clock writes stand between two writes of MK:00:07, first the code of 10, last the
        // code of 0. The second write is compared by its start only. The weekday is Qt's 1 to 7
        // taken modulo 7, so Monday is 1 and Sunday 0.
        QCOMPARE(writes.size(), 4);
        QCOMPARE(writes.at(0), QStringLiteral("MK:00:07=") + ConnectBench::codeOf(10));
        QVERIFY(writes.at(1).startsWith(QStringLiteral("MK:00:13=")));
        QCOMPARE(writes.at(2), QStringLiteral("MK:00:15=%1").arg(now.date().dayOfWeek() % 7));
        QCOMPARE(writes.at(3), QStringLiteral("MK:00:07=") + ConnectBench::codeOf(0));
        QVERIFY(r->bench.logged(63349));
        QVERIFY(!r->bench.logged(63350));
        QVERIFY(!transparentOf(*r, seralo));
        // The password stays out of the log.
        QVERIFY(!r->bench.allLogText().contains(QStringLiteral("7788")));
    }

    void stopPutsTheSeraloBack()
    {
        sim::SeraloDevice::Options so;
        so.clockOffsetMinutes = -10;
        std::shared_ptr<sim::SeraloDevice> seralo;
        auto r = connected(so, &seralo);
        QVERIFY(r);
        platform::MessageBoxScript boxes({platform::IDYES});
        OmschakToSeralo dialog(r->bench.members(), r->link);
        // DoModal() blocks the test, so a timer of the dialog presses the button from inside its
        // event loop. It waits for state 5 or later and stops itself first, so the click comes
        // once.
        auto* poll = new QTimer(&dialog);
        poll->setInterval(1);
        QObject::connect(poll, &QTimer::timeout, &dialog, [&dialog, poll] {
            if (dialog.State() < 5)
                return;
            poll->stop();
            dialog.findChild<QPushButton*>(QStringLiteral("1028"))->click();
        });
        poll->start();

        QCOMPARE(dialog.DoModal(), int(platform::IDCANCEL));

        QCOMPARE(r->bench.seraloMode, 0);
        // Returning IDCANCEL is not enough: the command for transparent mode must have gone out
        // and the device must have taken it.
        QVERIFY(consoleLines(*r).contains(QStringLiteral("VHY -991")));
        QVERIFY(transparentOf(*r, seralo));
    }

    // The same dialog run twice: the second run gets its three prompts again.
    void secondSwitchOverStartsFresh()
    {
        sim::SeraloDevice::Options so;
        so.password = QStringLiteral("7788");
        std::shared_ptr<sim::SeraloDevice> seralo;
        auto r = connected(so, &seralo);
        QVERIFY(r);
        platform::MessageBoxScript boxes;
        OmschakToSeralo dialog(r->bench.members(), r->link);
        {
            // As many empty passwords as prompts are allowed end the dialog with IDCANCEL. The
            // script lives in its own block, so the next one can take over.
            DialogAnswers<Invoer_wachtwoord> empty({QString(""), QString(""), QString("")}, "1090");
            QCOMPARE(dialog.DoModal(), int(platform::IDCANCEL));
            QCOMPARE(empty.shown(), OmschakToSeralo::kMaxPrompts);
        }
        QCOMPARE(r->bench.seraloMode, 1);
        // The first run left seraloMode at 1 although it was cancelled; with that value a run ends
        // at once without a prompt, so it goes back to 0 here.
        r->bench.seraloMode = 0;
        // Without the clock check a run writes nothing to the device, which the last line tests.
        r->bench.clockCheck = 0;
        dialog.setProperty("answered", false);
        DialogAnswers<Invoer_wachtwoord> password({QStringLiteral("7788")}, "1090");
        DialogAnswers<Invoer_sleutel> keyLevel({QString()}, "1153");
        QCOMPARE(dialog.DoModal(), int(platform::IDOK));
        QCOMPARE(password.shown(), 1);
        QCOMPARE(keyLevel.shown(), 1);
        QVERIFY(writesOf(*r, seralo).isEmpty());
    }

    // With a stored row of subsystem 0 the stored Seralo password is sent without a prompt.
    void storedRowUsesTheStoredPassword()
    {
        sim::SeraloDevice::Options so;
        so.password = QStringLiteral("5566");
        std::shared_ptr<sim::SeraloDevice> seralo;
        auto r = connected(so, &seralo);
        QVERIFY(r);
        QVERIFY(DatabaseFixture::exec(r->bench.db, "INSERT INTO Subsystems (InstalNr, SubsysNr) VALUES (?, 0)",
                                      {r->bench.installation->m_InstalNr}));
        r->bench.installation->m_SorvaneWachtwoord = QStringLiteral("5566");
        r->bench.clockCheck = 0;
        // A wrong password on purpose: a prompt would show up in the count and also send a text
        // the device does not take.
        DialogAnswers<Invoer_wachtwoord> password({QStringLiteral("0000")}, "1090");
        DialogAnswers<Invoer_sleutel> keyLevel({QString()}, "1153");
        platform::MessageBoxScript boxes;
        OmschakToSeralo dialog(r->bench.members(), r->link);
        QCOMPARE(dialog.DoModal(), int(platform::IDOK));
        QCOMPARE(password.shown(), 0);
        QVERIFY(r->bench.logged(63073));
    }

    // The modem's carrier is gone: the operator is told to connect again.
    void lostCarrierEndsWithItsMessage()
    {
        RigOptions options;
        options.transport = Simulator::Transport::Pty;
        auto r = makeRig(options);
        {
            platform::MessageBoxScript connectBoxes;
            QCOMPARE(r->run(), int(platform::IDOK));
        }
        r->bench.log.clear();
        // The line shows no carrier, as a modem line that has lost it.
        r->bench.installation->m_SoortVerbinding = 1;
        r->bench.installation->m_Modemnummer = QStringLiteral("0201234567");
        platform::MessageBoxScript boxes;
        OmschakToSeralo dialog(r->bench.members(), r->link);
        QCOMPARE(dialog.DoModal(), int(platform::IDCANCEL));
        QVERIFY(r->bench.logged(63358));
        QCOMPARE(boxes.texts(), QStringList({platform::LoadString(63357)}));
        QCOMPARE(r->bench.seraloMode, 0);
        // The dialog gives up before it sends the product word.
        QVERIFY(!consoleLines(*r).contains(QStringLiteral("@@@@@@")));
        unsigned error = 0;
        r->link.ClosePort(&error);
    }

    void alreadySwitchedEndsAtOnce()
    {
        std::shared_ptr<sim::SeraloDevice> seralo;
        auto r = connected({}, &seralo);
        QVERIFY(r);
        // The dialog goes by this flag and does not ask the device, which is in fact still in
        // transparent mode and stays so.
        r->bench.seraloMode = 1;
        platform::MessageBoxScript boxes;
        OmschakToSeralo dialog(r->bench.members(), r->link);
        QCOMPARE(dialog.DoModal(), int(platform::IDOK));
        QVERIFY(!consoleLines(*r).contains(QStringLiteral("@@@@@@")));
        QVERIFY(transparentOf(*r, seralo));
    }
};

// Needs the full main with a GUI, since the dialogs are real widgets.
QTEST_MAIN(TestSwitchOver)
#include "tst_switchover.moc"
