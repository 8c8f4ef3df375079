/*
 * Asks for one whole number. DoModal puts m_nResolution in the box, and accept writes the member
 * only when the box yields a number, so a cancelled dialog leaves it as it was.
 */
#include "editor/CResolutionDlg.h"

#include "editor/DialogButtons.h"
#include "editor/NumberBox.h"
#include "platform/MessageBox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vexdraw {

CResolutionDlg::CResolutionDlg(QWidget* parent) : QDialog(parent), m_edit(AddNumberBox(this, 1102, NumberKind::Digits))
{
    setWindowTitle(QStringLiteral("Object resolutie"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Resolutie :"), this));
    row->addWidget(m_edit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(AddOkCancel(this));
}

int CResolutionDlg::DoModal()
{
    m_edit->setText(QString::number(m_nResolution));
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CResolutionDlg::accept()
{
    // Without a number the dialog stays open, since only QDialog::accept ends it with OK.
    const std::optional<int> resolution = TakeWholeNumber(m_edit);
    if (!resolution)
        return;
    m_nResolution = *resolution;
    QDialog::accept();
}

} // namespace vexdraw
