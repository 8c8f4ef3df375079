/*
 * Shows five modem texts in a form and copies them back when the operator accepts. DoModal fills
 * the edits from the members, runs the dialog and maps its result to a button id; accept is the
 * one place where edits flow back into the members. The rows, the edits and both pointer lists are
 * matched by index alone, so their order has to agree.
 */
#include "link/UserModemInstell.h"

#include "link/OkCancelButtons.h"
#include "platform/MessageBox.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
struct EditRow
{
    // Becomes the object name of the edit, as decimal text.
    int id;
    const char* label;
};
// In the order of the form.
constexpr EditRow kRows[5] = {{1489, "Connect melding:"},
                              {1135, "Baudrate bij connect:"},
                              {1136, "Command code:"},
                              {1137, "Hangup code:"},
                              {1138, "Zet in tekstmode:"}};
} // namespace

UserModemInstell::UserModemInstell(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Extra modem instellingen"));
    auto* form = new QFormLayout;
    for (int k = 0; k < 5; ++k) {
        // No length limit; a long text scrolls in its edit and stays whole.
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(kRows[k].id));
        edit->setMaxLength(32767 * 2);
        form->addRow(QString::fromLatin1(kRows[k].label), edit);
        m_Edits[k] = edit;
        connect(edit, &QLineEdit::textChanged, this, [this] { OnEditChange(); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(OkCancelButtons::Create(this));
}

UserModemInstell::~UserModemInstell() = default;

void UserModemInstell::OnInitDialog()
{
    const QString* texts[5] = {&m_ConnectMessage, &m_ConnectBaudrate, &m_CommandCode,
                               &m_HangupCode, &m_TextModeCommand};
    for (int k = 0; k < 5; ++k)
        m_Edits[k]->setText(*texts[k]);
    // Has to follow the loop: setText raises textChanged for a differing text, which sets the
    // flag.
    m_Modified = 0;
}

int UserModemInstell::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

// Runs on OK alone, so a cancelled dialog leaves the members as they were, although the flag may
// then be 1. Typing a text back to its old form does not clear the flag either.
void UserModemInstell::accept()
{
    QString* texts[5] = {&m_ConnectMessage, &m_ConnectBaudrate, &m_CommandCode, &m_HangupCode,
                         &m_TextModeCommand};
    for (int k = 0; k < 5; ++k)
        *texts[k] = m_Edits[k]->text();
    QDialog::accept();
}
