#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsObject>
#include <QList>
#include <QString>

class QChart;

// The legend under a trend graph: five entries a line, each the series' colour and its
// legend text, as many lines as the series need. It lies over the chart's bottom margin,
// which it reserves, and follows the chart's size.
class TrendGraphLegend : public QGraphicsObject
{
    Q_OBJECT

public:
    static constexpr int kPerLine = 5;

    struct Entry
    {
        QString text;
        QColor colour;
    };

    TrendGraphLegend(QChart* chart, QList<Entry> entries);

    int LineCount() const;
    int LineHeight() const;
    // The height it needs under the plot.
    int Height() const { return LineCount() * LineHeight() + 2 * kPadding; }
    const QList<Entry>& Entries() const { return m_entries; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    static constexpr int kPadding = 4;
    static constexpr int kSwatch = 18;

    void Follow();

    QChart* m_chart;
    QList<Entry> m_entries;
    QFont m_font;
};
