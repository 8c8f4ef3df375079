/*
 * Describes the drawing options as check boxes for the shared base dialog. Each addOption call
 * ties an object name, a label and one bit to a member of this class, and finish closes the list
 * after the last one.
 */
#include "editor/CPicoptDlg.h"

namespace vexdraw {

CPicoptDlg::CPicoptDlg(QWidget* parent) : OptionBitsDialog(QStringLiteral("Tekening opties"), parent)
{
    // The bits are distinct powers of two, so options can be combined: 0x10 and 0x40 together make
    // 0x50. The members already have their false values when their addresses are passed.
    addOption(1010, QStringLiteral("Solid metafile"), 0x1, &m_bSolidMetafile);
    addOption(1011, QStringLiteral("Solid enhanced metafile"), 0x2, &m_bSolidEnhMetafile);
    addOption(1012, QStringLiteral("Tekening achtergrond"), 0x10, &m_bDrawingBackground);
    addOption(1013, QStringLiteral("Volledige achtergrond"), 0x20, &m_bFullBackground);
    addOption(1014, QStringLiteral("Stretch brush"), 0x40, &m_bStretchBrush);
    addOption(1015, QStringLiteral("Inverteer DXF"), 0x80, &m_bInvertDxf);
    addOption(1016, QStringLiteral("Verberg onzichtbare objecten"), 0x100, &m_bHideInvisible);
    addOption(1017, QStringLiteral("Standaard DXF limiten"), 0x200, &m_bDefaultDxfLimits);
    addOption(1018, QStringLiteral("DXF versie 14"), 0x400, &m_bDxfVersion14);
    addOption(1019, QStringLiteral("FoxPro form"), 0x800, &m_bFoxProForm, true);
    addOption(1020, QStringLiteral("Grote kwast"), 0x1000, &m_bLargeBrush);
    addOption(1021, QStringLiteral("Tekening clip"), 0x2000, &m_bDrawingClip);
    addOption(1022, QStringLiteral("Converteer gedraaide objecten"), 0x4000, &m_bConvertRotated);
    finish();
}

} // namespace vexdraw
