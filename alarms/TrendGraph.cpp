/*
 * Keeps the values of up to 30 series as time-sorted points and shows them as a chart. Values come
 * in by row and series, both counted from 1, with the row's time set before its cells; Draw() then
 * builds a new chart from them. Painting runs in two cached steps: m_linesStale has the lines
 * filled again for the current plot area, m_frameStale has the picture drawn again. Hovering is
 * worked out from the points of the lines. Pictures for printer, file and clipboard get a chart of
 * their own, so they leave the one on screen alone.
 */
#include "alarms/TrendGraph.h"

#include "alarms/PixelColumns.h"
#include "alarms/SharedWork.h"
#include "alarms/TrendExportFile.h"
#include "alarms/TrendGraphLegend.h"
#include "alarms/TrendGraphLines.h"

#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QClipboard>
#include <QCursor>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxSeries = 30;
// Charts drawn on their own are laid out at about screen size and scaled to the device: a
// printer page at its own resolution would get tiny fonts and hair lines.
constexpr qreal kMaxLayoutWidth = 1400;

// QSaveFile writes beside the target and replaces it at commit(), so a failure at any of the three
// steps leaves an existing file as it was. error may be null.
bool WriteBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

TrendGraph::TrendGraph(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing, false);
    // Thirty long lines take tens of milliseconds to draw: a window moved over the graph gets
    // the last picture again, until something in the chart changes.
    connect(scene(), &QGraphicsScene::changed, this, [this] { m_frameStale = true; });
    // Gives the view its chart and m_lines from the start, before the first value arrives.
    Draw();
}

TrendGraph::~TrendGraph()
{
    // The view only releases its chart.
    delete chart();
}

// Drops all points, legends and row times as well. The chart on screen keeps its number of lines
// until the next Draw().
void TrendGraph::SetSeriesCount(int n)
{
    m_series.assign(size_t(std::clamp(n, 0, kMaxSeries)), Series());
    m_rowTimes.clear();
}

void TrendGraph::SetLegend(int series, const QString& text)
{
    if (series >= 1 && series <= SeriesCount())
        m_series[size_t(series - 1)].legend = text;
}

QString TrendGraph::Legend(int series) const
{
    if (series < 1 || series > SeriesCount())
        return QString();
    return m_series[size_t(series - 1)].legend;
}

void TrendGraph::SetRowTime(int row, const QDateTime& time)
{
    if (row < 1)
        return;
    // Rows skipped on the way get time 0, the epoch, until their own call.
    if (row > RowCount())
        m_rowTimes.resize(row, 0.0);
    m_rowTimes[row - 1] = XOf(time);
}

// Takes the row's time as it is now: a later SetRowTime() does not move points already stored.
// Cells outside the known rows and series are ignored.
void TrendGraph::SetCell(int row, int series, double value)
{
    if (row < 1 || row > RowCount() || series < 1 || series > SeriesCount())
        return;
    Series& s = m_series[size_t(series - 1)];
    const double x = m_rowTimes[row - 1];
    // The usual case, rows in rising order, is a plain append. It does not compare times, so row
    // times must rise with the row number for the binary searches on these points to work.
    if (row > s.lastRow) {
        s.points.append(QPointF(x, value));
        s.lastRow = row;
        return;
    }
    // An earlier row: its point is replaced, or put in its place by time.
    auto it = std::lower_bound(s.points.begin(), s.points.end(), x,
                               [](const QPointF& p, double t) { return p.x() < t; });
    // With row 3 stored and row 2 arriving late, the search ends at row 3's point and row 2 goes
    // in before it; a second value for row 2 then finds its own time and replaces the first.
    if (it != s.points.end() && it->x() == x)
        it->setY(value);
    else
        s.points.insert(it, QPointF(x, value));
}

QList<QPointF> TrendGraph::Points(int series) const
{
    if (series < 1 || series > SeriesCount())
        return {};
    return m_series[size_t(series - 1)].points;
}

// The points as last filled for the screen, possibly thinned; Points() gives every stored value.
QList<QPointF> TrendGraph::Line(int series) const
{
    return m_lines ? m_lines->Line(series) : QList<QPointF>();
}

QDateTime TrendGraph::TimeOf(double x)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(x)));
}

// Milliseconds since the epoch stay far below 2^53, so a double holds them exactly and SetCell()
// can compare times with ==.
double TrendGraph::XOf(const QDateTime& time)
{
    return double(time.toMSecsSinceEpoch());
}

QColor TrendGraph::Colour(int series)
{
    // Thirty colours that lie far apart on the colour wheel, light and dark in turn.
    const int hue = int(std::lround((series - 1) * 137.508)) % 360;
    // Series 1 gets hue 0 and the light value 210; series 4 gets 412.5, rounded to 413, so hue 53,
    // and the dark value 140.
    return QColor::fromHsv(hue, 230, series % 2 ? 210 : 140);
}

void TrendGraph::AddTimeAxis(QChart* chart) const
{
    const double from = XOf(m_axis.from);
    const double to = XOf(m_axis.to);
    QAbstractAxis* axis = nullptr;
    if (m_axis.fixedTicks()) {
        auto* ticks = new QCategoryAxis;
        ticks->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        ticks->setStartValue(from);
        // QCategoryAxis takes a label once and its values in rising order only, so the ticks must
        // ascend and the format must tell them apart.
        for (const QDateTime& t : m_axis.Ticks())
            ticks->append(t.toString(m_axis.labelFormat), XOf(t));
        ticks->setRange(from, to);
        axis = ticks;
    } else {
        auto* times = new QDateTimeAxis;
        times->setFormat(m_axis.labelFormat);
        // The axis needs a width; an end on or before the begin leaves the graph empty.
        QDateTime begin = m_axis.from;
        QDateTime end = m_axis.to;
        if (!begin.isValid() || !end.isValid() || end <= begin) {
            begin = begin.isValid() ? begin : QDateTime::currentDateTime();
            // A graph from 10:00 to 09:00 thus shows an axis from 10:00 to 11:00.
            end = begin.addSecs(3600);
        }
        times->setRange(begin, end);
        axis = times;
    }
    // Labels with a full year are long; tilted they take less width.
    if (m_axis.labelFormat.contains(QLatin1String("yyyy")))
        axis->setLabelsAngle(-45);
    if (!m_axis.caption.isEmpty())
        axis->setTitleText(m_axis.caption);
    chart->addAxis(axis, Qt::AlignBottom);
}

// Makes a complete chart without its lines' points: those depend on the plot area, which is known
// after layout, and follow in FillLines(). The caller owns the chart; *lines belongs to this chart
// and must not be used after it.
QChart* TrendGraph::BuildChart(TrendGraphLines** lines) const
{
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->legend()->hide();
    AddTimeAxis(chart);
    auto* values = new QValueAxis;
    chart->addAxis(values, Qt::AlignLeft);

    double low = 0;
    double high = 0;
    bool any = false;
    QList<TrendGraphLegend::Entry> entries;
    for (int k = 1; k <= SeriesCount(); ++k) {
        const Series& s = m_series[size_t(k - 1)];
        // A series without values gets its line too, so that series k is found at index k - 1 of
        // the chart's series. The line carries the name, the pen and the hovered signal.
        auto* line = new QLineSeries;
        line->setName(s.legend);
        QPen pen(Colour(k));
        pen.setWidthF(1.5);
        line->setPen(pen);
        chart->addSeries(line);
        // An axis can be attached once the chart has both it and the series. The time axis is the
        // sole horizontal one.
        line->attachAxis(chart->axes(Qt::Horizontal).constFirst());
        line->attachAxis(values);
        for (const QPointF& p : s.points) {
            low = any ? std::min(low, p.y()) : p.y();
            high = any ? std::max(high, p.y()) : p.y();
            any = true;
        }
        entries.append({s.legend, pen.color()});
    }
    // The value axis needs a height: no values at all give 0 to 1, and a series that stays at 20
    // gives 19 to 21.
    if (!any) {
        low = 0;
        high = 1;
    } else if (low == high) {
        low -= 1;
        high += 1;
    }
    values->setRange(low, high);
    // Widens the range to round numbers, so the axis may reach past low and high.
    values->applyNiceNumbers();

    *lines = new TrendGraphLines(chart);
    auto* legend = new TrendGraphLegend(chart, entries);
    // The bottom margin keeps the legend's height free below the plot area.
    chart->setMargins(QMargins(6, 6, 12, 6 + legend->Height()));
    return chart;
}

// scale is the number of device pixels per chart unit: a plot area 600 wide at scale 1.5 is
// thinned for 900 pixels.
void TrendGraph::FillLines(const QChart& chart, TrendGraphLines& lines, double scale) const
{
    // The lines get what the pixels of the plot area can show; Points() keeps every value.
    const QRectF area = chart.plotArea();
    const double from = XOf(m_axis.from);
    const double to = XOf(m_axis.to);
    std::vector<QList<QPointF>> thinned(m_series.size());
    if (!m_everyPoint && !area.isEmpty())
        SharedWork::Run(int(m_series.size()), [&](int i) {
            // Each part writes its own element of a vector that is already at full size, so the
            // threads need no lock. SharedWork::Run() returns when all are done, and the lines are
            // set on the calling thread.
            thinned[size_t(i)] = PixelColumns::Thin(m_series[size_t(i)].points, from, to, area.left() * scale,
                                                    area.width() * scale);
        });
    for (int k = 1; k <= SeriesCount(); ++k)
        lines.SetLine(k, m_everyPoint || area.isEmpty() ? m_series[size_t(k - 1)].points : thinned[size_t(k - 1)]);
}

void TrendGraph::Draw()
{
    QChart* previous = chart();
    QChart* shown = BuildChart(&m_lines);
    // A graph is laid out several times as its window opens: the lines are filled for the
    // plot area the next paint shows, not for each size on the way.
    m_linesStale = true;
    connect(shown, &QChart::plotAreaChanged, this, [this] {
        m_linesStale = true;
        viewport()->update();
    });
    const QList<QAbstractSeries*> lines = shown->series();
    for (int k = 1; k <= int(lines.size()); ++k) {
        if (auto* line = qobject_cast<QLineSeries*>(lines[k - 1]))
            connect(line, &QLineSeries::hovered, this,
                    [this, k](const QPointF& point, bool state) { OnHovered(k, point, state); });
    }
    // The new lines have not been entered yet; an old number here would send a leave to a line
    // that never got its enter.
    m_hoverLine = 0;
    setChart(shown);
    // Deleted after setChart(), when the view no longer uses it; the view does not delete it
    // itself.
    delete previous;
}

void TrendGraph::paintEvent(QPaintEvent* event)
{
    const qreal ratio = devicePixelRatioF();
    // The flag is cleared before the lines are filled, so that a change of the plot area during
    // the filling sets it again.
    if (m_linesStale) {
        m_linesStale = false;
        FillLines(*chart(), *m_lines, ratio);
        // Set by hand, because the scene's changed signal comes from the event loop, too late for
        // this paint.
        m_frameStale = true;
    }
    // The frame is kept in device pixels: a viewport of 800 x 600 at ratio 1.5 gives 1200 x 900. A
    // move to a screen with another ratio therefore draws it anew.
    const QSize size = viewport()->size() * ratio;
    if (m_frameStale || m_frame.size() != size || m_frame.devicePixelRatio() != ratio) {
        m_frame = QImage(size, QImage::Format_RGB32);
        m_frame.setDevicePixelRatio(ratio);
        m_frame.fill(Qt::white);
        QPainter painter(&m_frame);
        painter.setRenderHints(renderHints());
        render(&painter, QRectF(QPointF(0, 0), viewport()->size()), viewport()->rect());
        m_frameStale = false;
    }
    QPainter painter(viewport());
    const QRect area = event->rect();
    // The target counts in widget units, the source in the frame's own pixels, hence the ratio on
    // the source alone.
    painter.drawImage(area, m_frame, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toRect());
}

// Gives the number of the line under the mouse, or 0. *value is set once the position proves to
// lie in the plot area, and stays untouched otherwise.
int TrendGraph::LineAt(const QPoint& pos, QPointF* value) const
{
    QChart* shown = chart();
    const QList<QAbstractSeries*> lines = shown->series();
    if (lines.isEmpty())
        return 0;
    // Both axes are linear and shared by every line.
    const TrendGraphLines::Scale scale = TrendGraphLines::Scale::Of(*shown);
    const QPointF at = shown->mapFromScene(mapToScene(pos));
    if (!scale.isValid() || !scale.area.contains(at))
        return 0;
    const auto pixel = [&](const QPointF& v) { return scale.area.topLeft() + scale.Local(v); };
    *value = scale.Value(at);
    constexpr double kNear = 2.5; // pixels: about the pen's width on either side
    // The same 2.5 pixels in milliseconds: at 0.0001 pixel per ms this is 25000 ms.
    const double reach = kNear / scale.perX;
    // From the last line back, so where two lines are within reach the higher number wins.
    for (int k = int(lines.size()); k >= 1; --k) {
        const auto* line = qobject_cast<const QLineSeries*>(lines[k - 1]);
        if (!line || !line->isVisible())
            continue;
        const QList<QPointF> points = Line(k);
        auto it = std::lower_bound(points.begin(), points.end(), value->x() - reach,
                                   [](const QPointF& p, double x) { return p.x() < x; });
        // One point back: the segment that begins left of the reach may still run past the mouse.
        if (it != points.begin())
            --it;
        for (; it != points.end() && it + 1 != points.end(); ++it) {
            const QPointF a = pixel(*it);
            const QPointF b = pixel(*(it + 1));
            // Points rise in time, so every later segment lies too far to the right as well.
            if (a.x() > at.x() + kNear)
                break;
            // Distance from the mouse to the segment a-b.
            const QPointF d = b - a;
            const double length = QPointF::dotProduct(d, d);
            // For a from (0,0) to b (10,0) and the mouse at (4,2), length, which is squared, is
            // 100 and t is 40 / 100 = 0.4. The gap is then (0,2), and 4 <= 6.25 is a hit. Two
            // points on one spot have length 0 and are measured from a.
            const double t = length > 0 ? std::clamp(QPointF::dotProduct(at - a, d) / length, 0.0, 1.0) : 0.0;
            const QPointF gap = at - (a + t * d);
            if (QPointF::dotProduct(gap, gap) <= kNear * kNear)
                return k;
        }
    }
    return 0;
}

// Sends the series' own hovered signal, which Draw() has connected to OnHovered(). The leave goes
// out before the enter, so the old tooltip is hidden before the new text is sent. Moves along the
// same line send nothing.
void TrendGraph::HoverLine(int series, const QPointF& value)
{
    if (series == m_hoverLine)
        return;
    const QList<QAbstractSeries*> lines = chart()->series();
    const auto lineOf = [&](int k) { return k >= 1 && k <= lines.size() ? qobject_cast<QLineSeries*>(lines[k - 1]) : nullptr; };
    if (QLineSeries* left = lineOf(m_hoverLine))
        emit left->hovered(value, false);
    m_hoverLine = series;
    if (QLineSeries* entered = lineOf(series))
        emit entered->hovered(value, true);
}

void TrendGraph::mouseMoveEvent(QMouseEvent* event)
{
    // The scene's own hover test tries the shape of every line at each move; the lines here
    // are found from their points, and the picture stays as it is.
    if (event->buttons() != Qt::NoButton) {
        // With a button down the view handles the move itself, and the hovered line stays as it
        // was.
        QChartView::mouseMoveEvent(event);
        return;
    }
    QPointF value;
    const int series = LineAt(event->position().toPoint(), &value);
    HoverLine(series, value);
}

bool TrendGraph::viewportEvent(QEvent* event)
{
    // No move follows once the mouse is outside, so the line last entered must be left here.
    if (event->type() == QEvent::Leave)
        HoverLine(0, QPointF());
    return QChartView::viewportEvent(event);
}

void TrendGraph::OnHovered(int series, const QPointF& point, bool state)
{
    if (!state) {
        QToolTip::hideText();
        return;
    }
    // Searches the stored values, not the thinned line, so that the text shows a real value with
    // its own time.
    const QList<QPointF>& points = m_series[size_t(series - 1)].points;
    if (points.isEmpty())
        return;
    // The stored point nearest to the mouse along the time axis.
    auto it = std::lower_bound(points.begin(), points.end(), point.x(),
                               [](const QPointF& p, double t) { return p.x() < t; });
    // With points at 10:00 and 10:10 the search for 10:04 ends at 10:10; 4 minutes is less than 6,
    // so 10:00 is taken. At 10:05 the later point stays, and past the end the last one is taken.
    if (it == points.end() || (it != points.begin() && point.x() - (it - 1)->x() < it->x() - point.x()))
        --it;
    const QString text = TimeOf(it->x()).toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")) + QLatin1Char(' ') +
                         TrendExportFile::ValueText(float(it->y())).trimmed();
    emit pointEvent(series, text);
}

void TrendGraph::ShowHint(const QString& text)
{
    // Kept after the tooltip is gone: OnHovered() hides the tip but leaves m_hint.
    m_hint = text;
    QToolTip::showText(QCursor::pos(), text, this);
}

// Draws on any painter with a chart and scene of its own. A target of 2800 x 2000 is laid out as
// 1400 x 1000 and drawn at twice that size, so fonts and pens grow along.
void TrendGraph::Render(QPainter& painter, const QRectF& target) const
{
    if (target.isEmpty())
        return;
    QSizeF layout = target.size();
    if (layout.width() > kMaxLayoutWidth)
        layout = QSizeF(kMaxLayoutWidth, kMaxLayoutWidth * target.height() / target.width());
    QGraphicsScene scene;
    TrendGraphLines* lines = nullptr;
    QChart* picture = BuildChart(&lines);
    // The scene now owns the chart and deletes it on return.
    scene.addItem(picture);
    picture->setGeometry(QRectF(QPointF(0, 0), layout));
    // No event loop runs here to do the layout, and FillLines() needs the final plot area.
    picture->layout()->activate();
    FillLines(*picture, *lines, target.width() / layout.width() * painter.device()->devicePixelRatioF());
    scene.setSceneRect(QRectF(QPointF(0, 0), layout));
    scene.render(&painter, target, scene.sceneRect());
}

QImage TrendGraph::Picture(const QSize& size) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Render(painter, QRectF(QPointF(0, 0), size));
    painter.end();
    return image;
}

bool TrendGraph::WritePng(const QString& path, const QSize& size, QString* error) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory first, so that WriteBytes() gets the whole picture and can check its size.
    Picture(size).save(&buffer, "PNG");
    return WriteBytes(path, bytes, error);
}

bool TrendGraph::WriteSvg(const QString& path, const QSize& size, QString* error) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    // CSS pixels: browsers and office programs show it at the size given.
    svg.setResolution(96);
    QPainter painter;
    if (!painter.begin(&svg)) {
        if (error)
            *error = buffer.errorString();
        return false;
    }
    // An SVG has no background of its own.
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    Render(painter, QRectF(QPointF(0, 0), size));
    // The generator writes out its document when painting ends, so bytes is complete only after
    // this.
    painter.end();
    return WriteBytes(path, bytes, error);
}

void TrendGraph::CopyToClipboard() const
{
    // Drawn anew at the widget's size with antialiasing, which the picture on screen does without.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(Picture(size()));
}
