// What no page file, save, export or print may do to the drawing control: numbers it cannot
// use, ids at the end of the int range, pages too large to read back, pictures past the
// memory limit and pictures made of the page past theirs.
#include "PageFixture.h"
#include "drawing/DrawingControl.h"
#include "drawing/DrawingLimits.h"
#include "drawing/PageFile.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <functional>
#include <limits>

using namespace PageFixture;

namespace {

using Edit = std::function<void(QJsonObject& root)>;

// Changes the page's first object.
void editFirst(QJsonObject& root, const std::function<void(QJsonObject&)>& edit)
{
    // JSON values are copies: the object is taken out, changed and put back into the array, and
    // the array into the root. Without both steps the edit would be lost.
    QJsonArray objects = root.value("objects").toArray();
    QJsonObject object = objects.first().toObject();
    edit(object);
    objects[0] = object;
    root["objects"] = objects;
}

// A page of two plain objects with one edit made to its JSON.
QByteArray editedPage(const Edit& edit)
{
    // The page holds objects 10 and 11, so an edit of the first object shows up in messages as
    // "object 10".
    QJsonObject root = QJsonDocument::fromJson(pageBytes(10, 2)).object();
    edit(root);
    return QJsonDocument(root).toJson();
}

// Gives an edit that runs later. It keeps only the pointer to the key, so the key must outlive it,
// as the string literals passed here do.
Edit pageValue(const char* key, double value)
{
    return [=](QJsonObject& root) {
        QJsonObject page = root.value("page").toObject();
        page[key] = value;
        root["page"] = page;
    };
}

Edit objectValue(const char* key, const QJsonValue& value)
{
    // The outer function keeps its own copy of the value. The inner one may refer to it because
    // editFirst calls it before returning.
    return [=](QJsonObject& root) { editFirst(root, [&](QJsonObject& object) { object[key] = value; }); };
}

// A polyline of the first object's place, with one point far out.
Edit farPoint(double x)
{
    return [=](QJsonObject& root) {
        editFirst(root, [&](QJsonObject& object) {
            object["kind"] = int(ObjectKind::Polyline);
            // A polyline has its place in its points, so the rectangle goes and two points take
            // over. Only the x of the second is out of the ordinary, which ties the refusal to
            // that number.
            object.remove("rect");
            object["points"] = QJsonArray{QJsonArray{0, 0}, QJsonArray{x, 10}};
        });
    };
}

// Computes the checksum that PNG stores after each chunk, bit by bit and without a table; it is
// used only on a few bytes.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        // The cast matters where char is signed: a byte of 0x80 or more would be extended to 32
        // bits and would disturb the upper part of the checksum.
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header says it is width x height pixels: small as a file, large once decoded.
QByteArray pngClaiming(int width, int height)
{
    // Starts from a valid picture of one pixel and changes only its header. The pixel data still
    // belong to that one pixel, so the file states a large size but cannot be decoded to it.
    QImage small(1, 1, QImage::Format_ARGB32);
    small.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    // Signature (8), chunk length (4), "IHDR", width, height, ..., CRC over type and data.
    qToBigEndian<quint32>(quint32(width), png.data() + 16);
    qToBigEndian<quint32>(quint32(height), png.data() + 20);
    // The checksum covers the chunk type (4 bytes) and the header data (13), 17 bytes from offset
    // 12, and so stands at 12 + 17 = 29. It is computed after both sizes are set; with the old one
    // a decoder would reject the header before its size counted.
    qToBigEndian<quint32>(crc32(png.mid(12, 17)), png.data() + 29);
    return png;
}

QJsonObject pictureObject(int id, const QByteArray& picture)
{
    return QJsonObject{{"id", id},
                       {"kind", int(ObjectKind::Picture)},
                       {"rect", QJsonArray{0, 0, 100, 100}},
                       {"picture", QString::fromLatin1(picture.toBase64())}};
}

// The control holds the page of objects 10 and 11, unmodified.
void checkUntouched(const DrawingControl& control)
{
    // A check that fails here leaves only this helper: the failure is recorded, but the calling
    // test goes on.
    QCOMPARE(control.objectCount(), 2);
    QVERIFY(control.page().find(10));
    QVERIFY(control.page().find(11));
}

} // namespace

class TestPageLimits : public QObject
{
    Q_OBJECT

private slots:
    void numbersOutOfRangeAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Converted to double before adding 1, since the sum does not fit an int. A double holds
        // 2147483648 exactly, so the message can show it in full.
        const double int32Past = double(std::numeric_limits<int>::max()) + 1;
        QTest::newRow("font size") << editedPage(objectValue("fontSize", 1e300)) << "object 10: fontSize buiten bereik";
        QTest::newRow("arc start") << editedPage(objectValue("arcStart", 1e308)) << "object 10: arcStart buiten bereik";
        QTest::newRow("arc sweep") << editedPage(objectValue("arcSweep", -1e308)) << "object 10: arcSweep buiten bereik";
        QTest::newRow("line width") << editedPage(objectValue("lineWidth", 1e9)) << "object 10: lineWidth buiten bereik";
        // The size of the number is fine here; the property takes whole numbers, and 1.5 must not
        // be cut to 1 without notice.
        QTest::newRow("whole number with a fraction") << editedPage(objectValue("fillStyle", 1.5))
                                                      << "object 10: fillStyle buiten bereik";
        // 2e9 still fits an int, so the property's own range has to refuse it, not the limit of
        // the type.
        QTest::newRow("resolution") << editedPage(objectValue("resolution", 2e9)) << "object 10: resolution buiten bereik";
        QTest::newRow("pixel width") << editedPage(pageValue("pixelWidth", 1e300)) << "pixelWidth van de tekening ligt buiten bereik";
        QTest::newRow("pixel height") << editedPage(pageValue("pixelHeight", 1e300))
                                      << "pixelHeight van de tekening ligt buiten bereik";
        QTest::newRow("logical width") << editedPage(pageValue("width", 1e300)) << "width van de tekening ligt buiten bereik";
        QTest::newRow("left") << editedPage(pageValue("left", -1e300)) << "left van de tekening ligt buiten bereik";
        QTest::newRow("marker size") << editedPage(pageValue("markerSize", 1e300)) << "de tekening heeft een ongeldige markerSize";
        QTest::newRow("id past the int range") << editedPage(objectValue("id", int32Past))
                                               << "een object-id buiten bereik (2147483648)";
        QTest::newRow("negative id") << editedPage(objectValue("id", -5)) << "een object-id buiten bereik (-5)";
        // The four numbers are left, top, right and bottom, not a width and height, as the bounds
        // in the test of coordinates at the limit show.
        QTest::newRow("rectangle") << editedPage(objectValue("rect", QJsonArray{0, 0, 1e300, 10}))
                                   << "object 10: de rechthoek ligt buiten bereik";
        QTest::newRow("point") << editedPage(farPoint(1e300)) << "object 10: een punt buiten bereik";
        // Coordinates reach 1e9 either way; one unit past it is refused.
        QTest::newRow("rectangle one past the limit")
            << editedPage(objectValue("rect", QJsonArray{0, 0, 1000000001, 10})) << "object 10: de rechthoek ligt buiten bereik";
        QTest::newRow("rectangle one past the negative limit")
            << editedPage(objectValue("rect", QJsonArray{-1000000001, 0, 10, 10})) << "object 10: de rechthoek ligt buiten bereik";
        QTest::newRow("point one past the limit") << editedPage(farPoint(-1000000001)) << "object 10: een punt buiten bereik";
        QTest::newRow("int32 field")
            << editedPage(objectValue("fields", QJsonArray{QJsonObject{{"name", "Waarde"}, {"type", "int32"}, {"value", 1e12}}}))
            << "object 10: ongeldig benoemd veld";
        // 1e300 is a valid double but far past what a float can hold, about 3.4e38. It would
        // become infinity if it were simply converted.
        QTest::newRow("float field")
            << editedPage(objectValue("fields", QJsonArray{QJsonObject{{"name", "Waarde"}, {"type", "float"}, {"value", 1e300}}}))
            << "object 10: ongeldig benoemd veld";
        // All the other values of this connector are ordinary, so the width is what gets it
        // refused.
        QTest::newRow("connector width")
            << editedPage(objectValue("connectors", QJsonArray{QJsonObject{{"index", 0},
                                                                           {"shape", 5},
                                                                           {"width", 1e300},
                                                                           {"length", 1},
                                                                           {"flags", 0},
                                                                           {"color", "#000000"}}}))
            << "object 10: ongeldige connectors";
    }

    // Loads a good page first and then the bad one in both modes, so each refusal is tested
    // against a page that could be damaged by it.
    void numbersOutOfRangeAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString good = dir.filePath("goed.mdp");
        const QString bad = dir.filePath("slecht.mdp");
        QVERIFY(writeFile(good, pageBytes(10, 2)));
        QVERIFY(writeFile(bad, bytes));
        DrawingControl control;
        control.resize(400, 300);
        control.show();
        QVERIFY(control.load(good));
        for (LoadMode mode : {LoadMode::Replace, LoadMode::Merge}) {
            // Declared inside the loop so that the message of the first mode cannot pass for that
            // of the second.
            QString error;
            QVERIFY(!control.load(bad, mode, &error));
            QCOMPARE(error, message);
            checkUntouched(control);
        }
        // The page shown is still drawn and exported.
        QVERIFY(!control.viewport()->grab().isNull());
        // Drawing and exporting afterwards would show harm that the object count does not, such as
        // a page size taken over from the refused file.
        QVERIFY(control.exportPicture(dir.filePath("goed.png"), PictureFormat::Png));
    }

    // The largest coordinates either way are read, kept and written back as they were.
    void coordinatesAtTheLimitAreRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("grens.mdp");
        QVERIFY(writeFile(path, editedPage([](QJsonObject& root) {
            objectValue("rect", QJsonArray{-1e9, -1e9, 1e9, 1e9})(root);
            // Read after the rectangle is set, because that edit puts a new array into the root.
            // An array taken earlier would overwrite it when it is put back below.
            QJsonArray objects = root.value("objects").toArray();
            QJsonObject line = objects[1].toObject();
            line["kind"] = int(ObjectKind::Polyline);
            line.remove("rect");
            line["points"] = QJsonArray{QJsonArray{-1e9, 1e9}, QJsonArray{1e9, -1e9}};
            objects[1] = line;
            root["objects"] = objects;
        })));
        DrawingControl control;
        QString error;
        QVERIFY2(control.load(path, LoadMode::Replace, &error), qPrintable(error));
        // The corners are 2e9 apart: each coordinate is within the limit, though the width is not,
        // and that must be accepted.
        QCOMPARE(control.page().find(10)->bounds(), QRectF(QPointF(-1e9, -1e9), QPointF(1e9, 1e9)));
        QCOMPARE(control.page().find(11)->points(), (QVector<QPointF>{{-1e9, 1e9}, {1e9, -1e9}}));
        const QString again = dir.filePath("weer.mdp");
        QVERIFY2(control.save(again, &error), qPrintable(error));
        DrawingPage read;
        QVERIFY2(PageFile::Read(again, read, &error), qPrintable(error));
        // Compares the page read back with the one in the control, so a coordinate that changes in
        // writing or reading is found even in its last digit.
        QCOMPARE(PageFile::Serialize(read), PageFile::Serialize(control.page()));
    }

    // A page with a place past 1e9 (made by hand: the control keeps its edits inside) is not
    // written, and the file that was there stays.
    void placesPastTheLimitAreNotSaved_data()
    {
        QTest::addColumn<bool>("points");
        QTest::addColumn<bool>("inGroup");
        QTest::newRow("rectangle") << false << false;
        QTest::newRow("point") << true << false;
        QTest::newRow("rectangle in a group") << false << true;
    }

    void placesPastTheLimitAreNotSaved()
    {
        QFETCH(bool, points);
        QFETCH(bool, inGroup);
        QTemporaryDir dir;
        const QString path = dir.filePath("oud.mdp");
        const QByteArray old = pageBytes(10, 2);
        QVERIFY(writeFile(path, old));
        DrawingPage page;
        // Made directly on a page, since the control would not let an edit go this far. The
        // coordinate 1000000001 is one past the limit.
        const int id = page.create(points ? ObjectKind::Polyline : ObjectKind::Rectangle, {0, 0}, {1000000001, 10});
        // The second object is well inside the limit. The message must name the inner object and
        // not the group, so the check before writing has to go into groups.
        if (inGroup)
            page.group({id, page.create(ObjectKind::Ellipse, {0, 0}, {10, 10})});
        QString error;
        QVERIFY(!PageFile::Write(path, page, &error));
        QCOMPARE(error, QStringLiteral("object %1 ligt buiten het bereik van -1.000.000.000 tot 1.000.000.000; "
                                       "de tekening is niet bewaard").arg(id));
        QCOMPARE(readFile(path), old);
    }

    void idsAtTheIntLimitTakeNewObjects()
    {
        constexpr int last = std::numeric_limits<int>::max();
        QTemporaryDir dir;
        const QString path = dir.filePath("grens.mdp");
        // The first object gets the highest int as its id and the second keeps 11. The next id can
        // therefore not be the highest plus one, which would overflow; a free one has to be found
        // lower down.
        QVERIFY(writeFile(path, editedPage(objectValue("id", last))));
        DrawingControl control;
        QString error;
        QVERIFY2(control.load(path, LoadMode::Replace, &error), qPrintable(error));
        QVERIFY(control.page().find(last));
        QSet<int> ids{last, 11};
        for (int i = 0; i < 3; ++i) {
            const int id = control.createObject(ObjectKind::Rectangle, 0, 0, 100, 100);
            // Catches an id that wrapped round to a negative number, as well as one below the
            // first allowed.
            QVERIFY(id >= kFirstObjectId);
            QVERIFY2(!ids.contains(id), qPrintable(QString::number(id)));
            ids.insert(id);
        }
        // Merging the same page again renumbers its clashing ids the same way.
        QVERIFY(control.load(path, LoadMode::Merge, &error));
        QCOMPARE(control.objectCount(), 6);
        QVERIFY(control.save(dir.filePath("terug.mdp"), &error));
        DrawingPage read;
        QVERIFY2(PageFile::Read(dir.filePath("terug.mdp"), read, &error), qPrintable(error));
    }

    void saveThatTheReaderWouldRefuseIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("groot.mdp");
        const QByteArray old = pageBytes(10, 2);
        QVERIFY(writeFile(path, old));
        DrawingControl control;
        QVERIFY(control.load(path));
        QImage dot(1, 1, QImage::Format_RGB32);
        dot.fill(Qt::blue);
        // Kept bytes go out as they are: three fourths of the limit of them fill it in base 64.
        QVERIFY(control.addPicture(dot, QByteArray(PageFile::kMaxBytes * 3 / 4 + 1024, 'x')));
        QString error;
        QVERIFY(!control.save(path, &error));
        QCOMPARE(error, QStringLiteral("de tekening is groter dan 64 MB (64 MB); ze is niet bewaard"));
        QCOMPARE(readFile(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"groot.mdp"});
        // Nothing was stored, so the page must still count as changed, or the work could be lost
        // on closing.
        QVERIFY(control.isModified());
    }

    void picturesPastTheMemoryLimitAreRefused_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<bool>("background");
        QTest::addColumn<bool>("refused");
        // 8000 x 8000 pixels take 244 MB each.
        QTest::newRow("two") << 2 << false << false;
        QTest::newRow("three") << 3 << false << true;
        QTest::newRow("twelve") << 12 << false << true;
        QTest::newRow("two and a background") << 2 << true << true;
    }

    void picturesPastTheMemoryLimitAreRefused()
    {
        QFETCH(int, pictures);
        QFETCH(bool, background);
        QFETCH(bool, refused);
        const QByteArray large = pngClaiming(8000, 8000);
        QJsonObject root = QJsonDocument::fromJson(pageBytes(10, 2)).object();
        QJsonArray objects = root.value("objects").toArray();
        // Ids start at 20, clear of objects 10 and 11, so none is renumbered and the first picture
        // found broken is object 20.
        for (int i = 0; i < pictures; ++i)
            objects.append(pictureObject(20 + i, large));
        root["objects"] = objects;
        if (background) {
            QJsonObject page = root.value("page").toObject();
            page["backgroundPicture"] = QString::fromLatin1(large.toBase64());
            root["page"] = page;
        }
        DrawingPage page;
        QString error;
        // Parsing fails in every row, as the pictures cannot be decoded. Only the message tells
        // whether the memory limit stopped it first.
        QVERIFY(!PageFile::Parse(QJsonDocument(root).toJson(), page, &error));
        // Under the limit the pictures are decoded (and found broken); past it they never are.
        QCOMPARE(error, refused ? QStringLiteral("de figuren van de tekening zouden meer dan 512 MB geheugen innemen")
                                : QStringLiteral("object 20: onleesbare figuur"));
    }

    void picturesKeepTheBytesTheyCameIn()
    {
        QTemporaryDir dir;
        QImage photo(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            // The channels reach at most 63 * 4 = 252 and 47 * 5 = 235, so none overflows. The
            // varied colours make a JPEG that would be unlikely to come out the same if it were
            // decoded and encoded again.
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
        }
        const QString jpeg = dir.filePath("foto.jpg");
        QVERIFY(photo.save(jpeg, "JPG", 80));
        DrawingControl control;
        QVERIFY(control.load(jpeg, LoadMode::Picture));
        const QString path = dir.filePath("foto.mdp");
        QVERIFY(control.save(path));
        const QJsonObject root = QJsonDocument::fromJson(readFile(path)).object();
        const QJsonObject picture = root.value("objects").toArray().first().toObject();
        // The page must hold the JPEG file byte for byte. Encoding the decoded image anew would
        // lose quality with each save or make the file larger.
        QCOMPARE(QByteArray::fromBase64(picture.value("picture").toString().toLatin1()), readFile(jpeg));
        // Read and saved again, the same bytes.
        DrawingControl again;
        QVERIFY(again.load(path));
        QVERIFY(again.save(dir.filePath("weer.mdp")));
        QCOMPARE(readFile(dir.filePath("weer.mdp")), readFile(path));
        // The kept bytes alone are not enough: the picture must also have been decoded to its full
        // size on reading.
        QCOMPARE(again.page().objects().front()->picture().size(), QSize(64, 48));
    }

    void picturesOfThePagePastTheLimitAreRefused_data()
    {
        QTest::addColumn<QSizeF>("pagePixels");
        QTest::addColumn<QSize>("exportSize");
        QTest::addColumn<QString>("message");
        // An empty export size means the page's own pixel size. At 4 bytes a pixel, 20000 x 20000
        // takes about 1526 MB.
        QTest::newRow("page of 20000 x 20000") << QSizeF(20000, 20000) << QSize()
                                               << "een afbeelding van 20000 x 20000 pixels zou meer dan 256 MB geheugen innemen";
        // The page itself is small, so the limit has to look at the size asked for. The 6.4
        // billion bytes are more than 32 bits can count, so the sum must not be done in an int.
        QTest::newRow("export size 40000 x 40000") << QSizeF(1000, 590) << QSize(40000, 40000)
                                                   << "een afbeelding van 40000 x 40000 pixels zou meer dan 256 MB geheugen innemen";
        QTest::newRow("within") << QSizeF(4000, 4000) << QSize() << QString();
    }

    void picturesOfThePagePastTheLimitAreRefused()
    {
        QFETCH(QSizeF, pagePixels);
        QFETCH(QSize, exportSize);
        QFETCH(QString, message);
        QTemporaryDir dir;
        DrawingControl control;
        control.setPixelSize(pagePixels);
        // Setting a large page size is allowed; only making a picture of it is refused.
        QCOMPARE(control.pixelSize(), pagePixels);
        ExportSettings settings = control.exportSettings();
        settings.size = exportSize;
        control.setExportSettings(settings);
        const QString path = dir.filePath("plaatje.bmp");
        QString error;
        QCOMPARE(control.exportPicture(path, PictureFormat::Bmp, &error), message.isEmpty());
        QCOMPARE(error, message);
        // A refused export may not leave an empty or partial file behind.
        QCOMPARE(QFile::exists(path), message.isEmpty());
    }

    void printsPastTheLimitAreRefused()
    {
        DrawingControl control;
        control.setPixelSize(QSizeF(20000, 20000));
        // A device of 600 dots an inch: the page goes to it as a drawing, whatever its resolution.
        QImage device(10, 10, QImage::Format_RGB32);
        // The image wants dots per metre: 600 an inch is 600 / 0.0254, rounded to 23622.
        device.setDotsPerMeterX(qRound(600 / 0.0254));
        device.setDotsPerMeterY(qRound(600 / 0.0254));
        QString error;
        QVERIFY(!control.printAtScreenSize(device, &error));
        QCOMPARE(error, QStringLiteral("een afbeelding van 20000 x 20000 pixels zou meer dan 256 MB geheugen innemen"));
        // 8000 x 8000 pixels take 244 MB, just under the limit of 256, so this print goes through.
        // The size of the page decides, as the device is the same 10 x 10 image in both cases.
        control.setPixelSize(QSizeF(8000, 8000));
        QVERIFY(control.printAtScreenSize(device, &error));
    }
};

QTEST_MAIN(TestPageLimits)
#include "tst_pagelimits.moc"
