/*
 * Checks how drawings leave and enter the editor: the format chosen by file name, saving, opening,
 * merging, inserting from disk or web, and printing. A slot that needs the editor starts its own
 * EditorRun and keeps its files under run.path, while message and file dialog scripts give the
 * user's answers and record what was asked. A script has to be alive while the command runs, so
 * slots with several stages put each one in its own braces. Failure cases look for one message,
 * the old file or no file on disk, and a document that keeps its state. PictureServer runs in the
 * test's own thread and answers only while an event loop is turning.
 */
#include "EditorFixture.h"
#include "drawing/PageFixture.h"

#include "drawing/DrawingControl.h"
#include "drawing/PageFile.h"
#include "editor/CJpgDlg.h"
#include "editor/CPlanyxView.h"
#include "editor/DrawingFileTypes.h"
#include "editor/PictureDownload.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QBuffer>
#include <QImageReader>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <unistd.h>

using namespace vexdraw;

namespace {

// Answers each request by its path: a picture, a size above the limit, a stream without a
// length, or silence.
class PictureServer : public QObject
{
public:
    PictureServer()
    {
        // Port 0 lets the system choose a free port, which url() reads back; a fixed one could
        // already be taken.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so they are taken until the
            // queue gives null.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // The socket is the context object, so the connection ends when the socket is
                // deleted.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // The size matters to pictureFromTheWeb, which expects these 30 by 15 pixels as 300 by 150
        // page units.
        QImage image(30, 15, QImage::Format_RGB32);
        image.fill(QColor(0, 128, 255));
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // The path is given without its leading slash.
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(path);
    }
    // Counts complete requests, not connections, and only once per socket.
    int requests = 0;

private:
    void answer(QTcpSocket* socket)
    {
        // The request so far lives on its socket: a new socket may take a gone one's address.
        const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        // A request can arrive in pieces, each with its own readyRead. Nothing is answered before
        // the blank line that ends the headers, and bytes that come after the answer are ignored.
        if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        ++requests;
        const QByteArray line = request.left(request.indexOf("\r\n"));
        if (line.contains("/plan.png")) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(m_png.size()) + "\r\n\r\n" + m_png);
            socket->disconnectFromHost();
        } else if (line.contains("/groot")) {
            // The header promises 25,000,000 bytes, but only the small picture follows and the
            // connection stays open. A client that waited for the body would hang until its
            // timeout, so the refusal has to come from the announced length.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 25000000\r\n\r\n" + m_png);
        } else if (line.contains("/stroom")) {
            // Without a length the end of the body is marked by closing the connection, so a
            // client can find out that it is too long only by counting what arrives.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n");
            socket->write(QByteArray(3000, 'x'));
            socket->disconnectFromHost();
        } else if (line.contains("/stil")) {
            // Says nothing.
        } else {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        }
    }

    QTcpServer m_server;
    QByteArray m_png;
};

// A drawing of one blue rectangle over the left half of the page.
void drawSomething(CPlanyxDoc* doc)
{
    DrawingControl* control = doc->control();
    control->createObject(ObjectKind::Rectangle, 0, 0, 5000, 5900);
    // The properties go to the object just created, which is the current one. The solid blue is
    // what savesByExtension later samples in the saved picture.
    control->setProperty(ObjectProperty::FillStyle, kFillSolid);
    control->setProperty(ObjectProperty::FillColor, QColor(0, 0, 255));
}

// The picture measures one by one pixel, which later checks use to recognise it. The path is
// returned ready for a file dialog script.
QString writeGif(EditorRun& run, const QString& name)
{
    const QString path = run.path(name);
    PageFixture::writeFile(path, gifBytes());
    return path;
}

} // namespace

class TestDrawingFiles : public QObject
{
    Q_OBJECT

private slots:
    // The extension is matched without regard to case. Anything unknown is saved as a page with
    // code 10, and so is "gif" on its own, which is only a name without a dot. Refused formats
    // carry code 0.
    void formatByName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::newRow("Plan.Bmp") << "Plan.Bmp" << int(SaveKind::Bitmap) << 1;
        QTest::newRow("x.dib") << "x.dib" << int(SaveKind::Bitmap) << 1;
        QTest::newRow("x.ico") << "x.ico" << int(SaveKind::Icon) << 3;
        QTest::newRow("PLAN.JPG") << "PLAN.JPG" << int(SaveKind::Jpeg) << 14;
        QTest::newRow("x.png") << "x.png" << int(SaveKind::Png) << 20;
        QTest::newRow("x.svg") << "x.svg" << int(SaveKind::Svg) << kSvgFormatCode;
        QTest::newRow("x.mdp") << "x.mdp" << int(SaveKind::Page) << 10;
        QTest::newRow("x.txt") << "x.txt" << int(SaveKind::Page) << 10;
        QTest::newRow("three characters") << "gif" << int(SaveKind::Page) << 10;
        QTest::newRow("ab.gif") << "ab.gif" << int(SaveKind::Refused) << 0;
        QTest::newRow("x.WMF") << "x.WMF" << int(SaveKind::Refused) << 0;
        QTest::newRow("x.emf") << "x.emf" << int(SaveKind::Refused) << 0;
        QTest::newRow("x.dxf") << "x.dxf" << int(SaveKind::Refused) << 0;
    }

    void formatByName()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QFETCH(int, code);
        // Only the name is looked at, so none of these files has to exist.
        const SaveFormat format = SaveFormatFor(path);
        QCOMPARE(int(format.kind), kind);
        QCOMPARE(format.code, code);
    }

    // Keeps the dialogs' filters in line with formatByName: the metafile and drawing exchange
    // formats are offered nowhere, and GIF can be opened but not chosen for saving.
    void filtersNameNoMetafiles()
    {
        for (const QString& filter : {OpenFilter(true), OpenFilter(false), PictureFilter(), SaveFilter()}) {
            for (const char* left : {"wmf", "emf", "dxf", "MetaDraw", "Autocad"})
                QVERIFY2(!filter.contains(QLatin1String(left), Qt::CaseInsensitive), left);
        }
        QVERIFY(!SaveFilter().contains(QStringLiteral("gif")));
        QVERIFY(OpenFilter(false).contains(QStringLiteral("*.gif")));
        QVERIFY(SaveFilter().contains(QStringLiteral("*.svg")));
    }

    // An empty format marks a row saved as a page. "x.plan" shows that an unknown suffix is kept
    // as typed and the default "mdp" is not added to it.
    void savesByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("Plan.Bmp") << "Plan.Bmp" << QByteArray("bmp");
        // Qt names the bitmap reader by the suffix.
        QTest::newRow("x.dib") << "x.dib" << QByteArray("dib");
        QTest::newRow("x.ico") << "x.ico" << QByteArray("ico");
        QTest::newRow("x.png") << "x.png" << QByteArray("png");
        QTest::newRow("x.mdp") << "x.mdp" << QByteArray();
        QTest::newRow("x.plan") << "x.plan" << QByteArray();
    }

    void savesByExtension()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        EditorRun run;
        QVERIFY(run.start());
        CPlanyxDoc* doc = run.active();
        drawSomething(doc);
        QVERIFY(doc->IsModified());
        // An export size set before is dropped for bitmaps only.
        ExportSettings settings = doc->control()->exportSettings();
        // The bitmap rows start with an export size of 300 by 200 and must still come out at the
        // page's own 1000 by 590. The other rows start with an empty size, so the check further
        // down holds for them as well.
        const bool bitmap = format == "bmp" || format == "dib";
        settings.size = bitmap ? QSize(300, 200) : QSize();
        doc->control()->setExportSettings(settings);
        // The document has no name yet, so Save has to ask for one; this script holds a single
        // answer.
        platform::FileDialogScript dialogs({run.path(name)});
        run.command(CPlanyxDoc::ID_FILE_SAVE);
        QCOMPARE(dialogs.asked().size(), 1);
        QCOMPARE(dialogs.asked().first().defaultSuffix, QStringLiteral("mdp"));
        QVERIFY(!doc->IsModified());
        QCOMPARE(doc->GetPathName(), run.path(name));
        QCOMPARE(doc->GetTitle(), name);
        QCOMPARE(run.app->recentFiles().first(), run.path(name));
        // A page is no picture. Reading it back with its one object is enough, and the image
        // checks below don't apply.
        if (format.isEmpty()) {
            DrawingPage page;
            QVERIFY(PageFile::Read(run.path(name), page));
            QCOMPARE(page.count(), 1);
            return;
        }
        QImageReader reader(run.path(name));
        QCOMPARE(reader.format(), format);
        // For "x.dib" the format above came from the suffix alone, so the first two bytes are
        // checked to show that a bitmap was really written.
        if (bitmap)
            QVERIFY(PageFixture::readFile(run.path(name)).startsWith("BM"));
        // A second reader that goes by content, so the suffix plays no part in decoding.
        QImageReader content(run.path(name));
        content.setDecideFormatFromContent(true);
        const QImage image = content.read();
        // An icon is at most 256 pixels wide, so the page is scaled down: 590 * 256 / 1000 is
        // 151.04, giving 151 lines.
        QCOMPARE(image.size(), format == "ico" ? QSize(256, 151) : QSize(1000, 590));
        // A quarter of the way across is inside the left half that drawSomething fills: pixel 250,
        // 295 in the full size and 64, 75 in the icon.
        QCOMPARE(image.pixelColor(image.width() / 4, image.height() / 2), QColor(0, 0, 255));
        QCOMPARE(doc->control()->exportSettings().size.isEmpty(), true);
        // What was saved opens again.
        auto* opened = qobject_cast<CPlanyxDoc*>(run.app->OpenDocumentFile(run.path(name)));
        QVERIFY(opened);
        // The page takes its size from the picture read, so the icon opens at 256 by 151 and not
        // at the size of the drawing it came from.
        QCOMPARE(opened->control()->pixelSize(), QSizeF(image.size()));
    }

    void svgIsParsed()
    {
        EditorRun run;
        QVERIFY(run.start());
        drawSomething(run.active());
        // DoSave gets the path directly, so no file dialog is involved.
        QVERIFY(run.active()->DoSave(run.path("plan.svg")));
        QSvgRenderer renderer(run.path("plan.svg"));
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.defaultSize(), QSize(1000, 590));
    }

    void refusedNamesWriteNothing_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"ab.gif", "x.wmf", "x.EMF", "x.dxf"})
            QTest::newRow(name) << name;
    }

    // A refusal must leave things as if Save had never been chosen: no file, no name taken over
    // and the changes still marked as unsaved.
    void refusedNamesWriteNothing()
    {
        QFETCH(QString, name);
        EditorRun run;
        QVERIFY(run.start());
        drawSomething(run.active());
        platform::MessageBoxScript boxes;
        QVERIFY(!run.active()->DoSave(run.path(name)));
        QCOMPARE(boxes.shown().size(), 1);
        QVERIFY(boxes.shown().first().text.contains(name));
        QVERIFY(!QFile::exists(run.path(name)));
        QVERIFY(run.active()->IsModified());
        QVERIFY(run.active()->GetPathName().isEmpty());
    }

    // Three saves to one path, each opening the quality dialog: OK with 80, Cancel with 5, and a
    // value out of range followed by Cancel. The save succeeds in all three, because the dialog
    // decides the quality and not whether to save.
    void jpegQualityAskedEachTime()
    {
        EditorRun run;
        QVERIFY(run.start());
        CPlanyxDoc* doc = run.active();
        drawSomething(doc);
        const QString path = run.path("PLAN.JPG");
        QList<QString> shown;
        {
            // The braces end this step before the next is set up, so each save has its own step
            // and its own count.
            NextDialog<CJpgDlg> step([&](CJpgDlg& d) {
                shown << d.findChild<QLineEdit*>("1091")->text();
                d.findChild<QLineEdit*>("1091")->setText("80");
                NextDialog<CJpgDlg>::ok(d);
            });
            QVERIFY(doc->DoSave(path));
            QCOMPARE(step.seen, 1);
        }
        QCOMPARE(doc->control()->exportSettings().jpegQuality, 80);
        QCOMPARE(QImageReader(path).format(), QByteArray("jpeg"));
        // Removed so that the file found after the cancelled dialog must come from the second
        // save.
        QFile::remove(path);
        {
            // Cancel keeps the quality and saves all the same.
            NextDialog<CJpgDlg> step([&](CJpgDlg& d) {
                shown << d.findChild<QLineEdit*>("1091")->text();
                d.findChild<QLineEdit*>("1091")->setText("5");
                NextDialog<CJpgDlg>::cancel(d);
            });
            QVERIFY(doc->DoSave(path));
            QCOMPARE(step.seen, 1);
        }
        QCOMPARE(doc->control()->exportSettings().jpegQuality, 80);
        QVERIFY(QFile::exists(path));
        {
            platform::MessageBoxScript boxes;
            NextDialog<CJpgDlg> step([&](CJpgDlg& d) {
                shown << d.findChild<QLineEdit*>("1091")->text();
                // Out of range: refused, the dialog stays.
                d.findChild<QLineEdit*>("1091")->setText("101");
                NextDialog<CJpgDlg>::ok(d);
                QVERIFY(d.isVisible());
                // The refused OK left the dialog open, and DoSave can't return until it closes.
                NextDialog<CJpgDlg>::cancel(d);
            });
            QVERIFY(doc->DoSave(path));
            QCOMPARE(boxes.shown().size(), 1);
        }
        // The dialog opens with the stored quality: 25 at the start, then 80 twice, since the
        // cancelled 5 was never stored.
        QCOMPARE(shown, (QList<QString>{"25", "80", "80"}));
        QCOMPARE(doc->control()->exportSettings().jpegQuality, 80);
    }

    // Saves one object of each listed kind plus a group and compares the serialized page before
    // and after, so a property lost in the file shows up as a byte difference.
    void everyKindRoundTripsThroughTheEditor()
    {
        EditorRun run;
        QVERIFY(run.start());
        DrawingControl* control = run.active()->control();
        const QList<ObjectKind> kinds{ObjectKind::Line,     ObjectKind::Rectangle, ObjectKind::RoundRectangle,
                                      ObjectKind::Ellipse,  ObjectKind::Arc,       ObjectKind::Pie,
                                      ObjectKind::Chord,    ObjectKind::Polyline,  ObjectKind::Polygon,
                                      ObjectKind::Text,     ObjectKind::Bitmap,    ObjectKind::Picture,
                                      ObjectKind::Link,     ObjectKind::DimensionLine, ObjectKind::PolyLink,
                                      ObjectKind::Triangle, ObjectKind::Diamond,   ObjectKind::Pentagon,
                                      ObjectKind::Star,     ObjectKind::Hexagon,   ObjectKind::Octagon};
        // Each object is 300 wide and starts 400 after the last, so none of them overlap.
        for (int i = 0; i < kinds.size(); ++i)
            control->createObject(kinds[i], 100 + i * 400, 100, 400 + i * 400, 900);
        control->setSelection({10, 11});
        control->apply(ObjectTarget::Selection, ObjectAction::Group);
        // Taken after grouping and before saving, as the reference for the reopened page.
        const QByteArray before = PageFile::Serialize(control->page());
        QVERIFY(run.active()->DoSave(run.path("alles.mdp")));
        CPlanyxDoc* opened = qobject_cast<CPlanyxDoc*>(run.app->OpenDocumentFile(run.path("alles.mdp")));
        QVERIFY(opened);
        // The first document already carries this path. If it were handed back, the comparison
        // would say nothing about the file.
        QVERIFY(opened != run.documents().first());
        QCOMPARE(PageFile::Serialize(opened->control()->page()), before);
        // Grouping turned two objects into one entry, so 21 kinds leave 20.
        QCOMPARE(opened->control()->objectCount(), kinds.size() - 1);
    }

    // A page of the first version of the format opens in the editor and is saved in the
    // current one.
    void firstVersionPageOpensInTheEditor()
    {
        EditorRun run;
        QVERIFY(run.start());
        QByteArray bytes = PageFixture::pageBytes(10, 2);
        // Makes an old page out of a current one by changing nothing but the version number.
        bytes.replace(QByteArray("\"version\":") + QByteArray::number(PageFile::kVersion), "\"version\":1");
        QVERIFY(PageFixture::writeFile(run.path("oud.mdp"), bytes));
        auto* doc = qobject_cast<CPlanyxDoc*>(run.app->OpenDocumentFile(run.path("oud.mdp")));
        QVERIFY(doc);
        QCOMPARE(doc->control()->objectCount(), 2);
        // Reading an older version doesn't count as a change; the document becomes modified only
        // with the star below.
        QVERIFY(!doc->IsModified());
        doc->control()->createObject(ObjectKind::Star, 100, 100, 900, 900);
        QVERIFY(doc->IsModified());
        // The document has a name from being opened, so this saves in place without a file dialog.
        run.command(CPlanyxDoc::ID_FILE_SAVE);
        QVERIFY(!doc->IsModified());
        DrawingPage page;
        QVERIFY(PageFile::Read(run.path("oud.mdp"), page));
        // Two objects from the old file and the added star.
        QCOMPARE(page.count(), 3);
        QVERIFY(PageFixture::readFile(run.path("oud.mdp")).contains(QByteArray("\"version\":") +
                                                                       QByteArray::number(PageFile::kVersion)));
    }

    // Empty bytes mean that the file is not written at all, which gives the missing-file row.
    void unreadableFilesOpenNoWindow_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::newRow("broken page") << QByteArray("{\"format\":\"ovelt-drawing-page\", ") << "kapot.mdp";
        QTest::newRow("newer page") << QByteArray("{\"format\":\"ovelt-drawing-page\", \"version\":99}") << "nieuw.mdp";
        QTest::newRow("not a picture") << QByteArray("geen figuur") << "plan.bmp";
        QTest::newRow("missing") << QByteArray() << "weg.mdp";
    }

    void unreadableFilesOpenNoWindow()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        EditorRun run;
        QVERIFY(run.start());
        if (!bytes.isEmpty())
            QVERIFY(PageFixture::writeFile(run.path(name), bytes));
        platform::MessageBoxScript boxes;
        platform::FileDialogScript dialogs({run.path(name)});
        run.command(platform::CWinApp::ID_FILE_OPEN);
        QCOMPARE(boxes.shown().size(), 1);
        QVERIFY(boxes.shown().first().text.contains(name));
        // Retried for a while, because the failed document may go away only once events are
        // processed. The one that remains was there from the start.
        QTRY_COMPARE(run.documents().size(), 1);
        QCOMPARE(run.frame()->mdiArea()->subWindowList().size(), 1);
        // A failed open must not change the file it could not read.
        if (!bytes.isEmpty())
            QCOMPARE(PageFixture::readFile(run.path(name)), bytes);
    }

    void readOnlyFolderKeepsTheDrawingModified_data()
    {
        QTest::addColumn<bool>("ownFolder");
        QTest::newRow("folder without write access") << true;
        // /proc takes no new files from anyone, root included.
        QTest::newRow("read-only file system") << false;
    }

    void readOnlyFolderKeepsTheDrawingModified()
    {
        QFETCH(bool, ownFolder);
        // Permission bits don't stop root, so the save would succeed and the row would fail for
        // the wrong reason.
        if (ownFolder && geteuid() == 0)
            QSKIP("root writes into folders without write access");
        EditorRun run;
        QVERIFY(run.start());
        drawSomething(run.active());
        QString folder = QStringLiteral("/proc");
        if (ownFolder) {
            QVERIFY(QDir(run.dir.path()).mkdir("alleenlezen"));
            folder = run.path("alleenlezen");
            // Write access is taken away but execute is kept, so names inside the folder can still
            // be looked up and the exists check below gives a true answer.
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        platform::MessageBoxScript boxes;
        QVERIFY(!run.active()->DoSave(folder + "/plan.mdp"));
        QCOMPARE(boxes.shown().size(), 1);
        QVERIFY(boxes.shown().first().text.contains(QStringLiteral("plan.mdp")));
        QVERIFY(run.active()->IsModified());
        QVERIFY(run.active()->GetPathName().isEmpty());
        QVERIFY(!QFile::exists(folder + "/plan.mdp"));
        // Gives write access back, so that the folder isn't left locked behind the test.
        if (ownFolder)
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("page") << "plan.mdp";
        QTest::newRow("png") << "plan.png";
    }

    // Both formats must replace a file only after the new one is completely written. Writing
    // straight into it would have destroyed the old three bytes by the time the limit was hit.
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(QString, name);
        EditorRun run;
        QVERIFY(run.start());
        drawSomething(run.active());
        const QString path = run.path(name);
        QVERIFY(PageFixture::writeFile(path, "oud"));
        platform::MessageBoxScript boxes;
        {
            // Holds for this block only and is lifted before the results are checked. The drawing
            // needs more than 100 bytes in either format, so the write breaks off partway.
            PageFixture::FileSizeLimit limit(100);
            // Save As over the old file: the dialog confirmed it; the write fails.
            platform::FileDialogScript dialogs({path});
            run.command(CPlanyxDoc::ID_FILE_SAVE_AS);
        }
        QCOMPARE(boxes.shown().size(), 1);
        QVERIFY(boxes.shown().first().text.contains(name));
        QCOMPARE(PageFixture::readFile(path), QByteArray("oud"));
        QVERIFY(run.active()->IsModified());
        // The document had no name before Save As and must not take over the one that failed.
        QVERIFY(run.active()->GetPathName().isEmpty());
    }

    // Opening a GIF names the drawing after it with a .bmp suffix, because GIF can't be saved.
    // That name may belong to a file the user never opened, so the first save has to ask.
    void gifNameOverAnExistingBitmapAsks()
    {
        EditorRun run;
        QVERIFY(run.start());
        const QString gif = writeGif(run, "PLAN.GIF");
        const QString bmp = run.path("PLAN.bmp");
        QVERIFY(writePicture(bmp, Qt::red, "BMP"));
        // The red bitmap's bytes, to tell later whether it was left alone or replaced.
        const QByteArray old = PageFixture::readFile(bmp);
        {
            platform::FileDialogScript dialogs({gif});
            run.command(platform::CWinApp::ID_FILE_OPEN);
        }
        CPlanyxDoc* doc = run.active();
        QCOMPARE(doc->GetPathName(), bmp);
        {
            // No makes the save fail and leaves the file as it was.
            platform::MessageBoxScript boxes({platform::IDNO});
            QVERIFY(!doc->DoSave(doc->GetPathName()));
            QCOMPARE(boxes.shown().size(), 1);
            // The low four bits of a message box type hold its set of buttons; the mask removes
            // icon and other flags.
            QCOMPARE(boxes.shown().first().type & 0xF, unsigned(platform::MB_YESNO));
        }
        QCOMPARE(PageFixture::readFile(bmp), old);
        {
            platform::MessageBoxScript boxes({platform::IDYES});
            run.command(CPlanyxDoc::ID_FILE_SAVE);
            QCOMPARE(boxes.shown().size(), 1);
        }
        QCOMPARE(QImageReader(bmp).format(), QByteArray("bmp"));
        // The one-pixel size shows that the GIF's picture is now in the file.
        QCOMPARE(QImage(bmp).size(), QSize(1, 1));
        QVERIFY(PageFixture::readFile(bmp) != old);
        // Once written, the name is the drawing's own: no more asking.
        platform::MessageBoxScript boxes;
        QVERIFY(doc->DoSave(doc->GetPathName()));
        QCOMPARE(boxes.shown().size(), 0);
    }

    // This command replaces the whole drawing by the picture, which is why it offers to save
    // first. The answers Cancel and No are followed in turn on the same document.
    void insertPictureAsksToSaveFirst()
    {
        EditorRun run;
        QVERIFY(run.start());
        CPlanyxDoc* doc = run.active();
        drawSomething(doc);
        QVERIFY(doc->IsModified());
        const QString gif = writeGif(run, "PIC.GIF");
        {
            // Cancel: nothing asked further, nothing changed.
            platform::MessageBoxScript boxes({platform::IDCANCEL});
            platform::FileDialogScript dialogs({gif});
            run.command(CPlanyxDoc::ID_INSERT_PICTURE);
            QCOMPARE(boxes.shown().size(), 1);
            // The question comes before the file dialog, so Cancel ends the command with no file
            // asked for.
            QCOMPARE(dialogs.asked().size(), 0);
        }
        QCOMPARE(doc->control()->objectCount(), 1);
        QVERIFY(doc->IsModified());
        {
            platform::MessageBoxScript boxes({platform::IDNO});
            platform::FileDialogScript dialogs({gif});
            run.command(CPlanyxDoc::ID_INSERT_PICTURE);
            QCOMPARE(dialogs.asked().size(), 1);
        }
        // The page shrinks to the picture's size, and the count stays at 1 because the picture
        // took the rectangle's place. The kind check tells the two apart.
        QCOMPARE(doc->control()->pixelSize(), QSizeF(1, 1));
        QCOMPARE(doc->control()->objectCount(), 1);
        QCOMPARE(doc->control()->page().objects().front()->kind(), ObjectKind::Picture);
        // As with opening a GIF, the name gets a .bmp suffix, and the drawing counts as unmodified
        // under it.
        QCOMPARE(doc->GetPathName(), run.path("PIC.bmp"));
        QCOMPARE(run.app->recentFiles().first(), run.path("PIC.bmp"));
        QVERIFY(!doc->IsModified());
        // Yes saves first, through the save dialog of a drawing without a name.
        drawSomething(doc);
        {
            platform::MessageBoxScript boxes({platform::IDYES});
            platform::FileDialogScript dialogs({run.path("eerst.mdp"), QString()});
            run.command(CPlanyxDoc::ID_INSERT_PICTURE);
        }
        QVERIFY(QFile::exists(run.path("eerst.mdp")) || QFile::exists(run.path("PIC.bmp")));
    }

    // Merging a page and inserting a picture file add to the open drawing, so unlike the slot
    // above they must not change its name.
    void mergeAndInsertKeepThePath()
    {
        EditorRun run;
        QVERIFY(run.start());
        CPlanyxDoc* doc = run.active();
        drawSomething(doc);
        QVERIFY(doc->DoSave(run.path("a.mdp")));
        // Built and written without the editor, so the open document is not involved in making the
        // file.
        DrawingPage other;
        other.create(ObjectKind::Ellipse, {0, 0}, {100, 100});
        other.create(ObjectKind::Line, {0, 0}, {100, 100});
        QVERIFY(PageFile::Write(run.path("b.mdp"), other));
        QVERIFY(writePicture(run.path("c.png"), Qt::green, "PNG"));
        {
            platform::FileDialogScript dialogs({run.path("b.mdp")});
            run.command(CPlanyxDoc::ID_FILE_MERGE);
        }
        QCOMPARE(doc->control()->objectCount(), 2);
        QCOMPARE(doc->GetPathName(), run.path("a.mdp"));
        QVERIFY(doc->IsModified());
        {
            platform::FileDialogScript dialogs({run.path("c.png")});
            run.command(CPlanyxDoc::ID_INSERT_PICTURE_FILE);
            QVERIFY(dialogs.asked().first().filter.startsWith(QStringLiteral("All supported picture (*)")));
        }
        QCOMPARE(doc->control()->objectCount(), 3);
        // The inserted picture becomes the current object, whose kind is read here.
        QCOMPARE(*doc->control()->objectKind(), ObjectKind::Picture);
        QCOMPARE(doc->GetPathName(), run.path("a.mdp"));
        QCOMPARE(doc->GetTitle(), QStringLiteral("a.mdp"));
        // A file that is no picture: told, nothing added.
        QVERIFY(PageFixture::writeFile(run.path("d.png"), "geen"));
        platform::MessageBoxScript boxes;
        platform::FileDialogScript dialogs({run.path("d.png")});
        run.command(CPlanyxDoc::ID_INSERT_PICTURE_FILE);
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(doc->control()->objectCount(), 3);
    }

    void pictureFromTheWeb()
    {
        PictureServer server;
        EditorRun run;
        QVERIFY(run.start());
        CPlanyxDoc* doc = run.active();
        // Saved first, so that the document has a name and a recent-files entry that the download
        // could wrongly replace.
        QVERIFY(doc->DoSave(run.path("a.mdp")));
        const QStringList recent = run.app->recentFiles();
        QVERIFY(doc->InsertPictureFromUrl(server.url("plan.png")));
        QCOMPARE(doc->control()->objectCount(), 1);
        // Ten page units for each pixel of the 30 by 15 picture, placed at the page's origin.
        QCOMPARE(doc->control()->objectBounds(), QRectF(0, 0, 300, 150));
        QVERIFY(doc->IsModified());
        QCOMPARE(doc->GetPathName(), run.path("a.mdp"));
        QCOMPARE(doc->GetTitle(), QStringLiteral("a.mdp"));
        QCOMPARE(run.app->recentFiles(), recent);
    }

    // With asksServer set, the address is a path on PictureServer; otherwise it is complete and
    // must be turned down because of its scheme, before any request goes out. The last row gets a
    // body small enough to download whole that can't be decoded as a picture.
    void webRefusals_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("asksServer");
        QTest::newRow("file") << QUrl::fromLocalFile("/etc/passwd").toString() << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1/plan.png" << false;
        QTest::newRow("no scheme") << "127.0.0.1/plan.png" << false;
        QTest::newRow("oversized") << "groot" << true;
        QTest::newRow("not found") << "weg.png" << true;
        QTest::newRow("not a picture") << "stroom" << true;
    }

    void webRefusals()
    {
        QFETCH(QString, address);
        QFETCH(bool, asksServer);
        PictureServer server;
        EditorRun run;
        QVERIFY(run.start());
        CPlanyxDoc* doc = run.active();
        const QString url = asksServer ? server.url(address) : address;
        platform::MessageBoxScript boxes;
        QVERIFY(!doc->InsertPictureFromUrl(url));
        QCOMPARE(boxes.shown().size(), 1);
        // Exactly one request where the server is asked, so a failed download is not tried again.
        QCOMPARE(server.requests, asksServer ? 1 : 0);
        QCOMPARE(doc->control()->objectCount(), 0);
        QVERIFY(doc->GetPathName().isEmpty());
        QCOMPARE(doc->GetTitle(), QStringLiteral("Nieuwe installatie tekening"));
    }

    // Calls the download without the editor to set its limits: the fourth argument is the timeout
    // in milliseconds, the fifth the largest size in bytes.
    void downloadLimits()
    {
        PictureServer server;
        QByteArray data;
        QString error;
        // The stream sends 3000 bytes against a limit of 1000. The timeout is long enough that the
        // size has to be what stops it.
        QCOMPARE(PictureDownload::Fetch(QUrl(server.url("stroom")), data, error, 5000, 1000),
                 PictureDownload::Result::TooLarge);
        // What had arrived before the limit is thrown away, so a caller never gets half a file.
        QVERIFY(data.isEmpty());
        // The server takes this request but stays silent, so only the 200 milliseconds can end the
        // call.
        const auto silent = PictureDownload::Fetch(QUrl(server.url("stil")), data, error, 200);
        QVERIFY2(silent == PictureDownload::Result::TimedOut, qPrintable(QString::number(int(silent)) + error));
        QVERIFY(!error.isEmpty());
        // Uses the default limits, and the same data and error variables as the failed calls
        // before it.
        QCOMPARE(PictureDownload::Fetch(QUrl(server.url("plan.png")), data, error), PictureDownload::Result::Ok);
        QVERIFY(!QImage::fromData(data).isNull());
    }

    void webDialogCancelDoesNothing()
    {
        EditorRun run;
        QVERIFY(run.start());
        // Waits for any QDialog, since the address dialog's own class is not needed to reject it.
        NextDialog<QDialog> cancel([](QDialog& d) { d.reject(); });
        run.command(CPlanyxDoc::ID_INSERT_PICTURE_WEB);
        QCOMPARE(cancel.seen, 1);
        QCOMPARE(run.active()->control()->objectCount(), 0);
    }

    void printsToPdf()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        EditorRun run;
        QVERIFY(run.start());
        DrawingControl* control = run.active()->control();
        control->createObject(ObjectKind::Text, 500, 500, 6000, 1500);
        control->setText(QStringLiteral("Ketelhuis noord"));
        control->setProperty(ObjectProperty::FontSize, 24.0);
        QPrinter printer(QPrinter::HighResolution);
        // PDF output needs no printer on the machine and leaves a file that can be searched.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(run.path("plan.pdf"));
        auto* view = qobject_cast<CPlanyxView*>(run.active()->views().first());
        // Called on the view directly, so no print dialog comes up.
        QVERIFY(view->OnPrint(printer));
        QProcess pdftotext;
        // The "-" sends the text to standard output. Finding the words there means they were
        // printed as text, not as a picture of text.
        pdftotext.start("pdftotext", {run.path("plan.pdf"), "-"});
        QVERIFY(pdftotext.waitForFinished(20000));
        QVERIFY2(pdftotext.readAllStandardOutput().contains("Ketelhuis noord"), "no text in the print-out");
        // The preview draws the same page.
        NextDialog<QPrintPreviewDialog> preview([](QPrintPreviewDialog& d) { d.reject(); });
        // Rejecting the preview closes it, so the command can return; the count then shows that it
        // did open.
        run.command(CPlanyxView::ID_FILE_PRINT_PREVIEW);
        QCOMPARE(preview.seen, 1);
    }
};

QTEST_MAIN(TestDrawingFiles)
#include "tst_drawingfiles.moc"
