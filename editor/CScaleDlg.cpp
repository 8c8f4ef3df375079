/*
 * Asks for a view scale, either fitted to the window or given as a percentage. DoModal loads the
 * members into the widgets and runs the dialog; accept copies them back, so the caller sets the
 * members first and reads them after IDOK.
 */
#include "editor/CScaleDlg.h"

#include "editor/DialogButtons.h"
#include "editor/NumberBox.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vexdraw {

CScaleDlg::CScaleDlg(QWidget* parent)
    : QDialog(parent),
      m_editPercent(AddNumberBox(this, 1058, NumberKind::Whole)),
      m_chkFitWindow(new QCheckBox(QStringLiteral("Past zich aan in venster"), this))
{
    setWindowTitle(QStringLiteral("Schaal"));
    m_chkFitWindow->setObjectName(QStringLiteral("1010"));
    connect(m_chkFitWindow, &QCheckBox::clicked, this, &CScaleDlg::OnFitWindow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_chkFitWindow);
    layout->addWidget(new QLabel(QStringLiteral("Schaal ten opzichte van originele grootte:"), this));
    auto* row = new QHBoxLayout;
    row->addWidget(m_editPercent);
    row->addWidget(new QLabel(QStringLiteral("%"), this));
    layout->addLayout(row);
    layout->addWidget(AddOkCancel(this));
}

int CScaleDlg::DoModal()
{
    m_chkFitWindow->setChecked(m_bFitWindow);
    m_editPercent->setText(QString::number(m_nPercent));
    // The checkbox is connected through clicked, which setChecked does not emit, so the read-only
    // state has to be set here for the loaded value.
    OnFitWindow();
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CScaleDlg::OnFitWindow()
{
    m_editPercent->setReadOnly(m_chkFitWindow->isChecked());
}

void CScaleDlg::accept()
{
    // The box must hold a number even while the drawing is fitted.
    const std::optional<int> percent = TakeWholeNumber(m_editPercent);
    // Returning here keeps the dialog open with both members untouched.
    if (!percent)
        return;
    m_bFitWindow = m_chkFitWindow->isChecked();
    m_nPercent = *percent;
    QDialog::accept();
}

} // namespace vexdraw
