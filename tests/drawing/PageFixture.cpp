/*
 * Builds drawing pages, tags and page files for the tests, and offers file helpers and a limit on
 * file size. An object is filled in while a unique_ptr still holds it, then moved into a page or a
 * group, after which the local pointer is empty. pageBytes runs such a page through
 * PageFile::Serialize, so tests get bytes in the program's own format. FileSizeLimit changes state
 * of the whole process, so it belongs in a scope around just the writes that are meant to fail.
 */
#include "PageFixture.h"

#include "drawing/PageFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <sys/resource.h>

namespace PageFixture {

QString sampleTag(const QString& name)
{
    return QStringLiteral("00:  V02.30.00\r\n01: 00\r\n02: 01\r\n04: %1\r\n06: ??ZO:??:01\r\n")
        .arg(name);
}

DrawingPage fullPage()
{
    DrawingPage page;
    page.setLogicalRect({10, 20, 8000, 4000});
    page.setPixelSize({800, 400});
    page.setExtra(QJsonObject{{"editorGrid", 50}});
    page.setPageExtra(QJsonObject{{"units", 3}});

    auto text = std::make_unique<DrawingObject>(10, ObjectKind::Text);
    text->setRect({100, 100, 2000, 400});
    text->setTag(sampleTag("Aanvoer"));
    text->setText(QStringLiteral("Aanvoer 21.5 \u00b0C"), Write::Saved);
    const std::pair<ObjectProperty, QVariant> properties[] = {
        {ObjectProperty::TextColor, QColor(1, 2, 3)},
        {ObjectProperty::TextLayout, kTextTwoLines},
        {ObjectProperty::Alignment, int(TextAlignment::Right)},
        {ObjectProperty::BackgroundOpaque, true},
        {ObjectProperty::BackgroundColor, QColor(200, 210, 220)},
        {ObjectProperty::LineColor, QColor(10, 20, 30)},
        {ObjectProperty::LineStyle, 3},
        {ObjectProperty::LineWidth, 4},
        {ObjectProperty::FillStyle, 7},
        {ObjectProperty::FillColor, QColor(40, 50, 60)},
        {ObjectProperty::Visible, false},
        {ObjectProperty::MousePointer, int(MousePointer::Hand)},
        {ObjectProperty::Rotation, 12.5},
        {ObjectProperty::Bold, true},
        {ObjectProperty::Italic, true},
        {ObjectProperty::Strikethrough, true},
        {ObjectProperty::Underline, true},
        {ObjectProperty::FontSize, 14.5},
        {ObjectProperty::FontName, QStringLiteral("DejaVu Serif")},
    };
    for (const auto& [property, value] : properties)
        text->setProperty(property, value, Write::Saved);
    // The values strain their types: 2000000001 does not fit in 16 bits, 0.1f has no exact binary
    // form, and monostate is a field with a name but no value.
    text->setSavedFields({{"Waarde", QStringLiteral("21.5")},
                          {"Klein", qint16(-12345)},
                          {"Groot", qint32(2000000001)},
                          {"Factor", 0.1f},
                          {"Leeg", std::monostate{}}});
    text->setExtra(QJsonObject{{"hotspot", QJsonObject{{"x", 1}, {"y", 2}}}});
    page.add(std::move(text));

    auto line = std::make_unique<DrawingObject>(11, ObjectKind::Line);
    line->setPoints({{100, 1000}, {3000, 1200}});
    page.add(std::move(line));
    auto polyline = std::make_unique<DrawingObject>(12, ObjectKind::Polyline);
    polyline->setPoints({{100, 1500}, {500, 1800}, {900, 1500}});
    page.add(std::move(polyline));
    auto polygon = std::make_unique<DrawingObject>(13, ObjectKind::Polygon);
    polygon->setPoints({{1000, 1500}, {1500, 1900}, {1200, 2100}});
    page.add(std::move(polygon));
    // The left edge comes from the id: 14 gives 2000 + 1400 = 3400 and 15 gives 3500, so
    // neighbours 300 wide overlap by 200.
    for (auto [id, kind] :
         {std::pair{14, ObjectKind::Rectangle}, std::pair{15, ObjectKind::RoundRectangle},
          std::pair{16, ObjectKind::Ellipse}}) {
        auto shape = std::make_unique<DrawingObject>(id, kind);
        shape->setRect({2000.0 + id * 100, 2500, 300, 300});
        page.add(std::move(shape));
    }
    auto picture = std::make_unique<DrawingObject>(17, ObjectKind::Picture);
    picture->setRect({5000, 100, 400, 300});
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30));
    // One odd pixel shows up a shift or a left-right mirroring that a plain fill would hide.
    image.setPixelColor(1, 1, QColor(250, 0, 0));
    picture->setPicture(image);
    page.add(std::move(picture));

    // The inner group is finished first, since adding it to the outer one hands over its
    // ownership.
    auto inner = std::make_unique<DrawingObject>(22, ObjectKind::Group);
    auto ellipse = std::make_unique<DrawingObject>(23, ObjectKind::Ellipse);
    ellipse->setRect({6000, 3000, 200, 200});
    ellipse->setTag(sampleTag("Pomp"));
    inner->addChild(std::move(ellipse));
    auto outer = std::make_unique<DrawingObject>(20, ObjectKind::Group);
    auto member = std::make_unique<DrawingObject>(21, ObjectKind::Rectangle);
    member->setRect({5500, 2800, 900, 600});
    outer->addChild(std::move(member));
    outer->addChild(std::move(inner));
    outer->setTag(sampleTag("Groep"));
    page.add(std::move(outer));
    return page;
}

QByteArray pageBytes(int first, int count)
{
    DrawingPage page;
    for (int i = 0; i < count; ++i) {
        auto object = std::make_unique<DrawingObject>(first + i, ObjectKind::Rectangle);
        // Steps of 500 with a width of 400 leave gaps of 100, so three objects span 100 to 1500.
        object->setRect({100.0 + 500 * i, 100, 400, 400});
        object->setTag(sampleTag(QStringLiteral("Object %1").arg(first + i)));
        page.add(std::move(object));
    }
    return PageFile::Serialize(page);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // WriteOnly empties an existing file first; a short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened and an empty file give the same result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

FileSizeLimit::FileSizeLimit(long limit)
{
    rlimit current{};
    getrlimit(RLIMIT_FSIZE, &current);
    m_soft = long(current.rlim_cur);
    m_hard = long(current.rlim_max);
    // Writing past the limit raises SIGXFSZ, which by default ends the process; once ignored, the
    // write returns an error instead. The signal stays ignored after the destructor.
    std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit stays as it was, because a process without privileges can raise its soft
    // limit again no further than that.
    rlimit wanted{rlim_t(limit), current.rlim_max};
    setrlimit(RLIMIT_FSIZE, &wanted);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit restored{rlim_t(m_soft), rlim_t(m_hard)};
    setrlimit(RLIMIT_FSIZE, &restored);
}

} // namespace PageFixture
