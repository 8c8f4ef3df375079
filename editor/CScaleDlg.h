#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace vexdraw {

// The view scale (dialog 142 "Schaal"): fitted to the window, or a percentage of the
// original size; the percentage box is read-only while fitted.
class CScaleDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CScaleDlg(QWidget* parent = nullptr);
    int DoModal();
    void OnFitWindow();

    QLineEdit* m_editPercent;
    QCheckBox* m_chkFitWindow;
    bool m_bFitWindow = false;
    int m_nPercent = 0;

protected:
    void accept() override;
};

} // namespace vexdraw
