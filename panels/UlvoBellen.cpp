/*
 * Shows the phone number from the caller's settings record and writes it back only in accept, so a
 * cancelled dialog leaves the record as it was.
 */
#include "panels/UlvoBellen.h"

#include "link/OkCancelButtons.h"
#include "panels/TerminalSettings.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace platform;

UlvoBellen::UlvoBellen(TerminalSettings* settings, QWidget* parent)
    : QDialog(parent), m_Number(new QLineEdit(this)), m_pSettings(settings)
{
    setObjectName(QStringLiteral("344"));
    setWindowTitle(QStringLiteral("Telefoonnummer"));
    m_Number->setObjectName(QStringLiteral("1408"));
    m_Number->setText(m_pSettings->PhoneNumber);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Telefoonnummer"), this));
    row->addWidget(m_Number, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(OkCancelButtons::Create(this));
}

int UlvoBellen::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void UlvoBellen::accept()
{
    // An empty field gives a message and returns before QDialog::accept, so the dialog stays open
    // and the stored number is kept.
    if (m_Number->text().isEmpty()) {
        MessageBox(LoadString(kNoNumber), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_pSettings->PhoneNumber = m_Number->text();
    QDialog::accept();
}
