/*
 * Edits the serial framing, modem lines, waits and retry count of a TerminalSettings record. The
 * constructor reads UseTcp to choose the range of the first wait and to disable what a TCP line
 * does not use, so the caller must set that field beforehand. User changes raise m_Changed through
 * signals connected after the controls are filled. accept writes the record only if that flag is
 * set, and otherwise ends the dialog as cancelled.
 */
#include "panels/UlvoCommInstelAv.h"

#include "link/OkCancelButtons.h"
#include "panels/TerminalSettings.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace platform;

namespace {
QComboBox* list(QWidget* parent, const char* name, const QStringList& items, const QString& current)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    // A value that is not in the list gives index -1 and an empty choice; data bits of 0 do so,
    // for example. accept then leaves that field of the record alone.
    box->setCurrentIndex(static_cast<int>(items.indexOf(current)));
    return box;
}
} // namespace

QSpinBox* UlvoCommInstelAv::spin(const char* name, int low, int high, int value)
{
    auto* box = new QSpinBox(this);
    box->setObjectName(QString::fromLatin1(name));
    // Set before the value, since a spin box starts with the range 0 to 99 and would cut a wait of
    // 100 to 99. A value outside the new range moves to the nearest limit: a NextWait of 0 shows
    // as 1.
    box->setRange(low, high);
    // The number changes only by its arrows, round from the highest to the lowest and back.
    box->setWrapping(true);
    // The spin box types through an inner line edit; making that read-only blocks the keyboard
    // entry but not the arrows.
    if (auto* edit = box->findChild<QLineEdit*>())
        edit->setReadOnly(true);
    box->setValue(value);
    return box;
}

UlvoCommInstelAv::UlvoCommInstelAv(TerminalSettings* settings, QWidget* parent)
    : QDialog(parent), m_pSettings(settings)
{
    setObjectName(QStringLiteral("343"));
    setWindowTitle(QStringLiteral("Geavanceerde instellingen t.b.v. Quiterm"));
    const TerminalSettings& s = *m_pSettings;
    const bool tcp = s.UseTcp == 1;
    m_NextWait = spin("1095", 1, 5, s.NextWait);
    m_Retries = spin("1401", 2, 5, s.Retries);
    // On TCP the first wait runs from 0 to 10 and a value outside it starts at 0. On a serial line
    // it runs from 1 to 100 and a value below 1 starts at 1.
    if (tcp)
        m_FirstWait = spin("1400", 0, 10, s.FirstWait >= 0 && s.FirstWait <= 10 ? s.FirstWait : 0);
    else
        m_FirstWait = spin("1400", 1, 100, s.FirstWait >= 1 ? s.FirstWait : 1);
    m_DataBits = list(this, "1022", {QStringLiteral("7"), QStringLiteral("8")}, QString::number(s.DataBits));
    m_Parity = list(this, "1397", {QStringLiteral("Geen"), QStringLiteral("Oneven"), QStringLiteral("Even")}, s.Parity);
    m_StopBits = list(this, "1020", {QStringLiteral("1"), QStringLiteral("2")}, QString::number(s.StopBits));
    m_Dtr = new QCheckBox(QStringLiteral("DTR           :"), this);
    m_Dtr->setObjectName(QStringLiteral("1395"));
    m_Dtr->setChecked(s.Dtr != 0);
    m_Rts = new QCheckBox(QStringLiteral("RTS           :"), this);
    m_Rts->setObjectName(QStringLiteral("1396"));
    m_Rts->setChecked(s.Rts != 0);
    // A TCP line has no modem lines and no serial framing; only the first wait applies.
    for (QWidget* w : std::initializer_list<QWidget*>{m_Dtr, m_Rts, m_Retries, m_NextWait, m_DataBits, m_Parity, m_StopBits})
        w->setEnabled(!tcp);

    auto* group = new QGroupBox(QStringLiteral(" Geavanceerde communicatie instellingen "), this);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Databits"), m_DataBits);
    form->addRow(QStringLiteral("Pariteit"), m_Parity);
    form->addRow(QStringLiteral("Stopbits"), m_StopBits);
    form->addRow(m_Dtr);
    form->addRow(m_Rts);
    m_FirstWait->setSuffix(QStringLiteral(" sec."));
    m_NextWait->setSuffix(QStringLiteral(" sec."));
    form->addRow(QStringLiteral("Wachttijd 1"), m_FirstWait);
    form->addRow(QStringLiteral("Wachttijd n"), m_NextWait);
    form->addRow(QStringLiteral("Herhalingen"), m_Retries);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(OkCancelButtons::Create(this));

    for (QComboBox* box : {m_DataBits, m_Parity, m_StopBits})
        connect(box, &QComboBox::activated, this, [this] { markChanged(); });
    for (QCheckBox* box : {m_Dtr, m_Rts})
        connect(box, &QCheckBox::clicked, this, [this] { markChanged(); });
    // valueChanged also fires when code sets a value, so connecting earlier would count the
    // initial filling as a change.
    for (QSpinBox* box : {m_FirstWait, m_NextWait, m_Retries})
        connect(box, &QSpinBox::valueChanged, this, [this] { markChanged(); });
    m_Changed = false;
}

int UlvoCommInstelAv::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void UlvoCommInstelAv::accept()
{
    // OK without a change counts as cancel, so DoModal gives IDCANCEL and the calling dialog logs
    // nothing. Values that were only adjusted to fit a range, such as a NextWait of 0 shown as 1,
    // are then not stored.
    if (!m_Changed) {
        reject();
        return;
    }
    TerminalSettings& s = *m_pSettings;
    // Disabled controls are stored too, with the values they were filled with.
    s.Retries = m_Retries->value();
    s.FirstWait = m_FirstWait->value();
    s.NextWait = m_NextWait->value();
    s.Rts = m_Rts->isChecked() ? 1 : 0;
    s.Dtr = m_Dtr->isChecked() ? 1 : 0;
    if (m_DataBits->currentIndex() >= 0)
        s.DataBits = m_DataBits->currentText().toInt();
    if (m_Parity->currentIndex() >= 0)
        s.Parity = m_Parity->currentText();
    if (m_StopBits->currentIndex() >= 0)
        s.StopBits = m_StopBits->currentText().toInt();
    QDialog::accept();
}
