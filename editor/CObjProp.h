#pragma once

#include <QColor>
#include <QDialog>

class QComboBox;
class QLineEdit;
class TextEditBox;

namespace vexdraw {

class HPColorButton;

// The settings of one object (dialog 133 "Object instellingen"): type, place, line, fill, draw
// mode, shadow, angle and, for a text object, its text. A list left without a selection hands
// its member back unchanged.
class CObjProp : public QDialog
{
    Q_OBJECT
public:
    // Type list positions of the link kinds.
    static constexpr int kLinkPosition = 13;
    static constexpr int kPolyLinkPosition = 14;
    static constexpr int kPatternPosition = 8;

    explicit CObjProp(QWidget* parent = nullptr);
    int DoModal();

    int m_nType = 0;
    int m_nLineStyle = 0;
    int m_nFillStyle = 0;
    int m_nDrawMode = 0;
    int m_nShadowStyle = 0;
    int m_nLeft = 0;
    int m_nRight = 0;
    int m_nTop = 0;
    int m_nBottom = 0;
    float m_fLineWidth = 0.0f;
    QString m_strPatternFile;
    int m_nShadowX = 0;
    int m_nShadowY = 0;
    QColor m_crShadowColor;
    float m_fAngle = 0.0f;
    // The object's text, edited only when m_bHasText (Enter is OK, Ctrl+Enter a new line).
    QString m_strText;
    bool m_bHasText = false;

    void OnSelchangeFillStyle();

protected:
    void accept() override;

private:
    QComboBox* m_cbShadow;
    QComboBox* m_cbDrawMode;
    QComboBox* m_cbFillStyle;
    QComboBox* m_cbType;
    QComboBox* m_cbLineStyle;
    QLineEdit* m_editLeft;
    QLineEdit* m_editRight;
    QLineEdit* m_editTop;
    QLineEdit* m_editBottom;
    QLineEdit* m_editLineWidth;
    QLineEdit* m_editShadowX;
    QLineEdit* m_editShadowY;
    QLineEdit* m_editAngle;
    HPColorButton* m_btnShadowColor;
    TextEditBox* m_editText;
};

} // namespace vexdraw
