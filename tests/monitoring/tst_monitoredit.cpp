// The operator's work in the subgroup monitor against the controller simulator over TCP, on a
// real database: typing into cells, blocking and unblocking with the shadow file kept current,
// the context menus, going to the subgroup of an input function, the keys that move by block,
// the column widths and printing the list.
#include "MonitorFixture.h"

#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "monitoring/FunctionBlockGrid.h"
#include "monitoring/MonSubgrpKz.h"
#include "monitoring/MonSubgrpn.h"
#include "shell/CMainFrame.h"
#include "shell/setup.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

namespace {

// ContextMenuAt() takes a screen position, while visualRect() is relative to the viewport, hence
// the mapping. The cell has to be scrolled into view for the point to hit it.
QPoint centreOf(CGridCtrl* grid, int row, int col)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    return grid->viewport()->mapToGlobal(cell.center());
}

// A null list means the caller does not want that information. Texts are appended to the lists
// without clearing them, so a list used twice must be emptied in between.
QStringList menuTexts(QMenu* menu, QStringList* greyed = nullptr, QStringList* checked = nullptr)
{
    QStringList out;
    for (QAction* a : menu->actions()) {
        out << a->text();
        if (greyed && !a->isEnabled())
            *greyed << a->text();
        if (checked && a->isChecked())
            *checked << a->text();
    }
    return out;
}

} // namespace

class TestMonitorEdit : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;
    // The id of the subgroup whose shadow rows openOn() wrote last. A test that does not go
    // through openOn() must not rely on it.
    long m_shadowGroup = 0;
    // The change mark of every shadow row: its line-4 input function waits to be written back.
    static constexpr int kPendingInput4 = 0x20;

    // A QM8A on firmware 5.10 with one subsystem; the controller's subgroup `code` holds
    // functions 00 to `last`, the shadow file rows 00 to `last` with the same values; the
    // monitor polls it.
    MonSubgrpn* openOn(MonitorFixture& f, const QString& code, int last,
                       const MonitorFixture::Options& options = {})
    {
        // Only failures inside start() leave a text in f.error(); a null returned further down can
        // come with an empty message.
        if (!f.start(options))
            return nullptr;
        const long subsys = f.addSubsystem(1);
        m_shadowGroup = f.addSubgroup(subsys, code, QStringLiteral("Groep ") + code, last);
        // These subgroups exist in the configuration so that the tree has somewhere else to go,
        // such as KL:01 in goToKey(). The one under test was added above and is left out here to
        // avoid a second row.
        for (const QString& other : {QStringLiteral("KL:01"), QStringLiteral("SE:00"), QStringLiteral("AI:00")})
            if (other != code)
                f.addSubgroup(subsys, other, QStringLiteral("Groep ") + other);
        f.fill(code, last);
        for (int n = 0; n <= last; ++n)
            f.addShadowRow(m_shadowGroup, n, {"", "", "Oud", QString::number(n + 10), QString::number(n + 20)},
                           kPendingInput4);
        // This comes after fill(), which for the code SE:00 writes function 03 as well.
        f.setKeyLevel("SE:00:03", 2);
        MonSubgrpn* grid = f.open();
        if (!grid || !MonitorFixture::choose(grid, code + QStringLiteral("  Groep ") + code))
            return nullptr;
        // Tests type into cells and compare them straight away, so the grid is handed out only
        // once it has reached its value passes.
        if (!QTest::qWaitFor([&] { return grid->inValuePasses(); }, 10000))
            return nullptr;
        return grid;
    }

private Q_SLOTS:
    // The current data source is set for the whole class, so it is released here while m_databases
    // still exists.
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    void editValue_data();
    void editValue();
    void refusedWrite();
    void keyCode_data();
    void keyCode();
    void beginEditRules_data();
    void beginEditRules();
    void blockAndUnblock_data();
    void blockAndUnblock();
    void menus_data();
    void menus();
    void goToKey_data();
    void goToKey();
    void mainMenuCommands();
    void upAndDown_data();
    void upAndDown();
    void widths();
    void printToPdf();
};

void TestMonitorEdit::editValue_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keepShadow");
    QTest::addColumn<QString>("sent");    // nothing when the text was already there
    // The log writes a line-3 address with a second colon, "KL:00:05", and a line-4 address with a
    // dash, "KL:00-05". The wire address has the colon in both cases.
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QVariantList>("shadow"); // Invoer_3, Invoer_4, Veranderd afterwards
    // The mask follows the column: 04 for column 1, 08 for column 2 and 20 for column 4. With the
    // setting on, only the edited field changes in the shadow row, here Invoer_4 from 25 to 99,
    // while Invoer_3 stays 15.
    QTest::newRow("line 4, shadow kept")
        << 5 << 2 << "99" << true << "1 08 00KL:00:05 99"
        << "In installatie 7 Ketelhuis functie KL:00-05 gewijzigd naar waarde 99."
        << QVariantList{"15", "99", kPendingInput4};
    QTest::newRow("line 3, shadow not kept")
        << 5 << 1 << "77" << false << "1 04 00KL:00:05 77"
        << "In installatie 7 Ketelhuis functie KL:00:05 gewijzigd naar waarde 77."
        << QVariantList{"15", "25", kPendingInput4};
    // Function 01 keeps its 11 and 21: the setting is off, and the edited column is an input
    // function, not a value.
    QTest::newRow("input function of line 4")
        << 1 << 4 << "DI:00:09" << false << "1 20 00KL:00:01 DI:00:09"
        << "In installatie 7 Ketelhuis functie KL:00-01 gewijzigd naar waarde DI:00:09."
        << QVariantList{"11", "21", kPendingInput4};
    QTest::newRow("the same text") << 5 << 2 << "25" << true << "" << ""
                                   << QVariantList{"15", "25", kPendingInput4};
}

// A typed text goes to the controller with only its field's bit, is logged, is copied into the
// shadow file when the setting asks for it (its change mark left alone), and the controller's
// value is shown again within three function ticks.
void TestMonitorEdit::editValue()
{
    QFETCH(int, function);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(bool, keepShadow);
    QFETCH(QString, sent);
    QFETCH(QString, logged);
    QFETCH(QVariantList, shadow);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonSubgrpn* grid = openOn(f, "KL:00", 7);
    QVERIFY2(grid, qPrintable(f.error()));
    // The setup hangs from the main frame, which exists only after openOn() has started the
    // program.
    f.frame()->GetSetup()->m_KeepShadowCurrent = keepShadow ? 1 : 0;
    CGridCtrl* g = grid->grid();
    const int row = FunctionBlockGrid::ValueRow(function);

    QLineEdit* editor = MonitorFixture::typeInto(g, row, col, text);
    QVERIFY(editor);
    // Taken before Return, so that the write is the request expected at this index and the reads
    // that follow it start one further.
    const int readsBefore = int(f.requests().size());
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!g->IsItemEditing(row, col));
    if (sent.isEmpty()) {
        // That nothing is sent can only be seen after giving it time to happen.
        QTest::qWait(50);
        QVERIFY(f.changes().isEmpty());
        QVERIFY(!f.log().contains("gewijzigd"));
    } else {
        QTRY_COMPARE(f.changes(), QStringList{sent});
        QVERIFY2(f.log().contains(logged), qPrintable(f.log()));
        // Read again within three function ticks: the reads after the write, key levels aside.
        const QString address = QString::asprintf("00KL:00:%02d", function);
        // Six requests are the write and five reads. Up to two of those may be for the key level,
        // which still leaves three function reads to look at.
        QVERIFY(f.waitForRequests(readsBefore + 6));
        QStringList reads;
        // The first request after the mark is stepped over as the write. Key level reads are
        // dropped because they take no function tick; the third word of the rest is the address.
        for (const QString& r : f.requests().mid(readsBefore + 1))
            if (!r.contains("SE:00:03"))
                reads << r.section(' ', 2, 2);
        // The edited function has to be among the first three function reads, in whichever place,
        // since the poll need not return to it at once.
        QVERIFY2(reads.mid(0, 3).contains(address), qPrintable(reads.join('|')));
        QCOMPARE(g->GetItemText(row, col), text);
    }
    // Editing must not leave the polling switched off.
    QVERIFY(grid->polling());
    QCOMPARE(f.shadowRow(m_shadowGroup, function), shadow);
    QVERIFY(f.boxes().texts().isEmpty());
}

// A write the controller refuses is shown and logged, and the cell shows the controller's
// value again; nothing goes into the shadow file.
void TestMonitorEdit::refusedWrite()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonSubgrpn* grid = openOn(f, "KL:00", 7);
    QVERIFY2(grid, qPrintable(f.error()));
    f.frame()->GetSetup()->m_KeepShadowCurrent = 1;
    // The refusal is set after openOn(), so opening the monitor is not disturbed by it.
    f.controller().refuse("KL:00:05", sim::SubgroupController::kKeyLevelTooLow, -1, 1);
    CGridCtrl* g = grid->grid();
    const int row = FunctionBlockGrid::ValueRow(5);
    QLineEdit* editor = MonitorFixture::typeInto(g, row, 2, "99");
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!g->IsItemEditing(row, 2));
    // The controller records a refused write too, so it is listed like an accepted one.
    QCOMPARE(f.changes(), QStringList{"1 08 00KL:00:05 99"});
    // The message box text ends in three spaces and is compared exactly; the log is only searched
    // for the sentence.
    QCOMPARE(f.boxes().texts(),
             QStringList{"In installatie 7 Ketelhuis Sleutelniveau is te laag.   "});
    QVERIFY2(f.log().contains("In installatie 7 Ketelhuis Sleutelniveau is te laag."),
             qPrintable(f.log()));
    QVERIFY(!f.log().contains("gewijzigd"));
    // 25 is the controller's value for function 05, so the typed 99 must be gone from the cell.
    QCOMPARE(g->GetItemText(row, 2), QStringLiteral("25"));
    QCOMPARE(f.shadowRow(m_shadowGroup, 5), (QVariantList{"15", "25", kPendingInput4}));
    QVERIFY(grid->polling());
    // The poll reads the function again and keeps showing the controller's value.
    QVERIFY(f.waitForReads("00KL:00:05", f.readsOf("00KL:00:05") + 1));
    QCOMPARE(g->GetItemText(row, 2), QStringLiteral("25"));
}

void TestMonitorEdit::keyCode_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("logged");
    // The real code goes over the wire and only the log is masked. The address remains readable
    // there, with the colon or dash of its line.
    QTest::newRow("line 3")
        << 1 << "1 04 00SE:00:03 4010"
        << "In installatie 7 Ketelhuis functie SE:00:03 gewijzigd naar waarde ****.";
    QTest::newRow("line 4")
        << 2 << "1 08 00SE:00:03 4010"
        << "In installatie 7 Ketelhuis functie SE:00-03 gewijzigd naar waarde ****.";
}

// An access code typed into the key level is sent, but the log shows "****" and the shadow
// file keeps what it had.
void TestMonitorEdit::keyCode()
{
    QFETCH(int, col);
    QFETCH(QString, sent);
    QFETCH(QString, logged);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonSubgrpn* grid = openOn(f, "SE:00", 4);
    QVERIFY2(grid, qPrintable(f.error()));
    f.frame()->GetSetup()->m_KeepShadowCurrent = 1;
    // The row is read before the edit and compared as a whole, so a change to the mark would be
    // noticed as well.
    const QVariantList before = f.shadowRow(m_shadowGroup, 3);
    CGridCtrl* g = grid->grid();
    // The block is looked up by its address instead of being taken as number 3, because this
    // subgroup's blocks need not follow the function numbers. An address found in row 9 gives 9 /
    // 3 = block 3, whose values are in row 10.
    const QStringList addresses = MonitorFixture::column(g, 0);
    const int block = int(addresses.indexOf("SE:00:03")) / FunctionBlockGrid::kRowsPerBlock;
    QVERIFY(block >= 0);
    const int row = FunctionBlockGrid::ValueRow(block);
    QLineEdit* editor = MonitorFixture::typeInto(g, row, col, "4010");
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(f.changes(), QStringList{sent});
    QVERIFY2(f.log().contains(logged), qPrintable(f.log()));
    // The typed code may not occur anywhere in the log, not only in the line checked above.
    QVERIFY(!f.log().contains("4010"));
    QCOMPARE(f.shadowRow(m_shadowGroup, 3), before);
}

void TestMonitorEdit::beginEditRules_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    // The rows of this table count from block 0: row 1 is the value row of function 00, row 2 its
    // separator, and rows 3 and 4 belong to function 01.
    QTest::addColumn<QString>("input3"); // what function 00 shows as its line-3 input function
    QTest::addColumn<bool>("allowed");
    QTest::newRow("value of line 3") << "QM8A" << "KL:00" << 1 << 1 << "AI:00:01" << true;
    QTest::newRow("value of line 4") << "QM8A" << "KL:00" << 4 << 2 << "AI:00:01" << true;
    QTest::newRow("address row") << "QM8A" << "KL:00" << 3 << 1 << "AI:00:01" << false;
    QTest::newRow("address") << "QM8A" << "KL:00" << 0 << 0 << "AI:00:01" << false;
    QTest::newRow("separator") << "QM8A" << "KL:00" << 2 << 1 << "AI:00:01" << false;
    QTest::newRow("description") << "QM8A" << "KL:00" << 1 << 0 << "AI:00:01" << false;
    // A description can be edited in the I/O group AI:00 but not in KL:00. In SE:00 it depends on
    // the function: 01 allows it and 00 does not.
    QTest::newRow("description of an I/O group") << "QM8A" << "AI:00" << 1 << 0 << "AI:00:01" << true;
    QTest::newRow("description of SE:00:01") << "QM8A" << "SE:00" << 4 << 0 << "AI:00:01" << true;
    QTest::newRow("description of SE:00:00") << "QM8A" << "SE:00" << 1 << 0 << "AI:00:01" << false;
    QTest::newRow("input function") << "QM8A" << "KL:00" << 1 << 3 << "AI:00:01" << true;
    // An input function can be replaced only where the controller shows one; "***" and an empty
    // text both refuse the edit.
    QTest::newRow("input function not offered") << "QM8A" << "KL:00" << 1 << 3 << "***" << false;
    QTest::newRow("no input function") << "QM8A" << "KL:00" << 1 << 3 << "" << false;
    // On a QM7B the value columns work as elsewhere, but the input column refuses even with an
    // address in it.
    QTest::newRow("small family value") << "QM7B" << "KL:00" << 1 << 2 << "AI:00:01" << true;
    QTest::newRow("small family input column") << "QM7B" << "KL:00" << 1 << 3 << "AI:00:01" << false;
}

// Which cells the operator may edit in place.
void TestMonitorEdit::beginEditRules()
{
    QFETCH(QString, model);
    QFETCH(QString, code);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, input3);
    QFETCH(bool, allowed);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    const bool small = model == "QM7B";
    // openOn() is not used here, because the small family needs other firmware and has its key
    // level at I0:00:00. No shadow rows are needed either, since no edit is carried through.
    if (!f.start(MonitorFixture::Options().family(model, small ? "2.10" : "5.10")))
        QFAIL(qPrintable(f.error()));
    f.addSubsystemWith(1, {code});
    f.fill(code, 2);
    // The input function is set before the window opens, so the first reading of the function
    // already brings it in.
    f.change(code + ":00", [&](sim::SimFunction& fn) { fn.input3 = input3; });
    f.setKeyLevel(small ? "I0:00:00" : "SE:00:03", 2);
    MonSubgrpn* grid = f.open();
    QVERIFY(grid && MonitorFixture::choose(grid, code + "  Groep " + code));
    QTRY_VERIFY(grid->inValuePasses());
    int result = 0;
    // The signal is emitted by hand, without a key or an editor. The slot answers through the
    // pointer: a result left at 0 allows the edit and any other value refuses it.
    emit grid->grid()->beginLabelEdit(row, col, &result);
    QCOMPARE(result == 0, allowed);
}

void TestMonitorEdit::blockAndUnblock_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("alarm");   // the controller's state before
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<bool>("block");   // the command
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("shadow"); // the stored value afterwards
    QTest::addColumn<QString>("shown");  // the value read back
    // A value is shown as its number, then A when in alarm, then B when blocked. Here "21.5A"
    // becomes "21.5AB"; in the last row "21.5AB" goes back to "21.5A", so unblocking leaves the
    // alarm letter alone.
    QTest::newRow("block a value in alarm")
        << 1 << true << false << true << "4 04 00KL:00:01 1"
        << "In installatie 7 Ketelhuis functie KL:00:01 geblokkeerd." << "21.5AB" << "21.5AB";
    QTest::newRow("unblock")
        << 1 << false << true << false << "4 04 00KL:00:01 0"
        << "In installatie 7 Ketelhuis functie KL:00:01 gedeblokkeerd." << "21.5" << "21.5";
    QTest::newRow("block line 4")
        << 2 << false << false << true << "4 08 00KL:00:01 1"
        << "In installatie 7 Ketelhuis functie KL:00-01 geblokkeerd." << "21.5B" << "21.5B";
    QTest::newRow("unblock line 4 in alarm")
        << 2 << true << true << false << "4 08 00KL:00:01 0"
        << "In installatie 7 Ketelhuis functie KL:00-01 gedeblokkeerd." << "21.5A" << "21.5A";
}

// Blokkeren and Deblokkeren from the context menu: command 4 with "1" or "0" on the line, the
// log line, and with the shadow setting on the value stored with or without its final B.
void TestMonitorEdit::blockAndUnblock()
{
    QFETCH(int, col);
    QFETCH(bool, alarm);
    QFETCH(bool, blocked);
    QFETCH(bool, block);
    QFETCH(QString, sent);
    QFETCH(QString, logged);
    QFETCH(QString, shadow);
    QFETCH(QString, shown);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonSubgrpn* grid = openOn(f, "KL:00", 2);
    QVERIFY2(grid, qPrintable(f.error()));
    f.frame()->GetSetup()->m_KeepShadowCurrent = 1;
    // Only the controller changes here. The shadow row still holds 11 and 21, so the 21.5 expected
    // in it later shows that the command stored the current value.
    f.change("KL:00:01", [&](sim::SimFunction& fn) {
        (col == 1 ? fn.value3 : fn.value4) = "21.5";
        (col == 1 ? fn.alarm3 : fn.alarm4) = alarm;
        (col == 1 ? fn.blocked3 : fn.blocked4) = blocked;
    });
    CGridCtrl* g = grid->grid();
    const QString before = QString("21.5") + (alarm ? "A" : "") + (blocked ? "B" : "");
    // The command works from what the grid shows, so the poll must have brought in the new state
    // first.
    QTRY_COMPARE(g->GetItemText(4, col), before);

    // Asking for the menu also sets the grid's target cell, the one RunMenuCommand() then acts on,
    // so this step cannot be left out.
    std::unique_ptr<QMenu> menu = grid->ContextMenuAt(centreOf(g, 4, col));
    QVERIFY(menu);
    QVERIFY(menuTexts(menu.get()).contains(block ? "Blokkeren" : "Deblokkeren"));
    grid->RunMenuCommand(block ? MonSubgrpn::kBlock : MonSubgrpn::kUnblock);
    // Compared without waiting: the exchange has to be complete when RunMenuCommand() returns.
    QCOMPARE(f.changes(), QStringList{sent});
    QVERIFY2(f.log().contains(logged), qPrintable(f.log()));
    const QVariantList row = f.shadowRow(m_shadowGroup, 1);
    // The shadow row starts with Invoer_3 and Invoer_4, so column 1 is found at index 0 and column
    // 2 at index 1.
    QCOMPARE(row.value(col - 1).toString(), shadow);
    QCOMPARE(row.value(2).toInt(), kPendingInput4); // the change mark as it was
    QTRY_COMPARE(g->GetItemText(4, col), shown);
}

void TestMonitorEdit::menus_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("blocked"); // line 3 and 4 of function 01 blocked
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("greyed");
    // The second item depends on the cell: block, unblock, go to the subgroup, or none. The first
    // and last items are in every menu.
    const QStringList blockMenu{"Alle functies bekijken", "Blokkeren", "Afdrukken lijst"};
    const QStringList unblockMenu{"Alle functies bekijken", "Deblokkeren", "Afdrukken lijst"};
    const QStringList goToMenu{"Alle functies bekijken", "Ga naar subgroep ...", "Afdrukken lijst"};
    const QStringList plainMenu{"Alle functies bekijken", "Afdrukken lijst"};
    QTest::newRow("value") << "QM8A" << "KL:00" << 4 << 1 << false << blockMenu << QStringList();
    QTest::newRow("blocked value") << "QM8A" << "KL:00" << 4 << 2 << true << unblockMenu << QStringList();
    QTest::newRow("input function") << "QM8A" << "KL:00" << 4 << 3 << false << goToMenu << QStringList();
    QTest::newRow("address row") << "QM8A" << "KL:00" << 3 << 1 << false << plainMenu << QStringList();
    QTest::newRow("description") << "QM8A" << "KL:00" << 4 << 0 << false << plainMenu << QStringList();
    // In these rows both lines are blocked, so "Deblokkeren" is offered each time; the last column
    // tells whether it is greyed.
    QTest::newRow("QM5, line 4") << "QM5A" << "AI:00" << 4 << 2 << true << unblockMenu
                                 << QStringList{"Deblokkeren"};
    QTest::newRow("QM5, line 3 of an I/O group") << "QM5A" << "AI:00" << 4 << 1 << true
                                                 << unblockMenu << QStringList();
    QTest::newRow("QM5, line 3 of another group") << "QM5A" << "KL:00" << 4 << 1 << true
                                                  << unblockMenu << QStringList{"Deblokkeren"};
}

// The four context menus by the cell and its alarm class; the check mark of "Alle functies
// bekijken"; on a QM5 only line 3 of an I/O function can be unblocked.
void TestMonitorEdit::menus()
{
    QFETCH(QString, model);
    QFETCH(QString, code);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, blocked);
    QFETCH(QStringList, items);
    QFETCH(QStringList, greyed);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonSubgrpn* grid = openOn(f, code, 2, MonitorFixture::Options().family(model, "5.10"));
    QVERIFY2(grid, qPrintable(f.error()));
    f.change(code + ":01", [&](sim::SimFunction& fn) { fn.blocked3 = fn.blocked4 = blocked; });
    CGridCtrl* g = grid->grid();
    // The menu depends on the state shown in the cell, so the B must have arrived before it is
    // asked for.
    if (blocked)
        QTRY_VERIFY(g->GetItemText(4, 1).endsWith('B'));

    std::unique_ptr<QMenu> menu = grid->ContextMenuAt(centreOf(g, row, col));
    QVERIFY(menu);
    QStringList off, checked;
    QCOMPARE(menuTexts(menu.get(), &off, &checked), items);
    QCOMPARE(off, greyed);
    QVERIFY(checked.isEmpty());
    // The cell under the pointer becomes the target even when its menu has nothing to act on it.
    QCOMPARE(grid->targetCell().row, row);
    QCOMPARE(grid->targetCell().col, col);

    // Switching to all functions starts the reading anew, so the grid has to reach its value
    // passes again before the next menu.
    grid->RunMenuCommand(MonSubgrpn::kShowAll);
    QTRY_VERIFY(grid->inValuePasses());
    // The check mark belongs to the menu as it was built, so a new one is requested.
    menu = grid->ContextMenuAt(centreOf(g, row, col));
    QVERIFY(menu);
    // menuTexts() appends, so anything left from the first call would spoil the comparison.
    checked.clear();
    menuTexts(menu.get(), nullptr, &checked);
    QCOMPARE(checked, QStringList{"Alle functies bekijken"});
    // Beside the cells there is no menu.
    QVERIFY(!grid->ContextMenuAt(g->viewport()->mapToGlobal(QPoint(g->viewport()->width() - 2,
                                                                   g->viewport()->height() - 2))));
}

void TestMonitorEdit::goToKey_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("chosen"); // the subgroup polled afterwards
    // Both notations of an address are accepted, with a colon or a dash before the function.
    // "KL:01:5" lacks a digit and "KL-01:05" has a dash after the letters, so these two leave the
    // monitor where it was. In the last row the address is good but column 2 holds values.
    QTest::newRow("another subgroup") << 3 << "KL:01:05" << "KL:01";
    QTest::newRow("line 4") << 4 << "KL:01-05" << "KL:01";
    QTest::newRow("own subgroup") << 3 << "KL:00:02" << "KL:00";
    QTest::newRow("too short") << 3 << "KL:01:5" << "KL:00";
    QTest::newRow("not an address") << 3 << "KL-01:05" << "KL:00";
    QTest::newRow("a value column") << 2 << "KL:01:05" << "KL:00";
}

// F3 on an input function goes to its subgroup; on anything else nothing happens.
void TestMonitorEdit::goToKey()
{
    QFETCH(int, col);
    QFETCH(QString, input);
    QFETCH(QString, chosen);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonSubgrpn* grid = openOn(f, "KL:00", 2);
    QVERIFY2(grid, qPrintable(f.error()));
    CGridCtrl* g = grid->grid();
    // The text is put straight into the value row of function 01; the controller does not know
    // about it.
    g->SetItemText(4, col, input);
    g->SetFocusCell(4, col);
    QTest::keyClick(g, Qt::Key_F3);
    QCOMPARE(grid->subgroupCode(), chosen);
    // The tree has to follow the grid. Its node reads "KL:01  Groep KL:01", and the first five
    // characters are the code.
    QCOMPARE(MonitorFixture::treeOf(grid)->tree()->currentItem()->text(0).left(5), chosen);
    QVERIFY(f.boxes().texts().isEmpty());
}

// The items of "Commando's" act on the focused cell of the active monitor: enabled by its class,
// "Alle functies bekijken" checked while it is on.
void TestMonitorEdit::mainMenuCommands()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonSubgrpn* grid = openOn(f, "KL:00", 2);
    QVERIFY2(grid, qPrintable(f.error()));
    CGridCtrl* g = grid->grid();
    g->window()->activateWindow();
    g->setFocus();
    // The commands are meant for the focused cell of the active monitor, so the grid must really
    // have the focus before they are tried.
    QTRY_VERIFY(g->hasFocus());
    const auto enabled = [&](unsigned id) {
        // The state of an action is brought up to date only by an update pass; without one
        // isEnabled() would tell about the previously focused cell.
        f.frame()->RunUpdatePass();
        return f.frame()->commandAction(id)->isEnabled();
    };
    g->SetFocusCell(4, 1);
    QVERIFY(enabled(MonSubgrpn::kBlock));
    QVERIFY(!enabled(MonSubgrpn::kUnblock));
    QVERIFY(!enabled(MonSubgrpn::kGoTo));
    QVERIFY(enabled(MonSubgrpn::kShowAll));
    QVERIFY(f.frame()->RouteCommand(MonSubgrpn::kBlock));
    QCOMPARE(f.changes(), QStringList{"4 04 00KL:00:01 1"});
    QTRY_COMPARE(g->GetItemText(4, 1), QString("11B"));
    QVERIFY(!enabled(MonSubgrpn::kBlock));
    QVERIFY(enabled(MonSubgrpn::kUnblock));
    g->SetFocusCell(4, 3);
    QVERIFY(enabled(MonSubgrpn::kGoTo));
    // Row 3 is an address row, where there is nothing to block or unblock.
    g->SetFocusCell(3, 1);
    QVERIFY(!enabled(MonSubgrpn::kBlock));
    QVERIFY(!enabled(MonSubgrpn::kUnblock));

    QVERIFY(f.frame()->RouteCommand(MonSubgrpn::kShowAll));
    QVERIFY(grid->showAll());
    f.frame()->RunUpdatePass();
    QVERIFY(f.frame()->commandAction(MonSubgrpn::kShowAll)->isChecked());
}

void TestMonitorEdit::upAndDown_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    // With functions 00 to 02 the value rows are 1, 4 and 7. From any row the move goes to the
    // value row of the next or previous block: separator 5 belongs to block 1, so Up leads to row
    // 1. At either end the focus stays put.
    QTest::newRow("down from a value row") << 1 << int(Qt::Key_Down) << 4;
    QTest::newRow("down from an address row") << 3 << int(Qt::Key_Down) << 7;
    QTest::newRow("down from the last block") << 7 << int(Qt::Key_Down) << 7;
    QTest::newRow("up from a value row") << 7 << int(Qt::Key_Up) << 4;
    QTest::newRow("up from a separator") << 5 << int(Qt::Key_Up) << 1;
    QTest::newRow("up from the first block") << 1 << int(Qt::Key_Up) << 1;
}

// Up and Down move the focus from value row to value row.
void TestMonitorEdit::upAndDown()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonSubgrpn* grid = openOn(f, "KL:00", 2);
    QVERIFY2(grid, qPrintable(f.error()));
    CGridCtrl* g = grid->grid();
    g->setFocus();
    g->SetFocusCell(from, 2);
    QTest::keyClick(g, Qt::Key(key));
    QCOMPARE(g->GetFocusCell().row, to);
    // Only the row may change; the column stays the one set before the key.
    QCOMPARE(g->GetFocusCell().col, 2);
}

// At a view width of 640 pixels the columns are 206, 102, 102, 102 and 102 wide.
void TestMonitorEdit::widths()
{
    // The widths add up to 206 + 4 * 102 = 614, which leaves 26 of the 640 pixels unused.
    QCOMPARE(FunctionBlockGrid::ColumnWidths(640, {20, 10, 10, 10, 10}),
             (std::array<int, 5>{206, 102, 102, 102, 102}));
    // A view too narrow for the columns gives widths of zero, not negative ones.
    QCOMPARE(FunctionBlockGrid::ColumnWidths(10, {20, 10, 10, 10, 10}), (std::array<int, 5>{0, 0, 0, 0, 0}));
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonSubgrpn* grid = openOn(f, "KL:00", 0);
    QVERIFY2(grid, qPrintable(f.error()));
    // The same figures must come out of a real resize, with the grid filling the whole view.
    grid->resize(640, 300);
    QList<int> widths;
    for (int col = 0; col < 5; ++col)
        widths << grid->grid()->GetColumnWidth(col);
    QCOMPARE(widths, (QList<int>{206, 102, 102, 102, 102}));
    QCOMPARE(grid->grid()->geometry(), QRect(0, 0, 640, 300));
}

// The tree's print command prints the grid's list: with Site.ini naming a PDF file, into it.
void TestMonitorEdit::printToPdf()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonSubgrpn* grid = openOn(f, "KL:00", 3);
    QVERIFY2(grid, qPrintable(f.error()));
    QFile site(QDir::current().filePath("Site.ini"));
    // Appending keeps the settings already in the file. The program is running by now, so the
    // printer section has to be picked up when printing and not at the start.
    QVERIFY(site.open(QIODevice::Append));
    site.write("[Printer]\r\nPdfFile=lijst.pdf\r\n");
    site.close();
    // The command is given to the tree pane, although the list printed is the grid's.
    MonitorFixture::treeOf(grid)->OnCmdMsg(MonSubgrpKz::kPrint);
    // The setting holds a bare file name, which is expected to land in the current directory.
    const QFileInfo pdf(QDir::current().filePath("lijst.pdf"));
    QVERIFY(pdf.exists());
    QVERIFY(pdf.size() > 0);
    QFile file(pdf.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF file begins with these five characters, so a file of another kind under this name
    // would not pass.
    QVERIFY(file.read(5) == "%PDF-");
    QVERIFY(f.boxes().texts().isEmpty());
}

QTEST_MAIN(TestMonitorEdit)
#include "tst_monitoredit.moc"
