/*
 * Carries options between a bit mask, bool members and check boxes. A derived class calls
 * addOption for each box and then finish. SetBits fills the members, DoModal copies them to the
 * boxes and back, and Bits builds the mask from them.
 */
#include "editor/OptionBitsDialog.h"

#include "editor/DialogButtons.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vexdraw {

OptionBitsDialog::OptionBitsDialog(const QString& title, QWidget* parent) : QDialog(parent), m_column(new QVBoxLayout)
{
    setWindowTitle(title);
}

void OptionBitsDialog::addOption(unsigned id, const QString& text, quint32 bit, bool* member, bool hidden)
{
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QString::number(id));
    box->setVisible(!hidden);
    if (!hidden)
        m_column->addWidget(box);
    // The pointer is kept, so the member must live as long as the dialog is used.
    m_options.append({box, bit, member});
}

void OptionBitsDialog::finish()
{
    auto* layout = new QHBoxLayout(this);
    m_column->addStretch();
    layout->addLayout(m_column);
    auto* buttons = AddOkCancel(this);
    buttons->setOrientation(Qt::Vertical);
    layout->addWidget(buttons, 0, Qt::AlignTop);
}

int OptionBitsDialog::DoModal()
{
    for (const Option& option : std::as_const(m_options))
        option.box->setChecked(*option.member);
    // The boxes are read back only after OK, so Cancel leaves the members as they were.
    if (exec() != QDialog::Accepted)
        return platform::IDCANCEL;
    for (const Option& option : std::as_const(m_options))
        *option.member = option.box->isChecked();
    return platform::IDOK;
}

void OptionBitsDialog::SetBits(quint32 bits)
{
    for (const Option& option : std::as_const(m_options))
        *option.member = (bits & option.bit) != 0;
}

quint32 OptionBitsDialog::Bits() const
{
    quint32 bits = 0;
    for (const Option& option : m_options) {
        // With boxes for bits 1 and 4, SetBits(7) followed by Bits() gives 5.
        if (*option.member)
            bits |= option.bit;
    }
    return bits;
}

} // namespace vexdraw
