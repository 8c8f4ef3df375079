// Undo of the drawing control. A step keeps the page's state before and after the change: the
// page's own settings and its objects, each a copy of its saved state. Objects the change left
// alone are shared with the steps around it and pictures with the page, so a step costs what
// the change touched and a list of the page's objects. A move that moving back undoes exactly
// is kept as its objects' ids and the distance.
#include "drawing/DrawingControl.h"

#include "drawing/DrawingItem.h"
#include "drawing/DrawingLimits.h"

#include <QGraphicsScene>
#include <QHash>
#include <QSet>
#include <QUndoStack>

struct PageMove;

struct PageState
{
    QRectF logical;
    QSizeF pixels;
    PageSettings settings;
    QJsonObject extra;
    QJsonObject pageExtra;
    // The top-level objects, bottom to top.
    std::vector<std::shared_ptr<const DrawingObject>> objects;
    // When set, the state is that one with the moves made in order, and objects stays empty:
    // a move costs its ids, not copies of what it moved.
    std::shared_ptr<const PageState> unmoved;
    std::vector<std::shared_ptr<const PageMove>> moves;
};

struct PageMove
{
    std::shared_ptr<const std::vector<int>> ids;
    QPointF by;
};

namespace {

class PageStep : public QUndoCommand
{
public:
    using Restore = std::function<void(const std::shared_ptr<const PageState>&)>;
    PageStep(std::shared_ptr<const PageState> before, std::shared_ptr<const PageState> after, Restore restore)
        : m_before(std::move(before)), m_after(std::move(after)), m_restore(std::move(restore))
    {
    }
    void undo() override { m_restore(m_before); }
    void redo() override
    {
        // The change has been made already when the step is pushed.
        if (m_first)
            m_first = false;
        else
            m_restore(m_after);
    }

private:
    std::shared_ptr<const PageState> m_before;
    std::shared_ptr<const PageState> m_after;
    Restore m_restore;
    bool m_first = true;
};

class MoveStep : public QUndoCommand
{
public:
    using Shift = std::function<void(const std::vector<int>&, const QPointF&, const std::shared_ptr<const PageState>&)>;
    MoveStep(std::shared_ptr<const PageState> before, std::shared_ptr<const PageState> after, Shift shift)
        : m_before(std::move(before)), m_after(std::move(after)), m_shift(std::move(shift))
    {
    }
    void undo() override
    {
        const PageMove& move = *m_after->moves.back();
        m_shift(*move.ids, -move.by, m_before);
    }
    void redo() override
    {
        // The move has been made already when the step is pushed.
        if (m_first) {
            m_first = false;
            return;
        }
        const PageMove& move = *m_after->moves.back();
        m_shift(*move.ids, move.by, m_after);
    }

private:
    std::shared_ptr<const PageState> m_before;
    std::shared_ptr<const PageState> m_after;
    Shift m_shift;
    bool m_first = true;
};

// The state with its moves made: their objects copied once and moved.
std::shared_ptr<const PageState> resolved(const std::shared_ptr<const PageState>& state)
{
    if (!state || !state->unmoved)
        return state;
    auto whole = std::make_shared<PageState>(*state->unmoved);
    QHash<int, std::size_t> index;
    index.reserve(qsizetype(whole->objects.size()));
    for (std::size_t i = 0; i < whole->objects.size(); ++i)
        index.insert(whole->objects[i]->id(), i);
    std::vector<std::unique_ptr<DrawingObject>> moved(whole->objects.size());
    for (const auto& move : state->moves) {
        const QTransform shift = QTransform::fromTranslate(move->by.x(), move->by.y());
        for (int id : *move->ids) {
            const auto at = index.constFind(id);
            if (at == index.cend())
                continue;
            std::unique_ptr<DrawingObject>& copy = moved[*at];
            if (!copy)
                copy = whole->objects[*at]->clone();
            copy->applyTransform(shift);
        }
    }
    for (std::size_t i = 0; i < moved.size(); ++i) {
        if (moved[i])
            whole->objects[i] = std::move(moved[i]);
    }
    return whole;
}

bool samePage(const DrawingPage& page, const PageState& state)
{
    return page.logicalRect() == state.logical && page.pixelSize() == state.pixels &&
           page.settings() == state.settings && page.extra() == state.extra && page.pageExtra() == state.pageExtra;
}

} // namespace

// The page's state now, sharing every object that is as it was in base. Null when nothing
// differs from base.
std::shared_ptr<const PageState> DrawingControl::captureState(const PageState* base) const
{
    auto state = std::make_shared<PageState>();
    bool changed = !base || !samePage(m_page, *base);
    state->logical = m_page.logicalRect();
    state->pixels = m_page.pixelSize();
    state->settings = m_page.settings();
    state->extra = m_page.extra();
    state->pageExtra = m_page.pageExtra();
    const auto& objects = m_page.objects();
    state->objects.reserve(objects.size());
    QHash<int, std::size_t> baseIndex;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const DrawingObject& object = *objects[i];
        const std::shared_ptr<const DrawingObject>* before = nullptr;
        if (base) {
            // Most objects keep their place; the others are looked up by id.
            if (i < base->objects.size() && base->objects[i]->id() == object.id()) {
                before = &base->objects[i];
            } else {
                if (baseIndex.isEmpty()) {
                    for (std::size_t j = 0; j < base->objects.size(); ++j)
                        baseIndex.insert(base->objects[j]->id(), j);
                }
                if (auto found = baseIndex.find(object.id()); found != baseIndex.end())
                    before = &base->objects[*found];
                changed = true;
            }
        }
        if (before && (*before)->sameSavedState(object)) {
            state->objects.push_back(*before);
        } else {
            state->objects.push_back(object.clone());
            changed = true;
        }
    }
    if (base && base->objects.size() != objects.size())
        changed = true;
    return changed ? state : nullptr;
}

void DrawingControl::setUndoEnabled(bool enabled)
{
    if (!enabled) {
        m_undo.reset();
        m_undoBase.reset();
        return;
    }
    if (!m_undo) {
        m_undo = std::make_unique<QUndoStack>();
        m_undo->setUndoLimit(DrawingLimits::kUndoSteps);
    }
    m_undo->clear();
    m_undoBase = captureState(nullptr);
}

void DrawingControl::resetUndo()
{
    if (!m_undo)
        return;
    m_undo->clear();
    m_undoBase = captureState(nullptr);
}

void DrawingControl::takeUndoStep()
{
    if (!m_undo || m_restoring || m_holdUndo)
        return;
    m_undoBase = resolved(m_undoBase);
    std::shared_ptr<const PageState> now = captureState(m_undoBase.get());
    if (!now)
        return;
    m_undo->push(new PageStep(m_undoBase, now, [this](const std::shared_ptr<const PageState>& state) {
        restoreState(state);
    }));
    m_undoBase = std::move(now);
}

void DrawingControl::takeMoveStep(std::vector<int> ids, const QPointF& by)
{
    if (!m_undo || m_restoring || m_holdUndo || !m_undoBase)
        return;
    auto after = std::make_shared<PageState>();
    after->logical = m_undoBase->logical;
    after->pixels = m_undoBase->pixels;
    after->settings = m_undoBase->settings;
    after->extra = m_undoBase->extra;
    after->pageExtra = m_undoBase->pageExtra;
    after->unmoved = m_undoBase->unmoved ? m_undoBase->unmoved : m_undoBase;
    after->moves = m_undoBase->moves;
    auto move = std::make_shared<PageMove>();
    // Moving the same objects again (the arrow key held) shares their ids.
    if (!after->moves.empty() && *after->moves.back()->ids == ids)
        move->ids = after->moves.back()->ids;
    else
        move->ids = std::make_shared<const std::vector<int>>(std::move(ids));
    move->by = by;
    after->moves.push_back(std::move(move));
    std::shared_ptr<const PageState> now = std::move(after);
    m_undo->push(new MoveStep(m_undoBase, now,
                              [this](const std::vector<int>& moved, const QPointF& shift,
                                     const std::shared_ptr<const PageState>& state) {
                                  shiftObjects(moved, shift);
                                  m_undoBase = state;
                              }));
    // A long row of moves is made into copies once, so that it holds no more than the steps do.
    m_undoBase = now->moves.size() >= std::size_t(DrawingLimits::kUndoSteps) ? resolved(now) : now;
}

void DrawingControl::restoreState(const std::shared_ptr<const PageState>& state)
{
    m_restoring = true;
    m_undoBase = resolved(m_undoBase);
    finishTextEdit(false);
    m_framesFor.reset();
    // Objects that are as the state has them stay, with their items; the others come back as
    // copies of the state's.
    QHash<int, std::shared_ptr<const DrawingObject>> base;
    if (m_undoBase) {
        for (const auto& object : m_undoBase->objects)
            base.insert(object->id(), object);
    }
    std::vector<std::unique_ptr<DrawingObject>> old = m_page.takeObjects();
    QHash<int, std::size_t> oldIndex;
    for (std::size_t i = 0; i < old.size(); ++i)
        oldIndex.insert(old[i]->id(), i);
    std::vector<std::unique_ptr<DrawingObject>> objects;
    QSet<const DrawingObject*> kept;
    // Objects that come back changed keep the item of their id, which shows them instead.
    QHash<DrawingItem*, DrawingObject*> shown;
    for (const auto& wanted : state->objects) {
        const auto at = oldIndex.find(wanted->id());
        if (at != oldIndex.end() && old[*at] && base.value(wanted->id()) == wanted && old[*at]->sameSavedState(*wanted)) {
            kept.insert(old[*at].get());
            objects.push_back(std::move(old[*at]));
        } else {
            objects.push_back(wanted->clone());
            if (DrawingItem* item = m_items.value(wanted->id()))
                shown.insert(item, objects.back().get());
        }
    }
    const bool geometry = m_page.logicalRect() != state->logical || m_page.pixelSize() != state->pixels;
    m_page.setObjects(std::move(objects));
    m_page.setLogicalRect(state->logical);
    m_page.setPixelSize(state->pixels);
    m_page.setSettings(state->settings);
    m_page.setExtra(state->extra);
    m_page.setPageExtra(state->pageExtra);
    m_selection.clear();
    m_current = kNoObject;
    if (geometry) {
        detachItems();
        applyGeometry();
    } else {
        // Items of the objects that went are dropped before those objects are.
        for (auto it = m_items.begin(); it != m_items.end();) {
            if (DrawingObject* again = shown.value(*it)) {
                (*it)->setObject(again, transform());
                ++it;
            } else if (kept.contains((*it)->object())) {
                ++it;
            } else {
                m_scene->removeItem(*it);
                delete *it;
                it = m_items.erase(it);
            }
        }
        for (int i = 0; i < m_page.count(); ++i) {
            DrawingObject* object = m_page.objects()[std::size_t(i)].get();
            DrawingItem* item = m_items.value(object->id());
            if (!item) {
                item = new DrawingItem(object, &m_painter);
                m_scene->addItem(item);
                m_items.insert(object->id(), item);
            }
            item->setZValue(i);
        }
        m_scene->update();
        viewport()->update();
    }
    old.clear();
    m_undoBase = state;
    markChanged();
    m_restoring = false;
}

bool DrawingControl::undo(int steps)
{
    if (!m_undo || !m_undo->canUndo())
        return false;
    for (int i = 0; i < steps && m_undo->canUndo(); ++i)
        m_undo->undo();
    return true;
}

bool DrawingControl::redo(int steps)
{
    if (!m_undo || !m_undo->canRedo())
        return false;
    for (int i = 0; i < steps && m_undo->canRedo(); ++i)
        m_undo->redo();
    return true;
}

void DrawingControl::setUndoGrouping(bool grouping)
{
    if (!m_undo || grouping == m_undoGrouping)
        return;
    m_undoGrouping = grouping;
    if (grouping)
        m_undo->beginMacro(QStringLiteral("group"));
    else
        m_undo->endMacro();
}
