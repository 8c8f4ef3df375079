/*
 * Turns pages into JSON bytes and back and checks that nothing is lost, added or reordered on the
 * way. The tests start from the fixture's full page or its small pages of numbered objects,
 * sometimes edit the JSON, and compare the page that was read by its objects and by its bytes when
 * serialized again. That second serialization is the strictest check, since it also covers values
 * no test names. Others look at what must stay out of the file, such as live values, and at failed
 * saves, which must leave the old file as it was.
 */
#include "PageFixture.h"

#include "drawing/PageFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace PageFixture;

namespace {

// Keeps the order of the objects and does not go into groups, so comparing the result checks order
// and nesting as well as the ids.
QList<int> ids(const std::vector<std::unique_ptr<DrawingObject>>& objects)
{
    QList<int> list;
    for (const auto& object : objects)
        list.append(object->id());
    return list;
}

} // namespace

class TestPageFile : public QObject
{
    Q_OBJECT

private slots:
    void roundTripKeepsEverything()
    {
        const DrawingPage written = fullPage();
        const QByteArray bytes = PageFile::Serialize(written);
        DrawingPage read;
        QString error;
        QVERIFY2(PageFile::Parse(bytes, read, &error), qPrintable(error));

        QCOMPARE(read.logicalRect(), QRectF(10, 20, 8000, 4000));
        QCOMPARE(read.pixelSize(), QSizeF(800, 400));
        // Objects 21, 22 and 23 are missing here on purpose: they lie inside group 20, yet find()
        // reaches them below.
        QCOMPARE(ids(read.objects()), (QList<int>{10, 11, 12, 13, 14, 15, 16, 17, 20}));
        for (const auto& object : written.objects())
            QCOMPARE(read.find(object->id())->kind(), object->kind());

        const DrawingObject* text = read.find(10);
        QCOMPARE(text->tag(), sampleTag("Aanvoer"));
        QCOMPARE(text->text(), QStringLiteral("Aanvoer 21.5 \u00b0C"));
        QCOMPARE(text->rect(), QRectF(100, 100, 2000, 400));
        QCOMPARE(text->savedProperties(), written.find(10)->savedProperties());
        QCOMPARE(text->savedProperties().size(), std::size_t(19));
        QCOMPARE(text->property(ObjectProperty::FontName), QVariant("DejaVu Serif"));
        QCOMPARE(text->property(ObjectProperty::Rotation), QVariant(12.5));

        const QVector<NamedField>& fields = text->fields();
        QCOMPARE(fields.size(), 5);
        // Fields are compared with their type, so a small number must not come back as a larger
        // integer type. 2000000001 would turn into 2000000000 if it passed through a float, 0.1f
        // must return as the same float, and the last field has no value at all.
        QCOMPARE(fields[0], (NamedField{"Waarde", QStringLiteral("21.5")}));
        QCOMPARE(fields[1], (NamedField{"Klein", qint16(-12345)}));
        QCOMPARE(fields[2], (NamedField{"Groot", qint32(2000000001)}));
        QCOMPARE(fields[3], (NamedField{"Factor", 0.1f}));
        QCOMPARE(fields[4], (NamedField{"Leeg", std::monostate{}}));

        QCOMPARE(read.find(12)->points(), written.find(12)->points());
        QCOMPARE(read.find(17)->picture().pixelColor(1, 1), QColor(250, 0, 0));
        QCOMPARE(read.find(17)->picture().pixelColor(0, 0), QColor(10, 200, 30));

        const DrawingObject* outer = read.find(20);
        QCOMPARE(ids(outer->children()), (QList<int>{21, 22}));
        QCOMPARE(ids(read.find(22)->children()), QList<int>{23});
        QCOMPARE(read.find(23)->tag(), sampleTag("Pomp"));
        // Object 23 lies in group 22, which lies in group 20, so the search has to climb past its
        // direct parent.
        QCOMPARE(read.topLevelOf(23), outer);

        QCOMPARE(PageFile::Serialize(read), bytes);
    }

    // The tag's CR LF travels as it is; nothing else of the text changes either.
    void tagBytesSurvive()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Begin00012.mdp");
        QVERIFY(PageFile::Write(path, fullPage()));
        // In the raw string the backslashes are plain characters: the file must hold the CR LF
        // pairs as JSON escapes, not as line ends that a text conversion could change.
        QVERIFY(readFile(path).contains(R"("tag":"00:  V02.30.00\r\n01: 00\r\n02: 01)"));
        DrawingPage read;
        QVERIFY(PageFile::Read(path, read));
        const QString tag = read.find(10)->tag();
        QCOMPARE(tag.toUtf8(), sampleTag("Aanvoer").toUtf8());
        QCOMPARE(tag.count(QStringLiteral("\r\n")), 5);
    }

    // What a newer editor writes and this program does not know comes back unchanged.
    void unknownKeysAreWrittenBack()
    {
        QJsonObject root = QJsonDocument::fromJson(PageFile::Serialize(fullPage())).object();
        root["layers"] = QJsonArray{"achtergrond", "symbolen"};
        QJsonObject geometry = root["page"].toObject();
        geometry["background"] = "raster.png";
        // QJsonObject and QJsonArray hand out copies, so every changed level has to be put back
        // into its parent. Unknown keys are added at the root, in the page, in an object and in a
        // group's child.
        root["page"] = geometry;
        QJsonArray objects = root["objects"].toArray();
        QJsonObject first = objects[0].toObject();
        first["connector"] = QJsonObject{{"start", 2}, {"end", 3}};
        // Keys of other kinds mean nothing on a text object and stay as they are.
        first["points"] = QJsonArray{QJsonArray{1, 2}};
        first["picture"] = "iVBORw0KGgo=";
        objects[0] = first;
        // Index 8 is group 20, the ninth object at the top level after 10 to 17.
        QJsonObject group = objects[8].toObject();
        QJsonArray children = group["children"].toArray();
        QJsonObject child = children[0].toObject();
        child["link"] = 77;
        children[0] = child;
        group["children"] = children;
        objects[8] = group;
        root["objects"] = objects;
        const QByteArray newer = QJsonDocument(root).toJson(QJsonDocument::Indented);

        DrawingPage read;
        QVERIFY(PageFile::Parse(newer, read));
        QCOMPARE(PageFile::Serialize(read), newer);
        const QJsonObject back = QJsonDocument::fromJson(PageFile::Serialize(read)).object();
        QCOMPARE(back["layers"].toArray().size(), 2);
        QCOMPARE(back["page"].toObject()["background"].toString(), QStringLiteral("raster.png"));
        // This value, editorGrid and hotspot are not added above. They are already in the
        // fixture's page and must pass through as well.
        QCOMPARE(back["page"].toObject()["units"].toInt(), 3);
        QCOMPARE(back["editorGrid"].toInt(), 50);
        const QJsonObject object = back["objects"].toArray()[0].toObject();
        QCOMPARE(object["connector"].toObject()["end"].toInt(), 3);
        QCOMPARE(object["hotspot"].toObject()["y"].toInt(), 2);
        QCOMPARE(object["picture"].toString(), QStringLiteral("iVBORw0KGgo="));
        QCOMPARE(object["points"].toArray().size(), 1);
    }

    // Equal pages give equal bytes, whatever order their properties were set in.
    void equalPagesEqualBytes()
    {
        QCOMPARE(PageFile::Serialize(fullPage()), PageFile::Serialize(fullPage()));
        DrawingPage first;
        DrawingPage second;
        for (DrawingPage* page : {&first, &second}) {
            auto object = std::make_unique<DrawingObject>(10, ObjectKind::Rectangle);
            object->setRect({0, 0, 100, 100});
            if (page == &first) {
                object->setProperty(ObjectProperty::FillColor, QColor(Qt::red), Write::Saved);
                object->setProperty(ObjectProperty::LineWidth, 3, Write::Saved);
            } else {
                object->setProperty(ObjectProperty::LineWidth, 3, Write::Saved);
                object->setProperty(ObjectProperty::FillColor, QColor(Qt::red), Write::Saved);
            }
            page->add(std::move(object));
        }
        QCOMPARE(PageFile::Serialize(first), PageFile::Serialize(second));
    }

    void liveWritesAreNotWritten()
    {
        DrawingPage page = fullPage();
        const QByteArray before = PageFile::Serialize(page);
        DrawingObject* text = page.find(10);
        text->setText("live", Write::Live);
        text->setField("Waarde", QStringLiteral("22.0"), Write::Live);
        text->setProperty(ObjectProperty::TextColor, QColor(Qt::red), Write::Live);
        // Object 23 lies two groups deep, so live values must stay out of the children's JSON too,
        // and dropping them must reach down there.
        page.find(23)->setProperty(ObjectProperty::Visible, false, Write::Live);
        QVERIFY(page.hasLive());
        QCOMPARE(PageFile::Serialize(page), before);
        page.dropLive();
        QVERIFY(!page.hasLive());
        QCOMPARE(text->text(), QStringLiteral("Aanvoer 21.5 \u00b0C"));
    }

    void idsBelowTenOrTwiceGetFreeOnes()
    {
        DrawingPage read;
        QByteArray bytes = pageBytes(10, 3);
        // The ids go from 10, 11, 12 to 10, 3, 10. The first keeps its id, 3 is too low and gets
        // 11, and the second 10 gets 12. The tag checked below shows that the last object is still
        // the original third one.
        bytes.replace("\"id\":12", "\"id\":10");
        bytes.replace("\"id\":11", "\"id\":3");
        QVERIFY(PageFile::Parse(bytes, read));
        QCOMPARE(ids(read.objects()), (QList<int>{10, 11, 12}));
        QCOMPARE(read.find(12)->tag(), sampleTag("Object 12"));
    }

    void failedSaveKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Radgroep.mdp");
        const QByteArray old = pageBytes(10, 1);
        QVERIFY(writeFile(path, old));
        QString error;
        {
            // Leaves room for the old file and 16 bytes more, so the larger page fails while it is
            // being written. The braces end the limit before the save that has to succeed.
            FileSizeLimit limit(old.size() + 16);
            QVERIFY(!PageFile::Write(path, fullPage(), &error));
        }
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(path), old);
        // The failed save may leave no half-written file beside the old one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Radgroep.mdp"});
        QVERIFY(PageFile::Write(path, fullPage()));
        QCOMPARE(readFile(path), PageFile::Serialize(fullPage()));
    }

    void saveIntoMissingFolderFails()
    {
        QTemporaryDir dir;
        QString error;
        // The folder is not made on the way; the save has to fail with a message.
        QVERIFY(!PageFile::Write(dir.filePath("geen/Begin00001.mdp"), fullPage(), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPageFile)
#include "tst_pagefile.moc"
