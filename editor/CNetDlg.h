#pragma once

#include <QDialog>

class QLineEdit;

namespace vexdraw {

// The address of a picture on the internet (dialog 151 "Laad Internet image").
class CNetDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CNetDlg(QWidget* parent = nullptr);
    int DoModal();

    QString m_strUrl;

protected:
    void accept() override;

private:
    QLineEdit* m_edit;
};

} // namespace vexdraw
