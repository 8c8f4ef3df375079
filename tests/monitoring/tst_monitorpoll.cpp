// The poll of the subgroup monitor against the controller simulator over TCP and a
// pseudo-terminal, on a real database: the requests the controller sees, by pass and by model
// family, the list it builds, the key level, refusals, status letters, a cell being edited,
// failures and the end of the connection.
#include "MonitorFixture.h"

#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/Orvelix_db.h"
#include "link/TheLinks.h"
#include "monitoring/FunctionBlockGrid.h"
#include "monitoring/MonSubgrpKz.h"
#include "monitoring/MonSubgrpn.h"
#include "platform/CDocument.h"
#include "shell/CMainFrame.h"
#include "shell/Update_param.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

using sim::Simulator;
using sim::SubgroupController;

Q_DECLARE_METATYPE(Simulator::Transport)

namespace {

QString key(const char* mask)
{
    return QStringLiteral("02 %1 01SE:00:03").arg(QLatin1String(mask));
}
QString first(int n)
{
    return QString::asprintf("02 FE 01KL:00:%02d", n);
}
QString value(int n)
{
    return QString::asprintf("02 3C 00KL:00:%02d", n);
}

// The first `count` requests, once there are that many.
QStringList firstRequests(MonitorFixture& f, int count)
{
    if (!f.waitForRequests(count))
        return f.requests();
    return f.requests().mid(0, count);
}

// Column 0 of every address row.
QStringList blockAddresses(const CGridCtrl* grid)
{
    QStringList out;
    for (int row = 0; row < grid->GetRowCount(); row += FunctionBlockGrid::kRowsPerBlock)
        out << grid->GetItemText(row, 0);
    return out;
}

} // namespace

class TestMonitorPoll : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

    // A QM8A on firmware 5.10 with one subsystem, subgroup KL:00 with functions 00 to `last`,
    // key level 2; the monitor open on KL:00.
    MonSubgrpn* openOnKl00(MonitorFixture& f, int last, const MonitorFixture::Options& options = {})
    {
        if (!f.start(options))
            return nullptr;
        f.addSubsystemWith(1, {"KL:00", "LO:01", "AI:00"});
        f.fill("KL:00", last);
        f.setKeyLevel("SE:00:03", 2);
        MonSubgrpn* grid = f.open();
        if (!grid || !MonitorFixture::choose(grid, "KL:00  Groep KL:00"))
            return nullptr;
        return grid;
    }

private Q_SLOTS:
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    void passes_data();
    void passes();
    void addresses_data();
    void addresses();
    void onlyFunctionZero();
    void skippedFunctions_data();
    void skippedFunctions();
    void newKeyLevelRebuilds();
    void refusedBlockRestartsThePass();
    void refusedKeyLevelIsLoggedOnce();
    void notRequestedInputDropsItsBit();
    void statusLetters_data();
    void statusLetters();
    void cellBeingEditedIsKept();
    void readFailureStops();
    void sameSubgroupDoesNotRestart();
    void connectionEndCloses();
    void carrierLost();
};

void TestMonitorPoll::passes_data()
{
    QTest::addColumn<Simulator::Transport>("transport");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("expected");
    const QStringList zeroToSeven{key("08"), first(0), first(1), first(2), first(3), first(4),
                                  first(5), first(6), first(7), first(8), key("3C"), value(0),
                                  value(1), value(2), value(3), value(4), value(5), value(6),
                                  value(7), key("3C"), value(0)};
    QTest::newRow("functions 00 to 07, pseudo-terminal")
        << Simulator::Transport::Pty << 7 << zeroToSeven;
    QTest::newRow("functions 00 to 07")
        << Simulator::Transport::Tcp << 7
        << QStringList{key("08"), first(0), first(1), first(2), first(3), first(4), first(5),
                       first(6), first(7), first(8), // refused: the value passes begin
                       key("3C"), value(0), value(1), value(2), value(3), value(4), value(5),
                       value(6), value(7), key("3C"), value(0)};
    QTest::newRow("functions 00 to 10: a key-level read after every nine")
        << Simulator::Transport::Tcp << 10
        << QStringList{key("08"), first(0), first(1), first(2), first(3), first(4), first(5),
                       first(6), first(7), first(8), key("08"), first(9), first(10), first(11),
                       key("3C"), value(0), value(1), value(2), value(3), value(4), value(5),
                       value(6), value(7), value(8), key("3C"), value(9), value(10), key("3C"),
                       value(0)};
}

// The first pass reads the key level (line 4 only) and every function with all its texts; the
// first refused number ends it, and each value pass reads the key level and then the values of
// the blocks.
void TestMonitorPoll::passes()
{
    QFETCH(Simulator::Transport, transport);
    QFETCH(int, last);
    QFETCH(QStringList, expected);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonSubgrpn* grid = openOnKl00(f, last, MonitorFixture::Options().over(transport));
    QVERIFY2(grid, qPrintable(f.error()));
    QCOMPARE(firstRequests(f, int(expected.size())), expected);
    QCOMPARE(FunctionBlockGrid::BlockCount(*grid->grid()), last + 1);
    const CGridCtrl* g = grid->grid();
    QCOMPARE(g->GetItemText(3, 0), QString("KL:00:01"));
    QCOMPARE(g->GetItemText(3, 1), QString("Links 01"));
    QCOMPARE(g->GetItemText(3, 2), QString("Rechts 01"));
    QCOMPARE(g->GetItemText(4, 0), QString("Omschr KL:00:01"));
    QCOMPARE(g->GetItemText(4, 1), QString("11"));
    QCOMPARE(g->GetItemText(4, 2), QString("21"));
    QCOMPARE(g->GetItemText(4, 3), QString("AI:00:01"));
    QCOMPARE(g->GetItemText(4, 4), QString("DI:00:01"));
    QCOMPARE(g->GetRowHeight(5), FunctionBlockGrid::kSeparatorHeight);
    QVERIFY(grid->inValuePasses());
    QVERIFY(f.boxes().texts().isEmpty());
}

void TestMonitorPoll::addresses_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("highestLan");
    QTest::addColumn<QString>("node");     // the subgroup chosen
    QTest::addColumn<QString>("stored");   // where the controller keeps it
    QTest::addColumn<QString>("keyLevel"); // the key-level function of the controller
    QTest::addColumn<QStringList>("sent"); // key level, first pass, value pass
    QTest::addColumn<QString>("shown");

    QTest::newRow("QM8A 5.10")
        << "QM8A" << "5.10" << 1 << "KL:00  Groep KL:00" << "KL:00" << "SE:00:03"
        << QStringList{"02 08 01SE:00:03", "02 FE 01KL:00:00", "02 3C 00KL:00:00"} << "KL:00:00";
    QTest::newRow("QM8A 5.10 on a LAN")
        << "QM8A" << "5.10" << 2 << "KL:00  Groep KL:00" << "02KL:00" << "SE:00:03"
        << QStringList{"02 08 01SE:00:03", "02 FE 02KL:00:00", "02 3C 02KL:00:00"} << "02KL:00:00";
    QTest::newRow("QM8A 4.40 system subgroup of another subsystem")
        << "QM8A" << "4.40" << 2 << "KL:00  Groep KL:00" << "02KL:00" << "SE:00:03"
        << QStringList{"02 08 00SE:00:03 @01", "02 FE 00KL:00:00 @02", "02 3C 00KL:00:00 @02"}
        << "KL:00:00";
    QTest::newRow("QM8A 4.40 BO:01")
        << "QM8A" << "4.40" << 2 << "BO:01  Groep BO:01" << "BO:01" << "SE:00:03"
        << QStringList{"02 08 00SE:00:03", "02 FE 00BO:01:00", "02 3C 00BO:01:00"} << "BO:01:00";
    QTest::newRow("small family")
        << "QM7B" << "2.10" << 1 << "KL:00  Groep KL:00" << "KL:00" << "I0:00:00"
        << QStringList{"I0:00:00#", "KL:00:00#", "KL:00:00#"} << "KL:00:00";
    QTest::newRow("QM5")
        << "QM5A" << "1.20" << 1 << "KL:00  Groep KL:00" << "KL:00" << "SE:00:03"
        << QStringList{"02 08 01SE:00:03", "02 FE 01KL:00:00", "02 3C 00KL:00:00"} << "KL:00:00";
}

// The functions named by model, firmware and LAN, as the controller receives them, and the
// address a block shows.
void TestMonitorPoll::addresses()
{
    QFETCH(QString, model);
    QFETCH(QString, firmware);
    QFETCH(int, highestLan);
    QFETCH(QString, node);
    QFETCH(QString, stored);
    QFETCH(QString, keyLevel);
    QFETCH(QStringList, sent);
    QFETCH(QString, shown);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY2(f.start(MonitorFixture::Options().family(model, firmware).lan(highestLan)),
             qPrintable(f.error()));
    if (highestLan < 2) {
        f.addSubsystemWith(1, {"SE:00", node.left(5)});
    } else {
        f.addSubsystemWith(1, {"SE:00"});
        f.addSubsystemWith(2, {node.left(5)});
    }
    f.fill(stored, 0);
    f.setKeyLevel(keyLevel, 2);
    MonSubgrpn* grid = f.open();
    QVERIFY(grid);
    MonSubgrpKz* tree = MonitorFixture::treeOf(grid);
    QList<QTreeWidgetItem*> nodes = tree->tree()->findItems(node, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!nodes.isEmpty());
    tree->tree()->setCurrentItem(nodes.last());

    const QString again = sent.at(2).contains(' ') ? sent.at(2).section(' ', 2, 2) : sent.at(2).chopped(1);
    QVERIFY2(f.waitForReads(again, 3), qPrintable(f.requests().join('|')));
    const QStringList seen = f.requests();
    const qsizetype k = seen.indexOf(sent.at(0));
    const qsizetype fn = seen.indexOf(sent.at(1), k + 1);
    const qsizetype valuePass = seen.indexOf(sent.at(2), fn + 1);
    QVERIFY2(k >= 0 && fn > k && valuePass > fn, qPrintable(seen.join('|')));
    QCOMPARE(grid->grid()->GetItemText(0, 0), shown);
    QCOMPARE(FunctionBlockGrid::BlockCount(*grid->grid()), 1);
    if (model == "QM7B") { // the small family reads no input functions
        QVERIFY(grid->grid()->GetItemText(1, 3).isEmpty());
        QVERIFY(grid->grid()->GetItemText(1, 4).isEmpty());
    }
}

// A subgroup with only function 00: after the refusal of 01 the value passes read the one block,
// and the list never gets a second copy of it.
void TestMonitorPoll::onlyFunctionZero()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonSubgrpn* grid = openOnKl00(f, 0);
    QVERIFY2(grid, qPrintable(f.error()));
    QVERIFY(f.waitForReads("00KL:00:00", 4));
    QCOMPARE(blockAddresses(grid->grid()), QStringList{"KL:00:00"});
    QCOMPARE(f.readsOf("01KL:00:01"), 1);
}

void TestMonitorPoll::skippedFunctions_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("all");
    QTest::newRow("no texts")
        << "KL:00  Groep KL:00" << QStringList{"KL:00:00", "KL:00:01", "KL:00:03"}
        << QStringList{"KL:00:00", "KL:00:01", "KL:00:02", "KL:00:03"};
    QTest::newRow("LO with NOP")
        << "LO:01  Groep LO:01" << QStringList{"LO:01:00", "LO:01:02", "LO:01:03"}
        << QStringList{"LO:01:00", "LO:01:01", "LO:01:02", "LO:01:03"};
}

// A function whose texts are all empty, or an LO function whose line-3 value holds NOP, is
// listed only while "Alle functies bekijken" carries its check mark.
void TestMonitorPoll::skippedFunctions()
{
    QFETCH(QString, node);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, all);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY2(f.start(MonitorFixture::Options()), qPrintable(f.error()));
    f.addSubsystemWith(1, {"KL:00", "LO:01"});
    f.fill("KL:00", 3);
    f.fill("LO:01", 3);
    f.change("KL:00:02", [](sim::SimFunction& fn) {
        sim::SimFunction empty;
        empty.address = fn.address;
        fn = empty;
    });
    f.change("LO:01:01", [](sim::SimFunction& fn) { fn.value3 = "NOP "; });
    f.setKeyLevel("SE:00:03", 2);
    MonSubgrpn* grid = f.open();
    QVERIFY(grid);
    QVERIFY(MonitorFixture::choose(grid, node));
    QTRY_VERIFY(grid->inValuePasses());
    QCOMPARE(blockAddresses(grid->grid()), visible);

    grid->OnShowAll();
    QVERIFY(grid->showAll());
    QVERIFY(!grid->inValuePasses());
    QTRY_VERIFY(grid->inValuePasses());
    QCOMPARE(blockAddresses(grid->grid()), all);
    grid->OnShowAll();
    QTRY_VERIFY(grid->inValuePasses());
    QCOMPARE(blockAddresses(grid->grid()), visible);
}

// A key level changed elsewhere builds the whole list again at the next key-level read.
void TestMonitorPoll::newKeyLevelRebuilds()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonSubgrpn* grid = openOnKl00(f, 2);
    QVERIFY2(grid, qPrintable(f.error()));
    QVERIFY(f.waitForReads("00KL:00:02", 2));
    QCOMPARE(grid->keyLevel(), 2);
    const int before = int(f.requests().size());
    f.change("SE:00:03", [](sim::SimFunction& fn) { fn.description = "Veranderd"; });
    f.change("KL:00:01", [](sim::SimFunction& fn) { fn.description = "Nieuw"; });
    f.setKeyLevel("SE:00:03", 3);
    QTRY_COMPARE(grid->keyLevel(), 3);
    QTRY_VERIFY(f.requests().mid(before).contains(first(2)));
    QTRY_VERIFY(grid->inValuePasses());
    QCOMPARE(grid->grid()->GetItemText(4, 0), QString("Nieuw"));
    QCOMPARE(blockAddresses(grid->grid()), (QStringList{"KL:00:00", "KL:00:01", "KL:00:02"}));
}

// A refused read in a value pass starts the pass again at block 0: the blocks after it are not
// read while it stays refused.
void TestMonitorPoll::refusedBlockRestartsThePass()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonSubgrpn* grid = openOnKl00(f, 5);
    QVERIFY2(grid, qPrintable(f.error()));
    QVERIFY(f.waitForReads("00KL:00:05", 1));
    f.controller().refuse("KL:00:03", SubgroupController::kNoSuchFunction);
    const int refusedFrom = f.readsOf("00KL:00:03") + 1;
    QVERIFY(f.waitForReads("00KL:00:03", refusedFrom + 3));
    const QStringList seen = f.requests();
    const qsizetype start = seen.indexOf(value(3), seen.lastIndexOf(value(5)) + 1);
    QVERIFY(start > 0);
    const QStringList after = seen.mid(start);
    QVERIFY(!after.contains(value(4)));
    QVERIFY(!after.contains(value(5)));
    QVERIFY(after.contains(value(0)));
    QVERIFY(after.contains(key("3C")));
    QCOMPARE(FunctionBlockGrid::BlockCount(*grid->grid()), 6);
    QVERIFY(f.boxes().texts().isEmpty());
}

// A controller that refuses its key level still has its functions read: the refusal is
// logged once, no box comes up, and the value passes go on reading the blocks.
void TestMonitorPoll::refusedKeyLevelIsLoggedOnce()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY2(f.start({}), qPrintable(f.error()));
    f.addSubsystemWith(1, {"KL:00"});
    f.fill("KL:00", 2);
    f.controller().refuse("SE:00:03", SubgroupController::kNoSuchFunction);
    MonSubgrpn* grid = f.open();
    QVERIFY(grid && MonitorFixture::choose(grid, "KL:00  Groep KL:00"));
    QTRY_VERIFY(grid->inValuePasses());
    QVERIFY(f.waitForReads("00KL:00:02", 3));
    QCOMPARE(blockAddresses(grid->grid()), (QStringList{"KL:00:00", "KL:00:01", "KL:00:02"}));
    QCOMPARE(grid->grid()->GetItemText(FunctionBlockGrid::ValueRow(1), 1), QStringLiteral("11"));
    QVERIFY(grid->polling());
    // Each pass asks for the key level once, not at every tick.
    const QStringList seen = f.requests();
    QVERIFY2(seen.count(key("08")) + seen.count(key("3C")) <= seen.count(value(2)) + 2,
             qPrintable(seen.join('|')));
    QStringList refusals;
    for (const QString& line : f.log().split("\r\n"))
        if (line.contains("Niet bestaande functie (") && line.contains("SE:00:03"))
            refusals << line;
    QCOMPARE(refusals.size(), 1);
    QVERIFY(f.boxes().texts().isEmpty());
}

// An input function shown as "***" is never asked for again in the value passes.
void TestMonitorPoll::notRequestedInputDropsItsBit()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY(f.start(MonitorFixture::Options()));
    f.addSubsystemWith(1, {"KL:00"});
    f.fill("KL:00", 2);
    f.change("KL:00:01", [](sim::SimFunction& fn) { fn.input3 = "***"; });
    f.change("KL:00:02", [](sim::SimFunction& fn) { fn.input4 = "***"; });
    f.setKeyLevel("SE:00:03", 2);
    MonSubgrpn* grid = f.open();
    QVERIFY(grid && MonitorFixture::choose(grid, "KL:00  Groep KL:00"));
    QVERIFY(f.waitForReads("00KL:00:02", 2));
    const QStringList seen = f.requests();
    QVERIFY(seen.contains("02 3C 00KL:00:00"));
    QVERIFY(seen.contains("02 2C 00KL:00:01"));
    QVERIFY(seen.contains("02 1C 00KL:00:02"));
    QVERIFY(!seen.contains("02 3C 00KL:00:01"));
    QCOMPARE(grid->grid()->GetItemText(4, 3), QString("***"));
}

void TestMonitorPoll::statusLetters_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("alarm");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<COLORREF>("background");
    QTest::newRow("line 3 in alarm") << 3 << true << false << "11A" << RGB(255, 0, 0);
    QTest::newRow("line 3 blocked") << 3 << false << true << "11B" << RGB(255, 255, 0);
    QTest::newRow("line 3 both") << 3 << true << true << "11AB" << RGB(0, 255, 0);
    QTest::newRow("line 4 in alarm") << 4 << true << false << "21A" << RGB(255, 0, 0);
    QTest::newRow("line 4 blocked") << 4 << false << true << "21B" << RGB(255, 255, 0);
    QTest::newRow("line 4 both") << 4 << true << true << "21AB" << RGB(2, 255, 0);
}

// The status letters the controller shows after a value colour its cell, and the colour goes
// again with the letters.
void TestMonitorPoll::statusLetters()
{
    QFETCH(int, line);
    QFETCH(bool, alarm);
    QFETCH(bool, blocked);
    QFETCH(QString, shown);
    QFETCH(COLORREF, background);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonSubgrpn* grid = openOnKl00(f, 2);
    QVERIFY2(grid, qPrintable(f.error()));
    QTRY_VERIFY(grid->inValuePasses());
    const CGridCtrl* g = grid->grid();
    const COLORREF normal = g->GetItemBkColour(4, line - 2);
    f.change("KL:00:01", [&](sim::SimFunction& fn) {
        (line == 3 ? fn.alarm3 : fn.alarm4) = alarm;
        (line == 3 ? fn.blocked3 : fn.blocked4) = blocked;
    });
    QTRY_COMPARE(g->GetItemText(4, line - 2), shown);
    QCOMPARE(g->GetItemBkColour(4, line - 2), background);
    QCOMPARE(g->GetItemBkColour(4, 5 - line), normal); // the other line stays as it was

    f.change("KL:00:01", [](sim::SimFunction& fn) {
        fn.alarm3 = fn.alarm4 = fn.blocked3 = fn.blocked4 = false;
    });
    QTRY_COMPARE(g->GetItemText(4, line - 2), shown.left(2));
    QCOMPARE(g->GetItemBkColour(4, line - 2), normal);
}

// A cell the operator is editing keeps his text and colour while the poll goes on; the other
// cells follow the controller.
void TestMonitorPoll::cellBeingEditedIsKept()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonSubgrpn* grid = openOnKl00(f, 2);
    QVERIFY2(grid, qPrintable(f.error()));
    QTRY_VERIFY(grid->inValuePasses());
    CGridCtrl* g = grid->grid();
    QLineEdit* editor = MonitorFixture::typeInto(g, 4, 1, "5");
    QVERIFY(editor);
    QVERIFY(g->IsItemEditing(4, 1));

    f.change("KL:00:01", [](sim::SimFunction& fn) {
        fn.value3 = "99";
        fn.alarm3 = true;
        fn.value4 = "98";
    });
    const int reads = f.readsOf("00KL:00:01");
    QVERIFY(f.waitForReads("00KL:00:01", reads + 2));
    QTRY_COMPARE(g->GetItemText(4, 2), QString("98"));
    QCOMPARE(g->GetItemText(4, 1), QString("11"));
    QCOMPARE(g->GetItemBkColour(4, 1), g->GetItemBkColour(7, 1));
    QCOMPARE(editor->text(), QString("5"));
    QVERIFY(g->IsItemEditing(4, 1));
    // Ended: the typed value goes to the controller and comes back from it.
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!g->IsItemEditing(4, 1));
    QVERIFY(grid->polling());
    QTRY_COMPARE(g->GetItemText(4, 1), QString("5A"));
    QCOMPARE(g->GetItemBkColour(4, 1), RGB(255, 0, 0));
}

// A read failure other than a refusal stops the poll with its message, logged too; on a TCP
// installation a port message names "internet".
void TestMonitorPoll::readFailureStops()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonSubgrpn* grid = openOnKl00(f, 2);
    QVERIFY2(grid, qPrintable(f.error()));
    QTRY_VERIFY(grid->inValuePasses());
    unsigned ignored = 0;
    theLink.CloseTcp(&ignored);
    QTRY_VERIFY(!grid->polling());
    QCOMPARE(f.boxes().texts(), QStringList{"Schrijven naar internet poort mislukt."});
    QVERIFY(f.log().contains("Schrijven naar internet poort mislukt."));
    QVERIFY(MonitorFixture::isOpen(grid));
    QTest::qWait(50);
    QVERIFY(!grid->polling());
}

// Choosing the subgroup that is shown does not restart a poll that stopped; another subgroup
// or "Alle functies bekijken" does.
void TestMonitorPoll::sameSubgroupDoesNotRestart()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonSubgrpn* grid = openOnKl00(f, 1);
    QVERIFY2(grid, qPrintable(f.error()));
    QTRY_VERIFY(grid->inValuePasses());
    f.simulator().withController([](sim::ControllerSim& c) { c.setDefaultStatus(0); });
    f.controller().refuse("KL:00:01", SubgroupController::kKeyLevelTooLow);
    QTRY_VERIFY(!grid->polling());
    QCOMPARE(f.boxes().texts(), QStringList{"Sleutelniveau is te laag."});
    const int seen = int(f.requests().size());

    Update_param p;
    p.c = "KL:00  Groep KL:00";
    p.subsystem = 1;
    grid->GetDocument()->UpdateAllViews(MonitorFixture::treeOf(grid), Hint::SubgroupChosen, &p);
    QTest::qWait(50);
    QVERIFY(!grid->polling());
    QCOMPARE(int(f.requests().size()), seen);

    QVERIFY(MonitorFixture::choose(grid, "LO:01  Groep LO:01"));
    QVERIFY(grid->polling());
    QCOMPARE(grid->subgroupCode(), QString("LO:01"));
    QTRY_VERIFY(int(f.requests().size()) > seen);
    QVERIFY(MonitorFixture::choose(grid, "KL:00  Groep KL:00"));
    QTRY_VERIFY(!grid->polling()); // still refused
    f.controller().refuse("KL:00:01", SubgroupController::kKeyLevelTooLow, 0);
    grid->OnShowAll();
    QVERIFY(grid->polling());
    QTRY_VERIFY(grid->inValuePasses());
}

// The connection ends: the window closes at the next tick, and the count of monitors goes down.
void TestMonitorPoll::connectionEndCloses()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QPointer<MonSubgrpn> grid = openOnKl00(f, 1);
    QVERIFY2(grid, qPrintable(f.error()));
    QTRY_VERIFY(grid->inValuePasses());
    QCOMPARE(*f.frame()->GetSubgroupMonitorCount(), 1);
    *f.frame()->GetLinkState() = 0;
    QTRY_VERIFY(!MonitorFixture::isOpen(grid));
    QTRY_VERIFY(!grid);
    QCOMPARE(*f.frame()->GetSubgroupMonitorCount(), 0);
    QVERIFY(f.boxes().texts().isEmpty());
}

// On a modem line whose carrier has gone the operator is told, the log says so, and the window
// closes.
void TestMonitorPoll::carrierLost()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QPointer<MonSubgrpn> grid = openOnKl00(f, 1, MonitorFixture::Options().over(Simulator::Transport::Pty));
    QVERIFY2(grid, qPrintable(f.error()));
    QTRY_VERIFY(grid->inValuePasses());
    f.frame()->GetInstallation()->m_SoortVerbinding = 1;
    f.frame()->GetInstallation()->m_Modemnummer = "0201234567";
    QTRY_VERIFY(!MonitorFixture::isOpen(grid));
    QCOMPARE(f.boxes().texts(),
             QStringList{"Modemverbinding is weggevallen.\nVerbreek de verbinding en probeer opnieuw "
                         "verbinding te maken."});
    QVERIFY(f.log().contains("Modemverbinding is weggevallen."));
    QCOMPARE(*f.frame()->GetSubgroupMonitorCount(), 0);
}

QTEST_MAIN(TestMonitorPoll)
#include "tst_monitorpoll.moc"
