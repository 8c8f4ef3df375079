/*
 * Turns a drawing page into compact JSON and back, and refuses input that does not fit the ranges
 * and limits checked here. Parse builds the settings and the tree of objects apart from the
 * caller's page, while one Reading gathers the pictures of both and adds up their decoded size.
 * The pictures are decoded once everything else has been accepted, and only then is the page
 * cleared and filled, so a refused file leaves it as it was. Serialize runs the other way,
 * starting from the unknown keys kept while reading and laying the known ones over them. Write
 * first checks places and size against the reader's limits.
 */
#include "drawing/PageFile.h"

#include "drawing/DrawingLimits.h"
#include "drawing/FileWriter.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <array>
#include <cfloat>
#include <functional>
#include <cmath>
#include <limits>

namespace {

// 64 bits wide, so that products with the megabyte limits are computed in 64 bits too.
constexpr qint64 kMegabyte = 1024 * 1024;

// A number of the file within the range, whole when asked.
bool numberIn(const QJsonValue& json, double lowest, double highest, bool whole = false)
{
    // A missing key comes in as an undefined value and fails here as well, so callers need no
    // separate contains() test for a number that must be there.
    if (!json.isDouble())
        return false;
    // The value is compared as a double before any caller narrows it, so 40000 for a 16-bit field
    // is refused and does not wrap. With whole set, 3.0 passes and 3.5 does not.
    const double value = json.toDouble();
    return std::isfinite(value) && value >= lowest && value <= highest && (!whole || value == std::trunc(value));
}

bool coordinate(const QJsonValue& json)
{
    return numberIn(json, -DrawingLimits::kMaxCoordinate, DrawingLimits::kMaxCoordinate);
}

// A picture of the page file waiting to be decoded: its bytes, where it goes, and what to say
// when it cannot be read.
struct PendingPicture
{
    // The bytes as they stand in the file after base64 decoding. They are needed twice, for the
    // header and later for the pixels, and are then handed to store along with the image.
    QByteArray data;
    std::function<void(const QImage&, const QByteArray&)> store;
    QString unreadable;
};

// What reading one page gathers: its pictures, decoded only once all their sizes are known to
// fit in memory together.
struct Reading
{
    // The sum of width * height * 4 over the pictures accepted so far, background, patterns and
    // figures together. It is the size after decoding, not the size in the file.
    qint64 pictureBytes = 0;
    std::vector<PendingPicture> pictures;
};

QString tooMuchMemoryText()
{
    return QStringLiteral("de figuren van de tekening zouden meer dan %1 MB geheugen innemen")
        .arg(DrawingLimits::kMaxPagePicturesMb);
}

// A picture of the page file: the bytes of any format Qt reads, told by their content. Its size
// is read from its header and counted against the page's limit; empty, or why the page is refused.
QString readPicture(const QJsonValue& json, PendingPicture picture, Reading& reading)
{
    // The picture arrives by value with its data still empty. Only its text for an unreadable
    // picture is used when the reading stops here.
    if (!json.isString())
        return picture.unreadable;
    // fromBase64 skips characters that are not base64 instead of failing, so damaged text is
    // noticed only when no valid size can be read from the result.
    picture.data = QByteArray::fromBase64(json.toString().toLatin1());
    QBuffer buffer(&picture.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // No pixels have been decoded yet. A format whose size Qt cannot tell without decoding is
    // refused here too, because it could not be counted against the limit.
    if (!size.isValid())
        return picture.unreadable;
    // Four bytes for each pixel: a picture of 1000 by 500 adds 2,000,000 bytes, however small its
    // compressed data is. The sum runs over the whole page, so many modest pictures can reach the
    // limit as one large one does.
    reading.pictureBytes += qint64(size.width()) * size.height() * 4;
    if (reading.pictureBytes > DrawingLimits::kMaxPagePicturesMb * kMegabyte)
        return tooMuchMemoryText();
    reading.pictures.push_back(std::move(picture));
    return {};
}

// Decodes the pictures gathered; empty, or why the page is refused.
QString decodePictures(Reading& reading)
{
    // Runs in the order of gathering, the page background first. A failure halfway leaves earlier
    // pictures stored, which does no harm because they went into objects and settings that Parse
    // then throws away.
    for (PendingPicture& picture : reading.pictures) {
        QBuffer buffer(&picture.data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        // A valid header does not promise valid pixels; a file cut off after its header can get
        // this far and is refused here.
        if (image.isNull())
            return picture.unreadable;
        picture.store(image, picture.data);
    }
    return {};
}

// Ties a property to its key in the file. The same table serves both directions: objectToJson
// looks up by property, objectFromJson by key.
struct PropertyKey
{
    ObjectProperty property;
    const char* key;
};

// The keys are part of the file format. After renaming one, the value in existing files would be
// taken for an unknown key and merely kept in extra. A property without a row here is not written
// at all. The size must match the number of rows, since a surplus row would hold a null key.
constexpr std::array<PropertyKey, 40> kPropertyKeys{{
    {ObjectProperty::TextColor, "textColor"},
    {ObjectProperty::TextLayout, "textLayout"},
    {ObjectProperty::Alignment, "alignment"},
    {ObjectProperty::BackgroundOpaque, "backgroundOpaque"},
    {ObjectProperty::BackgroundColor, "backgroundColor"},
    {ObjectProperty::LineColor, "lineColor"},
    {ObjectProperty::LineStyle, "lineStyle"},
    {ObjectProperty::LineWidth, "lineWidth"},
    {ObjectProperty::FillStyle, "fillStyle"},
    {ObjectProperty::FillColor, "fillColor"},
    {ObjectProperty::Visible, "visible"},
    {ObjectProperty::MousePointer, "mousePointer"},
    {ObjectProperty::Rotation, "rotation"},
    {ObjectProperty::Bold, "bold"},
    {ObjectProperty::Italic, "italic"},
    {ObjectProperty::Strikethrough, "strikethrough"},
    {ObjectProperty::Underline, "underline"},
    {ObjectProperty::FontSize, "fontSize"},
    {ObjectProperty::FontName, "fontName"},
    {ObjectProperty::DrawMode, "drawMode"},
    {ObjectProperty::ShadowStyle, "shadowStyle"},
    {ObjectProperty::ShadowOffsetX, "shadowX"},
    {ObjectProperty::ShadowOffsetY, "shadowY"},
    {ObjectProperty::ShadowColor, "shadowColor"},
    {ObjectProperty::HotSpotFlags, "hotSpotFlags"},
    {ObjectProperty::Url, "url"},
    {ObjectProperty::ArcStart, "arcStart"},
    {ObjectProperty::ArcSweep, "arcSweep"},
    {ObjectProperty::LinkFrom, "linkFrom"},
    {ObjectProperty::LinkTo, "linkTo"},
    {ObjectProperty::LabelObject, "labelObject"},
    {ObjectProperty::LinkStartOffsetX, "linkStartX"},
    {ObjectProperty::LinkStartOffsetY, "linkStartY"},
    {ObjectProperty::LinkStartFlags, "linkStartFlags"},
    {ObjectProperty::LinkEndOffsetX, "linkEndX"},
    {ObjectProperty::LinkEndOffsetY, "linkEndY"},
    {ObjectProperty::LinkEndFlags, "linkEndFlags"},
    {ObjectProperty::Resolution, "resolution"},
    {ObjectProperty::FontWidth, "fontWidth"},
    {ObjectProperty::VerticalAlignment, "verticalAlignment"},
}};

bool hasPicture(ObjectKind kind)
{
    return kind == ObjectKind::Picture || kind == ObjectKind::Bitmap;
}

// The keys an object of the kind is read from; any other key is kept as it stands.
bool isObjectKey(const QString& key, ObjectKind kind)
{
    // This list must keep step with what objectFromJson reads. A key read there but missing here
    // would also land in extra, and objectToJson would write that old value back once the object
    // itself no longer has one.
    static const QStringList common{"id", "kind", "tag", "text", "fields", "connectors", "pattern"};
    if (common.contains(key))
        return true;
    if (kind == ObjectKind::Group)
        return key == QLatin1String("children");
    if (IsLineLike(kind) || kind == ObjectKind::Polygon)
        return key == QLatin1String("points");
    if (hasPicture(kind))
        return key == QLatin1String("rect") || key == QLatin1String("picture");
    // Keys that belong to another kind are not the object's own: a "picture" on a plain shape or a
    // "rect" on a group goes into extra and is written back untouched.
    return key == QLatin1String("rect");
}

QJsonArray connectorsToJson(const Connectors& connectors)
{
    // The file uses the connector's index, not its slot: slots 0, 1 and 2 are written as 0, 1 and
    // 4. The array must have an entry for each slot of Connectors.
    static constexpr int indexes[] = {0, 1, 4};
    QJsonArray list;
    for (std::size_t slot = 0; slot < connectors.size(); ++slot) {
        const Connector& c = connectors[slot];
        // A connector equal to a default one is left out. When all are, the list stays empty and
        // objectToJson writes no "connectors" key.
        if (c == Connector())
            continue;
        list.append(QJsonObject{{"index", indexes[slot]},
                                {"shape", c.shape},
                                {"width", double(c.width)},
                                {"length", double(c.length)},
                                {"flags", c.flags},
                                {"color", c.colour.name(QColor::HexRgb)}});
    }
    return list;
}

// Sets connectors on the object as it goes, so after a false return some may already be changed.
// The caller has to discard the object then, as objectFromJson does.
bool connectorsFromJson(const QJsonValue& json, DrawingObject& object)
{
    if (!json.isArray())
        return false;
    for (const QJsonValue& entry : json.toArray()) {
        // toObject gives an empty object for an entry that is none, so building c and colour first
        // is harmless; the condition below refuses such an entry.
        const QJsonObject c = entry.toObject();
        const QColor colour(c.value("color").toString());
        // The range 0 to 4 for the index is only the first sieve, as it lets 2 and 3 through;
        // ConnectorSlot decides which index has a slot. A missing colour gives an empty name,
        // which is no valid QColor, and is refused.
        if (!entry.isObject() || !numberIn(c.value("index"), 0, 4, true) || !numberIn(c.value("shape"), 0, 255, true) ||
            !numberIn(c.value("width"), 0, 1000) || !numberIn(c.value("length"), 0, 1000) ||
            !numberIn(c.value("flags"), 0, 0xFFFF, true) || !colour.isValid() ||
            !ConnectorSlot(c.value("index").toInt()))
            return false;
        object.setConnector(c.value("index").toInt(),
                            Connector{c.value("shape").toInt(), float(c.value("width").toDouble()),
                                      float(c.value("length").toDouble()),
                                      c.value("flags").toInt(), colour});
    }
    return true;
}

// Page settings written only where they differ from a new page's, so a version 1 page (which
// has none) reads as a new page's settings.
struct SettingKey
{
    // Each row has exactly one of the four member pointers set, and that one also decides the JSON
    // type. Reading treats a row without flag, number or bits as a colour, so a row with all four
    // null would use a null member pointer.
    const char* key;
    bool PageSettings::*flag;
    double PageSettings::*number;
    quint32 PageSettings::*bits;
    QColor PageSettings::*colour;
};

// A setting added here is written, read, checked and kept out of the page's extra keys without
// further code. A number also gets its upper limit from settingHighest.
const std::array<SettingKey, 8> kSettingKeys{{
    {"gridShown", &PageSettings::gridShown, nullptr, nullptr, nullptr},
    {"gridAlign", &PageSettings::gridAlign, nullptr, nullptr, nullptr},
    {"gridWidth", nullptr, &PageSettings::gridWidth, nullptr, nullptr},
    {"gridHeight", nullptr, &PageSettings::gridHeight, nullptr, nullptr},
    {"markerSize", nullptr, &PageSettings::markerSize, nullptr, nullptr},
    {"pictureOptions", nullptr, nullptr, &PageSettings::pictureOptions, nullptr},
    {"pictureColor", nullptr, nullptr, nullptr, &PageSettings::pictureColour},
    {"backgroundColor", nullptr, nullptr, nullptr, &PageSettings::backgroundColour},
}};

// The largest value of a page setting that is a number.
double settingHighest(const char* key)
{
    // The lowest value is 0 for each of them, set by the caller. Sizes of the grid share the limit
    // of the coordinates.
    return QLatin1String(key) == QLatin1String("markerSize") ? 1000 : DrawingLimits::kMaxCoordinate;
}

// A picture as it came when its bytes were kept, else as PNG.
QString pictureToJson(const QImage& image, const QByteArray& data = {})
{
    // Original bytes go back unchanged, so a JPEG is not encoded again and does not lose quality
    // each time the page is saved.
    if (!data.isEmpty())
        return QString::fromLatin1(data.toBase64());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

constexpr const char* kBackgroundPlacement = "backgroundPlacement";
constexpr const char* kGradient = "gradient";
constexpr const char* kBackgroundPicture = "backgroundPicture";

// Expects json to hold no old value for a setting: one that equals the default is skipped, not
// removed. Parse sees to this by taking these keys out of the page's extra ones.
void settingsToJson(const PageSettings& settings, QJsonObject& json)
{
    const PageSettings fresh;
    // Only the member pointer that is set can match, so a row writes at most one value. Bits go
    // through double, which holds each quint32 exactly, and a colour becomes text such as #ff8000.
    for (const SettingKey& k : kSettingKeys) {
        if (k.flag && settings.*k.flag != fresh.*k.flag)
            json[k.key] = settings.*k.flag;
        else if (k.number && settings.*k.number != fresh.*k.number)
            json[k.key] = settings.*k.number;
        else if (k.bits && settings.*k.bits != fresh.*k.bits)
            json[k.key] = double(settings.*k.bits);
        else if (k.colour && settings.*k.colour != fresh.*k.colour)
            json[k.key] = (settings.*k.colour).name(QColor::HexRgb);
    }
    if (settings.backgroundPlacement != fresh.backgroundPlacement)
        json[kBackgroundPlacement] = settings.backgroundPlacement;
    if (settings.gradient != fresh.gradient)
        json[kGradient] = settings.gradient;
    if (!settings.backgroundPicture.isNull())
        json[kBackgroundPicture] = pictureToJson(settings.backgroundPicture, settings.backgroundPictureData);
}

// Only the return value tells success. The text in bad is prepared before each check, so it can be
// filled even when true is returned.
bool settingsFromJson(const QJsonObject& json, PageSettings& settings, QString& bad, Reading& reading)
{
    for (const auto& [key, member] : {std::pair{kBackgroundPlacement, &PageSettings::backgroundPlacement},
                                      std::pair{kGradient, &PageSettings::gradient}}) {
        if (!json.contains(key))
            continue;
        const QJsonValue value = json.value(key);
        bad = QStringLiteral("de tekening heeft een ongeldige %1").arg(QLatin1String(key));
        // The bound of a million either way keeps the value well within an int, so toInt below
        // returns the number itself and not its default.
        if (!value.isDouble() || value.toDouble() != std::trunc(value.toDouble()) || std::abs(value.toDouble()) > 1e6)
            return false;
        settings.*member = value.toInt();
    }
    if (json.contains(kBackgroundPicture)) {
        // The closure refers to the caller's settings, which must therefore stay alive and in
        // place until decodePictures has run. Copying them into the page before that would leave
        // the copy without its background picture.
        PendingPicture picture{{},
                               [&settings](const QImage& image, const QByteArray& data) {
                                   settings.backgroundPicture = image;
                                   settings.backgroundPictureData = data;
                               },
                               QStringLiteral("de tekening heeft een ongeldige %1").arg(QLatin1String(kBackgroundPicture))};
        bad = readPicture(json.value(kBackgroundPicture), std::move(picture), reading);
        if (!bad.isEmpty())
            return false;
    }
    for (const SettingKey& k : kSettingKeys) {
        if (!json.contains(k.key))
            continue;
        const QJsonValue value = json.value(k.key);
        bad = QStringLiteral("de tekening heeft een ongeldige %1").arg(QLatin1String(k.key));
        if (k.flag) {
            if (!value.isBool())
                return false;
            settings.*k.flag = value.toBool();
        } else if (k.number) {
            if (!numberIn(value, 0, settingHighest(k.key)))
                return false;
            settings.*k.number = value.toDouble();
        } else if (k.bits) {
            // Checked against the full unsigned range because converting a negative or too large
            // double to quint32 is undefined.
            if (!value.isDouble() || value.toDouble() < 0 || value.toDouble() > 0xFFFFFFFFu)
                return false;
            settings.*k.bits = quint32(value.toDouble());
        } else {
            const QColor colour(value.toString());
            if (!value.isString() || !colour.isValid())
                return false;
            settings.*k.colour = colour;
        }
    }
    return true;
}
// All six must be present as numbers in a page. Parse reports a missing one by the key itself.
const QStringList kPageKeys{"left", "top", "width", "height", "pixelWidth", "pixelHeight"};
const QStringList kRootKeys{"format", "version", "page", "objects"};

// QJsonValue::fromVariant has no form of its own for a colour that propertyFromJson reads, so
// colours are written by name as #rrggbb. Other values take the JSON type that follows from their
// QVariant.
QJsonValue propertyToJson(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QColor)
        return value.value<QColor>().name(QColor::HexRgb);
    return QJsonValue::fromVariant(value);
}

// Fills value only when it returns true. The type of the property's default decides which JSON
// type is accepted, so the default must be a QVariant of the type the property is meant to have.
bool propertyFromJson(ObjectProperty property, const QJsonValue& json, QVariant& value)
{
    const QVariant fallback = DrawingObject::defaultValue(property);
    // A range goes before the type switch. For a property whose default is an int the number must
    // also be whole, so 2.5 is refused there even when it lies within the range.
    if (const auto range = DrawingObject::valueRange(property)) {
        if (!numberIn(json, range->lowest, range->highest, fallback.metaType().id() == QMetaType::Int))
            return false;
        value = fallback.metaType().id() == QMetaType::Int ? QVariant(json.toInt()) : QVariant(json.toDouble());
        return true;
    }
    switch (fallback.metaType().id()) {
    case QMetaType::QColor: {
        const QColor color(json.toString());
        if (!json.isString() || !color.isValid())
            return false;
        value = color;
        return true;
    }
    case QMetaType::Bool:
        if (!json.isBool())
            return false;
        value = json.toBool();
        return true;
    case QMetaType::Int:
        if (!json.isDouble())
            return false;
        value = json.toInt();
        return true;
    case QMetaType::Double:
        if (!json.isDouble())
            return false;
        value = json.toDouble();
        return true;
    // Anything that is not a colour, bool, int or double is read as text.
    default:
        if (!json.isString())
            return false;
        value = json.toString();
        return true;
    }
}

// JSON has a single number type, so the "type" key records which alternative the field held.
// Without it a qint16 of 5 could come back as a qint32 or a float.
QJsonObject fieldToJson(const NamedField& field)
{
    QJsonObject json{{"name", field.name}};
    struct Visitor
    {
        QJsonObject& json;
        void operator()(std::monostate) const { json["type"] = "empty"; }
        void operator()(const QString& text) const
        {
            json["type"] = "text";
            json["value"] = text;
        }
        void operator()(qint16 number) const
        {
            json["type"] = "int16";
            json["value"] = number;
        }
        void operator()(qint32 number) const
        {
            json["type"] = "int32";
            json["value"] = number;
        }
        void operator()(float number) const
        {
            json["type"] = "float";
            json["value"] = double(number);
        }
    };
    std::visit(Visitor{json}, field.value);
    return json;
}

// May have set the name already when it returns false, so the field is to be dropped then.
bool fieldFromJson(const QJsonValue& json, NamedField& field)
{
    if (!json.isObject())
        return false;
    const QJsonObject object = json.toObject();
    if (!object.value("name").isString())
        return false;
    field.name = object.value("name").toString();
    const QString type = object.value("type").toString();
    const QJsonValue value = object.value("value");
    // Type name and value have to agree: "int16" with 32768 matches no branch and ends in the
    // refusal below, as does an unknown type name. For "empty" a value is not looked at.
    if (type == "empty") {
        field.value = std::monostate{};
    } else if (type == "text" && value.isString()) {
        field.value = value.toString();
    } else if (type == "int16" && numberIn(value, -32768, 32767, true)) {
        field.value = qint16(value.toInt());
    } else if (type == "int32" &&
               numberIn(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), true)) {
        field.value = qint32(value.toInt());
    } else if (type == "float" && numberIn(value, -FLT_MAX, FLT_MAX)) {
        field.value = float(value.toDouble());
    } else {
        return false;
    }
    return true;
}

QJsonArray pointToJson(const QPointF& point)
{
    return {point.x(), point.y()};
}

// Calls itself for the children of a group, so the nesting in the file follows that of the objects
// and their order is kept.
QJsonObject objectToJson(const DrawingObject& object)
{
    // The unknown keys go in first, so a known key written below wins if both have the same name.
    QJsonObject json = object.extra();
    json["id"] = object.id();
    json["kind"] = int(object.kind());
    if (object.usesPoints()) {
        QJsonArray points;
        for (const QPointF& point : object.points())
            points.append(pointToJson(point));
        json["points"] = points;
    } else if (object.kind() != ObjectKind::Group) {
        const QRectF& r = object.rect();
        // Two corners, not a corner and a size: left 10, top 20, width 100 and height 50 become
        // [10, 20, 110, 70]. A rectangle drawn from right to left keeps its direction, since the
        // reader builds it from the same corners.
        json["rect"] = QJsonArray{r.left(), r.top(), r.right(), r.bottom()};
    }
    if (!object.tag().isEmpty())
        json["tag"] = object.tag();
    if (!object.savedText().isEmpty())
        json["text"] = object.savedText();
    if (!object.savedFields().isEmpty()) {
        QJsonArray fields;
        for (const NamedField& field : object.savedFields())
            fields.append(fieldToJson(field));
        json["fields"] = fields;
    }
    // Only the properties the object lists as saved are written. The others are absent from the
    // file, and reading does not set them.
    for (const auto& [property, value] : object.savedProperties()) {
        for (const PropertyKey& key : kPropertyKeys) {
            if (key.property == property)
                json[key.key] = propertyToJson(value);
        }
    }
    const QJsonArray connectors = connectorsToJson(object.connectors());
    if (!connectors.isEmpty())
        json["connectors"] = connectors;
    // A pattern is always written as PNG, because only its image is kept and not the bytes it came
    // from.
    if (!object.pattern().isNull())
        json["pattern"] = pictureToJson(object.pattern());
    if (hasPicture(object.kind()) && !object.picture().isNull())
        json["picture"] = pictureToJson(object.picture(), object.pictureData());
    if (object.kind() == ObjectKind::Group) {
        QJsonArray children;
        for (const auto& child : object.children())
            children.append(objectToJson(*child));
        json["children"] = children;
    }
    return json;
}

// Keeps a malformed list apart from a number that is too large, so the message can say which of
// the two it was.
enum class Numbers
{
    Read,
    Bad,
    OutOfRange
};

// count coordinates of the drawing.
Numbers readNumbers(const QJsonValue& json, int count, std::vector<double>& numbers)
{
    // Exactly count entries are required, so after Numbers::Read the caller may index up to count
    // - 1. After any other result the contents of numbers are of no use.
    if (!json.isArray() || json.toArray().size() != count)
        return Numbers::Bad;
    numbers.clear();
    for (const QJsonValue& value : json.toArray()) {
        if (!value.isDouble())
            return Numbers::Bad;
        if (!coordinate(value))
            return Numbers::OutOfRange;
        numbers.push_back(value.toDouble());
    }
    return Numbers::Read;
}

// Returns null with error filled when anything in the object or its children is wrong; one bad
// child thus refuses the whole page. The pictures are only queued in reading, so the object is
// complete after decodePictures.
std::unique_ptr<DrawingObject> objectFromJson(const QJsonValue& value, int depth, QString& error, Reading& reading)
{
    // Parse starts at depth 1 and each group adds one. The limit is tested before anything else,
    // which bounds the recursion, whatever the file holds.
    if (depth > PageFile::kMaxDepth) {
        error = QStringLiteral("groepen dieper genest dan %1 niveaus").arg(PageFile::kMaxDepth);
        return nullptr;
    }
    if (!value.isObject()) {
        error = QStringLiteral("een object is geen JSON-object");
        return nullptr;
    }
    const QJsonObject json = value.toObject();
    // An object may lack an id and then gets kNoObject. An id that is present must be a whole
    // number that fits an int, because toInt below would silently turn another value into
    // kNoObject.
    if (json.contains("id") && !numberIn(json.value("id"), 0, std::numeric_limits<int>::max(), true)) {
        error = QStringLiteral("een object-id buiten bereik (%1)").arg(json.value("id").toDouble(), 0, 'g', 15);
        return nullptr;
    }
    // A missing or fractional kind gives -1. The cast to ObjectKind is made only after
    // IsKnownObjectKind has accepted the number.
    const int kind = json.value("kind").toInt(-1);
    if (!json.value("kind").isDouble() || !IsKnownObjectKind(kind)) {
        error = QStringLiteral("een object van onbekende soort");
        return nullptr;
    }
    auto object =
        std::make_unique<DrawingObject>(json.value("id").toInt(kNoObject), ObjectKind(kind));
    QJsonObject extra;
    // Each key takes one of three ways: the object's own keys are read further down, the keys of
    // the table become properties, and the rest is kept for saving.
    for (auto it = json.begin(); it != json.end(); ++it) {
        const QString& key = it.key();
        if (isObjectKey(key, object->kind()))
            continue;
        auto known = std::find_if(kPropertyKeys.begin(), kPropertyKeys.end(),
                                  [&](const PropertyKey& k) { return key == k.key; });
        if (known == kPropertyKeys.end()) {
            extra.insert(key, it.value());
            continue;
        }
        QVariant property;
        if (!propertyFromJson(known->property, it.value(), property)) {
            // A number refused for a property with a range is reported as out of range, also when
            // it is only not whole. Other refusals are reported as an invalid value.
            const bool number = DrawingObject::valueRange(known->property) && it.value().isDouble();
            error = QString::fromLatin1(number ? "object %1: %2 buiten bereik" : "object %1: ongeldige waarde van %2")
                        .arg(object->id())
                        .arg(key);
            return nullptr;
        }
        object->setProperty(known->property, property, Write::Saved);
    }
    object->setExtra(extra);

    // One buffer for all points, which readNumbers clears on each call, so a long line does not
    // need a new allocation for each point.
    std::vector<double> numbers;
    if (object->usesPoints()) {
        const QJsonValue points = json.value("points");
        if (!points.isArray()) {
            error = QStringLiteral("object %1 heeft geen punten").arg(object->id());
            return nullptr;
        }
        QVector<QPointF> list;
        for (const QJsonValue& point : points.toArray()) {
            const Numbers read = readNumbers(point, 2, numbers);
            if (read != Numbers::Read) {
                error = QString::fromLatin1(read == Numbers::Bad ? "object %1: ongeldig punt" : "object %1: een punt buiten bereik")
                            .arg(object->id());
                return nullptr;
            }
            list.append({numbers[0], numbers[1]});
        }
        object->setPoints(list);
    } else if (object->kind() != ObjectKind::Group) {
        const Numbers read = readNumbers(json.value("rect"), 4, numbers);
        if (read != Numbers::Read) {
            error = QString::fromLatin1(read == Numbers::Bad ? "object %1 heeft geen rechthoek"
                                                        : "object %1: de rechthoek ligt buiten bereik")
                        .arg(object->id());
            return nullptr;
        }
        // From two corners, in the order objectToJson writes them. The width is right minus left
        // and may be negative; nothing is normalised here.
        object->setRect(QRectF(QPointF(numbers[0], numbers[1]), QPointF(numbers[2], numbers[3])));
    }
    if (json.contains("tag") && !json.value("tag").isString()) {
        error = QStringLiteral("object %1: de tag is geen tekst").arg(object->id());
        return nullptr;
    }
    // A missing tag or text reads as an empty string, the counterpart of objectToJson leaving
    // empty ones out.
    object->setTag(json.value("tag").toString());
    if (json.contains("text") && !json.value("text").isString()) {
        error = QStringLiteral("object %1: de tekst is geen tekst").arg(object->id());
        return nullptr;
    }
    object->setText(json.value("text").toString(), Write::Saved);
    if (json.contains("fields")) {
        if (!json.value("fields").isArray()) {
            error = QStringLiteral("object %1: de benoemde velden zijn geen lijst").arg(object->id());
            return nullptr;
        }
        QVector<NamedField> fields;
        for (const QJsonValue& entry : json.value("fields").toArray()) {
            NamedField field;
            if (!fieldFromJson(entry, field)) {
                error = QStringLiteral("object %1: ongeldig benoemd veld").arg(object->id());
                return nullptr;
            }
            fields.append(field);
        }
        object->setSavedFields(fields);
    }
    if (json.contains("connectors") && !connectorsFromJson(json.value("connectors"), *object)) {
        error = QStringLiteral("object %1: ongeldige connectors").arg(object->id());
        return nullptr;
    }
    // The object stays where it is while the page is read: its pictures are filled in at the end.
    DrawingObject* target = object.get();
    // The closure keeps a plain pointer. It stays valid when the unique_ptr moves into a parent or
    // into the list of Parse, as that moves the pointer and not the object.
    if (json.contains("pattern")) {
        error = readPicture(json.value("pattern"),
                            {{},
                             [target](const QImage& image, const QByteArray&) { target->setPattern(image); },
                             QStringLiteral("object %1: onleesbaar vulpatroon").arg(object->id())},
                            reading);
        if (!error.isEmpty())
            return nullptr;
    }
    if (hasPicture(object->kind()) && json.contains("picture")) {
        // Kept as it came, so saving writes the same bytes back.
        error = readPicture(json.value("picture"),
                            {{},
                             [target](const QImage& image, const QByteArray& data) { target->setPicture(image, data); },
                             QStringLiteral("object %1: onleesbare figuur").arg(object->id())},
                            reading);
        if (!error.isEmpty())
            return nullptr;
    }
    if (object->kind() == ObjectKind::Group) {
        if (!json.value("children").isArray()) {
            error = QStringLiteral("groep %1 heeft geen lijst van onderdelen").arg(object->id());
            return nullptr;
        }
        for (const QJsonValue& child : json.value("children").toArray()) {
            // The text in error was already set by the inner call, so a failure is passed up
            // without adding to it.
            auto member = objectFromJson(child, depth + 1, error, reading);
            if (!member)
                return nullptr;
            object->addChild(std::move(member));
        }
    }
    return object;
}

// What is returned here goes back into the file at the next Serialize, so keys this code does not
// know survive reading and saving.
QJsonObject unknownKeys(const QJsonObject& json, const QStringList& known)
{
    QJsonObject extra;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!known.contains(it.key()))
            extra.insert(it.key(), it.value());
    }
    return extra;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

// A quick look at the first character that is not white space, so the start of a file is enough.
// It does not parse, and Parse can still refuse what passes here.
bool PageFile::LooksLikePage(const QByteArray& head)
{
    return head.trimmed().startsWith('{');
}

QString PageFile::TooLargeText()
{
    return QStringLiteral("de tekening is groter dan %1 MB").arg(kMaxBytes / kMegabyte);
}

// Fills page only on success; the error pointer may be null. Each check reports its own reason and
// the first failure ends the reading.
bool PageFile::Parse(const QByteArray& bytes, DrawingPage& page, QString* error)
{
    if (bytes.size() > kMaxBytes) {
        setError(error, TooLargeText());
        return false;
    }
    QJsonParseError parseError;
    // fromJson gives a null document on a syntax error. A file whose outermost value is an array
    // parses well but is no page either.
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (document.isNull() || !document.isObject()) {
        setError(error, QStringLiteral("geen tekeningbestand: %1").arg(parseError.errorString()));
        return false;
    }
    const QJsonObject root = document.object();
    if (root.value("format").toString() != QLatin1String(kFormatName)) {
        setError(error, QStringLiteral("geen tekeningbestand"));
        return false;
    }
    // toInt gives 0 for a number that is not whole, so version 1.5 is refused here like a missing
    // one.
    if (!root.value("version").isDouble() || root.value("version").toInt() < 1) {
        setError(error, QStringLiteral("het tekeningbestand heeft geen versie"));
        return false;
    }
    if (root.value("version").toInt() > kVersion) {
        setError(error, QStringLiteral("het tekeningbestand is van een nieuwere versie (%1)")
                            .arg(root.value("version").toInt()));
        return false;
    }
    // When "page" is missing or no object, this is empty and the first of the keys is reported as
    // missing.
    const QJsonObject geometry = root.value("page").toObject();
    for (const QString& key : kPageKeys) {
        if (!geometry.value(key).isDouble()) {
            setError(error, QStringLiteral("de tekening heeft geen %1").arg(key));
            return false;
        }
    }
    // The place, the extent in drawing units and the size in pixels the control can show.
    const auto inRange = [&geometry](const QString& key) {
        const QJsonValue value = geometry.value(key);
        if (key == QLatin1String("left") || key == QLatin1String("top"))
            return coordinate(value);
        // Zero and negative sizes pass on purpose, to be reported below as a drawing without a
        // size. A width of 0.0005 is positive but under the minimum and is called out of range.
        // The extent may be twice the largest coordinate, the distance from one end of the range
        // to the other.
        if (key == QLatin1String("width") || key == QLatin1String("height"))
            return numberIn(value, 1e-3, 2 * DrawingLimits::kMaxCoordinate) || value.toDouble() <= 0;
        return numberIn(value, 1, DrawingLimits::kMaxPixelSide) || value.toDouble() <= 0;
    };
    for (const QString& key : kPageKeys) {
        if (!inRange(key)) {
            setError(error, QStringLiteral("%1 van de tekening ligt buiten bereik").arg(key));
            return false;
        }
    }
    const QRectF logical(geometry.value("left").toDouble(), geometry.value("top").toDouble(),
                         geometry.value("width").toDouble(), geometry.value("height").toDouble());
    const QSizeF pixels(geometry.value("pixelWidth").toDouble(),
                        geometry.value("pixelHeight").toDouble());
    if (logical.width() <= 0 || logical.height() <= 0 || pixels.width() <= 0 ||
        pixels.height() <= 0) {
        setError(error, QStringLiteral("de tekening heeft geen grootte"));
        return false;
    }
    PageSettings settings;
    QString badSetting;
    // Shared by the settings and all objects, so the memory limit holds for their pictures
    // together and not for each apart.
    Reading reading;
    if (!settingsFromJson(geometry, settings, badSetting, reading)) {
        setError(error, badSetting);
        return false;
    }
    if (!root.value("objects").isArray()) {
        setError(error, QStringLiteral("de tekening heeft geen objectlijst"));
        return false;
    }
    // Owns the objects until the page takes them over; on any return before that they are
    // destroyed with this list.
    std::vector<std::unique_ptr<DrawingObject>> objects;
    QString reason;
    for (const QJsonValue& value : root.value("objects").toArray()) {
        auto object = objectFromJson(value, 1, reason, reading);
        if (!object) {
            setError(error, reason);
            return false;
        }
        objects.push_back(std::move(object));
    }
    // Must come after the last object, when the total size is known, and before the settings and
    // objects are handed to the page, because the closures point into these local ones.
    if (const QString why = decodePictures(reading); !why.isEmpty()) {
        setError(error, why);
        return false;
    }
    // From here on there is no way to fail. A new check belongs above this line, or a refused file
    // would cost the caller the page that was open.
    page.clear();
    page.setLogicalRect(logical);
    page.setPixelSize(pixels);
    page.setExtra(unknownKeys(root, kRootKeys));
    // Known settings must not stay among the extra keys. Otherwise, after a setting had been put
    // back to its default, settingsToJson would leave it out and the old value would be written
    // from here.
    QJsonObject pageExtra = unknownKeys(geometry, kPageKeys);
    for (const SettingKey& k : kSettingKeys)
        pageExtra.remove(QLatin1String(k.key));
    for (const char* key : {kBackgroundPlacement, kGradient, kBackgroundPicture})
        pageExtra.remove(QLatin1String(key));
    page.setPageExtra(pageExtra);
    page.setSettings(settings);
    page.addAll(std::move(objects));
    return true;
}

bool PageFile::Read(const QString& path, DrawingPage& page, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return false;
    }
    // Tested before reading, so that an oversized file is not loaded first. Parse tests the length
    // again for callers that bring their own bytes.
    if (file.size() > kMaxBytes) {
        setError(error, TooLargeText());
        return false;
    }
    return Parse(file.readAll(), page, error);
}

// Does no checking of its own; Write does that around it. Bytes from a direct call may therefore
// be refused by Parse.
QByteArray PageFile::Serialize(const DrawingPage& page)
{
    QJsonObject root = page.extra();
    root["format"] = QLatin1String(kFormatName);
    // Always the current version, also for a page that was read from an older one.
    root["version"] = kVersion;
    QJsonObject geometry = page.pageExtra();
    geometry["left"] = page.logicalRect().left();
    geometry["top"] = page.logicalRect().top();
    geometry["width"] = page.logicalRect().width();
    geometry["height"] = page.logicalRect().height();
    geometry["pixelWidth"] = page.pixelSize().width();
    geometry["pixelHeight"] = page.pixelSize().height();
    settingsToJson(page.settings(), geometry);
    root["page"] = geometry;
    QJsonArray objects;
    for (const auto& object : page.objects())
        objects.append(objectToJson(*object));
    root["objects"] = objects;
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

namespace {

// The first object (groups searched too) with a place the reader refuses, 0 when none.
int objectOutside(const std::vector<std::unique_ptr<DrawingObject>>& objects)
{
    for (const auto& object : objects) {
        // A group has no rectangle in the file, so only its members are checked, by the call
        // below. Objects with points are judged by those points.
        bool outside = !object->usesPoints() && object->kind() != ObjectKind::Group &&
                       !DrawingLimits::Inside(object->rect());
        if (object->usesPoints()) {
            // A rectangle without size at the point lets the same Inside test serve for points and
            // rectangles.
            for (const QPointF& point : object->points())
                outside = outside || !DrawingLimits::Inside(QRectF(point, point));
        }
        if (outside)
            return object->id();
        if (const int inner = objectOutside(object->children()))
            return inner;
    }
    return kNoObject;
}

} // namespace

bool PageFile::Write(const QString& path, const DrawingPage& page, QString* error)
{
    if (const int id = objectOutside(page.objects())) {
        // Both places of %2 are filled by the one arg call. The Dutch locale groups the digits, so
        // 100000 would be shown as 100.000.
        setError(error, QStringLiteral("object %1 ligt buiten het bereik van -%2 tot %2; de tekening is niet bewaard")
                            .arg(id)
                            .arg(QLocale(QLocale::Dutch).toString(qint64(DrawingLimits::kMaxCoordinate))));
        return false;
    }
    // The exact size is known only after serialising, so the whole file is first built in memory
    // and the disk is not touched before the check.
    const QByteArray bytes = Serialize(page);
    // A page the reader would refuse is not written, and the old file stays.
    if (bytes.size() > kMaxBytes) {
        setError(error, QStringLiteral("%1 (%2 MB); ze is niet bewaard").arg(TooLargeText()).arg(bytes.size() / kMegabyte));
        return false;
    }
    return FileWriter::Write(path, bytes, error);
}
