// The drawing commands of CPlanyxDoc that fill a dialog from the control, run it and write
// the results back.
#include "editor/CPlanyxDoc.h"

#include "editor/CArrangeRectDlg.h"
#include "editor/CExpoptDlg.h"
#include "editor/CInfoDlg.h"
#include "editor/CPicoptDlg.h"
#include "editor/CPlanyxApp.h"
#include "editor/CScaleDlg.h"
#include "editor/CMainFrame.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace vexdraw {

namespace {
constexpr unsigned kIdsTooFewToArrange = 40116;
constexpr unsigned kIdsArrangeFailed = 40117;
} // namespace

void CPlanyxDoc::addDialogCommands()
{
    OnCommand(ID_DRAWING_OPTIONS, [this] { OnDrawingOptions(); });
    OnCommand(ID_EXPORT_OPTIONS, [this] { OnExportOptions(); });
    OnCommand(ID_VIEW_SCALE, [this] { OnViewScale(); });
    OnCommand(ID_ARRANGE_OBJECTS, [this] { OnArrangeObjects(); });
    OnCommand(ID_HOTSPOT_INFO, [this] { OnHotSpotInfo(); });
    OnUpdateCommand(ID_HOTSPOT_INFO, [this](platform::CCmdUI& ui) { ui.Enable(NeedOneObject()); });
}

QWidget* CPlanyxDoc::dialogParent() const
{
    CPlanyxApp* app = App();
    return app ? app->m_pMainFrame : nullptr;
}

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
    dialog.m_nPercent = CMainFrame::ZoomPercent(original, c.displaySize().isEmpty() ? original : c.displaySize());
    if (dialog.DoModal() == platform::IDOK) {
        c.setSizeMode(dialog.m_bFitWindow ? SizeMode::Fit : SizeMode::Display);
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
    const QRectF bounds = c.targetBounds(ObjectTarget::All);
    dialog.m_nLeft = int(bounds.left());
    dialog.m_nTop = int(bounds.top());
    dialog.m_nRight = int(bounds.right());
    dialog.m_nBottom = int(bounds.bottom());
    dialog.m_nObjectScope = c.selectionCount() == 0 ? 1 : 0;
    if (dialog.DoModal() != platform::IDOK)
        return;
    const ObjectTarget target = dialog.m_nObjectScope == 1 ? ObjectTarget::All : ObjectTarget::Selection;
    const QRectF rect(QPointF(dialog.m_nLeft, dialog.m_nTop), QPointF(dialog.m_nRight, dialog.m_nBottom));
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
    c.currentFirstSelected();
    if (c.currentObject() <= 0)
        return;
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

} // namespace vexdraw
