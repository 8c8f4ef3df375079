// The tree of the "Overzichten" window on a real database (SQLite, the storage also on
// PostgreSQL), in a running program connected to the controller simulator: what it lists by
// connection state, and adding, copying, deleting and renaming overviews.
#include "MonitorFixture.h"
#include "OverviewWindow.h"

#include "datastore/DatabaseFixture.h"
#include "monitoring/MonVrijFun.h"
#include "monitoring/MonVrijeFunFrm.h"
#include "monitoring/MonVrijeFunKz.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/CDocument.h"
#include "shell/CMainFrame.h"
#include "shell/Update_param.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

// Key of the second installation row, "Zwembad", that some tests add beside the fixture's own. It
// has to differ from MonitorFixture::kInstalNr, because the tests tell the two installations apart
// by it.
constexpr int kOther = 8;

// Column 0 of the direct children only, in tree order. Passing the invisible root lists the
// installations, and passing an installation lists its overviews.
QStringList texts(QTreeWidgetItem* parent)
{
    QStringList out;
    for (int i = 0; i < parent->childCount(); ++i)
        out << parent->child(i)->text(0);
    return out;
}

// The database key the tree keeps in the item's user role. A null item gives -1, while an item
// without that role would give 0, since an invalid QVariant converts to 0.
long idOf(QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).toLongLong() : -1;
}

// The one text box of a label being edited.
QLineEdit* labelEditor(QTreeWidget* tree)
{
    // Item views create their editors as children of the viewport. A closed editor is deleted
    // later through the event loop, so a hidden one can still be found here, and only a visible
    // one counts as editing.
    const QList<QLineEdit*> editors = tree->viewport()->findChildren<QLineEdit*>();
    for (QLineEdit* e : editors) {
        if (e->isVisible())
            return e;
    }
    return nullptr;
}

} // namespace

// Each test makes its own fresh database and its own running program, so no test depends on rows
// left by another; only m_databases is shared. A test with a _data slot runs once per data row,
// and the two backend tests fetch their "backend" column from the rows that backendsOnly() adds.
class TestOverviewTree : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

    static MonVrijeFunKz* open(MonitorFixture& f) { return OverviewWindow::open(f.frame()); }
    static MonVrijFun* gridOf(MonVrijeFunKz* tree) { return OverviewWindow::gridOf(tree); }

private Q_SLOTS:
    // Qt Test calls this once, after the last test. The current data source is set through a
    // static call, so it would otherwise outlive the tests that used it.
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    void followsTheConnection();
    void firstFunction_data();
    void firstFunction();
    void addCopyDelete_data() { DatabaseFixture::backendsOnly(); }
    void addCopyDelete();
    void rename_data() { DatabaseFixture::backendsOnly(); }
    void rename();
    void installationItemIgnoresCommands();
    void noThirdWindow();
};

// Without a connection every installation with its overviews; the watch ignores state 1 and
// switches to the connected installation in state 2; hint 4 brings the full list back.
void TestOverviewTree::followsTheConnection()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY2(f.start(MonitorFixture::Options()), qPrintable(f.error()));
    // The second installation and all overviews are stored before the pane is opened, because
    // opening it fills the tree from the database.
    QVERIFY(DatabaseFixture::addInstallation(db, kOther, QStringLiteral("Zwembad")));
    OverviewWindow::add(db, MonitorFixture::kInstalNr, QStringLiteral("Ketels"));
    OverviewWindow::add(db, MonitorFixture::kInstalNr, QStringLiteral("Pompen"));
    OverviewWindow::add(db, kOther, QStringLiteral("Bad"));
    *f.frame()->GetLinkState() = 0;

    MonVrijeFunKz* pane = open(f);
    QVERIFY(pane);
    QTreeWidget* tree = pane->tree();
    QCOMPARE(texts(tree->invisibleRootItem()), (QStringList{"Ketelhuis", "Zwembad"}));
    QCOMPARE(texts(tree->topLevelItem(0)), (QStringList{"Ketels", "Pompen"}));
    QCOMPARE(texts(tree->topLevelItem(1)), QStringList{"Bad"});
    QVERIFY(!tree->topLevelItem(0)->isExpanded());
    QCOMPARE(pane->fillState(), 0);
    QVERIFY(pane->timers().IsActive(MonVrijeFunKz::kTimerId));

    // Selecting an overview of the second installation gives the grid something to lose, so that
    // the later check for an emptied grid proves a change.
    tree->setCurrentItem(tree->topLevelItem(1)->child(0));
    MonVrijFun* grid = gridOf(pane);
    QCOMPARE(grid->installation(), kOther);

    *f.frame()->GetLinkState() = 1;
    // Nothing is expected to happen, so there is no condition to poll for. Waiting two watch
    // periods lets the timer fire at least once before the state is checked as unchanged.
    QTest::qWait(MonVrijeFunKz::kWatchMs * 2);
    QCOMPARE(pane->fillState(), 0);
    QCOMPARE(tree->topLevelItemCount(), 2);

    *f.frame()->GetLinkState() = 2;
    // The refill comes from the pane's own timer, so the event loop has to run until it fires. The
    // macro polls for at most five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(pane->fillState(), 2, 5000);
    QCOMPARE(texts(tree->invisibleRootItem()), QStringList{"Ketelhuis"});
    QVERIFY(tree->topLevelItem(0)->isExpanded());
    // The watch ends once the connected installation is shown. The way back to the full list
    // therefore can't come from the timer and needs the document update sent below.
    QVERIFY(!pane->timers().IsActive(MonVrijeFunKz::kTimerId));
    QCOMPARE(grid->overview(), -1); // the refill chose nothing: the grid is emptied

    *f.frame()->GetLinkState() = 0;
    // The link state is already 0 when the update goes out, since the refill goes by it. The
    // update works synchronously: the checks follow without waiting, and the watch is running
    // again.
    Update_param none;
    pane->GetDocument()->UpdateAllViews(nullptr, Hint::SessionEnded, &none);
    QCOMPARE(pane->fillState(), 0);
    QCOMPARE(texts(tree->invisibleRootItem()), (QStringList{"Ketelhuis", "Zwembad"}));
    QVERIFY(pane->timers().IsActive(MonVrijeFunKz::kTimerId));
}

// The values in a row must follow the order of the addColumn calls. With highest LAN address 4 and
// connected subsystem 3, QM8A gets the prefix "03" at 5.00 but not at 4.40, while QM5A already
// gets it at 4.40. With highest address 1 there is no prefix, even at 5.10.
void TestOverviewTree::firstFunction_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("highestLan");
    QTest::addColumn<int>("connectedTo");
    QTest::addColumn<bool>("rowReadable");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one controller") << "QM8A" << "5.10" << 1 << 1 << true << "KL:00:00";
    QTest::newRow("5.00 on a LAN") << "QM8A" << "5.00" << 4 << 3 << true << "03KL:00:00";
    QTest::newRow("4.40 on a LAN") << "QM8A" << "4.40" << 4 << 3 << true << "KL:00:00";
    QTest::newRow("QM5 4.40 on a LAN") << "QM5A" << "4.40" << 4 << 3 << true << "03KL:00:00";
    // Firmware 5.10 on this LAN would otherwise call for a prefix; the empty expectation shows
    // that nothing is derived when the installation can't be read.
    QTest::newRow("unreadable row") << "QM8A" << "5.10" << 4 << 3 << false << "";
}

// The first function of a new overview, by the installation's firmware, family and LAN.
void TestOverviewTree::firstFunction()
{
    QFETCH(QString, model);
    QFETCH(QString, firmware);
    QFETCH(int, highestLan);
    QFETCH(int, connectedTo);
    QFETCH(bool, rowReadable);
    QFETCH(QString, expected);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY2(f.start(MonitorFixture::Options()), qPrintable(f.error()));
    QVERIFY(DatabaseFixture::addInstallation(db, kOther, QStringLiteral("Zwembad"), model, highestLan));
    // addInstallation is given only the model and the highest LAN address, so firmware and
    // connected subsystem are set here, before the pane opens. The values bind to the question
    // marks in order.
    QVERIFY(DatabaseFixture::exec(
        db, QStringLiteral("UPDATE [Installaties] SET [Versie] = ?, [Connect_to_sys_nr] = ? WHERE [InstalNr] = ?"),
        {firmware, connectedTo, kOther}));
    *f.frame()->GetLinkState() = 0;
    MonVrijeFunKz* pane = open(f);
    QVERIFY(pane);
    QTreeWidgetItem* installation = pane->tree()->topLevelItem(1);
    QCOMPARE(installation->text(0), QString("Zwembad"));
    // No installation has number 99 here. Only the item's key is changed, the row in the database
    // stays, and it must happen before the item is selected and the command runs.
    if (!rowReadable)
        installation->setData(0, Qt::UserRole, 99);
    pane->tree()->setCurrentItem(installation);

    pane->OnAddOverview();
    QCOMPARE(texts(installation), QStringList{"Nieuw overzicht"});
    // The grid cannot show an overview of an installation it cannot read, and says so.
    const QStringList boxes = f.boxes().texts();
    if (rowReadable)
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('|')));
    else
        QCOMPARE(boxes, QStringList{"Er zijn geen record aanwezig (Installaties)."});
    // functionsOf gives "position=function". For the unreadable installation the result is "1=",
    // so a first function is still stored, but with empty text.
    QCOMPARE(OverviewWindow::functionsOf(db, idOf(installation->child(0))), QStringList{"1=" + expected});
}

// Two new overviews of one name, one of them deleted (No first, then Yes, its functions going
// with it); a copy of "Ketels" with its functions at their positions.
void TestOverviewTree::addCopyDelete()
{
    QFETCH(QString, backend);
    FRESH_DATABASE(db, m_databases, backend);
    MonitorFixture f(db);
    QVERIFY2(f.start(MonitorFixture::Options()), qPrintable(f.error()));
    const long ketels = OverviewWindow::add(db, MonitorFixture::kInstalNr, QStringLiteral("Ketels"),
                                    {"KL:00:05", "03KE:01:02", "SE:00:00"});
    MonVrijeFunKz* pane = open(f);
    QVERIFY(pane);
    QTreeWidget* tree = pane->tree();
    QTreeWidgetItem* root = tree->topLevelItem(0);
    MonVrijFun* grid = gridOf(pane);

    tree->setCurrentItem(root);
    pane->OnAddOverview();
    // The label editor is waited for, then closed with Escape, which keeps the default name. It
    // must be gone before the next command, or labelEditor could return the old one.
    QTRY_VERIFY(labelEditor(tree)); // the new overview is named at once
    QTest::keyClick(labelEditor(tree), Qt::Key_Escape);
    QTRY_VERIFY(!labelEditor(tree));
    QCOMPARE(tree->currentItem(), root->child(1));
    QCOMPARE(grid->overview(), idOf(root->child(1)));
    QCOMPARE(grid->installation(), MonitorFixture::kInstalNr);
    // This time the current item is the overview just added, not the installation, and the new one
    // still lands under the same installation.
    pane->OnAddOverview();
    QTRY_VERIFY(labelEditor(tree));
    QTest::keyClick(labelEditor(tree), Qt::Key_Escape);
    QTRY_VERIFY(!labelEditor(tree));
    QCOMPARE(texts(root), (QStringList{"Ketels", "Nieuw overzicht", "Nieuw overzicht"}));
    QVERIFY(f.log().contains(QStringLiteral("Overzicht \"Nieuw overzicht\" in installatie \"Ketelhuis\" toegevoegd.")));
    const long first = idOf(root->child(1));
    const long second = idOf(root->child(2));
    // Both overviews have the same text, so from here on only their keys tell them apart.
    QVERIFY(first != second);

    tree->setCurrentItem(root->child(2));
    // The answer is set before the command because the question is asked and answered inside
    // OnDeleteOverview, which has finished when the next line runs.
    f.boxes().answer(platform::IDNO);
    pane->OnDeleteOverview();
    QCOMPARE(f.boxes().texts(),
             QStringList{"Weet U zeker dat U overzicht \"Nieuw overzicht\" wilt verwijderen ?"});
    QCOMPARE(root->childCount(), 3);
    f.boxes().clear();
    f.boxes().answer(platform::IDYES);
    pane->OnDeleteOverview();
    QCOMPARE(texts(root), (QStringList{"Ketels", "Nieuw overzicht"}));
    // The key of the remaining item shows that the selected overview was deleted, not merely one
    // with the same name.
    QCOMPARE(idOf(root->child(1)), first);
    // After the delete the selection moves to the installation, which has no overview to show, so
    // the grid reports -1.
    QCOMPARE(tree->currentItem(), root);
    QCOMPARE(grid->overview(), -1);
    QCOMPARE(OverviewWindow::functionsOf(db, second), QStringList());
    QCOMPARE(DatabaseFixture::value(db, QStringLiteral("SELECT COUNT(*) FROM [VrijeFunNaam] WHERE [VrijeFunNaamID] = ?"),
                                    {qlonglong(second)}).toInt(), 0);
    QCOMPARE(OverviewWindow::functionsOf(db, first), QStringList{"1=KL:00:00"});
    QVERIFY(f.log().contains(QStringLiteral("Overzicht \"Nieuw overzicht\" van installatie \"Ketelhuis\" verwijderd.")));

    tree->setCurrentItem(root->child(0));
    pane->OnCopyOverview();
    QTRY_VERIFY(labelEditor(tree));
    QTest::keyClick(labelEditor(tree), Qt::Key_Escape);
    QTRY_VERIFY(!labelEditor(tree));
    QCOMPARE(texts(root), (QStringList{"Ketels", "Nieuw overzicht", "Copy van Ketels"}));
    // The copy is appended as the last child. Comparing whole lists checks both the functions and
    // their positions, and the next line checks that the source kept its own three.
    QCOMPARE(OverviewWindow::functionsOf(db, idOf(root->child(2))), OverviewWindow::functionsOf(db, ketels));
    QCOMPARE(OverviewWindow::functionsOf(db, ketels), (QStringList{"1=KL:00:05", "2=03KE:01:02", "3=SE:00:00"}));
    QVERIFY(f.log().contains(QStringLiteral("Overzicht \"Ketels\" in installatie \"Ketelhuis\" gekop\u00efeerd.")));

    // A name row that has gone meanwhile: the failure named "overzicht", logged and shown.
    f.boxes().clear();
    // The row is removed behind the tree's back, so the item is still there to select and the
    // delete finds nothing to remove.
    tree->setCurrentItem(root->child(1));
    QVERIFY(DatabaseFixture::exec(db, QStringLiteral("DELETE FROM [VrijeFunNaam] WHERE [VrijeFunNaamID] = ?"),
                                  {qlonglong(first)}));
    f.boxes().answer(platform::IDYES);
    pane->OnDeleteOverview();
    // Box 0 is the confirmation question and box 1 the failure. value() gives an empty string when
    // there is no second box, so the comparison fails instead of the program stopping.
    QCOMPARE(f.boxes().texts().value(1), QString("Er zijn geen record aanwezig (overzicht)."));
    // A failed delete leaves the item in the tree.
    QCOMPARE(root->childCount(), 3);
}

// Escape and the same text store nothing; a new text is stored and logged.
void TestOverviewTree::rename()
{
    QFETCH(QString, backend);
    FRESH_DATABASE(db, m_databases, backend);
    MonitorFixture f(db);
    QVERIFY2(f.start(MonitorFixture::Options()), qPrintable(f.error()));
    const long ketels = OverviewWindow::add(db, MonitorFixture::kInstalNr, QStringLiteral("Ketels"));
    MonVrijeFunKz* pane = open(f);
    QVERIFY(pane);
    QTreeWidget* tree = pane->tree();
    QTreeWidgetItem* item = tree->topLevelItem(0)->child(0);
    tree->setCurrentItem(item);
    // Reads the name by key on each call, so the checks see what is in the database and not what
    // the label shows.
    const auto stored = [&] {
        return DatabaseFixture::value(db, QStringLiteral("SELECT [VrijeFunNaam] FROM [VrijeFunNaam] WHERE [VrijeFunNaamID] = ?"),
                                      {qlonglong(ketels)}).toString();
    };
    const QString renamed = QStringLiteral(
        "De naam van overzicht \"Ketels van installatie \"Ketelhuis\" gewijzigd in \"Ketels oost\".\".");

    pane->OnRenameOverview();
    QTRY_VERIFY(labelEditor(tree));
    // The text is changed before Escape, so the test shows that typed text is dropped and not just
    // that an unchanged label stays the same.
    labelEditor(tree)->setText(QStringLiteral("Iets anders"));
    QTest::keyClick(labelEditor(tree), Qt::Key_Escape);
    QTRY_VERIFY(!labelEditor(tree));
    QCOMPARE(item->text(0), QString("Ketels"));
    QCOMPARE(stored(), QString("Ketels"));

    pane->OnRenameOverview();
    QTRY_VERIFY(labelEditor(tree));
    QTest::keyClick(labelEditor(tree), Qt::Key_Return);
    QTRY_VERIFY(!labelEditor(tree));
    QCOMPARE(stored(), QString("Ketels"));
    // This has to come before the real rename, because the search covers the whole log and would
    // then find that entry.
    QVERIFY(!f.log().contains(QStringLiteral("De naam van overzicht")));

    pane->OnRenameOverview();
    QTRY_VERIFY(labelEditor(tree));
    labelEditor(tree)->setText(QStringLiteral("Ketels oost"));
    QTest::keyClick(labelEditor(tree), Qt::Key_Return);
    QTRY_VERIFY(!labelEditor(tree));
    QVERIFY2(f.boxes().texts().isEmpty(), qPrintable(f.boxes().texts().join('|')));
    QCOMPARE(item->text(0), QString("Ketels oost"));
    QCOMPARE(stored(), QString("Ketels oost"));
    QVERIFY2(f.log().contains(renamed), qPrintable(f.log()));
    QVERIFY(f.boxes().texts().isEmpty());
}

// Delete, copy and rename on an installation item do nothing; its label is not editable.
void TestOverviewTree::installationItemIgnoresCommands()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY2(f.start(MonitorFixture::Options()), qPrintable(f.error()));
    OverviewWindow::add(db, MonitorFixture::kInstalNr, QStringLiteral("Ketels"));
    MonVrijeFunKz* pane = open(f);
    QVERIFY(pane);
    QTreeWidget* tree = pane->tree();
    QTreeWidgetItem* root = tree->topLevelItem(0);
    tree->setCurrentItem(root);
    // No answer is prepared for the delete, and the check for no boxes below shows that the
    // question isn't even asked.
    pane->OnDeleteOverview();
    pane->OnCopyOverview();
    pane->OnRenameOverview();
    QVERIFY(!(root->flags() & Qt::ItemIsEditable));
    QCOMPARE(texts(root), QStringList{"Ketels"});
    QVERIFY(f.boxes().texts().isEmpty());
    // One overview was stored, so a delete that took effect would give 0 and a copy 2.
    QCOMPARE(DatabaseFixture::value(db, QStringLiteral("SELECT COUNT(*) FROM [VrijeFunNaam]")).toInt(), 1);
}

// Two overview windows at most; closing one gives its place back. The window fills the client
// area with the tree and the grid side by side.
void TestOverviewTree::noThirdWindow()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    MonitorFixture f(db);
    QVERIFY2(f.start(MonitorFixture::Options()), qPrintable(f.error()));
    MonVrijeFunKz* first = open(f);
    QVERIFY(first);
    QVERIFY(qobject_cast<MonVrijeFunFrm*>(first->GetParentFrame()));
    // The results are ignored on purpose: the second open fills the last place and the third must
    // add nothing, as the two counts below show.
    open(f);
    open(f);
    COrvelixApp* app = GetApp();
    QCOMPARE(app->m_pOverviewTemplate->documents().size(), 2);
    QCOMPARE(*f.frame()->GetFreeFunctionMonitorCount(), 2);
    // The frame's count drops at once, but the document may leave the template only after the
    // event loop has run, so the next check on the documents polls. The first pane isn't used
    // after this.
    first->GetParentFrame()->DestroyWindow();
    QCOMPARE(*f.frame()->GetFreeFunctionMonitorCount(), 1);
    QTRY_COMPARE(app->m_pOverviewTemplate->documents().size(), 1);
    QVERIFY(open(f));
    QCOMPARE(app->m_pOverviewTemplate->documents().size(), 2);
}

// Supplies main() and runs the private slots in declaration order. The class has Q_OBJECT inside a
// .cpp file, so its generated moc code must be included after it.
QTEST_MAIN(TestOverviewTree)
#include "tst_overviewtree.moc"
