// The Seralo window against a simulated Seralo: tab titles from the database, the first pass
// and later passes of a page, colours, tab switching and what closing the window sends.
#include "SeraloFixture.h"

#include "common/ColorRef.h"
#include "panels/SeraloShared.h"
#include "platform/MfcArchive.h"
#include "platform/StringTable.h"
#include "shell/SetupRecord.h"
#include "shell/setup.h"

#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <limits>

using namespace seralo_fixture;
using platform::IDNO;
using platform::IDYES;

namespace {

// The list holds one entry per tab, by position. A tab without a title gives an empty string
// instead of being skipped, so tabTitles can tell an untitled tab from a missing one.
QStringList titlesOf(Seralo_tab1* w)
{
    QStringList out;
    for (int i = 0; i < w->Tabs()->count(); ++i)
        out << w->Tabs()->tabText(i);
    return out;
}

// Both numbers are padded to two digits, so addr(1, 4) gives "MK:01:04". The function number then
// starts at character 6, where functionsAsked and firstPass cut it out with mid(6, 2).
QString addr(int group, int function)
{
    return QString::asprintf("MK:%02d:%02d", group, function);
}

// The lines with which the first pass asked for functions of a group, in order.
QList<int> functionsAsked(const QStringList& lines, int group)
{
    QList<int> out;
    // The prefix is six characters long, so for group 0 the line "MK:00:05#" passes the test below
    // and yields 5. The closing '#' marks a read; lines of other groups and other commands are
    // left out. Repeated reads stay in the list as duplicates.
    const QString prefix = QString::asprintf("MK:%02d:", group);
    for (const QString& l : lines)
        if (l.startsWith(prefix) && l.endsWith(QLatin1Char('#')))
            out << l.mid(6, 2).toInt();
    return out;
}

} // namespace

// Each case builds a Fixture of its own. The order is start, then the database rows and the
// functions of the Seralo, then open: the first pass runs as soon as the window is there and
// settles which rows a page has, so a function added later is not seen until the page reads its
// group again.
class TestSeraloPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An automatic disconnect after more minutes than an int holds in seconds, as a settings
    // file may have it: the window opens, reads and is worked with, the countdown held at the
    // longest it can count.
    void extremeAutoDisconnect()
    {
        // 40000000 minutes are 2400000000 seconds, more than the 2147483647 an int can hold. The
        // settings file has to be written before start(), because the program loads it there; the
        // check on m_AutoDisconnectMinutes below proves that the number really came through and
        // was not replaced on loading.
        Fixture f;
        SetupRecord record;
        record.m_AutoDisconnect = 1;
        record.m_AutoDisconnectMinutes = 40000000;
        platform::MfcArchiveWriter archive;
        record.Write(archive);
        QFile file(QDir::current().filePath(QString::fromLatin1(setup::kFileName)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(archive.data()), qint64(archive.data().size()));
        file.close();
        QVERIFY2(f.start(), qPrintable(f.error()));
        QCOMPARE(f.frame()->GetSetup()->m_AutoDisconnectMinutes, 40000000);
        f.addSeraloRows();
        f.seraloFunction(addr(1, 1), QStringLiteral("AANVOER"), QStringLiteral("55.0"));
        Seralo_tab1* w = f.open();
        QVERIFY(w);
        const int longest = std::numeric_limits<int>::max();
        // The countdown runs while the test does, so it is compared with a margin of 100 and not
        // for equality. A product that wrapped round would come out far below this bound.
        QVERIFY(*f.frame()->GetIdleCountdown() > longest - 100);
        QTabBar* tabs = w->Tabs()->tabBar();
        // A mouse click on the tab itself, not setCurrentIndex, so that the program sees operator
        // input while the countdown is at its limit. The countdown is checked again at the end for
        // that reason.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QTRY_COMPARE(w->Tabs()->currentIndex(), 1);
        QVERIFY(Fixture::firstPass(f.page(1)));
        QCOMPARE(Fixture::column(f.page(1), 1).value(0), QStringLiteral("Aanvoer"));
        QVERIFY(*f.frame()->GetIdleCountdown() > longest - 100);
    }

    void tabTitles_data()
    {
        QTest::addColumn<bool>("subsystem");
        QTest::addColumn<QList<int>>("missing");
        QTest::addColumn<QStringList>("titles");
        QStringList all;
        for (int i = 0; i < 9; ++i)
            all << QStringLiteral("Groep %1").arg(i);
        // Emptying entry 3 keeps the list at nine entries. A missing subgroup thus has to leave
        // its own tab untitled, without moving the titles of groups 4 to 8 one place forward.
        QStringList without3 = all;
        without3[3].clear();
        QTest::newRow("all rows") << true << QList<int>{} << all;
        QTest::newRow("subgroup MK:03 missing") << true << QList<int>{3} << without3;
        QTest::newRow("no subsystem 0") << false << QList<int>{} << QStringList(9, QString());
    }
    void tabTitles()
    {
        QFETCH(bool, subsystem);
        QFETCH(QList<int>, missing);
        QFETCH(QStringList, titles);
        Fixture f;
        QVERIFY2(f.start(), qPrintable(f.error()));
        // Without this call the database has no subsystem 0 for the installation, and the window
        // has to open with nine untitled tabs.
        if (subsystem)
            f.addSeraloRows(missing);
        f.seraloFunction(addr(0, 1), QStringLiteral("AANVOER"), QStringLiteral("55.0"));
        Seralo_tab1* w = f.open();
        QVERIFY(w);
        QCOMPARE(*f.frame()->GetSeraloTableOpen(), 1);
        QCOMPARE(f.frame()->GetInstallation()->m_InstalNr, kInstalNr);
        QCOMPARE(w->GetDocument()->GetTitle(), QStringLiteral("Brixor Seralo"));
        QCOMPARE(titlesOf(w), titles);
        // The pages exist whatever the database holds: a missing title does not cost the group its
        // page.
        for (int i = 0; i < 9; ++i)
            QVERIFY(w->Page(i));
        // Only the page of the selected tab polls.
        QVERIFY(f.page(0)->isVisible());
        QVERIFY(!f.page(1)->isVisible());
        QVERIFY(Fixture::firstPass(f.page(0)));
        QCOMPARE(Fixture::column(f.page(0), 0), QStringList{addr(0, 1)});
        QCOMPARE(Fixture::column(f.page(0), 1), QStringList{QStringLiteral("Aanvoer")});
        QCOMPARE(Fixture::column(f.page(0), 2), QStringList{QStringLiteral("55.0")});
        // An empty grid on page 1, after page 0 has finished its first pass, shows that the hidden
        // page has not been reading in the meantime.
        QCOMPARE(f.page(1)->Grid()->GetRowCount(), 0);
        // Missing rows are a normal case and bring no message, unlike the unreadable table in
        // tableFailure.
        QVERIFY(f.boxes().texts().isEmpty());
    }

    // A table that cannot be read ends the window's start with its text, once.
    void tableFailure()
    {
        Fixture f;
        QVERIFY2(f.start(), qPrintable(f.error()));
        f.addSeraloRows();
        // The table is renamed after the program has started and before the window opens, so the
        // failing query is the one the window makes for its tabs.
        QVERIFY(DatabaseFixture::exec(f.db(), QStringLiteral("ALTER TABLE Subgroepen RENAME TO Weg")));
        Seralo_tab1* w = f.open();
        QVERIFY(w);
        // One text, although there are nine groups to look up: the start stops at the first
        // failure. The window stays open without tabs, and Page(0) is then null, so a caller has
        // to check it.
        QCOMPARE(f.boxes().texts().size(), 1);
        QVERIFY2(f.boxes().texts().first().contains(QStringLiteral("Subgroepen")),
                 qPrintable(f.boxes().texts().first()));
        QCOMPARE(w->Tabs()->count(), 0);
        QVERIFY(!w->Page(0));
        QVERIFY(f.isOpen());
    }

    void firstPass_data()
    {
        QTest::addColumn<QStringList>("functions"); // "NN|description|value"
        QTest::addColumn<QString>("silent");         // a function number that gets no answer
        QTest::addColumn<QStringList>("rows");
        // What FunctionNumber() gives once the first pass has ended: the function of the first
        // row, or 0 when there are no rows.
        QTest::addColumn<int>("restartsAt");

        QTest::newRow("all reserve") << QStringList{} << QString() << QStringList{} << 0;
        // Functions 0 and 1 are not programmed, so the first row is function 2 and the later
        // passes begin there, not at 0.
        QTest::newRow("function 0 reserve")
            << QStringList{QStringLiteral("02|POMP|Aan"), QStringLiteral("05|KLEP|Dicht")} << QString()
            << QStringList{addr(0, 2), addr(0, 5)} << 2;
        QTest::newRow("98 is the last")
            << QStringList{QStringLiteral("00|TIJD|12:00"), QStringLiteral("98|LAATSTE|1")} << QString()
            << QStringList{addr(0, 0), addr(0, 98)} << 0;
        // Only functions 0 and 4 get a row. A description that begins with a blank, a point or a
        // dash is hidden, and so is one with "reserve" anywhere inside it, as in "Xreservex". A
        // leading digit, as in "4 UUR", does not hide the function.
        QTest::newRow("hidden descriptions")
            << QStringList{QStringLiteral("00|TIJD|12:00"), QStringLiteral("01| LEEG|1"),
                           QStringLiteral("02|.PUNT|2"), QStringLiteral("03|-STREEP|3"),
                           QStringLiteral("04|4 UUR|4"), QStringLiteral("05|Xreservex|5")}
            << QString() << QStringList{addr(0, 0), addr(0, 4)} << 0;
        // Function 3 gives no answer, so the pass ends with the rows of 1 and 2. Function 4 is
        // programmed but never gets a row, because the pass does not go on after the failure.
        QTest::newRow("read failure mid-pass")
            << QStringList{QStringLiteral("01|EEN|1"), QStringLiteral("02|TWEE|2"), QStringLiteral("03|DRIE|3"),
                           QStringLiteral("04|VIER|4")}
            << QStringLiteral("03") << QStringList{addr(0, 1), addr(0, 2)} << 1;
    }
    void firstPass()
    {
        QFETCH(QStringList, functions);
        QFETCH(QString, silent);
        QFETCH(QStringList, rows);
        QFETCH(int, restartsAt);
        Fixture f;
        QVERIFY2(f.start(), qPrintable(f.error()));
        f.addSeraloRows();
        // Each text is cut at the bars: "02|POMP|Aan" sets function MK:00:02 with description POMP
        // and value Aan. The number has to be written with two digits, as it is pasted into the
        // address.
        for (const QString& spec : functions) {
            const QStringList p = spec.split(QLatin1Char('|'));
            f.seraloFunction(QStringLiteral("MK:00:") + p[0], p[1], p[2]);
        }
        if (!silent.isEmpty())
            f.onSeralo([&](sim::SeraloDevice& d) { d.setSilent(QStringLiteral("MK:00:") + silent, true); });
        // The answer is set before the window opens, because the question after a failed read can
        // come up during the first pass, before the test has control again.
        f.boxes().answer(IDYES);
        QVERIFY(f.open());
        Seralo_grp* page = f.page(0);
        QVERIFY(Fixture::firstPass(page));
        QCOMPARE(Fixture::column(page, 0), rows);
        QCOMPARE(page->FunctionNumber(), restartsAt);
        if (!silent.isEmpty()) {
            // The silence is a failed read of the port: logged with the port, then asked.
            QTRY_COMPARE(f.boxes().texts().size(), 1);
            QVERIFY(f.boxes().texts().first().startsWith(QStringLiteral("Brixor Seralo communicatiefout.")));
            QVERIFY(f.log().contains(QStringLiteral("Lezen van aantal karakters van poort mislukt.")));
            f.onSeralo([&](sim::SeraloDevice& d) { d.setSilent(QStringLiteral("MK:00:") + silent, false); });
        }
        // Later passes read the rows round, and nothing beyond function 98.
        const int before = static_cast<int>(f.lines().size());
        // Waiting for more than six further lines lets the later passes run for a while before
        // they are judged; no data row here has more than two rows to go round.
        QTRY_VERIFY(f.lines().size() > before + 6);
        // This list covers the whole recording, the first pass included. The one named later
        // starts at the mark taken above and holds only what was asked after the first pass.
        const QList<int> asked = functionsAsked(f.lines(), 0);
        QVERIFY(!asked.contains(99));
        // A failure ends the first pass where it happened.
        QCOMPARE(asked.contains(98), silent.isEmpty());
        // Reads after the mark have to stay within the rows of the grid. Functions that the first
        // pass found to be reserve or hidden are not asked again.
        QList<int> later = functionsAsked(f.lines().mid(before), 0);
        QList<int> expected;
        for (const QString& r : rows)
            expected << r.mid(6, 2).toInt();
        // With an empty grid there is no row to go round, and the page keeps asking for function
        // 0. That is then the only number allowed.
        if (expected.isEmpty())
            expected << 0;
        // Membership is checked and not the order, since the mark may fall anywhere in a round.
        for (int n : later)
            QVERIFY2(expected.contains(n), qPrintable(QString::number(n)));
        QCOMPARE(Fixture::column(page, 0), rows);
        QVERIFY(page->FirstPassDone());
    }

    void colours_data()
    {
        // The text is matched with its case and may be followed by one more character: "ALARMx" is
        // red, while "ALARM12", with two extra characters, is not. "Alarm" and the shortened "ALA"
        // stay white.
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("red");
        QTest::newRow("ALARM") << QStringLiteral("ALARM") << true;
        QTest::newRow("ALARMx") << QStringLiteral("ALARMx") << true;
        QTest::newRow("ALARM12") << QStringLiteral("ALARM12") << false;
        QTest::newRow("Alarm") << QStringLiteral("Alarm") << false;
        QTest::newRow("ALA") << QStringLiteral("ALA") << false;
    }
    void colours()
    {
        QFETCH(QString, value);
        QFETCH(bool, red);
        Fixture f;
        QVERIFY2(f.start(), qPrintable(f.error()));
        f.addSeraloRows();
        f.seraloFunction(addr(0, 1), QStringLiteral("STORING"), value);
        // The two extra rows give the neighbour whose background must stay white and let the blue
        // text colour move on from row to row.
        f.seraloFunction(addr(0, 2), QStringLiteral("POMP"), QStringLiteral("Aan"));
        f.seraloFunction(addr(0, 3), QStringLiteral("KLEP"), QStringLiteral("Dicht"));
        QVERIFY(f.open());
        Seralo_grp* page = f.page(0);
        QVERIFY(Fixture::firstPass(page));
        CGridCtrl* grid = page->Grid();
        QCOMPARE(grid->GetItemText(0, 2), value);
        QCOMPARE(grid->GetItemBkColour(0, 2), red ? RGB(255, 0, 0) : RGB(255, 255, 255));
        QCOMPARE(grid->GetItemBkColour(1, 2), RGB(255, 255, 255));
        // The row just read is blue, the one before it black again.
        QTRY_COMPARE(grid->GetItemFgColour(1, 0), RGB(0, 0, 255));
        // Both text colours are waited for instead of compared once, because polling goes on and
        // the blue row changes with each read.
        QTRY_COMPARE(grid->GetItemFgColour(0, 0), RGB(0, 0, 0));
    }

    void switchingTabs()
    {
        Fixture f;
        QVERIFY2(f.start(), qPrintable(f.error()));
        f.addSeraloRows();
        f.seraloFunction(addr(0, 1), QStringLiteral("NUL"), QStringLiteral("0"));
        f.seraloFunction(addr(1, 4), QStringLiteral("EEN"), QStringLiteral("1"));
        f.seraloFunction(addr(2, 6), QStringLiteral("TWEE"), QStringLiteral("2"));
        Seralo_tab1* w = f.open();
        QVERIFY(w);
        QVERIFY(Fixture::firstPass(f.page(0)));

        // An unread page starts its first pass on its own group; the other stops.
        w->Tabs()->setCurrentIndex(1);
        // The selected group and the state of the page left behind are checked without waiting:
        // the tab change has to settle both before setCurrentIndex returns.
        QCOMPARE(SeraloSelectedGroup, 1);
        QVERIFY(!f.page(0)->isVisible());
        QVERIFY(!f.page(0)->Polling());
        QVERIFY(Fixture::firstPass(f.page(1)));
        QCOMPARE(Fixture::column(f.page(1), 0), QStringList{addr(1, 4)});

        // Back to a page read before: its rows stay.
        w->Tabs()->setCurrentIndex(0);
        QVERIFY(f.page(0)->Polling());
        // Read directly after the switch, so these rows can only be the ones kept from before; a
        // new first pass would have begun with an empty grid.
        QCOMPARE(Fixture::column(f.page(0), 0), QStringList{addr(0, 1)});
        QVERIFY(f.page(0)->FirstPassDone());

        // A flagged page throws its rows away and reads its group again.
        w->Tabs()->setCurrentIndex(2);
        QVERIFY(Fixture::firstPass(f.page(2)));
        w->Tabs()->setCurrentIndex(0);
        // Function 7 is added while page 2 is hidden and has its first pass behind it. Its later
        // passes read only the rows it already has, so without the flag the new function would not
        // appear.
        f.seraloFunction(addr(2, 7), QStringLiteral("DRIE"), QStringLiteral("3"));
        // Page 0 has no flag, so the index is the group less one: entry 1 belongs to group 2, and
        // the eight entries serve groups 1 to 8.
        SeraloReloadFlags[1] = 1;
        w->Tabs()->setCurrentIndex(2);
        QCOMPARE(SeraloReloadFlags[1], 0);
        // The flag is cleared and the first pass is open again as soon as the switch returns. If
        // the old state were still there, the firstPass call below would succeed at once on the
        // old rows.
        QVERIFY(!f.page(2)->FirstPassDone());
        QVERIFY(Fixture::firstPass(f.page(2)));
        QCOMPARE(Fixture::column(f.page(2), 0), (QStringList{addr(2, 6), addr(2, 7)}));
    }

    // The question after a failed read: No closes the window, Yes goes on.
    void readFailureQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(IDNO);
        QTest::newRow("Yes") << int(IDYES);
    }
    void readFailureQuestion()
    {
        QFETCH(int, answer);
        Fixture f;
        QVERIFY2(f.start(), qPrintable(f.error()));
        f.addSeraloRows();
        f.seraloFunction(addr(0, 1), QStringLiteral("EEN"), QStringLiteral("1"));
        // Function 0 is the first one asked, so the failure comes before any row exists.
        f.onSeralo([](sim::SeraloDevice& d) { d.setSilent(QStringLiteral("MK:00:00"), true); });
        f.boxes().answer(answer);
        QVERIFY(f.open());
        QTRY_COMPARE(f.boxes().texts().size(), 1);
        const QString text = f.boxes().texts().first();
        QCOMPARE(f.boxes().shown().first().type, unsigned(platform::MB_YESNO | platform::MB_ICONQUESTION));
        QVERIFY(text.endsWith(QStringLiteral("\n\nDoorgaan ?")));
        QVERIFY(text.contains(QStringLiteral("Lezen van aantal karakters van poort mislukt.")));
        // After No the window is gone and there is no page left to look at, so the case ends here.
        if (answer == IDNO) {
            QVERIFY(f.waitClosed());
            QCOMPARE(*f.frame()->GetSeraloTableOpen(), 0);
            return;
        }
        // With no rows the page polls function 0 again, the very one that was silent. The silence
        // is lifted so that polling can go on without the same question coming back.
        f.onSeralo([](sim::SeraloDevice& d) { d.setSilent(QStringLiteral("MK:00:00"), false); });
        QVERIFY(f.isOpen());
        // The failure ended the first pass with no rows; polling goes on at function 0.
        QVERIFY(f.page(0)->FirstPassDone());
        QTRY_VERIFY(f.page(0)->Polling());
        QCOMPARE(f.page(0)->Grid()->GetRowCount(), 0);
    }

    // A connection that ends closes the window at the next tick, silently.
    void connectionGone()
    {
        // Here only the link state of the main window is set to 0; the line to the Seralo itself
        // stays up. That sets this case apart from carrierLoss, where the modem line drops and the
        // operator gets a message.
        Fixture f;
        QVERIFY2(f.start(), qPrintable(f.error()));
        f.addSeraloRows();
        QVERIFY(f.open());
        *f.frame()->GetLinkState() = 0;
        QVERIFY(f.waitClosed());
        QVERIFY(f.boxes().texts().isEmpty());
        QCOMPARE(*f.frame()->GetSeraloTableOpen(), 0);
    }

    // The modem loses its carrier while a page polls.
    void carrierLoss()
    {
        Fixture f;
        Options o;
        // A carrier exists only on a modem line, so this case needs the pseudo-terminal with the
        // modem in place of a plain connection.
        o.transport = sim::Simulator::Transport::Pty;
        o.modem = true;
        QVERIFY2(f.start(o), qPrintable(f.error()));
        f.addSeraloRows();
        f.seraloFunction(addr(0, 1), QStringLiteral("EEN"), QStringLiteral("1"));
        QVERIFY(f.open());
        QVERIFY(Fixture::firstPass(f.page(0)));
        f.simulator().dropLine();
        QVERIFY(f.waitClosed());
        QCOMPARE(f.boxes().texts(),
                 QStringList{QStringLiteral("Modemverbinding is weggevallen.\nVerbreek de verbinding en probeer "
                                            "opnieuw verbinding te maken.")});
        QVERIFY(f.log().contains(QStringLiteral("Modemverbinding is weggevallen.")));
        // Closing without a carrier sends nothing and leaves the mode flag.
        QCOMPARE(*f.frame()->GetSeraloMode(), 1);
        QVERIFY(!f.lines().contains(QStringLiteral("VHY -991")));
    }

    // What closing sends, by installation, line and Seralo.
    void closing_data()
    {
        // The switch-back goes out only when three things hold together: a modem line, an
        // installation that is not itself a Seralo, and the mode flag set. A refused switch-back
        // still clears the flag but gives one beep. Over TCP there is no carrier to find, so
        // nothing is sent, the flag stays 1 and the loss of the modem connection is logged.
        QTest::addColumn<bool>("modem");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("seraloMode");
        QTest::addColumn<bool>("answersSwitchBack");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<int>("modeAfter");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<bool>("carrierLostLogged");
        QTest::newRow("switched over on a modem") << true << "QM8A" << true << true << true << 0 << 0 << false;
        QTest::newRow("switch-back refused") << true << "QM8A" << true << false << true << 0 << 1 << false;
        QTest::newRow("mode flag not set") << true << "QM8A" << false << true << false << 0 << 0 << false;
        QTest::newRow("a Seralo installation") << true << "Seralo" << true << true << false << 1 << 0 << false;
        QTest::newRow("over TCP") << false << "QM8A" << true << true << false << 1 << 0 << true;
    }
    void closing()
    {
        QFETCH(bool, modem);
        QFETCH(QString, model);
        QFETCH(bool, seraloMode);
        QFETCH(bool, answersSwitchBack);
        QFETCH(bool, sent);
        QFETCH(int, modeAfter);
        QFETCH(int, beeps);
        QFETCH(bool, carrierLostLogged);
        Fixture f;
        Options o;
        o.modem = modem;
        o.transport = modem ? sim::Simulator::Transport::Pty : sim::Simulator::Transport::Tcp;
        o.model = model;
        o.seraloMode = seraloMode;
        o.seralo.answersSwitchBack = answersSwitchBack;
        QVERIFY2(f.start(o), qPrintable(f.error()));
        f.addSeraloRows();
        f.seraloFunction(addr(0, 1), QStringLiteral("EEN"), QStringLiteral("1"));
        QVERIFY(f.open());
        QVERIFY(Fixture::firstPass(f.page(0)));
        // The log is emptied just before closing, so that the check on the carrier message sees
        // only what closing itself writes.
        f.clearLog();

        f.closeWindow();

        QVERIFY(f.waitClosed());
        QCOMPARE(*f.frame()->GetSeraloTableOpen(), 0);
        QCOMPARE(f.lines().contains(QStringLiteral("VHY -991")), sent);
        QCOMPARE(*f.frame()->GetSeraloMode(), modeAfter);
        QCOMPARE(f.boxes().beeps(), beeps);
        // The Seralo lets the line through again only if the command was sent and the Seralo also
        // obeyed it; in the refused case it was sent without effect.
        QCOMPARE(f.seraloTransparent(), sent && answersSwitchBack);
        QCOMPARE(f.log().contains(QStringLiteral("Modemverbinding is weggevallen.")), carrierLostLogged);
    }

    // The context menu's and the button's print command, to the PDF file of Site.ini.
    void printToPdf()
    {
        Fixture f;
        QVERIFY2(f.start(), qPrintable(f.error()));
        const QString pdf = QDir(f.sitePath()).filePath(QStringLiteral("seralo.pdf"));
        QFile site(QDir(f.sitePath()).filePath(QStringLiteral("Site.ini")));
        // The section is added to the file after the program has started, so the print command has
        // to look the path up when it runs.
        QVERIFY(site.open(QIODevice::Append));
        site.write("[Printer]\r\nPdfFile=" + pdf.toUtf8() + "\r\n");
        site.close();
        f.addSeraloRows();
        f.seraloFunction(addr(0, 1), QStringLiteral("AANVOERTEMP"), QStringLiteral("55.5"));
        f.seraloFunction(addr(0, 2), QStringLiteral("POMP"), QStringLiteral("Aan"));
        QVERIFY(f.open());
        QVERIFY(Fixture::firstPass(f.page(0)));
        f.page(0)->findChild<QPushButton*>(QStringLiteral("32824"))->click();
        // The file is looked for as soon as click() returns, without waiting: printing has to be
        // finished by then.
        QVERIFY(QFile::exists(pdf));
        QProcess text;
        // The PDF is turned back into text with the pdftotext program, which has to be installed
        // on the machine that runs the test. The "-" sends the text to standard output.
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(20000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(out.contains(addr(0, 1)) && out.contains(QStringLiteral("Aanvoertemp"))
                     && out.contains(QStringLiteral("55.5")) && out.contains(addr(0, 2)),
                 qPrintable(out));

        // The same print-out from the main window's command while the window is active.
        QVERIFY(QFile::remove(pdf));
        // The first file was removed, so one that exists after this command can only come from
        // this second print-out.
        f.frame()->RouteCommand(32869);
        QVERIFY(QFile::exists(pdf));
        // "Afsluiten actief scherm".
        f.frame()->RouteCommand(32875);
        QVERIFY(f.waitClosed());
        QCOMPARE(*f.frame()->GetSeraloTableOpen(), 0);
    }
};

// The class with Q_OBJECT stands in a source file and not in a header, so its generated moc code
// has to be included below the class.
QTEST_MAIN(TestSeraloPanel)
#include "tst_seralopanel.moc"
