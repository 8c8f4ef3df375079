/*
 * Lets the user edit a set of plain int members through number boxes and two radio groups. The
 * caller sets the members and calls DoModal, which copies them into the controls and runs the
 * dialog; accept copies them back only when each box holds a usable number. A button's id in its
 * group is its position, and that id is the value kept in m_nObjectScope and m_nArrangeMode. A
 * click on a mode decides whether the parameter box can be edited.
 */
#include "editor/CArrangeRectDlg.h"

#include "editor/DialogButtons.h"
#include "editor/NumberBox.h"
#include "platform/MessageBox.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vexdraw {

namespace {

// Shows a stored position in a radio group. An exclusive group does not let its checked button be
// unchecked, so the rule is lifted for the loop and restored afterwards. The ids start at 0, so -1
// leaves the group with no choice.
void checkPosition(QButtonGroup* group, int position)
{
    // No button checked unless the position names one.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(group->id(button) == position);
    group->setExclusive(true);
}

} // namespace

// The number boxes are made here as children of the dialog; the radio groups and m_optParameter
// start as null because their buttons need the group boxes made in the body.
CArrangeRectDlg::CArrangeRectDlg(QWidget* parent)
    : QDialog(parent),
      m_optParameter(nullptr),
      m_editParameter(AddNumberBox(this, 1072, NumberKind::Whole)),
      m_minX(AddNumberBox(this, 1070, NumberKind::Whole)),
      m_minY(AddNumberBox(this, 1071, NumberKind::Whole)),
      m_bottom(AddNumberBox(this, 1069, NumberKind::Whole)),
      m_left(AddNumberBox(this, 1066, NumberKind::Whole)),
      m_right(AddNumberBox(this, 1067, NumberKind::Whole)),
      m_top(AddNumberBox(this, 1068, NumberKind::Whole)),
      m_scope(nullptr),
      m_mode(nullptr)
{
    setWindowTitle(QStringLiteral("Arrange rechthoek opties"));
    auto* target = new QGroupBox(QStringLiteral("Target rechthoek"), this);
    auto* grid = new QGridLayout(target);
    grid->addWidget(new QLabel(QStringLiteral("Links :"), target), 0, 0);
    // Adding a box to the layout of a group box also makes it a child of that group box.
    grid->addWidget(m_left, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Rechts :"), target), 0, 2);
    grid->addWidget(m_right, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Boven :"), target), 1, 0);
    grid->addWidget(m_top, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Onder :"), target), 1, 2);
    grid->addWidget(m_bottom, 1, 3);
    auto* distance = new QGroupBox(QStringLiteral("Afstand tussen rechthoeken "), this);
    auto* distances = new QFormLayout(distance);
    distances->addRow(QStringLiteral("Minimale X afstand :"), m_minX);
    distances->addRow(QStringLiteral("Minimale Y afstand :"), m_minY);
    auto* object = new QGroupBox(QStringLiteral("Object"), this);
    m_scope = radios(object, {{1073, QStringLiteral("Geselecteerd")}, {1074, QStringLiteral("Container")}});
    auto* mode = new QGroupBox(QStringLiteral("Mode"), this);
    m_mode = radios(mode, {{1077, QStringLiteral("Schaal")},
                           {1078, QStringLiteral("Verbonden")},
                           {1079, QStringLiteral("Parameter")}});
    // Id 2 is the third entry of the list above, "Parameter"; a change in the order of the modes
    // must change this id too.
    m_optParameter = qobject_cast<QRadioButton*>(m_mode->button(2));
    // buttonClicked comes from the user's clicks, not from setChecked, so filling the group in
    // DoModal does not run OnArrangeMode.
    connect(m_mode, &QButtonGroup::buttonClicked, this, [this] { OnArrangeMode(); });

    auto* parameter = new QFormLayout;
    parameter->addRow(QStringLiteral("Arrange parameter :"), m_editParameter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(target);
    layout->addWidget(distance);
    layout->addWidget(object);
    layout->addWidget(mode);
    layout->addLayout(parameter);
    layout->addWidget(AddOkCancel(this));
}

// Makes one radio button for each pair, with the number as its object name and the place in the
// list as its group id. Reordering a list therefore changes the meaning of the stored values.
QButtonGroup* CArrangeRectDlg::radios(QWidget* group, const QList<std::pair<unsigned, QString>>& buttons)
{
    auto* result = new QButtonGroup(group);
    auto* column = new QVBoxLayout(group);
    for (int i = 0; i < buttons.size(); ++i) {
        auto* button = new QRadioButton(buttons[i].second, group);
        button->setObjectName(QString::number(buttons[i].first));
        result->addButton(button, i);
        column->addWidget(button);
    }
    return result;
}

int CArrangeRectDlg::DoModal()
{
    const std::pair<QLineEdit*, int> boxes[]{{m_minX, m_nMinDistX}, {m_minY, m_nMinDistY}, {m_editParameter, m_nParameter},
                                             {m_bottom, m_nBottom}, {m_left, m_nLeft},        {m_right, m_nRight},
                                             {m_top, m_nTop}};
    for (const auto& [box, value] : boxes)
        box->setText(QString::number(value));
    checkPosition(m_scope, m_nObjectScope);
    checkPosition(m_mode, m_nArrangeMode);
    // Undoes a read-only state left by an earlier run; the next click on a mode sets it anew.
    m_editParameter->setReadOnly(false);
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CArrangeRectDlg::OnArrangeMode()
{
    m_editParameter->setReadOnly(!m_optParameter->isChecked());
}

// Works in two passes: first every box is read into values, then all members are written. A box
// without a usable number ends the first pass, which leaves the members unchanged and the dialog
// open.
void CArrangeRectDlg::accept()
{
    // Both passes go by the index in this table, so each box and its member stay paired.
    const std::pair<QLineEdit*, int*> boxes[]{{m_left, &m_nLeft},       {m_right, &m_nRight},
                                              {m_top, &m_nTop},         {m_bottom, &m_nBottom},
                                              {m_minX, &m_nMinDistX},   {m_minY, &m_nMinDistY},
                                              {m_editParameter, &m_nParameter}};
    int values[std::size(boxes)];
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        const std::optional<int> value = TakeWholeNumber(boxes[i].first);
        if (!value)
            return;
        values[i] = *value;
    }
    for (std::size_t i = 0; i < std::size(boxes); ++i)
        *boxes[i].second = values[i];
    m_nObjectScope = m_scope->checkedId();
    m_nArrangeMode = m_mode->checkedId();
    QDialog::accept();
}

} // namespace vexdraw
