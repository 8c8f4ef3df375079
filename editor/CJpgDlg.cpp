/*
 * Asks for a JPEG quality: DoModal shows m_nQuality and runs the dialog, and accept() checks the
 * typed number and writes it back before closing.
 */
#include "editor/CJpgDlg.h"

#include "editor/DialogButtons.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace vexdraw {

namespace {
constexpr unsigned kIdsQualityRange = 40111;
}

CJpgDlg::CJpgDlg(QWidget* parent) : QDialog(parent), m_edit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("JPG instellingen"));
    m_edit->setObjectName(QStringLiteral("1091"));
    // Nine digits at most, 999999999, still fit an int; an empty box passes this check and is
    // caught in accept().
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), m_edit));
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("JPG kwaliteit (%) :"), m_edit);
    layout->addRow(AddOkCancel(this));
}

int CJpgDlg::DoModal()
{
    m_edit->setText(QString::number(m_nQuality));
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CJpgDlg::accept()
{
    bool number = false;
    const int quality = m_edit->text().toInt(&number);
    // An empty box leaves number false. Returning without QDialog::accept() keeps the dialog
    // running and m_nQuality unchanged.
    if (!number || quality < 1 || quality > 100) {
        platform::MessageBox(platform::LoadString(kIdsQualityRange), platform::MB_OK | platform::MB_ICONEXCLAMATION,
                             QString(), this);
        return;
    }
    m_nQuality = quality;
    QDialog::accept();
}

} // namespace vexdraw
