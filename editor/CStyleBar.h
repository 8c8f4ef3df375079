#pragma once

#include "platform/CToolBar.h"

#include <QColor>

namespace vexdraw {

class CBackStyleButton;
class CColorComboBox;

// The style bar "Stijlen": the line, fill, text and background colour lists and the back-style
// button. A choice goes at once to the active drawing's new objects and its selection.
class CStyleBar : public platform::CToolBar
{
    Q_OBJECT
public:
    explicit CStyleBar(platform::CMDIFrameWnd* frame);

    QColor GetLineColor() const;
    QColor GetFillColor() const;
    QColor GetTextColor() const;
    QColor GetBackColor() const;
    // 0 transparent, 1 opaque.
    int backStyle() const;

    CColorComboBox* lineList() const { return m_cbLineColor; }
    CColorComboBox* fillList() const { return m_cbFillColor; }
    CColorComboBox* textList() const { return m_cbTextColor; }
    CColorComboBox* backList() const { return m_cbBackColor; }
    CBackStyleButton* backStyleButton() const { return m_btnBackStyle; }

    int m_nButtonSize = 0;

private:
    CColorComboBox* addList(unsigned labelId, int labelWidth, const QString& label, unsigned id, int bit,
                            int entry, const QColor& custom);

    CColorComboBox* m_cbLineColor;
    CColorComboBox* m_cbFillColor;
    CColorComboBox* m_cbTextColor;
    CColorComboBox* m_cbBackColor;
    CBackStyleButton* m_btnBackStyle;
};

} // namespace vexdraw
