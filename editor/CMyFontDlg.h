#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QButtonGroup;
class QComboBox;
class QFontDialog;

namespace vexdraw {

class HPColorButton;

// The font of text objects (dialog 1543 "Font"): the font chooser, the text colour, and the text
// box style (list 1028) and alignment buttons of the program's own. The extra controls are filled
// when the dialog starts (code 113) and read when OK is pressed (code 114).
class CMyFontDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr unsigned ID_EXTRA_CONTROLS = 112;
    static constexpr int kInit = 0x71;
    static constexpr int kOk = 0x72;

    CMyFontDlg(const QFont& font, const QColor& colour, QWidget* parent = nullptr);
    int DoModal();

    int m_nTextStyle = 0;
    int m_nVertAlign = 0;
    int m_nHorzAlign = 0;

    QFont selectedFont() const;
    QColor selectedColor() const;
    void OnExtraControls(int code);

protected:
    void accept() override;

private:
    QFontDialog* m_fonts;
    HPColorButton* m_colour;
    QComboBox* m_cbStyle;
    QButtonGroup* m_vertical;
    QButtonGroup* m_horizontal;
};

} // namespace vexdraw
