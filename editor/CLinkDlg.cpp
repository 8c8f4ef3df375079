/*
 * Edits the style of a link and the bindings of its two ends, with one set of controls that shows
 * one end at a time. m_nCurrentEnd tells which entry of m_Ends the controls hold. Choosing the
 * other end goes through OnSelchangeEnd, which stores the end on screen with StoreEnd before
 * ShowEnd loads the new one; OK stores the last one shown.
 */
#include "editor/CLinkDlg.h"

#include "editor/ControlId.h"
#include "editor/DialogButtons.h"
#include "editor/LeadingNumber.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vexdraw {

namespace {
constexpr int kByHand = 1;
constexpr int kRevolving = 2;
constexpr int kRelative = 4;

} // namespace

CLinkDlg::CLinkDlg(QWidget* parent)
    : QDialog(parent),
      m_editY(withControlId(new QLineEdit(this), 1046)),
      m_editX(withControlId(new QLineEdit(this), 1045)),
      m_chkAutomatic(withControlId(new QCheckBox(QStringLiteral("Automatisch"), this), 1050)),
      m_chkRevolving(withControlId(new QCheckBox(QStringLiteral("Revolving"), this), 1051)),
      m_chkRelative(withControlId(new QCheckBox(QStringLiteral("Relatief ten opzichte van centrum"), this), 1052)),
      m_cbEnd(withControlId(new QComboBox(this), 1049)),
      m_cbStyle(withControlId(new QComboBox(this), 1044))
{
    setWindowTitle(QStringLiteral("Link"));
    m_cbEnd->addItems({QStringLiteral("Begin"), QStringLiteral("Eind")});
    m_cbStyle->addItems({QStringLiteral("Recht"), QStringLiteral("Gesegmenteerd")});
    // Set and cleared with the other boxes, never shown.
    m_chkRevolving->hide();
    // clicked and activated fire for the user's actions and not for setChecked or setCurrentIndex,
    // so ShowEnd can fill the controls without setting off these slots.
    connect(m_chkAutomatic, &QCheckBox::clicked, this, &CLinkDlg::OnAutomatic);
    connect(m_cbEnd, qOverload<int>(&QComboBox::activated), this, &CLinkDlg::OnSelchangeEnd);

    auto* style = new QGroupBox(QStringLiteral("Link stijl"), this);
    (new QVBoxLayout(style))->addWidget(m_cbStyle);
    auto* binding = new QGroupBox(QStringLiteral("Binding"), this);
    auto* grid = new QGridLayout(binding);
    grid->addWidget(new QLabel(QStringLiteral("Kies terminal"), binding), 0, 0, 1, 2);
    grid->addWidget(m_cbEnd, 1, 0, 1, 2);
    grid->addWidget(m_chkAutomatic, 2, 0, 1, 2);
    grid->addWidget(m_chkRevolving, 3, 0, 1, 2);
    grid->addWidget(m_chkRelative, 4, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("X :"), binding), 5, 0);
    grid->addWidget(m_editX, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Y :"), binding), 6, 0);
    grid->addWidget(m_editY, 6, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(style);
    layout->addWidget(binding);
    layout->addWidget(AddOkCancel(this));
}

// An end the user switched away from is already written to m_Ends, even when Cancel follows, so
// callers go by the result.
int CLinkDlg::DoModal()
{
    m_cbStyle->setCurrentIndex(m_nLinkStyle >= 0 && m_nLinkStyle < m_cbStyle->count() ? m_nLinkStyle : -1);
    // With -1 here, ShowEnd(0) does not take end 0 for one already shown and skip loading it when
    // the dialog is run again.
    m_nCurrentEnd = -1;
    ShowEnd(0);
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CLinkDlg::OnAutomatic()
{
    const bool automatic = m_chkAutomatic->isChecked();
    if (automatic) {
        m_chkRevolving->setChecked(false);
        m_chkRelative->setChecked(false);
        m_editX->setText(QStringLiteral("0"));
        m_editY->setText(QStringLiteral("0"));
    } else {
        // Turning automatic off starts with the relative box ticked; ShowEnd then overrides this
        // with the stored flag.
        m_chkRelative->setChecked(true);
    }
    m_editX->setReadOnly(automatic);
    m_editY->setReadOnly(automatic);
    m_chkRevolving->setEnabled(!automatic);
    m_chkRelative->setEnabled(!automatic);
}

void CLinkDlg::ShowEnd(int end)
{
    if (end == m_nCurrentEnd || end < 0 || end > 1)
        return;
    m_nCurrentEnd = end;
    const LinkBinding& b = m_Ends[std::size_t(end)];
    m_cbEnd->setCurrentIndex(end);
    m_editX->setText(QString::number(b.offsetX));
    m_editY->setText(QString::number(b.offsetY));
    m_chkAutomatic->setChecked(!(b.terminator & kByHand));
    // Must come before the flags are set below, because it changes the same boxes. For an
    // automatic end it also replaces the offsets just shown with 0. Terminator 5 (1 + 4) ends with
    // automatic and revolving clear and relative ticked.
    OnAutomatic();
    if (b.terminator & kByHand) {
        m_chkRevolving->setChecked(b.terminator & kRevolving);
        m_chkRelative->setChecked(b.terminator & kRelative);
    }
}

void CLinkDlg::StoreEnd()
{
    if (m_nCurrentEnd < 0 || m_nCurrentEnd > 1)
        return;
    LinkBinding& b = m_Ends[std::size_t(m_nCurrentEnd)];
    // Built afresh, so an automatic end drops its old flags and stays 0.
    b.terminator = 0;
    if (!m_chkAutomatic->isChecked()) {
        b.terminator = kByHand;
        if (m_chkRevolving->isChecked())
            b.terminator |= kRevolving;
        if (m_chkRelative->isChecked())
            b.terminator |= kRelative;
    }
    // An emptied box keeps the offset it had.
    if (!m_editX->text().isEmpty())
        b.offsetX = qint32(LeadingWhole(m_editX->text()));
    if (!m_editY->text().isEmpty())
        b.offsetY = qint32(LeadingWhole(m_editY->text()));
}

void CLinkDlg::OnSelchangeEnd()
{
    const int selected = m_cbEnd->currentIndex();
    if (selected < 0)
        return;
    // Must precede ShowEnd, which overwrites the controls. When the end already shown is chosen
    // again, it is stored and ShowEnd returns at once.
    StoreEnd();
    ShowEnd(selected);
}

void CLinkDlg::accept()
{
    StoreEnd();
    m_nLinkStyle = m_cbStyle->currentIndex();
    QDialog::accept();
}

} // namespace vexdraw
