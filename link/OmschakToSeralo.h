#pragma once

#include "link/MainFrameMembers.h"
#include "platform/WindowTimers.h"

#include <QDialog>
#include <QString>

class comm;
class QLabel;
class QPushButton;

// Turns the open connection into one with the Seralo in front of the controller (dialog 293
// "Bezig met omschakelen naar Seralo"): the Seralo leaves its transparent mode, takes its
// password, shows its identity, may get the PC's clock, and the key-level dialog follows. One
// step per timer tick; Stop puts the Seralo back into transparent mode.
class OmschakToSeralo : public QDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTimerId = 1;
    static constexpr int kMaxPrompts = 3;

    OmschakToSeralo(const MainFrameMembers& members, comm& link, QWidget* parent = nullptr);
    ~OmschakToSeralo() override;

    // IDOK when the switch-over is complete (or was done already), IDCANCEL when abandoned.
    int DoModal();

    void SwitchOverStep();
    void StopSwitchOver();

    int State() const { return m_State; }
    const QString& StatusText() const { return m_StatusText; }

private:
    bool OnInitDialog();
    void Status(unsigned id);
    void Log(unsigned id, int num1 = -1);
    void Next(int state, int milliseconds);
    void End(int result);
    // The state after an identity read.
    int IdentityStep();
    bool WriteMk(const QString& address, const QString& value);
    int Retries() const;

    MainFrameMembers m_members;
    comm& m_link;
    QLabel* m_Status = nullptr;
    QPushButton* m_Stop = nullptr;
    QString m_StatusText;
    platform::WindowTimers m_Timers;
    int m_State = 0;
    int m_StepCount = 0;
    int m_UseStoredPassword = 0;
    // These start afresh with every switch-over.
    int m_Prompts = 0;
    int m_DateDiffers = 0;
    int m_Typed = 0;
    int m_Result = 0;
    bool m_Ended = false;
};
