/*
 * Holds a page's objects in one vector, bottom to top, and offers the edits on it: adding, taking,
 * reordering, grouping, and finding by id or by point. Two lookup tables, id to object and id to
 * place, are built on first use and dropped by a scope guard when an edit of the vector ends, so
 * lookups made during the edit leave no old entries behind. Reordering drops only the places,
 * since the objects themselves stay where they are in memory. The add methods keep ids unique,
 * nested objects included, while setObjects takes the ids as they come.
 */
#include "drawing/DrawingPage.h"

#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <limits>

namespace {

// Visits an object before its children, so in byId() a group comes before what it holds when both
// carry the same id.
template <typename Visit> void forEachObject(const DrawingObject& object, Visit&& visit)
{
    visit(object);
    for (const auto& child : object.children())
        forEachObject(*child, visit);
}

QSet<int> usedIds(const std::vector<std::unique_ptr<DrawingObject>>& objects)
{
    QSet<int> ids;
    for (const auto& object : objects)
        forEachObject(*object, [&](const DrawingObject& o) { ids.insert(o.id()); });
    return ids;
}

// One past the highest id in use; 64 bits, since the highest may be the largest int.
qint64 pastHighest(const QSet<int>& ids)
{
    // Starting one below the first id makes an empty page yield kFirstObjectId; ids lower than
    // that never affect the result.
    qint64 top = kFirstObjectId - 1;
    for (int id : ids)
        top = std::max<qint64>(top, id);
    return top + 1;
}

// The first unused id from next on; past the largest int it goes round to the first id. A page
// cannot hold as many objects as there are ids, so one is always free.
int freeId(const QSet<int>& used, qint64 next)
{
    constexpr qint64 last = std::numeric_limits<int>::max();
    qint64 id = next > last || next < kFirstObjectId ? kFirstObjectId : next;
    while (used.contains(int(id)))
        id = id == last ? kFirstObjectId : id + 1;
    return int(id);
}

// Gives the object and its children ids that are not in used (or all new ones when renumber).
void assignIds(DrawingObject& object, QSet<int>& used, qint64& next, bool renumber)
{
    // With 10 and 11 in use and next at 12, an incoming 11 becomes 12; its child that came as 12
    // then clashes and becomes 13.
    if (renumber || object.id() < kFirstObjectId || used.contains(object.id())) {
        object.setId(freeId(used, next));
        next = qint64(object.id()) + 1;
    }
    // Recorded before the children are visited, so that a child repeating its parent's id is
    // renumbered.
    used.insert(object.id());
    // A kept id can lie above next: keeping 40 while next is 13 moves next to 41.
    next = std::max(next, qint64(object.id()) + 1);
    for (const auto& child : object.children())
        assignIds(*child, used, next, renumber);
}

} // namespace

DrawingPage::DrawingPage() : m_logical(defaultLogicalRect()), m_pixels(defaultPixelSize()) {}

// Needed whenever objects come or go, because m_byId holds raw pointers that would outlast their
// objects. It can be const as it touches only the mutable tables.
void DrawingPage::objectsChanged() const
{
    m_byIdValid = false;
    m_byId.clear();
    orderChanged();
}

void DrawingPage::orderChanged() const
{
    m_placesValid = false;
    m_places.clear();
}

const QHash<int, DrawingObject*>& DrawingPage::byId() const
{
    if (!m_byIdValid) {
        m_byId.reserve(qsizetype(m_objects.size()));
        for (const auto& object : m_objects)
            forEachObject(*object, [&](const DrawingObject& o) {
                // The first of an id wins, as a walk from the bottom would find it.
                if (!m_byId.contains(o.id()))
                    m_byId.insert(o.id(), const_cast<DrawingObject*>(&o));
            });
        m_byIdValid = true;
    }
    return m_byId;
}

const QHash<int, int>& DrawingPage::places() const
{
    if (!m_placesValid) {
        m_places.reserve(qsizetype(m_objects.size()));
        // Runs from the top down because insert() replaces an earlier entry: of a repeated id the
        // lowest place stays, which is the top-level object that byId() meets first.
        for (int i = int(m_objects.size()) - 1; i >= 0; --i)
            m_places.insert(m_objects[std::size_t(i)]->id(), i);
        m_placesValid = true;
    }
    return m_places;
}

double DrawingPage::unitsPerPixelX() const
{
    // A default page gives 10000 / 1000 = 10 units a pixel; without a width the factor is 1, which
    // avoids a division by zero.
    return m_pixels.width() > 0 ? m_logical.width() / m_pixels.width() : 1.0;
}

double DrawingPage::unitsPerPixelY() const
{
    return m_pixels.height() > 0 ? m_logical.height() / m_pixels.height() : 1.0;
}

int DrawingPage::indexOf(int id) const
{
    return places().value(id, -1);
}

DrawingObject* DrawingPage::find(int id) const
{
    if (id < kFirstObjectId)
        return nullptr;
    return byId().value(id, nullptr);
}

DrawingObject* DrawingPage::topLevelOf(int id) const
{
    DrawingObject* object = find(id);
    while (object && object->parent())
        object = object->parent();
    return object;
}

int DrawingPage::add(std::unique_ptr<DrawingObject> object)
{
    std::vector<std::unique_ptr<DrawingObject>> one;
    one.push_back(std::move(object));
    return addAll(std::move(one)).value(0, kNoObject);
}

QList<int> DrawingPage::addAll(std::vector<std::unique_ptr<DrawingObject>> objects)
{
    const auto done = qScopeGuard([this] { objectsChanged(); });
    QSet<int> used = usedIds(m_objects);
    qint64 next = pastHighest(used);
    QList<int> ids;
    for (auto& object : objects) {
        // Each object's ids join used before the next one is looked at, so two incoming objects
        // cannot end up with the same id either. The pointers must not be null.
        assignIds(*object, used, next, false);
        ids.append(object->id());
        m_objects.push_back(std::move(object));
    }
    return ids;
}

QList<int> DrawingPage::addRenumbered(std::vector<std::unique_ptr<DrawingObject>> objects)
{
    const auto done = qScopeGuard([this] { objectsChanged(); });
    QSet<int> used = usedIds(m_objects);
    qint64 next = pastHighest(used);
    QList<int> ids;
    for (auto& object : objects) {
        assignIds(*object, used, next, true);
        ids.append(object->id());
        m_objects.push_back(std::move(object));
    }
    return ids;
}

int DrawingPage::create(ObjectKind kind, const QPointF& from, const QPointF& to)
{
    // This id is free already, so add() keeps it.
    auto object = std::make_unique<DrawingObject>(nextFreeId(), kind);
    if (object->usesPoints())
        object->setPoints({from, to});
    else
        object->setRect(QRectF(from, to));
    return add(std::move(object));
}

std::unique_ptr<DrawingObject> DrawingPage::take(int id)
{
    // The tables are dropped on the way out, not here, because find() and indexOf() below may
    // build them again while the object is still in the page.
    const auto done = qScopeGuard([this] { objectsChanged(); });
    DrawingObject* object = find(id);
    if (!object)
        return nullptr;
    if (DrawingObject* parent = object->parent()) {
        const auto& siblings = parent->children();
        for (int i = 0; i < int(siblings.size()); ++i) {
            if (siblings[std::size_t(i)].get() == object)
                return parent->takeChild(i);
        }
        return nullptr;
    }
    // The object has no parent, so it is the lowest top-level one with this id and places() has
    // its index, even if the id is repeated higher up.
    const int index = indexOf(id);
    auto taken = std::move(m_objects[std::size_t(index)]);
    m_objects.erase(m_objects.begin() + index);
    return taken;
}

std::vector<std::unique_ptr<DrawingObject>> DrawingPage::takeObjects()
{
    const auto done = qScopeGuard([this] { objectsChanged(); });
    return std::exchange(m_objects, {});
}

void DrawingPage::setObjects(std::vector<std::unique_ptr<DrawingObject>> objects)
{
    const auto done = qScopeGuard([this] { objectsChanged(); });
    // Destroys the objects held so far; pointers got from find() before this are no longer valid.
    m_objects = std::move(objects);
}

bool DrawingPage::toBack(int id)
{
    const auto done = qScopeGuard([this] { orderChanged(); });
    const int index = indexOf(id);
    if (index < 0)
        return false;
    // With A B C D, sending C (index 2) back gives C A B D: those beneath move up one and keep
    // their order. At index 0 nothing moves, hence false.
    std::rotate(m_objects.begin(), m_objects.begin() + index, m_objects.begin() + index + 1);
    return index != 0;
}

bool DrawingPage::toFront(int id)
{
    const auto done = qScopeGuard([this] { orderChanged(); });
    const int index = indexOf(id);
    if (index < 0)
        return false;
    // The mirror of toBack(): with A B C D, bringing B to the front gives A C D B. The topmost
    // object stays put and gives false.
    std::rotate(m_objects.begin() + index, m_objects.begin() + index + 1, m_objects.end());
    return index != count() - 1;
}

bool DrawingPage::oneUp(int id)
{
    const auto done = qScopeGuard([this] { orderChanged(); });
    const int index = indexOf(id);
    if (index < 0 || index + 1 >= count())
        return false;
    std::swap(m_objects[std::size_t(index)], m_objects[std::size_t(index + 1)]);
    return true;
}

bool DrawingPage::oneDown(int id)
{
    const auto done = qScopeGuard([this] { orderChanged(); });
    const int index = indexOf(id);
    if (index <= 0)
        return false;
    std::swap(m_objects[std::size_t(index)], m_objects[std::size_t(index - 1)]);
    return true;
}

int DrawingPage::group(const QList<int>& ids)
{
    const auto done = qScopeGuard([this] { objectsChanged(); });
    // The id is taken while the members are still in the page, so it is none of theirs.
    const int id = nextFreeId();
    const QSet<int> wanted(ids.begin(), ids.end());
    int place = -1;
    std::vector<std::unique_ptr<DrawingObject>> members;
    std::vector<std::unique_ptr<DrawingObject>> rest;
    rest.reserve(m_objects.size());
    for (auto& object : m_objects) {
        if (wanted.contains(object->id())) {
            // Counts the objects staying beneath this member; the last member found, the topmost,
            // decides. Grouping A and C of A B C D leaves B D with place 1, so the page becomes B,
            // group, D. Ids inside other groups match nothing here.
            place = int(rest.size());
            members.push_back(std::move(object));
        } else {
            rest.push_back(std::move(object));
        }
    }
    m_objects = std::move(rest);
    // No member was found, so rest held every object in its old order and the page is unchanged.
    if (members.empty())
        return kNoObject;
    auto group = std::make_unique<DrawingObject>(id, ObjectKind::Group);
    for (auto& member : members)
        group->addChild(std::move(member));
    m_objects.insert(m_objects.begin() + place, std::move(group));
    return id;
}

QList<int> DrawingPage::ungroup(int id)
{
    const auto done = qScopeGuard([this] { objectsChanged(); });
    const int index = indexOf(id);
    QList<int> ids;
    if (index < 0 || m_objects[std::size_t(index)]->kind() != ObjectKind::Group)
        return ids;
    std::unique_ptr<DrawingObject> group = std::move(m_objects[std::size_t(index)]);
    // The group leaves the vector first, so that its first child takes exactly its index.
    m_objects.erase(m_objects.begin() + index);
    // The group's rotation goes into its children's places; their own rotation stays.
    const QTransform rotation = group->rotation();
    // Moves up with each child: three children of a group at index 2 go to 2, 3 and 4, in their
    // old order and beneath whatever was above the group.
    int place = index;
    while (!group->children().empty()) {
        auto child = group->takeChild(0);
        if (!rotation.isIdentity())
            child->applyTransform(rotation);
        ids.append(child->id());
        m_objects.insert(m_objects.begin() + place++, std::move(child));
    }
    return ids;
}

void DrawingPage::clear()
{
    // The logical rectangle and the pixel size are kept.
    const auto done = qScopeGuard([this] { objectsChanged(); });
    m_objects.clear();
    m_extra = {};
    m_pageExtra = {};
    m_settings = PageSettings();
}

int DrawingPage::nextFreeId() const
{
    // Walks the whole page on each call and reserves nothing: two calls without an add between
    // them give the same id.
    const QSet<int> used = usedIds(m_objects);
    return freeId(used, pastHighest(used));
}

void DrawingPage::dropLive()
{
    for (auto& object : m_objects)
        object->dropLive();
}

bool DrawingPage::hasLive() const
{
    return std::any_of(m_objects.begin(), m_objects.end(),
                       [](const auto& object) { return object->hasLive(); });
}

int DrawingPage::objectAt(const QPointF& point, double tolerance, bool showHidden) const
{
    // Goes from the end because the last object lies on top; the first hit is the answer.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        if ((*it)->hits(point, tolerance, showHidden))
            return (*it)->id();
    }
    return kNoObject;
}
