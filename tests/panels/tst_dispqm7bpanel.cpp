// The small-family panel's rules against the simulator, without its window.
#include "PanelRig.h"

#include "panels/DispQM7BPanel.h"
#include "shell/setup.h"

#include <QTest>
#include <functional>

using panel_rig::Rig;
using Transport = sim::Simulator::Transport;

namespace {

struct Host : DispQM7BHost
{
    int shows = 0;
    bool lit = false;
    QList<int> armed;
    int kills = 0;
    int closes = 0;
    std::function<void()> onClose;
    void ShowDisplay() override { ++shows; }
    void ShowShift(bool on) override { lit = on; }
    void ArmTimer(int ms) override { armed.append(ms); }
    void KillTimer() override { ++kills; }
    void CloseFrame() override
    {
        ++closes;
        if (onClose)
            onClose();
    }
};

// A rig with a panel that has shown KL:00:00 and stands at the start of a poll round.
struct Panel
{
    Rig rig;
    Host host;
    std::unique_ptr<DispQM7BPanel> panel;

    bool start(const QString& model = QStringLiteral("QM7A"), Transport t = Transport::Pty,
               const QString& subtype = QString())
    {
        if (!rig.start(model, t, subtype))
            return false;
        rig.set("KL:00:00", "TIJD", "12:30");
        rig.set("KL:01:05", "AANVOER", "45.0", "50.0");
        rig.set("AL:00:00", "ALARM", "Geen");
        panel = std::make_unique<DispQM7BPanel>(*rig.frame(), host);
        panel->Start();
        panel->OnTimer();
        panel->OnTimer();
        rig.newLines();
        return panel->display().addressLine == QLatin1String("KL:00:00");
    }
    const DispQM7BPanel::Display& d() const { return panel->display(); }
    // Types and shows a function as the operator would: its group key, digits and DISP.
    void show(const QString& address)
    {
        panel->OnButKL(); // any group: the line is replaced below
        const_cast<QString&>(d().value3Line) = address;
        panel->OnDisp();
    }
};

} // namespace

class TestDispQM7BPanel : public QObject
{
    Q_OBJECT

private slots:
    void completeEntryAddress_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("address");
        QTest::newRow("full") << "KL:01:05" << "KL:01:05";
        QTest::newRow("subgroup digit") << "KL:1" << "KL:10:00";
        QTest::newRow("group alone") << "KL:" << "KL:00:00";
        QTest::newRow("two letters") << "KL" << "KL:00:00";
        QTest::newRow("inputs") << "I" << "I0:00:00";
        QTest::newRow("input 2") << "I2:" << "I2:00:00";
        QTest::newRow("circuit") << "CR:1" << "CR:10:00";
        QTest::newRow("boiler") << "BO:02" << "BO:02:00";
        QTest::newRow("number digit") << "KE:02:1" << "KE:02:10";
        QTest::newRow("too long") << "KL:01:0512" << "KL:01:05";
        QTest::newRow("digits") << "1234" << "";
        QTest::newRow("copy") << "COP 2" << "";
        QTest::newRow("no colon") << "KL0105" << "";
        QTest::newRow("one letter") << "K" << "";
        QTest::newRow("empty") << "" << "";
    }
    void completeEntryAddress()
    {
        QFETCH(QString, entry);
        QFETCH(QString, address);
        QString got;
        QCOMPARE(DispQM7BPanel::CompleteEntryAddress(entry, &got), !address.isEmpty());
        if (!address.isEmpty())
            QCOMPARE(got, address);
    }

    void tickSequence_data()
    {
        QTest::addColumn<int>("transport");
        QTest::newRow("pty") << int(Transport::Pty);
        QTest::newRow("tcp") << int(Transport::Tcp);
    }
    void tickSequence()
    {
        QFETCH(int, transport);
        Rig rig;
        QVERIFY2(rig.start("QM7A", Transport(transport)), qPrintable(rig.error));
        rig.set("KL:00:00", "TIJD", "  12:30 ");
        rig.set("AL:00:00", "ALARM", "Geen");
        Host host;
        DispQM7BPanel panel(*rig.frame(), host);
        panel.Start();
        QCOMPARE(host.armed, QList<int>{1});
        QCOMPARE(panel.display().cursor3Line, QString("_"));
        QVERIFY(panel.display().addressLine.isEmpty());
        panel.OnTimer(); // the first tick polls nothing
        QVERIFY(rig.newLines().isEmpty());
        QCOMPARE(host.armed.last(), 500);
        panel.OnTimer();
        QCOMPARE(rig.newLines(), QList<QByteArray>{"KL:00:00#"});
        QCOMPARE(panel.display().addressLine, QString("KL:00:00"));
        QCOMPARE(panel.display().descriptionLine, QString("TIJD"));
        QCOMPARE(panel.display().value3Line, QString("12:30"));
        // Then the shown function on every second tick and the alarm function on every eighth.
        QList<QByteArray> seen;
        for (int i = 0; i < 16; ++i) {
            panel.OnTimer();
            const QList<QByteArray> lines = rig.newLines();
            seen.append(lines.isEmpty() ? QByteArray("-") : lines.join(' '));
        }
        const QList<QByteArray> expected = {"-", "KL:00:00#", "AL:00:00#", "KL:00:00#", "-",
                                            "KL:00:00#", "-", "KL:00:00#", "-", "KL:00:00#",
                                            "AL:00:00#", "KL:00:00#", "-", "KL:00:00#", "-",
                                            "KL:00:00#"};
        QCOMPARE(seen, expected);
        QCOMPARE(host.kills, 18);
        QCOMPARE(rig.boxes().beeps(), 0);
        QVERIFY(rig.boxes().shown().isEmpty());
    }

    void alarmBannerBlinks()
    {
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        p.rig.set("AL:00:00", "ALARM", "ALARM");
        while (p.panel->tickCount() != 8)
            p.panel->OnTimer();
        p.panel->OnTimer(); // the alarm poll
        QVERIFY(p.panel->alarmPending());
        QVERIFY(p.d().bannerLine.isEmpty());
        p.panel->OnTimer(); // odd
        QCOMPARE(p.d().bannerLine, QString("   <<< ALARM >>>"));
        p.panel->OnTimer(); // even: off
        QVERIFY(p.d().bannerLine.isEmpty());
        p.panel->OnTimer();
        QCOMPARE(p.d().bannerLine, QString("   <<< ALARM >>>"));
        // The alarm goes; a failed poll in between keeps the banner and still restarts the count.
        p.rig.set("AL:00:00", "ALARM", "Geen");
        p.rig.simulator().store().remove("AL:00:00");
        while (p.panel->tickCount() != 8)
            p.panel->OnTimer();
        p.panel->OnTimer();
        QVERIFY(p.panel->alarmPending());
        QCOMPARE(p.panel->tickCount(), 1);
        p.rig.set("AL:00:00", "ALARM", "Geen");
        while (p.panel->tickCount() != 8)
            p.panel->OnTimer();
        p.panel->OnTimer();
        QVERIFY(!p.panel->alarmPending());
        p.panel->OnTimer(); // odd: the banner is removed
        QVERIFY(p.d().bannerLine.isEmpty());
        p.panel->OnTimer();
        QVERIFY(p.d().bannerLine.isEmpty());
    }

    void entryKeptWhileOtherLineRefreshes()
    {
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        p.show("KL:01:05");
        QCOMPARE(p.d().value4Line, QString("50.0"));
        p.panel->OnEen();
        p.panel->OnTwee();
        QCOMPARE(p.d().value3Line, QString("12"));
        p.rig.set("KL:01:05", "AANVOER", "46.0", "51.0");
        while (p.panel->tickCount() % 2 == 0)
            p.panel->OnTimer();
        p.panel->OnTimer();
        QCOMPARE(p.d().value3Line, QString("12"));
        QCOMPARE(p.d().value4Line, QString("51.0"));
        QVERIFY(p.panel->entryActive());
        // CORR: empty until the next poll puts the controller's value back.
        p.panel->OnCorr();
        QVERIFY(p.d().value3Line.isEmpty());
        while (p.panel->tickCount() % 2 == 0)
            p.panel->OnTimer();
        p.panel->OnTimer();
        QCOMPARE(p.d().value3Line, QString("46.0"));
    }

    void headerTexts_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("subtype");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("value4");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("QM7B") << "QM7B" << "SB-0042" << "KL:01:05" << "50.0" << "Aanv" << "Ret";
        QTest::newRow("QM7B, line 4 empty") << "QM7B" << "SB-0042" << "KL:01:05" << "" << "Aanv" << "";
        QTest::newRow("QM7B, boiler of subtype 2") << "QM7B" << "SB-0042" << "KE:00:02" << "50.0"
                                                   << "Ketel 2" << "Ret 2";
        QTest::newRow("QM7B, boiler of subtype 7") << "QM7B" << "SB-0047" << "KE:00:02" << "50.0"
                                                   << "Ketel 7" << "Ret 7";
        QTest::newRow("QM7A") << "QM7A" << "SB-0042" << "KL:01:05" << "50.0" << "" << "";
        QTest::newRow("QM7C") << "QM7C" << "SB-0042" << "KL:01:05" << "50.0" << "" << "";
    }
    void headerTexts()
    {
        QFETCH(QString, model);
        QFETCH(QString, subtype);
        QFETCH(QString, address);
        QFETCH(QString, value4);
        QFETCH(QString, left);
        QFETCH(QString, right);
        Panel p;
        QVERIFY2(p.start(model, Transport::Pty, subtype), qPrintable(p.rig.error));
        for (const char* row : {"('KL:xx:05', 'X', 'Aanv', 'Ret')", "('KE:00:02', '2', 'Ketel 2', 'Ret 2')",
                                "('KE:00:02', '7', 'Ketel 7', 'Ret 7')"})
            QVERIFY(DatabaseFixture::exec(p.rig.db, QStringLiteral("INSERT INTO KoptekstenQM7B (FunctieID, "
                                                                   "SubType, Koptekst_l, Koptekst_r) VALUES ")
                                                        + QLatin1String(row)));
        p.rig.set(address, "AANVOER", "45.0", value4);
        p.show(address);
        QCOMPARE(p.d().headerLeft, left);
        QCOMPARE(p.d().headerRight, right);
        // A function with no values shows no header texts.
        p.rig.set(address, "AANVOER", "", "");
        p.panel->OnDisp();
        QVERIFY(p.d().headerLeft.isEmpty());
        QVERIFY(p.d().headerRight.isEmpty());
    }

    void disconnectCloses()
    {
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        *p.rig.frame()->GetPanelCount() = 4;
        *p.rig.frame()->GetLinkState() = 0;
        p.panel->OnTimer();
        QCOMPARE(p.host.closes, 1);
        QVERIFY(p.rig.newLines().isEmpty());
        const int armed = p.host.armed.size();
        p.panel->OnTimer();
        QCOMPARE(p.host.armed.size(), armed);
        p.panel->Destroyed();
        QCOMPARE(*p.rig.frame()->GetPanelCount(), 3);
        p.panel->Destroyed();
        QCOMPARE(*p.rig.frame()->GetPanelCount(), 3);
        QVERIFY(p.rig.boxes().shown().isEmpty());
    }

    void arrows_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("to"); // empty: nothing sent
        QTest::newRow("down") << "KL:01:05" << "down" << "KL:01:06";
        QTest::newRow("up") << "KL:01:05" << "up" << "KL:01:04";
        QTest::newRow("right") << "KL:01:05" << "right" << "KL:02:05";
        QTest::newRow("left") << "KL:01:05" << "left" << "KL:00:05";
        QTest::newRow("up at 00") << "KL:01:00" << "up" << "";
        QTest::newRow("left at 00") << "KL:00:05" << "left" << "";
        QTest::newRow("down at 99") << "KL:01:99" << "down" << "";
        QTest::newRow("right at 99") << "KL:99:05" << "right" << "";
    }
    void arrows()
    {
        QFETCH(QString, from);
        QFETCH(QString, key);
        QFETCH(QString, to);
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        p.rig.set(from, "VAN", "1");
        if (!to.isEmpty())
            p.rig.set(to, "NAAR", "2");
        p.show(from);
        p.rig.newLines();
        p.panel->OnShift();
        const std::map<QString, void (DispQM7BPanel::*)()> keys = {
            {"down", &DispQM7BPanel::OnDown},
            {"up", &DispQM7BPanel::OnUp},
            {"right", &DispQM7BPanel::OnRight},
            {"left", &DispQM7BPanel::OnLeft}};
        (p.panel.get()->*keys.at(key))();
        QVERIFY(!p.panel->shiftArmed());
        if (to.isEmpty()) {
            QCOMPARE(p.rig.takeBeeps(), 1);
            QVERIFY(p.rig.newLines().isEmpty());
            QCOMPARE(p.d().addressLine, from);
        } else {
            QCOMPARE(p.rig.takeBeeps(), 0);
            QCOMPARE(p.rig.newLines(), QList<QByteArray>{(to + "#").toLatin1()});
            QCOMPARE(p.d().addressLine, to);
            QCOMPARE(p.d().descriptionLine, QString("NAAR"));
        }
        QVERIFY(p.rig.boxes().shown().isEmpty());
    }

    void arrowFailures()
    {
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        p.show("KL:01:05");
        // The controller refuses an address it lacks with "/": a beep, the old function stays.
        p.panel->OnDown();
        QCOMPARE(p.rig.takeBeeps(), 1);
        QVERIFY(p.rig.boxes().shown().isEmpty());
        QCOMPARE(p.d().addressLine, QString("KL:01:05"));
        // Any other failure is boxed.
        p.rig.frame()->GetSetup()->m_Retries = 1;
        p.rig.simulator().injectFault(sim::Fault::Silence, 10);
        p.panel->OnDown();
        QCOMPARE(p.rig.boxes().shown().size(), 1);
        QCOMPARE(p.rig.takeBeeps(), 0);
        QCOMPARE(p.d().addressLine, QString("KL:01:05"));
        p.rig.simulator().clearFaults();
    }

    void alarmKeys()
    {
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        p.panel->OnAlarm();
        QCOMPARE(p.d().addressLine, QString("AL:00:00"));
        QCOMPARE(p.d().value3Line, QString("Geen"));
        p.rig.simulator().withController([](sim::ControllerSim& c) {
            c.onConsoleLine("A:1", [](const QByteArray&, sim::ControllerSim&) {
                return QByteArray("03AL:00:01  STORING   Aan       Alarm     \r");
            });
        });
        p.panel->OnPijldown();
        QCOMPARE(p.rig.newLines().last(), QByteArray("A:1"));
        QCOMPARE(p.d().addressLine, QString("AL:00:01"));
        QCOMPARE(p.d().descriptionLine, QString("STORING   "));
        QCOMPARE(p.rig.takeBeeps(), 0);
        // The poll follows the alarm shown.
        while (p.panel->tickCount() % 2 == 0)
            p.panel->OnTimer();
        p.panel->OnTimer();
        QCOMPARE(p.rig.newLines().first(), QByteArray("AL:00:01#"));
    }

    void identificationHoldsOff()
    {
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        p.show("KL:01:05");
        p.rig.newLines();
        p.panel->OnShift();
        p.panel->OnNegen();
        QCOMPARE(p.rig.newLines(), QList<QByteArray>{"ID"});
        QCOMPARE(p.panel->holdCount(), 0);
        QVERIFY(!p.panel->shiftArmed());
        const QString shown = p.d().addressLine;
        QCOMPARE(shown, QString("Brixor QM7A 4.40").mid(1, 10)); // characters 2-11 of "0Brixor .."
        // Keys are ignored and the poll pauses for two odd ticks; the third brings KL:01:05 back.
        for (int odd = 0; odd < 2; ++odd) {
            while (p.panel->tickCount() % 2 == 0)
                p.panel->OnTimer();
            p.panel->OnTimer();
            p.panel->OnEen();
            p.panel->OnDisp();
            QCOMPARE(p.d().addressLine, shown);
        }
        QVERIFY(!p.rig.newLines().join(' ').contains("KL:"));
        while (p.panel->tickCount() % 2 == 0)
            p.panel->OnTimer();
        p.panel->OnTimer();
        QCOMPARE(p.d().addressLine, QString("KL:01:05"));
        QCOMPARE(p.panel->holdCount(), 3);
    }

    void typing()
    {
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        // Ten characters fill the line; the eleventh beeps and SHIFT stays armed.
        for (int i = 0; i < 10; ++i)
            p.panel->OnZeven();
        QCOMPARE(p.d().value3Line, QString("7777777777"));
        p.panel->OnShift();
        p.panel->OnZes();
        QCOMPARE(p.rig.takeBeeps(), 1);
        QVERIFY(p.panel->shiftArmed());
        QVERIFY(p.host.lit);
        p.panel->OnShiftLit();
        QVERIFY(!p.panel->shiftArmed());
        QVERIFY(!p.host.lit);
        // SHIFT EEN puts DI: in the line in the middle of an entry; SHIFT ZES types 6.
        p.panel->OnCorr();
        p.panel->OnVier();
        p.panel->OnShift();
        p.panel->OnEen();
        QCOMPARE(p.d().value3Line, QString("DI:"));
        p.panel->OnShift();
        p.panel->OnZes();
        QCOMPARE(p.d().value3Line, QString("DI:6"));
        // A group key or COPY during an entry only beeps.
        p.panel->OnButKL();
        p.panel->OnCopy();
        QCOMPARE(p.rig.takeBeeps(), 2);
        QCOMPARE(p.d().value3Line, QString("DI:6"));
        // VELD4 moves the cursor and ends the entry.
        p.panel->OnVeld4();
        QVERIFY(p.d().cursor3Line.isEmpty());
        QCOMPARE(p.d().cursor4Line, QString("_"));
        QVERIFY(!p.panel->entryActive());
    }

    void dispReads()
    {
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        p.panel->OnButKL();
        p.panel->OnNul();
        p.panel->OnEen();
        p.panel->OnDubpunt();
        p.panel->OnNul();
        p.panel->OnVijf();
        p.panel->OnDisp();
        QCOMPARE(p.rig.newLines(), QList<QByteArray>{"KL:01:05#"});
        QCOMPARE(p.d().addressLine, QString("KL:01:05"));
        QCOMPARE(p.d().value3Line, QString("45.0"));
        QVERIFY(!p.panel->entryActive());
        // An entry that is no address beeps, sends nothing and stays.
        p.panel->OnEen();
        p.panel->OnTwee();
        p.panel->OnDisp();
        QCOMPARE(p.rig.takeBeeps(), 1);
        QVERIFY(p.rig.newLines().isEmpty());
        QCOMPARE(p.d().value3Line, QString("12"));
        QVERIFY(p.panel->entryActive());
        // A function the controller lacks is boxed and the entry stays for correction.
        p.panel->OnCorr();
        p.panel->OnButBO();
        p.panel->OnDisp();
        QCOMPARE(p.rig.boxes().shown().size(), 1);
        QVERIFY(p.rig.boxes().shown().first().text.contains("BO:00:00"));
        QCOMPARE(p.d().value3Line, QString("BO:"));
    }

    void enterWrites_data()
    {
        QTest::addColumn<bool>("line4");
        QTest::addColumn<QString>("logged");
        QTest::newRow("line 3") << false << "functie KL:01:05 gewijzigd naar waarde 21.";
        QTest::newRow("line 4") << true << "functie KL:01-05 gewijzigd naar waarde 21.";
    }
    void enterWrites()
    {
        QFETCH(bool, line4);
        QFETCH(QString, logged);
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        p.show("KL:01:05");
        // ENTER without an entry sends nothing.
        p.rig.newLines();
        p.panel->OnEnter();
        QVERIFY(p.rig.newLines().isEmpty());
        if (line4)
            p.panel->OnVeld4();
        p.panel->OnTwee();
        p.panel->OnEen();
        p.panel->OnEnter();
        QVERIFY(!p.panel->entryActive());
        const sim::SimFunction f = *p.rig.get("KL:01:05");
        QCOMPARE(line4 ? f.value4 : f.value3, QString("21"));
        QVERIFY2(p.rig.log().contains("In installatie 7 Woonhuis " + logged), qPrintable(p.rig.log()));
        QCOMPARE(p.rig.boxes().beeps(), 0);
    }

    void consoleCommands()
    {
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        p.show("KL:01:05");
        p.rig.newLines();
        p.panel->OnCopy();
        p.panel->OnTwee();
        QCOMPARE(p.d().value3Line, QString("COP 2"));
        p.panel->OnEnter();
        QCOMPARE(p.rig.newLines(), QList<QByteArray>{"COP 2"});
        QVERIFY(p.rig.log().contains("subgroep KL:02 gecopieerd naar KL:01."));
        p.panel->OnShift();
        p.panel->OnCopy();
        p.panel->OnMin();
        p.panel->OnZeven();
        p.panel->OnEnter();
        QCOMPARE(p.rig.newLines(), QList<QByteArray>{"DEF -7"});
        QVERIFY(p.rig.log().contains("commando DEF -7 uitgevoerd."));
        QVERIFY(!p.rig.log().contains("DEF --7"));
        p.panel->OnShift();
        p.panel->OnCopy();
        p.panel->OnNul();
        p.panel->OnEnter();
        QVERIFY(p.rig.log().contains("commando DEF 0 uitgevoerd."));
        QCOMPARE(p.rig.takeBeeps(), 0);
        // DEF 5 is refused by the link: a beep and no log line.
        p.rig.newLines();
        const QString before = p.rig.log();
        p.panel->OnShift();
        p.panel->OnCopy();
        p.panel->OnVijf();
        p.panel->OnEnter();
        QCOMPARE(p.rig.takeBeeps(), 1);
        QCOMPARE(p.rig.log(), before);
        QVERIFY(!p.panel->entryActive());
    }

    void blocking_data()
    {
        QTest::addColumn<int>("keepShadow");
        QTest::newRow("shadow kept") << 1;
        QTest::newRow("shadow left alone") << 0;
    }
    void blocking()
    {
        QFETCH(int, keepShadow);
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        const long subsys = DatabaseFixture::addSubsystem(p.rig.db, panel_rig::kInstalNr, 1);
        const long subgroup = DatabaseFixture::addSubgroup(p.rig.db, subsys, "KL:01");
        QVERIFY(DatabaseFixture::addFunction(p.rig.db, subgroup, 5,
                                             {"", "", "AANVOER", "45.0", "50.0", "", ""}, 0x08)
                > 0);
        p.rig.frame()->GetSetup()->m_KeepShadowCurrent = keepShadow;
        p.show("KL:01:05");
        p.panel->OnVeld4();
        p.panel->OnBlokkeer();
        QCOMPARE(p.d().value4Line, QString("50.0B"));
        QVERIFY(p.rig.get("KL:01:05")->blocked4);
        QVERIFY(p.rig.log().contains("functie KL:01-05 geblokkeerd."));
        const auto shadow = [&] {
            return DatabaseFixture::rows(p.rig.db,
                                         "SELECT Invoer_4, Veranderd FROM Functies WHERE SubGroepID = ?",
                                         {qlonglong(subgroup)})
                .value(0);
        };
        if (keepShadow) {
            QCOMPARE(shadow().value(0).toString(), QString("50.0B"));
            QCOMPARE(shadow().value(1).toInt() & 0x08, 0);
        } else {
            QCOMPARE(shadow().value(0).toString(), QString("50.0"));
            QCOMPARE(shadow().value(1).toInt(), 0x08);
        }
        p.panel->OnDeblokkeer();
        QCOMPARE(p.d().value4Line, QString("50.0 "));
        QVERIFY(!p.rig.get("KL:01:05")->blocked4);
        QVERIFY(p.rig.log().contains("functie KL:01-05 gedeblokkeerd."));
        QCOMPARE(shadow().value(0).toString(), QString("50.0"));
        QCOMPARE(p.rig.boxes().beeps(), 0);
    }

    void dropBehindFailureBox()
    {
        Panel p;
        QVERIFY2(p.start(), qPrintable(p.rig.error));
        *p.rig.frame()->GetPanelCount() = 1;
        bool closedInBox = false;
        p.rig.boxes().whileShown([&](const platform::MessageBoxScript::Shown&) {
            // The connection goes while the box is up; the ticks behind it only re-arm.
            *p.rig.frame()->GetLinkState() = 0;
            p.panel->OnTimer();
            p.panel->OnTimer();
            closedInBox = p.host.closes > 0;
        });
        p.host.onClose = [&] { p.panel->Destroyed(); };
        p.panel->OnButBO();
        p.panel->OnDisp();
        QCOMPARE(p.rig.boxes().shown().size(), 1);
        QVERIFY(!closedInBox);
        QCOMPARE(p.host.closes, 1);
        QCOMPARE(*p.rig.frame()->GetPanelCount(), 0);
    }
};

QTEST_MAIN(TestDispQM7BPanel)
#include "tst_dispqm7bpanel.moc"
