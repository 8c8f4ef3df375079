// The drawing commands of CPlanyxDoc that fill a dialog from the control, run it and write
// the results back.
#include "editor/CPlanyxDoc.h"

#include "editor/CExpoptDlg.h"
#include "editor/CPicoptDlg.h"
#include "editor/CPlanyxApp.h"
#include "editor/CMainFrame.h"
#include "platform/MessageBox.h"

namespace vexdraw {

void CPlanyxDoc::addDialogCommands()
{
    OnCommand(ID_DRAWING_OPTIONS, [this] { OnDrawingOptions(); });
    OnCommand(ID_EXPORT_OPTIONS, [this] { OnExportOptions(); });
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

} // namespace vexdraw
