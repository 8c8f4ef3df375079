#include "shell/CWinPrinter.h"

#include "platform/OwnerOnlyFile.h"
#include "platform/SiteSettings.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace {

constexpr double kMarginInches = 0.59055; // 15 mm
constexpr const char* kDocumentName = "Ovelt Document";

Qt::PenStyle qtPenStyle(int style, int width)
{
    // Dashes and dots exist only for thin pens; a wider pen of those styles draws solid.
    if (width > 1 && style >= CWinPrinter::PS_DASH && style <= CWinPrinter::PS_DASHDOTDOT)
        return Qt::SolidLine;
    switch (style) {
    case CWinPrinter::PS_DASH:
        return Qt::DashLine;
    case CWinPrinter::PS_DOT:
        return Qt::DotLine;
    case CWinPrinter::PS_DASHDOT:
        return Qt::DashDotLine;
    case CWinPrinter::PS_DASHDOTDOT:
        return Qt::DashDotDotLine;
    case CWinPrinter::PS_NULL:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

} // namespace

int CWinPrinter::Margin(int pixelsPerInch, int physicalOffset)
{
    const auto margin = static_cast<int>(pixelsPerInch * kMarginInches - physicalOffset);
    return std::max(0, margin);
}

std::unique_ptr<QPrinter> CWinPrinter::SitePrinter()
{
    std::unique_ptr<QPrinter> printer;
    const QString pdfFile = platform::SiteSettings(QDir::currentPath()).printerPdfFile();
    if (!pdfFile.isEmpty()) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QDir::current().absoluteFilePath(pdfFile));
        printer->setPageSize(QPageSize(QPageSize::A4)); // the same sheet whatever the locale
    } else {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return printer;
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    printer->setDocName(QString::fromLatin1(kDocumentName));
    return printer;
}

bool CWinPrinter::Begin(QPainter& painter, QPrinter& printer)
{
    // A print to a file in the data folder is kept like the folder's other files.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        platform::OwnerOnlyFile::create(printer.outputFileName());
    return painter.begin(&printer);
}

CWinPrinter::CWinPrinter()
{
    m_pPrinter = SitePrinter();
    if (!m_pPrinter)
        return;
    // Device coordinates start where the printer can print, as they did on the printer's own
    // device context: the page area is the paper less the printer's unprintable border.
    QPageLayout layout = m_pPrinter->pageLayout();
    layout.setMargins(layout.minimumMargins());
    m_pPrinter->setPageLayout(layout);

    const QRect printable = m_pPrinter->pageRect(QPrinter::DevicePixel).toRect();
    const int dpi = m_pPrinter->resolution();
    m_LeftMargin = Margin(dpi, printable.left());
    m_TopMargin = Margin(dpi, printable.top());
    const int columnWidth = (printable.width() - m_LeftMargin) / kColumns;
    const int rowHeight = (printable.height() - m_TopMargin) / kRows;

    // A character height of one row; the font is stretched to one column a character.
    // Courier New where it is installed, else a font made to its measures, else any fixed
    // pitch font of the system (DejaVu Sans Mono is always there).
    m_Font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                        QStringLiteral("Cousine"), QStringLiteral("Nimbus Mono PS"),
                        QStringLiteral("DejaVu Sans Mono")});
    m_Font.setStyleHint(QFont::TypeWriter);
    m_Font.setFixedPitch(true);
    m_Font.setPixelSize(std::max(1, rowHeight));
    const qreal natural = QFontMetricsF(m_Font, m_pPrinter.get()).averageCharWidth();
    if (natural > 0 && columnWidth > 0)
        m_Font.setStretch(std::clamp(int(std::lround(100.0 * columnWidth / natural)), 1, 4000));
    m_GridColumnWidth = std::max(1, columnWidth);
    m_Status = 1;
}

CWinPrinter::~CWinPrinter()
{
    // A job still running when the object goes is dropped, not printed.
    if (m_pPainter && m_pPainter->isActive()) {
        m_pPrinter->abort();
        m_pPainter->end();
    }
}

bool CWinPrinter::IsUsable() const
{
    return m_pPrinter && m_Status > 0;
}

void CWinPrinter::SetUpPage()
{
    m_pPainter->resetTransform();
    m_pPainter->translate(m_LeftMargin, m_TopMargin);
    m_pPainter->setFont(m_Font);
    const QFontMetrics metrics = m_pPainter->fontMetrics();
    // The character height (the row) plus the font's external leading.
    m_LineHeight = m_Font.pixelSize() + std::max(0, metrics.leading());
    // The font was made one column wide; the stretch is a whole percentage, so its own
    // advance may be a little off, and the grid keeps the column width it was made for.
    m_ColumnWidth = m_GridColumnWidth;
}

bool CWinPrinter::StartPrinting()
{
    if (!IsUsable())
        return false;
    m_pPainter = std::make_unique<QPainter>();
    m_Status = Begin(*m_pPainter, *m_pPrinter) ? 1 : 0;
    if (m_Status > 0)
        SetUpPage();
    return IsUsable();
}

bool CWinPrinter::NewPage()
{
    if (!IsUsable() || !m_pPainter)
        return false;
    m_Status = m_pPrinter->newPage() ? 1 : 0;
    if (m_Status > 0)
        SetUpPage();
    return IsUsable();
}

bool CWinPrinter::EndPage()
{
    // The page is finished by the next NewPage or by EndPrinting.
    if (!IsUsable() || !m_pPainter)
        return false;
    m_Status = m_pPainter->isActive() ? 1 : 0;
    return IsUsable();
}

bool CWinPrinter::EndPrinting(bool endPage)
{
    if (IsUsable() && endPage)
        EndPage();
    if (!IsUsable() || !m_pPainter)
        return false;
    m_Status = m_pPainter->end() ? 1 : 0;
    return IsUsable();
}

bool CWinPrinter::DrawText(const QString& text, int x, int y)
{
    if (!m_pPainter || !m_pPainter->isActive())
        return false;
    // One character a column, each at its own place, so that a line never drifts off the grid.
    const int baseline = y + m_pPainter->fontMetrics().ascent();
    for (qsizetype i = 0; i < text.size(); ++i, x += m_ColumnWidth) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        m_pPainter->drawText(QPoint(x, baseline), text.mid(i, n));
        i += n - 1;
    }
    return true;
}

bool CWinPrinter::PrintText(const QString& text, int row, int column)
{
    if (!IsUsable())
        return false;
    return DrawText(text, column * m_ColumnWidth, row * m_LineHeight);
}

bool CWinPrinter::PrintRule(int row, int column, int widthPoints, int lengthColumns, int penStyle,
                            bool horizontal)
{
    if (!IsUsable() || !m_pPainter || !m_pPainter->isActive())
        return false;
    if (penStyle < PS_SOLID || penStyle > PS_INSIDEFRAME)
        return false;
    const int x = column * m_ColumnWidth;
    const int y = row * m_LineHeight;
    const int length = lengthColumns * m_ColumnWidth;
    const int width = widthPoints >= 1
                          ? static_cast<int>(std::lround(widthPoints * m_pPrinter->resolution() / 72.0))
                          : 1;
    QPen pen(Qt::black, width, qtPenStyle(penStyle, width), Qt::RoundCap);
    const QPen previous = m_pPainter->pen();
    m_pPainter->setPen(pen);
    if (horizontal)
        m_pPainter->drawLine(x, y + m_ColumnWidth, x + length, y + m_ColumnWidth);
    else
        m_pPainter->drawLine(x, y, x, y + m_ColumnWidth + length);
    m_pPainter->setPen(previous);
    return DrawText(QStringLiteral("-"), x + length + m_ColumnWidth / 2, y);
}
