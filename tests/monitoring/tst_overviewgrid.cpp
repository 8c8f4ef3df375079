// The grid of the "Overzichten" window in a running program on a real database, connected to the
// controller simulator over TCP or not: the load from the shadow file, the poll and its masks,
// adding, inserting and deleting entries, the edit rules, typed addresses, writes and blocks,
// the context menus, the column widths and printing.
#include "MonitorFixture.h"
#include "OverviewWindow.h"

#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "drawing/DrawingMime.h"
#include "monitoring/FunctionBlockGrid.h"
#include "monitoring/FunctionDragSource.h"
#include "monitoring/MonVrijFun.h"
#include "monitoring/MonVrijeFunKz.h"
#include "platform/CDocument.h"
#include "platform/CMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/Update_param.h"
#include "shell/setup.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

using Options = MonitorFixture::Options;

namespace {

constexpr int kOther = 8;
constexpr COLORREF kGrey = RGB(220, 220, 220);

QPoint centreOf(CGridCtrl* grid, int row, int col)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    return grid->viewport()->mapToGlobal(cell.center());
}

// Column 0 of every address row.
QStringList addresses(const CGridCtrl* grid)
{
    QStringList out;
    for (int row = 0; row < grid->GetRowCount(); row += 3)
        out << grid->GetItemText(row, 0);
    return out;
}

QStringList rowTexts(const CGridCtrl* grid, int row)
{
    QStringList out;
    for (int col = 0; col < 5; ++col)
        out << grid->GetItemText(row, col);
    return out;
}

// The reads the controller saw from request `from` on: "<mask> <wire>", or the console line.
QStringList readsFrom(const MonitorFixture& f, int from)
{
    QStringList out;
    const QList<MonitorFixture::Request> all = f.requests();
    for (int i = from; i < all.size(); ++i) {
        if (all[i].startsWith(QLatin1String("02 ")))
            out << all[i].mid(3);
        else if (all[i].endsWith(QLatin1Char('#'))) // a console read
            out << all[i];
    }
    return out;
}

} // namespace

class TestOverviewGrid : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;
    long m_kl00 = 0; // the shadow subgroup KL:00 of subsystem 1
    long m_se00 = 0; // and SE:00

    // Ketelhuis (7) with subsystem 1: KL:00 (functions 0 to 9), AI:00 and SE:00 (0 to 3) in
    // its configuration, its shadow file (values 100 + n and 200 + n) and its controller
    // (values 10 + n and 20 + n); the program connected to it or not.
    bool prepare(MonitorFixture& f, const Options& options, int linkState,
                 const QString& summary = QString())
    {
        if (!f.start(options))
            return false;
        if (!DatabaseFixture::exec(
                f.db(),
                QStringLiteral("UPDATE [Installaties] SET [Versie] = ?, [Tot_cnf] = ?, "
                               "[Connect_to_sys_nr] = ? WHERE [InstalNr] = ?"),
                {options.firmware, summary, options.connectedTo, MonitorFixture::kInstalNr}))
            return false;
        const long subsys = f.addSubsystem(1);
        m_kl00 = f.addSubgroup(subsys, QStringLiteral("KL:00"), QStringLiteral("Ketel"), 9);
        const long ai00 =
            f.addSubgroup(subsys, QStringLiteral("AI:00"), QStringLiteral("Ingangen"), 3);
        m_se00 = f.addSubgroup(subsys, QStringLiteral("SE:00"), QStringLiteral("Systeem"), 3);
        for (int n = 0; n <= 9; ++n)
            f.addShadowRow(m_kl00, n,
                           {QStringLiteral("Links %1").arg(n), QStringLiteral("Rechts %1").arg(n),
                            QStringLiteral("  Oud %1 ").arg(n),
                            // 6 in alarm on line 3 and blocked on line 4
                            QString::number(100 + n) + (n == 6 ? "A" : ""),
                            QString::number(200 + n) + (n == 6 ? "B" : ""),
                            QStringLiteral("AI:00:0%1").arg(n), "***"});
        for (long group : {ai00, m_se00})
            for (int n = 0; n <= 3; ++n)
                f.addShadowRow(group, n, {"", "", "Oud", "1", "2"});
        f.fill(QStringLiteral("KL:00"), 9);
        f.fill(QStringLiteral("AI:00"), 3);
        f.fill(QStringLiteral("SE:00"), 3);
        *f.frame()->GetLinkState() = linkState;
        return true;
    }

    // prepare(), then the overview "Ketels" of Ketelhuis with these functions, shown; its id.
    MonVrijFun* showKetels(MonitorFixture& f, const Options& options, int linkState,
                           const QStringList& functions, long* id = nullptr,
                           const QString& summary = QString())
    {
        if (!prepare(f, options, linkState, summary))
            return nullptr;
        const long added =
            OverviewWindow::add(f.db(), MonitorFixture::kInstalNr, "Ketels", functions);
        if (id)
            *id = added;
        return show(f, "Ketels");
    }

    // Opens the window and chooses the overview `name`; the grid once it is loaded (polling in
    // value reads when connected).
    static MonVrijFun* show(MonitorFixture& f, const QString& name, MonVrijeFunKz* tree = nullptr)
    {
        if (!tree)
            tree = OverviewWindow::open(f.frame());
        if (!tree)
            return nullptr;
        const QList<QTreeWidgetItem*> found =
            tree->tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty())
            return nullptr;
        tree->tree()->setCurrentItem(found.first());
        MonVrijFun* grid = OverviewWindow::gridOf(tree);
        if (!grid || grid->overview() < 0)
            return nullptr;
        const bool loaded = QTest::qWaitFor(
            [&] {
                return grid->Connected() ? grid->pollState() == 1 && grid->readMode() == 1
                                         : !grid->timerRunning();
            },
            10000);
        return loaded ? grid : nullptr;
    }

    // Types the text into the cell and Enter; false when the grid refused the edit.
    static bool commit(CGridCtrl* grid, int row, int col, const QString& text)
    {
        QLineEdit* editor = MonitorFixture::typeInto(grid, row, col, text);
        if (!editor)
            return false;
        QTest::keyClick(editor, Qt::Key_Return);
        return QTest::qWaitFor([&] { return !grid->IsItemEditing(row, col); }, 2000);
    }

    // An edit box that opens on the cell, closed again with Escape.
    static bool editable(CGridCtrl* grid, int row, int col)
    {
        QLineEdit* editor = MonitorFixture::typeInto(grid, row, col, QStringLiteral("1"));
        if (!editor)
            return false;
        QTest::keyClick(editor, Qt::Key_Escape);
        return QTest::qWaitFor([&] { return !grid->IsItemEditing(row, col); }, 2000);
    }

    static QString title(MonVrijFun* grid) { return grid->GetDocument()->GetTitle(); }

private Q_SLOTS:
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    void offlineLoad_data();
    void offlineLoad();
    void connectedPoll_data();
    void connectedPoll();
    void failedReadMarksTheEntry();
    void typedAddressReadsFromTwoBefore();
    void addInsertDelete();
    void editRules_data();
    void editRules();
    void typedAddress_data();
    void typedAddress();
    void refusedAddressComesBack();
    void writeValue_data();
    void writeValue();
    void typedValueReachesTheNamedFunction_data();
    void typedValueReachesTheNamedFunction();
    void editAfterConnectionEnded_data();
    void editAfterConnectionEnded();
    void blockAndMenus();
    void qm5Greying_data();
    void qm5Greying();
    void otherInstallationStaysOffline();
    void connectionEndsMidPoll();
    void choosingAgainAndInstallationItem();
    void idleCountdownAndClose();
    void widths();
    void printToPdf();
    void dragStart();
};

void TestOverviewGrid::offlineLoad_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("headers"); // of KL:00:05
    QTest::newRow("large family") << "QM8A" << "5.10" << "" << QStringList{"Links 5", "Rechts 5"};
    // The small family's header texts come from its own table (empty here), never from the
    // shadow file.
    QTest::newRow("small family") << "QM7B" << "4.40" << "KL01AI01SE01" << QStringList{"", ""};
}

// Without a connection the entries show the shadow file's texts in light grey, an address the
// configuration lacks gets a star, alarm and block colours come from the values; nothing is
// read and no timer runs.
void TestOverviewGrid::offlineLoad()
{
    QFETCH(QString, model);
    QFETCH(QString, firmware);
    QFETCH(QString, summary);
    QFETCH(QStringList, headers);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonVrijFun* grid =
        showKetels(f, Options().family(model, firmware), 0,
                   {"KL:00:05", "01KL:00:06", "KL:05:00", "", "AI:00:01"}, nullptr, summary);
    QVERIFY2(grid, qPrintable(f.error()));
    CGridCtrl* g = grid->grid();

    QCOMPARE(addresses(g), (QStringList{"KL:00:05", "01KL:00:06", "KL:05:00*", "", "AI:00:01"}));
    QCOMPARE(rowTexts(g, 0), (QStringList{"KL:00:05", headers[0], headers[1], "", ""}));
    QCOMPARE(rowTexts(g, 1), (QStringList{"Oud 5", "105", "205", "AI:00:05", "***"}));
    QCOMPARE(rowTexts(g, 4), (QStringList{"Oud 6", "106A", "206B", "AI:00:06", "***"}));
    QCOMPARE(rowTexts(g, 7), (QStringList{"", "", "", "", ""}));
    QCOMPARE(g->GetRowHeight(2), 2);
    QCOMPARE(g->GetTextBkColor(), kGrey);
    QCOMPARE(g->GetItemBkColour(1, 1), kGrey);
    QCOMPARE(g->GetItemBkColour(4, 1), FunctionBlockGrid::kInAlarm);
    QCOMPARE(g->GetItemBkColour(4, 2), FunctionBlockGrid::kBlocked);
    QCOMPARE(title(grid), QString("Overzichten"));
    QVERIFY(!grid->timerRunning());
    QTest::qWait(100);
    QVERIFY(readsFrom(f, 0).isEmpty());
}

void TestOverviewGrid::connectedPoll_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("firstPass");
    QTest::addColumn<QStringList>("valuePass");
    QTest::addColumn<bool>("pty");
    const QStringList full{"FE 00KL:00:05", "FE 00AI:00:01", "FE 00SE:00:01"};
    const QStringList values{"3C 00KL:00:05", "3E 00AI:00:01", "3E 00SE:00:01"};
    const QStringList console{"KL:00:05#", "AI:00:01#", "SE:00:01#"};
    QTest::newRow("large family") << "QM8A" << "5.10" << "" << full << values << false;
    QTest::newRow("large family over a pseudo-terminal")
        << "QM8A" << "5.10" << "" << full << values << true;
    QTest::newRow("small family") << "QM7B" << "5.10" << "" << console << console << false;
}

// Connected, a first pass reads everything, then the values (with the descriptions of I/O
// functions and SE:00:01); the small family always reads description and values. An empty
// entry is never read.
void TestOverviewGrid::connectedPoll()
{
    QFETCH(QString, model);
    QFETCH(QString, firmware);
    QFETCH(QString, summary);
    QFETCH(QStringList, firstPass);
    QFETCH(QStringList, valuePass);
    QFETCH(bool, pty);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    Options options = Options().family(model, firmware);
    if (pty)
        options.over(sim::Simulator::Transport::Pty);
    MonVrijFun* grid = showKetels(f, options, 2,
                                  {"KL:00:05", "", "AI:00:01", "SE:00:01"}, nullptr, summary);
    QVERIFY2(grid, qPrintable(f.error()));
    CGridCtrl* g = grid->grid();
    QCOMPARE(title(grid), QString("Overzichten - Verbinding met Ketelhuis"));
    QVERIFY(f.waitForRequests(6));
    QCOMPARE(readsFrom(f, 0).mid(0, 6), firstPass + valuePass);
    QCOMPARE(rowTexts(g, 1).mid(1, 2), (QStringList{"15", "25"}));
    QVERIFY(g->GetItemText(1, 0).startsWith("Omschr KL:"));
    if (model == "QM8A") {
        QCOMPARE(rowTexts(g, 0), (QStringList{"KL:00:05", "Links 05", "Rechts 05", "", ""}));
        QCOMPARE(rowTexts(g, 1).mid(3), (QStringList{"AI:00:05", "DI:00:05"}));
    } else { // description and values only
        QCOMPARE(rowTexts(g, 0), (QStringList{"KL:00:05", "", "", "", ""}));
        QCOMPARE(rowTexts(g, 1).mid(3), (QStringList{"", ""}));
    }
    QCOMPARE(rowTexts(g, 4), (QStringList{"", "", "", "", ""}));

    // Values follow the controller; a value in alarm turns red.
    f.change("KL:00:05", [](sim::SimFunction& fn) {
        fn.value3 = "42";
        fn.alarm4 = true;
    });
    QTRY_COMPARE(g->GetItemText(1, 1), QString("42"));
    QTRY_COMPARE(g->GetItemBkColour(1, 2), FunctionBlockGrid::kInAlarm);
}

// A read the controller refuses marks the address with a star; the entry is not read again
// until the overview is loaded again.
void TestOverviewGrid::failedReadMarksTheEntry()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY2(prepare(f, Options(), 2), qPrintable(f.error()));
    OverviewWindow::add(db, MonitorFixture::kInstalNr, "Ketels", {"KL:00:05", "KL:00:06"});
    f.controller().refuse("00KL:00:05", sim::SubgroupController::kNoSuchFunction);
    MonVrijFun* grid = show(f, "Ketels");
    QVERIFY(grid);
    CGridCtrl* g = grid->grid();
    QCOMPARE(g->GetItemText(0, 0), QString("KL:00:05*"));
    const int reads = f.readsOf("00KL:00:05");
    QVERIFY(f.waitForReads("00KL:00:06", 5));
    QCOMPARE(f.readsOf("00KL:00:05"), reads);
    QCOMPARE(reads, 1);
    QVERIFY(f.log().indexOf("KL:00:05") < 0); // nothing logged
    QVERIFY(f.boxes().texts().isEmpty());
}

// An address typed while connected reads in full from two entries before it until the poll
// has passed it, then values again.
void TestOverviewGrid::typedAddressReadsFromTwoBefore()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    long id = 0;
    MonVrijFun* grid = showKetels(
        f, Options(), 2, {"KL:00:01", "KL:00:02", "KL:00:03", "KL:00:04", "KL:00:05"}, &id);
    QVERIFY2(grid, qPrintable(f.error()));
    CGridCtrl* g = grid->grid();
    QLineEdit* editor = MonitorFixture::typeInto(g, 9, 0, "kl:00:07");
    QVERIFY(editor);
    const int before = f.requests().size();
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!g->IsItemEditing(9, 0));
    QCOMPARE(g->GetItemText(9, 0), QString("KL:00:07"));
    QCOMPARE(OverviewWindow::functionsOf(db, id).value(3), QString("4=KL:00:07"));
    QVERIFY(f.waitForReads("00KL:00:05", f.readsOf("00KL:00:05") + 1));
    QStringList reads = readsFrom(f, before);
    reads = reads.mid(reads.indexOf("FE 00KL:00:02"), 4);
    QCOMPARE(reads,
             (QStringList{"FE 00KL:00:02", "FE 00KL:00:03", "FE 00KL:00:07", "3C 00KL:00:05"}));
    QTRY_COMPARE(g->GetItemText(10, 0), QString("Omschr KL:00:07"));
    QVERIFY(!grid->editRestart());
    QCOMPARE(grid->readMode(), 1);
}

// Add appends an empty entry at the next position, insert makes room at the target entry,
// delete closes the gap: positions stay 1 to n, in the grid as in the overview.
void TestOverviewGrid::addInsertDelete()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    long id = 0;
    MonVrijFun* grid = showKetels(
        f, Options(), 2, {"KL:00:01", "KL:00:02", "KL:00:03", "KL:00:04", "KL:00:05"}, &id);
    QVERIFY2(grid, qPrintable(f.error()));
    CGridCtrl* g = grid->grid();

    QVERIFY(grid->ContextMenuAt(centreOf(g, 4, 1)));
    grid->RunMenuCommand(MonVrijFun::kDeleteFunction);
    QCOMPARE(addresses(g), (QStringList{"KL:00:01", "KL:00:03", "KL:00:04", "KL:00:05"}));
    QCOMPARE(OverviewWindow::functionsOf(db, id),
             (QStringList{"1=KL:00:01", "2=KL:00:03", "3=KL:00:04", "4=KL:00:05"}));

    QVERIFY(grid->ContextMenuAt(centreOf(g, 3, 0)));
    grid->RunMenuCommand(MonVrijFun::kInsertFunction);
    QCOMPARE(addresses(g), (QStringList{"KL:00:01", "", "KL:00:03", "KL:00:04", "KL:00:05"}));
    QCOMPARE(g->GetRowHeight(5), 2);
    QCOMPARE(OverviewWindow::functionsOf(db, id),
             (QStringList{"1=KL:00:01", "2=", "3=KL:00:03", "4=KL:00:04", "5=KL:00:05"}));

    grid->RunMenuCommand(MonVrijFun::kAddFunction);
    QCOMPARE(addresses(g).size(), 6);
    QCOMPARE(OverviewWindow::functionsOf(db, id).last(), QString("6="));

    // The last entry deleted: nothing to number again.
    QVERIFY(grid->ContextMenuAt(centreOf(g, 15, 0)));
    grid->RunMenuCommand(MonVrijFun::kDeleteFunction);
    QCOMPARE(addresses(g).size(), 5);
    QCOMPARE(OverviewWindow::functionsOf(db, id).size(), 5);
    // The poll goes on over the new list.
    QVERIFY(f.waitForReads("00KL:00:05", f.readsOf("00KL:00:05") + 2));
    QCOMPARE(g->GetItemText(13, 1), QString("15"));
    QVERIFY(f.boxes().texts().isEmpty());
}

void TestOverviewGrid::editRules_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("linkState");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("allowed");
    // Entries: KL:00:05, AI:00:01, SE:00:01, empty; KL:00:05's line-4 input shows "***".
    QTest::newRow("address, offline") << "QM8A" << 0 << 0 << 0 << true;
    QTest::newRow("value, offline") << "QM8A" << 0 << 1 << 1 << false;
    QTest::newRow("address of an empty entry") << "QM8A" << 2 << 9 << 0 << true;
    QTest::newRow("value of an empty entry") << "QM8A" << 2 << 10 << 1 << false;
    QTest::newRow("header text") << "QM8A" << 2 << 0 << 1 << false;
    QTest::newRow("separator") << "QM8A" << 2 << 2 << 1 << false;
    QTest::newRow("line 3 value") << "QM8A" << 2 << 1 << 1 << true;
    QTest::newRow("line 4 value") << "QM8A" << 2 << 1 << 2 << true;
    QTest::newRow("description of KL") << "QM8A" << 2 << 1 << 0 << false;
    QTest::newRow("description of AI") << "QM8A" << 2 << 4 << 0 << true;
    QTest::newRow("description of SE:00:01") << "QM8A" << 2 << 7 << 0 << true;
    QTest::newRow("input function") << "QM8A" << 2 << 1 << 3 << true;
    QTest::newRow("input function ***") << "QM8A" << 2 << 1 << 4 << false;
    QTest::newRow("empty input function") << "QM8A" << 2 << 10 << 3 << false;
    QTest::newRow("small family input function") << "QM7B" << 2 << 1 << 3 << false;
    QTest::newRow("small family value") << "QM7B" << 2 << 1 << 1 << true;
}

// What the operator may edit, by cell, connection and model.
void TestOverviewGrid::editRules()
{
    QFETCH(QString, model);
    QFETCH(int, linkState);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, allowed);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY2(prepare(f, Options().family(model, "5.10"), linkState), qPrintable(f.error()));
    f.change("KL:00:05", [](sim::SimFunction& fn) { fn.input4 = "***"; });
    OverviewWindow::add(db, MonitorFixture::kInstalNr, "Ketels",
                        {"KL:00:05", "AI:00:01", "SE:00:01", ""});
    MonVrijFun* grid = show(f, "Ketels");
    QVERIFY(grid);
    if (linkState != 0)
        QTRY_COMPARE(grid->grid()->GetItemText(1, model == "QM8A" ? 4 : 1),
                     QString(model == "QM8A" ? "***" : "15"));
    QCOMPARE(editable(grid->grid(), row, col), allowed);
}

void TestOverviewGrid::typedAddress_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("valueRow");
    QTest::addColumn<QString>("box");
    const QStringList empty{"", "", "", "", ""};
    QTest::newRow("lower case") << "QM8A" << "" << "kl:00:05" << "KL:00:05" << "KL:00:05"
        << QStringList{"  Oud 5 ", "105", "205", "AI:00:05", "***"} << "";
    QTest::newRow("bare group") << "QM8A" << "" << "KL" << "KL:00:00" << "KL:00:00"
        << QStringList{"  Oud 0 ", "100", "200", "AI:00:00", "***"} << "";
    QTest::newRow("unknown group") << "QM8A" << "KL:00:05" << "XQ:00:05" << "" << "" << empty << "";
    QTest::newRow("not configured, not in the shadow file") << "QM8A" << "" << "KL:05:00"
        << "KL:05:00" << "KL:05:00*" << empty
        << "In installatie 7 Ketelhuis functie KL:05:00 niet gevonden in schaduwbestand.";
    QTest::newRow("QM5 left alone") << "QM5A" << "" << "kl:07:01" << "KL:07:01"
        << "KL:07:01" << empty
        << "In installatie 7 Ketelhuis functie KL:07:01 niet gevonden in schaduwbestand.";
    QTest::newRow("QM5 short form not kept") << "QM5A" << "" << "kl" << "" << "" << empty << "";
    QTest::newRow("the same address in another case") << "QM8A" << "KL:00:05" << "kl:00:05"
        << "KL:00:05" << "KL:00:05" << QStringList{"Oud 5", "105", "205", "AI:00:05", "***"} << "";
}

// A typed address is upper-cased, completed for the model, stored at its entry's position and
// shown with a star when the configuration lacks it; without a connection the entry then shows
// the shadow file's texts, or the message of a function the shadow file lacks.
void TestOverviewGrid::typedAddress()
{
    QFETCH(QString, model);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QStringList, valueRow);
    QFETCH(QString, box);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    long id = 0;
    MonVrijFun* grid = showKetels(f, Options().family(model, "5.10"), 0, {before, "KL:00:01"}, &id);
    QVERIFY2(grid, qPrintable(f.error()));
    CGridCtrl* g = grid->grid();
    QVERIFY(commit(g, 0, 0, typed));
    QCOMPARE(g->GetItemText(0, 0), shown);
    QCOMPARE(OverviewWindow::functionsOf(db, id), (QStringList{"1=" + stored, "2=KL:00:01"}));
    QCOMPARE(rowTexts(g, 1), valueRow);
    const QStringList boxes = f.boxes().texts();
    if (box.isEmpty()) {
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('|')));
    } else {
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].startsWith(box), qPrintable(boxes[0]));
        QVERIFY(f.log().contains(box));
    }
    QVERIFY(readsFrom(f, 0).isEmpty());
}

// An address the overview refuses to store is reported as the tree reports its failures, and
// the entry keeps the address it had.
void TestOverviewGrid::refusedAddressComesBack()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    long id = 0;
    MonVrijFun* grid = showKetels(f, Options(), 2, {"KL:00:05"}, &id);
    QVERIFY2(grid, qPrintable(f.error()));
    for (const char* event : {"UPDATE", "INSERT"})
        QVERIFY(
            DatabaseFixture::exec(db, QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON "
                                                     "[VrijeFuncties] BEGIN SELECT RAISE(ABORT, "
                                                     "'refused'); END")
                                          .arg(QLatin1String(event))));
    CGridCtrl* g = grid->grid();
    QVERIFY(commit(g, 0, 0, "KL:00:06"));
    QCOMPARE(g->GetItemText(0, 0), QString("KL:00:05"));
    QCOMPARE(OverviewWindow::functionsOf(db, id), QStringList{"1=KL:00:05"});
    QCOMPARE(f.boxes().texts().size(), 1);
    QVERIFY2(f.boxes().texts()[0].contains("overzicht"), qPrintable(f.boxes().texts()[0]));
    QVERIFY(f.log().contains(f.boxes().texts()[0]));
    QTest::qWait(100);
    QVERIFY(grid->timerRunning() || grid->pollState() == 1);
    QCOMPARE(f.readsOf("00KL:00:06"), 0);
}

void TestOverviewGrid::writeValue_data()
{
    QTest::addColumn<QString>("address"); // of the second entry, the one written
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keepShadow");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QVariantList>("shadow"); // Invoer_3, Invoer_4, Veranderd afterwards
    QTest::newRow("line 4, shadow kept")
        << "KL:00:05" << 2 << "99" << true << "1 08 00KL:00:05 99"
        << "In installatie 7 Ketelhuis functie KL:00-05 gewijzigd naar waarde 99."
        << QVariantList{"105", "99", 0};
    QTest::newRow("line 3, shadow not kept")
        << "KL:00:05" << 1 << "77" << false << "1 04 00KL:00:05 77"
        << "In installatie 7 Ketelhuis functie KL:00:05 gewijzigd naar waarde 77."
        << QVariantList{"105", "205", 0};
    QTest::newRow("the same value") << "KL:00:05" << 2 << "25" << true << ""
                                    << "" << QVariantList{"105", "205", 0};
    // An access code is sent, never logged in clear nor kept in the shadow file.
    QTest::newRow("key code on line 3")
        << "SE:00:03" << 1 << "4010" << true << "1 04 00SE:00:03 4010"
        << "In installatie 7 Ketelhuis functie SE:00:03 gewijzigd naar waarde ****."
        << QVariantList{"1", "2", 0};
    QTest::newRow("key code on line 4")
        << "SE:00:03" << 2 << "4010" << true << "1 08 00SE:00:03 4010"
        << "In installatie 7 Ketelhuis functie SE:00-03 gewijzigd naar waarde ****."
        << QVariantList{"1", "2", 0};
    QTest::newRow("key code with its subsystem")
        << "01SE:00:03" << 1 << "4010" << true << "1 04 01SE:00:03 4010"
        << "In installatie 7 Ketelhuis functie 01SE:00:03 gewijzigd naar waarde ****."
        << QVariantList{"1", "2", 0};
}

// A typed value goes to the controller with its field's bit, is logged, and is copied into the
// shadow file (its change mark left alone) when the setting asks for it.
void TestOverviewGrid::writeValue()
{
    QFETCH(QString, address);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(bool, keepShadow);
    QFETCH(QString, sent);
    QFETCH(QString, logged);
    QFETCH(QVariantList, shadow);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonVrijFun* grid = showKetels(f, Options(), 2, {"KL:00:01", address});
    QVERIFY2(grid, qPrintable(f.error()));
    f.frame()->GetSetup()->m_KeepShadowCurrent = keepShadow ? 1 : 0;
    QVERIFY(commit(grid->grid(), 4, col, text));
    QCOMPARE(f.changes(), sent.isEmpty() ? QStringList() : QStringList{sent});
    if (!logged.isEmpty())
        QVERIFY2(f.log().contains(logged), qPrintable(f.log()));
    if (logged.contains("****"))
        QVERIFY(!f.log().contains(text));
    QCOMPARE(f.shadowRow(address.contains("SE:") ? m_se00 : m_kl00, address.right(2).toInt()),
             shadow);
    QTRY_COMPARE(grid->grid()->GetItemText(4, col), text);
    QVERIFY(grid->timerRunning() || grid->pollState() == 1);
    const QString wire = address.size() == 10 ? address : "00" + address;
    QVERIFY(f.waitForReads(wire, f.readsOf(wire) + 1));
}

void TestOverviewGrid::typedValueReachesTheNamedFunction_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("stored"); // the entry's address in the overview, or
    QTest::addColumn<QString>("typed");  // the address typed into it
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("said"); // in the log, and in a box when not sent
    // The controller has ZO:01 and SE:00, the stored configuration neither.
    QTest::newRow("subgroup not configured")
        << "QM8A" << "" << "ke:01:09" << "KE:01:09*" << "55" << "1 04 00KE:01:09 55"
        << "In installatie 7 Ketelhuis functie KE:01:09 gewijzigd naar waarde 55.";
    QTest::newRow("key level not configured")
        << "QM8A" << "" << "se:00:03" << "SE:00:03*" << "4010" << "1 04 00SE:00:03 4010"
        << "In installatie 7 Ketelhuis functie SE:00:03 gewijzigd naar waarde ****.";
    QTest::newRow("stored text that names no function")
        << "QM8A" << "KL 00 01" << "" << "KL 00 01*" << "55" << ""
        << "In installatie 7 Ketelhuis Functie KL 00 01 is geen geldig functieadres";
    QTest::newRow("typed text on a QM5 that names no function")
        << "QM5A" << "" << "kl-00-01" << "KL-00-01" << "55" << ""
        << "In installatie 7 Ketelhuis Functie KL-00-01 is geen geldig functieadres";
}

// A value typed into an entry goes to the function its address names, star or not, and to no
// other; an entry that names no function writes nothing and says why.
void TestOverviewGrid::typedValueReachesTheNamedFunction()
{
    QFETCH(QString, model);
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, value);
    QFETCH(QString, sent);
    QFETCH(QString, said);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY2(prepare(f, Options().family(model, "5.10"), 2), qPrintable(f.error()));
    QVERIFY(DatabaseFixture::exec(
        db, QStringLiteral("UPDATE [Subgroepen] SET [SubGroepVlmID] = 'AL:00' WHERE [SubGroepID] = ?"),
        {int(m_se00)}));
    f.fill(QStringLiteral("KE:01"), 9);
    OverviewWindow::add(f.db(), MonitorFixture::kInstalNr, "Ketels", {stored, "KL:00:01"});
    MonVrijFun* grid = show(f, "Ketels");
    QVERIFY2(grid, qPrintable(f.error()));
    CGridCtrl* g = grid->grid();
    if (!typed.isEmpty())
        QVERIFY(commit(g, 0, 0, typed));
    QCOMPARE(g->GetItemText(0, 0), shown);
    QVERIFY(commit(g, 1, 1, value));
    QCOMPARE(f.changes(), sent.isEmpty() ? QStringList() : QStringList{sent});
    QVERIFY2(f.log().contains(said), qPrintable(f.log()));
    if (said.contains("****"))
        QVERIFY(!f.log().contains(value));
    const QStringList boxes = f.boxes().texts();
    if (sent.isEmpty()) {
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].startsWith(said), qPrintable(boxes[0]));
    } else {
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('|')));
    }
}

void TestOverviewGrid::editAfterConnectionEnded_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QVariantList>("shadow");
    QTest::newRow("line 3")
        << 1 << "invoerveld 3 van functie KL:00:05 in schaduwbestand gewijzigd naar 77."
        << QVariantList{"77", "205", 0x04};
    QTest::newRow("line 4")
        << 2 << "invoerveld 4 van functie KL:00-05 in schaduwbestand gewijzigd naar 77."
        << QVariantList{"105", "77", 0x08};
}

// An edit box still open when the connection ends: the text goes into the shadow file with its
// change mark, is logged, and the cell turns blue; nothing goes to the controller.
void TestOverviewGrid::editAfterConnectionEnded()
{
    QFETCH(int, col);
    QFETCH(QString, logged);
    QFETCH(QVariantList, shadow);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonVrijFun* grid = showKetels(f, Options(), 2, {"KL:00:05"});
    QVERIFY2(grid, qPrintable(f.error()));
    CGridCtrl* g = grid->grid();
    QLineEdit* editor = MonitorFixture::typeInto(g, 1, col, "77");
    QVERIFY(editor);
    *f.frame()->GetLinkState() = 0;
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!g->IsItemEditing(1, col));
    QCOMPARE(f.changes(), QStringList());
    QCOMPARE(f.shadowRow(m_kl00, 5), shadow);
    QVERIFY2(f.log().contains("In installatie 7 Ketelhuis " + logged), qPrintable(f.log()));
    QCOMPARE(g->GetItemText(1, col), QString("77"));
    QCOMPARE(g->GetItemFgColour(1, col), FunctionBlockGrid::kReading);
    QVERIFY(f.boxes().texts().isEmpty());
}

// Blokkeren on line 3 sends command 4, logs, and keeps the shadow file's value with a final B;
// the value then shows blocked and the menu offers Deblokkeren.
void TestOverviewGrid::blockAndMenus()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonVrijFun* grid = showKetels(f, Options(), 2, {"KL:00:05", ""});
    QVERIFY2(grid, qPrintable(f.error()));
    f.frame()->GetSetup()->m_KeepShadowCurrent = 1;
    CGridCtrl* g = grid->grid();
    const auto items = [](QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QString("-") : a->text());
        return out;
    };
    int id = 0;
    std::unique_ptr<QMenu> menu = grid->ContextMenuAt(centreOf(g, 0, 0), &id);
    QVERIFY(menu);
    QCOMPARE(id, int(MonVrijFun::kMenuPlain));
    QCOMPARE(menu->title(), QString("Vrije functies"));
    QCOMPARE(items(menu.get()),
             (QStringList{"Toevoegen functie", "Invoegen functie", "Verwijderen functie", "-",
                          "Afdrukken lijst", "-", "Afsluiten"}));
    menu = grid->ContextMenuAt(centreOf(g, 4, 1), &id); // a value of the empty entry
    QCOMPARE(id, int(MonVrijFun::kMenuPlain));
    // Beside the cells there is no menu.
    QVERIFY(!grid->ContextMenuAt(g->viewport()->mapToGlobal(
        QPoint(g->viewport()->width() - 2, g->viewport()->height() - 2))));

    menu = grid->ContextMenuAt(centreOf(g, 1, 1), &id);
    QCOMPARE(id, int(MonVrijFun::kMenuBlock));
    QCOMPARE(menu->title(), QString("Overzichten"));
    QCOMPARE(items(menu.get()),
             (QStringList{"Toevoegen functie", "Invoegen functie", "Verwijderen functie", "-",
                          "Blokkeren", "Afdrukken lijst", "-", "Afsluiten"}));
    grid->RunMenuCommand(MonVrijFun::kBlock);
    QCOMPARE(f.changes(), QStringList{"4 04 00KL:00:05 1"});
    QVERIFY2(f.log().contains("In installatie 7 Ketelhuis functie KL:00:05 geblokkeerd."),
             qPrintable(f.log()));
    QCOMPARE(f.shadowRow(m_kl00, 5).value(0), QVariant("15B"));
    QTRY_COMPARE(g->GetItemText(1, 1), QString("15B"));
    QCOMPARE(g->GetItemBkColour(1, 1), FunctionBlockGrid::kBlocked);

    menu = grid->ContextMenuAt(centreOf(g, 1, 1), &id);
    QCOMPARE(id, int(MonVrijFun::kMenuUnblock));
    QVERIFY(items(menu.get()).contains("Deblokkeren"));
    grid->RunMenuCommand(MonVrijFun::kUnblock);
    QCOMPARE(f.changes().last(), QString("4 04 00KL:00:05 0"));
    QVERIFY(f.log().contains("In installatie 7 Ketelhuis functie KL:00:05 gedeblokkeerd."));
    QCOMPARE(f.shadowRow(m_kl00, 5).value(0), QVariant("15"));

    // The main menu's commands act on the focused cell.
    QTRY_COMPARE(g->GetItemText(1, 1), QString("15"));
    g->SetFocusCell(1, 2);
    f.frame()->RunUpdatePass();
    grid->setTargetCell(CCellID(0, 0));
    QVERIFY(grid->OnUpdateBlock(true));
    QVERIFY(!grid->OnUpdateBlock(false));
    QCOMPARE(grid->targetCell().row, 0); // the context menu's target stays its own
    grid->OnCmdMsg(MonVrijFun::kBlock);
    QCOMPARE(f.changes().last(), QString("4 08 00KL:00:05 1"));
    QVERIFY(f.log().contains("functie KL:00-05 geblokkeerd."));
    g->SetFocusCell(0, 1);
    QVERIFY(!grid->OnUpdateBlock(true));
}

void TestOverviewGrid::qm5Greying_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("entry"); // 0 KL:00:05, 1 AI:00:01
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("QM5, KL line 3") << "QM5A" << 0 << 1 << false;
    QTest::newRow("QM5, AI line 3") << "QM5A" << 1 << 1 << true;
    QTest::newRow("QM5, AI line 4") << "QM5A" << 1 << 2 << false;
    QTest::newRow("QM8A, KL line 4") << "QM8A" << 0 << 2 << true;
}

// On the QM5 family only line 3 of an I/O function can be blocked.
void TestOverviewGrid::qm5Greying()
{
    QFETCH(QString, model);
    QFETCH(int, entry);
    QFETCH(int, col);
    QFETCH(bool, enabled);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonVrijFun* grid = showKetels(f, Options().family(model, "5.10"), 2, {"KL:00:05", "AI:00:01"});
    QVERIFY2(grid, qPrintable(f.error()));
    int id = 0;
    std::unique_ptr<QMenu> menu =
        grid->ContextMenuAt(centreOf(grid->grid(), entry * 3 + 1, col), &id);
    QVERIFY(menu);
    QCOMPARE(id, int(MonVrijFun::kMenuBlock));
    QAction* block = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "Blokkeren")
            block = a;
    QVERIFY(block);
    QCOMPARE(block->isEnabled(), enabled);
}

// Connected to Ketelhuis, an overview of another installation is shown as without a connection:
// nothing of it is read from or written to this controller.
void TestOverviewGrid::otherInstallationStaysOffline()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY2(prepare(f, Options(), 0), qPrintable(f.error()));
    QVERIFY(DatabaseFixture::addInstallation(db, kOther, "Zwembad"));
    QVERIFY(DatabaseFixture::exec(
        db, "UPDATE [Installaties] SET [Versie] = '5.10' WHERE [InstalNr] = ?", {kOther}));
    OverviewWindow::add(db, kOther, "Bad", {"KL:00:05"});
    // Opened without a connection, the tree keeps every installation in state 1.
    MonVrijeFunKz* tree = OverviewWindow::open(f.frame());
    QVERIFY(tree);
    *f.frame()->GetLinkState() = 1;
    MonVrijFun* grid = show(f, "Bad", tree);
    QVERIFY(grid);
    QCOMPARE(grid->installation(), kOther);
    QCOMPARE(title(grid), QString("Overzichten"));
    QCOMPARE(grid->grid()->GetTextBkColor(), kGrey);
    QCOMPARE(grid->pollState(), 0);
    QTest::qWait(200);
    QVERIFY(readsFrom(f, 0).isEmpty());
    QVERIFY(!editable(grid->grid(), 1, 1));
    grid->setTargetCell(CCellID(1, 1));
    grid->RunMenuCommand(MonVrijFun::kBlock);
    QVERIFY(f.changes().isEmpty());
}

// The connection ending mid-poll stops the poll and shows the overview without it.
void TestOverviewGrid::connectionEndsMidPoll()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonVrijFun* grid = showKetels(f, Options(), 2, {"KL:00:05", "KL:00:06"});
    QVERIFY2(grid, qPrintable(f.error()));
    CGridCtrl* g = grid->grid();
    QCOMPARE(g->GetItemText(1, 1), QString("15"));
    *f.frame()->GetLinkState() = 0;
    QTRY_VERIFY(!grid->timerRunning());
    QCOMPARE(grid->pollState(), 0);
    QCOMPARE(title(grid), QString("Overzichten"));
    QCOMPARE(g->GetTextBkColor(), kGrey);
    QCOMPARE(rowTexts(g, 1), (QStringList{"Oud 5", "105", "205", "AI:00:05", "***"}));
    const int requests = f.requests().size();
    QTest::qWait(200);
    QCOMPARE(f.requests().size(), requests);
}

// Choosing the overview shown again does not restart its poll; choosing an installation item
// empties the grid and stops it.
void TestOverviewGrid::choosingAgainAndInstallationItem()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonVrijFun* grid = showKetels(f, Options(), 2, {"KL:00:05", "KL:00:06"});
    QVERIFY2(grid, qPrintable(f.error()));
    QVERIFY(f.waitForReads("00KL:00:06", 3));
    Update_param again;
    again.subsystem = MonitorFixture::kInstalNr;
    again.id = int(grid->overview());
    grid->GetDocument()->UpdateAllViews(nullptr, Hint::OverviewChosen, &again);
    QCOMPARE(grid->pollState(), 1);
    QCOMPARE(grid->readMode(), 1);
    QVERIFY(f.waitForReads("00KL:00:06", f.readsOf("00KL:00:06") + 2));
    QVERIFY(!readsFrom(f, 0).mid(4).contains("FE 00KL:00:05"));

    MonVrijeFunKz* tree = OverviewWindow::treeOf(grid);
    QVERIFY(tree);
    tree->tree()->setCurrentItem(tree->tree()->topLevelItem(0));
    QCOMPARE(grid->overview(), -1);
    QCOMPARE(grid->grid()->GetRowCount(), 0);
    QVERIFY(!grid->timerRunning());
    QCOMPARE(title(grid), QString("Overzichten - Verbinding met Ketelhuis"));
}

// Operator actions restart the idle countdown, the poll does not; Afsluiten closes the window
// and gives its place back.
void TestOverviewGrid::idleCountdownAndClose()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonVrijFun* grid = showKetels(f, Options(), 2, {"KL:00:05", "KL:00:06"});
    QVERIFY2(grid, qPrintable(f.error()));
    const int full = f.frame()->GetSetup()->m_AutoDisconnectMinutes * 60;
    int* countdown = f.frame()->GetIdleCountdown();
    *countdown = 5;
    QVERIFY(f.waitForReads("00KL:00:06", f.readsOf("00KL:00:06") + 2));
    QCOMPARE(*countdown, 5);
    QVERIFY(editable(grid->grid(), 1, 1));
    QCOMPARE(*countdown, full);

    *countdown = 5;
    const int open = *f.frame()->GetFreeFunctionMonitorCount();
    QVERIFY(grid->ContextMenuAt(centreOf(grid->grid(), 0, 0)));
    QCOMPARE(*countdown, 5); // the menu itself is no action
    QPointer<MonVrijFun> alive(grid);
    grid->RunMenuCommand(MonVrijFun::kClose);
    QCOMPARE(*countdown, full);
    QTRY_VERIFY(!alive);
    QCOMPARE(*f.frame()->GetFreeFunctionMonitorCount(), open - 1);
}

// The columns share the pane's width 2:1:1:1:1 and leave room for the scroll bar.
void TestOverviewGrid::widths()
{
    QCOMPARE(FunctionBlockGrid::ColumnWidths(200, {20, 10, 10, 10, 10}),
             (std::array<int, 5>{60, 28, 28, 29, 29}));
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonVrijFun* grid = showKetels(f, Options(), 0, {"KL:00:05"});
    QVERIFY2(grid, qPrintable(f.error()));
    for (const auto& [width, expected] : {std::pair{200, QList<int>{60, 28, 28, 29, 29}},
                                          std::pair{1000, QList<int>{326, 162, 162, 162, 162}}}) {
        grid->resize(width, 300);
        QList<int> widths;
        for (int col = 0; col < 5; ++col)
            widths << grid->grid()->GetColumnWidth(col);
        QCOMPARE(widths, expected);
        QCOMPARE(grid->grid()->geometry(), QRect(0, 0, width, 300));
    }
}

// Hint 24 prints the list: with Site.ini naming a PDF file, into it.
void TestOverviewGrid::printToPdf()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    MonVrijFun* grid = showKetels(f, Options(), 0, {"KL:00:05", "KL:00:06"});
    QVERIFY2(grid, qPrintable(f.error()));
    QFile site(QDir::current().filePath("Site.ini"));
    QVERIFY(site.open(QIODevice::Append));
    site.write("[Printer]\r\nPdfFile=overzicht.pdf\r\n");
    site.close();
    Update_param none;
    grid->GetDocument()->UpdateAllViews(nullptr, Hint::PrintPane, &none);
    QFile pdf(QDir::current().filePath("overzicht.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(f.boxes().texts().isEmpty());
}

// A block dragged towards a schematic page hands its texts to the shared function record; an
// empty entry and an entry marked as not read offer nothing.
void TestOverviewGrid::dragStart()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY2(prepare(f, Options(), 2), qPrintable(f.error()));
    OverviewWindow::add(db, MonitorFixture::kInstalNr, "Ketels", {"KL:00:05", "", "KL:00:06"});
    f.controller().refuse("00KL:00:06", sim::SubgroupController::kNoSuchFunction);
    MonVrijFun* grid = show(f, "Ketels");
    QVERIFY(grid);
    CGridCtrl* g = grid->grid();
    QTRY_COMPARE(g->GetItemText(1, 1), QString("15"));
    auto* source = g->findChild<FunctionDragSource*>();
    QVERIFY(source);
    std::unique_ptr<QMimeData> data = source->Prepare(1);
    QVERIFY(data);
    QVERIFY(data->hasFormat(DrawingMime::kFunction));
    const FunctionRecord& shared = *f.frame()->GetFunctionRecord();
    QCOMPARE(shared.FUNCTIE, QString("KL:00:05"));
    QCOMPARE(shared.KOP_L, QString("Links 05"));
    QCOMPARE(shared.INV_3, QString("15"));
    QCOMPARE(shared.ING_3, QString("AI:00:05"));
    QVERIFY(shared.OMSCH.startsWith("Omschr KL:"));
    QVERIFY(!source->Prepare(FunctionBlockGrid::ValueRow(1)));
    QCOMPARE(g->GetItemText(FunctionBlockGrid::AddressRow(2), 0), QString("KL:00:06*"));
    QVERIFY(!source->Prepare(FunctionBlockGrid::ValueRow(2)));
    QCOMPARE(shared.FUNCTIE, QString("KL:00:05"));
}

QTEST_MAIN(TestOverviewGrid)
#include "tst_overviewgrid.moc"
