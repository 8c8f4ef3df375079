#pragma once

#include "editor/OptionBitsDialog.h"

namespace vexdraw {

// The export options (dialog 150 "Exporteer opties"), one box for each output option bit.
class CExpoptDlg : public OptionBitsDialog
{
    Q_OBJECT
public:
    explicit CExpoptDlg(QWidget* parent = nullptr);

    bool m_bClipping = false;
    bool m_bExportRect = false;
    bool m_bUseType = false;
    bool m_bUseZoom = false;
    bool m_bTransparent = false;
    bool m_bPixels = false;
    bool m_bPrinting = false;
    bool m_bBitmap = false;
    bool m_bVisibleOnly = false;
    bool m_bBackground = false;
};

} // namespace vexdraw
