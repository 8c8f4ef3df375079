#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <initializer_list>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The controls of the installation form's data page: five group boxes one below the other
// (installation, communication, dialler, subsystem, subgroup), each control named by its
// dialog id. A control's caption and unit labels are named "<id>.label" and "<id>.unit" unless
// the dialog gives them an id of their own; showing or hiding a control takes them along.
class InstFormControls
{
public:
    // Group boxes.
    enum : int
    {
        kInstallationGroup = 1149,
        kCommunicationGroup = 1151,
        kDiallerGroup = 1152,
        kSubsystemGroup = 1148,
        kSubgroupGroup = 1150,
    };

    // Builds the groups into page, which takes a vertical layout.
    explicit InstFormControls(QWidget* page);

    QWidget* control(int id) const { return m_controls.value(id); }
    QLineEdit* edit(int id) const;
    QComboBox* combo(int id) const;
    QLabel* text(int id) const;
    QPushButton* button(int id) const;
    QGroupBox* group(int id) const;
    // The caption label of a control (its own id where the dialog has one: 1021, 1018, 1059,
    // 1054).
    QLabel* caption(int id) const;

    // The control alone.
    void Enable(std::initializer_list<int> ids, bool enable) const;
    // The control with its caption and unit.
    void EnableWithLabels(std::initializer_list<int> ids, bool enable) const;
    void Show(std::initializer_list<int> ids, bool show) const;
    void Show(const QList<int>& ids, bool show) const;

    // Every control of a group with its labels (not the box itself).
    QList<int> members(int group) const { return m_members.value(group); }
    QList<int> groups() const;

    // The detail texts of the subsystem and subgroup groups, shown for the large and QM5
    // controllers only.
    static const QList<int>& SubsystemDetails();
    static const QList<int>& SubgroupDetails();

private:
    QLineEdit* addEdit(QWidget* box, int id, int maxLength = 0);
    QComboBox* addCombo(QWidget* box, int id, const QStringList& items, bool sorted = false);
    QLabel* addText(QWidget* box, int id, const QString& initial = QString());
    QLabel* addLabel(QWidget* box, int forId, const QString& text, int labelId = 0);
    QLabel* addUnit(QWidget* box, int forId, const QString& text);
    QGroupBox* addGroup(QWidget* page, int id, const QString& title);
    void add(int group, int id, QWidget* w);

    QHash<int, QWidget*> m_controls;
    QHash<int, QList<QWidget*>> m_labels;
    QHash<int, QList<int>> m_members;
    int m_currentGroup = 0;
};
