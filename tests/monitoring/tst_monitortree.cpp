// The subgroup tree of the "Monitoren subgroepen" window against the controller simulator over
// TCP, on a real database: its nodes by model family and LAN, the subgroup it hands the grid,
// a subsystem node, and the grid's requests to go to another subgroup.
#include "MonitorFixture.h"

#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "monitoring/MonSubgrpKz.h"
#include "monitoring/MonSubgrpfrm.h"
#include "monitoring/MonSubgrpn.h"
#include "platform/CDocument.h"
#include "shell/CMainFrame.h"
#include "shell/Update_param.h"

#include <QPointer>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>

namespace {

QStringList texts(QTreeWidgetItem* parent)
{
    QStringList out;
    for (int i = 0; i < parent->childCount(); ++i)
        out << parent->child(i)->text(0);
    return out;
}

void askGoTo(MonSubgrpn* grid, const QString& target)
{
    Update_param p;
    p.c = target;
    grid->GetDocument()->UpdateAllViews(grid, Hint::GoToSubgroup, &p);
}

} // namespace

class TestMonitorTree : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

private Q_SLOTS:
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    void smallFamilyAllAtTheRoot();
    void largeFamilySubsystemNodes();
    void subsystemNodeStopsTheGrid();
    void goTo_data();
    void goTo();
    void windowLayoutAndCount();
};

// Three subsystems of a small-family installation: all subgroups at the root, sorted; the
// grid is told subsystem 1.
void TestMonitorTree::smallFamilyAllAtTheRoot()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY2(f.start(MonitorFixture::Options().family("QM7B", "2.10").lan(3)), qPrintable(f.error()));
    f.addSubsystemWith(1, {"KL:00", "SE:00"});
    f.addSubsystemWith(2, {"BO:01"});
    f.addSubsystemWith(3, {"AI:00", "KE:00"});
    f.fill("KL:00", 1);
    f.setKeyLevel("I0:00:00", 2);
    MonSubgrpn* grid = f.open();
    QVERIFY(grid);
    QTreeWidget* tree = MonitorFixture::treeOf(grid)->tree();
    QCOMPARE(texts(tree->invisibleRootItem()),
             (QStringList{"AI:00  Groep AI:00", "BO:01  Groep BO:01", "KE:00  Groep KE:00",
                          "KL:00  Groep KL:00", "SE:00  Groep SE:00"}));
    QVERIFY(!tree->currentItem());
    QVERIFY(!grid->polling());

    QVERIFY(MonitorFixture::choose(grid, "KL:00  Groep KL:00"));
    QCOMPARE(grid->subgroupCode(), QString("KL:00"));
    QCOMPARE(grid->subsystem(), 1);
    QTRY_VERIFY(grid->inValuePasses());
    QCOMPARE(MonitorFixture::column(grid->grid(), 0).value(0), QString("KL:00:00"));
    QCOMPARE(grid->GetDocument()->GetTitle(),
             QString("Monitoren subgroepen - Ketelhuis - KL:00  Groep KL:00"));
}

// A large-family installation with three LAN addresses whose subsystem 2 is not stored: nodes
// 1 and 3, each with its subgroups sorted; a subgroup under 3 is polled in subsystem 3.
void TestMonitorTree::largeFamilySubsystemNodes()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY2(f.start(MonitorFixture::Options().family("QM8A", "5.10").lan(3)), qPrintable(f.error()));
    f.addSubsystemWith(1, {"SE:00", "KL:00"});
    f.addSubsystemWith(3, {"KL:01", "BO:01", "AI:00"});
    f.fill("03BO:01", 2);
    f.setKeyLevel("SE:00:03", 2);
    MonSubgrpn* grid = f.open();
    QVERIFY(grid);
    QTreeWidget* tree = MonitorFixture::treeOf(grid)->tree();
    QCOMPARE(texts(tree->invisibleRootItem()),
             (QStringList{"Subsysteem 1   1", "Subsysteem 3   3"}));
    QCOMPARE(texts(tree->topLevelItem(0)), (QStringList{"KL:00  Groep KL:00", "SE:00  Groep SE:00"}));
    QCOMPARE(texts(tree->topLevelItem(1)),
             (QStringList{"AI:00  Groep AI:00", "BO:01  Groep BO:01", "KL:01  Groep KL:01"}));
    QVERIFY(!tree->topLevelItem(0)->isExpanded());

    tree->setCurrentItem(tree->topLevelItem(1)->child(1));
    QCOMPARE(grid->subsystem(), 3);
    QTRY_VERIFY(grid->inValuePasses());
    QCOMPARE(MonitorFixture::column(grid->grid(), 0),
             (QStringList{"03BO:01:00", "Omschr BO:01:00", "", "03BO:01:01", "Omschr BO:01:01", "",
                          "03BO:01:02", "Omschr BO:01:02", ""}));
    QVERIFY(f.requests().contains("02 FE 03BO:01:02"));
}

// A subsystem node stops the grid and empties it.
void TestMonitorTree::subsystemNodeStopsTheGrid()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY2(f.start(MonitorFixture::Options().lan(2)), qPrintable(f.error()));
    f.addSubsystemWith(1, {"KL:00"});
    f.addSubsystemWith(2, {"KL:00"});
    f.fill("KL:00", 3);
    f.setKeyLevel("SE:00:03", 2);
    MonSubgrpn* grid = f.open();
    QVERIFY(grid);
    QVERIFY(MonitorFixture::choose(grid, "KL:00  Groep KL:00"));
    QTRY_VERIFY(grid->inValuePasses());
    MonSubgrpKz* tree = MonitorFixture::treeOf(grid);
    tree->tree()->setCurrentItem(tree->tree()->topLevelItem(1));
    QVERIFY(!grid->polling());
    QCOMPARE(grid->grid()->GetRowCount(), 0);
    QVERIFY(grid->subgroupCode().isEmpty());
    const int seen = f.requests().size();
    QTest::qWait(100);
    QCOMPARE(f.requests().size(), seen);
}

void TestMonitorTree::goTo_data()
{
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("highestLan");
    QTest::addColumn<QString>("start");  // the node chosen first
    QTest::addColumn<QString>("target"); // what the grid asks for
    QTest::addColumn<QString>("chosen"); // the node chosen then
    QTest::addColumn<int>("subsystem");
    QTest::addColumn<bool>("notFound");
    QTest::newRow("input function of group EF, with its subsystem")
        << "5.10" << 3 << "KL:00  Groep KL:00" << "03EF:01" << "EF:01  Groep EF:01" << 3 << false;
    QTest::newRow("in the subsystem of the selection")
        << "5.10" << 3 << "KL:00  Groep KL:00" << "KL:01:05" << "KL:01  Groep KL:01" << 1 << false;
    QTest::newRow("old firmware: the first subsystem that has it")
        << "4.40" << 3 << "KL:00  Groep KL:00" << "BO:01:05" << "BO:01  Groep BO:01" << 3 << false;
    QTest::newRow("unknown subgroup")
        << "5.10" << 3 << "KL:00  Groep KL:00" << "KL:07:01" << "KL:00  Groep KL:00" << 1 << true;
    QTest::newRow("unknown subsystem")
        << "5.10" << 3 << "KL:00  Groep KL:00" << "05EF:01" << "KL:00  Groep KL:00" << 1 << true;
    QTest::newRow("root subgroups, new firmware")
        << "5.10" << 1 << "KL:00  Groep KL:00" << "KL:01:05" << "KL:01  Groep KL:01" << 1 << false;
    QTest::newRow("root subgroups, old firmware searched by code")
        << "4.40" << 1 << "KL:00  Groep KL:00" << "KL:01:05" << "KL:01  Groep KL:01" << 1 << false;
}

// The grid's go-to request (hint 14) selects the subgroup, which the grid then polls; one that
// cannot be resolved shows 63423 and leaves the poll as it was.
void TestMonitorTree::goTo()
{
    QFETCH(QString, firmware);
    QFETCH(int, highestLan);
    QFETCH(QString, start);
    QFETCH(QString, target);
    QFETCH(QString, chosen);
    QFETCH(int, subsystem);
    QFETCH(bool, notFound);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY2(f.start(MonitorFixture::Options().family("QM8A", firmware).lan(highestLan)),
             qPrintable(f.error()));
    f.addSubsystemWith(1, {"KL:00", "KL:01"});
    if (highestLan > 1) {
        f.addSubsystemWith(2, {"KL:00"});
        f.addSubsystemWith(3, {"BO:01", "EF:01"});
    }
    f.fill("KL:00", 2);
    f.setKeyLevel("SE:00:03", 2);
    MonSubgrpn* grid = f.open();
    QVERIFY(grid);
    QVERIFY(MonitorFixture::choose(grid, start));
    QTRY_VERIFY(grid->inValuePasses());

    askGoTo(grid, target);
    QTreeWidgetItem* current = MonitorFixture::treeOf(grid)->tree()->currentItem();
    QVERIFY(current);
    QCOMPARE(current->text(0), chosen);
    QCOMPARE(grid->subsystem(), subsystem);
    QCOMPARE(grid->subgroupCode(), chosen.left(5));
    QCOMPARE(f.boxes().texts(), notFound ? QStringList{"Subgroep niet gevonden."} : QStringList());
    if (notFound) {
        QVERIFY(grid->polling());
        QVERIFY(grid->inValuePasses());
    }
}

// The window: tree and grid side by side, the grid the active pane; the count of open monitors
// goes up with the window and down when it goes, and a third window is not opened.
void TestMonitorTree::windowLayoutAndCount()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY2(f.start(MonitorFixture::Options()), qPrintable(f.error()));
    f.addSubsystemWith(1, {"KL:00"});
    QPointer<MonSubgrpn> first = f.open();
    QVERIFY(first);
    auto* frame = qobject_cast<MonSubgrpfrm*>(first->GetParentFrame());
    QVERIFY(frame);
    QCOMPARE(frame->splitter()->count(), 2);
    QVERIFY(frame->splitter()->widget(0) == MonitorFixture::treeOf(first));
    QVERIFY(frame->splitter()->widget(1) == first);
    QCOMPARE(frame->focusProxy(), static_cast<QWidget*>(first.data()));
    QCOMPARE(first->GetDocument()->GetTitle(), QString("Monitoren subgroepen - Verbinding met Ketelhuis"));
    QCOMPARE(*f.frame()->GetSubgroupMonitorCount(), 1);

    QPointer<MonSubgrpn> second = f.open();
    QVERIFY(second && second != first);
    QCOMPARE(*f.frame()->GetSubgroupMonitorCount(), 2);
    f.open();
    QCOMPARE(*f.frame()->GetSubgroupMonitorCount(), 2);

    first->GetParentFrame()->close();
    QTRY_VERIFY(!first);
    QCOMPARE(*f.frame()->GetSubgroupMonitorCount(), 1);
}

QTEST_MAIN(TestMonitorTree)
#include "tst_monitortree.moc"
