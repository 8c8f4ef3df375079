/*
 * Lets the user enter the logical coordinates, original size and unit for new drawings. DoModal
 * writes the members into the controls, and accept reads them back after checking the original
 * size, so a refused or cancelled dialog leaves the members alone. The unit travels as the
 * position of its radio button, which equals the value in the Unit enum.
 */
#include "editor/CPageSetup.h"

#include "editor/DialogButtons.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vexdraw {

namespace {
constexpr unsigned kIdsZeroSize = 40110;
}

CPageSetup::CPageSetup(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Nieuwe tekeningen"));
    // Left and top may be negative, so they are not limited to digits; the four sizes are.
    m_left = edit(1000, false);
    m_top = edit(1001, false);
    m_width = edit(1002, true);
    m_height = edit(1003, true);
    m_origWidth = edit(1004, true);
    m_origHeight = edit(1005, true);

    auto* logical = new QGroupBox(QStringLiteral("Logische coordinaten :"), this);
    auto* logicalForm = new QFormLayout(logical);
    logicalForm->addRow(QStringLiteral("Links :"), m_left);
    logicalForm->addRow(QStringLiteral("Boven :"), m_top);
    logicalForm->addRow(QStringLiteral("Breedte :"), m_width);
    logicalForm->addRow(QStringLiteral("Hoogte :"), m_height);
    auto* original = new QGroupBox(QStringLiteral("Originele grootte :"), this);
    auto* originalForm = new QFormLayout(original);
    originalForm->addRow(QStringLiteral("Breedte :"), m_origWidth);
    originalForm->addRow(QStringLiteral("Hoogte :"), m_origHeight);
    auto* units = new QGroupBox(QStringLiteral("Dimensie"), this);
    auto* unitLayout = new QVBoxLayout(units);
    // The names follow the Unit enum and run parallel to the ids below: "Pixels" is at position 3,
    // which is Unit::Pixels, and gets object name 1009. The two lists must keep the same length
    // and order.
    const QStringList names{"Geen", "Twips", "Punten", "Pixels", "Inch", "Millimeter"};
    const int ids[] = {1006, 1007, 1008, 1009, 1084, 1085};
    for (int i = 0; i < names.size(); ++i) {
        auto* button = new QRadioButton(names[i], units);
        button->setObjectName(QString::number(ids[i]));
        // The buttons share one parent, so Qt itself keeps at most one of them checked.
        unitLayout->addWidget(button);
        m_units.append(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logical);
    layout->addWidget(original);
    layout->addWidget(units);
    layout->addWidget(AddOkCancel(this));
}

QLineEdit* CPageSetup::edit(int id, bool digitsOnly)
{
    auto* line = new QLineEdit(this);
    line->setObjectName(QString::number(id));
    // Nine digits give at most 999999999, which fits an int, so toInt cannot overflow in accept.
    // The pattern also permits an empty field, which toInt reads as 0. The validator is a child of
    // the field and is deleted with it.
    if (digitsOnly)
        line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), line));
    else
        line->setValidator(new QIntValidator(line));
    return line;
}

int CPageSetup::DoModal()
{
    m_left->setText(QString::number(m_nLeft));
    m_top->setText(QString::number(m_nTop));
    m_width->setText(QString::number(m_nWidth));
    m_height->setText(QString::number(m_nHeight));
    m_origWidth->setText(QString::number(m_nOrigWidth));
    m_origHeight->setText(QString::number(m_nOrigHeight));
    // The default unit -1 matches no button, so a new dialog opens without a choice.
    for (int i = 0; i < m_units.size(); ++i)
        m_units[i]->setChecked(i == m_nUnit);
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

// The check comes before the first member is written. An empty original size counts as 0 and is
// refused too, while a logical width or height of 0 passes.
void CPageSetup::accept()
{
    // A drawing without size cannot be shown or scaled.
    if (m_origWidth->text().toInt() <= 0 || m_origHeight->text().toInt() <= 0) {
        platform::MessageBox(platform::LoadString(kIdsZeroSize), platform::MB_OK | platform::MB_ICONEXCLAMATION,
                             QString(), this);
        return;
    }
    m_nLeft = m_left->text().toInt();
    m_nTop = m_top->text().toInt();
    m_nWidth = m_width->text().toInt();
    m_nHeight = m_height->text().toInt();
    m_nOrigWidth = m_origWidth->text().toInt();
    m_nOrigHeight = m_origHeight->text().toInt();
    // Stays -1 when no unit is checked.
    m_nUnit = -1;
    for (int i = 0; i < m_units.size(); ++i) {
        if (m_units[i]->isChecked())
            m_nUnit = i;
    }
    QDialog::accept();
}

} // namespace vexdraw
