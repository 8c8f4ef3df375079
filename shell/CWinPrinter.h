#pragma once

#include <QFont>
#include <QString>
#include <memory>

class QPainter;
class QPrinter;

// Plain text and straight rules on the default printer in a fixed grid of 80 columns by 72
// rows of a fixed-pitch font; positions are (row, column) from the top-left margin. No dialog,
// no preview. With [Printer] PdfFile= in "Site.ini" (current directory) every job goes to that
// PDF file instead. Without a printer every operation returns false.
//
// Order of calls: StartPrinting; text and rules; for each further page EndPage then NewPage;
// EndPrinting(true). Once a start or end fails, everything after it returns false.
class CWinPrinter
{
public:
    // Pen styles of PrintRule, with the values callers pass.
    enum PenStyle {
        PS_SOLID = 0,
        PS_DASH = 1,
        PS_DOT = 2,
        PS_DASHDOT = 3,
        PS_DASHDOTDOT = 4,
        PS_NULL = 5,
        PS_INSIDEFRAME = 6,
    };

    static constexpr int kColumns = 80;
    static constexpr int kRows = 72;

    CWinPrinter();
    virtual ~CWinPrinter();
    CWinPrinter(const CWinPrinter&) = delete;
    CWinPrinter& operator=(const CWinPrinter&) = delete;

    bool IsUsable() const;
    bool StartPrinting();
    bool NewPage();
    bool EndPage();
    bool EndPrinting(bool endPage);
    bool PrintText(const QString& text, int row, int column);
    bool PrintRule(int row, int column, int widthPoints, int lengthColumns, int penStyle,
                   bool horizontal);

    // The printer every print job of the program goes to: the PDF file of [Printer] PdfFile,
    // else the default printer; null when there is neither.
    static std::unique_ptr<QPrinter> SitePrinter();
    // Starts a job on printer, a PDF file made readable by its owner only.
    static bool Begin(QPainter& painter, QPrinter& printer);

    // 15 mm from the paper's edge, less what the printer cannot reach; never negative.
    static int Margin(int pixelsPerInch, int physicalOffset);

    int m_Status = 1;
    int m_LineHeight = 0;
    int m_ColumnWidth = 0;

private:
    void SetUpPage();
    bool DrawText(const QString& text, int x, int y);

    // The printer stands where the device context was: null when there is none.
    std::unique_ptr<QPrinter> m_pPrinter;
    std::unique_ptr<QPainter> m_pPainter;
    QFont m_Font;
    int m_LeftMargin = 0;
    int m_TopMargin = 0;
    int m_GridColumnWidth = 1;
};
