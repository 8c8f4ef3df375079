/*
 * Prints with CWinPrinter into a PDF and measures the result with the poppler tools: words by the
 * coordinates pdftotext gives, rules by looking at pixels of a rendered page. Expected places are
 * worked out in device pixels from the margin, the column width and the line height, then
 * converted to points or picture pixels. The output file is named in Site.ini, which must be
 * written before a CWinPrinter is made. The PDF is read only after EndPrinting, when the job is
 * finished.
 */
#include "shell/CWinPrinter.h"
#include "shell/TempDirFiles.h"

#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// The PDF output is drawn at 1200 device pixels an inch; poppler reads it in points.
constexpr double kDpi = 1200.0;
// 15 / 25.4 * 1200 is 708.66, rounded down.
constexpr int kMargin = 708; // 15 mm at 1200 dpi, the PDF having no unprintable border
// There are 72 points to an inch, so the margin of 708 pixels is 42.48 points and a column of 115
// pixels is 6.9.
double points(int pixels)
{
    return pixels * 72.0 / kDpi;
}

// A word as pdftotext found it: page counted from 1, box in points from the top left of the sheet.
struct Word
{
    int page;
    QString text;
    double xMin, yMin, xMax, yMax;
};

// Waits for the program for at most 20 seconds. A program that does not start, hangs, crashes or
// returns another code than 0 gives an empty string; as a good run may print nothing too, ok tells
// the two apart.
QString run(const QString& program, const QStringList& args, bool* ok = nullptr)
{
    QProcess p;
    p.start(program, args);
    const bool done = p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit
                      && p.exitCode() == 0;
    if (ok)
        *ok = done;
    return done ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// Has no spaces, so that a full line comes back from pdftotext as a single word.
QString ruler()
{
    QString text;
    for (int i = 0; i < CWinPrinter::kColumns; ++i)
        text += QChar('0' + i % 10);
    return text;
}

QList<Word> words(const QString& pdf)
{
    const QString html = run("pdftotext", {"-bbox", pdf, "-"});
    QList<Word> out;
    int page = 0;
    // Matches page starts as well as words. They come in document order, so counting the page
    // starts gives each word its page.
    static const QRegularExpression token(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == "<page ") {
            ++page;
            continue;
        }
        out.append({page, m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                     m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return out;
}

// Gives the first word with exactly this text, or null if there is none.
const Word* find(const QList<Word>& all, const QString& text)
{
    for (const Word& w : all) {
        if (w.text == text)
            return &w;
    }
    return nullptr;
}
// The word points into the list, so the list must outlive it.
const Word* find(QList<Word>&& all, const QString& text) = delete;

// Page 1 rendered in grey at `dpi`, cut to the rectangle (in pixels of that resolution).
QImage render(const QString& pdf, int dpi, const QRect& crop = QRect())
{
    // -gray makes a .pgm and -singlefile leaves the page number out of its name, which is how the
    // file is found again below. Without that file the returned image is null.
    QStringList args = {"-r", QString::number(dpi), "-gray", "-f", "1", "-l", "1", "-singlefile"};
    if (!crop.isNull())
        args << "-x" << QString::number(crop.x()) << "-y" << QString::number(crop.y()) << "-W"
             << QString::number(crop.width()) << "-H" << QString::number(crop.height());
    const QString base = pdf + "-page";
    QProcess::execute("pdftoppm", args << pdf << base);
    return QImage(base + ".pgm");
}

bool dark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

} // namespace

class TestPrinter : public QObject
{
    Q_OBJECT

    std::unique_ptr<InTempDir> m_dir;
    QString pdf() const { return m_dir->file("out.pdf"); }

    // The QVERIFY here returns only from this helper; the calling test is marked as failed but
    // goes on.
    void usePdf(const QString& file)
    {
        QVERIFY(writeFile(m_dir->file("Site.ini"), ("[Printer]\r\nPdfFile=" + file + "\r\n").toLatin1()));
    }

private Q_SLOTS:
    // Runs once before the tests. If it fails, QtTest does not run them, so a missing tool gives
    // one clear message and not a row of odd failures.
    void initTestCase()
    {
        bool ok = false;
        run("pdftotext", {"-v"}, &ok);
        QVERIFY2(ok, "pdftotext and pdftoppm (poppler-utils) are needed");
    }
    void init()
    {
        m_dir = std::make_unique<InTempDir>();
        usePdf("out.pdf");
    }
    void cleanup() { m_dir.reset(); }

    void gridOf80ColumnsBy72Rows()
    {
        CWinPrinter printer;
        QVERIFY(printer.IsUsable());
        QVERIFY(printer.StartPrinting());
        // A4 at 1200 dpi: (9917 - 708) / 80 columns, (14033 - 708) / 72 rows.
        QCOMPARE(printer.m_ColumnWidth, 115);
        QCOMPARE(printer.m_LineHeight, 185);
        struct Cell
        {
            int row, column;
            QString text;
        };
        // Reaches the edges of the grid: "Z" fills the last column, and the six characters of
        // "r71c74" fill columns 74 to 79 of the last row.
        const QList<Cell> cells = {{0, 0, "r0c0"},     {10, 40, "r10c40"}, {35, 79, "Z"},
                                   {71, 0, "r71c0"},   {71, 74, "r71c74"}};
        for (const Cell& c : cells)
            QVERIFY(printer.PrintText(c.text, c.row, c.column));
        QVERIFY(printer.PrintText(ruler(), 5, 0));
        QVERIFY(printer.EndPrinting(true));

        const QList<Word> all = words(pdf());
        for (const auto& [row, column, text] : cells) {
            const Word* w = find(all, text);
            QVERIFY2(w, qPrintable(text));
            // Column 40 starts at 708 + 40 * 115 = 5308 pixels, or 318.48 points. The margin of
            // 0.2 point is small beside a column of 6.9.
            QVERIFY2(qAbs(w->xMin - points(kMargin + column * 115)) < 0.2, qPrintable(text));
            QVERIFY2(qAbs(w->yMin - points(kMargin + row * 185)) < 1.0, qPrintable(text));
            // Each character takes one column.
            QVERIFY2(qAbs((w->xMax - w->xMin) - text.size() * points(115)) < 0.05 * text.size() * points(115),
                     qPrintable(text));
        }
        // A full line of 80 columns fits on the sheet.
        const Word* line = find(all, ruler());
        QVERIFY(line);
        // A4 is 595 points wide. Column 80 ends at 708 + 9200 = 9908 pixels, or 594.48 points, so
        // the line only just fits.
        QVERIFY(line->xMax <= 595.0);
        QVERIFY(qAbs((line->xMax - line->xMin) - 80 * points(115)) < 2 * points(115));
    }

    void layoutKeepsTheColumns()
    {
        CWinPrinter printer;
        QVERIFY(printer.StartPrinting());
        QVERIFY(printer.PrintText("Alarmen", 0, 0));
        QVERIFY(printer.PrintText(ruler(), 1, 0));
        QVERIFY(printer.PrintText("KL:00:00", 2, 10));
        QVERIFY(printer.PrintText("Opkomend", 2, 40));
        QVERIFY(printer.EndPrinting(true));
        const QStringList lines = run("pdftotext", {"-layout", pdf(), "-"}).split('\n');
        QCOMPARE(lines.value(0), QString("Alarmen"));
        // The expression has to match the whole line. A result of -1 means that columns or spacing
        // are wrong, and 0 is the title line.
        const qsizetype at = lines.indexOf(QRegularExpression("^ +KL:00:00 +Opkomend$"));
        QVERIFY(at > 0);
        QCOMPARE(lines[at].indexOf("KL:00:00"), 10);
        QCOMPARE(lines[at].indexOf("Opkomend"), 40);
    }

    void rowsPastTheGridDoNotAppear()
    {
        CWinPrinter printer;
        QVERIFY(printer.StartPrinting());
        QVERIFY(printer.PrintText("laatste", 71, 0));
        // Row 73 starts at 708 + 73 * 185 = 14213 pixels, below the sheet of 14033. PrintText
        // still reports success; the text just does not appear.
        QVERIFY(printer.PrintText("buiten", 73, 0));
        QVERIFY(printer.PrintText("verweg", 200, 0));
        QVERIFY(printer.EndPrinting(true));
        const QList<Word> all = words(pdf());
        QVERIFY(find(all, "laatste"));
        QVERIFY(!find(all, "buiten"));
        QVERIFY(!find(all, "verweg"));
    }

    void pagesFollowEachOther()
    {
        CWinPrinter printer;
        QVERIFY(printer.StartPrinting());
        QVERIFY(printer.PrintText("een", 0, 0));
        // StartPrinting opens page 1 itself. Each further page needs EndPage and then NewPage, and
        // EndPrinting(true) closes the last one.
        QVERIFY(printer.EndPage());
        QVERIFY(printer.NewPage());
        QVERIFY(printer.PrintText("twee", 3, 2));
        QVERIFY(printer.EndPage());
        QVERIFY(printer.NewPage());
        QVERIFY(printer.PrintText("drie", 0, 0));
        QVERIFY(printer.EndPrinting(true));
        const QList<Word> all = words(pdf());
        QCOMPARE(all.size(), 3);
        QCOMPARE(find(all, "een")->page, 1);
        QCOMPARE(find(all, "twee")->page, 2);
        QCOMPARE(find(all, "drie")->page, 3);
        // Every page gets the margins and the font again.
        QVERIFY(qAbs(find(all, "twee")->xMin - points(kMargin + 2 * 115)) < 0.2);
        QVERIFY(qAbs(find(all, "drie")->xMin - points(kMargin)) < 0.2);
        QVERIFY(run("pdfinfo", {pdf()}).contains(QRegularExpression("Title: +Ovelt Document")));
    }

    void endPrintingWithoutEndingThePage()
    {
        CWinPrinter printer;
        QVERIFY(printer.StartPrinting());
        QVERIFY(printer.PrintText("open", 0, 0));
        // The page is still open and false leaves it to the end of the job, yet its text must be
        // in the PDF.
        QVERIFY(printer.EndPrinting(false));
        QCOMPARE(words(pdf()).size(), 1);
        // The job is over: nothing more can be drawn.
        QVERIFY(!printer.PrintText("later", 1, 0));
    }

    void horizontalRule()
    {
        CWinPrinter printer;
        QVERIFY(printer.StartPrinting());
        // 2 points wide, 30 columns long, from row 20 column 10.
        QVERIFY(printer.PrintRule(20, 10, 2, 30, CWinPrinter::PS_SOLID, true));
        QVERIFY(printer.EndPrinting(true));
        // At 144 dpi a device pixel is 0.12 of a pixel and the rule 4 pixels thick.
        const QImage page = render(pdf(), 144);
        QVERIFY(!page.isNull());
        // Turns device pixels into pixels of the rendered page: x0 is 1858 * 0.12 = 222.96, so
        // 223, and x1 is 5308 * 0.12 = 636.96, so 637.
        auto px = [](int devicePixels) { return int(std::lround(devicePixels * 144.0 / kDpi)); };
        const int y = px(kMargin + 20 * 185 + 115); // the rule lies one column width below the row top
        const int x0 = px(kMargin + 10 * 115);
        const int x1 = px(kMargin + 40 * 115);
        // Stays 2 pixels away from both ends, where rounding could make a pixel light.
        for (int x = x0 + 2; x <= x1 - 2; x += 3)
            QVERIFY2(dark(page, x, y), qPrintable(QString::number(x)));
        QVERIFY(!dark(page, x0 - 6, y));
        // Pixel 641 lies between the end of the rule and the end mark, which starts at about 644.
        QVERIFY(!dark(page, x1 + 4, y));
        int thickness = 0;
        for (int dy = -8; dy <= 8; ++dy)
            thickness += dark(page, (x0 + x1) / 2, y + dy) ? 1 : 0;
        // One pixel either way is allowed, for rounding when the page is rendered.
        QVERIFY2(thickness >= 3 && thickness <= 5, qPrintable(QString::number(thickness)));
        // The end mark: a "-" half a column past the end, on the row.
        const QList<Word> all = words(pdf());
        const Word* mark = find(all, "-");
        QVERIFY(mark);
        // 57 is half a column of 115, rounded down, so the mark starts at 5365 pixels or 321.9
        // points.
        QVERIFY(qAbs(mark->xMin - points(kMargin + 40 * 115 + 57)) < 0.2);
        QVERIFY(qAbs(mark->yMin - points(kMargin + 20 * 185)) < 1.0);
    }

    void verticalRule()
    {
        CWinPrinter printer;
        QVERIFY(printer.StartPrinting());
        QVERIFY(printer.PrintRule(10, 20, 1, 8, CWinPrinter::PS_SOLID, false));
        QVERIFY(printer.EndPrinting(true));
        const QImage page = render(pdf(), 144);
        auto px = [](int devicePixels) { return int(std::lround(devicePixels * 144.0 / kDpi)); };
        const int x = px(kMargin + 20 * 115);
        const int y0 = px(kMargin + 10 * 185);
        // Down from the row top by one column width plus the length, in column widths too.
        const int y1 = px(kMargin + 10 * 185 + 115 + 8 * 115);
        for (int y = y0 + 2; y <= y1 - 2; y += 3)
            QVERIFY2(dark(page, x, y), qPrintable(QString::number(y)));
        QVERIFY(!dark(page, x, y1 + 4));
        QVERIFY(!dark(page, x, y0 - 4));
        const QList<Word> all = words(pdf());
        const Word* mark = find(all, "-");
        QVERIFY(mark);
        // The mark is expected to the right by the length of the rule, just as with a horizontal
        // one.
        QVERIFY(qAbs(mark->xMin - points(kMargin + 20 * 115 + 8 * 115 + 57)) < 0.2);
    }

    void penStyles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("gaps");
        // Width 0 gives the thinnest line, and only there do the dots and dashes show.
        QTest::newRow("thin solid") << int(CWinPrinter::PS_SOLID) << 0 << false;
        QTest::newRow("thin dotted") << int(CWinPrinter::PS_DOT) << 0 << true;
        QTest::newRow("thin dashed") << int(CWinPrinter::PS_DASH) << 0 << true;
        // One point is 1200 / 72, about 17 device pixels. A dotted pen that wide draws an unbroken
        // line, as GDI pens do.
        QTest::newRow("wide dotted draws solid") << int(CWinPrinter::PS_DOT) << 1 << false;
    }
    void penStyles()
    {
        QFETCH(int, style);
        QFETCH(int, width);
        QFETCH(bool, gaps);
        CWinPrinter printer;
        QVERIFY(printer.StartPrinting());
        QVERIFY(printer.PrintRule(1, 0, width, 40, style, true));
        QVERIFY(printer.EndPrinting(true));
        // At the device's own resolution, a strip across the line.
        const int y = kMargin + 185 + 115;
        // The strip runs from pixel 908 to 1307, well inside the rule of 708 to 5308, and has 12
        // rows above and below the expected height.
        const QImage strip = render(pdf(), 1200, QRect(kMargin + 200, y - 12, 400, 25));
        QVERIFY(!strip.isNull());
        int row = -1;
        for (int r = 0; r < strip.height() && row < 0; ++r) {
            // Three neighbouring pixels are tried, as one alone could be light in a broken line.
            if (dark(strip, 200, r) || dark(strip, 201, r) || dark(strip, 202, r))
                row = r;
        }
        QVERIFY(row >= 0);
        int light = 0;
        for (int x = 0; x < strip.width(); ++x)
            light += dark(strip, x, row) ? 0 : 1;
        // More than 40 light pixels out of 400, a tenth of the strip, counts as a line with gaps.
        QCOMPARE(light > 40, gaps);
    }

    void nullPenDrawsOnlyTheMark()
    {
        CWinPrinter printer;
        QVERIFY(printer.StartPrinting());
        // The null pen counts as success and still sets the end mark. The unknown style 9 fails
        // without a mark, so one word is left on the page.
        QVERIFY(printer.PrintRule(20, 10, 2, 30, CWinPrinter::PS_NULL, true));
        QVERIFY(!printer.PrintRule(20, 10, 2, 30, 9, true)); // no such pen
        QVERIFY(printer.EndPrinting(true));
        const QImage page = render(pdf(), 144);
        const int y = int(std::lround((kMargin + 20 * 185 + 115) * 144.0 / kDpi));
        const int x = int(std::lround((kMargin + 25 * 115) * 144.0 / kDpi));
        QVERIFY(!dark(page, x, y));
        QCOMPARE(words(pdf()).size(), 1);
    }

    void marginNeverNegative_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("margin");
        QTest::newRow("no border") << 1200 << 0 << 708;
        // 15 mm at 600 dpi is 354 pixels. The printer's own border of 100 already gives part of
        // that, so 254 remain.
        QTest::newRow("printer border") << 600 << 100 << 254;
        // 354 - 400 would be negative, so the margin becomes 0.
        QTest::newRow("border wider than 15 mm") << 600 << 400 << 0;
    }
    void marginNeverNegative()
    {
        QFETCH(int, dpi);
        QFETCH(int, offset);
        QFETCH(int, margin);
        QCOMPARE(CWinPrinter::Margin(dpi, offset), margin);
    }

    void jobThatCannotStart()
    {
        usePdf("no/such/folder/out.pdf");
        CWinPrinter printer;
        // The path is not tried until the job starts, so the printer still counts as usable here.
        QVERIFY(printer.IsUsable());
        // Must come before the call that causes the warning. QtTest also fails the test if the
        // warning does not come.
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        QVERIFY(!printer.StartPrinting());
        QVERIFY(printer.m_Status <= 0);
        QVERIFY(!printer.IsUsable());
        QVERIFY(!printer.PrintText("x", 0, 0));
        QVERIFY(!printer.PrintRule(0, 0, 1, 1, CWinPrinter::PS_SOLID, true));
        QVERIFY(!printer.EndPage());
        QVERIFY(!printer.NewPage());
        QVERIFY(!printer.EndPrinting(true));
    }

    void withoutPrinterEverythingFails()
    {
        QVERIFY(writeFile(m_dir->file("Site.ini"), "[Printer]\r\nPdfFile=\r\n"));
        // The failures below hold only where the system has no default printer either.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a default printer");
        CWinPrinter printer;
        QVERIFY(!printer.IsUsable());
        QVERIFY(!printer.StartPrinting());
        QVERIFY(!printer.PrintText("x", 0, 0));
        QVERIFY(!printer.PrintRule(0, 0, 1, 1, CWinPrinter::PS_SOLID, true));
        QVERIFY(!printer.NewPage());
        QVERIFY(!printer.EndPage());
        QVERIFY(!printer.EndPrinting(true));
        QVERIFY(!QFile::exists(pdf()));
    }
};

QTEST_MAIN(TestPrinter)
#include "tst_printer.moc"
