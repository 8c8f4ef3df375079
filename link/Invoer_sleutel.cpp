/*
 * Runs the key-level dialog against the connected controller. Opening it reads the current level;
 * OK looks the typed code up in KeyLevelCodeTable, writes it and reads the level back until it
 * equals the one the table gives. readLevel and writeCode choose between TransactSeralo and
 * Transact by asking seralo(). The level comes back in INV_3 with the first and in INV_4 with the
 * second, so whoever calls readLevel must pick the right field.
 */
#include "link/Invoer_sleutel.h"

#include "datastore/Orvelix_db.h"
#include "link/ControllerCommand.h"
#include "link/ControllerProtocol.h"
#include "link/FieldMask.h"
#include "link/FunctionRecord.h"
#include "link/KeyLevelCodeTable.h"
#include "link/ModelFamily.h"
#include "link/OkCancelButtons.h"
#include "link/TextNumber.h"
#include "link/comm.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace platform;

namespace {

const QString kSeraloFunction = QStringLiteral("MK:00:07");
// Time the controller gets to take a code over, after the write and after each read that
// does not show the level yet.
constexpr int kSeraloFirstPause = 100;
constexpr int kSeraloPause = 500;
constexpr int kFirstPause = 200;
constexpr int kPause = 600;

} // namespace

Invoer_sleutel::Invoer_sleutel(const MainFrameMembers& members, comm& link, QWidget* parent)
    : QDialog(parent), m_members(members), m_link(link)
{
    setWindowTitle(QStringLiteral("Invoeren sleutelcode"));

    auto* levelBox = new QGroupBox(QStringLiteral(" Sleutelniveau is "), this);
    levelBox->setObjectName(QStringLiteral("1239"));
    m_levelLabel = new QLabel(levelBox);
    m_levelLabel->setObjectName(QStringLiteral("1152"));
    m_levelLabel->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(levelBox))->addWidget(m_levelLabel);

    auto* codeBox = new QGroupBox(QStringLiteral("Voer sleutelcode in "), this);
    m_edit = new QLineEdit(codeBox);
    m_edit->setObjectName(QStringLiteral("1153"));
    m_edit->setEchoMode(QLineEdit::Password);
    (new QVBoxLayout(codeBox))->addWidget(m_edit);

    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("1154"));
    m_messageLabel->setAlignment(Qt::AlignCenter);

    auto* grid = new QGridLayout(this);
    grid->addWidget(levelBox, 0, 0);
    grid->addWidget(codeBox, 0, 1);
    grid->addWidget(m_messageLabel, 1, 0, 1, 2);
    grid->addLayout(OkCancelButtons::Create(this), 2, 0, 1, 2);
    connect(m_edit, &QLineEdit::textChanged, this,
            [this] { m_members.RestartIdleCountdown(); });
}

Invoer_sleutel::~Invoer_sleutel() = default;

int Invoer_sleutel::DoModal()
{
    // The read comes before exec, so a level that could be read is already in its label when the
    // dialog appears.
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

bool Invoer_sleutel::seralo() const
{
    // An unset seraloMode counts as off. The value it refers to is read at each call, not copied
    // once.
    return m_members.seraloMode && *m_members.seraloMode != 0;
}

QString Invoer_sleutel::readFunction() const
{
    const QString model = m_members.installation->m_Brix_type;
    if (IsLargeOrQM5(model))
        return QStringLiteral("SE:00:03");
    if (IsSmallModel(model))
        return QStringLiteral("I0:00:00");
    return QString();
}

// Has no empty result, unlike readFunction: a model that is neither large nor QM5 gets the address
// of the small models.
QString Invoer_sleutel::writeFunction() const
{
    return IsLargeOrQM5(m_members.installation->m_Brix_type) ? QStringLiteral("SE:00:03")
                                                            : QStringLiteral("I0:00:00");
}

// Starts from a cleared record, so nothing left from an earlier attempt can pass for a fresh
// answer. The Transact path asks for INV_4 alone through its field mask, and its nonzero result
// means success.
bool Invoer_sleutel::readLevel(const QString& function, FunctionRecord* record, unsigned* id)
{
    const int retries = *m_members.settings.retries;
    *record = FunctionRecord();
    record->FUNCTIE = function;
    if (seralo())
        return m_link.TransactSeralo(MK_READ_M_RET, 0, record, retries, id);
    const auto& inst = *m_members.installation;
    return m_link.Transact(OUTP_M_RET, FieldMask::Inv4, record, inst.m_Versie, inst.m_Brix_type,
                           ControllerProtocol::Choose, retries, true, id)
           != 0;
}

bool Invoer_sleutel::writeCode(const QString& function, unsigned* id)
{
    const int retries = *m_members.settings.retries;
    FunctionRecord record;
    record.FUNCTIE = function;
    // The code travels in INV_3 on both paths, while Transact delivers the level in INV_4; the
    // masks of writeCode and readLevel differ for that reason.
    record.INV_3 = m_Code;
    if (seralo())
        return m_link.TransactSeralo(MK_WRITE_M_RET, 0, &record, retries, id);
    const auto& inst = *m_members.installation;
    return m_link.Transact(INP_M_RET, FieldMask::Inv3, &record, inst.m_Versie, inst.m_Brix_type,
                           ControllerProtocol::Choose, retries, true, id)
           != 0;
}

void Invoer_sleutel::showMembers()
{
    m_levelLabel->setText(m_Level);
    m_messageLabel->setText(m_Message);
    // On a visible dialog repaint draws at once; a queued update might show only after the link
    // call or pause that follows.
    m_levelLabel->repaint();
    m_messageLabel->repaint();
}

void Invoer_sleutel::OnInitDialog()
{
    m_members.RestartIdleCountdown();
    showMembers();
    FunctionRecord record;
    unsigned id = 0;
    if (seralo()) {
        m_Message = LoadString(kSeraloName);
        showMembers();
        if (readLevel(kSeraloFunction, &record, &id)) {
            m_Level = record.INV_3;
            showMembers();
        }
        // On this path a failed read brings no message; the level label stays as it was.
        return;
    }
    const QString function = readFunction();
    // A model without a known function is not asked at all, so the level stays as it was and no
    // message appears.
    if (function.isEmpty())
        return;
    if (readLevel(function, &record, &id)) {
        m_Level = record.INV_4;
        showMembers();
    } else {
        MessageBox(FormatString(kLevelReadFailed, {function}), MB_OK | MB_ICONEXCLAMATION,
                   QString(), this);
    }
}

void Invoer_sleutel::OnOK()
{
    m_members.RestartIdleCountdown();
    m_Code = m_edit->text();
    // This check and the two after it run before anything is sent, and each leaves the dialog
    // open, so the operator can correct the code and press OK again.
    if (m_Code.isEmpty()) {
        MessageBox(LoadString(kEnterCode), MB_OK | MB_ICONEXCLAMATION, QString(), this);
        return;
    }
    const KeyLevelCodeTable table;
    if (table.IsEmpty()) {
        MessageBox(LoadString(KeyLevelCodeTable::kNoCodes), MB_OK | MB_ICONEXCLAMATION,
                   QString(), this);
        return;
    }
    // The code is compared as typed. Stored codes are trimmed, so a space before or after the
    // digits makes the lookup fail.
    const auto level = table.LevelForCode(m_Code);
    if (!level) {
        MessageBox(LoadString(kNoSuchCode), MB_OK | MB_ICONEXCLAMATION, QString(), this);
        return;
    }

    const QString function = seralo() ? kSeraloFunction : writeFunction();
    unsigned id = 0;
    // A failed transfer, here or in the loop below, closes the dialog with IDCANCEL and without a
    // message from this method.
    if (!writeCode(function, &id)) {
        QDialog::reject();
        return;
    }
    showMembers();
    Clock::pause(seralo() ? kSeraloFirstPause : kFirstPause);
    const int retries = *m_members.settings.retries;
    // Each round reads first and pauses only when the level does not match yet. With 3 retries the
    // pauses add up to 200 + 3 * 600 = 2000, or 100 + 3 * 500 = 1600 on the Seralo, before the
    // dialog gives up.
    for (int attempt = 0; attempt < retries; ++attempt) {
        FunctionRecord record;
        if (!readLevel(function, &record, &id)) {
            QDialog::reject();
            return;
        }
        const QString shown = seralo() ? record.INV_3 : record.INV_4;
        // Blank text is ruled out separately, so that an empty reply cannot pass for level 0,
        // whatever number decimal makes of it.
        if (TextNumber::decimal(shown) == *level && !shown.trimmed().isEmpty()) {
            const auto& inst = *m_members.installation;
            QString out;
            // Without a writeLog the entry is skipped and the dialog still ends with IDOK.
            if (m_members.writeLog)
                m_members.writeLog(*level, inst.m_InstalNr, inst.m_Naam, QString(), &out,
                                   QString(), kLevelSet);
            // The qualified name matters: the accept() of this class calls OnOK and would run this
            // method again.
            QDialog::accept();
            return;
        }
        Clock::pause(seralo() ? kSeraloPause : kPause);
    }
    // The code has been written by now, so the controller may still change its level after this
    // IDCANCEL.
    MessageBox(LoadString(kTooSlow), MB_OK | MB_ICONEXCLAMATION, QString(), this);
    QDialog::reject();
}

void Invoer_sleutel::OnCancel()
{
    m_members.RestartIdleCountdown();
    QDialog::reject();
}
