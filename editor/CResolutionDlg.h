#pragma once

#include <QDialog>

class QLineEdit;

namespace vexdraw {

// The number of points of an object that becomes a polyline or polygon (dialog 1544
// "Object resolutie").
class CResolutionDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CResolutionDlg(QWidget* parent = nullptr);
    int DoModal();

    int m_nResolution = 0;

protected:
    void accept() override;

private:
    QLineEdit* m_edit;
};

} // namespace vexdraw
