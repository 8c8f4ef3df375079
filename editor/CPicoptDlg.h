#pragma once

#include "editor/OptionBitsDialog.h"

namespace vexdraw {

// The drawing options (dialog 149 "Tekening opties"), one box for each bit kept.
class CPicoptDlg : public OptionBitsDialog
{
    Q_OBJECT
public:
    explicit CPicoptDlg(QWidget* parent = nullptr);

    bool m_bSolidMetafile = false;
    bool m_bSolidEnhMetafile = false;
    bool m_bDrawingBackground = false;
    bool m_bFullBackground = false;
    bool m_bStretchBrush = false;
    bool m_bInvertDxf = false;
    bool m_bHideInvisible = false;
    bool m_bDefaultDxfLimits = false;
    bool m_bDxfVersion14 = false;
    bool m_bFoxProForm = false;
    bool m_bLargeBrush = false;
    bool m_bDrawingClip = false;
    bool m_bConvertRotated = false;
};

} // namespace vexdraw
