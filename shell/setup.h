#pragma once

#include "platform/SaturatedProduct.h"
#include "shell/SetupRecord.h"

#include <QDialog>
#include <QHash>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QShowEvent;
class UpDownEdit;

// The settings dialog, which is at the same time the program's one live settings record: the
// controls are bound to the record's own fields, so a value the user sets applies at once; OK
// stores the record in "Ovelt.stp". The main window owns the one object for the whole run.
//
// The main window hands in, with SetMainFrameState, the addresses of its connection state
// and of its agenda-list-open flag; the dialog reads them each time it opens (none: taken as
// not connected and no agenda list open).
class setup : public QDialog, public SetupRecord
{
    Q_OBJECT
public:
    static constexpr const char* kFileName = "Ovelt.stp";

    // Sets the defaults and loads "Ovelt.stp" from the current directory; a missing file is
    // created with the defaults.
    explicit setup(QWidget* parent = nullptr);
    ~setup() override;

    void SetMainFrameState(const int* pLinkState, const int* pAgendaOpen);

    // Writes the whole record to "Ovelt.stp" in one replacement; 63055 when that fails.
    bool SaveFile();

    // Every user action restarts the main window's idle countdown at the full time.
    void RestartIdleCountdown(int* pIdleCountdown) const
    {
        if (pIdleCountdown)
            *pIdleCountdown = platform::SaturatedProduct(m_AutoDisconnectMinutes, 60);
    }

    // Fields 15 and 20 as they were when the dialog opened.
    int m_AlarmReceptionAtOpen = 0;
    int m_AutoPrintAtOpen = 0;

    // The widget of a control by its dialog id (an edit box and its up-down control share one
    // widget); null for an unknown id.
    QWidget* control(int id) const { return m_controls.value(id); }

protected:
    void showEvent(QShowEvent* event) override;

    virtual void OnInitDialog();
    virtual void DoDataExchange(bool saveAndValidate);
    void OnOK();
    void OnCancel();
    void OnAutoDisconnectClicked();
    void OnClockCheckClicked();
    void OnAlarmReceptionClicked();
    void OnAutoPrintClicked();

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

private:
    void LoadFile();
    void BuildControls();
    QGroupBox* AddGroup(const QString& title);
    UpDownEdit* AddNumber(QWidget* parent, int editId, int upDownId);
    QLabel* AddSwitchedNumber(QGroupBox* group, int checkId, const QString& check, int captionId,
                              const QString& caption, int editId, int upDownId, int unitId);
    void Enable(std::initializer_list<int> ids, bool enable);
    void EnableMinutes();
    void EnableClockDeviation();
    void EnableAlarmGroup();
    void EnableAlarmsPerPage();
    static void ExchangeCheck(QCheckBox* box, qint32& field, bool save);
    static void ExchangeRadio(QButtonGroup* pair, qint32& field, bool save);
    static void ExchangePort(QComboBox* list, QString& field, bool save);
    void ExchangeNumber(int id, qint32& field, bool save);

    const int* m_pLinkState = nullptr;
    const int* m_pAgendaOpen = nullptr;
    SetupRecord m_atOpen;

    QHash<int, QWidget*> m_controls;
    QGroupBox* m_communication = nullptr;
    QGroupBox* m_autoDisconnectGroup = nullptr;
    QGroupBox* m_alarmGroup = nullptr;
    QLabel* m_minutesColon = nullptr;
    QLabel* m_deviationColon = nullptr;
    QButtonGroup* m_logAction = nullptr;
    QButtonGroup* m_printer = nullptr;
    QButtonGroup* m_agenda = nullptr;
};
