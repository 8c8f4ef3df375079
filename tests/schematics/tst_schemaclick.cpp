// The schematic view's clicks in run mode against the controller simulator: zoom navigation
// between pages and setpoint entry through the value dialog, with the controller's record, the
// log and the shadow file checked afterwards.
#include "SchemaViewFixture.h"

#include "drawing/DrawingControl.h"
#include "monitoring/CNumEdit.h"
#include "monitoring/schematics/SchemaInstallKz.h"
#include "monitoring/schematics/Setpoint.h"
#include "common/CGridCtrl.h"
#include "platform/CMDIChildWnd.h"
#include "support/RealInput.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>
#include <functional>

using schemafixture::Lines;

namespace {

// Relative to the data folder and ending in a slash, so that a page name can be appended before
// path() is applied.
const QString kPages = QStringLiteral("InstallSchema/Ketelhuis_00007/");

// What the value dialog showed when it came up.
struct Shown
{
    // Stays false when no value dialog came up, which is how the tests tell a refused click from
    // an answered one.
    bool seen = false;
    // The number, text, time and date are empty when their control is hidden. A hidden unit label
    // gives "-", to keep it apart from a visible label without text.
    QString heading, unit, caption, number, text, time, date, block;
    bool okEnabled = false, blockVisible = false, blockEnabled = false;
};

using Action = std::function<void(Setpoint&)>;

// click() does nothing on a disabled button, so this tests the enabled state as well;
// notConnected() relies on it.
void pressOk(Setpoint& d)
{
    d.okButton()->click();
}

void pressBlock(Setpoint& d)
{
    d.blockButton()->click();
}

// Leaves the dialog without pressing either of its buttons.
void pressClose(Setpoint& d)
{
    d.reject();
}

} // namespace

// QObject has to be the first base class, as moc requires. A test starts the fixture, opens a view
// on a page it wrote, arms answer() and clicks; cleanup() takes everything down again after each
// data row.
class TestSchemaClick : public QObject, public SchemaViewFixture
{
    Q_OBJECT

    std::unique_ptr<QObject> m_watch;
    // Filled by the timer in answer() just before the action runs, and read by the test once
    // click() has returned.
    Shown m_shown;

    // Dereferences the fixture's monitor, so start() has to come first, as it does in each test
    // here.
    MonitorFixture& f() { return *m_monitor; }

    // The next value dialog is read and answered by the action.
    void answer(const Action& action)
    {
        // Call this before click(): a modal dialog holds up the click until it is closed, so only
        // something already waiting in the event loop can answer it. Clearing the record keeps
        // what an earlier dialog showed out of the next check.
        m_shown = Shown();
        // Replacing the watch deletes the previous timer, so at most one action is waiting. The
        // timer is a child of the watch and its connection ends with it.
        m_watch = std::make_unique<QObject>();
        auto* timer = new QTimer(m_watch.get());
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this, timer, action] {
            // Another modal window, or a value dialog not yet on screen, is passed over and looked
            // at again 5 ms later.
            auto* d = qobject_cast<Setpoint*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            // Stopped before the action runs, since the action may process events while the dialog
            // is still open and would otherwise be started a second time.
            timer->stop();
            Shown& s = m_shown;
            s.seen = true;
            s.heading = d->headingLabel()->text();
            // isHidden() asks about the label itself; the address row of headingAndUnit() expects
            // an empty text here and would get "-" for a hidden label.
            s.unit = d->unitLabel()->isHidden() ? QStringLiteral("-") : d->unitLabel()->text();
            s.caption = d->windowTitle();
            s.number = d->numberBox()->isHidden() ? QString() : d->numberBox()->text();
            s.text = d->textBox()->isHidden() ? QString() : d->textBox()->text();
            s.time = d->timePicker()->isHidden() ? QString() : d->timePicker()->text();
            s.date = d->datePicker()->isHidden() ? QString() : d->datePicker()->text();
            s.okEnabled = d->okButton()->isEnabled();
            s.blockVisible = !d->blockButton()->isHidden();
            s.blockEnabled = d->blockButton()->isEnabled();
            s.block = d->blockButton()->text();
            // Comes last, because the action may change the boxes or close the dialog, and the
            // record must hold what was shown at first.
            action(*d);
        });
        timer->start();
    }

    // A real click on the n-th object of the page.
    static void click(Schema* view, int index)
    {
        // The index counts from 0 in the control's own order and must be below the number of
        // objects on the page, since the walk does not test for the end.
        DrawingControl* c = view->control();
        int id = c->firstObject();
        for (int i = 0; i < index; ++i)
            id = c->nextObject();
        // objectBounds() takes no id and answers for the current object, so the object has to be
        // made current first.
        c->setCurrentObject(id);
        // The bounds are in scene coordinates and the mouse event goes to the viewport, so the
        // point is converted in between.
        const QPoint at = c->mapFromScene(c->objectBounds().center());
        QTest::mouseClick(c->viewport(), Qt::LeftButton, {}, at);
    }

    int requestsOf(const QString& prefix)
    {
        int n = 0;
        for (const QString& r : f().requests())
            n += r.startsWith(prefix) ? 1 : 0;
        return n;
    }

    // Each Lines entry becomes one object, with the tag line number as key. The page must be on
    // disk before the view opens; a failed write gives a null view, which the callers verify.
    Schema* openOn(const QList<Lines>& objects)
    {
        if (!writePage(path(kStart), objects))
            return nullptr;
        return open();
    }

    static bool writePage(const QString& path, const QList<Lines>& objects)
    {
        return schemafixture::writePage(path, objects);
    }

private slots:
    void cleanup()
    {
        // A watch that met no dialog is still polling at this point. It goes before stop(), so
        // that it cannot fire while the fixture is being taken down.
        m_watch.reset();
        stop();
    }

    void valueField_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("valid function") << "ZO:01:01" << QStringList{};
        QTest::newRow("unresolvable") << "ZO:01/01" << QStringList{"Geen correcte functie."};
        QTest::newRow("placeholder without parameters") << "ZO:??:01" << QStringList{"Geen correcte functie."};
    }
    void valueField()
    {
        QFETCH(QString, address);
        QFETCH(QStringList, boxes);
        QVERIFY(start());
        f().fill(QStringLiteral("ZO:01"), 3);
        QPointer<Schema> view = openOn({Lines{{2, "00"}, {6, address}}});
        QVERIFY(view);
        // No dialog is expected. Should one come up, it is closed and recorded, so the test fails
        // on m_shown.seen and does not hang.
        answer(pressClose);
        click(view, 0);
        QCOMPARE(f().boxes().texts(), boxes);
        QVERIFY(!m_shown.seen);
        QVERIFY(view->control()->isEnabled());
        QVERIFY(view->refreshing());
    }

    // A target of one space counts as empty. For the two ".." targets the test puts a file at the
    // place they name, so "niet gevonden" there means that the path is refused and not that the
    // file is absent.
    void zoomMessages_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("box");
        QTest::newRow("empty") << " " << "Geen installatieschema ingevuld";
        QTest::newRow("missing") << "Weg.mdp" << "Bestand Weg.mdp niet gevonden.";
        QTest::newRow("shown page") << "Begin00007.mdp" << "Schema (Begin00007.mdp) is reeds actief.";
        QTest::newRow("parent folder") << "../Lib/Rad.mdp" << "Bestand ../Lib/Rad.mdp niet gevonden.";
        QTest::newRow("up one") << "../Begin00007.mdp" << "Bestand ../Begin00007.mdp niet gevonden.";
        QTest::newRow("absolute") << "/etc/passwd" << "Bestand /etc/passwd niet gevonden.";
        QTest::newRow("control character") << "Ket\x01.mdp" << "Bestand Ket\x01.mdp niet gevonden.";
    }
    void zoomMessages()
    {
        QFETCH(QString, target);
        QFETCH(QString, box);
        QVERIFY(start());
        // A page outside the folder that the ".." names.
        QVERIFY(writePage(path("InstallSchema/Begin00007.mdp"), {}));
        QVERIFY(writePage(path("InstallSchema/Lib/Rad.mdp"), {}));
        QPointer<Schema> view = openOn({Lines{{2, "02"}, {33, target}}});
        QVERIFY(view);
        // Taken after the page was opened and compared once its window is destroyed, so that a
        // write while clicking or closing would show up too.
        const QByteArray before = schemafixture::contents(path(kStart));
        click(view, 0);
        QCOMPARE(f().boxes().texts(), QStringList{box});
        QCOMPARE(view->pageFile(), QStringLiteral("Begin00007.mdp"));
        // A jump that failed must leave no entry in the history.
        QCOMPARE(view->history().Entry(0), QString());
        QVERIFY(view->refreshing());
        view->GetParentFrame()->DestroyWindow();
        QCOMPARE(schemafixture::contents(path(kStart)), before);
    }

    void zoomNavigation()
    {
        QVERIFY(start());
        f().fill(QStringLiteral("ZO:02"), 3);
        f().fill(QStringLiteral("ZO:07"), 3);
        f().change(QStringLiteral("ZO:07:01"), [](sim::SimFunction& fn) { fn.value3 = "17"; });
        // The target shows "??" addresses filled from the zoom field's parameters.
        QVERIFY(writePage(path(kPages + "Rad02ZO07.mdp"),
                          {Lines{{2, "00"}, {6, "ZO:??:01"}, {11, "00"}}, Lines{{2, "02"}, {33, "Leeg.mdp"}, {35, ""}, {36, ""}}}));
        QVERIFY(writePage(path(kPages + "Leeg.mdp"), {Lines{{2, "00"}, {6, "ZO:??:02"}, {11, "00"}}}));
        QPointer<Schema> view = openOn({Lines{{2, "02"}, {33, "  rad02zo07.mdp"}, {35, "7"}, {36, "2"}}});
        QVERIFY(view);
        click(view, 0);
        QVERIFY2(f().boxes().texts().isEmpty(), qPrintable(f().boxes().texts().join('|')));
        QCOMPARE(view->pageFile(), QStringLiteral("Rad02ZO07.mdp"));
        QCOMPARE(view->refresh().subgroupParameter(), 7);
        QCOMPARE(view->refresh().subsystemParameter(), 2);
        // An entry describes the page that was left: file, subgroup parameter, subsystem
        // parameter. The start page was opened without parameters and is recorded with -1 for
        // both.
        QCOMPARE(view->history().Entry(0), QStringLiteral("Begin00007.mdp,-1,-1"));
        // The value arrives with a later refresh, so the comparison is repeated until it holds or
        // times out. The simulator's "17" is shown with one decimal.
        QTRY_COMPARE(schemafixture::texts(view->control()).value(0), QStringLiteral("17.0"));

        // Empty lines 35 and 36 give no parameters: "??" stays unresolved, the object is skipped.
        click(view, 1);
        QCOMPARE(view->pageFile(), QStringLiteral("Leeg.mdp"));
        // Empty lines give 0, unlike the -1 of a page that was opened directly.
        QCOMPARE(view->refresh().subgroupParameter(), 0);
        QCOMPARE(view->history().Entry(1), QStringLiteral("Rad02ZO07.mdp,7,2"));
        // Nothing is expected to change, so there is no condition to wait for. The pause leaves
        // time for a refresh that would wrongly replace the text "Waarde".
        QTest::qWait(300);
        QCOMPARE(schemafixture::texts(view->control()), QStringList{"Waarde"});
    }

    // Six jumps lead from the start page through P1 to P6 and leave six pages, of which the last
    // four are kept. A page's entry has the parameters it was opened with: P2 was reached from P1,
    // whose zoom field holds 1 and 1, hence "P2.mdp,1,1". The start page and P1, opened with 9,
    // drop out.
    void historyKeepsFourPages()
    {
        QVERIFY(start());
        // Page n points to page n + 1 and passes its own number as subgroup, which makes every
        // step recognisable in the history.
        for (int n = 1; n <= 5; ++n)
            QVERIFY(writePage(path(kPages + QStringLiteral("P%1.mdp").arg(n)),
                              {Lines{{2, "02"}, {33, QStringLiteral("P%1.mdp").arg(n + 1)}, {35, QString::number(n)},
                                     {36, "1"}}}));
        QVERIFY(writePage(path(kPages + "P6.mdp"), {}));
        QPointer<Schema> view = openOn({Lines{{2, "02"}, {33, "P1.mdp"}, {35, "9"}, {36, "1"}}});
        QVERIFY(view);
        // Object 0 is looked up again on each turn, because every click has brought up another
        // page.
        for (int jump = 0; jump < 6; ++jump)
            click(view, 0);
        QCOMPARE(view->pageFile(), QStringLiteral("P6.mdp"));
        const QStringList expected{"P2.mdp,1,1", "P3.mdp,2,1", "P4.mdp,3,1", "P5.mdp,4,1"};
        QStringList entries;
        for (int i = 0; i < SchemaHistory::kEntries; ++i)
            entries << view->history().Entry(i);
        QCOMPARE(entries, expected);
        QVERIFY(f().boxes().texts().isEmpty());
    }

    // Each row is one dialog from opening to controller. An empty value4 keeps what fill() gave,
    // which is why "21" stands in after4 wherever the second line is not written.
    void setpoint_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QString>("value3");
        QTest::addColumn<QString>("value4");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<QString>("action"); // "ok <text>", "block", "block <number>", "time", "date"
        QTest::addColumn<QString>("shownValue");
        QTest::addColumn<QString>("shownBlock"); // "" hidden
        // What the controller holds afterwards: the link sends times and dates as numbers
        // ("13.15"), as every write of it does.
        QTest::addColumn<QString>("after3");
        QTest::addColumn<QString>("after4");
        QTest::addColumn<bool>("blockedAfter");
        QTest::addColumn<QString>("logged"); // "" nothing
        QTest::addColumn<QString>("blockCommand"); // values of command 4, "" none

        const Lines number{{2, "01"}, {3, "00"}, {4, "Gewenst"}, {5, "0,100"}, {6, "ZO:01:01"}, {15, "1"}};
        Lines factor = number;
        // The box shows the controller's value times the factor, and the entry is divided by it
        // again: 2.5 is shown as 25.0, and 30 is sent as 3.0.
        factor[16] = "10";
        QTest::newRow("factor 10") << factor << "2.5" << "" << false << "ok 30" << "25.0" << "" << "3.0"
                                   << "21" << false << "functie ZO:01:01 gewijzigd naar waarde 3.0." << "";
        Lines blockable = number;
        blockable[47] = "1";
        QTest::newRow("unblock") << blockable << "21.5" << "" << true << "block" << "21.5" << "Deblokkeren"
                                 << "21.5" << "21" << false << "functie ZO:01:01 gedeblokkeerd." << "0";
        // The typed 30 is dropped: blocking writes the 21.5 the dialog opened with, then sends
        // command 4 with 1. The log marks a blocked value with a B.
        QTest::newRow("block keeps the value opened with")
            << blockable << "21.5" << "" << false << "block 30" << "21.5" << "Blokkeren" << "21.5" << "21" << true
            << "functie ZO:01:01 gewijzigd naar waarde 21.5B." << "1";
        QTest::newRow("OK on a blockable value does not block")
            << blockable << "21.5" << "" << false << "ok 22" << "21.5" << "Blokkeren" << "22.0" << "21" << false
            << "functie ZO:01:01 gewijzigd naar waarde 22.0." << "";
        QTest::newRow("blocked value, not blockable")
            << number << "21.5" << "" << true << "ok 22" << "21.5" << "" << "22.0" << "21" << true
            << "functie ZO:01:01 gewijzigd naar waarde 22.0." << "";
        QTest::newRow("text")
            << Lines{{2, "01"}, {3, "03"}, {4, "Tekst"}, {6, "ZO:01:01"}, {14, "00"}} << "Abc" << "" << false
            << "ok Xyz" << "" << "" << "Xyz" << "21" << false << "functie ZO:01:01 gewijzigd naar waarde Xyz." << "";
        // The separator before the function number picks the value: "-" takes value4, so 41.0 goes
        // there and value3 keeps its 5. The log writes the address with a colon all the same.
        QTest::newRow("line 4")
            << Lines{{2, "01"}, {3, "02"}, {4, "N"}, {6, "ZO:01-01"}, {15, "0"}} << "5" << "40" << false << "ok 41"
            << "40" << "" << "5" << "41.0" << false << "functie ZO:01:01 gewijzigd naar waarde 41.0." << "";
        // "*" joins both values: "12:30" and "45" appear as 12:30:45, and the chosen 13:15:20 goes
        // back as 13.15 and 20.
        QTest::newRow("two-line time")
            << Lines{{2, "01"}, {3, "06"}, {4, "Tijd"}, {6, "ZO:01*01"}} << "12:30" << "45" << false << "time"
            << "12:30:45" << "" << "13.15" << "20" << false << "functie ZO:01:01 gewijzigd naar waarde 13:15 20."
            << "";
        // With ":" only the first value takes part, so the 20 seconds that the action sets are not
        // sent.
        QTest::newRow("time")
            << Lines{{2, "01"}, {3, "06"}, {4, "Tijd"}, {6, "ZO:01:01"}} << "12:30" << "" << false << "time"
            << "12:30" << "" << "13.15" << "21" << false << "functie ZO:01:01 gewijzigd naar waarde 13:15." << "";
        // Only day and month are shown and sent: 5 January 2026 becomes 05.01 and value4 keeps its
        // 21. The row after this one uses "*" and writes the year there.
        QTest::newRow("date without year")
            << Lines{{2, "01"}, {3, "07"}, {4, "Datum"}, {6, "ZO:01:01"}} << "24:12" << "" << false << "date"
            << QStringLiteral("24-12") << "" << "05.01" << "21" << false
            << "functie ZO:01:01 gewijzigd naar waarde 05:01." << "";
        QTest::newRow("date with year")
            << Lines{{2, "01"}, {3, "07"}, {4, "Datum"}, {6, "ZO:01*01"}} << "24:12" << "2025" << false << "date"
            << QStringLiteral("24-12-2025") << "" << "05.01" << "2026" << false
            << "functie ZO:01:01 gewijzigd naar waarde 05:01 2026." << "";
    }
    void setpoint()
    {
        QFETCH(Lines, lines);
        QFETCH(QString, value3);
        QFETCH(QString, value4);
        QFETCH(bool, blocked);
        QFETCH(QString, action);
        QFETCH(QString, shownValue);
        QFETCH(QString, shownBlock);
        QFETCH(QString, after3);
        QFETCH(QString, after4);
        QFETCH(bool, blockedAfter);
        QFETCH(QString, logged);
        QFETCH(QString, blockCommand);
        QVERIFY(start());
        f().fill(QStringLiteral("ZO:01"), 3);
        f().change(QStringLiteral("ZO:01:01"), [&](sim::SimFunction& fn) {
            fn.value3 = value3;
            // fill() has already put a second value in place; an empty column must not wipe it.
            fn.value4 = value4.isEmpty() ? fn.value4 : value4;
            fn.blocked3 = blocked;
        });
        QPointer<Schema> view = openOn({lines});
        QVERIFY(view);
        // The action is captured by value. The first word says what to do, the remainder is the
        // entry: "block 30" gives the verb "block" and the argument "30".
        answer([action](Setpoint& d) {
            const QString verb = action.section(' ', 0, 0);
            const QString arg = action.section(' ', 1);
            if (verb == "time") {
                d.timePicker()->setTime(QTime(13, 15, 20));
                pressOk(d);
            } else if (verb == "date") {
                d.datePicker()->setDate(QDate(2026, 1, 5));
                pressOk(d);
            } else {
                // Number and text boxes are both set, because the action does not know which of
                // them the setpoint's type shows.
                if (!arg.isEmpty()) {
                    d.numberBox()->setText(arg);
                    d.textBox()->setText(arg);
                }
                verb == "block" ? pressBlock(d) : pressOk(d);
            }
        });
        click(view, 0);
        QVERIFY(m_shown.seen);
        // One of the four input controls is visible in each row and the others give empty strings,
        // so joining them yields the value shown.
        QCOMPARE(m_shown.number + m_shown.text + m_shown.time + m_shown.date, shownValue);
        QCOMPARE(m_shown.blockVisible ? m_shown.block : QString(), shownBlock);
        QVERIFY(m_shown.okEnabled);
        QVERIFY(f().boxes().texts().isEmpty());
        const auto fn = f().simulator().store().get(QStringLiteral("ZO:01:01"));
        QVERIFY(fn);
        QCOMPARE(fn->value3, after3);
        QCOMPARE(fn->value4, after4);
        QCOMPARE(fn->blocked3 || fn->blocked4, blockedAfter);
        QStringList blocks;
        // Joining all commands 4 into one text also checks how many there were: a second one would
        // add a "|".
        for (const auto& e : f().controller().exchanges())
            if (e.command == 4)
                blocks << e.values.join(',');
        QCOMPARE(blocks.join('|'), blockCommand);
        // Unblocking writes no value.
        QCOMPARE(f().controller().writes().size(), shownBlock == "Deblokkeren" ? 0 : 1);
        const QString log = f().log();
        if (logged.isEmpty()) {
            QVERIFY(!log.contains("functie"));
        } else {
            QVERIFY2(log.contains("In installatie 7 Ketelhuis " + logged), qPrintable(log));
        }
        QVERIFY(view->control()->isEnabled());
        QVERIFY(view->refreshing());
    }

    // The setpoint has the range 5 to 30 and starts at 20. An empty "after" means that nothing is
    // written and the controller keeps its 20. The ways of ending differ in whether the box loses
    // the focus before OK is handled.
    void numberKeys_data()
    {
        QTest::addColumn<QString>("typed"); // "" empties the box
        // "enter" in the box; "ok" clicked in the active dialog; "tab" out of the box, then OK
        // clicked; "focused ok": the button takes the focus from the box, as a press gives it,
        // then the click
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("after"); // the controller's value afterwards
        QTest::newRow("above the range, Enter") << "500" << "enter" << "30.0";
        QTest::newRow("above the range, OK") << "500" << "ok" << "30.0";
        QTest::newRow("above the range, Tab and OK") << "500" << "tab" << "30.0";
        QTest::newRow("below the range, Enter") << "2" << "enter" << "5.0";
        QTest::newRow("zero, Enter") << "0" << "enter" << "5.0";
        QTest::newRow("in the range, Enter") << "21" << "enter" << "21.0";
        QTest::newRow("in the range, OK taking the focus") << "21" << "focused ok" << "21.0";
        QTest::newRow("emptied, Enter") << "" << "enter" << "";
        QTest::newRow("emptied, OK") << "" << "ok" << "";
        // Leaving the box shows 0 in it: still nothing was entered.
        QTest::newRow("emptied, Tab and OK") << "" << "tab" << "";
        QTest::newRow("emptied, OK taking the focus") << "" << "focused ok" << "";
    }
    // The operator types into the number box of a 5..30 setpoint and ends with Enter or a click
    // on OK: the controller gets the number brought into the range, an empty box sends nothing
    // and keeps the dialog open, also after leaving it has shown 0 in it.
    void numberKeys()
    {
        QFETCH(QString, typed);
        QFETCH(QString, end);
        QFETCH(QString, after);
        QVERIFY(start());
        f().fill(QStringLiteral("ZO:01"), 3);
        f().change(QStringLiteral("ZO:01:01"), [](sim::SimFunction& fn) { fn.value3 = "20"; });
        QPointer<Schema> view = openOn(
            {Lines{{2, "01"}, {3, "00"}, {4, "Gewenst"}, {5, "5,30"}, {6, "ZO:01:01"}, {15, "0"}}});
        QVERIFY(view);
        // These are filled from within the dialog, while click() is still waiting, and checked
        // after it returns; the action captures them by reference.
        bool stayed = false;
        bool focused = false;  // the box had the focus while it was typed in
        QString left;          // the box after the focus went to OK
        answer([&](Setpoint& d) {
            CNumEdit* box = d.numberBox();
            // Key clicks are meaningful only with the focus in the box, so that is recorded here
            // and verified outside the action.
            focused = realinput::activate(box);
            box->setFocus();
            focused = focused && box->hasFocus();
            // The old number is selected and deleted by keys, as an operator would do it, so the
            // box goes through its normal key handling. With nothing to type it simply stays
            // empty.
            QTest::keyClick(box, Qt::Key_Home);
            QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, typed);
            if (end == "enter") {
                QTest::keyClick(box, Qt::Key_Return);
            } else {
                if (end == "tab")
                    QTest::keyClick(box, Qt::Key_Tab);
                else if (end == "focused ok")
                    d.okButton()->setFocus(Qt::MouseFocusReason);
                // Read before OK is clicked, as the dialog may be gone afterwards. In the plain
                // "ok" case the box still has the focus and this stays empty.
                if (!box->hasFocus())
                    left = box->text();
                QTest::mouseClick(d.okButton(), Qt::LeftButton);
            }
            // Has to be determined before Escape, which closes the dialog. Without that key a
            // dialog that stays open would keep click() from returning.
            stayed = d.isVisible() && d.result() == 0;
            if (stayed)
                QTest::keyClick(&d, Qt::Key_Escape);
        });
        click(view, 0);
        QVERIFY(m_shown.seen);
        QVERIFY(focused);
        QCOMPARE(m_shown.number, QStringLiteral("20"));
        // Leaving the box has written a number into it, 0 for an empty one.
        if (end == "tab" || end == "focused ok") {
            QVERIFY(!left.isEmpty());
            // Compared as a number, so it does not matter with how many decimals the zero is
            // written.
            if (typed.isEmpty())
                QCOMPARE(CNumEdit::ReadNumber(left), 0.0);
        }
        QCOMPARE(stayed, after.isEmpty());
        QCOMPARE(f().simulator().store().get(QStringLiteral("ZO:01:01"))->value3,
                 after.isEmpty() ? QStringLiteral("20") : after);
        QStringList written;
        for (const auto& e : f().controller().writes())
            written << e.values.join(',');
        // Compares the whole list, so a value sent twice, for instance by Enter and by leaving the
        // box, would fail.
        QCOMPARE(written, after.isEmpty() ? QStringList() : QStringList{after});
        const QString log = f().log();
        if (after.isEmpty())
            QVERIFY(!log.contains("gewijzigd"));
        else
            QVERIFY2(
                log.contains("In installatie 7 Ketelhuis functie ZO:01:01 gewijzigd naar waarde " +
                             after + "."),
                qPrintable(log));
        QVERIFY(f().boxes().texts().isEmpty());
        QVERIFY(view->refreshing());
    }

    // The choices are 10 and 20 while the controller holds 15. With no entry chosen, one press of
    // the down key goes to the first, so 10 is written.
    void choiceKeys_data()
    {
        QTest::addColumn<QStringList>("keys"); // "down", "ok"
        QTest::addColumn<QString>("after");    // "" nothing written
        QTest::newRow("no entry chosen") << QStringList{"ok"} << "";
        QTest::newRow("an entry chosen") << QStringList{"down", "ok"} << "10";
    }
    // A controller value that is none of the choices leaves the list without a chosen entry:
    // OK says so and sends nothing until the operator chooses one.
    void choiceKeys()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, after);
        QVERIFY(start());
        f().fill(QStringLiteral("ZO:01"), 3);
        f().change(QStringLiteral("ZO:01:01"), [](sim::SimFunction& fn) { fn.value3 = "15"; });
        QPointer<Schema> view =
            openOn({Lines{{2, "01"}, {3, "05"}, {4, "Stand"}, {5, "10,20"}, {6, "ZO:01:01"}}});
        QVERIFY(view);
        bool stayed = false;
        answer([&](Setpoint& d) {
            QComboBox* list = d.choiceList();
            // The down key is handled by the widget it is sent to; the focus is put on the list
            // first, as for an operator using the keyboard.
            list->setFocus();
            for (const QString& key : keys) {
                if (key == "down")
                    QTest::keyClick(list, Qt::Key_Down);
                else
                    QTest::mouseClick(d.okButton(), Qt::LeftButton);
            }
            // After a refused OK the dialog must still be open without a result; it is then closed
            // with Escape so that the click can return.
            stayed = d.isVisible() && d.result() == 0;
            if (stayed)
                QTest::keyClick(&d, Qt::Key_Escape);
        });
        click(view, 0);
        QVERIFY(m_shown.seen);
        QCOMPARE(stayed, after.isEmpty());
        // The message appears only when OK was pressed without a choice. After a successful choice
        // no box may have come up.
        QCOMPARE(f().boxes().texts(),
                 after.isEmpty() ? QStringList{"Kies een waarde uit de lijst."} : QStringList());
        QStringList written;
        for (const auto& e : f().controller().writes())
            written << e.values.join(',');
        QCOMPARE(written, after.isEmpty() ? QStringList() : QStringList{after});
        QCOMPARE(f().log().contains("gewijzigd naar waarde " + after + "."), !after.isEmpty());
    }

    // Number, choice and time setpoints each have to stop at the failed read, so each gets its own
    // row.
    void failedRead_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("number") << "00";
        QTest::newRow("choice") << "05";
        QTest::newRow("time") << "06";
    }
    // A setpoint whose function the controller does not give opens no dialog: the link's
    // message is shown and logged, and nothing is written.
    void failedRead()
    {
        QFETCH(QString, type);
        QVERIFY(start());
        f().fill(QStringLiteral("ZO:01"), 3);
        // fill() gave the subgroup three functions, so number 09 does not exist on the controller.
        QPointer<Schema> view =
            openOn({Lines{{2, "01"}, {3, type}, {4, "Gewenst"}, {5, "5,30"}, {6, "ZO:01:09"}}});
        QVERIFY(view);
        // Armed with OK and not with closing: a dialog that wrongly opened would then also send a
        // value, and both checks below would catch it.
        answer(pressOk);
        click(view, 0);
        QVERIFY(!m_shown.seen);
        QCOMPARE(f().boxes().texts(), QStringList{"Niet bestaande functie (ZO:01:09)."});
        QVERIFY2(f().log().contains("Niet bestaande functie (ZO:01:09)."), qPrintable(f().log()));
        QCOMPARE(f().controller().writes().size(), 0);
        QVERIFY(view->control()->isEnabled());
        QVERIFY(view->refreshing());
    }

    // When the controller refuses to unblock, nothing may look as if it had worked: the function
    // stays blocked, the log is silent and the shadow row keeps its "21.5B".
    void unblockRefused()
    {
        QVERIFY(start());
        // Keeping the shadow file current is switched on, otherwise an unchanged row would prove
        // nothing.
        f().frame()->GetSetup()->m_KeepShadowCurrent = 1;
        const long sub = f().addSubsystem(1);
        const long group = f().addSubgroup(sub, "ZO:01", "Radiatoren");
        QVERIFY(f().addShadowRow(group, 1, {"", "Gewenst", "", "21.5B", "", "", ""}));
        const QVariantList before = f().shadowRow(group, 1);
        f().fill(QStringLiteral("ZO:01"), 3);
        f().change(QStringLiteral("ZO:01:01"), [](sim::SimFunction& fn) {
            fn.value3 = "21.5";
            fn.blocked3 = true;
        });
        QPointer<Schema> view = openOn({Lines{{2, "01"}, {3, "00"}, {4, "G"}, {6, "ZO:01:01"}, {47, "1"}}});
        QVERIFY(view);
        answer([this](Setpoint& d) {
            // The refusal is set only once the dialog is up, because the function must still be
            // readable for it to open. It then meets the command behind the block button.
            f().controller().refuse(QStringLiteral("ZO:01:01"), sim::SubgroupController::kNoSuchFunction, -1);
            pressBlock(d);
        });
        click(view, 0);
        QVERIFY(m_shown.seen);
        QCOMPARE(m_shown.block, QStringLiteral("Deblokkeren"));
        QVERIFY(f().simulator().store().get(QStringLiteral("ZO:01:01"))->blocked3);
        QVERIFY(!f().log().contains("gedeblokkeerd"));
        QCOMPARE(f().shadowRow(group, 1), before);
        QCOMPARE(f().controller().writes().size(), 0);
    }

    // These setpoints are refused after the click and before a dialog opens. A type outside the
    // known ones is named without its leading zero; a time or date of three characters has a
    // length that cannot be split.
    void refusals_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QString>("value3");
        QTest::addColumn<QString>("box");
        QTest::newRow("type 8") << Lines{{2, "01"}, {3, "08"}, {6, "ZO:01:01"}} << "1"
                                << "Objecttype onbekend (type = 8).";
        QTest::newRow("3-character time") << Lines{{2, "01"}, {3, "06"}, {6, "ZO:01:01"}} << "1:2"
                                          << "Foutieve lengte van functiewaarde van functie ZO:01:01.";
        QTest::newRow("3-character date") << Lines{{2, "01"}, {3, "07"}, {6, "ZO:01:01"}} << "123"
                                          << "Foutieve lengte van functiewaarde van functie ZO:01:01.";
    }
    void refusals()
    {
        QFETCH(Lines, lines);
        QFETCH(QString, value3);
        QFETCH(QString, box);
        QVERIFY(start());
        f().fill(QStringLiteral("ZO:01"), 3);
        f().change(QStringLiteral("ZO:01:01"), [&](sim::SimFunction& fn) { fn.value3 = value3; });
        QPointer<Schema> view = openOn({lines});
        QVERIFY(view);
        // As in failedRead(), a dialog that opened by mistake would be answered with OK and so
        // show up in the writes too.
        answer(pressOk);
        click(view, 0);
        QCOMPARE(f().boxes().texts(), QStringList{box});
        QVERIFY(!m_shown.seen);
        QCOMPARE(f().controller().writes().size(), 0);
        QVERIFY(view->refreshing());
    }

    // A setpoint without an address still opens its dialog, showing 0.0 as there is nothing to
    // read. Pressing OK then sends nothing.
    void emptyFunctionWritesNothing()
    {
        QVERIFY(start());
        QPointer<Schema> view = openOn({Lines{{2, "01"}, {3, "00"}, {4, "N"}, {6, ""}}});
        QVERIFY(view);
        answer(pressOk);
        click(view, 0);
        QVERIFY(m_shown.seen);
        QCOMPARE(m_shown.number, QStringLiteral("0.0"));
        QCOMPARE(f().controller().writes().size(), 0);
    }

    void headingAndUnit_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("unit");
        const Lines base{{2, "01"}, {3, "00"}, {4, "N"}, {6, "ZO:01:01"}};
        Lines own = base;
        own[11] = "01";
        own[10] = "AANVOER temp";
        own[14] = "01";
        QTest::newRow("tag description, own unit") << own << "Aanvoer temp" << "°C";
        Lines controller = base;
        controller[11] = "01";
        controller[48] = "1";
        controller[14] = "02";
        controller[13] = "K";
        QTest::newRow("controller's description") << controller << "Omschr zo:01:01" << "K";
        // The address row has an empty unit but a visible label, which is not the same as the "-"
        // of a hidden one.
        Lines address = base;
        address[11] = "00";
        address[14] = "00";
        QTest::newRow("address") << address << "ZO:01:01" << "";
    }
    void headingAndUnit()
    {
        QFETCH(Lines, lines);
        QFETCH(QString, heading);
        QFETCH(QString, unit);
        QVERIFY(start());
        f().fill(QStringLiteral("ZO:01"), 3);
        f().change(QStringLiteral("ZO:01:01"), [](sim::SimFunction& fn) { fn.value3 = "21.5 °C"; });
        QPointer<Schema> view = openOn({lines});
        QVERIFY(view);
        answer(pressClose);
        click(view, 0);
        QVERIFY(m_shown.seen);
        QCOMPARE(m_shown.heading, heading);
        QCOMPARE(m_shown.unit, unit);
        QCOMPARE(m_shown.caption, QStringLiteral("Waarde invoer"));
        QCOMPARE(f().controller().writes().size(), 0);
    }

    // Without a connection the setpoint dialog can be looked at but not used: both buttons are
    // disabled, no request goes out and the page is not refreshed.
    void notConnected()
    {
        QVERIFY(start());
        QVERIFY(writePage(path(kStart), {Lines{{2, "01"}, {3, "00"}, {4, "N"}, {6, "ZO:01:01"}, {47, "1"}}}));
        *f().frame()->GetLinkState() = 0;
        // Queued before open(), because without a link the view first asks for an installation in
        // a modal chooser, and only an event inside its loop can answer that.
        QTimer::singleShot(0, [] {
            if (auto* chooser = qobject_cast<SchemaInstallKz*>(QApplication::activeModalWidget())) {
                chooser->grid()->SetSelectedRange(0, 0, 0, 1);
                chooser->OnOK();
            }
        });
        QPointer<Schema> view = open();
        QVERIFY(view);
        QVERIFY(!view->openFailed());
        // Counted after opening, so that only requests caused by the click and the dialog are
        // compared.
        const int before = int(f().requests().size());
        answer([](Setpoint& d) {
            pressOk(d); // refused: only closing is possible
            pressBlock(d);
            pressClose(d);
        });
        click(view, 0);
        QVERIFY(m_shown.seen);
        QVERIFY(!m_shown.okEnabled);
        QVERIFY(m_shown.blockVisible);
        QVERIFY(!m_shown.blockEnabled);
        QCOMPARE(int(f().requests().size()), before);
        QVERIFY(!view->refreshing());
    }

    // A setpoint on the key level takes an access code: it is written, but logged as "****"
    // and kept out of the shadow file.
    void keyCodeSetpoint()
    {
        QVERIFY(start());
        // The shadow copy is switched on, so that the unchanged row below is due to the key
        // function and not to the setting.
        f().frame()->GetSetup()->m_KeepShadowCurrent = 1;
        const long sub = f().addSubsystem(1);
        const long group = f().addSubgroup(sub, "SE:00", "Systeem");
        QVERIFY(f().addShadowRow(group, 3, {"", "Code", "", "2", "", "", ""}));
        const QVariantList before = f().shadowRow(group, 3);
        f().fill(QStringLiteral("SE:00"), 3);
        QPointer<Schema> view = openOn(
            {Lines{{2, "01"}, {3, "02"}, {4, "Code"}, {5, "0,9999"}, {6, "SE:00:03"}, {15, "0"}}});
        QVERIFY(view);
        answer([](Setpoint& d) {
            d.numberBox()->setText("4010");
            pressOk(d);
        });
        click(view, 0);
        QVERIFY(m_shown.seen);
        QCOMPARE(f().controller().writes().size(), 1);
        // The controller gets the real code; the masking concerns the log alone.
        QCOMPARE(f().controller().writes().first().values, QStringList{"4010.0"});
        QVERIFY2(f().log().contains(
                     "In installatie 7 Ketelhuis functie SE:00:03 gewijzigd naar waarde ****."),
                 qPrintable(f().log()));
        // Searches the whole log and not just the line above, so that the code cannot appear in
        // another message either.
        QVERIFY(!f().log().contains("4010"));
        QCOMPARE(f().shadowRow(group, 3), before);
    }

    // Both subsystems have a subgroup ZO:01, so the code alone does not say which row to update.
    // An address with a subsystem in front settles it. Otherwise firmware 5.00 and up takes the
    // connected subsystem, here 2, while 4.90 ends up at the row of subsystem 1.
    void shadowCopy_data()
    {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("connected2");   // Invoer_3 of the row in the connected subsystem 2
        QTest::addColumn<QString>("other1");       // Invoer_3 of the row in subsystem 1
        QTest::newRow("at 5.00 the connected subsystem") << "5.00" << true << "ZO:01:01" << "22.0" << "old1";
        QTest::newRow("below 5.00 any subsystem") << "4.90" << true << "ZO:01:01" << "old2" << "22.0";
        QTest::newRow("subsystem in the address") << "4.90" << true << "02ZO:01:01" << "22.0" << "old1";
        QTest::newRow("setting off") << "5.10" << false << "ZO:01:01" << "old2" << "old1";
    }
    void shadowCopy()
    {
        QFETCH(QString, firmware);
        QFETCH(bool, keep);
        QFETCH(QString, address);
        QFETCH(QString, connected2);
        QFETCH(QString, other1);
        // The firmware and connection options must be known when the fixture starts, so they are
        // passed to start() and not set later.
        MonitorFixture::Options options;
        options.firmware = firmware;
        options.connectedTo = 2;
        options.highestLan = 2;
        QVERIFY(start(options));
        f().frame()->GetSetup()->m_KeepShadowCurrent = keep ? 1 : 0;
        const long sub1 = f().addSubsystem(1);
        const long sub2 = f().addSubsystem(2);
        const long group1 = f().addSubgroup(sub1, "ZO:01", "Een");
        const long group2 = f().addSubgroup(sub2, "ZO:01", "Twee");
        QVERIFY(f().addShadowRow(group1, 1, {"", "", "", "old1", "", "", ""}));
        // The row starts with bit 0x04 set; the last check of this test expects the update to
        // clear it.
        QVERIFY(f().addShadowRow(group2, 1, {"", "", "", "old2", "", "", ""}, 0x04));
        // The connected subsystem's functions answer for 02ZO too.
        f().fill(QStringLiteral("ZO:01"), 3);
        QPointer<Schema> view = openOn({Lines{{2, "01"}, {3, "00"}, {4, "N"}, {6, address}}});
        QVERIFY(view);
        answer([](Setpoint& d) {
            d.numberBox()->setText("22");
            pressOk(d);
        });
        click(view, 0);
        QVERIFY(m_shown.seen);
        // The controller is written in every row, including the one with the setting off; only the
        // shadow file differs.
        QCOMPARE(f().controller().writes().size(), 1);
        QCOMPARE(f().shadowRow(group2, 1).value(0).toString(), connected2);
        QCOMPARE(f().shadowRow(group1, 1).value(0).toString(), other1);
        // Checked only where this row took the new value, since an untouched row keeps the bit.
        if (connected2 == "22.0")
            QCOMPARE(f().shadowRow(group2, 1).value(2).toInt() & 0x04, 0);
    }
};

QTEST_MAIN(TestSchemaClick)
#include "tst_schemaclick.moc"
