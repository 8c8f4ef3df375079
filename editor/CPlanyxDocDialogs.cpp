// The drawing commands of CPlanyxDoc that fill a dialog from the control, run it and write
// the results back.
#include "editor/CPlanyxDoc.h"

#include "editor/CArrangeRectDlg.h"
#include "editor/CExpoptDlg.h"
#include "editor/CInfoDlg.h"
#include "editor/CPicoptDlg.h"
#include "editor/CPlanyxApp.h"
#include "editor/CScaleDlg.h"
#include "editor/CSettingsDlg.h"
#include "editor/CConnectorDlg.h"
#include "editor/CLinkDlg.h"
#include "editor/CMyFontDlg.h"
#include "editor/CObjProp.h"
#include "editor/CResolutionDlg.h"
#include "editor/CTagDlg.h"
#include "editor/CMainFrame.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace vexdraw {

namespace {
// String table ids for OnArrangeObjects: the first is shown when arrange returns 0, the second
// when it returns less than 0.
constexpr unsigned kIdsTooFewToArrange = 40116;
constexpr unsigned kIdsArrangeFailed = 40117;

// A named field of the current object when it holds a 32-bit integer.
std::optional<qint32> IntField(const DrawingControl& c, const QString& name)
{
    // The first field with the name decides. If it holds another type the answer is empty, even if
    // a later field has the same name and an integer. A field holding 0 still gives a value, so
    // callers can tell 0 from a field that is not there.
    for (int i = 0; i < c.fieldCount(); ++i) {
        if (c.fieldName(i) == name) {
            const FieldValue value = c.fieldValue(i);
            if (const auto* number = std::get_if<qint32>(&value))
                return *number;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// An empty kind equals neither link kind, so a control without a current object gives false and
// callers need no test of their own.
bool IsLink(std::optional<ObjectKind> kind)
{
    return kind == ObjectKind::Link || kind == ObjectKind::PolyLink;
}
} // namespace

// Ties the menu ids to the handlers below. The update handlers only grey or check the menu item;
// the drawing control is tested again in each handler, so a command that arrives without a drawing
// does nothing. The lambdas hold this document's pointer and must not be run after it is gone.
void CPlanyxDoc::addDialogCommands()
{
    OnCommand(ID_DRAWING_OPTIONS, [this] { OnDrawingOptions(); });
    OnCommand(ID_EXPORT_OPTIONS, [this] { OnExportOptions(); });
    OnCommand(ID_VIEW_SCALE, [this] { OnViewScale(); });
    OnCommand(ID_ARRANGE_OBJECTS, [this] { OnArrangeObjects(); });
    OnCommand(ID_HOTSPOT_INFO, [this] { OnHotSpotInfo(); });
    OnUpdateCommand(ID_HOTSPOT_INFO, [this](platform::CCmdUI& ui) { ui.Enable(NeedOneObject()); });
    OnCommand(ID_OBJECT_TAGS, [this] { OnObjectTags(); });
    OnCommand(ID_FORMAT_LINK, [this] { OnFormatLink(); });
    OnCommand(ID_CONNECTOR_FORMAT, [this] { OnConnectorFormat(); });
    OnCommand(ID_SETTINGS, [this] { OnSettings(); });
    OnCommand(ID_OBJECT_PROPERTIES, [this] { OnObjectProperties(); });
    OnCommand(ID_FORMAT_FONT, [this] { OnFormatFont(); });
    OnUpdateCommand(ID_FORMAT_FONT, [this](platform::CCmdUI& ui) { ui.Enable(CanFormatFont()); });
    OnUpdateCommand(ID_OBJECT_PROPERTIES, [this](platform::CCmdUI& ui) { ui.Enable(NeedOneObject()); });
    OnCommand(ID_FILL_PATTERN, [this] { OnFillPattern(); });
    // The control is tested before its property is read, as the menu can be updated without a
    // drawing. The item is checked when the selection, or the defaults without one, has the
    // pattern fill style.
    OnUpdateCommand(ID_FILL_PATTERN, [this](platform::CCmdUI& ui) {
        ui.SetCheck(m_MetaDraw &&
                    m_MetaDraw->targetProperty(ObjectTarget::SelectionOrDefaults, ObjectProperty::FillStyle).toInt() ==
                        kFillPattern);
    });
    OnUpdateCommand(ID_CONNECTOR_FORMAT, [this](platform::CCmdUI& ui) { ui.Enable(CanFormatConnector()); });
    OnUpdateCommand(ID_FORMAT_LINK, [this](platform::CCmdUI& ui) { ui.Enable(CanFormatLink()); });
    OnUpdateCommand(ID_OBJECT_TAGS, [this](platform::CCmdUI& ui) { ui.Enable(NeedOneObject()); });
}

// Null when there is no application object or no main frame; the dialogs then open without a
// parent.
QWidget* CPlanyxDoc::dialogParent() const
{
    CPlanyxApp* app = App();
    return app ? app->m_pMainFrame : nullptr;
}

// Works on a copy of the page settings and changes one member of it. The whole copy is written
// back only after OK, so Cancel leaves the control alone and the other settings return as they
// were read.
void CPlanyxDoc::OnDrawingOptions()
{
    if (!m_MetaDraw)
        return;
    CPicoptDlg dialog(dialogParent());
    PageSettings settings = m_MetaDraw->settings();
    dialog.SetBits(settings.pictureOptions);
    if (dialog.DoModal() != platform::IDOK)
        return;
    settings.pictureOptions = dialog.Bits();
    m_MetaDraw->setSettings(settings);
}

void CPlanyxDoc::OnExportOptions()
{
    if (!m_MetaDraw)
        return;
    CExpoptDlg dialog(dialogParent());
    // The same read, change one member and write back as in OnDrawingOptions: setExportSettings
    // takes the whole set, so the members the dialog does not show have to travel along.
    ExportSettings settings = m_MetaDraw->exportSettings();
    dialog.SetBits(settings.outputOptions);
    if (dialog.DoModal() != platform::IDOK)
        return;
    settings.outputOptions = dialog.Bits();
    m_MetaDraw->setExportSettings(settings);
}

void CPlanyxDoc::OnViewScale()
{
    if (!m_MetaDraw)
        return;
    DrawingControl& c = *m_MetaDraw;
    CScaleDlg dialog(dialogParent());
    dialog.m_bFitWindow = c.sizeMode() == SizeMode::Fit;
    const QSizeF original = c.pixelSize();
    // An empty display size means that none has been set. The original size then stands in for it,
    // so the percentage compares the drawing with itself.
    dialog.m_nPercent = CMainFrame::ZoomPercent(original, c.displaySize().isEmpty() ? original : c.displaySize());
    if (dialog.DoModal() == platform::IDOK) {
        c.setSizeMode(dialog.m_bFitWindow ? SizeMode::Fit : SizeMode::Display);
        // The percentage applies to the original size, not to the size shown now, so choosing the
        // same value twice gives the same result: 800 by 600 at 150 becomes 1200 by 900 each time.
        // In fit mode the percentage is ignored.
        if (!dialog.m_bFitWindow)
            c.setDisplaySize(original * dialog.m_nPercent / 100.0);
    }
    // The zoom bar follows, whatever the operator chose.
    if (CPlanyxApp* app = App(); app && app->m_pMainFrame)
        app->m_pMainFrame->UpdateZoomBar(this);
}

void CPlanyxDoc::OnArrangeObjects()
{
    if (!m_MetaDraw)
        return;
    DrawingControl& c = *m_MetaDraw;
    CArrangeRectDlg dialog(dialogParent());
    // The rectangle offered surrounds all objects, even when only the selection will be arranged.
    // The casts cut off fractions toward zero: 10.7 is shown as 10 and -10.7 as -10.
    const QRectF bounds = c.targetBounds(ObjectTarget::All);
    dialog.m_nLeft = int(bounds.left());
    dialog.m_nTop = int(bounds.top());
    dialog.m_nRight = int(bounds.right());
    dialog.m_nBottom = int(bounds.bottom());
    // Scope 1 is all objects and 0 the selection. With nothing selected the dialog starts at 1,
    // since the selection would give arrange no objects.
    dialog.m_nObjectScope = c.selectionCount() == 0 ? 1 : 0;
    if (dialog.DoModal() != platform::IDOK)
        return;
    const ObjectTarget target = dialog.m_nObjectScope == 1 ? ObjectTarget::All : ObjectTarget::Selection;
    // The four numbers are two corners, not a position and a size: 10, 20, 110, 70 makes a
    // rectangle 100 wide and 50 high.
    const QRectF rect(QPointF(dialog.m_nLeft, dialog.m_nTop), QPointF(dialog.m_nRight, dialog.m_nBottom));
    // The dialog's mode 2 is no mode number for the control: arrange gets -1 and the dialog's
    // parameter instead. For the other modes the number goes through unchanged with 0 as the
    // parameter, so a parameter left in the dialog has no effect.
    const bool parameterMode = dialog.m_nArrangeMode == 2;
    const int mode = parameterMode ? -1 : dialog.m_nArrangeMode;
    const int result = c.arrange(target, rect, dialog.m_nMinDistX, dialog.m_nMinDistY, mode,
                                 parameterMode ? dialog.m_nParameter : 0);
    if (result <= 0) {
        // 0: too few objects; below it the arrange could not run at all.
        platform::MessageBox(platform::LoadString(result == 0 ? kIdsTooFewToArrange : kIdsArrangeFailed),
                             platform::MB_OK | platform::MB_ICONSTOP, QString(), dialogParent());
    }
    c.viewport()->update();
}

void CPlanyxDoc::OnHotSpotInfo()
{
    if (!m_MetaDraw)
        return;
    DrawingControl& c = *m_MetaDraw;
    // The property and tag calls below act on the control's current object, so the first selected
    // one is made current. This is repeated after the dialog, before writing, in case another
    // object became current while it was open.
    c.currentFirstSelected();
    if (c.currentObject() <= 0)
        return;
    // Only the low 16 bits are kept, and the value written after OK is built from these.
    const int flags = c.property(ObjectProperty::HotSpotFlags).toInt() & 0xFFFF;
    CInfoDlg dialog(dialogParent());
    dialog.m_bHotSpot = flags & 0x2;
    dialog.m_bWebUrl = flags & 0x8;
    dialog.m_bClick = flags & 0x4;
    dialog.m_bDoubleClick = flags & 0x400;
    dialog.m_bCursor = flags & 0x1;
    dialog.m_bVisible = c.property(ObjectProperty::Visible).toBool();
    dialog.m_strObjectTag = c.tag();
    dialog.m_strUrl = c.property(ObjectProperty::Url).toString();
    if (dialog.DoModal() != platform::IDOK)
        return;
    // Only the dialog's bits change: others (64 marks a line label) stay.
    c.currentFirstSelected();
    // 0x40F is the sum of the five bits the dialog shows: 0x1, 0x2, 0x4, 0x8 and 0x400. They are
    // cleared first and then set again from the check boxes. With flags 0x42, hot spot switched
    // off and cursor switched on, 0x40 remains and the result is 0x41. A new check box needs its
    // bit in the mask, in the table and in the reading above.
    int written = flags & ~0x40F;
    const std::pair<bool, int> bits[]{{dialog.m_bHotSpot, 0x2}, {dialog.m_bWebUrl, 0x8}, {dialog.m_bClick, 0x4},
                                      {dialog.m_bDoubleClick, 0x400}, {dialog.m_bCursor, 0x1}};
    for (const auto& [on, bit] : bits) {
        if (on)
            written |= bit;
    }
    c.setProperty(ObjectProperty::HotSpotFlags, written);
    c.setProperty(ObjectProperty::Visible, dialog.m_bVisible);
    c.setTag(dialog.m_strObjectTag);
    c.setProperty(ObjectProperty::Url, dialog.m_strUrl);
    SetModifiedFlag(true);
}

// Edits the object's tag text and its named fields in one list. An entry with an empty name stands
// for the tag text, the others for fields; the loop after the dialog relies on this to tell them
// apart.
void CPlanyxDoc::OnObjectTags()
{
    if (!m_MetaDraw)
        return;
    DrawingControl& c = *m_MetaDraw;
    if (c.currentFirstSelected() == kNoObject)
        return;
    CTagDlg dialog(dialogParent());
    // The tag text goes in first, before the fields, so that it is the first entry without a name
    // when the list is read back.
    dialog.m_Tags.push_back(std::make_unique<TagEntry>(TagEntry{QString(), c.tag(), {}}));
    for (int i = 0; i < c.fieldCount(); ++i) {
        const QString name = c.fieldName(i);
        // A field without a name would look like the default tag in the list, so it is not
        // offered.
        if (!name.isEmpty())
            dialog.m_Tags.push_back(std::make_unique<TagEntry>(TagEntry{name, QString(), c.fieldValue(i)}));
    }
    if (dialog.DoModal() != platform::IDOK)
        return;
    // The named fields are written again from the list, in its order.
    c.setFieldCount(0);
    // Only the first entry with an empty name is taken as the tag text. Any later one is handled
    // as a field. For the entries "" with text Pump and "Size" with value 5, the tag becomes Pump
    // and one field, Size, is written.
    bool defaultSeen = false;
    for (const auto& tag : dialog.m_Tags) {
        if (tag->m_strName.isEmpty() && !defaultSeen) {
            defaultSeen = true;
            // An emptied default tag leaves the object's tag text as it was.
            if (!tag->m_strText.isEmpty())
                c.setTag(tag->m_strText);
            continue;
        }
        c.setField(tag->m_strName, tag->m_varValue);
    }
}

// Serves two uses: it edits an existing link, or it sets the style and ends kept in the document
// when no link is at hand. Either way OK stores the choice in the document, and only the first use
// goes on to change an object.
void CPlanyxDoc::OnFormatLink()
{
    if (!m_MetaDraw)
        return;
    DrawingControl& c = *m_MetaDraw;
    // The current link, or the one object selected when it is a link.
    bool editing = false;
    if (c.currentObject() > kFirstObjectId) {
        editing = IsLink(c.objectKind());
    } else if (c.selectionCount() == 1) {
        c.currentFirstSelected();
        editing = IsLink(c.objectKind());
    }
    CLinkDlg dialog(dialogParent());
    if (editing) {
        // In the dialog and in m_nLinkStyle, 1 is a PolyLink and 0 a Link.
        dialog.m_nLinkStyle = c.objectKind() == ObjectKind::PolyLink ? 1 : 0;
        // Each row pairs one end of the link with the names of the fields that describe it. The
        // binding is a reference, so the loop fills the dialog's own ends and not copies.
        const struct
        {
            LinkBinding& binding;
            const char* term;
            const char* offsetX;
            const char* offsetY;
        } ends[]{{dialog.m_Ends[0], "LinkTermStart", "LinkOffsetStartX", "LinkOffsetStartY"},
                 {dialog.m_Ends[1], "LinkTermEnd", "LinkOffsetEndX", "LinkOffsetEndY"}};
        for (const auto& end : ends) {
            // A field that is missing or holds no 32-bit integer leaves the dialog's initial value
            // in place. The same holds for the two offsets.
            if (const auto term = IntField(c, QLatin1String(end.term)))
                end.binding.terminator = qint16(*term);
            if (const auto x = IntField(c, QLatin1String(end.offsetX)))
                end.binding.offsetX = *x;
            if (const auto y = IntField(c, QLatin1String(end.offsetY)))
                end.binding.offsetY = *y;
        }
    } else {
        // Without a link the dialog starts from what was chosen last time, as stored after OK
        // below.
        dialog.m_nLinkStyle = m_nLinkStyle;
        dialog.m_Ends = {m_LinkStart, m_LinkEnd};
    }
    // Kept to find out after the dialog whether the style was changed. Once the dialog has run,
    // its own member holds the new choice.
    const int shownStyle = dialog.m_nLinkStyle;
    if (dialog.DoModal() != platform::IDOK)
        return;
    // Stored before the test for editing, so a choice made without a link is remembered too.
    m_nLinkStyle = qint16(dialog.m_nLinkStyle);
    m_LinkStart = dialog.m_Ends[0];
    m_LinkEnd = dialog.m_Ends[1];
    if (!editing)
        return;
    if (dialog.m_nLinkStyle != shownStyle) {
        // Another style is another kind of object: a new link between the same two objects.
        const int from = c.linkedObject(0);
        // Both ends must be read before deleteCurrent, as they are asked of the current object,
        // which is the link about to be removed. The third argument of createLink picks the kind:
        // true for style 1. If no link comes back, nothing is left to bind and the method stops.
        const int to = c.linkedObject(1);
        c.deleteCurrent();
        if (c.createLink(from, to, dialog.m_nLinkStyle == 1) == kNoObject)
            return;
        c.setField(QStringLiteral("LinkStyle"), qint32(dialog.m_nLinkStyle));
    }
    // Reached both by a link that kept its style and by one just made anew, so the chosen ends are
    // applied in either case.
    ApplyLinkBinding();
}

void CPlanyxDoc::OnConnectorFormat()
{
    if (!m_MetaDraw)
        return;
    DrawingControl& c = *m_MetaDraw;
    // Without a selection the defaults are read and written, so the command works on an empty
    // selection too. The same target must be used for both, or the dialog would show one thing and
    // change another.
    constexpr ObjectTarget target = ObjectTarget::SelectionOrDefaults;
    // The dialog's start, end and centre are the control's indexes 0, 1 and 4.
    constexpr int indexes[] = {0, 1, 4};
    CConnectorDlg dialog(dialogParent());
    // Position i in the dialog is not the control's index: i = 2 is the centre and reads index 4.
    // The loop after OK uses the same table, so each connector returns to where it came from.
    for (std::size_t i = 0; i < 3; ++i) {
        const Connector connector = c.targetConnector(target, indexes[i]);
        dialog.m_Connectors[i] = {qint16(connector.shape), connector.width, connector.length,
                                  qint16(connector.flags), connector.colour};
    }
    if (dialog.DoModal() != platform::IDOK)
        return;
    for (std::size_t i = 0; i < 3; ++i) {
        const ConnectorSettings& s = dialog.m_Connectors[i];
        c.setTargetConnector(target, indexes[i], Connector{s.shape, s.width, s.length, s.flags, s.colour});
    }
    // The document keeps the shapes of the start and the end only; the centre goes to the control
    // alone.
    m_nConnectorStyle = {dialog.m_Connectors[0].shape, dialog.m_Connectors[1].shape};
}

// Gathers settings from three places: the page settings, the control's edit flags and refresh
// mode, and the document's own background file and placement. OK writes them back in two rounds,
// first everything but the picture and then the picture with its placement.
void CPlanyxDoc::OnSettings()
{
    if (!m_MetaDraw)
        return;
    DrawingControl& c = *m_MetaDraw;
    PageSettings settings = c.settings();
    CSettingsDlg dialog(dialogParent());
    dialog.m_bAlignToGrid = settings.gridAlign;
    // The check box is the opposite of the flag: full drag is on when outline moving is off. It is
    // turned round again when written.
    dialog.m_bFullDrag = !(c.editFlags() & kEditOutlineMoving);
    dialog.m_bFastRefresh = c.refreshMode() == 0;
    dialog.m_bShowGrid = settings.gridShown;
    dialog.m_fMarkerSize = float(settings.markerSize);
    dialog.m_nGridWidth = int(settings.gridWidth);
    dialog.m_nGridHeight = int(settings.gridHeight);
    dialog.m_crBackColor = settings.backgroundColour;
    dialog.m_crFigureColor = settings.pictureColour;
    dialog.m_nGradient = settings.gradient;
    // The document counts placements from 0 and uses -1 for no picture; the dialog's list starts
    // at 0. Hence one is added here and taken off after OK: list entry 0 becomes -1, entry 3
    // becomes placement 2.
    dialog.m_nPicturePos = m_nBackgroundPos + 1;
    dialog.m_strPictureFile = m_strBackgroundFile;
    if (dialog.DoModal() != platform::IDOK)
        return;
    settings.gridAlign = dialog.m_bAlignToGrid;
    // Only the outline bit is set or cleared; the other edit flags are read again from the control
    // and kept.
    c.setEditFlags(dialog.m_bFullDrag ? c.editFlags() & ~kEditOutlineMoving : c.editFlags() | kEditOutlineMoving);
    c.setRefreshMode(dialog.m_bFastRefresh ? 0 : 1);
    settings.gridShown = dialog.m_bShowGrid;
    settings.markerSize = dialog.m_fMarkerSize;
    settings.gridWidth = dialog.m_nGridWidth;
    settings.gridHeight = dialog.m_nGridHeight;
    settings.backgroundColour = dialog.m_crBackColor;
    settings.pictureColour = dialog.m_crFigureColor;
    settings.gradient = dialog.m_nGradient;
    c.setSettings(settings);
    m_nBackgroundPos = dialog.m_nPicturePos - 1;
    // No picture wanted: the file name is forgotten as well, so choosing the same file later
    // counts as a change and loads it again. Returning here also keeps -1 from being written as a
    // placement.
    if (m_nBackgroundPos < 0) {
        m_strBackgroundFile.clear();
        c.clearBackground();
        return;
    }
    // The picture is loaded only when the name differs, and letter case does not count. Changing
    // just the placement therefore skips the load and goes on to the step below. An empty name is
    // stored but not loaded.
    if (dialog.m_strPictureFile.compare(m_strBackgroundFile, Qt::CaseInsensitive) != 0) {
        m_strBackgroundFile = dialog.m_strPictureFile;
        if (!m_strBackgroundFile.isEmpty())
            LoadBackgroundPicture(m_strBackgroundFile);
    }
    // The settings are read afresh, because the copy above was taken before the picture was
    // loaded. Writing that old copy would undo whatever the load changed in them.
    settings = c.settings();
    settings.backgroundPlacement = m_nBackgroundPos;
    c.setSettings(settings);
}

void CPlanyxDoc::OnFillPattern()
{
    if (!m_MetaDraw)
        return;
    const QString path = platform::GetOpenFileName(QString(), QString(), QStringLiteral("Pattern file (*.bmp)"),
                                                   dialogParent());
    // The path is empty when the operator cancels; the fill then stays as it is.
    if (!path.isEmpty())
        LoadFillPattern(path);
}

// Shows the first selected object's properties and writes back the differences. The kind is
// changed last, after the plain properties, the bounds, the angle and the text, so those are
// written while the object still has its old kind.
void CPlanyxDoc::OnObjectProperties()
{
    if (!m_MetaDraw)
        return;
    DrawingControl& c = *m_MetaDraw;
    c.currentFirstSelected();
    if (c.currentObject() < kFirstObjectId)
        return;
    auto number = [&c](ObjectProperty property) { return c.property(property).toInt(); };
    // The type list has the kinds up to 12, then the two links.
    // A curve has no place in it: the list stays without a selection.
    auto position = [](ObjectKind kind) {
        return kind == ObjectKind::Link       ? CObjProp::kLinkPosition
               : kind == ObjectKind::PolyLink ? CObjProp::kPolyLinkPosition
               : kind == ObjectKind::Bezier   ? -1
                                              : int(kind);
    };
    CObjProp dialog(dialogParent());
    dialog.m_fLineWidth = c.property(ObjectProperty::LineWidth).toFloat();
    dialog.m_nLineStyle = number(ObjectProperty::LineStyle);
    dialog.m_nFillStyle = number(ObjectProperty::FillStyle);
    dialog.m_nDrawMode = number(ObjectProperty::DrawMode);
    dialog.m_nShadowStyle = number(ObjectProperty::ShadowStyle);
    dialog.m_nShadowX = number(ObjectProperty::ShadowOffsetX);
    dialog.m_nShadowY = number(ObjectProperty::ShadowOffsetY);
    dialog.m_crShadowColor = c.property(ObjectProperty::ShadowColor).value<QColor>();
    const QRectF bounds = c.objectBounds();
    dialog.m_nLeft = int(bounds.left());
    dialog.m_nTop = int(bounds.top());
    dialog.m_nRight = int(bounds.right());
    dialog.m_nBottom = int(bounds.bottom());
    dialog.m_fAngle = c.property(ObjectProperty::Rotation).toFloat();
    // An object without a kind is shown as a Group. The comparison after OK makes the same
    // substitution, so an untouched type list counts as unchanged.
    dialog.m_nType = position(c.objectKind().value_or(ObjectKind::Group));
    dialog.m_bHasText = c.objectKind() == ObjectKind::Text;
    dialog.m_strText = c.text();
    if (dialog.DoModal() != platform::IDOK)
        return;

    // Only what differs from the object now is written, in this order.
    auto write = [&c](ObjectProperty property, const QVariant& value) {
        if (c.property(property) != value)
            c.setProperty(property, value);
    };
    // Numbers are compared as integers and not as variants, so a property stored in another
    // numeric type with the same value is not written again.
    auto writeNumber = [&c, &number](ObjectProperty property, int value) {
        if (number(property) != value)
            c.setProperty(property, value);
    };
    writeNumber(ObjectProperty::LineStyle, dialog.m_nLineStyle);
    // The dialog holds a float, so the property is brought to float before comparing. Compared as
    // a double, a width of 0.1 would differ from the dialog's 0.1 and be written although nobody
    // changed it. The angle below is treated alike.
    if (c.property(ObjectProperty::LineWidth).toFloat() != dialog.m_fLineWidth)
        c.setProperty(ObjectProperty::LineWidth, dialog.m_fLineWidth);
    // With a pattern file named, LoadFillPattern takes the place of the plain style write. When
    // the pattern style is chosen without a file, only the style number is written, and only if it
    // differs.
    if (dialog.m_nFillStyle == kFillPattern && !dialog.m_strPatternFile.isEmpty())
        LoadFillPattern(dialog.m_strPatternFile);
    else
        writeNumber(ObjectProperty::FillStyle, dialog.m_nFillStyle);
    writeNumber(ObjectProperty::DrawMode, dialog.m_nDrawMode);
    writeNumber(ObjectProperty::ShadowStyle, dialog.m_nShadowStyle);
    writeNumber(ObjectProperty::ShadowOffsetX, dialog.m_nShadowX);
    writeNumber(ObjectProperty::ShadowOffsetY, dialog.m_nShadowY);
    write(ObjectProperty::ShadowColor, dialog.m_crShadowColor);
    // Compared in the whole numbers the dialog showed, so an object at 10.7 shown as 10 is not
    // moved when the field is left alone. Once one side differs, all four are written as whole
    // numbers. The bounds are read again because the properties written above may have altered
    // them.
    const QRectF now = c.objectBounds();
    if (int(now.left()) != dialog.m_nLeft || int(now.top()) != dialog.m_nTop || int(now.right()) != dialog.m_nRight ||
        int(now.bottom()) != dialog.m_nBottom)
        c.setObjectBounds(QRectF(QPointF(dialog.m_nLeft, dialog.m_nTop), QPointF(dialog.m_nRight, dialog.m_nBottom)));
    if (c.property(ObjectProperty::Rotation).toFloat() != dialog.m_fAngle)
        c.setProperty(ObjectProperty::Rotation, double(dialog.m_fAngle));
    // Text is written for Text objects only; for other kinds a change in the dialog's text is
    // ignored.
    if (dialog.m_bHasText && dialog.m_strText != c.text())
        c.setText(dialog.m_strText);
    // An unchanged type ends the work here. A curve depends on this: its position is -1, which
    // must not reach the conversion below, where it would be cast to a kind.
    if (dialog.m_nType == position(c.objectKind().value_or(ObjectKind::Group)))
        return;
    // The reverse of position: the two link places map to their kinds, and any other place is the
    // number of the kind itself.
    const ObjectKind kind = dialog.m_nType == CObjProp::kLinkPosition       ? ObjectKind::Link
                            : dialog.m_nType == CObjProp::kPolyLinkPosition ? ObjectKind::PolyLink
                                                                            : ObjectKind(dialog.m_nType);
    // These two kinds ask for a resolution first, which is set before the kind so that it is in
    // place when the object changes. Cancel here only keeps the old resolution; the kind is still
    // changed.
    if (kind == ObjectKind::Polyline || kind == ObjectKind::Polygon) {
        CResolutionDlg resolution(dialogParent());
        resolution.m_nResolution = number(ObjectProperty::Resolution);
        if (resolution.DoModal() == platform::IDOK)
            c.setProperty(ObjectProperty::Resolution, resolution.m_nResolution);
    }
    c.setObjectKind(kind);
}

// Reads the font of the selection, or of the defaults without one, and writes the chosen font back
// to the same target. Values are not compared first, unlike in OnObjectProperties, so after OK
// objects with different fonts share all the settings written here.
void CPlanyxDoc::OnFormatFont()
{
    if (!m_MetaDraw)
        return;
    DrawingControl& c = *m_MetaDraw;
    constexpr ObjectTarget target = ObjectTarget::SelectionOrDefaults;
    auto read = [&c](ObjectProperty property) { return c.targetProperty(target, property); };
    QFont font(read(ObjectProperty::FontName).toString().left(31));
    const double size = read(ObjectProperty::FontSize).toDouble();
    // Qt accepts only point sizes above 0. With any other value the font keeps its default size.
    if (size > 0)
        font.setPointSizeF(size);
    font.setBold(read(ObjectProperty::Bold).toBool());
    font.setItalic(read(ObjectProperty::Italic).toBool());
    font.setUnderline(read(ObjectProperty::Underline).toBool());
    font.setStrikeOut(read(ObjectProperty::Strikethrough).toBool());
    CMyFontDlg dialog(font, read(ObjectProperty::TextColor).value<QColor>(), dialogParent());
    dialog.m_nTextStyle = read(ObjectProperty::TextLayout).toInt();
    dialog.m_nVertAlign = read(ObjectProperty::VerticalAlignment).toInt();
    dialog.m_nHorzAlign = read(ObjectProperty::Alignment).toInt();
    if (dialog.DoModal() != platform::IDOK)
        return;
    const QFont chosen = dialog.selectedFont();
    c.setTargetProperty(target, ObjectProperty::FontSize, std::abs(chosen.pointSizeF()));
    // The font chooser gives no width: the font's own.
    c.setTargetProperty(target, ObjectProperty::FontWidth, 0.0);
    // Weights heavier than bold count as bold too, since the control keeps only yes or no. Lighter
    // ones, such as medium, become not bold.
    c.setTargetProperty(target, ObjectProperty::Bold, chosen.weight() >= QFont::Bold);
    c.setTargetProperty(target, ObjectProperty::Italic, chosen.italic());
    c.setTargetProperty(target, ObjectProperty::Underline, chosen.underline());
    c.setTargetProperty(target, ObjectProperty::Strikethrough, chosen.strikeOut());
    c.setTargetProperty(target, ObjectProperty::FontName, chosen.family());
    c.setTargetProperty(target, ObjectProperty::TextColor, dialog.selectedColor());
    // Layout and alignment are not part of a QFont; the dialog carries them as plain numbers of
    // its own, next to the font and the colour.
    c.setTargetProperty(target, ObjectProperty::TextLayout, dialog.m_nTextStyle);
    c.setTargetProperty(target, ObjectProperty::VerticalAlignment, dialog.m_nVertAlign);
    c.setTargetProperty(target, ObjectProperty::Alignment, dialog.m_nHorzAlign);
}

} // namespace vexdraw
