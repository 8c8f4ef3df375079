/*
 * Asks for the URL of an image: DoModal puts m_strUrl in the edit box and OK alone writes it back,
 * so Cancel leaves the member as it was.
 */
#include "editor/CNetDlg.h"

#include "editor/DialogButtons.h"
#include "platform/MessageBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vexdraw {

CNetDlg::CNetDlg(QWidget* parent) : QDialog(parent), m_edit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Laad Internet image"));
    m_edit->setObjectName(QStringLiteral("1086"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("URL :"), this));
    layout->addWidget(m_edit);
    layout->addWidget(AddOkCancel(this));
}

int CNetDlg::DoModal()
{
    m_edit->setText(m_strUrl);
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CNetDlg::accept()
{
    // Spaces around the address are dropped; an empty box gives an empty string.
    m_strUrl = m_edit->text().trimmed();
    QDialog::accept();
}

} // namespace vexdraw
