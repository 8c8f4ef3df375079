// The trend export view on a real database, opened by its command: the installations listed,
// the functions of the chosen period with their descriptions, moving them between the grids,
// editing a description, and the hand-over to the graph.
#include "TrendExportFixture.h"

#include "alarms/GraphRequest.h"
#include "alarms/PlotExport.h"
#include "alarms/PlotExportForm.h"
#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/FunctiesGebruikersOmschQuery.h"
#include "datastore/Orvelix_db.h"
#include "platform/CDocument.h"
#include "shell/CMainFrame.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

const QDateTime kStart(QDate(2026, 3, 2), QTime(8, 0));

QDateTime at(int minutes)
{
    return kStart.addSecs(60 * minutes);
}

} // namespace

class TestTrendExportView : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

private Q_SLOTS:
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    void installationsListed_data() { DatabaseFixture::backendsOnly(); }
    void installationsListed();
    void emptyPeriod();
    void functionsAndDescriptions_data() { DatabaseFixture::backendsOnly(); }
    void functionsAndDescriptions();
    void headerTexts_data();
    void headerTexts();
    void thirtyFunctions();
    void editDescription_data() { DatabaseFixture::backendsOnly(); }
    void editDescription();
    void graphRequest();
    void cancelCloses();
};

// Only large and QM5 installations with stored values are listed, "%05d %s", none chosen.
void TestTrendExportView::installationsListed()
{
    QFETCH(QString, backend);
    FRESH_DATABASE(db, m_databases, backend);
    TrendExportFixture f(db);
    QVERIFY(f.start());
    const QList<std::pair<int, QString>> installations = {
        {12, "QM8A"}, {3, "QM5A"}, {4, "QM7A"}, {5, "QM9B"}, {6, "QM9A"}, {7, "QM8C"}, {8, "QM5B"}};
    for (const auto& [nr, model] : installations) {
        QVERIFY(f.addInstallation(nr, QString("Inst %1").arg(nr), model));
        if (nr != 5)
            QVERIFY(f.addPlot(nr, 1, "KL:00:05", at(0), 1.0f));
    }
    QPointer<PlotExport> view = f.open();
    QVERIFY(view);
    QCOMPARE(*f.frame()->GetTrendExportOpen(), 1);
    QCOMPARE(view->GetDocument()->GetTitle(), QString("Grafieken (ramplotterdata) exporteren"));
    QComboBox* box = view->form().installationBox();
    QStringList listed;
    for (int i = 0; i < box->count(); ++i)
        listed << box->itemText(i);
    QCOMPARE(listed, QStringList({"00003 Inst 3", "00006 Inst 6", "00007 Inst 7", "00008 Inst 8",
                                  "00012 Inst 12"}));
    QCOMPARE(box->currentIndex(), -1);
    QVERIFY(!view->form().graphButton()->isEnabled());
    // The default period: thirty days back from midnight up to now.
    QCOMPARE(view->form().beginDate()->date(), QDate::currentDate().addDays(-30));
    QCOMPARE(view->form().beginTime()->time(), QTime(0, 0));
    QCOMPARE(view->form().endDate()->date(), QDate::currentDate());
}

// A period without values empties both grids and the count; "Grafiek" stays disabled. A change
// of period also empties the chosen list.
void TestTrendExportView::emptyPeriod()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendExportFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    QVERIFY(f.addPlot(12, 1, "KL:00:05", at(0), 1.0f));
    QVERIFY(f.addPlot(12, 1, "KL:00:06", at(1), 2.0f));
    QPointer<PlotExport> view = f.open();
    QVERIFY(view);
    QVERIFY(TrendExportFixture::choose(view, 12, at(-10), at(10)));
    CGridCtrl* available = view->form().availableGrid();
    CGridCtrl* chosen = view->form().chosenGrid();
    QCOMPARE(TrendExportFixture::column(available, 0), QStringList({"Functie", "01KL:00:05", "01KL:00:06"}));
    QCOMPARE(f.frame()->GetGraphRequest()->instalNr, 12);
    QCOMPARE(f.frame()->GetGraphRequest()->from, at(-10));
    QCOMPARE(f.frame()->GetGraphRequest()->to, at(10));
    QVERIFY(TrendExportFixture::add(view, {"01KL:00:06"}));
    QCOMPARE(view->form().countText()->text(), QString("1"));
    QVERIFY(view->form().graphButton()->isEnabled());

    view->form().endDate()->setDate(at(-60 * 24).date());
    QCOMPARE(available->GetRowCount(), 1);
    QCOMPARE(chosen->GetRowCount(), 1);
    QVERIFY(view->form().countText()->text().isEmpty());
    QVERIFY(!view->form().graphButton()->isEnabled());
    // Adding with nothing to choose does nothing.
    view->form().addButton()->click();
    QCOMPARE(chosen->GetRowCount(), 1);
    QVERIFY(f.boxes().shown().isEmpty());
}

// Each function once, in the order of its first value; a function on both display lines gives
// a ":" and a "-" row with their descriptions; a ten-character address gives a twelve-character
// cell; a user description goes before the shadow file's.
void TestTrendExportView::functionsAndDescriptions()
{
    QFETCH(QString, backend);
    FRESH_DATABASE(db, m_databases, backend);
    TrendExportFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    QVERIFY(f.addFunction(12, 1, "KL:00", 5, "KETEL Aanvoer", "Temp", "Stand"));
    QVERIFY(f.addFunction(12, 1, "AI:01", 1, "Buiten", "Waarde", ""));
    QVERIFY(f.addFunction(12, 2, "ZO:00", 3, "Zone", "Temp", ""));
    QVERIFY(f.addPlot(12, 2, "ZO:00:03", at(0), 1.0f));
    QVERIFY(f.addPlot(12, 1, "KL:00-05", at(1), 2.0f));
    QVERIFY(f.addPlot(12, 1, "KL:00:05", at(2), 3.0f));
    QVERIFY(f.addPlot(12, 2, "ZO:00:03", at(3), 4.0f));
    QVERIFY(f.addPlot(12, 1, "01AI:01:01", at(4), 5.0f));
    QVERIFY(f.addPlot(12, 1, "KL:00:05", at(5), 6.0f));
    QVERIFY(f.addPlot(12, 1, "KL:01:09", at(6), 6.0f)); // no shadow function
    QVERIFY(f.addPlot(13, 1, "KL:00:07", at(2), 7.0f)); // another installation
    datastore::FunctiesGebruikersOmschQuery users(db);
    QString zone = "Zone kantoor";
    int msgId = 0;
    QVERIFY(users.GetUserDescription(2, 12, 2, "ZO:00", 3, 4, zone, msgId));

    QPointer<PlotExport> view = f.open();
    QVERIFY(view);
    QVERIFY(TrendExportFixture::choose(view, 12, at(0), at(10)));
    CGridCtrl* available = view->form().availableGrid();
    QCOMPARE(TrendExportFixture::column(available, 0),
             QStringList({"Functie", "02ZO:00:03", "01KL:00-05", "01KL:00:05", "0101AI:01:01", "01KL:01:09"}));
    QCOMPARE(TrendExportFixture::column(available, 1),
             QStringList({"Omschrijving", "Zone kantoor", "Ketel aanvoer stand", "Ketel aanvoer temp", "Buiten", ""}));
    QCOMPARE(available->GetSelectedCellRange().GetMaxRow(), 1);
}

// The header text joins the list's description unless it is empty or "Waarde"; after clearing
// an edit only an empty one is left out.
void TestTrendExportView::headerTexts_data()
{
    QTest::addColumn<QString>("omsch");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("cleared");
    QTest::newRow("header") << "AANVOER" << "Temp" << "Aanvoer temp" << "Aanvoer temp";
    QTest::newRow("Waarde") << "Aanvoer" << "Waarde" << "Aanvoer" << "Aanvoer waarde";
    QTest::newRow("blank header") << "aanvoer" << "  " << "aanvoer" << "aanvoer   ";
    QTest::newRow("no header") << "Aanvoer" << "" << "Aanvoer" << "Aanvoer";
    QTest::newRow("no description") << "   " << "Temp" << "" << "";
}

void TestTrendExportView::headerTexts()
{
    QFETCH(QString, omsch);
    QFETCH(QString, header);
    QFETCH(QString, listed);
    QFETCH(QString, cleared);
    QCOMPARE(PlotExport::ShadowDescription(omsch, header, true), listed);
    QCOMPARE(PlotExport::ShadowDescription(omsch, header, false), cleared);
}

// 30 functions are accepted, the 31st is refused with 63526; removing moves a row back and
// the last one removed disables "Grafiek".
void TestTrendExportView::thirtyFunctions()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendExportFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    for (int n = 1; n <= 31; ++n)
        QVERIFY(f.addPlot(12, 1, QString::asprintf("KL:00:%02d", n), at(n), float(n)));
    QPointer<PlotExport> view = f.open();
    QVERIFY(view);
    QVERIFY(TrendExportFixture::choose(view, 12, at(0), at(40)));
    CGridCtrl* available = view->form().availableGrid();
    CGridCtrl* chosen = view->form().chosenGrid();
    for (int n = 1; n <= 30; ++n) {
        available->SetSelectedRange(1, 0, 1, 1);
        view->form().addButton()->click();
    }
    QCOMPARE(chosen->GetRowCount(), 31);
    QCOMPARE(view->form().countText()->text(), QString("30"));
    QVERIFY(f.boxes().shown().isEmpty());
    QCOMPARE(TrendExportFixture::column(chosen, 0).mid(0, 3), QStringList({"Functie", "01KL:00:01", "01KL:00:02"}));
    QCOMPARE(available->GetSelectedCellRange().GetMaxRow(), 1);
    view->form().addButton()->click();
    QCOMPARE(f.boxes().texts(), QStringList({"Maximaal aantal (30) te exporteren functies is bereikt."}));
    QCOMPARE(chosen->GetRowCount(), 31);
    QCOMPARE(available->GetRowCount(), 2);

    // Back by double click: appended at the end of the available grid.
    chosen->SetSelectedRange(30, 0, 30, 1);
    emit chosen->gridDoubleClick(30, 0);
    QCOMPARE(TrendExportFixture::column(available, 0), QStringList({"Functie", "01KL:00:31", "01KL:00:30"}));
    QCOMPARE(view->form().countText()->text(), QString("29"));
    QCOMPARE(chosen->GetSelectedCellRange().GetMaxRow(), 29);
    for (int n = 0; n < 29; ++n)
        view->form().removeButton()->click();
    QCOMPARE(chosen->GetRowCount(), 1);
    QVERIFY(view->form().countText()->text().isEmpty());
    QVERIFY(!view->form().graphButton()->isEnabled());
    // A double click on a description cell edits it rather than adding the function.
    available->SetSelectedRange(1, 0, 1, 1);
    emit available->gridDoubleClick(1, 1);
    QCOMPARE(chosen->GetRowCount(), 1);
    emit available->gridDoubleClick(1, 0);
    QCOMPARE(chosen->GetRowCount(), 2);
}

// An edited description is stored as the user description; cleared, the cell shows the shadow
// file's text with the header even when that is "Waarde"; refused, the old text comes back.
void TestTrendExportView::editDescription()
{
    QFETCH(QString, backend);
    FRESH_DATABASE(db, m_databases, backend);
    TrendExportFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    QVERIFY(f.addFunction(12, 1, "KL:00", 5, "Ketel", "Waarde", "Stand"));
    QVERIFY(f.addFunction(12, 1, "AI:01", 1, "Buiten", "Temp", ""));
    QVERIFY(f.addPlot(12, 1, "KL:00:05", at(0), 1.0f));
    QVERIFY(f.addPlot(12, 1, "01AI:01:01", at(1), 1.0f));
    QVERIFY(f.addPlot(12, 1, "XX:00:01", at(2), 1.0f)); // no subgroup: cannot be stored
    QPointer<PlotExport> view = f.open();
    QVERIFY(view);
    QVERIFY(TrendExportFixture::choose(view, 12, at(0), at(10)));
    CGridCtrl* available = view->form().availableGrid();
    QCOMPARE(TrendExportFixture::column(available, 1), QStringList({"Omschrijving", "Ketel", "Buiten temp", ""}));

    const auto edit = [&](int row, int col, const QString& text) {
        int result = 0;
        emit available->beginLabelEdit(row, col, &result);
        if (result < 0)
            return false;
        available->SetItemText(row, col, text);
        emit available->endLabelEdit(row, col, &result);
        return true;
    };
    const auto stored = [&](const QString& group, int number, quint8 field) {
        datastore::FunctiesGebruikersOmschQuery users(db);
        QString text;
        int msgId = 0;
        return users.GetUserDescription(1, 12, 1, group, number, field, text, msgId) ? text : QString("<none>");
    };
    QVERIFY(!edit(1, 0, "01KL:00:06"));
    QVERIFY(edit(1, 1, "Ketel aanvoer"));
    QCOMPARE(stored("KL:00", 5, 4), QString("Ketel aanvoer"));
    // The twelve-character cell: its subsystem and the address in its last eight.
    QVERIFY(edit(2, 1, "Buitentemperatuur"));
    QCOMPARE(stored("AI:01", 1, 4), QString("Buitentemperatuur"));

    QVERIFY(edit(1, 1, ""));
    QCOMPARE(available->GetItemText(1, 1), QString("Ketel waarde"));
    QCOMPARE(stored("KL:00", 5, 4), QString("<none>"));

    QVERIFY(edit(3, 1, "Nergens"));
    QCOMPARE(available->GetItemText(3, 1), QString());

    // Refreshed, the stored descriptions are listed.
    view->form().beginTime()->setTime(QTime(0, 1));
    QVERIFY(TrendExportFixture::choose(view, 12, at(0), at(10)));
    QCOMPARE(TrendExportFixture::column(available, 1), QStringList({"Omschrijving", "Ketel", "Buitentemperatuur", ""}));
}

// "Grafiek" fills the graph request: entries of usable cells, descriptions (empty ones empty,
// never an earlier request's), the name after position 6; a second graph gets 63682.
void TestTrendExportView::graphRequest()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendExportFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad Noord"));
    QVERIFY(f.addFunction(12, 1, "KL:00", 5, "Ketel", "Temp", ""));
    QVERIFY(f.addPlot(12, 1, "KL:00:05", at(0), 1.0f));
    QVERIFY(f.addPlot(12, 1, "KL:00:06", at(1), 1.0f));
    QVERIFY(f.addPlot(12, 1, "01AI:01:01", at(2), 1.0f));
    GraphRequest* request = f.frame()->GetGraphRequest();
    request->descriptions.fill("stale");
    request->functions.fill("stale");
    QPointer<PlotExport> view = f.open();
    QVERIFY(view);
    QVERIFY(TrendExportFixture::choose(view, 12, at(0), at(10)));
    QVERIFY(TrendExportFixture::add(view, {"01KL:00:06", "01KL:00:05", "0101AI:01:01"}));
    view->form().graphButton()->click();
    QCOMPARE(request->name, QString("Zwembad Noord"));
    QCOMPARE(request->functions[0], QString("01KL:00:06"));
    QCOMPARE(request->functions[1], QString("01KL:00:05"));
    QCOMPARE(request->functions[2], QString("0101AI:01:01"));
    QCOMPARE(request->functions[3], QString());
    QCOMPARE(request->descriptions[0], QString());
    QCOMPARE(request->descriptions[1], QString("Ketel temp"));
    QCOMPARE(request->descriptions[3], QString());
    QCOMPARE(request->instalNr, 12);
    QCOMPARE(request->from, at(0));
    QVERIFY(f.boxes().shown().isEmpty());

    *f.frame()->GetGraphCount() = 1;
    request->name.clear();
    view->form().graphButton()->click();
    QCOMPARE(f.boxes().texts(), QStringList({"Maximum aantal grafieken is bereikt."}));
    QVERIFY(request->name.isEmpty());
}

// "Annuleren" without a run closes the view and clears the flag. While connected the title
// names the installation.
void TestTrendExportView::cancelCloses()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendExportFixture f(db);
    QVERIFY(f.start());
    *f.frame()->GetLinkState() = 1;
    f.frame()->GetInstallation()->m_Naam = "Zwembad";
    QPointer<PlotExport> view = f.open();
    QVERIFY(view);
    QCOMPARE(view->GetDocument()->GetTitle(),
             QString("Grafieken (ramplotterdata) exporteren - Verbinding met Zwembad"));
    QVERIFY(TrendExportFixture::isOpen(view));
    view->form().cancelButton()->click();
    QTRY_VERIFY(!view);
    QCOMPARE(*f.frame()->GetTrendExportOpen(), 0);
}

QTEST_MAIN(TestTrendExportView)
#include "tst_trendexportview.moc"
