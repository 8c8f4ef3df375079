#pragma once

#include "installations/shadow/ShadowForm.h"
#include "installations/shadow/ShadowScope.h"
#include "platform/CView.h"
#include "platform/WindowTimers.h"
#include "shell/ModemCarrierCheck.h"

#include <QString>
#include <memory>

class Logfile;
class ShadowAddressing;
class ShadowSubgroupRows;
class setup;
namespace datastore {
class Orvelix_db;
}

// What the shadow-file fetch and write-back views share: their form and scope selection, the
// opening and closing, and the frame of a run: start, stop and cancel, the window timer that
// drives it one step per tick (900 ms while idle, 1 ms between steps) with the supervision of
// the connection, the walk over the chosen subgroups from the top and the return to rest.
// What one step does with one function is the two views' own.
class ShadowTransferView : public platform::CView
{
    Q_OBJECT

public:
    static constexpr unsigned kTimerId = 1;
    static constexpr int kIdleMs = 900;
    static constexpr int kStepMs = 1;

    ~ShadowTransferView() override;

    void OnInitialUpdate() override;
    void OnDestroy() override;

    void OnScopeInstallation() { OnScope(ShadowScope::Installation); }
    void OnScopeSubsystems() { OnScope(ShadowScope::Subsystems); }
    void OnScopeGroups() { OnScope(ShadowScope::Groups); }
    void OnScopeSubgroups() { OnScope(ShadowScope::Subgroups); }
    void OnAdd();
    void OnRemove();
    void OnAvailableDblClk() { OnAdd(); }
    void OnChosenDblClk() { OnRemove(); }
    void OnStartStop();
    void OnCancel();

    ShadowForm& form() { return *m_form; }
    ShadowScope& scope() { return *m_scope; }
    bool running() const { return m_Running != 0; }

protected:
    ShadowTransferView(const ShadowForm::Ids& ids, ShadowScope::Kind kind);

    // One step of a run on the current function of the current subgroup.
    virtual void RunStep() = 0;
    // The text of the box at the end of a run.
    virtual QString EndMessage() const = 0;
    virtual void OnRunStart() {}

    ShadowAddressing Addressing() const;
    // The shadow row of the current function number (a new row set at function 0); false when
    // the table cannot be read: the failure is reported and the run stops.
    bool SeekShadowRow();
    // Reports a failure of the run's table once and stops the run; false.
    bool TableFailed(int messageId);
    // The current subgroup is done: its row turns blue and the next pending row follows, or
    // the run ends at the next tick.
    void NextSubgroup();
    void Stop();

    // The values of the texts and the radio group to the controls.
    void Exchange();
    // The operator did something: the automatic disconnect starts again.
    void RestartIdleCountdown();
    // A step of a run: the same, but never below 31 seconds.
    void KeepRunAlive();
    void ArmTimer(int milliseconds) { m_Timers.SetTimer(kTimerId, milliseconds); }
    void KillTimer() { m_Timers.KillTimer(kTimerId); }
    void CloseFrame();

    // The carrier of a modem line, and the Seralo link mode the view was opened in; false when
    // either has gone and the view was closed.
    bool SuperviseConnection();
    // The idle tick: supervision and the next tick in 900 ms.
    void IdleTick();

    bool StartStopReadsStop() const;
    void SetCaption(unsigned id);
    // The scope radio buttons of a view at rest.
    void EnableScopesAtRest();
    // Back to rest after a run: texts and progress cleared, the scopes enabled and the lists
    // of the scope rebuilt (which empties the chosen list), the idle timer armed.
    void ReturnToIdle();
    // Colours the row of `key` in the chosen list blue: transferred in this run.
    void MarkDone(const QString& key);

    // A table that cannot be read or written: logged and shown once.
    void ReportDatabaseFailure(int messageId, const QString& table, const QString& detail);
    // Writes a failed request to the log and gives the text: the message of the id with, for
    // its "%s", the port for the port messages and the address for the others. An id the
    // string table lacks is named by its number.
    QString LogLinkFailure(unsigned messageId, const QString& address);

    setup* m_pSetup = nullptr;
    Logfile* m_pLogfile = nullptr;
    int* m_pLinkState = nullptr;
    int* m_pSeraloMode = nullptr;
    int* m_pIdleCountdown = nullptr;
    int* m_pOpenFlag = nullptr;
    datastore::Orvelix_db* m_pInstallation = nullptr;

    int m_SeraloAtOpening = 0;
    int m_Running = 0;
    QString m_SubgroupNameText; // control 1254 / 1294
    QString m_FunctionLineText; // control 1255 / 1295

    // The run: the subgroup being transferred (its key, last function number and SubGroepID),
    // the next function number, the progress, and the subgroup's shadow rows.
    QString m_CurrentKey;
    int m_LastNumber = 0;
    long m_SubGroepID = 0;
    int m_FunctionNumber = 0;
    int m_Progress = 0;
    std::unique_ptr<ShadowSubgroupRows> m_Rows;

private:
    void OnTimer(unsigned id);
    void OnScope(int scope);
    void Start();
    void EndRun();
    // Makes row `row` of the chosen list the subgroup of the run.
    void TakeRow(int row, bool showRow);
    // Opening steps that need the database; false when the opening ends early.
    bool FillAtOpening();

    ShadowScope::Kind m_kind;
    ShadowForm* m_form = nullptr;
    std::unique_ptr<ShadowScope> m_scope;
    platform::WindowTimers m_Timers;
    ModemCarrierCheck m_CarrierCheck;
    bool m_FailureReported = false; // a table failure is being handled
};
