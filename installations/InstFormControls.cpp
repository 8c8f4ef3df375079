/*
 * Builds the five groups in the constructor and afterwards finds the controls by id. addGroup
 * makes a box and sets it as the current group; the add functions that follow create a widget,
 * name it and register it there, while place puts it in the box's grid. Captions and units are
 * kept apart in m_labels under the id of the control they belong to, so Show and EnableWithLabels
 * can treat a control and its labels as one. A group must therefore be added before its controls.
 */
#include "installations/InstFormControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QGridLayout* gridOf(QWidget* box)
{
    // The cast is unchecked: it holds for boxes made by addGroup, which gives them a grid layout.
    return static_cast<QGridLayout*>(box->layout());
}

// Places a caption, its control and an optional unit in one cell pair of a group's grid:
// left half columns 0-2, right half columns 3-5.
void place(QWidget* box, int row, int half, QWidget* caption, QWidget* control,
           QWidget* unit = nullptr)
{
    QGridLayout* grid = gridOf(box);
    // Half 0 starts at column 0 and half 1 at column 3, so a right-half caption, control and unit
    // go to columns 3, 4 and 5.
    const int col = half * 3;
    if (caption)
        grid->addWidget(caption, row, col);
    if (control)
        grid->addWidget(control, row, col + 1);
    if (unit)
        grid->addWidget(unit, row, col + 2);
}

} // namespace

InstFormControls::InstFormControls(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);

    // Installation data.
    QGroupBox* box = addGroup(page, kInstallationGroup, QStringLiteral(" Installatiegegevens "));
    layout->addWidget(box);
    place(box, 0, 0, addLabel(box, 1024, QStringLiteral("Naam")), addEdit(box, 1024, 50));
    place(box, 0, 1, addLabel(box, 1097, QStringLiteral("Straat")), addEdit(box, 1097));
    QLineEdit* number = addEdit(box, 1023, 5);
    // The pattern also matches empty text, and with the length of 5 the largest entry is 99999;
    // the validator itself sets no lower or upper number.
    number->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), number));
    // 1030 takes the unit's cell but is a control of its own, so showing or enabling 1023 leaves
    // it alone.
    place(box, 1, 0, addLabel(box, 1023, QStringLiteral("Nummer")), number,
          addText(box, 1030, QStringLiteral("versie")));
    place(box, 1, 1, addLabel(box, 1091, QStringLiteral("Plaats")), addEdit(box, 1091));
    place(box, 2, 0, addLabel(box, 1025, QStringLiteral("Type")),
          addCombo(box, 1025,
                   {"QM7A", "QM7B", "QM7C", "QM8A", "QM7D", "QM9A", "QM7E", "QM8C", "QM9B",
                    "Seralo", "QM5A", "QM5B"}));
    place(box, 2, 1, addLabel(box, 1103, QStringLiteral("Email adres(sen)")), addEdit(box, 1103));
    place(box, 3, 0, addLabel(box, 1094, QStringLiteral("Telnr.")), addEdit(box, 1094));
    place(box, 3, 1, addLabel(box, 1101, QStringLiteral("Contactpersoon")), addEdit(box, 1101));
    place(box, 4, 0, addLabel(box, 1092, QStringLiteral("Postcode")), addEdit(box, 1092, 10));

    // Communication.
    box = addGroup(page, kCommunicationGroup, QStringLiteral(" Communicatiegegevens "));
    layout->addWidget(box);
    auto* settings = new QPushButton(QStringLiteral("Instell."), box);
    add(kCommunicationGroup, 1488, settings);
    settings->hide(); // the extra modem strings are carried along unchanged
    place(box, 0, 0, addLabel(box, 1026, QStringLiteral("Soort verbinding")),
          addCombo(box, 1026, {"Direct", "Modem", "Internet/Ethernet"}), settings);
    place(box, 0, 1, addLabel(box, 1014, QStringLiteral("Baudrate")),
          addCombo(box, 1014,
                   {"300", "1200", "2400", "4800", "9600", "14400", "19200", "28800", "33600",
                    "38400", "57600"}));
    // The caption gets 1021 as its name, but it is filed under 1022 and is reached with
    // caption(1022); control(1021) finds nothing.
    place(box, 1, 0, addLabel(box, 1022, QStringLiteral("Modemnr."), 1021), addEdit(box, 1022, 49));
    place(box, 1, 1, addLabel(box, 1016, QStringLiteral("Pariteit")),
          addCombo(box, 1016, {"Geen", "Oneven", "Even"}));
    // This is the one list made without fixed items.
    place(box, 2, 0, addLabel(box, 1581, QStringLiteral("Modem")), addCombo(box, 1581, {}));
    // One caption serves both lists: it is filed under 1015, so 1017, placed in the unit's cell,
    // has no label to go with it.
    place(box, 2, 1, addLabel(box, 1015, QStringLiteral("Stop-/databits")),
          addCombo(box, 1015, {"1", "2"}, true), addCombo(box, 1017, {"7", "8"}, true));
    place(box, 3, 0, addLabel(box, 1019, QStringLiteral("Initialisatie"), 1018),
          addEdit(box, 1019, 49));
    QLineEdit* password = addEdit(box, 1020, 10);
    password->setEchoMode(QLineEdit::Password);
    place(box, 3, 1, addLabel(box, 1020, QStringLiteral("Wachtwoord")), password);

    // The dialler between modem and controller.
    box = addGroup(page, kDiallerGroup, QStringLiteral(" Modemkiezer instellingen "));
    layout->addWidget(box);
    place(box, 0, 0, addLabel(box, 1084, QStringLiteral("Type")),
          addCombo(box, 1084, {"Geen", "Seralo", "Sorvane", "Fenlask"}));
    place(box, 0, 1, nullptr, addText(box, 1060, QStringLiteral("Versie")));
    QLineEdit* diallerPassword = addEdit(box, 1058, 6);
    diallerPassword->setEchoMode(QLineEdit::Password);
    place(box, 1, 0, addLabel(box, 1058, QStringLiteral("Wachtwoord :"), 1059), diallerPassword);
    place(box, 1, 1, addLabel(box, 1051, QStringLiteral("Poort :"), 1054),
          addCombo(box, 1051, {"rs1", "rs2", "rs3"}, true));

    // The subsystem shown.
    box = addGroup(page, kSubsystemGroup, QStringLiteral(" Subsysteem gegevens "));
    layout->addWidget(box);
    place(box, 0, 0, addLabel(box, 1027, QStringLiteral("Naam")), addEdit(box, 1027, 50));
    place(box, 0, 1, nullptr, addText(box, 1107, QStringLiteral("Project")));
    place(box, 1, 0, addLabel(box, 1013, QStringLiteral("Nummer")), addText(box, 1013));
    place(box, 1, 1, nullptr, addText(box, 1061, QStringLiteral("Versie")),
          addText(box, 1028, QStringLiteral("Type")));
    place(box, 2, 0, addLabel(box, 1029, QStringLiteral("Identificatienr. :")), addText(box, 1029));
    place(box, 2, 1, nullptr, addText(box, 1031, QStringLiteral("Soort")));
    place(box, 3, 0, addLabel(box, 1034, QStringLiteral("Vrij ram-geheugen")), addText(box, 1034),
          addUnit(box, 1034, QStringLiteral("bytes")));
    place(box, 3, 1, addLabel(box, 1035, QStringLiteral("Vrij E²prom-geheugen")),
          addText(box, 1035));
    place(box, 4, 0, addLabel(box, 1039, QStringLiteral("Aantal startups")), addText(box, 1039),
          addUnit(box, 1039, QStringLiteral("bytes")));
    place(box, 4, 1, addLabel(box, 1037, QStringLiteral("Aantal QM8B-en")), addText(box, 1037));
    place(box, 5, 0, nullptr, addText(box, 1085, QStringLiteral("Lan type")));
    place(box, 5, 1, addLabel(box, 1043, QStringLiteral("Regelcyclus")), addText(box, 1043),
          addUnit(box, 1043, QStringLiteral("per sec.")));
    place(box, 6, 0, addLabel(box, 1041, QStringLiteral("Modem aanwezig")), addText(box, 1041));

    // The subgroup shown.
    box = addGroup(page, kSubgroupGroup, QStringLiteral(" Subgroep gegevens "));
    layout->addWidget(box);
    place(box, 0, 0, addLabel(box, 1047, QStringLiteral("Naam")), addEdit(box, 1047, 45));
    place(box, 0, 1, nullptr, addText(box, 1055, QStringLiteral("Versie")));
    place(box, 1, 0, addLabel(box, 1052, QStringLiteral("Subgroep-ID")), addText(box, 1052));
    place(box, 1, 1, addLabel(box, 1057, QStringLiteral("Aantal functies :")), addText(box, 1057));
    place(box, 2, 0, addLabel(box, 1053, QStringLiteral("Type")), addText(box, 1053));

    // The stretch takes up spare height, so the boxes stay together at the top of a tall page.
    layout->addStretch(1);
}

const QList<int>& InstFormControls::SubsystemDetails()
{
    static const QList<int> ids = {1061, 1028, 1013, 1029, 1034, 1035, 1031,
                                   1085, 1043, 1041, 1039, 1037};
    return ids;
}

const QList<int>& InstFormControls::SubgroupDetails()
{
    static const QList<int> ids = {1055, 1053, 1052, 1057};
    return ids;
}

QGroupBox* InstFormControls::addGroup(QWidget* page, int id, const QString& title)
{
    auto* box = new QGroupBox(title, page);
    box->setObjectName(QString::number(id));
    // Constructing the layout with the box as parent installs it there, which gridOf relies on.
    new QGridLayout(box);
    // The box can be found by id like a control, but it isn't put in its own member list; hiding
    // the members therefore doesn't hide the box.
    m_controls.insert(id, box);
    // The controls added after this go into this group, until the next addGroup.
    m_currentGroup = id;
    m_members[id];
    return box;
}

void InstFormControls::add(int group, int id, QWidget* w)
{
    w->setObjectName(QString::number(id));
    m_controls.insert(id, w);
    // Appends without looking for duplicates, so an id must be added once; a second widget under
    // the same id would replace the first in m_controls.
    m_members[group].append(id);
}

QLineEdit* InstFormControls::addEdit(QWidget* box, int id, int maxLength)
{
    auto* edit = new QLineEdit(box);
    // A maxLength of 0 keeps the standard limit of QLineEdit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    add(m_currentGroup, id, edit);
    return edit;
}

QComboBox* InstFormControls::addCombo(QWidget* box, int id, const QStringList& items, bool sorted)
{
    auto* combo = new QComboBox(box);
    QStringList list = items;
    // The sort compares text, not numbers: it would put "1200" before "300", so it doesn't suit
    // the baud rates.
    if (sorted)
        list.sort();
    combo->addItems(list);
    // addItems selects the first item of an empty list; this takes the selection away again, so a
    // value that was never set doesn't show as the first choice.
    combo->setCurrentIndex(-1);
    add(m_currentGroup, id, combo);
    return combo;
}

QLabel* InstFormControls::addText(QWidget* box, int id, const QString& initial)
{
    auto* label = new QLabel(initial, box);
    add(m_currentGroup, id, label);
    return label;
}

QLabel* InstFormControls::addLabel(QWidget* box, int forId, const QString& text, int labelId)
{
    auto* label = new QLabel(text, box);
    label->setObjectName(labelId ? QString::number(labelId) : QStringLiteral("%1.label").arg(forId));
    // Labels go into m_labels and not into the group's members, so a caller that walks the members
    // gets the labels through Show.
    m_labels[forId].append(label);
    return label;
}

QLabel* InstFormControls::addUnit(QWidget* box, int forId, const QString& text)
{
    auto* label = new QLabel(text, box);
    label->setObjectName(QStringLiteral("%1.unit").arg(forId));
    m_labels[forId].append(label);
    return label;
}

QLineEdit* InstFormControls::edit(int id) const
{
    // The cast gives null for an unknown id and for a control of another class, such as
    // edit(1026), which is a list. The other typed getters work the same way.
    return qobject_cast<QLineEdit*>(control(id));
}

QComboBox* InstFormControls::combo(int id) const
{
    return qobject_cast<QComboBox*>(control(id));
}

QLabel* InstFormControls::text(int id) const
{
    return qobject_cast<QLabel*>(control(id));
}

QPushButton* InstFormControls::button(int id) const
{
    return qobject_cast<QPushButton*>(control(id));
}

QGroupBox* InstFormControls::group(int id) const
{
    return qobject_cast<QGroupBox*>(control(id));
}

QLabel* InstFormControls::caption(int id) const
{
    const QList<QWidget*> labels = m_labels.value(id);
    // Null when the control was made without a label, as for 1060.
    return labels.isEmpty() ? nullptr : qobject_cast<QLabel*>(labels.first());
}

QList<int> InstFormControls::groups() const
{
    // A fixed list in page order; the keys of a hash would come in no set order.
    return {kInstallationGroup, kCommunicationGroup, kDiallerGroup, kSubsystemGroup,
            kSubgroupGroup};
}

void InstFormControls::Enable(std::initializer_list<int> ids, bool enable) const
{
    for (int id : ids) {
        if (QWidget* w = control(id))
            w->setEnabled(enable);
    }
}

void InstFormControls::EnableWithLabels(std::initializer_list<int> ids, bool enable) const
{
    Enable(ids, enable);
    for (int id : ids) {
        for (QWidget* label : m_labels.value(id))
            label->setEnabled(enable);
    }
}

void InstFormControls::Show(std::initializer_list<int> ids, bool show) const
{
    Show(QList<int>(ids), show);
}

void InstFormControls::Show(const QList<int>& ids, bool show) const
{
    for (int id : ids) {
        // A widget shown inside a hidden box stays invisible until the box itself is shown, so
        // callers show the box as well.
        if (QWidget* w = control(id))
            w->setVisible(show);
        for (QWidget* label : m_labels.value(id))
            label->setVisible(show);
    }
}
