/*
 * Shows a one-field password dialog that starts from m_Password and stores the text back only on
 * OK, so after Cancel the caller still finds the earlier value.
 */
#include "link/Invoer_wachtwoord.h"

#include "link/OkCancelButtons.h"
#include "platform/MessageBox.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

Invoer_wachtwoord::Invoer_wachtwoord(const MainFrameMembers& members, QWidget* parent)
    : QDialog(parent), m_members(members)
{
    setWindowTitle(QStringLiteral("Invoeren wachtwoord"));
    auto* group = new QGroupBox(this);
    m_edit = new QLineEdit(group);
    m_edit->setObjectName(QStringLiteral("1090"));
    m_edit->setMaxLength(kMaxLength);
    m_edit->setEchoMode(QLineEdit::Password);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(m_edit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(OkCancelButtons::Create(this));
    connect(m_edit, &QLineEdit::textChanged, this,
            [this] { m_members.RestartIdleCountdown(); });
}

Invoer_wachtwoord::~Invoer_wachtwoord() = default;

int Invoer_wachtwoord::DoModal()
{
    // Filled at each run, so a reused dialog starts from m_Password and not from text typed before
    // a Cancel.
    m_edit->setText(m_Password);
    m_edit->setFocus();
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void Invoer_wachtwoord::accept()
{
    // Stored before QDialog::accept ends exec, so the password is ready when DoModal returns.
    m_Password = m_edit->text().left(kMaxLength);
    QDialog::accept();
}
