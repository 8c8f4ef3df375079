// The trend graph's output commands through the main window's command routing: PNG and SVG
// pictures through the save dialog, the clipboard, and a print into the PDF file of Site.ini.
#include "TrendGraphFixture.h"

#include "alarms/Grafiek.h"
#include "alarms/TrendGraph.h"
#include "datastore/DatabaseFixture.h"
#include "platform/CMDIChildWnd.h"
#include "platform/FileDialog.h"
#include "shell/CMainFrame.h"
#include "support/FakeMailProgram.h"

#include <QChart>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTest>

namespace {

const QDateTime kStart(QDate(2026, 3, 4), QTime(10, 20));

constexpr unsigned kExportPng = 32918;
constexpr unsigned kExportSvg = 32919;
constexpr unsigned kCopy = 32920;
constexpr unsigned kPrint = 32869;
constexpr unsigned kMail = 32921;
const QString kAddress = "beheer@zwembad.example";

// How many colours a picture holds: a drawn graph has its lines', an empty page one.
int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Site.ini of the program's folder with the PDF file set.
bool writeSite(const QByteArray& printer)
{
    QFile site(QDir::current().filePath("Site.ini"));
    QByteArray text;
    if (site.open(QIODevice::ReadOnly))
        text = site.readAll();
    site.close();
    if (text.contains("PdfFile=\r\n"))
        text.replace("PdfFile=\r\n", "PdfFile=" + printer + "\r\n");
    else
        text += "\r\n[Printer]\r\nPdfFile=" + printer + "\r\n";
    return site.open(QIODevice::WriteOnly | QIODevice::Truncate) && site.write(text) == text.size();
}

} // namespace

class TestTrendGraphOutput : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

    // The program with a graph of two functions over an hour.
    std::unique_ptr<TrendGraphFixture> m_f;
    QPointer<Grafiek> m_view;

private Q_SLOTS:
    void init();
    void cleanup();
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    void png();
    void pngCancelled();
    void svg();
    void picturesShowTheLines();
    void pictureNotWritten();
    void clipboard();
    void print();
    void printFails();
    void mail();
    void mailRefused();
    void mailProgramMissing();
    void mailWithoutAddress();
    void mailAddressLikeAnOption();
};

void TestTrendGraphOutput::init()
{
    std::shared_ptr<datastore::DataSource> db = m_databases.fresh(DatabaseFixture::kSqlite);
    QVERIFY2(db, qPrintable(m_databases.error()));
    m_f = std::make_unique<TrendGraphFixture>(db);
    QVERIFY(m_f->start());
    QVERIFY(m_f->addInstallation(12, "Zwembad", "beheer@zwembad.example"));
    QList<TrendGraphFixture::Plot> plots;
    for (int i = 0; i <= 60; ++i) {
        plots.append({1, "KL:00:05", kStart.addSecs(60 * i), float(20 + i % 7)});
        plots.append({1, "KL:00:06", kStart.addSecs(60 * i), float(40 - i % 11)});
    }
    QVERIFY(m_f->addPlots(12, plots));
    m_view = m_f->open(12, "Zwembad", {"01KL:00:05", "01KL:00:06"}, kStart, kStart.addSecs(3600), {"Ketel", ""});
    QVERIFY(m_view);
}

void TestTrendGraphOutput::cleanup()
{
    m_f.reset();
}

// A PNG of 900 x 500 in the folder the operator chose; the program's folder stays its own.
void TestTrendGraphOutput::png()
{
    const QString home = QDir::currentPath();
    const QString other = m_f->folder() + "/plaatjes";
    QVERIFY(QDir().mkpath(other));
    platform::FileDialogScript dialogs({other + "/grafiek.png"});
    QVERIFY(m_f->frame()->RouteCommand(kExportPng));
    QCOMPARE(dialogs.asked().size(), 1);
    QCOMPARE(dialogs.asked().first().mode, platform::FileDialogRequest::Save);
    QCOMPARE(dialogs.asked().first().filter, QString("PNG bestand (*.png)"));
    QCOMPARE(dialogs.asked().first().defaultSuffix, QString("png"));
    QCOMPARE(QDir::currentPath(), home);
    QImage picture(other + "/grafiek.png");
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), QSize(900, 500));
    QVERIFY(colourCount(picture) > 4);
    QVERIFY(QFile::exists(home + "/Ovelt.log"));
    QVERIFY(!QFile::exists(other + "/Ovelt.log"));
    QVERIFY(m_f->boxes().shown().isEmpty());
}

void TestTrendGraphOutput::pngCancelled()
{
    const QString home = QDir::currentPath();
    platform::FileDialogScript dialogs({QString()});
    QVERIFY(m_f->frame()->RouteCommand(kExportPng));
    QCOMPARE(dialogs.asked().size(), 1);
    QCOMPARE(QDir::currentPath(), home);
    QCOMPARE(QDir(home).entryList({"*.png"}, QDir::Files), QStringList());
    QVERIFY(m_f->boxes().shown().isEmpty());
}

// In place of a metafile an SVG picture of 900 x 500, which a renderer reads back.
void TestTrendGraphOutput::svg()
{
    const QString path = m_f->folder() + "/grafiek.svg";
    platform::FileDialogScript dialogs({path});
    QVERIFY(m_f->frame()->RouteCommand(kExportSvg));
    QCOMPARE(dialogs.asked().size(), 1);
    QCOMPARE(dialogs.asked().first().filter, QString("SVG bestand (*.svg)"));
    QCOMPARE(dialogs.asked().first().defaultSuffix, QString("svg"));
    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBoxF(), QRectF(0, 0, 900, 500));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("<svg"));
    QVERIFY(text.contains("Ketel (01KL:00:05)"));
    QVERIFY(m_f->boxes().shown().isEmpty());
}

// The PNG and the SVG picture show every line along the time axis.
void TestTrendGraphOutput::picturesShowTheLines()
{
    const QString png = m_f->folder() + "/grafiek.png";
    const QString svg = m_f->folder() + "/grafiek.svg";
    platform::FileDialogScript dialogs({png, svg});
    QVERIFY(m_f->frame()->RouteCommand(kExportPng));
    QVERIFY(m_f->frame()->RouteCommand(kExportSvg));
    QImage drawn(900, 500, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    QSvgRenderer(svg).render(&painter);
    painter.end();
    for (const QImage& picture : {QImage(png), drawn}) {
        for (QAbstractSeries* series : m_view->graph()->chart()->series()) {
            const QColor colour = qobject_cast<QLineSeries*>(series)->pen().color();
            const int columns = TrendGraphFixture::columnsOfColour(picture, colour);
            QVERIFY2(columns > 400, qPrintable(QString::number(columns)));
        }
    }
}

// A picture that cannot be written is reported with its name.
void TestTrendGraphOutput::pictureNotWritten()
{
    platform::FileDialogScript dialogs(
        {m_f->folder() + "/weg/grafiek.png", m_f->folder() + "/weg/grafiek.svg"});
    QVERIFY(m_f->frame()->RouteCommand(kExportPng));
    QVERIFY(m_f->frame()->RouteCommand(kExportSvg));
    QCOMPARE(m_f->boxes().texts(), QStringList({"Plotbestand grafiek.png kan niet aangemaakt worden.",
                                                "Plotbestand grafiek.svg kan niet aangemaakt worden."}));
}

void TestTrendGraphOutput::clipboard()
{
    QGuiApplication::clipboard()->clear();
    // A command is an operator action: the automatic disconnect starts counting again.
    *m_f->frame()->GetIdleCountdown() = 1;
    QVERIFY(m_f->frame()->RouteCommand(kCopy));
    QVERIFY(*m_f->frame()->GetIdleCountdown() > 1);
    const QImage image = QGuiApplication::clipboard()->image();
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), m_view->graph()->size());
    QVERIFY(colourCount(image) > 4);
}

// With a PDF file in Site.ini the graph is printed into it, on one landscape page.
void TestTrendGraphOutput::print()
{
    QVERIFY(writeSite("grafiek.pdf"));
    QVERIFY(m_f->frame()->RouteCommand(kPrint));
    const QString pdf = QDir::current().filePath("grafiek.pdf");
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(5), QByteArray("%PDF-"));
    QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QVERIFY(m_f->boxes().shown().isEmpty());
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        QSKIP("pdfinfo is not installed");
    QProcess info;
    info.start("pdfinfo", {pdf});
    QVERIFY(info.waitForFinished(10000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(text.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(text));
    // A4 on its side.
    QVERIFY2(text.contains(QRegularExpression("Page size:\\s+841\\.\\d+ x 595\\.\\d+ pts|Page size:\\s+842 x 595 pts")),
             qPrintable(text));
}

// A print job that cannot start says so.
void TestTrendGraphOutput::printFails()
{
    QVERIFY(writeSite(QDir::current().filePath("weg/grafiek.pdf").toUtf8()));
    QVERIFY(m_f->frame()->RouteCommand(kPrint));
    QCOMPARE(m_f->boxes().texts(), QStringList({"Afdrukken naar standaard printer mislukt."}));
}

// The desktop's mail program gets the subject, the text, the picture (900 x 530, in the
// program's folder, written anew each time) and the address; the mail is logged.
void TestTrendGraphOutput::mail()
{
    FakeMailProgram program(0);
    const QString home = QDir::currentPath();
    const QString attachment = home + "/EmailGrafiek.png";
    {
        QFile old(attachment);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("not a picture");
    }
    QVERIFY(m_f->frame()->RouteCommand(kMail));
    QCOMPARE(program.value("--subject"), QString("Grafiek van Zwembad"));
    QCOMPARE(program.value("--to"), kAddress);
    QCOMPARE(program.value("--attach"), attachment);
    const QString arguments = program.arguments().join('\n');
    QVERIFY2(arguments.contains(QRegularExpression("Grafiek van installatie Zwembad gegenereerd op "
                                                   "\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\n\r\n\rMet "
                                                   "vriendelijke groet,\n\r")),
             qPrintable(arguments));
    QImage picture(attachment);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), QSize(900, 530));
    QCOMPARE(QDir::currentPath(), home);
    QVERIFY(m_f->boxes().shown().isEmpty());
    QVERIFY(m_f->program().log().contains("Grafiek van installatie Zwembad verzonden naar " + kAddress + "."));

    // Again: the same file, a new picture.
    QVERIFY(QFile::remove(attachment));
    QVERIFY(m_f->frame()->RouteCommand(kMail));
    QCOMPARE(QImage(attachment).size(), QSize(900, 530));
    QCOMPARE(m_f->program().log().count("verzonden naar"), 2);
}

// A mail program that does not take the message: logged and shown with its status.
void TestTrendGraphOutput::mailRefused()
{
    FakeMailProgram program(1);
    QVERIFY(m_f->frame()->RouteCommand(kMail));
    const QString text = "Fout bij het verzenden van een email naar " + kAddress + " (foutcode = 1).";
    QCOMPARE(m_f->boxes().texts(), QStringList({text}));
    QVERIFY(m_f->program().log().contains(text));
    QVERIFY(!m_f->program().log().contains("verzonden naar"));
}

// No xdg-email at all: logged and shown with the reason it could not run.
void TestTrendGraphOutput::mailProgramMissing()
{
    FakeMailProgram program(0, true);
    QVERIFY(m_f->frame()->RouteCommand(kMail));
    QCOMPARE(m_f->boxes().texts().size(), 1);
    const QString text = m_f->boxes().texts().first();
    QVERIFY2(text.startsWith("Fout bij het verzenden van een email naar " + kAddress + " (foutcode = "),
             qPrintable(text));
    QVERIFY(m_f->program().log().contains(text));
}

// No address: the operator is told which installation needs one; no mail program runs.
void TestTrendGraphOutput::mailWithoutAddress()
{
    QVERIFY(DatabaseFixture::exec(m_f->program().db(), "UPDATE [Installaties] SET [Email] = NULL WHERE [InstalNr] = 12"));
    FakeMailProgram program(0);
    QVERIFY(m_f->frame()->RouteCommand(kMail));
    QCOMPARE(m_f->boxes().texts(),
             QStringList({"Er is geen email-adres aanwezig voor de ontvanger.\n\rVoer een email-adres in bij de "
                          "installatiegegevens van \"Zwembad\" en probeer het dan opnieuw."}));
    QVERIFY(program.arguments().isEmpty());
}

// An address that looks like an option is refused like a missing one.
void TestTrendGraphOutput::mailAddressLikeAnOption()
{
    QVERIFY(DatabaseFixture::exec(m_f->program().db(), "UPDATE [Installaties] SET [Email] = '-x@y' WHERE [InstalNr] = 12"));
    FakeMailProgram program(0);
    QVERIFY(m_f->frame()->RouteCommand(kMail));
    QCOMPARE(m_f->boxes().texts(),
             QStringList({"Er is geen email-adres aanwezig voor de ontvanger.\n\rVoer een email-adres in bij de "
                          "installatiegegevens van \"Zwembad\" en probeer het dan opnieuw."}));
    QVERIFY(program.arguments().isEmpty());
}

QTEST_MAIN(TestTrendGraphOutput)
#include "tst_trendgraphoutput.moc"
