/*
 * Lets the user type a new log name and hands it back in m_NewName. The caller sets m_NewName
 * before showing the dialog, showEvent copies it into the field, and OnOK copies the field back
 * once it is pressed. A refused name leaves the dialog open, so the caller may use m_NewName only
 * when exec returns Accepted.
 */
#include "shell/HerbenoemLogfile.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/setup.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace platform;

namespace {
constexpr unsigned kIdNotAPlainName = 63094;
// Eight characters hold the names Logfile suggests, such as dd-MM-yy or dd-MMyyA, without cutting
// them.
constexpr int kMaxNameLength = 8;
} // namespace

HerbenoemLogfile::HerbenoemLogfile(setup* pSetup, int* pIdleCountdown, QWidget* parent)
    : QDialog(parent), m_pSetup(pSetup), m_pIdleCountdown(pIdleCountdown)
{
    setWindowTitle(QStringLiteral("Herbenoemen logbestand"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("1106"));
    m_edit->setMaxLength(kMaxNameLength);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"), this);
    cancel->setObjectName(QStringLiteral("2"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_edit, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral(".log"), this), 0, 2);
    grid->addWidget(ok, 1, 0);
    grid->addWidget(cancel, 1, 1);
    connect(ok, &QPushButton::clicked, this, &HerbenoemLogfile::OnOK);
    connect(cancel, &QPushButton::clicked, this, &HerbenoemLogfile::OnCancel);
    // textEdited fires for typing only, so the setText in showEvent does not count as user
    // activity.
    connect(m_edit, &QLineEdit::textEdited, this, &HerbenoemLogfile::UserActivity);
}

bool HerbenoemLogfile::IsPlainFileName(const QString& name)
{
    // Two dots are refused anywhere, so "a..b" fails too. An empty name passes here; Logfile turns
    // it down afterwards by its length.
    if (name.startsWith(QLatin1Char('.')) || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

void HerbenoemLogfile::UserActivity()
{
    if (m_pSetup)
        m_pSetup->RestartIdleCountdown(m_pIdleCountdown);
}

void HerbenoemLogfile::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window; refilling the field then would wipe what the user had typed.
    if (!event->spontaneous()) {
        m_edit->setText(m_NewName);
        m_edit->selectAll();
        m_edit->setFocus();
    }
    QDialog::showEvent(event);
}

void HerbenoemLogfile::moveEvent(QMoveEvent* event)
{
    UserActivity();
    QDialog::moveEvent(event);
}

void HerbenoemLogfile::OnOK()
{
    UserActivity();
    m_NewName = m_edit->text();
    // The name becomes part of a path: it must not lead out of the log's folder.
    if (!IsPlainFileName(m_NewName)) {
        MessageBox(LoadString(kIdNotAPlainName), MB_OK | MB_ICONEXCLAMATION, QString(), this);
        return;
    }
    // The call must name QDialog: accept() is overridden to run OnOK, so a plain accept() would
    // recurse without end. OnCancel and reject() are tied in the same way.
    QDialog::accept();
}

void HerbenoemLogfile::OnCancel()
{
    UserActivity();
    QDialog::reject();
}
