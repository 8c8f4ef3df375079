#pragma once

#include <QColor>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vexdraw {

class HPColorButton;

// The drawing's settings (dialog 141 "Instellingen"): refresh, moving, the grid and the marker
// size. Its background section (picture, placement, colours, gradient) is never shown; its
// members carry the command's values through the dialog.
class CSettingsDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CSettingsDlg(QWidget* parent = nullptr);
    int DoModal();

    QString m_strPictureFile;
    int m_nGradient = -1;
    int m_nPicturePos = -1;
    bool m_bAlignToGrid = false;
    bool m_bFullDrag = false;
    bool m_bFastRefresh = false;
    bool m_bShowGrid = false;
    int m_nGridWidth = 0;
    int m_nGridHeight = 0;
    float m_fMarkerSize = 0.0f;
    QColor m_crBackColor;
    QColor m_crFigureColor;

    void OnSelchangePicturePos();

protected:
    void accept() override;

private:
    QLineEdit* m_editPictureFile;
    QComboBox* m_cbPicturePos;
    QPushButton* m_btnBrowse;
    HPColorButton* m_btnFigureColor;
    HPColorButton* m_btnBackColor;
    QComboBox* m_cbGradient;
    QCheckBox* m_chkAlignToGrid;
    QCheckBox* m_chkFullDrag;
    QCheckBox* m_chkFastRefresh;
    QCheckBox* m_chkShowGrid;
    QLineEdit* m_editGridWidth;
    QLineEdit* m_editGridHeight;
    QLineEdit* m_editMarkerSize;
};

} // namespace vexdraw
