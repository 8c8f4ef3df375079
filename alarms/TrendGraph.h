#pragma once

#include "alarms/GrafiekTimeAxis.h"

#include <QChartView>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <memory>

class QChart;
class QPainter;
class QPrinter;
class TrendGraphLines;

// The graph control of the trend graph: lines of up to 30 series over a time axis, with a
// legend of five entries a line under them. The caller sets the series and their legends,
// fills rows (a time and a value per series) and the axis, then draws it in one go. It writes
// the graph as a PNG or SVG picture of a given size, copies it to the clipboard and prints it.
//
// Data are kept in rows as the caller fills them: row r (from 1) has a time, and each series
// at most one value in it; a second value for the same cell replaces the first.
class TrendGraph : public QChartView
{
    Q_OBJECT

public:
    explicit TrendGraph(QWidget* parent = nullptr);
    ~TrendGraph() override;

    // Series 1 to n; all data go.
    void SetSeriesCount(int n);
    int SeriesCount() const { return int(m_series.size()); }
    void SetLegend(int series, const QString& text);
    QString Legend(int series) const;

    void SetRowTime(int row, const QDateTime& time);
    void SetCell(int row, int series, double value);
    int RowCount() const { return int(m_rowTimes.size()); }
    // The points of a series: x the time in ms since the epoch, y the value.
    QList<QPointF> Points(int series) const;
    // The points its line on screen passes through: those the pixels of the plot area can
    // show, filled at the paint after a change of the plot area.
    QList<QPointF> Line(int series) const;

    void SetTimeAxis(const GrafiekTimeAxis& axis) { m_axis = axis; }
    const GrafiekTimeAxis& TimeAxis() const { return m_axis; }

    // Shows what was set: the lines, the legend and the axes.
    void Draw();

    // The graph drawn on its own at the size given, as the screen would show it there.
    QImage Picture(const QSize& size) const;
    // Writes the picture; false with the system's reason when the file cannot be written.
    bool WritePng(const QString& path, const QSize& size, QString* error) const;
    bool WriteSvg(const QString& path, const QSize& size, QString* error) const;
    // The picture at the graph's size on screen.
    void CopyToClipboard() const;
    // On one page of a printer whose painter has begun.
    void Render(QPainter& painter, const QRectF& target) const;

    // A hint at the mouse, as the control did for a point.
    void ShowHint(const QString& text);
    QString HintText() const { return m_hint; }

    // The time of a point's x, as the hint and the axis labels show it.
    static QDateTime TimeOf(double x);
    static double XOf(const QDateTime& time);

signals:
    // The mouse is over series k (from 1) near a stored point: its time and value as text.
    void pointEvent(int series, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    friend struct TrendGraphProbe;

    struct Series
    {
        QString legend;
        QList<QPointF> points;
        int lastRow = 0;
    };

    // A chart of the data, owned by the caller, and the item in it that draws the lines.
    QChart* BuildChart(TrendGraphLines** lines) const;
    void AddTimeAxis(QChart* chart) const;
    // The lines of chart from the series, for its plot area drawn at scale device pixels a unit.
    void FillLines(const QChart& chart, TrendGraphLines& lines, double scale) const;
    void OnHovered(int series, const QPointF& point, bool state);
    // The series (from 1) whose drawn line passes within a few pixels of pos on the viewport,
    // the last drawn first, with the value there; 0 for none.
    int LineAt(const QPoint& pos, QPointF* value) const;
    // The mouse is over line series (0: none) at value.
    void HoverLine(int series, const QPointF& value);
    static QColor Colour(int series);

    std::vector<Series> m_series;
    QList<double> m_rowTimes;
    GrafiekTimeAxis m_axis;
    QString m_hint;
    // The lines of the chart shown, which owns them.
    TrendGraphLines* m_lines = nullptr;
    bool m_linesStale = false; // the plot area changed since the lines were filled
    QImage m_frame;            // the graph as last drawn on screen
    bool m_frameStale = true;
    int m_hoverLine = 0;       // the line under the mouse
    bool m_everyPoint = false; // lines through every point, as the comparison of the pictures draws them
};
