/*
 * Fills the export options dialog: each call hands the base class a control id, a label, one bit
 * and the address of the public bool for that option.
 */
#include "editor/CExpoptDlg.h"

namespace vexdraw {

CExpoptDlg::CExpoptDlg(QWidget* parent) : OptionBitsDialog(QStringLiteral("Exporteer opties"), parent)
{
    // The bits double from 0x1 to 0x200, so no two options share one.
    addOption(1010, QStringLiteral("Clipping"), 0x1, &m_bClipping);
    addOption(1011, QStringLiteral("Exporteer rechthoek"), 0x2, &m_bExportRect);
    addOption(1012, QStringLiteral("Use type"), 0x4, &m_bUseType);
    addOption(1013, QStringLiteral("Use zoom"), 0x8, &m_bUseZoom);
    addOption(1014, QStringLiteral("Transparant"), 0x10, &m_bTransparent);
    addOption(1015, QStringLiteral("Pixels"), 0x20, &m_bPixels);
    addOption(1016, QStringLiteral("Printing"), 0x40, &m_bPrinting);
    addOption(1017, QStringLiteral("Bitmap"), 0x80, &m_bBitmap);
    addOption(1018, QStringLiteral("Zichtbaar"), 0x100, &m_bVisibleOnly);
    addOption(1090, QStringLiteral("Achtergrond"), 0x200, &m_bBackground);
    finish();
}

} // namespace vexdraw
