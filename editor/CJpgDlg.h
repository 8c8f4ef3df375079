#pragma once

#include <QDialog>

class QLineEdit;

namespace vexdraw {

// The JPEG quality asked before each save as JPG (dialog 152 "JPG instellingen"); a quality
// outside 1 to 100 is refused and the dialog stays open.
class CJpgDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CJpgDlg(QWidget* parent = nullptr);
    int DoModal();

    int m_nQuality = 0;

protected:
    void accept() override;

private:
    QLineEdit* m_edit;
};

} // namespace vexdraw
