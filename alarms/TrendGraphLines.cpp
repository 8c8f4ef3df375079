#include "alarms/TrendGraphLines.h"

#include "alarms/LineStrips.h"
#include "alarms/SharedWork.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPaintEngine>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// The range an axis shows, in the values of the series: times in ms since the epoch.
bool RangeOf(const QAbstractAxis* axis, double* min, double* max)
{
    if (const auto* values = qobject_cast<const QValueAxis*>(axis)) {
        *min = values->min();
        *max = values->max();
        return true;
    }
    if (const auto* times = qobject_cast<const QDateTimeAxis*>(axis)) {
        *min = double(times->min().toMSecsSinceEpoch());
        *max = double(times->max().toMSecsSinceEpoch());
        return true;
    }
    return false;
}

} // namespace

TrendGraphLines::Scale TrendGraphLines::Scale::Of(const QChart& chart)
{
    Scale scale;
    const QList<QAbstractAxis*> across = chart.axes(Qt::Horizontal);
    const QList<QAbstractAxis*> up = chart.axes(Qt::Vertical);
    double maxX = 0;
    double maxY = 0;
    if (across.isEmpty() || up.isEmpty() || !RangeOf(across.constFirst(), &scale.minX, &maxX) ||
        !RangeOf(up.constFirst(), &scale.minY, &maxY) || !(maxX > scale.minX) ||
        !(maxY > scale.minY))
        return scale;
    scale.area = chart.plotArea();
    scale.perX = scale.area.width() / (maxX - scale.minX);
    scale.perY = scale.area.height() / (maxY - scale.minY);
    return scale;
}

TrendGraphLines::TrendGraphLines(QChart* chart) : QGraphicsObject(chart), m_chart(chart)
{
    // Above the grid and the axes' lines, as the chart's own lines lie.
    setZValue(4);
    connect(chart, &QChart::plotAreaChanged, this, &TrendGraphLines::Follow);
    Follow();
}

void TrendGraphLines::SetLine(int k, const QList<QPointF>& points)
{
    if (k < 1)
        return;
    if (k > m_lines.size())
        m_lines.resize(k);
    m_lines[k - 1] = points;
}

QList<QPointF> TrendGraphLines::Line(int k) const
{
    return k >= 1 && k <= m_lines.size() ? m_lines[k - 1] : QList<QPointF>();
}

void TrendGraphLines::Follow()
{
    prepareGeometryChange();
    m_area = m_chart->plotArea();
    setPos(m_area.topLeft());
}

QRectF TrendGraphLines::boundingRect() const
{
    return ClipRect();
}

QRectF TrendGraphLines::ClipRect() const
{
    // The plot area widened to the whole pixels its edges cut, so that a line along an edge
    // shows, as the chart clips its own lines.
    const double left = m_area.left() - std::floor(m_area.left());
    const double top = m_area.top() - std::floor(m_area.top());
    const double right = m_area.width() + 0.5 - std::floor(m_area.width() + 0.5);
    const double bottom = m_area.height() + 0.5 - std::floor(m_area.height() + 0.5);
    return QRectF(QPointF(0, 0), m_area.size())
        .adjusted(-left, -top, std::max(right, left), std::max(bottom, top));
}

void TrendGraphLines::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const Scale scale = Scale::Of(*m_chart);
    if (!scale.isValid())
        return;
    painter->save();
    const LineStrips::Clip clip{painter->worldTransform(), ClipRect()};
    painter->setClipRect(clip.rect);
    // On pixels a shift to the device is added here, as the painter would add it, which spares
    // it mapping every segment. SVG and printers keep the painter's own mapping: they clip by
    // it, or not at all, in their own way.
    QPointF shift;
    if (painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster &&
        painter->worldTransform().type() <= QTransform::TxTranslate) {
        shift = QPointF(painter->worldTransform().dx(), painter->worldTransform().dy());
        painter->resetTransform();
    }
    // In the series' order: the last lies on top. Each segment on its own, as the chart drew
    // them: a polyline's joins would change the pixels where the segments meet.
    const QList<QAbstractSeries*> series = m_chart->series();
    const int count = int(std::min(series.size(), m_lines.size()));
    m_segments.resize(m_lines.size());
    // The lines are made on several threads: the lists holding them are only read there.
    QList<QLineF>* const segmentsOf = m_segments.data();
    std::vector<char> ascending(size_t(count), 1);
    SharedWork::Run(count, [&](int i) {
        const auto* line = qobject_cast<const QLineSeries*>(series.at(i));
        const QList<QPointF>& points = m_lines.at(i);
        QList<QLineF>& segments = segmentsOf[i];
        if (!line || !line->isVisible() || points.size() < 2) {
            segments.clear();
            return;
        }
        segments.resize(points.size() - 1);
        QLineF* out = segments.data();
        bool rightward = true;
        QPointF from = scale.Local(points.constFirst()) + shift;
        for (qsizetype k = 1; k < points.size(); ++k) {
            const QPointF to = scale.Local(points[k]) + shift;
            rightward = rightward && to.x() >= from.x();
            *out++ = QLineF(from, to);
            from = to;
        }
        ascending[size_t(i)] = rightward;
    });
    std::vector<LineStrips::Run> runs;
    for (int i = 0; i < count; ++i)
        if (!m_segments.at(i).isEmpty())
            runs.push_back({qobject_cast<const QLineSeries*>(series.at(i))->pen(), m_segments.at(i).constData(),
                            m_segments.at(i).size(), ascending[size_t(i)] != 0});
    LineStrips::Draw(*painter, clip, runs);
    painter->restore();
}
