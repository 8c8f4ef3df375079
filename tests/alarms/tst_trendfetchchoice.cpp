// The trend-logger fetch view and its choice of loggers, opened by its command on a real
// database with the operator's link on the controller simulator: the loggers listed per
// subsystem, the id and prefix flag per model and firmware, moving loggers between the grids,
// the progress ranges, the layout of an installation with one logger at most, and the view's
// title, place, flag and closing.
#include "TrendFetchFixture.h"

#include "alarms/PlotsOphl.h"
#include "alarms/PlotsOphlForm.h"
#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CProgressCtrl.h"
#include "shell/CMainFrame.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

class TestTrendFetchChoice : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

private Q_SLOTS:
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    void threeSubsystems_data() { DatabaseFixture::backendsOnly(); }
    void threeSubsystems();
    void prefixFlag_data();
    void prefixFlag();
    void progressRange_data();
    void progressRange();
    void addAndRemove();
    void oneLoggerCompact();
    void noLoggers();
    void cancelCloses();
};

// Three subsystems with loggers RP:00 and RP:01 each list one logger per subsystem, the first
// RP subgroup; a subsystem without a logger and subgroups of other groups list nothing.
void TestTrendFetchChoice::threeSubsystems()
{
    QFETCH(QString, backend);
    FRESH_DATABASE(db, m_databases, backend);
    TrendFetchFixture f(db);
    TrendFetchFixture::Options options;
    options.highestLan = 4;
    QVERIFY2(f.start(options), qPrintable(f.error()));
    for (int n = 1; n <= 3; ++n) {
        const long sys = f.addSubsystem(n);
        f.addSubgroup(sys, "AI:00", "Ingangen");
        f.addSubgroup(sys, "RP:00", QString("Ramplotter %1").arg(n));
        f.addSubgroup(sys, "RP:01", "Tweede");
    }
    f.addSubgroup(f.addSubsystem(4), "KL:00", "Klok");

    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(view);
    QCOMPARE(*f.frame()->GetTrendFetchOpen(), 1);
    CGridCtrl* loggers = view->form().loggerGrid();
    QCOMPARE(TrendFetchFixture::column(loggers, 0),
             QStringList({"Subgrp", "01RP:00", "02RP:00", "03RP:00"}));
    QCOMPARE(TrendFetchFixture::column(loggers, 1),
             QStringList({"Subgroepnaam", "Ramplotter 1", "Ramplotter 2", "Ramplotter 3"}));
    QCOMPARE(TrendFetchFixture::column(view->form().chosenGrid(), 0), QStringList({"Subgrp"}));
    QCOMPARE(view->GetDocument()->GetTitle(),
             QString("Grafieken (ramplotterdata) ophalen - Verbinding met Zwembad"));
    QVERIFY(!view->form().addButton()->isHidden());
    QCOMPARE(view->form().progress()->maximum(), 100);

    // Column widths from the client width of a grid: a quarter for the id.
    const int w = loggers->contentsRect().width();
    const int s = w <= 260 ? 14 : 18;
    QCOMPARE(loggers->GetColumnWidth(0), (w - s) / 4);
    QCOMPARE(loggers->GetColumnWidth(0) + loggers->GetColumnWidth(1), w - s);

    // Shown at the top left of the main window's client area, behind the other windows.
    QTRY_COMPARE(view->GetParentFrame()->geometry(), QRect(0, 0, 715, 465));
}

void TestTrendFetchChoice::prefixFlag_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("cnf");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("flag");
    QTest::newRow("5.10, flag 2 set") << "QM8A" << "5.10" << "0102AB" << "01RP:00" << 0;
    QTest::newRow("5.10, flags 3") << "QM9A" << "5.10" << "0103AB" << "01RP:00" << 0;
    QTest::newRow("5.10, flag 1 only") << "QM8A" << "5.10" << "0101AB" << "01RP:00" << 1;
    QTest::newRow("5.10, no text") << "QM8A" << "5.10" << "" << "01RP:00" << 1;
    QTest::newRow("5.00 is not above") << "QM8A" << "5.00" << "0102AB" << "01RP:00" << 1;
    QTest::newRow("4.40") << "QM8C" << "4.40" << "0102AB" << "01RP:00" << 1;
    QTest::newRow("QM5A at 1.20") << "QM5A" << "1.20" << "0106" << "01RP:00" << 0;
    QTest::newRow("QM5B, no text") << "QM5B" << "1.20" << "" << "01RP:00" << 1;
    QTest::newRow("small family 4.40") << "QM7B" << "4.40" << "0102" << "RP:00" << 1;
    QTest::newRow("small family 5.10") << "QM7B" << "5.10" << "0102" << "RP:00" << 0;
}

// The prefix flag in the item data of the logger row, from firmware, model and the subsystem's
// configuration text; the id with the subsystem for the large and the QM5 family only.
void TestTrendFetchChoice::prefixFlag()
{
    QFETCH(QString, model);
    QFETCH(QString, firmware);
    QFETCH(QString, cnf);
    QFETCH(QString, id);
    QFETCH(int, flag);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    TrendFetchFixture::Options options;
    options.model = model;
    options.firmware = firmware;
    QVERIFY2(f.start(options), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1, cnf), "RP:00", "Ramplotter");
    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(view);
    // One logger: it is chosen at once.
    CGridCtrl* chosen = view->form().chosenGrid();
    QCOMPARE(TrendFetchFixture::column(chosen, 0), QStringList({"Subgrp", id}));
    QCOMPARE(int(chosen->GetItemData(1, 0)), flag);
    QString next;
    bool lookUp = true;
    QVERIFY(view->NextLogger(&next, &lookUp));
    QCOMPARE(next, id);
    QCOMPARE(lookUp, flag == 0);
}

void TestTrendFetchChoice::progressRange_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("oneLogger");
    QTest::addColumn<int>("twoLoggers");
    QTest::newRow("QM8A 4.40") << "QM8A" << "4.40" << 275 << 525;
    QTest::newRow("QM9B 3.00") << "QM9B" << "3.00" << 275 << 525;
    QTest::newRow("QM8A 2.10") << "QM8A" << "2.10" << 125 << 225;
    QTest::newRow("QM5A") << "QM5A" << "1.00" << 275 << 525;
    QTest::newRow("small family") << "QM7B" << "4.40" << 125 << 225;
}

// The progress range follows the number of chosen loggers: about 250 records each from
// firmware 3.00 of the large family and in the QM5 family, 100 elsewhere, and 25 for the
// inputs; the range stays when the last chosen logger goes back.
void TestTrendFetchChoice::progressRange()
{
    QFETCH(QString, model);
    QFETCH(QString, firmware);
    QFETCH(int, oneLogger);
    QFETCH(int, twoLoggers);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    TrendFetchFixture::Options options;
    options.model = model;
    options.firmware = firmware;
    options.highestLan = 2;
    QVERIFY2(f.start(options), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1), "RP:00", "Eerste");
    f.addSubgroup(f.addSubsystem(2), "RP:00", "Tweede");
    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(view);
    CGridCtrl* loggers = view->form().loggerGrid();
    QCOMPARE(loggers->GetRowCount(), 3);
    QCOMPARE(view->form().progress()->maximum(), 100);
    loggers->SetSelectedRange(1, 0, 1, 1);
    view->OnAdd();
    QCOMPARE(view->form().progress()->maximum(), oneLogger);
    view->OnAdd();
    QCOMPARE(view->form().progress()->maximum(), twoLoggers);
    QCOMPARE(loggers->GetRowCount(), 1);
    QCOMPARE(TrendFetchFixture::column(view->form().chosenGrid(), 1),
             QStringList({"Subgroepnaam", "Eerste", "Tweede"}));
    view->form().chosenGrid()->SetSelectedRange(1, 0, 1, 1);
    view->OnRemove();
    QCOMPARE(view->form().progress()->maximum(), oneLogger);
    view->OnRemove();
    QCOMPARE(view->form().progress()->maximum(), oneLogger);
}

// Buttons and double clicks move the selected logger, texts and prefix flag, between the grids;
// the row that takes the moved one's place is selected; the header row never moves.
void TestTrendFetchChoice::addAndRemove()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    TrendFetchFixture::Options options;
    options.firmware = "5.10";
    options.highestLan = 3;
    QVERIFY2(f.start(options), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1, "0102"), "RP:00", "Een");
    f.addSubgroup(f.addSubsystem(2), "RP:00", "Twee");
    f.addSubgroup(f.addSubsystem(3, "0102"), "RP:00", "Drie");
    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(view);
    CGridCtrl* loggers = view->form().loggerGrid();
    CGridCtrl* chosen = view->form().chosenGrid();

    loggers->SetSelectedRange(2, 0, 2, 1);
    view->form().addButton()->click();
    QCOMPARE(TrendFetchFixture::column(chosen, 0), QStringList({"Subgrp", "02RP:00"}));
    QCOMPARE(int(chosen->GetItemData(1, 0)), 1);
    QCOMPARE(loggers->GetSelectedCellRange().GetMaxRow(), 2); // now 03RP:00
    emit loggers->gridDoubleClick(2, 0);
    QCOMPARE(TrendFetchFixture::column(chosen, 0), QStringList({"Subgrp", "02RP:00", "03RP:00"}));
    QCOMPARE(int(chosen->GetItemData(2, 0)), 0);
    QCOMPARE(loggers->GetSelectedCellRange().GetMaxRow(), 1); // the last row left

    // The header is no logger.
    loggers->SetSelectedRange(0, 0, 0, 1);
    view->OnAdd();
    QCOMPARE(TrendFetchFixture::column(loggers, 0), QStringList({"Subgrp", "01RP:00"}));

    chosen->SetSelectedRange(1, 0, 1, 1);
    emit chosen->gridDoubleClick(1, 0);
    QCOMPARE(TrendFetchFixture::column(chosen, 0), QStringList({"Subgrp", "03RP:00"}));
    QCOMPARE(TrendFetchFixture::column(loggers, 0), QStringList({"Subgrp", "01RP:00", "02RP:00"}));
    QCOMPARE(int(loggers->GetItemData(2, 0)), 1);
    view->form().removeButton()->click();
    QCOMPARE(TrendFetchFixture::column(chosen, 0), QStringList({"Subgrp"}));
    QCOMPARE(TrendFetchFixture::column(loggers, 0),
             QStringList({"Subgrp", "01RP:00", "02RP:00", "03RP:00"}));
    QCOMPARE(int(loggers->GetItemData(3, 0)), 0);
    QVERIFY(f.boxes().texts().isEmpty());
}

// One logger: the chosen grid alone, moved to the left and widened, with the logger in it; no
// add or remove.
void TestTrendFetchChoice::oneLoggerCompact()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    TrendFetchFixture::Options options;
    options.model = "QM7B";
    QVERIFY2(f.start(options), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1), "RP:00", "Ramplotter");
    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(view);
    PlotsOphlForm& form = view->form();
    QCOMPARE(TrendFetchFixture::column(form.chosenGrid(), 0), QStringList({"Subgrp", "RP:00"}));
    QCOMPARE(form.loggerGrid()->GetRowCount(), 1);
    QVERIFY(form.addButton()->isHidden());
    QVERIFY(form.removeButton()->isHidden());
    QVERIFY(form.loggerGrid()->isHidden());
    const QRect r = form.chosenGrid()->geometry();
    QCOMPARE(r.topLeft(), QPoint(10, 0));
    QCOMPARE(r.height(), PlotsOphlForm::kGridHeight);
    QVERIFY(r.width() > PlotsOphlForm::kGridWidth);
    QCOMPARE(form.progress()->maximum(), 125);
    // Without the remove button a double click removes nothing.
    form.chosenGrid()->SetSelectedRange(1, 0, 1, 1);
    emit form.chosenGrid()->gridDoubleClick(1, 0);
    QCOMPARE(form.chosenGrid()->GetRowCount(), 2);
}

// An installation without loggers shows the empty chosen grid alone; Starten does nothing.
void TestTrendFetchChoice::noLoggers()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    TrendFetchFixture::Options options;
    options.highestLan = 2;
    QVERIFY2(f.start(options), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1), "AI:00", "Ingangen");
    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(view);
    QCOMPARE(view->form().chosenGrid()->GetRowCount(), 1);
    QVERIFY(view->form().loggerGrid()->isHidden());
    view->form().startButton()->click();
    QCOMPARE(view->step(), int(PlotsOphl::FetchIdle));
    QCOMPARE(view->form().startButton()->text(), QString("Starten"));
    QTest::qWait(100);
    QVERIFY(f.trendRequests().isEmpty());
    QVERIFY(f.boxes().texts().isEmpty());
}

// Annuleren closes the view and clears its flag; so does the end of the connection.
void TestTrendFetchChoice::cancelCloses()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendFetchFixture f(db);
    QVERIFY2(f.start(TrendFetchFixture::Options()), qPrintable(f.error()));
    f.addSubgroup(f.addSubsystem(1), "RP:00", "Ramplotter");
    QPointer<PlotsOphl> view = f.openFetch();
    QVERIFY(view);
    view->form().cancelButton()->click();
    QTRY_VERIFY(!view);
    QCOMPARE(*f.frame()->GetTrendFetchOpen(), 0);

    view = f.openFetch();
    QVERIFY(view);
    QCOMPARE(*f.frame()->GetTrendFetchOpen(), 1);
    *f.frame()->GetLinkState() = 0;
    QTRY_VERIFY(!TrendFetchFixture::isOpen(view));
    QCOMPARE(*f.frame()->GetTrendFetchOpen(), 0);
}

QTEST_MAIN(TestTrendFetchChoice)
#include "tst_trendfetchchoice.moc"
