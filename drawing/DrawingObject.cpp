/*
 * Keeps the state of one drawn object, finds where it stands and whether a point hits it, and
 * compares two objects for undo and repainting. A place lives in a point list, in a rectangle or
 * in the children of a group, and the geometry code picks by kind. Shown values are looked up in
 * layers: the live write first, then the saved value, then the default. Writes of properties pass
 * through one normalising step, so stored values can be compared directly. Copying and comparing
 * look at the saved layer alone, and groups hand most of this work down to their children.
 */
#include "drawing/DrawingObject.h"

#include "drawing/BezierCurve.h"
#include "drawing/DrawingLimits.h"
#include "drawing/Polyfigure.h"

#include <QLineF>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>

// Tests a raw number before it is taken as a kind. The numbering has gaps: 12 and 14 are known, 13
// and 15 to 20 are not. A kind added elsewhere is refused here until its number joins the list.
bool IsKnownObjectKind(int kind)
{
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 14:
    case 21:
    case 22:
    case 23:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
        return true;
    default:
        return false;
    }
}

DrawingObject::DrawingObject(int id, ObjectKind kind) : m_id(id), m_kind(kind) {}

bool DrawingObject::usesPoints() const
{
    // Tells which store holds the place: the points for these kinds, m_rect for the others except
    // a group, which has its children's.
    return IsLineLike(m_kind) || m_kind == ObjectKind::Polygon;
}

QRectF DrawingObject::bounds() const
{
    if (m_kind == ObjectKind::Group) {
        QRectF united;
        // The first child's bounds replace the null start value, so the origin is not drawn into
        // the union. Bounds with neither width nor height count as null too and add nothing, while
        // a level line with some width does count. A group without children gives a null
        // rectangle.
        for (const auto& child : m_children)
            united = united.isNull() ? child->bounds() : united.united(child->bounds());
        return united;
    }
    if (usesPoints())
        return QPolygonF(m_points).boundingRect();
    return m_rect;
}

// Works out the mapping from the present bounds to the target and applies it to all that the
// object holds, so the points and children keep their relative places.
void DrawingObject::setBounds(const QRectF& target)
{
    const QRectF wanted = target.normalized();
    const QRectF now = bounds();
    // A side of length 0 (a level line) cannot be scaled: it only moves.
    const double sx = now.width() > 0 ? wanted.width() / now.width() : 1.0;
    const double sy = now.height() > 0 ? wanted.height() / now.height() : 1.0;
    QTransform transform;
    // The last step listed is applied first: to the origin, scale, then to the target. From left
    // 10, width 20 to left 100, width 40 the scale is 2, and x = 20 becomes (20 - 10) * 2 + 100 =
    // 120.
    transform.translate(wanted.left(), wanted.top());
    transform.scale(sx, sy);
    transform.translate(-now.left(), -now.top());
    applyTransform(transform);
    // A rectangle takes the target as given, free of the mapping's rounding. This also lets a
    // rectangle of width 0 gain a width, which the scale of 1 above could not do.
    if (!usesPoints() && m_kind != ObjectKind::Group)
        m_rect = wanted;
}

void DrawingObject::applyTransform(const QTransform& transform)
{
    // mapRect gives the upright rectangle around the mapped corners, so a turn is not kept in
    // m_rect; that is what the Rotation property is for. The rectangle is mapped even for kinds
    // that do not draw their place from it, because sameMovedBy compares it for them as well.
    m_rect = transform.mapRect(m_rect);
    for (QPointF& point : m_points)
        point = transform.map(point);
    for (auto& child : m_children)
        child->applyTransform(transform);
}

bool DrawingObject::setTag(const QString& tag)
{
    if (tag == m_tag)
        return false;
    m_tag = tag;
    return true;
}

// The result tells whether the shown text changed, not the stored one. With "A" saved and "B"
// live, a saved write of "A" returns true, since the live text goes and "A" shows again.
bool DrawingObject::setText(const QString& text, Write write)
{
    const QString before = this->text();
    if (write == Write::Live) {
        m_liveText = text;
    } else {
        m_text = text;
        m_liveText.reset();
    }
    return before != this->text();
}

bool DrawingObject::setFieldCount(int count, Write write)
{
    QVector<NamedField> fields = this->fields();
    // With three fields a count of 2 drops the last one; 3 or more, or a negative count, returns
    // false and leaves both layers alone.
    if (count < 0 || count >= fields.size())
        return false;
    fields.resize(count);
    if (write == Write::Live) {
        // Live fields are kept as one whole list, not field by field, so the live list starts as a
        // copy of the shown one.
        m_liveFields = fields;
    } else {
        m_fields = fields;
        m_liveFields.reset();
    }
    return true;
}

bool DrawingObject::setField(const QString& name, const FieldValue& value, Write write)
{
    QVector<NamedField> fields = this->fields();
    // Names are compared exactly, and with duplicate names the first one is taken.
    auto found = std::find_if(fields.begin(), fields.end(),
                              [&](const NamedField& field) { return field.name == name; });
    if (found != fields.end()) {
        if (found->value == value)
            return false;
        found->value = value;
    } else {
        fields.append({name, value});
    }
    if (write == Write::Live) {
        m_liveFields = fields;
    } else {
        m_fields = fields;
        m_liveFields.reset();
    }
    return true;
}

// The type of a default matters as much as its value: normalised() converts writes to it, so 0
// makes a property a whole number and 0.0 a fractional one. Values equal to the default are not
// stored, so changing one here changes how objects that rely on it look.
QVariant DrawingObject::defaultValue(ObjectProperty property)
{
    switch (property) {
    case ObjectProperty::TextColor:
    case ObjectProperty::LineColor:
        return QColor(Qt::black);
    case ObjectProperty::BackgroundColor:
    case ObjectProperty::FillColor:
        return QColor(Qt::white);
    case ObjectProperty::TextLayout:
        return kTextOneLine;
    case ObjectProperty::Alignment:
        return int(TextAlignment::Left);
    case ObjectProperty::LineStyle:
        return kLineSolid;
    case ObjectProperty::LineWidth:
        return 1;
    case ObjectProperty::FillStyle:
        return kFillTransparent;
    case ObjectProperty::MousePointer:
        return int(MousePointer::Default);
    case ObjectProperty::Visible:
        return true;
    case ObjectProperty::BackgroundOpaque:
    case ObjectProperty::Bold:
    case ObjectProperty::Italic:
    case ObjectProperty::Strikethrough:
    case ObjectProperty::Underline:
        return false;
    case ObjectProperty::Rotation:
        return 0.0;
    case ObjectProperty::FontSize:
        return 10.0;
    case ObjectProperty::FontName:
        return QStringLiteral("DejaVu Sans");
    case ObjectProperty::DrawMode:
        return kDrawModeCopyPen;
    case ObjectProperty::ShadowStyle:
    case ObjectProperty::ShadowOffsetX:
    case ObjectProperty::ShadowOffsetY:
    case ObjectProperty::HotSpotFlags:
    case ObjectProperty::LinkFrom:
    case ObjectProperty::LinkTo:
    case ObjectProperty::LabelObject:
    case ObjectProperty::LinkStartOffsetX:
    case ObjectProperty::LinkStartOffsetY:
    case ObjectProperty::LinkStartFlags:
    case ObjectProperty::LinkEndOffsetX:
    case ObjectProperty::LinkEndOffsetY:
    case ObjectProperty::LinkEndFlags:
        return 0;
    case ObjectProperty::ShadowColor:
        return QColor(Qt::gray);
    case ObjectProperty::Url:
        return QString();
    case ObjectProperty::ArcStart:
        return 0.0;
    case ObjectProperty::ArcSweep:
        return 90.0;
    case ObjectProperty::Resolution:
        return 0;
    case ObjectProperty::FontWidth:
        return 0.0;
    case ObjectProperty::VerticalAlignment:
        return 1;
    }
    return {};
}

// Both ends belong to the range. Properties without one, such as colours, switches and texts, give
// nullopt and are converted by type alone.
std::optional<DrawingObject::Range> DrawingObject::valueRange(ObjectProperty property)
{
    // The largest int is exact as a double, so a clamped id still fits when it is turned back into
    // an int.
    constexpr double kMaxId = std::numeric_limits<int>::max();
    constexpr double kFlags = 0xFFFF;
    switch (property) {
    case ObjectProperty::TextLayout:
    case ObjectProperty::VerticalAlignment:
    case ObjectProperty::ShadowStyle:
        return Range{0, 3};
    case ObjectProperty::Alignment:
        return Range{0, 2};
    case ObjectProperty::LineStyle:
        return Range{0, 6};
    case ObjectProperty::FillStyle:
        return Range{0, 8};
    case ObjectProperty::DrawMode:
        return Range{0, kDrawModeWhite};
    case ObjectProperty::MousePointer:
        return Range{0, 255};
    case ObjectProperty::LineWidth:
    case ObjectProperty::FontSize:
    case ObjectProperty::FontWidth:
        return Range{0, 1000};
    case ObjectProperty::Rotation:
    case ObjectProperty::ArcStart:
    case ObjectProperty::ArcSweep:
        return Range{-1e6, 1e6};
    case ObjectProperty::ShadowOffsetX:
    case ObjectProperty::ShadowOffsetY:
        return Range{-DrawingLimits::kMaxPixelSide, DrawingLimits::kMaxPixelSide};
    case ObjectProperty::LinkStartOffsetX:
    case ObjectProperty::LinkStartOffsetY:
    case ObjectProperty::LinkEndOffsetX:
    case ObjectProperty::LinkEndOffsetY:
        return Range{-DrawingLimits::kMaxCoordinate, DrawingLimits::kMaxCoordinate};
    case ObjectProperty::HotSpotFlags:
    case ObjectProperty::LinkStartFlags:
    case ObjectProperty::LinkEndFlags:
        return Range{0, kFlags};
    case ObjectProperty::LinkFrom:
    case ObjectProperty::LinkTo:
    case ObjectProperty::LabelObject:
        return Range{0, kMaxId};
    case ObjectProperty::Resolution:
        return Range{0, 10000};
    default:
        return std::nullopt;
    }
}

namespace {

// Values are kept in the type of their default, so equal values compare equal, and numbers
// inside their range.
QVariant normalised(ObjectProperty property, const QVariant& value)
{
    QVariant converted = value;
    const QVariant fallback = DrawingObject::defaultValue(property);
    const QMetaType type = fallback.metaType();
    if (const auto range = DrawingObject::valueRange(property)) {
        bool number = false;
        const double wanted = value.toDouble(&number);
        // Text that is no number, NaN and infinity fall back to the default. They must go before
        // the clamp, which lets NaN through, and a NaN cannot be turned into an int.
        if (!number || !std::isfinite(wanted))
            return fallback;
        const double kept = std::clamp(wanted, range->lowest, range->highest);
        // Whole-number properties lose their fraction after the clamp: a line width of 2.7 is kept
        // as 2, and 1500 as 1000.
        return type.id() == QMetaType::Int ? QVariant(int(kept)) : QVariant(kept);
    }
    if (converted.metaType() != type && !converted.convert(type))
        return fallback;
    return converted;
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    // Copies made by clone() share their bytes, so equal pointers and sizes settle the usual case
    // without reading through a large picture.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

} // namespace

QVariant DrawingObject::property(ObjectProperty property) const
{
    if (auto live = m_live.find(property); live != m_live.end())
        return live->second;
    return savedProperty(property);
}

QVariant DrawingObject::savedProperty(ObjectProperty property) const
{
    if (auto saved = m_saved.find(property); saved != m_saved.end())
        return saved->second;
    return defaultValue(property);
}

bool DrawingObject::setProperty(ObjectProperty property, const QVariant& value, Write write)
{
    const QVariant before = this->property(property);
    const QVariant wanted = normalised(property, value);
    if (write == Write::Live) {
        // A live value is stored even when it equals the default, because it has to cover a
        // different saved one: with width 5 saved, a live 1 must show 1.
        m_live[property] = wanted;
    } else {
        m_live.erase(property);
        // Defaults are left out of the map, so an object set back to a default compares equal to
        // one that was never changed.
        if (wanted == defaultValue(property))
            m_saved.erase(property);
        else
            m_saved[property] = wanted;
    }
    return before != this->property(property);
}

// Asks whether live writes exist, not whether they differ from the saved state.
// DrawingItem::setObject needs this, since comparing saved states says nothing about what a live
// write had on the screen.
bool DrawingObject::hasLive() const
{
    if (m_liveText || m_liveFields || !m_live.empty())
        return true;
    return std::any_of(m_children.begin(), m_children.end(),
                       [](const auto& child) { return child->hasLive(); });
}

void DrawingObject::dropLive()
{
    m_liveText.reset();
    m_liveFields.reset();
    m_live.clear();
    for (auto& child : m_children)
        child->dropLive();
}

void DrawingObject::addChild(std::unique_ptr<DrawingObject> child)
{
    // The group owns the child; the pointer back to the parent owns nothing and has to be set here
    // for parent() to work.
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

// Hands ownership to the caller. The index is not checked, so it must be that of an existing
// child. The pointer is moved out before its empty slot is erased, and the parent is cleared so
// the child does not point to a group it has left.
std::unique_ptr<DrawingObject> DrawingObject::takeChild(int index)
{
    auto child = std::move(m_children[std::size_t(index)]);
    m_children.erase(m_children.begin() + index);
    child->m_parent = nullptr;
    return child;
}

QTransform DrawingObject::rotation() const
{
    const double degrees = property(ObjectProperty::Rotation).toDouble();
    QTransform transform;
    if (degrees == 0.0)
        return transform;
    const QPointF centre = bounds().center();
    // Moves the centre to the origin, turns, and moves back, again with the last step applied
    // first. With the centre at (50, 50) and 90 degrees, (60, 50) goes to (10, 0), then (0, 10),
    // then (50, 60).
    transform.translate(centre.x(), centre.y());
    transform.rotate(degrees);
    transform.translate(-centre.x(), -centre.y());
    return transform;
}

bool DrawingObject::hits(const QPointF& point, double tolerance, bool showHidden) const
{
    // A hidden group returns here before its children are asked, so visible children inside it are
    // not hit either.
    if (!showHidden && !isVisible())
        return false;
    // The point is turned back instead of turning the shape, so the tests below work on the
    // unrotated place. Inside a group the child then undoes its own rotation on the result, from
    // the outermost group inwards.
    const QPointF local = rotation().inverted().map(point);
    if (m_kind == ObjectKind::Group) {
        return std::any_of(m_children.begin(), m_children.end(), [&](const auto& child) {
            return child->hits(local, tolerance, showHidden);
        });
    }
    return shapeHits(local, tolerance);
}

namespace {

// Projects the point onto the line through a and b and holds the foot within the segment. For a
// (0, 0), b (10, 0) and p (13, 4), t is 1.3, held to 1, and the distance to (10, 0) is 5. With a
// and b equal, t stays 0 and the distance to a is returned, without a division by zero.
double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return QLineF(p, a + t * ab).length();
}

} // namespace

bool DrawingObject::shapeHits(const QPointF& point, double tolerance) const
{
    switch (m_kind) {
    case ObjectKind::Bezier: {
        QPainterPathStroker stroker;
        // The stroke lies half on either side of the curve, so twice the tolerance reaches the
        // tolerance on both.
        stroker.setWidth(2 * tolerance);
        return stroker.createStroke(BezierPath(m_points)).contains(point);
    }
    case ObjectKind::Line:
    case ObjectKind::Polyline:
    case ObjectKind::Link:
    case ObjectKind::DimensionLine:
    case ObjectKind::PolyLink:
        for (int i = 1; i < m_points.size(); ++i) {
            if (distanceToSegment(point, m_points[i - 1], m_points[i]) <= tolerance)
                return true;
        }
        // A single point has no segment and is tested by its own distance; without points nothing
        // is hit.
        return m_points.size() == 1 && QLineF(point, m_points[0]).length() <= tolerance;
    case ObjectKind::Polygon:
        // By the odd-even rule, areas that a self-crossing outline covers twice are outside; their
        // edges can still be hit below.
        if (QPolygonF(m_points).containsPoint(point, Qt::OddEvenFill))
            return true;
        for (int i = 0; i < m_points.size(); ++i) {
            // The remainder joins the last point to the first, which closes the outline.
            if (distanceToSegment(point, m_points[i], m_points[(i + 1) % m_points.size()]) <=
                tolerance)
                return true;
        }
        return false;
    case ObjectKind::Triangle:
    case ObjectKind::Diamond:
    case ObjectKind::Pentagon:
    case ObjectKind::Star:
    case ObjectKind::Hexagon:
    case ObjectKind::Octagon: {
        QPainterPath path;
        path.addPolygon(PolyfigurePolygon(m_kind, m_rect));
        // Closed so that the stroke also covers the edge back to the first corner.
        path.closeSubpath();
        QPainterPathStroker stroker;
        stroker.setWidth(2 * tolerance);
        return path.contains(point) || stroker.createStroke(path).contains(point);
    }
    case ObjectKind::Pie:
    case ObjectKind::Chord:
    case ObjectKind::Ellipse: {
        QPainterPath path;
        // The ellipse is widened by the tolerance on all sides. Pies and chords are tested as the
        // full ellipse too.
        path.addEllipse(m_rect.adjusted(-tolerance, -tolerance, tolerance, tolerance));
        return path.contains(point);
    }
    default:
        return m_rect.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(point);
    }
}

// A field added to the saved state has to be copied here and compared in sameMovedBy, or it is
// lost in copies and its changes go unnoticed. The copy has no parent; its children get the copy
// as theirs through addChild.
std::unique_ptr<DrawingObject> DrawingObject::clone() const
{
    auto copy = std::make_unique<DrawingObject>(m_id, m_kind);
    copy->m_rect = m_rect;
    copy->m_points = m_points;
    copy->m_tag = m_tag;
    copy->m_text = m_text;
    copy->m_fields = m_fields;
    copy->m_saved = m_saved;
    copy->m_picture = m_picture;
    copy->m_pictureData = m_pictureData;
    copy->m_pattern = m_pattern;
    copy->m_connectors = m_connectors;
    copy->m_extra = m_extra;
    for (const auto& child : m_children)
        copy->addChild(child->clone());
    return copy;
}

bool DrawingObject::sameSavedState(const DrawingObject& other) const
{
    return sameMovedBy(other, QPointF());
}

bool DrawingObject::sameMovedBy(const DrawingObject& other, const QPointF& by) const
{
    // Without a distance the points are compared at once; with one, just their number is, which
    // keeps the index in the loop below within both lists. Qt compares these points and rectangles
    // with a small tolerance, so rounding from the move does not make them differ.
    const bool place = by.isNull() ? m_rect == other.m_rect && m_points == other.m_points
                                   : m_rect.translated(by) == other.m_rect && m_points.size() == other.m_points.size();
    if (m_id != other.m_id || m_kind != other.m_kind || !place || m_tag != other.m_tag || m_text != other.m_text ||
        m_fields != other.m_fields || m_saved != other.m_saved || m_connectors != other.m_connectors ||
        m_extra != other.m_extra || m_picture != other.m_picture || !sameBytes(m_pictureData, other.m_pictureData) ||
        m_pattern != other.m_pattern || m_children.size() != other.m_children.size())
        return false;
    if (!by.isNull()) {
        for (qsizetype i = 0; i < m_points.size(); ++i) {
            if (m_points[i] + by != other.m_points[i])
                return false;
        }
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        // Children are compared in order, by the same distance, so the same children in another
        // order count as a change.
        if (!m_children[i]->sameMovedBy(*other.m_children[i], by))
            return false;
    }
    return true;
}

// Adding and subtracting a large distance can lose digits: 0.1 moved by 1e9 and back is no longer
// 0.1. The plain doubles are compared because QPointF's own comparison would let such a small
// difference pass.
bool DrawingObject::movesBackExactly(const QPointF& by) const
{
    const auto back = [&by](const QPointF& point) {
        return (point.x() + by.x()) - by.x() == point.x() && (point.y() + by.y()) - by.y() == point.y();
    };
    // The top left corner is enough for the rectangle, since a move leaves its width and height as
    // they are.
    return back(m_rect.topLeft()) && std::all_of(m_points.begin(), m_points.end(), back) &&
           std::all_of(m_children.begin(), m_children.end(),
                       [&by](const auto& child) { return child->movesBackExactly(by); });
}

bool DrawingObject::setConnector(int index, const Connector& wanted)
{
    // Kept to what the connector shapes can draw, as the page file reads them.
    Connector connector = wanted;
    connector.shape = std::clamp(connector.shape, 0, 255);
    connector.flags = std::clamp(connector.flags, 0, 0xFFFF);
    // A size that is NaN or infinite becomes 0, and others are held between 0 and 1000, so that
    // 1500 is kept as 1000.
    for (float* size : {&connector.width, &connector.length})
        *size = std::isfinite(*size) ? std::clamp(*size, 0.0f, 1000.0f) : 0.0f;
    if (index == int(ConnectorEnd::Both)) {
        m_connectors[0] = connector;
        m_connectors[1] = connector;
        return true;
    }
    const auto slot = ConnectorSlot(index);
    // An unknown index leaves both ends as they were.
    if (!slot)
        return false;
    m_connectors[*slot] = connector;
    return true;
}

Connector DrawingObject::connector(int index) const
{
    // Both reads the same connector as index 0, although the two ends may differ. An unknown index
    // gives a default connector, not an error.
    const auto slot = ConnectorSlot(index == int(ConnectorEnd::Both) ? 0 : index);
    return slot ? m_connectors[*slot] : Connector();
}
