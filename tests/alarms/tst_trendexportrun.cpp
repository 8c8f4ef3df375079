// The runs of the trend export on a real database with scripted file dialogs and boxes: the
// file byte for byte, the count messages, cancelling, export and delete, a full device, the
// delete run and its question.
#include "TrendExportFixture.h"

#include "alarms/PlotExport.h"
#include "alarms/PlotExportForm.h"
#include "alarms/TrendExportFile.h"
#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "platform/FileDialog.h"
#include "shell/CMainFrame.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

const QDateTime kStart(QDate(2026, 3, 2), QTime(8, 0));

QDateTime at(int minutes)
{
    return kStart.addSecs(60 * minutes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file without its export time, which is the moment of the run.
QByteArray withoutExportTime(QByteArray bytes)
{
    static const QRegularExpression time(QStringLiteral("Datum van export: \\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d"));
    QString text = QString::fromLatin1(bytes);
    text.replace(time, QStringLiteral("Datum van export: <time>"));
    return text.toLatin1();
}

// Ticks the view one event pass at a time until it has written lines lines.
bool runUntil(PlotExport* view, long lines)
{
    for (int i = 0; i < 20000 && view->mode() != Idle; ++i) {
        if (view->lineCount() >= lines)
            return view->lineCount() == lines;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QTest::qSleep(1);
    }
    return false;
}

} // namespace

class TestTrendExportRun : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

private Q_SLOTS:
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    void values_data();
    void values();
    void exportFile_data() { DatabaseFixture::backendsOnly(); }
    void exportFile();
    void nothingToExport();
    void cannotCreate();
    void cancelAfterTenLines();
    void exportAndDelete_data();
    void exportAndDelete();
    void fullDevice();
    void deleteRun_data() { DatabaseFixture::backendsOnly(); }
    void deleteRun();

private:
    QString folder();
    // An installation "Zwembad Noordë" (12) with its values, the view open on the period and
    // the cells chosen.
    PlotExport* prepare(TrendExportFixture& f, const QStringList& cells);
};

QString TestTrendExportRun::folder()
{
    return m_databases.newFolder();
}

PlotExport* TestTrendExportRun::prepare(TrendExportFixture& f, const QStringList& cells)
{
    PlotExport* view = f.open();
    if (!view || !TrendExportFixture::choose(view, 12, at(0), at(1000)) || !TrendExportFixture::add(view, cells))
        return nullptr;
    return view;
}

void TestTrendExportRun::values_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("21.5") << 21.5f << "  21,5";
    QTest::newRow("-7.2") << -7.2f << "  -7,2";
    QTest::newRow("1234.5") << 1234.5f << "1234,5";
    QTest::newRow("10000") << 10000.0f << "10000,0";
    QTest::newRow("123456.7") << 123456.7f << "123456,7";
    QTest::newRow("0") << 0.0f << "   0,0";
    QTest::newRow("no value") << -1000.0f << "     -";
}

void TestTrendExportRun::values()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(TrendExportFile::ValueText(value), text);
}

// The file byte for byte: code page 1252, CR LF, the head with a fourteen- and a
// twelve-character cell, one line per time stamp with TAB after every value; 3 time stamps
// report 3 however many values were read.
void TestTrendExportRun::exportFile()
{
    QFETCH(QString, backend);
    FRESH_DATABASE(db, m_databases, backend);
    TrendExportFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, QString::fromUtf8("Zwembad Noordë")));
    QVERIFY(f.addFunction(12, 1, "KL:00", 5, "Ketel", "Temp", ""));
    QVERIFY(f.addPlot(12, 1, "KL:00:05", at(0), 21.5f));
    QVERIFY(f.addPlot(12, 1, "01AI:01:01", at(0), -7.2f));
    QVERIFY(f.addPlot(12, 123, "LOG-KL:00:1", at(0), 1234.5f));
    QVERIFY(f.addPlot(12, 1, "KL:00:05", at(1), 10000.0f));
    QVERIFY(f.addPlot(12, 1, "KL:00:06", at(1), 5.0f)); // not chosen
    QVERIFY(f.addPlot(12, 2, "KL:00:05", at(1), 6.0f)); // another subsystem
    QVERIFY(f.addPlot(12, 123, "LOG-KL:00:1", at(2), -1000.0f));
    QVERIFY(f.addPlot(12, 1, "01AI:01:01", at(2), 0.04f));
    QPointer<PlotExport> view = prepare(f, {"01KL:00:05", "123LOG-KL:00:1", "0101AI:01:01"});
    QVERIFY(view);

    const QString path = folder() + "/export.txt";
    const QString before = QDir::currentPath();
    platform::FileDialogScript dialogs({path});
    view->form().exportButton()->click();
    QCOMPARE(dialogs.asked().size(), 1);
    QCOMPARE(dialogs.asked().at(0).mode, platform::FileDialogRequest::Save);
    QCOMPARE(dialogs.asked().at(0).filter, QString("Tekst bestand (*.txt);;Alle bestanden (*.*)"));
    QCOMPARE(dialogs.asked().at(0).defaultSuffix, QString("txt"));
    QCOMPARE(view->mode(), int(Export));
    QVERIFY(!view->form().installationBox()->isEnabled());
    QVERIFY(!view->form().exportButton()->isEnabled());
    QVERIFY(view->form().cancelButton()->isEnabled());
    QVERIFY(TrendExportFixture::waitIdle(view));
    QCOMPARE(QDir::currentPath(), before);

    const QByteArray expected =
        "\"00012 Zwembad Noord\xEB\"\r\n"
        "\"Datum van export: <time>\"\r\n"
        "\r\n"
        "\"Datum\"\t\"Tijd\"\t\"01KL:00:05 Ketel temp\"\t\"123LOG-KL:00:1 \"\t\"0101AI:01:01 \"\r\n"
        "\"02-03-2026\"\t\"08:00:00\"\t  21,5\t1234,5\t  -7,2\t\r\n"
        "\"02-03-2026\"\t\"08:01:00\"\t10000,0\t     -\t     -\t\r\n"
        "\"02-03-2026\"\t\"08:02:00\"\t     -\t     -\t   0,0\t\r\n";
    QCOMPARE(withoutExportTime(readFile(path)), expected);
    QCOMPARE(f.boxes().texts(), QStringList({QString::fromUtf8("3 plots geëxporteerd naar bestand export.txt.")}));
    QVERIFY(view->form().statusText()->text().isEmpty());
    QVERIFY(view->form().installationBox()->isEnabled());
    QVERIFY(view->form().exportButton()->isEnabled());
    QCOMPARE(f.plots().size(), 8); // nothing deleted
    QVERIFY2(!f.log().contains("Van installatie"), qPrintable(f.log()));
}

// No value of the chosen functions in the period: the file holds its head only, no box; a
// delete does nothing and says nothing.
void TestTrendExportRun::nothingToExport()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendExportFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    QVERIFY(f.addPlot(12, 1, "KL:00:05", at(0), 1.0f));
    QVERIFY(f.addPlot(12, 1, "KL:00:06", at(1), 1.0f));
    QPointer<PlotExport> view = prepare(f, {"01KL:00:05"});
    QVERIFY(view);
    // Gone since the list was made (the scheduler's delete, say).
    QVERIFY(DatabaseFixture::exec(db, "DELETE FROM Plots WHERE Functie = ?", {"KL:00:05"}));
    const QString path = folder() + "/leeg.txt";
    platform::FileDialogScript dialogs({path});
    view->form().exportButton()->click();
    QCOMPARE(view->mode(), int(Idle));
    QCOMPARE(readFile(path).count("\r\n"), 4);
    QVERIFY(f.boxes().shown().isEmpty());
    f.boxes().answer(platform::IDYES);
    view->form().deleteButton()->click();
    QCOMPARE(view->mode(), int(Idle));
    QCOMPARE(f.boxes().texts(), QStringList({"Weet U zeker dat U plots wilt verwijderen ?"}));
    QCOMPARE(f.plots().size(), 1);
    QVERIFY(view->form().deleteButton()->isEnabled());
}

// A file that cannot be made after two tries: 63610 and no run; a cancelled dialog does nothing.
void TestTrendExportRun::cannotCreate()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendExportFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    QVERIFY(f.addPlot(12, 1, "KL:00:05", at(0), 1.0f));
    QPointer<PlotExport> view = prepare(f, {"01KL:00:05"});
    QVERIFY(view);
    platform::FileDialogScript dialogs({QString(), folder() + "/missing/export.txt"});
    view->form().exportButton()->click();
    QCOMPARE(view->mode(), int(Idle));
    QVERIFY(f.boxes().shown().isEmpty());
    view->form().exportButton()->click();
    QCOMPARE(view->mode(), int(Idle));
    QCOMPARE(f.boxes().texts(), QStringList({"Plotbestand export.txt kan niet aangemaakt worden."}));
    QVERIFY(view->form().exportButton()->isEnabled());
}

// Cancelled after 10 lines: the file keeps 10 data lines, the log gets the count message, no
// box is shown.
void TestTrendExportRun::cancelAfterTenLines()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendExportFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    for (int n = 0; n < 40; ++n)
        QVERIFY(f.addPlot(12, 1, "KL:00:05", at(n), float(n)));
    QPointer<PlotExport> view = prepare(f, {"01KL:00:05"});
    QVERIFY(view);
    const QString path = folder() + "/tien.txt";
    platform::FileDialogScript dialogs({path});
    view->form().exportButton()->click();
    QVERIFY(runUntil(view, 10));
    QVERIFY(view->form().statusText()->text().startsWith("10 \"02-03-2026\"\t\"08:09:00\""));
    view->form().cancelButton()->click();
    QCOMPARE(view->mode(), int(Idle));
    QVERIFY(TrendExportFixture::isOpen(view));
    QVERIFY(f.boxes().shown().isEmpty());
    QCOMPARE(readFile(path).count("\r\n"), 4 + 10);
    QVERIFY(f.log().contains(QString::fromUtf8("Van installatie 00012 Zwembad 10 plots geëxporteerd naar bestand tien.txt.")));
    QVERIFY(view->form().exportButton()->isEnabled());
}

// Export and delete removes exactly the rows of the lines in the file: to the end, or up to a
// cancel (the time stamp being assembled keeps its rows).
void TestTrendExportRun::exportAndDelete_data()
{
    DatabaseFixture::addBackendColumn();
    QTest::addColumn<int>("cancelAt");
    for (QTestData* row : DatabaseFixture::newRows("to the end"))
        *row << 0;
    for (QTestData* row : DatabaseFixture::newRows("cancelled"))
        *row << 5;
}

void TestTrendExportRun::exportAndDelete()
{
    QFETCH(QString, backend);
    QFETCH(int, cancelAt);
    FRESH_DATABASE(db, m_databases, backend);
    TrendExportFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    QVERIFY(f.addInstallation(13, "Sporthal"));
    for (int n = 0; n < 12; ++n) {
        QVERIFY(f.addPlot(12, 1, "KL:00:05", at(n), float(n)));
        QVERIFY(f.addPlot(12, 1, "01AI:01:01", at(n), float(100 + n)));
        QVERIFY(f.addPlot(12, 1, "KL:00:06", at(n), 1.0f)); // not chosen
        QVERIFY(f.addPlot(13, 1, "KL:00:05", at(n), 1.0f)); // another installation
    }
    QVERIFY(f.addPlot(12, 1, "KL:00:05", at(2000), 1.0f)); // after the period
    QPointer<PlotExport> view = prepare(f, {"01KL:00:05", "0101AI:01:01"});
    QVERIFY(view);
    const QString path = folder() + "/weg.txt";
    platform::FileDialogScript dialogs({path});
    view->form().exportDeleteButton()->click();
    QCOMPARE(view->mode(), int(ExportAndDelete));
    long lines = 12;
    if (cancelAt) {
        QVERIFY(runUntil(view, cancelAt));
        view->form().cancelButton()->click();
        lines = cancelAt;
        QVERIFY(f.log().contains(QString::fromUtf8("Van installatie 00012 Zwembad 5 plots verwijderd en geëxporteerd naar weg.txt.")));
        QVERIFY(f.boxes().shown().isEmpty());
    } else {
        QVERIFY(TrendExportFixture::waitIdle(view));
        QCOMPARE(f.boxes().texts(), QStringList({QString::fromUtf8("12 plots verwijderd en geëxporteerd naar weg.txt.")}));
    }
    QCOMPARE(view->mode(), int(Idle));
    const QByteArray file = readFile(path);
    QCOMPARE(file.count("\r\n"), 4 + int(lines));
    // Every exported value has left the table, every other one is still there.
    const QList<QVariantList> rows = f.plots();
    QCOMPARE(rows.size(), 4 * 12 + 1 - 2 * int(lines));
    for (const QVariantList& row : rows) {
        const bool chosen = row[0].toInt() == 12 && row[2].toString() != "KL:00:06";
        const QDateTime time = QDateTime::fromString(row[3].toString(), "yyyy-MM-dd HH:mm:ss");
        if (chosen && time < at(1000))
            QVERIFY2(time >= at(int(lines)), qPrintable(row[3].toString()));
    }
}

// A full device: the head does not fit, the run stops with the failure named and logged, and
// no row is deleted.
void TestTrendExportRun::fullDevice()
{
    if (!QFile::exists("/dev/full"))
        QSKIP("no /dev/full");
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    TrendExportFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    for (int n = 0; n < 3; ++n)
        QVERIFY(f.addPlot(12, 1, "KL:00:05", at(n), float(n)));
    QPointer<PlotExport> view = prepare(f, {"01KL:00:05"});
    QVERIFY(view);
    platform::FileDialogScript dialogs({"/dev/full"});
    view->form().exportDeleteButton()->click();
    QVERIFY(TrendExportFixture::waitIdle(view));
    QCOMPARE(f.boxes().texts().size(), 1);
    const QString text = f.boxes().texts().at(0);
    QVERIFY2(text.startsWith("Plotbestand full kan niet geschreven worden: "), qPrintable(text));
    QVERIFY2(text.contains("space", Qt::CaseInsensitive), qPrintable(text));
    QVERIFY(f.log().contains("Van installatie 00012 Zwembad Plotbestand full kan niet geschreven worden"));
    QCOMPARE(f.plots().size(), 3);
    QVERIFY(view->form().exportDeleteButton()->isEnabled());
}

// Delete asks first; No leaves everything, Yes deletes the 250 rows of the chosen functions
// in the period and reports 250.
void TestTrendExportRun::deleteRun()
{
    QFETCH(QString, backend);
    FRESH_DATABASE(db, m_databases, backend);
    TrendExportFixture f(db);
    QVERIFY(f.start());
    QVERIFY(f.addInstallation(12, "Zwembad"));
    for (int n = 0; n < 125; ++n) {
        QVERIFY(f.addPlot(12, 1, "KL:00:05", at(n), float(n)));
        QVERIFY(f.addPlot(12, 2, "KL:00-07", at(n), float(n)));
    }
    QVERIFY(f.addPlot(12, 1, "KL:00:06", at(3), 1.0f));
    QPointer<PlotExport> view = prepare(f, {"01KL:00:05", "02KL:00-07"});
    QVERIFY(view);
    f.boxes().answer(platform::IDNO);
    view->form().deleteButton()->click();
    QCOMPARE(view->mode(), int(Idle));
    QCOMPARE(f.boxes().texts(), QStringList({"Weet U zeker dat U plots wilt verwijderen ?"}));
    QCOMPARE(f.boxes().shown().at(0).type, unsigned(platform::MB_YESNO | platform::MB_ICONQUESTION));
    QCOMPARE(f.plots().size(), 251);

    f.boxes().clear();
    f.boxes().answer(platform::IDYES);
    view->form().deleteButton()->click();
    QCOMPARE(view->mode(), int(Delete));
    QVERIFY(runUntil(view, 3));
    QCOMPARE(view->form().statusText()->text(), QString("Bezig met het verwijderen grafiekendata 3."));
    QVERIFY(TrendExportFixture::waitIdle(view));
    QCOMPARE(f.boxes().texts(), QStringList({"Weet U zeker dat U plots wilt verwijderen ?", "250 plots verwijderd."}));
    QCOMPARE(f.plots().size(), 1);
}

QTEST_MAIN(TestTrendExportRun)
#include "tst_trendexportrun.moc"
