// The trend graph on a real database, opened as the trend export view opens it: title,
// legends, one chart row per time stamp, the period narrowed to the data and aligned to the
// time axis, the 40-second bound on loading, the hint over a line and the graph count.
#include "TrendGraphFixture.h"

#include "alarms/Grafiek.h"
#include "alarms/GraphRequest.h"
#include "alarms/PlotExport.h"
#include "alarms/PlotExportForm.h"
#include "alarms/TrendGraph.h"
#include "datastore/DatabaseFixture.h"
#include "datastore/PlotsQuery.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/Clock.h"
#include "shell/CMainFrame.h"

#include <QCategoryAxis>
#include <QChart>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <QToolTip>

namespace {

// The graph views open now.
QList<Grafiek*> graphs()
{
    QList<Grafiek*> views;
    for (platform::CDocument* document : GetApp()->m_pGraphTemplate->documents())
        for (platform::CView* view : document->views())
            if (auto* graph = dynamic_cast<Grafiek*>(view); graph && TrendGraphFixture::isOpen(graph))
                views << graph;
    return views;
}

const QDateTime kStart(QDate(2026, 3, 4), QTime(10, 20));

QDateTime at(int minutes, int seconds = 0)
{
    return kStart.addSecs(60 * minutes + seconds);
}

double x(const QDateTime& t)
{
    return double(t.toMSecsSinceEpoch());
}

QStringList seriesNames(const Grafiek* view)
{
    QStringList names;
    for (QAbstractSeries* s : view->graph()->chart()->series())
        names << s->name();
    return names;
}

QAbstractAxis* timeAxis(const Grafiek* view)
{
    const QList<QAbstractAxis*> axes = view->graph()->chart()->axes(Qt::Horizontal);
    return axes.isEmpty() ? nullptr : axes.first();
}

} // namespace

class TestTrendGraphView : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

private Q_SLOTS:
    void cleanup() { platform::Clock::setStepSeconds(0); }
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    void seriesAndRows_data() { DatabaseFixture::backendsOnly(); }
    void seriesAndRows();
    void period_data();
    void period();
    void slowLoading_data();
    void slowLoading();
    void hoverHint();
    void hoverHintAtTheMouse();
    void linesAfterResize();
    void manyLinesAfterResize();
    void graphCount();
    void openedFromExport();
};

// Legends, title, one row per time stamp, each value in the series of the first entry it
// matches, the later of two equal rows winning, a row without a function left out; the frame.
void TestTrendGraphView::seriesAndRows()
{
    QFETCH(QString, backend);
    FRESH_DATABASE(db, m_databases, backend);
    TrendGraphFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    QVERIFY(f.addInstallation(13, "Sporthal"));
    QVERIFY(f.addPlots(12, {{1, "KL:00:05", at(0), 1.0f},
                            {1, "KL:00:06", at(0), 2.0f},
                            {1, "KL:00:05", at(1), 3.0f},
                            {1, "KL:00:05", at(1), 5.0f},
                            {1, "01AI:01:01", at(2), 4.0f},
                            {2, "01AI:01:01", at(2), 9.0f},
                            {1, "", at(3), 7.0f},
                            {1, "KL:00:07", at(4), 8.0f},
                            {1, "KL:00:06", at(5), 6.0f}}));
    QVERIFY(f.addPlots(13, {{1, "KL:00:05", at(2, 30), 11.0f}}));

    const QStringList functions{"01KL:00:05", "01KL:00:06", "0101AI:01:01", "KL:00:05"};
    // The value of at(1) is the one the query delivers last.
    float later = 0;
    {
        datastore::PlotsQuery plots(db);
        int instalNr = 12;
        int msgId = 0;
        QVERIFY(plots.OpenForPeriod(instalNr, at(-60), at(60), datastore::PlotsQuery::kFunctionList,
                                    functions, true, msgId));
        long subSysNr = 0;
        QString functie;
        QDateTime time;
        float value = 0;
        while (plots.ReadPlot(instalNr, subSysNr, functie, time, value, true, msgId))
            if (time == at(1) && functie == "KL:00:05")
                later = value;
    }

    QPointer<Grafiek> view = f.open(12, "Zwembad", functions, at(-60), at(60), {"Ketel temp", "", ""});
    QVERIFY(view);
    QCOMPARE(view->GetDocument()->GetTitle(), QString("Grafiek Zwembad"));
    QCOMPARE(view->GetParentFrame()->windowTitle(), QString("Grafiek Zwembad"));
    TrendGraph* graph = view->graph();
    QCOMPARE(graph->SeriesCount(), 4);
    QCOMPARE(seriesNames(view),
             QStringList({"Ketel temp (01KL:00:05)", "01KL:00:06", "0101AI:01:01", "KL:00:05"}));
    // Time stamps 0, 1, 2 and 5: the row without a function and the unchosen one start none.
    QCOMPARE(view->rowIndex(), 4);
    QCOMPARE(graph->Points(1), (QList<QPointF>{{x(at(0)), 1.0}, {x(at(1)), double(later)}}));
    QCOMPARE(graph->Points(2), (QList<QPointF>{{x(at(0)), 2.0}, {x(at(5)), 6.0}}));
    QCOMPARE(graph->Points(3), (QList<QPointF>{{x(at(2)), 4.0}}));
    // A function already matched by an earlier entry stays in that one.
    QVERIFY(graph->Points(4).isEmpty());
    auto* line = qobject_cast<QLineSeries*>(graph->chart()->series().first());
    QVERIFY(line);
    // The lines are filled for the plot area the first paint of the window shows.
    QTRY_COMPARE(graph->Line(1), graph->Points(1));

    QCOMPARE(view->GetParentFrame()->geometry(), QRect(1, 1, 990, 629));
    QVERIFY(TrendGraphFixture::isOpen(view));
    QCOMPARE(graph->geometry(), QRect(QPoint(0, 0), view->size()));
    QCOMPARE(*f.frame()->GetGraphCount(), 1);
    QVERIFY(f.boxes().shown().isEmpty());
}

// The period narrowed to the first and last stored values (seconds dropped), aligned to the
// axis class and written back into the request; the labels stand at the ticks.
void TestTrendGraphView::period_data()
{
    QTest::addColumn<QList<QDateTime>>("times");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QDateTime>("shownFrom");
    QTest::addColumn<QDateTime>("shownTo");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("caption");

    const QDate day(2026, 3, 4); // a Wednesday
    QTest::newRow("10 days: Sunday before to Saturday after")
        << QList<QDateTime>{QDateTime(day, QTime(10, 20, 35)), QDateTime(day.addDays(10), QTime(10, 20, 50))}
        << QDateTime(day.addDays(-40), QTime(0, 0)) << QDateTime(day.addDays(40), QTime(0, 0))
        << QDateTime(QDate(2026, 3, 1), QTime(0, 0)) << QDateTime(QDate(2026, 3, 14), QTime(23, 59, 59))
        << QStringList{"01-03-2026 00:00", "08-03-2026 00:00"} << QString();
    QTest::newRow("5 hours within a day")
        << QList<QDateTime>{QDateTime(day, QTime(8, 10, 5)), QDateTime(day, QTime(13, 10, 59))}
        << QDateTime(day, QTime(0, 0)) << QDateTime(day, QTime(23, 0))
        << QDateTime(day, QTime(8, 0)) << QDateTime(day, QTime(13, 59, 59))
        << QStringList{"08:00", "08:15", "08:30", "08:45", "09:00", "09:15", "09:30", "09:45", "10:00", "10:15",
                       "10:30", "10:45", "11:00", "11:15", "11:30", "11:45", "12:00", "12:15", "12:30", "12:45",
                       "13:00", "13:15", "13:30", "13:45"}
        << QString("04-03-2026");
    QTest::newRow("nothing stored in the period")
        << QList<QDateTime>{QDateTime(day.addDays(-5), QTime(8, 0))} << QDateTime(day, QTime(10, 20))
        << QDateTime(day, QTime(10, 52)) << QDateTime(day, QTime(10, 20)) << QDateTime(day, QTime(10, 52, 59))
        << QStringList{"10:20:00", "10:25:00", "10:30:00", "10:35:00", "10:40:00", "10:45:00", "10:50:00"}
        << QString("04-03-2026");
    QTest::newRow("a single time stamp")
        << QList<QDateTime>{QDateTime(day, QTime(8, 10, 5))} << QDateTime(day, QTime(0, 0))
        << QDateTime(day, QTime(23, 0)) << QDateTime(day, QTime(8, 10)) << QDateTime(day, QTime(8, 10))
        << QStringList() << QString();
    QTest::newRow("two time stamps in one minute")
        << QList<QDateTime>{QDateTime(day, QTime(8, 10, 5)), QDateTime(day, QTime(8, 10, 35))}
        << QDateTime(day, QTime(0, 0))
        << QDateTime(day, QTime(23, 0)) << QDateTime(day, QTime(8, 10)) << QDateTime(day, QTime(8, 10))
        << QStringList() << QString();
    QTest::newRow("end before begin")
        << QList<QDateTime>{QDateTime(day, QTime(8, 10, 5))} << QDateTime(day, QTime(9, 0))
        << QDateTime(day, QTime(8, 0)) << QDateTime(day, QTime(9, 0)) << QDateTime(day, QTime(8, 0))
        << QStringList() << QString();
}

void TestTrendGraphView::period()
{
    QFETCH(QList<QDateTime>, times);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QDateTime, shownFrom);
    QFETCH(QDateTime, shownTo);
    QFETCH(QStringList, labels);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendGraphFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    QList<TrendGraphFixture::Plot> plots;
    for (const QDateTime& t : times)
        plots.append({1, "KL:00:05", t, 1.5f});
    QVERIFY(f.addPlots(12, plots));
    QPointer<Grafiek> view = f.open(12, QString(), {"01KL:00:05"}, from, to);
    QVERIFY(view);
    QCOMPARE(view->GetDocument()->GetTitle(), QString("Grafiek"));
    const GraphRequest* request = f.frame()->GetGraphRequest();
    QCOMPARE(request->from, shownFrom);
    QCOMPARE(request->to, shownTo);
    QAbstractAxis* axis = timeAxis(view);
    QVERIFY(axis);
    QTEST(axis->titleText(), "caption");
    if (labels.isEmpty()) {
        auto* dates = qobject_cast<QDateTimeAxis*>(axis);
        QVERIFY(dates);
        QCOMPARE(dates->format(), QString("HH:mm"));
        if (shownFrom < shownTo) {
            QCOMPARE(dates->min(), shownFrom);
            QCOMPARE(dates->max(), shownTo);
        }
    } else {
        auto* ticks = qobject_cast<QCategoryAxis*>(axis);
        QVERIFY(ticks);
        QCOMPARE(ticks->categoriesLabels(), labels);
        QCOMPARE(ticks->min(), x(shownFrom));
        QCOMPARE(ticks->max(), x(shownTo));
        QCOMPARE(ticks->labelsPosition(), QCategoryAxis::AxisLabelsPositionOnValue);
    }
    const bool inside = times.first() >= from && times.first() <= to;
    QCOMPARE(view->rowIndex(), inside ? int(times.size()) : 0);
}

// Every 1000 rows the time since the start is checked: from 40 seconds on the loading stops
// with 63680, and the rows read so far stay in the graph.
void TestTrendGraphView::slowLoading_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("told");

    QTest::newRow("in time") << 0 << 2500 << false;
    QTest::newRow("39 s at the first check") << 39 << 2000 << true;
    QTest::newRow("40 s at the first check") << 40 << 1000 << true;
    QTest::newRow("20 s a check") << 20 << 2000 << true;
}

void TestTrendGraphView::slowLoading()
{
    QFETCH(int, step);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendGraphFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    QList<TrendGraphFixture::Plot> plots;
    for (int i = 0; i < 2500; ++i)
        plots.append({1, "KL:00:05", at(i), float(i % 100)});
    QVERIFY(f.addPlots(12, plots));
    platform::Clock::setStepSeconds(step);
    QPointer<Grafiek> view = f.open(12, "Zwembad", {"01KL:00:05"}, at(-10), at(3000));
    platform::Clock::setStepSeconds(0);
    QVERIFY(view);
    QTEST(view->rowIndex(), "rows");
    QTEST(int(view->graph()->Points(1).size()), "rows");
    QFETCH(bool, told);
    const QStringList expected = told ? QStringList{
        "Het opbouwen van de grafiek duur lang hierdoor zijn niet alle plots in de grafiek te zien, "
        "waarschijnlijk is de interval te groot gekozen.\n\rKies een kleinere interval en probeer opnieuw."}
                                      : QStringList();
    QCOMPARE(f.boxes().texts(), expected);
    QVERIFY(TrendGraphFixture::isOpen(view));
}

// Over a line the graph names the series, a blank, and the nearest stored point's time and
// value.
void TestTrendGraphView::hoverHint()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendGraphFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    QVERIFY(f.addPlots(12, {{1, "KL:00:05", at(0), 1.0f},
                            {1, "KL:00:06", at(0), 21.25f},
                            {1, "KL:00:06", at(10), -3.5f}}));
    QPointer<Grafiek> view = f.open(12, "Zwembad", {"01KL:00:05", "01KL:00:06"}, at(-60), at(60),
                                    {"Ketel", "Aanvoer"});
    QVERIFY(view);
    auto* line = qobject_cast<QLineSeries*>(view->graph()->chart()->series().at(1));
    QVERIFY(line);
    emit line->hovered(QPointF(x(at(3)), 10.0), true);
    const QString first = "Aanvoer (01KL:00:06) 04-03-2026 10:20:00 21,3";
    QCOMPARE(view->graph()->HintText(), first);
    QCOMPARE(QToolTip::text(), first);
    emit line->hovered(QPointF(x(at(6)), 0.0), true);
    QCOMPARE(view->graph()->HintText(), QString("Aanvoer (01KL:00:06) 04-03-2026 10:30:00 -3,5"));
    emit line->hovered(QPointF(x(at(6)), 0.0), false);
    QTRY_VERIFY(!QToolTip::isVisible());
}

// The mouse moved onto a drawn line shows that line's hint, the topmost where lines cross;
// moved off the lines, the hint goes.
void TestTrendGraphView::hoverHintAtTheMouse()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendGraphFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    QVERIFY(f.addPlots(12, {{1, "KL:00:05", at(0), 1.0f},
                            {1, "KL:00:05", at(10), 1.0f},
                            {1, "KL:00:06", at(0), 0.0f},
                            {1, "KL:00:06", at(10), 10.0f}}));
    QPointer<Grafiek> view = f.open(12, "Zwembad", {"01KL:00:05", "01KL:00:06"}, at(-60), at(60),
                                    {"Ketel", "Aanvoer"});
    QVERIFY(view);
    TrendGraph* graph = view->graph();
    QChart* chart = graph->chart();
    QTRY_VERIFY(!graph->Line(2).isEmpty());
    // Moves as the window system reports them, at the place in the program's window.
    QWindow* window = graph->window()->windowHandle();
    const auto pixel = [&](int minute, double value) {
        const QPoint p = graph->mapFromScene(
            chart->mapToScene(chart->mapToPosition(QPointF(x(at(minute)), value), chart->series().at(0))));
        return window->mapFromGlobal(graph->viewport()->mapToGlobal(p));
    };
    QVERIFY(QRect(QPoint(0, 0), window->size()).contains(pixel(8, 8.0)));
    // The dialog the empty installation list opened at the start is answered first, as the
    // operator would: it holds the mouse from the other windows.
    if (QWidget* ask = QApplication::activeModalWidget())
        QTest::keyClick(ask, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTest::mouseMove(window, pixel(8, 8.0));
    QTRY_COMPARE(graph->HintText(), QString("Aanvoer (01KL:00:06) 04-03-2026 10:30:00 10,0"));
    QCOMPARE(QToolTip::text(), graph->HintText());
    QTest::mouseMove(window, pixel(2, 1.0));
    QTRY_COMPARE(graph->HintText(), QString("Ketel (01KL:00:05) 04-03-2026 10:20:00 1,0"));
    // Where the lines cross, the one drawn last.
    QTest::mouseMove(window, pixel(1, 1.0));
    QTRY_COMPARE(graph->HintText(), QString("Aanvoer (01KL:00:06) 04-03-2026 10:20:00 0,0"));
    QTest::mouseMove(window, pixel(5, 6.0));
    QTRY_VERIFY(!QToolTip::isVisible());
}

// The window made larger by the operator: the lines are drawn again through their points at
// the new plot area, on screen and in the picture.
void TestTrendGraphView::linesAfterResize()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendGraphFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    // A flat line at 1 and one rising from 4 to 10.
    QList<TrendGraphFixture::Plot> plots;
    for (int minute : {0, 5, 10}) {
        plots.append({1, "KL:00:05", at(minute), 1.0f});
        plots.append({1, "KL:00:06", at(minute), 4.0f + 0.6f * float(minute)});
    }
    QVERIFY(f.addPlots(12, plots));
    QPointer<Grafiek> view = f.open(12, "Zwembad", {"01KL:00:05", "01KL:00:06"}, at(-60), at(60));
    QVERIFY(view);
    TrendGraph* graph = view->graph();
    QChart* chart = graph->chart();
    QTRY_VERIFY(!graph->Line(2).isEmpty());
    const QRectF before = chart->plotArea();
    QWidget* window = view->GetParentFrame();
    window->resize(window->size() + QSize(120, 80));
    QTRY_VERIFY(chart->plotArea().width() > before.width() + 100);
    QVERIFY(chart->plotArea().height() > before.height() + 60);

    // Whether the screen shows series k's colour at (or next to) the place of a value.
    const QImage screen = graph->viewport()->grab().toImage();
    const auto shows = [&](int k, double minute, double value) {
        const QRgb colour = qobject_cast<QLineSeries*>(chart->series().at(k - 1))->pen().color().rgb();
        const QPoint p = graph->mapFromScene(
            chart->mapToScene(chart->mapToPosition(QPointF(x(at(0)) + minute * 60000, value), chart->series().at(k - 1))));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (screen.pixel(p + QPoint(dx, dy)) == colour)
                    return true;
        return false;
    };
    for (double minute : {0.5, 5.0, 9.5}) {
        QVERIFY2(shows(1, minute, 1.0), qPrintable(QString::number(minute)));
        QVERIFY2(shows(2, minute, 4.0 + 0.6 * minute), qPrintable(QString::number(minute)));
        // Nowhere else: not above its own line, nor on the other one.
        QVERIFY(!shows(1, minute, 2.5));
        QVERIFY(!shows(2, minute, 1.0));
    }

    // The picture holds both lines too, along their length.
    const QImage picture = graph->Picture(QSize(900, 500));
    for (QAbstractSeries* series : chart->series()) {
        const int columns = TrendGraphFixture::columnsOfColour(picture, qobject_cast<QLineSeries*>(series)->pen().color());
        QVERIFY2(columns > 400, qPrintable(QString::number(columns)));
    }
}

// Many lines, drawn on the screen by several threads: after the window grows the screen shows
// what one painter draws of the same graph.
void TestTrendGraphView::manyLinesAfterResize()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendGraphFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    constexpr int kLines = 30;
    constexpr int kStamps = 400;
    QStringList functions;
    QList<TrendGraphFixture::Plot> plots;
    for (int k = 1; k <= kLines; ++k)
        functions << QString::asprintf("01KL:%02d:%02d", k / 10, k % 10);
    for (int i = 0; i < kStamps; ++i)
        for (int k = 0; k < kLines; ++k)
            plots.append({1, functions[k].mid(2), at(0, 10 * i), float((i * 7 + 37 * k) % 100)});
    QVERIFY(f.addPlots(12, plots));
    QPointer<Grafiek> view = f.open(12, "Zwembad", functions, at(-1), at(kStamps / 6 + 1));
    QVERIFY(view);
    TrendGraph* graph = view->graph();
    QTRY_COMPARE(graph->Line(kLines).size(), kStamps);
    QWidget* window = view->GetParentFrame();
    const QSize before = graph->viewport()->size();
    window->resize(window->size() + QSize(64, 48));
    QTRY_VERIFY(graph->viewport()->width() > before.width() + 40);

    const QImage screen = graph->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPixmap one(graph->viewport()->size());
    one.fill(Qt::white);
    {
        QPainter painter(&one);
        painter.setRenderHints(graph->renderHints());
        graph->QGraphicsView::render(&painter, QRectF(QPointF(0, 0), one.size()), graph->viewport()->rect());
    }
    const QImage reference = one.toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(screen.size(), reference.size());
    int differ = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            differ += screen.pixel(x, y) != reference.pixel(x, y);
    QCOMPARE(differ, 0);
    // The lines are there: each one's colour, the last drawn along the plot.
    const QList<QAbstractSeries*> series = graph->chart()->series();
    for (QAbstractSeries* line : series)
        QVERIFY2(TrendGraphFixture::columnsOfColour(screen, qobject_cast<QLineSeries*>(line)->pen().color()) > 0,
                 qPrintable(line->name()));
    const int columns = TrendGraphFixture::columnsOfColour(screen, qobject_cast<QLineSeries*>(series.last())->pen().color());
    QVERIFY2(columns > graph->chart()->plotArea().width() / 2, qPrintable(QString::number(columns)));
}

// The count the export view raised goes down when the graph goes, never below 0.
void TestTrendGraphView::graphCount()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendGraphFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    QVERIFY(f.addPlots(12, {{1, "KL:00:05", at(0), 1.0f}}));
    QPointer<Grafiek> view = f.open(12, "Zwembad", {"01KL:00:05"}, at(-60), at(60));
    QVERIFY(view);
    QCOMPARE(*f.frame()->GetGraphCount(), 1);
    TrendGraphFixture::close(view);
    QTRY_VERIFY(!view);
    QCOMPARE(*f.frame()->GetGraphCount(), 0);

    view = f.open(12, "Zwembad", {"01KL:00:05"}, at(-60), at(60));
    QVERIFY(view);
    *f.frame()->GetGraphCount() = 0;
    TrendGraphFixture::close(view);
    QTRY_VERIFY(!view);
    QCOMPARE(*f.frame()->GetGraphCount(), 0);
}

// The export view's "Grafiek" button opens the graph of the chosen functions; while it is open
// a second one is refused; once it is closed the button opens one again from the period the
// graph wrote back.
void TestTrendGraphView::openedFromExport()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendGraphFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad Noord"));
    QVERIFY(f.addPlots(12, {{1, "KL:00:05", at(0), 1.0f}, {1, "KL:00:05", at(30), 2.0f}}));
    QPointer<PlotExport> exportView = f.program().open();
    QVERIFY(exportView);
    QVERIFY(TrendExportFixture::choose(exportView, 12, at(-120), at(120)));
    QVERIFY(TrendExportFixture::add(exportView, {"01KL:00:05"}));
    exportView->form().graphButton()->click();
    QCOMPARE(*f.frame()->GetGraphCount(), 1);
    QCOMPARE(graphs().size(), 1);
    QPointer<Grafiek> view = graphs().first();
    QCOMPARE(view->GetDocument()->GetTitle(), QString("Grafiek Zwembad Noord"));
    QCOMPARE(view->rowIndex(), 2);
    // 30 minutes: class 12, whole minutes.
    QCOMPARE(f.frame()->GetGraphRequest()->from, at(0));
    QCOMPARE(f.frame()->GetGraphRequest()->to, at(30, 59));
    exportView->form().graphButton()->click();
    QCOMPARE(f.boxes().texts(), QStringList({"Maximum aantal grafieken is bereikt."}));
    QCOMPARE(graphs().size(), 1);

    TrendGraphFixture::close(view);
    QTRY_VERIFY(!view);
    QCOMPARE(*f.frame()->GetGraphCount(), 0);
    exportView->form().graphButton()->click();
    QCOMPARE(*f.frame()->GetGraphCount(), 1);
    QCOMPARE(graphs().size(), 1);
    QCOMPARE(graphs().first()->rowIndex(), 2);
}

QTEST_MAIN(TestTrendGraphView)
#include "tst_trendgraphview.moc"
