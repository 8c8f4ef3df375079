/*
 * Puts Qt's font chooser in one dialog with a colour button, a text style list and two columns of
 * alignment buttons. The caller sets the three integer members and runs DoModal, which copies them
 * into the controls; OK copies them back before the dialog closes. Font and colour go another way:
 * they enter through the constructor and are read straight from the controls afterwards. The
 * caller therefore has to look at DoModal's result before using them, as Cancel does not put them
 * back.
 */
#include "editor/CMyFontDlg.h"

#include "editor/DialogButtons.h"
#include "editor/HPColorButton.h"
#include "platform/MessageBox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vexdraw {

namespace {

// Builds one column of buttons. The number in each pair becomes the object name, while the row
// becomes the id in the group: "Onder" is named 1033 but has id 2, and that 2 is what check and
// take work with.
QButtonGroup* radios(QWidget* parent, QGridLayout* grid, int column, const QList<std::pair<unsigned, const char*>>& buttons)
{
    auto* group = new QButtonGroup(parent);
    // An exclusive group would refuse to uncheck its last checked button, and then a column could
    // not be shown empty. The handler below keeps the buttons to one choice instead.
    group->setExclusive(false);
    int row = 0;
    for (const auto& [id, text] : buttons) {
        auto* radio = new QRadioButton(QString::fromUtf8(text), parent);
        radio->setObjectName(QString::number(id));
        // The buttons of a column are one choice, but none need be checked.
        QObject::connect(radio, &QRadioButton::toggled, group, [group, radio](bool on) {
            // Unchecking the others raises toggled on them too; those calls end here.
            if (!on)
                return;
            for (QAbstractButton* other : group->buttons()) {
                if (other != radio)
                    other->setChecked(false);
            }
        });
        // The id must be taken before the next line moves row on.
        group->addButton(radio, row);
        grid->addWidget(radio, row++, column);
    }
    return group;
}

// A value outside 0 to 2 matches no id and leaves the whole column unchecked; take then keeps that
// value.
void check(QButtonGroup* group, int value)
{
    for (QAbstractButton* button : group->buttons())
        button->setChecked(group->id(button) == value);
}

// The first checked button of the group, or the value as it was.
void take(QButtonGroup* group, int& value)
{
    // Counts on ids 0 to 2 being present, since button() returns null for an id that the group
    // does not have.
    for (int i = 0; i < 3; ++i) {
        if (group->button(i)->isChecked()) {
            value = i;
            return;
        }
    }
}

} // namespace

CMyFontDlg::CMyFontDlg(const QFont& font, const QColor& colour, QWidget* parent)
    : QDialog(parent),
      m_fonts(new QFontDialog(font, this)),
      m_colour(new HPColorButton(QStringLiteral("Kleur"), this)),
      m_cbStyle(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Font"));
    // The font chooser is a part of this dialog, not a window of its own.
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // A QDialog is a window even when it has a parent; this flag lets the layout place it among
    // the other controls.
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setCurrentFont(font);
    m_colour->setObjectName(QStringLiteral("1139"));
    m_colour->setColor(colour);
    m_cbStyle->setObjectName(QStringLiteral("1028"));

    auto* alignment = new QGroupBox(QStringLiteral(" Alignment "), this);
    auto* grid = new QGridLayout(alignment);
    m_vertical = radios(alignment, grid, 0, {{1030, "Boven"}, {1031, "Midden"}, {1033, "Onder"}});
    m_horizontal = radios(alignment, grid, 1, {{1034, "Links"}, {1035, "Gecentreerd"}, {1036, "Rechts"}});
    // Part of the template, used by nothing.
    auto* baseline = new QRadioButton(QStringLiteral("Baselijn"), alignment);
    baseline->setObjectName(QStringLiteral("1032"));
    baseline->hide();

    auto* extra = new QHBoxLayout;
    auto* style = new QVBoxLayout;
    style->addWidget(new QLabel(QStringLiteral("Stijl:"), this));
    style->addWidget(m_cbStyle);
    style->addWidget(new QLabel(QStringLiteral("&Kleur:"), this));
    style->addWidget(m_colour);
    style->addStretch();
    extra->addLayout(style);
    extra->addWidget(alignment);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    layout->addLayout(extra);
    layout->addWidget(AddOkCancel(this));
}

int CMyFontDlg::DoModal()
{
    OnExtraControls(kInit);
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CMyFontDlg::OnExtraControls(int code)
{
    if (code == kInit) {
        // DoModal may run more than once, so the old entries go first.
        m_cbStyle->clear();
        m_cbStyle->addItems({QStringLiteral("Standard"), QStringLiteral("Bounded"), QStringLiteral("Multiline"),
                             QStringLiteral("Boxed")});
        // An unknown style, say 7, is shown as "Standard", and OK then stores 0. The alignments
        // differ: an unknown value there survives OK.
        m_cbStyle->setCurrentIndex(m_nTextStyle >= 0 && m_nTextStyle <= 3 ? m_nTextStyle : 0);
        check(m_vertical, m_nVertAlign);
        check(m_horizontal, m_nHorzAlign);
    } else if (code == kOk) {
        const int style = m_cbStyle->currentIndex();
        if (style >= 0 && style <= 3)
            m_nTextStyle = style;
        take(m_vertical, m_nVertAlign);
        take(m_horizontal, m_nHorzAlign);
    }
}

QFont CMyFontDlg::selectedFont() const
{
    return m_fonts->currentFont();
}

QColor CMyFontDlg::selectedColor() const
{
    return m_colour->m_crColor;
}

void CMyFontDlg::accept()
{
    OnExtraControls(kOk);
    QDialog::accept();
}

} // namespace vexdraw
