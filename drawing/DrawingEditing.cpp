// The parts of the drawing control the schema editor drives: targets, actions, zoom, page
// settings, export settings and pictures from memory.
#include "drawing/DrawingControl.h"

#include "drawing/DrawingItem.h"
#include "drawing/DrawingLimits.h"
#include "drawing/DrawingMime.h"
#include "drawing/PageFile.h"
#include "drawing/PictureFile.h"

#include <QBuffer>
#include <QHash>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QGraphicsScene>
#include <QImageReader>
#include <QResizeEvent>
#include <cmath>

// Edits the drawing for callers that name a target instead of objects. Where a target may mean the
// template for new objects, defaultsFor() is asked first; otherwise targetObjects() lists what to
// work on. Changes go to the objects in m_page, then to the items in m_items that show them, and
// last to markChanged(); a plain move instead records just ids and a distance, the form
// shiftObjects() works from. Moves, turns and layouts pass through keepInside() to stay within
// DrawingLimits. The rest fits the display to the viewport, redraws links and exchanges objects
// through the clipboard.
bool IsEditTool(int mode)
{
    return (mode >= 0 && mode <= 14) || (mode >= 22 && mode <= 24);
}

// Drops whatever the previous tool had half done, its points, its drag and the link's first
// object, so the new tool starts afresh. Only EditTool::Show leads to the run mode.
void DrawingControl::setTool(EditTool tool)
{
    m_tool = tool;
    m_toolPoints.clear();
    m_toolDragging = false;
    m_linkFrom = kNoObject;
    setMode(tool == EditTool::Show ? DrawingMode::Run : DrawingMode::Edit);
}

// Not a plain read: the current object becomes the first selected one, or kNoObject when the
// selection is empty.
int DrawingControl::currentFirstSelected()
{
    m_current = m_selection.isEmpty() ? kNoObject : m_selection.front();
    return m_current;
}

// Lists objects in page order for All and Print, in selection order otherwise. Selected ids that
// the page does not find are passed over. The list is empty for NewObjects, and for
// SelectionOrDefaults with nothing selected, so callers that support defaults must ask
// defaultsFor() first.
QList<DrawingObject*> DrawingControl::targetObjects(ObjectTarget target) const
{
    QList<DrawingObject*> objects;
    switch (target) {
    case ObjectTarget::All:
    case ObjectTarget::Print:
        for (const auto& object : m_page.objects())
            objects.append(object.get());
        break;
    case ObjectTarget::Selection:
    case ObjectTarget::SelectionOrDefaults:
        // The selection holds top-level objects.
        objects.reserve(m_selection.size());
        for (int id : m_selection) {
            DrawingObject* object = m_page.find(id);
            if (object && !object->parent())
                objects.append(object);
        }
        break;
    case ObjectTarget::NewObjects:
        break;
    }
    return objects;
}

// The defaults of new objects where the target means them, else null.
DrawingObject* DrawingControl::defaultsFor(ObjectTarget target) const
{
    if (target == ObjectTarget::NewObjects ||
        (target == ObjectTarget::SelectionOrDefaults && m_selection.isEmpty())) {
        // Made on first use. The const_cast is needed because const readers such as
        // targetProperty() come through here; m_defaults keeps ownership of the object.
        if (!m_defaults)
            const_cast<DrawingControl*>(this)->m_defaults =
                std::make_unique<DrawingObject>(kNoObject, ObjectKind::Rectangle);
        return m_defaults.get();
    }
    return nullptr;
}

QVariant DrawingControl::targetProperty(ObjectTarget target, ObjectProperty property) const
{
    if (DrawingObject* defaults = defaultsFor(target))
        return defaults->property(property);
    // The first object of the target is all a read needs.
    const DrawingObject* first = nullptr;
    // NewObjects has already returned above, so the else branch serves All and Print.
    if (target == ObjectTarget::Selection || target == ObjectTarget::SelectionOrDefaults) {
        for (int id : m_selection) {
            if ((first = m_page.find(id)))
                break;
        }
    } else if (m_page.count() > 0) {
        first = m_page.objects().front().get();
    }
    return first ? first->property(property) : DrawingObject::defaultValue(property);
}

void DrawingControl::setTargetProperty(ObjectTarget target, ObjectProperty property,
                                       const QVariant& value)
{
    // Writing to the defaults alters no object on the page, so nothing is refreshed or marked
    // changed.
    if (DrawingObject* defaults = defaultsFor(target)) {
        defaults->setProperty(property, value, Write::Saved);
        return;
    }
    bool changedAny = false;
    for (DrawingObject* object : targetObjects(target)) {
        // Refreshing and marking are decided apart: the result of setProperty() asks for a
        // refresh, while the saved value before and after tells whether the drawing changed.
        const QVariant before = object->savedProperty(property);
        if (object->setProperty(property, value, Write::Saved))
            refreshObject(object->id());
        changedAny = changedAny || object->savedProperty(property) != before;
    }
    if (changedAny)
        markChanged();
}

Connector DrawingControl::targetConnector(ObjectTarget target, int index) const
{
    if (DrawingObject* defaults = defaultsFor(target))
        return defaults->connector(index);
    const QList<DrawingObject*> objects = targetObjects(target);
    return objects.isEmpty() ? Connector() : objects.front()->connector(index);
}

void DrawingControl::setTargetConnector(ObjectTarget target, int index, const Connector& connector)
{
    if (DrawingObject* defaults = defaultsFor(target)) {
        defaults->setConnector(index, connector);
        return;
    }
    bool changedAny = false;
    for (DrawingObject* object : targetObjects(target)) {
        // Copied so that a write that leaves the connectors as they were causes neither a refresh
        // nor a change mark.
        const Connectors before = object->connectors();
        object->setConnector(index, connector);
        if (object->connectors() != before) {
            refreshObject(object->id());
            changedAny = true;
        }
    }
    if (changedAny)
        markChanged();
}

// Gives each item its object's index in the page as z value, so objects later in the list are
// drawn on top. Has to run after the page order changes, because the scene stacks items by z
// value. An object without an item is skipped.
void DrawingControl::reorder()
{
    for (int i = 0; i < m_page.count(); ++i) {
        if (DrawingItem* item = m_items.value(m_page.objects()[std::size_t(i)]->id()))
            item->setZValue(i);
    }
}

// Grouping, ungrouping and copying treat the target as a whole and return from the first switch;
// the order, flip and turn actions go on to the loop over single objects.
bool DrawingControl::apply(ObjectTarget target, ObjectAction action)
{
    QList<DrawingObject*> objects = targetObjects(target);
    if (objects.isEmpty())
        return false;
    switch (action) {
    case ObjectAction::Group: {
        // groupSelection() works on m_selection, so the target's ids are put there for the call,
        // and the old selection comes back if no group was made.
        const QList<int> before = m_selection;
        QList<int> ids;
        for (DrawingObject* object : objects) {
            if (!object->parent())
                ids.append(object->id());
        }
        m_selection = ids;
        if (groupSelection() != kNoObject)
            return true;
        m_selection = before;
        return false;
    }
    case ObjectAction::Ungroup: {
        QList<int> all;
        for (DrawingObject* object : objects) {
            if (object->kind() == ObjectKind::Group && !object->parent())
                all += m_page.ungroup(object->id());
        }
        if (all.isEmpty())
            return false;
        rebuild();
        m_selection = all;
        m_current = all.last();
        markChanged();
        return true;
    }
    case ObjectAction::CopyToFigureBuffer: {
        // The clones go into a page with the same logical rectangle and pixel size, which is kept
        // as serialized bytes, so later edits cannot alter the buffer. The drawing itself stays as
        // it was, hence no markChanged().
        DrawingPage buffer;
        buffer.setLogicalRect(m_page.logicalRect());
        buffer.setPixelSize(m_page.pixelSize());
        std::vector<std::unique_ptr<DrawingObject>> clones;
        for (DrawingObject* object : objects)
            clones.push_back(object->clone());
        buffer.addAll(std::move(clones));
        m_figureBuffer = PageFile::Serialize(buffer);
        return true;
    }
    default:
        break;
    }

    bool changedAny = false;
    // Each object moves past the ones already moved, so the moved objects keep their order.
    const bool topFirst = action == ObjectAction::ToBack || action == ObjectAction::OneUp;
    // With A at index 1 and B at 3, ToBack moves B first and then A, which leaves A, B at the
    // bottom. ToFront moves A first and then B, so A again ends up below B.
    std::sort(objects.begin(), objects.end(), [&](DrawingObject* a, DrawingObject* b) {
        const int ia = m_page.indexOf(m_page.topLevelOf(a->id())->id());
        const int ib = m_page.indexOf(m_page.topLevelOf(b->id())->id());
        return topFirst ? ia > ib : ia < ib;
    });
    for (DrawingObject* object : objects) {
        const int id = object->id();
        const QPointF centre = object->bounds().center();
        QTransform about;
        switch (action) {
        case ObjectAction::ToBack:
            // The call stands before the || so that it runs even when changedAny is already true.
            changedAny = m_page.toBack(id) || changedAny;
            continue;
        case ObjectAction::ToFront:
            changedAny = m_page.toFront(id) || changedAny;
            continue;
        case ObjectAction::OneUp:
            changedAny = m_page.oneUp(id) || changedAny;
            continue;
        case ObjectAction::OneDown:
            changedAny = m_page.oneDown(id) || changedAny;
            continue;
        case ObjectAction::FlipHorizontal:
            // Qt applies the last call first: the centre goes to the origin, x is mirrored, and
            // the centre goes back. With the centre at 100, x = 130 becomes 30, then -30, then 70.
            about.translate(centre.x(), centre.y()).scale(-1, 1).translate(-centre.x(), -centre.y());
            break;
        case ObjectAction::FlipVertical:
            about.translate(centre.x(), centre.y()).scale(1, -1).translate(-centre.x(), -centre.y());
            break;
        case ObjectAction::RotateLeft:
            about.translate(centre.x(), centre.y()).rotate(-90).translate(-centre.x(), -centre.y());
            break;
        case ObjectAction::RotateRight:
            about.translate(centre.x(), centre.y()).rotate(90).translate(-centre.x(), -centre.y());
            break;
        default:
            continue;
        }
        object->applyTransform(about);
        // A turn can push a long object over the edge even though its centre stays put.
        keepInside(*object);
        refreshObject(id);
        changedAny = true;
    }
    if (!changedAny)
        return false;
    reorder();
    viewport()->update();
    markChanged();
    return true;
}

bool DrawingControl::deleteTarget(ObjectTarget target)
{
    QList<int> ids;
    for (DrawingObject* object : targetObjects(target))
        ids.append(object->id());
    if (ids.isEmpty())
        return false;
    // Keeps the removed objects alive until the function ends, so items that point at them stay
    // valid until rebuild() has run.
    std::vector<std::unique_ptr<DrawingObject>> taken;
    for (int id : ids) {
        if (auto object = m_page.take(id))
            taken.push_back(std::move(object));
    }
    m_current = kNoObject;
    m_selection.clear();
    rebuild();
    markChanged();
    return true;
}

// An empty target gives a null rectangle, which copyAs() takes as nothing to copy.
QRectF DrawingControl::targetBounds(ObjectTarget target) const
{
    QRectF bounds;
    for (DrawingObject* object : targetObjects(target))
        bounds = bounds.isNull() ? object->bounds() : bounds.united(object->bounds());
    return bounds;
}

namespace {

QRectF unite(const QRectF& area, const QRectF& bounds)
{
    return area.isNull() ? bounds : area.united(bounds);
}

} // namespace

// Limits the joined box of the objects, so that they stop at the edge together and keep their
// distances from one another.
QPointF DrawingControl::limitedShift(const QList<DrawingObject*>& objects, const QPointF& shift) const
{
    QRectF area;
    for (const DrawingObject* object : objects)
        area = unite(area, object->bounds());
    return limitedShift(area, shift);
}

// Corrects the shift by where the area would land: if a shift of 20 would end 5 past the right
// edge, the correction is -5 and 15 remains.
QPointF DrawingControl::limitedShift(const QRectF& area, const QPointF& shift)
{
    return shift + DrawingLimits::ShiftInside(area.translated(shift));
}

// Returns true when the object was outside and had to be altered; moveTarget() then no longer
// treats the move as a plain shift.
bool DrawingControl::keepInside(DrawingObject& object)
{
    if (DrawingLimits::Inside(object.bounds()))
        return false;
    const double most = DrawingLimits::kMaxCoordinate;
    // Twice: a shift of fractions may round a hair past the edge.
    for (int pass = 0; pass < 2 && !DrawingLimits::Inside(object.bounds()); ++pass) {
        const QRectF bounds = object.bounds();
        // An object wider or higher than the whole allowed range fits nowhere by shifting alone,
        // so its corners are clamped first, which shrinks it.
        if (bounds.width() > 2 * most || bounds.height() > 2 * most)
            object.setBounds(QRectF(DrawingLimits::ClampPoint(bounds.topLeft()),
                                    DrawingLimits::ClampPoint(bounds.bottomRight())));
        const QPointF shift = DrawingLimits::ShiftInside(object.bounds());
        object.applyTransform(QTransform::fromTranslate(shift.x(), shift.y()));
    }
    if (!DrawingLimits::Inside(object.bounds())) {
        // What is left past the edge is rounding: the points themselves go to it.
        QVector<QPointF> points = object.points();
        for (QPointF& point : points)
            point = DrawingLimits::ClampPoint(point);
        object.setPoints(points);
        const QRectF rect = object.rect();
        object.setRect(QRectF(DrawingLimits::ClampPoint(rect.topLeft()), DrawingLimits::ClampPoint(rect.bottomRight())));
        for (const auto& child : object.children())
            keepInside(*child);
    }
    return true;
}

// The cached selection frames are dropped because they show the old places. moveTarget() therefore
// stores its new frames after the last call to this.
void DrawingControl::refreshMoved(DrawingItem* item, const QPointF& by)
{
    m_framesFor.reset();
    if (item) {
        ++m_repaintRequests;
        item->moved(by, transform());
    }
}

// Takes the area as it is after the move and subtracts the shift to get the one before, so both
// places are covered.
void DrawingControl::repaintMoved(const QRectF& area, const QPointF& by)
{
    // Moves over most of what the screen shows paint all of it again: the scene then spares
    // working out where each moved item was and is.
    const QRectF shown = mapToScene(viewport()->rect()).boundingRect();
    const QRectF covered = shown.intersected(area.united(area.translated(-by)));
    // The limit is half the view: with 800 by 600 shown, a covered part of 600 by 400 is exactly
    // half and already updates the whole scene.
    if (2 * covered.width() * covered.height() >= shown.width() * shown.height())
        m_scene->update();
    viewport()->update();
}

// Moves the target as one body by a distance in pixels. The order matters: limit the shift,
// transform the objects, repaint, store the new frames, then record the change. Returns false when
// nothing moved.
bool DrawingControl::moveTarget(ObjectTarget target, double dx, double dy)
{
    const bool selected = target == ObjectTarget::Selection || target == ObjectTarget::SelectionOrDefaults;
    // The selected objects through their items (the selection holds top-level objects): one
    // look-up each on a large page.
    QList<DrawingObject*> objects;
    std::vector<DrawingItem*> items;
    if (selected) {
        objects.reserve(m_selection.size());
        items.reserve(std::size_t(m_selection.size()));
        for (int id : std::as_const(m_selection)) {
            if (DrawingItem* item = m_items.value(id)) {
                objects.append(item->object());
                items.push_back(item);
            }
        }
    } else {
        objects = targetObjects(target);
        // The items run parallel to the objects by index. An entry may be null, which
        // refreshMoved() tests for.
        for (const DrawingObject* object : std::as_const(objects))
            items.push_back(m_items.value(object->id()));
    }
    if (objects.isEmpty() || (dx == 0 && dy == 0))
        return false;
    // Pixels become drawing units: 10 pixels at 2.5 units each are 25 units.
    const QPointF wanted(dx * m_page.unitsPerPixelX(), dy * m_page.unitsPerPixelY());
    // The frames shown are the selected objects' bounds.
    QPointF limited;
    // The cached frames serve only if they belong to this very selection and there is one for each
    // object found; otherwise the bounds are gathered from the objects.
    if (selected && m_framesFor == m_selection && m_frames.size() == std::size_t(objects.size())) {
        QRectF area;
        for (const QRectF& frame : m_frames)
            area = unite(area, frame);
        limited = limitedShift(area, wanted);
    } else {
        limited = limitedShift(objects, wanted);
    }
    // At the edge nothing moves, and nothing changed.
    if (limited.isNull())
        return false;
    const QTransform shift = QTransform::fromTranslate(limited.x(), limited.y());
    // A move that the same distance back undoes exactly is kept as the move, not as copies.
    bool pure = true;
    std::vector<QRectF> frames;
    frames.reserve(std::size_t(objects.size()));
    QRectF moved;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        DrawingObject* object = objects[i];
        // Asked before the transform, while the object still has the coordinates it would have to
        // return to. A single object that fails rules out the short form for the whole move.
        pure = pure && !object->parent() && object->movesBackExactly(limited);
        object->applyTransform(shift);
        if (keepInside(*object)) {
            pure = false;
            refreshObject(object->id());
        } else {
            refreshMoved(items[std::size_t(i)], limited);
        }
        frames.push_back(object->bounds());
        moved = moved.united(frames.back());
    }
    repaintMoved(moved, limited);
    // The selection's frames are where its objects went.
    if (selected && objects.size() == m_selection.size())
        setSelectionFrames(std::move(frames));
    // Links are followed here only for a pure move. If one was redrawn, the change is more than a
    // single shift and goes through markChanged() instead.
    if (pure && !followLinks()) {
        std::vector<int> ids;
        ids.reserve(std::size_t(objects.size()));
        for (const DrawingObject* object : objects)
            ids.push_back(object->id());
        // This path bypasses markChanged(), so the modified flag, the step and the notification
        // are each seen to here.
        m_modified = true;
        takeMoveStep(std::move(ids), limited);
        notifyChanged();
    } else {
        markChanged();
    }
    return true;
}

// Applies a shift exactly as given, without limiting it, and ends an open text edit before
// anything moves. m_restoring stays set until markChanged() has returned.
void DrawingControl::shiftObjects(const std::vector<int>& ids, const QPointF& by)
{
    m_restoring = true;
    finishTextEdit(false);
    const QTransform shift = QTransform::fromTranslate(by.x(), by.y());
    QRectF moved;
    // The moved objects were top-level ones, shown by their items.
    for (int id : ids) {
        DrawingItem* item = m_items.value(id);
        if (DrawingObject* object = item ? item->object() : m_page.find(id)) {
            object->applyTransform(shift);
            refreshMoved(item, by);
            moved = moved.united(object->bounds());
        }
    }
    repaintMoved(moved, by);
    // As after every undo: nothing selected, no current object.
    m_selection.clear();
    m_current = kNoObject;
    markChanged();
    m_restoring = false;
}

// Inserts the figure buffer with the top left corner of its joined bounds at the given pixel.
// Returns false when the buffer is empty or cannot be parsed.
bool DrawingControl::drawFigureBuffer(const QPointF& pixel)
{
    DrawingPage buffer;
    if (m_figureBuffer.isEmpty() || !PageFile::Parse(m_figureBuffer, buffer))
        return false;
    std::vector<std::unique_ptr<DrawingObject>> objects;
    QRectF bounds;
    while (buffer.count() > 0) {
        auto object = buffer.take(buffer.objects().front()->id());
        bounds = bounds.isNull() ? object->bounds() : bounds.united(object->bounds());
        objects.push_back(std::move(object));
    }
    const QPointF target(pixelToDrawingX(pixel.x()), pixelToDrawingY(pixel.y()));
    // One shift serves all objects, which keeps their layout: with bounds starting at (40, 30) and
    // a target of (100, 50), they move by (60, 20).
    const QPointF shift = target - bounds.topLeft();
    for (auto& object : objects)
        object->applyTransform(QTransform::fromTranslate(shift.x(), shift.y()));
    // The copies get new ids, as their originals may still be on this page.
    adopt(m_page.addRenumbered(std::move(objects)));
    return true;
}

// Empty sizes and the size already set are ignored, so repeated resize events do not redo the
// geometry.
void DrawingControl::setDisplaySize(const QSizeF& size)
{
    if (size.width() <= 0 || size.height() <= 0 || size == m_displaySize)
        return;
    m_displaySize = size;
    applyGeometry();
}

// Fit takes effect at once if the viewport has a size; otherwise a later resizeEvent() applies it.
// Other modes leave the display size as it is.
void DrawingControl::setSizeMode(SizeMode mode)
{
    m_sizeMode = mode;
    if (mode == SizeMode::Fit && viewport()->width() > 0 && viewport()->height() > 0)
        setDisplaySize(QSizeF(viewport()->size()));
}

void DrawingControl::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (m_sizeMode == SizeMode::Fit && !event->size().isEmpty())
        setDisplaySize(QSizeF(viewport()->size()));
}

void DrawingControl::setSettings(const PageSettings& wanted)
{
    // Kept to what a page file holds.
    PageSettings settings = wanted;
    const PageSettings fresh;
    // Finite values are clamped, so a grid width of -5 becomes 0 and a marker size of 5000 becomes
    // 1000. Infinity and NaN take the default instead; std::clamp would let a NaN through.
    auto keep = [](double value, double highest, double fallback) {
        return std::isfinite(value) ? std::clamp(value, 0.0, highest) : fallback;
    };
    settings.gridWidth = keep(settings.gridWidth, DrawingLimits::kMaxCoordinate, fresh.gridWidth);
    settings.gridHeight = keep(settings.gridHeight, DrawingLimits::kMaxCoordinate, fresh.gridHeight);
    settings.markerSize = keep(settings.markerSize, 1000, fresh.markerSize);
    // Compared after clamping, so a request that comes down to the present settings marks nothing
    // as changed.
    if (settings == m_page.settings())
        return;
    m_page.setSettings(settings);
    m_scene->update();
    viewport()->update();
    markChanged();
}

// Takes either a page in the drawing's own format or an image, told apart by the first 64 bytes. A
// page without objects counts as success and adds nothing.
bool DrawingControl::loadPictureData(const QByteArray& data, QString* error)
{
    if (PageFile::LooksLikePage(data.left(64))) {
        DrawingPage read;
        if (!PageFile::Parse(data, read, error))
            return false;
        std::vector<std::unique_ptr<DrawingObject>> objects;
        while (read.count() > 0)
            objects.push_back(read.take(read.objects().front()->id()));
        if (objects.empty())
            return true;
        if (objects.size() > 1) {
            // Several objects come in as one group, so the picture arrives as a single object.
            // After the moves the vector holds null pointers, which clear() removes before the
            // group goes in.
            auto group = std::make_unique<DrawingObject>(kNoObject, ObjectKind::Group);
            for (auto& object : objects)
                group->addChild(std::move(object));
            objects.clear();
            objects.push_back(std::move(group));
        }
        m_page.dropLive();
        adopt(m_page.addAll(std::move(objects)));
        return true;
    }
    const PictureFile picture = PictureFile::FromData(data, error);
    if (picture.image.isNull())
        return false;
    return addPicture(picture.image, picture.data);
}

int DrawingControl::linkedObject(int end) const
{
    const DrawingObject* link = current();
    if (!link || (end != 0 && end != 1))
        return kNoObject;
    return link->property(end == 0 ? ObjectProperty::LinkFrom : ObjectProperty::LinkTo).toInt();
}

// Stores offsets and flags for one end of the current link, 0 for its start and 1 for its end.
// followLinks() adds the offsets to the centre of the joined object when it works out the points.
bool DrawingControl::bindLinkEnd(int end, int offsetX, int offsetY, int flags)
{
    DrawingObject* link = current();
    if (!link || (link->kind() != ObjectKind::Link && link->kind() != ObjectKind::PolyLink) || (end != 0 && end != 1))
        return false;
    link->setProperty(end == 0 ? ObjectProperty::LinkStartOffsetX : ObjectProperty::LinkEndOffsetX, offsetX, Write::Saved);
    link->setProperty(end == 0 ? ObjectProperty::LinkStartOffsetY : ObjectProperty::LinkEndOffsetY, offsetY, Write::Saved);
    link->setProperty(end == 0 ? ObjectProperty::LinkStartFlags : ObjectProperty::LinkEndFlags, flags, Write::Saved);
    markChanged();
    return true;
}

// Every link starts and ends where its objects are now.
bool DrawingControl::followLinks()
{
    bool followed = false;
    for (const auto& object : m_page.objects()) {
        DrawingObject* link = object.get();
        if (link->kind() != ObjectKind::Link && link->kind() != ObjectKind::PolyLink)
            continue;
        const DrawingObject* from = m_page.find(link->property(ObjectProperty::LinkFrom).toInt());
        const DrawingObject* to = m_page.find(link->property(ObjectProperty::LinkTo).toInt());
        // A link keeps its points when either end finds no object or names the link itself.
        if (!from || !to || from == link || to == link)
            continue;
        const QPointF a = from->bounds().center() +
                          QPointF(link->property(ObjectProperty::LinkStartOffsetX).toInt(),
                                  link->property(ObjectProperty::LinkStartOffsetY).toInt());
        const QPointF b = to->bounds().center() + QPointF(link->property(ObjectProperty::LinkEndOffsetX).toInt(),
                                                          link->property(ObjectProperty::LinkEndOffsetY).toInt());
        QVector<QPointF> points{a, b};
        if (link->kind() == ObjectKind::PolyLink) {
            // The bend lies halfway across: from (10, 20) to (50, 80) the line runs through (30,
            // 20) and (30, 80).
            const double middle = (a.x() + b.x()) / 2;
            points = {a, QPointF(middle, a.y()), QPointF(middle, b.y()), b};
        }
        // Clamped before the comparison; otherwise a link held at the edge would differ from its
        // stored points on each call and count as followed without having moved.
        for (QPointF& point : points)
            point = DrawingLimits::ClampPoint(point);
        if (points == link->points())
            continue;
        link->setPoints(points);
        refreshObject(link->id());
        followed = true;
    }
    return followed;
}

// Places the objects in a grid inside the rectangle, row by row, in their present order from top
// to bottom and then left to right. The gaps are in drawing units. Returns how many were placed,
// or 0 for fewer than two objects or an empty area.
int DrawingControl::arrange(ObjectTarget target, const QRectF& rect, double minDx, double minDy, int mode,
                            int parameter)
{
    QList<DrawingObject*> objects;
    for (DrawingObject* object : targetObjects(target)) {
        // Links follow what they join; they are not placed themselves.
        if (object->kind() != ObjectKind::Link && object->kind() != ObjectKind::PolyLink && !object->parent())
            objects.append(object);
    }
    const QRectF area = rect.normalized();
    if (objects.size() < 2 || area.isEmpty())
        return 0;
    std::sort(objects.begin(), objects.end(), [](DrawingObject* a, DrawingObject* b) {
        const QRectF ra = a->bounds();
        const QRectF rb = b->bounds();
        return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
    });
    const int count = int(objects.size());
    // Nearly square by default: 7 objects give 3 columns and (7 + 2) / 3 = 3 rows. A negative mode
    // lets the parameter set the columns, up to the number of objects.
    int columns = int(std::ceil(std::sqrt(double(count))));
    if (mode < 0 && parameter > 0)
        columns = std::min(parameter, count);
    const int rows = (count + columns - 1) / columns;
    // The gaps come off first: a width of 320 with 3 columns and gaps of 10 leaves cells of 100,
    // starting at 0, 110 and 220. Gaps that use up the area give cells of zero size, not negative.
    const double cellWidth = std::max(0.0, (area.width() - (columns - 1) * minDx) / columns);
    const double cellHeight = std::max(0.0, (area.height() - (rows - 1) * minDy) / rows);
    for (int i = 0; i < count; ++i) {
        DrawingObject* object = objects[i];
        const QRectF cell(area.left() + (i % columns) * (cellWidth + minDx),
                          area.top() + (i / columns) * (cellHeight + minDy), cellWidth, cellHeight);
        QRectF bounds = object->bounds();
        // Other modes only centre the object in its cell. Here 200 by 50 in a cell of 100 by 100
        // has the ratios 0.5 and 2, takes the smaller and becomes 100 by 25. A side of zero length
        // counts as ratio 1, which avoids a division by zero.
        if (mode == 0) {
            // Scaled into the cell, keeping its proportions.
            const double scale = std::min(bounds.width() > 0 ? cell.width() / bounds.width() : 1.0,
                                          bounds.height() > 0 ? cell.height() / bounds.height() : 1.0);
            bounds.setSize(bounds.size() * scale);
        }
        bounds.moveCenter(cell.center());
        object->setBounds(bounds);
        keepInside(*object);
        refreshObject(object->id());
    }
    viewport()->update();
    markChanged();
    return count;
}

void DrawingControl::rotateDrawing(int quarterTurns)
{
    // Brings any count into 0 to 3: -1 becomes 3 and 5 becomes 1. The added 4 is needed because %
    // keeps the sign of a negative number.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (turns == 0)
        return;
    for (int i = 0; i < turns; ++i) {
        // A quarter turn clockwise about the page's top left corner, moved back onto the page.
        const QRectF logical = m_page.logicalRect();
        QTransform turn;
        // Applied from the last call to the first. On a page at (0, 0) of 400 by 300, the bottom
        // left corner (0, 300) turns to (-300, 0), and the shift by the height brings it to (0,
        // 0).
        turn.translate(logical.left() + logical.height(), logical.top());
        turn.rotate(90);
        turn.translate(-logical.left(), -logical.top());
        for (const auto& object : m_page.objects()) {
            object->applyTransform(turn);
            keepInside(*object);
        }
        // Swapped inside the loop, because the next turn reads the logical rectangle again. The
        // pixel and display sizes are swapped with it to keep the proportions.
        m_page.setLogicalRect(QRectF(logical.left(), logical.top(), logical.height(), logical.width()));
        m_page.setPixelSize(m_page.pixelSize().transposed());
        if (!m_displaySize.isEmpty())
            m_displaySize.transpose();
    }
    applyGeometry();
    markChanged();
}

void DrawingControl::startSelectionDrag()
{
    if (m_mode == DrawingMode::Edit && !m_selection.isEmpty())
        m_selectionDrag = true;
}

// The last argument of hoverText() is 0 on entering an object, 2 while staying on it and 1 on
// leaving. Going straight from one object to another emits 1 first and then 0.
void DrawingControl::hover(const QPointF& scenePoint, int hit)
{
    const QPoint pixel = eventPixel(scenePoint);
    if (hit == m_hovered) {
        if (hit != kNoObject)
            emit hoverText(pixel.x(), pixel.y(), 2);
        return;
    }
    if (m_hovered != kNoObject)
        emit hoverText(pixel.x(), pixel.y(), 1);
    m_hovered = hit;
    if (hit != kNoObject) {
        // Only while editing: in the run mode the program's own walk owns the current object.
        if (m_mode == DrawingMode::Edit)
            m_current = hit;
        emit hoverText(pixel.x(), pixel.y(), 0);
    }
}

// Bit 0x1 asks for the drawing's own format, either bit of 0x6 for a picture. With nothing
// selected or none of these bits set, the clipboard is left alone.
bool DrawingControl::copyAs(int formats)
{
    const QRectF area = targetBounds(ObjectTarget::Selection);
    if (area.isNull() || !(formats & 0x7))
        return false;
    // The drawing's own format first; the picture goes into the same clipboard data.
    if (!copy(CopySource::Selection))
        return false;
    if (!(formats & 0x6))
        return true;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    auto* data = new QMimeData;
    // The new data will replace what copy() put on the clipboard, so the own format is carried
    // over here, or left out if it was not asked for.
    if (formats & 0x1) {
        const QMimeData* own = clipboard->mimeData();
        data->setData(DrawingMime::kObjects, own->data(DrawingMime::kObjects));
    }
    // 250 units at 2.5 per pixel give 100 pixels. The minimum of 1 lets a level line, which has no
    // height, still yield an image.
    const QSize size(std::max(1, qRound(area.width() / m_page.unitsPerPixelX())),
                     std::max(1, qRound(area.height() / m_page.unitsPerPixelY())));
    QImage image(size, QImage::Format_RGB32);
    image.fill(m_page.settings().pictureColour);
    {
        // The enclosing block ends the painter before the image is handed on.
        QPainter painter(&image);
        painter.setRenderHints(renderHints());
        painter.scale(1.0 / m_page.unitsPerPixelX(), 1.0 / m_page.unitsPerPixelY());
        painter.translate(-area.topLeft());
        for (DrawingObject* object : targetObjects(ObjectTarget::Selection))
            m_painter.paint(painter, *object);
    }
    data->setImageData(image);
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

// The own format goes before the picture, and its result stands: if paste() fails, the picture is
// not tried.
bool DrawingControl::pasteAs(int formats)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    if ((formats & 0x1) && data->hasFormat(DrawingMime::kObjects))
        return paste();
    if ((formats & 0x6) && data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        return !image.isNull() && addPicture(image);
    }
    return false;
}
