#pragma once

#include "platform/WindowTimers.h"
#include "scheduler/AgdSetupRecord.h"

#include <QDialog>
#include <QHash>

class QButtonGroup;
class QComboBox;
class QShowEvent;
class UpDownEdit;

namespace scheduler {

// The scheduler's settings dialog (216 "Vorozi setup-instellingen"), which is at the same time
// its live settings record: every part of the program reads the fields of the main window's one
// object when it needs them. OK takes the values of the controls and writes "Vorozi.stp";
// "Annuleren", the close box and 30 seconds without activity leave the record as it was.
class AgdSetup : public QDialog, public AgdSetupRecord
{
    Q_OBJECT

public:
    static constexpr const char* kFileName = "Vorozi.stp";
    static constexpr int kCountdownSeconds = 30;
    static constexpr unsigned kTimerId = 1;

    // Sets the defaults and loads "Vorozi.stp" from the current directory; a missing file is
    // created with the defaults, and one that can be neither read nor made gives 63055.
    explicit AgdSetup(QWidget* parent = nullptr);
    ~AgdSetup() override;

    // The widget of a control by its dialog id (an edit and its spin button share one).
    QWidget* control(int id) const { return m_controls.value(id); }
    int countdown() const { return m_Countdown; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void accept() override { OnOK(); }

    virtual void OnInitDialog();
    virtual void DoDataExchange(bool saveAndValidate);
    void OnOK();
    void OnTimer(unsigned id);
    void OnFieldChanged();

private:
    void LoadFile();
    void BuildControls();
    UpDownEdit* AddNumber(int editId, int spinId);
    QComboBox* AddPortList(int id);
    QButtonGroup* AddRadioPair(int firstId, const QString& first, int secondId, const QString& second);

    int m_Countdown = kCountdownSeconds;
    platform::WindowTimers m_timers;
    QHash<int, QWidget*> m_controls;
    QButtonGroup* m_logMode = nullptr;
    QButtonGroup* m_printer = nullptr;
    QButtonGroup* m_coordination = nullptr;
};

} // namespace scheduler
