/*
 * Prints a grid over as many pages as it needs, with the heading rows repeated on each. PageLayout
 * turns the grid's screen sizes into printer pixels; print() asks it where the pages start and
 * then draws them row by row. Page breaks and drawing both rely on rowHeight, so a change there
 * keeps them in step.
 */
#include "common/GridPrinter.h"

#include "common/CGridCtrl.h"

#include <QPainter>
#include <QPrinter>
#include <vector>

namespace {

struct Column
{
    int index;
    double width;
};

class PageLayout
{
public:
    PageLayout(const CGridCtrl& grid, QPrinter& printer, QPainter& painter)
        : m_grid(grid), m_painter(painter)
    {
        m_page = QRectF(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
        // With a 1200 dpi printer and a 96 dpi screen the scale is 12.5, and an 80 pixel column
        // becomes 1000 wide.
        const double scale = double(printer.resolution()) / grid.logicalDpiX();
        double total = 0;
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            if (grid.GetColumnWidth(c) > 0) {
                m_columns.push_back({c, grid.GetColumnWidth(c) * scale});
                total += m_columns.back().width;
            }
        }
        // Too wide a grid is squeezed to the page, all columns by one factor: 6000 on a page of
        // 4800 gives 0.8. Row heights and text keep their size.
        if (total > m_page.width()) {
            for (Column& column : m_columns)
                column.width *= m_page.width() / total;
        }
        m_scale = scale;
        m_lineHeight = painter.fontMetrics().height();
    }

    double rowHeight(int row) const
    {
        const int height = m_grid.GetRowHeight(row);
        // Thin separator rows stay thin; others get at least a line of text.
        if (height < m_grid.fontMetrics().height() / 2)
            return height * m_scale;
        return std::max(height * m_scale, m_lineHeight * 1.3);
    }

    double headingHeight() const
    {
        double height = 0;
        for (int row = 0; row < m_grid.GetFixedRowCount(); ++row)
            height += rowHeight(row);
        return height;
    }

    // Keeps two lines free: the last for the page number, the one above as a gap.
    double bodyBottom() const { return m_page.bottom() - 2 * m_lineHeight; }

    // The first data row of each page.
    std::vector<int> pageStarts() const
    {
        // Starting with one entry gives even a grid without data rows a page with its headings.
        std::vector<int> starts{m_grid.GetFixedRowCount()};
        double y = headingHeight();
        for (int row = m_grid.GetFixedRowCount(); row < m_grid.GetRowCount(); ++row) {
            const double height = rowHeight(row);
            // The second test keeps a row too tall for any page on the page it starts; otherwise
            // that row would be pushed twice and leave a page without data.
            if (y + height > bodyBottom() && row > starts.back()) {
                starts.push_back(row);
                y = headingHeight();
            }
            y += height;
        }
        return starts;
    }

    double drawRow(int row, double y) const
    {
        const double height = rowHeight(row);
        const bool heading = row < m_grid.GetFixedRowCount();
        double x = 0;
        for (const Column& column : m_columns) {
            const QRectF rect(x, y, column.width, height);
            const COLORREF bk = m_grid.GetItemBkColour(row, column.index);
            if (bk != CLR_DEFAULT)
                m_painter.fillRect(rect, toQColor(bk));
            else if (heading)
                m_painter.fillRect(rect, QColor(224, 224, 224));
            // A pen of width 0 stays one pixel wide at any resolution.
            m_painter.setPen(QPen(Qt::gray, 0));
            m_painter.drawRect(rect);
            const COLORREF fg = m_grid.GetItemFgColour(row, column.index);
            m_painter.setPen(fg == CLR_DEFAULT ? QColor(Qt::black) : toQColor(fg));
            // Rows lower than a line of text, such as thin separators, are drawn without text.
            if (height >= m_lineHeight) {
                const double margin = m_lineHeight / 4;
                m_painter.drawText(rect.adjusted(margin, 0, -margin, 0),
                                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                   m_grid.GetItemText(row, column.index));
            }
            x += column.width;
        }
        return y + height;
    }

    void drawPageNumber(int page, int pages) const
    {
        // Needed because drawRow leaves the last cell's text colour in the painter.
        m_painter.setPen(Qt::black);
        const QRectF rect(0, m_page.bottom() - m_lineHeight, m_page.width(), m_lineHeight);
        m_painter.drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter,
                           QStringLiteral("%1/%2").arg(page).arg(pages));
    }

private:
    const CGridCtrl& m_grid;
    QPainter& m_painter;
    QRectF m_page;
    std::vector<Column> m_columns;
    double m_scale = 1;
    double m_lineHeight = 1;
};

} // namespace

bool GridPrinter::print(const CGridCtrl& grid, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Set before the layout is built, which measures its line height with the painter's font.
    painter.setFont(grid.font());
    const PageLayout layout(grid, printer, painter);
    const std::vector<int> starts = layout.pageStarts();
    const int pages = int(starts.size());
    for (int page = 0; page < pages; ++page) {
        // The first page is already open once the painter has begun.
        if (page > 0 && !printer.newPage())
            return false;
        double y = 0;
        for (int row = 0; row < grid.GetFixedRowCount(); ++row)
            y = layout.drawRow(row, y);
        // With starts {1, 30} and 45 grid rows, the first page takes rows 1 to 29 and the second
        // rows 30 to 44.
        const int end = page + 1 < pages ? starts[std::size_t(page) + 1] : grid.GetRowCount();
        for (int row = starts[std::size_t(page)]; row < end; ++row)
            y = layout.drawRow(row, y);
        layout.drawPageNumber(page + 1, pages);
    }
    return painter.end();
}
