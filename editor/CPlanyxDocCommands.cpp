// The drawing commands of CPlanyxDoc that need no dialog, and their update rules.
#include "editor/CPlanyxDoc.h"

#include "platform/CCmdTarget.h"

#include <QWidget>

namespace vexdraw {

namespace {

constexpr ObjectTarget kSelection = ObjectTarget::Selection;

bool IsLinkKind(ObjectKind kind)
{
    return kind == ObjectKind::Link || kind == ObjectKind::PolyLink;
}

// Lines that carry connectors: the line-like kinds and the arcs and polygons.
bool HasConnectors(ObjectKind kind)
{
    return IsLineLike(kind) || kind == ObjectKind::Arc || kind == ObjectKind::Polygon;
}

// Narrower than HasConnectors: arcs and polygons can carry connectors but get no line label.
bool CanBeLabelled(ObjectKind kind)
{
    return kind == ObjectKind::Line || kind == ObjectKind::Link || kind == ObjectKind::DimensionLine ||
           kind == ObjectKind::PolyLink;
}

} // namespace

// Ties command ids to actions and update rules. The handlers outlive this call, so they capture by
// value the ids, rules and values they need, and they look up m_MetaDraw at each run because the
// control can be replaced during the document's life.
void CPlanyxDoc::addDrawingCommands()
{
    // Enables the command when a control exists and the given member rule holds. The control is
    // tested first, so a rule is not called without one.
    auto need = [this](unsigned id, bool (CPlanyxDoc::*rule)() const) {
        OnUpdateCommand(id, [this, rule](platform::CCmdUI& ui) { ui.Enable(m_MetaDraw && (this->*rule)()); });
    };
    // Wraps an action so that it does nothing while there is no control.
    auto onControl = [this](unsigned id, std::function<void(DrawingControl&)> action) {
        OnCommand(id, [this, action = std::move(action)] {
            if (m_MetaDraw)
                action(*m_MetaDraw);
        });
    };

    // Undoing counts as a change too: even a step back to the saved state leaves the document
    // marked as modified.
    onControl(ID_EDIT_UNDO, [this](DrawingControl& c) {
        c.undo(1);
        SetModifiedFlag(true);
    });
    onControl(ID_EDIT_REDO, [this](DrawingControl& c) {
        c.redo(1);
        SetModifiedFlag(true);
    });
    onControl(ID_START_UNDO_GROUP, [](DrawingControl& c) { c.setUndoGrouping(true); });
    onControl(ID_STOP_UNDO_GROUP, [](DrawingControl& c) { c.setUndoGrouping(false); });

    // Copying adds 256 to the format bits; the metafile formats have no clipboard entry here.
    const std::pair<unsigned, int> copies[]{{ID_COPY_AS_DRAWING, 257}, {ID_COPY_AS_BITMAP, 258}, {ID_COPY_AS_DIB, 260}};
    for (const auto& [id, format] : copies) {
        onControl(id, [format](DrawingControl& c) { c.copyAs(format); });
        need(id, &CPlanyxDoc::NeedSelection);
    }
    const std::pair<unsigned, int> pastes[]{{ID_PASTE_DRAWING, 1}, {ID_PASTE_BITMAP, 2}, {ID_PASTE_DIB, 4}};
    // These are the copy values without the 256: 257, 258 and 260 become 1, 2 and 4.
    for (const auto& [id, format] : pastes)
        onControl(id, [format](DrawingControl& c) { c.pasteAs(format); });
    onControl(ID_COPY_TO_FIGURE_BUFFER, [](DrawingControl& c) {
        // Repeats the test of the update rule, so the command does nothing if it runs with an
        // empty selection.
        if (c.selectionCount() >= 1)
            c.apply(kSelection, ObjectAction::CopyToFigureBuffer);
    });
    need(ID_COPY_TO_FIGURE_BUFFER, &CPlanyxDoc::NeedSelection);
    OnCommand(ID_SELECT_ALL, [this] { OnSelectAll(); });

    for (unsigned id = ID_EDIT_MODE_FIRST; id <= ID_EDIT_MODE_LAST; ++id) {
        OnCommand(id, [this, id] { OnEditMode(id); });
        // EditModeMark gives one id, so at most one command of the range is marked at a time.
        OnUpdateCommand(id, [this, id](platform::CCmdUI& ui) { ui.SetCheck(m_MetaDraw && EditModeMark() == id); });
    }

    onControl(ID_SHOW_INVISIBLE, [](DrawingControl& c) { c.setShowHidden(!c.showHidden()); });
    OnUpdateCommand(ID_SHOW_INVISIBLE, [this](platform::CCmdUI& ui) {
        // The switch can be used only while the Show tool is active, but its check mark follows
        // the control's state under any tool.
        ui.Enable(m_MetaDraw && m_MetaDraw->tool() == EditTool::Show);
        ui.SetCheck(m_MetaDraw && m_MetaDraw->showHidden());
    });

    // Style writes go to the selection, or with none selected to the defaults of new objects.
    struct StyleRange
    {
        unsigned first;
        unsigned last;
        ObjectProperty property;
        // Needed because draw modes count from 1 and the other two styles from 0. Id 802 gives 802
        // - 800 + 1 = 3 as draw mode; id 822 gives 822 - 820 + 0 = 2 as line style.
        int offset; // value = id - first + offset
    };
    const StyleRange styles[]{{ID_DRAW_MODE_FIRST, ID_DRAW_MODE_LAST, ObjectProperty::DrawMode, 1},
                              {ID_LINE_STYLE_FIRST, ID_LINE_STYLE_LAST, ObjectProperty::LineStyle, 0},
                              {ID_FILL_STYLE_FIRST, ID_FILL_STYLE_LAST, ObjectProperty::FillStyle, 0}};
    for (const StyleRange& range : styles) {
        for (unsigned id = range.first; id <= range.last; ++id) {
            const int value = int(id - range.first) + range.offset;
            const ObjectProperty property = range.property;
            onControl(id, [property, value](DrawingControl& c) {
                c.setTargetProperty(ObjectTarget::SelectionOrDefaults, property, value);
            });
            // The mark reads the same target the command writes to, so with nothing selected it
            // shows the defaults for new objects.
            OnUpdateCommand(id, [this, property, value](platform::CCmdUI& ui) {
                ui.SetCheck(m_MetaDraw &&
                            m_MetaDraw->targetProperty(ObjectTarget::SelectionOrDefaults, property).toInt() == value);
            });
        }
    }

    const std::pair<unsigned, ObjectAction> actions[]{
        {ID_TO_FRONT, ObjectAction::ToFront},          {ID_TO_BACK, ObjectAction::ToBack},
        {ID_ONE_UP, ObjectAction::OneUp},              {ID_ONE_DOWN, ObjectAction::OneDown},
        {ID_FLIP_HORIZONTAL, ObjectAction::FlipHorizontal}, {ID_FLIP_VERTICAL, ObjectAction::FlipVertical},
        {ID_ROTATE_LEFT, ObjectAction::RotateLeft},    {ID_ROTATE_RIGHT, ObjectAction::RotateRight}};
    for (const auto& [id, action] : actions) {
        onControl(id, [action](DrawingControl& c) { c.apply(kSelection, action); });
        need(id, &CPlanyxDoc::NeedSelection);
    }
    onControl(ID_GROUP, [](DrawingControl& c) { c.apply(kSelection, ObjectAction::Group); });
    need(ID_GROUP, &CPlanyxDoc::CanGroup);
    onControl(ID_UNGROUP, [](DrawingControl& c) { c.apply(kSelection, ObjectAction::Ungroup); });
    need(ID_UNGROUP, &CPlanyxDoc::CanUngroup);
    OnCommand(ID_CREATE_LINK, [this] { OnCreateLink(); });
    // Shares the rule for grouping, since a link needs two objects to join.
    need(ID_CREATE_LINK, &CPlanyxDoc::CanGroup);
    OnCommand(ID_CREATE_LINE_LABEL, [this] { OnCreateLineLabel(); });
    need(ID_CREATE_LINE_LABEL, &CPlanyxDoc::CanCreateLineLabel);
    // The command turns the drawing a quarter turn clockwise.
    onControl(ID_ROTATE_DRAWING, [](DrawingControl& c) { c.rotateDrawing(1); });
}

// Although const, this moves the control's current object to the selected one, because objectKind
// reads the current object. The update rules built on it have the same effect, and
// OnCreateLineLabel depends on it.
std::optional<ObjectKind> CPlanyxDoc::singleSelectedKind() const
{
    if (!m_MetaDraw || m_MetaDraw->selectionCount() != 1)
        return std::nullopt;
    m_MetaDraw->currentFirstSelected();
    return m_MetaDraw->objectKind();
}

bool CPlanyxDoc::NeedSelection() const
{
    return m_MetaDraw && m_MetaDraw->selectionCount() > 0;
}

bool CPlanyxDoc::NeedOneObject() const
{
    return m_MetaDraw && m_MetaDraw->selectionCount() == 1;
}

bool CPlanyxDoc::CanGroup() const
{
    return m_MetaDraw && m_MetaDraw->selectionCount() > 1;
}

bool CPlanyxDoc::CanUngroup() const
{
    const std::optional<ObjectKind> kind = singleSelectedKind();
    return kind && *kind == ObjectKind::Group;
}

// With nothing selected the font command is allowed; otherwise exactly one text object must be
// selected. Without a control both tests fail and the result is false. The connector and link
// rules below follow the same pattern.
bool CPlanyxDoc::CanFormatFont() const
{
    if (m_MetaDraw && m_MetaDraw->selectionCount() == 0)
        return true;
    const std::optional<ObjectKind> kind = singleSelectedKind();
    return kind && *kind == ObjectKind::Text;
}

bool CPlanyxDoc::CanFormatConnector() const
{
    if (m_MetaDraw && m_MetaDraw->selectionCount() == 0)
        return true;
    const std::optional<ObjectKind> kind = singleSelectedKind();
    return kind && HasConnectors(*kind);
}

bool CPlanyxDoc::CanFormatLink() const
{
    if (m_MetaDraw && m_MetaDraw->selectionCount() == 0)
        return true;
    const std::optional<ObjectKind> kind = singleSelectedKind();
    return kind && IsLinkKind(*kind);
}

bool CPlanyxDoc::CanCreateLineLabel() const
{
    const std::optional<ObjectKind> kind = singleSelectedKind();
    return kind && CanBeLabelled(*kind);
}

// Puts the document's own shapes back on the defaults for new objects. Each connector is read
// first and only its shape changed, so its other fields survive. The caller must make sure a
// control exists.
void CPlanyxDoc::restoreConnectorShapes()
{
    for (int end = 0; end < 2; ++end) {
        Connector connector = m_MetaDraw->targetConnector(ObjectTarget::NewObjects, end);
        connector.shape = m_nConnectorStyle[std::size_t(end)];
        m_MetaDraw->setTargetConnector(ObjectTarget::NewObjects, end, connector);
    }
}

// Maps an id to k, its distance from 850, and k to a tool or an action. Values without a branch,
// 24 to 29, change no tool and just restore the connector shapes.
void CPlanyxDoc::OnEditMode(unsigned id)
{
    if (!m_MetaDraw || id < ID_EDIT_MODE_FIRST || id > ID_EDIT_MODE_LAST)
        return;
    DrawingControl& c = *m_MetaDraw;
    const unsigned k = id - ID_EDIT_MODE_FIRST;
    if (k <= 14) {
        // Modes 8 and 9 draw point by point with clicks; modes 30 and 31 below clear the same
        // flag. The flag is what tells the two pairs apart in EditModeMark.
        if (k == 8 || k == 9)
            c.setEditFlags(c.editFlags() | kEditPointsByClicks);
        c.setTool(EditTool(k));
    } else if (k == 15) {
        // The dimension line draws with arrows on base lines at both ends; the document's own
        // connector shapes stay for the other lines.
        c.setTool(EditTool::DimensionLine);
        for (int end = 0; end < 2; ++end)
            m_nConnectorStyle[std::size_t(end)] = c.targetConnector(ObjectTarget::NewObjects, end).shape;
        Connector both = c.targetConnector(ObjectTarget::NewObjects, 0);
        both.shape = 9;
        // End 2 stands for both ends at once, whereas 0 and 1 name a single end. Both ends
        // therefore also get the other fields of end 0.
        c.setTargetConnector(ObjectTarget::NewObjects, 2, both);
        // Leaves before restoreConnectorShapes, which would overwrite the shape 9 just set. The
        // next change to another mode runs it and brings the document's shapes back.
        return;
    } else if (k == 16) {
        c.setTool(EditTool::Link);
    } else if (k == 17) {
        c.setTool(EditTool::Zoom);
    } else if (k >= 18 && k <= 23) {
        // A polyfigure in the middle half of the visible part, kept inside the drawing.
        const QWidget* area = c.viewport();
        const int w = area->width();
        const int h = area->height();
        const QRectF logical = c.logicalRect();
        // For a viewport 800 pixels wide the figure runs from pixel 200 to pixel 600, converted to
        // drawing units. The right and lower edges are then limited to the drawing, which may end
        // before the visible area does.
        const double x1 = c.pixelToDrawingX(int(w / 4.0));
        const double y1 = c.pixelToDrawingY(int(h / 4.0));
        const double x2 = std::min(c.pixelToDrawingX(int(w * 3.0 / 4.0)), logical.left() + logical.width());
        const double y2 = std::min(c.pixelToDrawingY(int(h * 3.0 / 4.0)), logical.top() + logical.height());
        // Relies on the six kinds starting at Triangle having consecutive values: k 18 is the
        // triangle itself, k 23 the fifth kind after it.
        c.createObject(ObjectKind(int(ObjectKind::Triangle) + int(k) - 18), x1, y1, x2, y2);
    } else if (k == 30 || k == 31) {
        c.setEditFlags(c.editFlags() & ~kEditPointsByClicks);
        c.setTool(k == 30 ? EditTool::Polyline : EditTool::Polygon);
    }
    restoreConnectorShapes();
}

// The reverse of OnEditMode: finds the id from the control's tool number. Without a control it
// gives 0, which is no command of the range.
unsigned CPlanyxDoc::EditModeMark() const
{
    if (!m_MetaDraw)
        return 0;
    int m = int(m_MetaDraw->tool());
    // Tool numbers have gaps that the ids do not, so higher ones are shifted down: 23 - 7 = 16
    // gives id 866. Tools 8 and 9 without the click flag belong to the last two ids: 8 + 22 = 30
    // gives 880.
    if (m >= 30)
        m -= 12;
    else if (m >= 15)
        m -= 7;
    else if ((m == 8 || m == 9) && !(m_MetaDraw->editFlags() & kEditPointsByClicks))
        m += 22;
    return ID_EDIT_MODE_FIRST + unsigned(m);
}

void CPlanyxDoc::OnSelectAll()
{
    if (!m_MetaDraw)
        return;
    DrawingControl& c = *m_MetaDraw;
    c.setTool(EditTool::Select);
    QList<int> all;
    // Gathers the ids in one walk through the objects and hands them over together. An empty
    // drawing gives an empty list, which leaves nothing selected.
    for (int id = c.firstObject(); id != kNoObject; id = c.nextObject())
        all.append(id);
    c.setSelection(all);
}

// Links the first two selected objects in selection order; with three or more selected the rest
// are ignored. If no link can be made, nothing further is changed.
void CPlanyxDoc::OnCreateLink()
{
    if (!m_MetaDraw || m_MetaDraw->selectionCount() < 2)
        return;
    DrawingControl& c = *m_MetaDraw;
    const QList<int> selected = c.selection();
    if (c.createLink(selected.at(0), selected.at(1), m_nLinkStyle != 0) == kNoObject)
        return;
    for (int end = 0; end < 2; ++end) {
        // The shapes go to the selection, so this counts on createLink leaving the new link
        // selected.
        Connector connector = c.targetConnector(ObjectTarget::Selection, end);
        connector.shape = m_nConnectorStyle[std::size_t(end)];
        c.setTargetConnector(ObjectTarget::Selection, end, connector);
    }
    c.setField(QStringLiteral("LinkStyle"), qint32(m_nLinkStyle));
    ApplyLinkBinding();
}

// Writes the document's binding for both ends to the control. The terminator value is translated
// into flags for bindLinkEnd, but stored untranslated in the link's fields, next to the offsets.
void CPlanyxDoc::ApplyLinkBinding()
{
    if (!m_MetaDraw)
        return;
    DrawingControl& c = *m_MetaDraw;
    const struct
    {
        // A reference to the document's member, so the table is valid for this call only and must
        // not be kept.
        const LinkBinding& binding;
        const char* term;
        const char* offsetX;
        const char* offsetY;
    } ends[]{{m_LinkStart, "LinkTermStart", "LinkOffsetStartX", "LinkOffsetStartY"},
             {m_LinkEnd, "LinkTermEnd", "LinkOffsetEndX", "LinkOffsetEndY"}};
    for (int end = 0; end < 2; ++end) {
        const LinkBinding& b = ends[end].binding;
        int flags = 0;
        // Zero means automatic binding and gets a flag of its own; otherwise bits 4 and 2 are
        // translated one by one. A terminator of 6 gives 0x1000 + 0x200 = 0x1200, and 1 gives no
        // flags at all.
        if (b.terminator == 0) {
            flags = 0x2000;
        } else {
            if (b.terminator & 4)
                flags |= 0x1000;
            if (b.terminator & 2)
                flags |= 0x200;
        }
        c.bindLinkEnd(end, b.offsetX, b.offsetY, flags);
        c.setField(QLatin1String(ends[end].term), qint32(b.terminator));
        c.setField(QLatin1String(ends[end].offsetX), qint32(b.offsetX));
        c.setField(QLatin1String(ends[end].offsetY), qint32(b.offsetY));
    }
}

// Creates a text object and attaches it to the selected line. The rule is checked here also for
// its side effect: it makes the selected line the current object, whose id is read next.
void CPlanyxDoc::OnCreateLineLabel()
{
    if (!CanCreateLineLabel())
        return;
    DrawingControl& c = *m_MetaDraw;
    const int line = c.currentObject();
    // The text starts with no extent, both corners being at 100, 100. From here on the property
    // calls are meant for the new label, so the line's id had to be taken before.
    const int label = c.createObject(ObjectKind::Text, 100, 100, 100, 100);
    if (label == kNoObject)
        return;
    // The layout is switched to one line while the text is set and put back afterwards, so the
    // label keeps the layout new text objects have.
    const QVariant style = c.property(ObjectProperty::TextLayout);
    c.setProperty(ObjectProperty::TextLayout, kTextOneLine);
    c.setProperty(ObjectProperty::Alignment, int(TextAlignment::Left));
    c.setProperty(ObjectProperty::VerticalAlignment, 0);
    c.setText(QStringLiteral("Label"));
    c.setProperty(ObjectProperty::TextLayout, style);
    // Adds 64 to the flags already there instead of replacing them.
    c.setProperty(ObjectProperty::HotSpotFlags, c.property(ObjectProperty::HotSpotFlags).toInt() | 64);
    // The reference to the label belongs to the line, so the line must be current again before it
    // is written.
    c.setCurrentObject(line);
    c.setProperty(ObjectProperty::LabelObject, label);
}

} // namespace vexdraw
