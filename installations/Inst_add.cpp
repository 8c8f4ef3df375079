/*
 * Asks for a number and a name, with the next number filled in beforehand, and lets the dialog
 * close with OK once both pass their checks. The constructor builds the fields and then calls
 * OnInitDialog, which reads the highest number through a short-lived record set. The OK button and
 * accept lead to OnOK, which stores the cleaned name and the number in the public members before
 * it checks them, so their values count after acceptance and not after a refusal.
 */
#include "installations/Inst_add.h"

#include "datastore/Orvelix_db.h"
#include "installations/CleanName.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace platform;

namespace {
constexpr unsigned kNumberRange = 63205;
constexpr unsigned kNameTooShort = 63204;
} // namespace

Inst_add::Inst_add(QWidget* parent, std::shared_ptr<datastore::DataSource> source)
    : QDialog(parent), m_source(std::move(source))
{
    setObjectName(QStringLiteral("282"));
    setWindowTitle(QStringLiteral("Installatie toevoegen"));

    auto* grid = new QGridLayout;
    auto* numberLabel = new QLabel(QStringLiteral("Installatienummer"), this);
    numberLabel->setObjectName(QStringLiteral("1151"));
    m_NumberEdit = new QLineEdit(this);
    m_NumberEdit->setObjectName(QStringLiteral("1149"));
    m_NumberEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_NumberEdit));
    auto* nameLabel = new QLabel(QStringLiteral("Installatienaam"), this);
    nameLabel->setObjectName(QStringLiteral("1152"));
    m_NameEdit = new QLineEdit(this);
    m_NameEdit->setObjectName(QStringLiteral("1150"));
    grid->addWidget(numberLabel, 0, 0);
    grid->addWidget(m_NumberEdit, 0, 1);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(m_NameEdit, 1, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Annuleren"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &Inst_add::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &Inst_add::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    OnInitDialog();
}

Inst_add::~Inst_add() = default;

void Inst_add::OnInitDialog()
{
    m_NameEdit->setMaxLength(kNameLength);
    m_NumberEdit->setMaxLength(kNumberLength);

    // The set lives only for the proposal; it opens a connection of its own.
    {
        datastore::Orvelix_db set(m_source);
        set.m_strFilter = QStringLiteral("InstalNr <= 32000");
        set.m_strSort = QStringLiteral("InstalNr DESC");
        if (!set.Open())
            return;
        // Sorted downwards, so the first record has the highest number: 417 proposes 418, an empty
        // set proposes 1. With 32000 in use the result is 32001, which fails IsValidNumber below
        // and leaves the field empty.
        m_Proposal = set.IsEOF() ? 1 : set.m_InstalNr + 1;
        set.Close();
    }
    if (IsValidNumber(m_Proposal)) {
        m_NumberEdit->setText(QString::number(m_Proposal));
        m_NameEdit->setFocus();
    } else {
        m_NumberEdit->setFocus();
    }
}

void Inst_add::OnOK()
{
    // Cleaned first, so the minimum length counts what is left of the name.
    m_Name = CleanName(m_NameEdit->text());
    m_Number = m_NumberEdit->text().toInt();
    // Empty text converts to 0 and is refused here, as are the numbers above 32000.
    if (!IsValidNumber(m_Number)) {
        MessageBox(LoadString(kNumberRange), MB_OK | MB_ICONEXCLAMATION);
        m_NumberEdit->setFocus();
        return;
    }
    if (m_Name.size() < kMinNameLength) {
        MessageBox(LoadString(kNameTooShort), MB_OK | MB_ICONEXCLAMATION);
        m_NameEdit->setFocus();
        return;
    }
    // The base version is named explicitly; a plain accept() would come back to this method.
    QDialog::accept();
}
