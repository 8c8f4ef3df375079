#pragma once

#include "platform/CView.h"
#include "platform/WindowTimers.h"
#include "shell/ModemCarrierCheck.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <memory>

class CGridCtrl;
class Logfile;
class PlotsOphlForm;
class TrendInputDescriptions;
class setup;
namespace datastore {
class Orvelix_db;
class PlotsToevoeg;
} // namespace datastore

// The trend-logger fetch (form 348): the operator of a connected installation chooses the
// loggers (one RP subgroup per subsystem) and starts the fetch, which reads them one after the
// other over the operator's link, one request per tick of timer 1, and stores in [Plots] every
// value newer than what is stored for its input. Rows read turn blue, so a fetch started again
// goes on with the first logger not yet read.
class PlotsOphl : public platform::CView
{
    Q_OBJECT

public:
    enum TrendFetchStep
    {
        FetchIdle = 0,
        ReadLoggerInputs = 1,
        ResetLoggerPointer = 2,
        ReadLoggerRecords = 3,
    };
    static constexpr unsigned kTimerId = 1;
    static constexpr int kIdleMs = 900;
    static constexpr int kStepMs = 1;
    static constexpr int kPointerSetMs = 500;
    static constexpr int kInputs = 16;
    // The progress counted for reading a logger's inputs, before its records.
    static constexpr int kInputSteps = 25;

    PlotsOphl();
    ~PlotsOphl() override;

    void OnInitialUpdate() override;
    void OnDestroy() override;

    void OnAdd();
    void OnRemove();
    void OnStartStop();
    void OnCancelButton();

    // The first chosen logger the fetch has not read (its id text has the grid's default
    // colour), with whether its inputs' subsystems are looked up; false when all are read.
    bool NextLogger(QString* id, bool* lookUpInputSubsystem) const;

    PlotsOphlForm& form() const { return *m_form; }
    int step() const { return m_step; }
    int progressCount() const { return m_progressCount; }
    int zoneBias() const { return m_zoneBias; }
    const QString& loggerId() const { return m_loggerId; }
    const std::array<QString, kInputs>& inputNames() const { return m_inputNames; }
    const std::array<int, kInputs>& inputSubsystems() const { return m_inputSubsystems; }

    // The id of the logger of subsystem `subsystem` with subgroup `subgroupId`: with the
    // subsystem number in front for the large and the QM5 family.
    static QString LoggerId(const QString& model, int subsystem, const QString& subgroupId);
    // 0 when the input names of the subsystem's logger carry no subsystem number (firmware
    // above "5.00" or the QM5 family, with the flag of value 2 in the number of characters
    // 2-3 of its configuration text), else 1.
    static int PrefixFlag(const datastore::Orvelix_db& installation, const QString& subsysCnf);
    // The top of the progress range for a chosen grid of `rows` rows, header included.
    static int ProgressTop(const datastore::Orvelix_db& installation, int rows);

protected:
    void showEvent(QShowEvent* event) override;
    // At the top left of the main window's client area, behind the other windows.
    void PlaceFrame();

private:
    // ---- the logger choice
    // One row per subsystem with a logger; false when a table cannot be read (reported).
    bool FillLoggers();
    void SetColumnWidths(CGridCtrl* grid);
    void CompactLayout();
    // Moves row `row` of `from` to the end of `to`, texts and prefix flag; the header of `to`
    // gets its texts when it has none.
    void MoveRow(CGridCtrl* from, int row, CGridCtrl* to);
    void SetProgressRange();
    void RestartIdleCountdown();
    void ArmTimer(int milliseconds) { m_Timers.SetTimer(kTimerId, milliseconds); }
    void KillTimer() { m_Timers.KillTimer(kTimerId); }
    void CloseFrame();
    void ShowProgress();

    // ---- the fetch
    void OnTimer(unsigned id);
    bool Running() const;
    void StartLogger(const QString& id, bool lookUp);
    // Ends a fetch: the logger's total logged, the view at rest; with `armIdle` the idle tick
    // follows at once (not while a box is still to be shown).
    void StopFetch(bool armIdle);
    void StepReadInputs();
    void ReadQM5Input();
    void ReadInputPair();
    // After the last input: on to the read pointer, or 63507 when no input has a function.
    void AfterInputs();
    void InputReadFailed(unsigned messageId, const QString& address);
    void StepResetPointer();
    void StepReadRecord();
    // False when the table refused the record: the fetch has then been stopped and the reason
    // shown.
    bool StoreRecord(const QString& text);
    void EndOfLogger();
    void RecordReadFailed(unsigned messageId, const QString& address);
    // The subsystem of an input function named `name`.
    int InputSubsystem(const QString& name) const;

    // The logger being read: its number (the request mask), the first seven characters of its
    // id and its subgroup id.
    int LoggerNumber() const;
    QString LoggerKey() const { return m_loggerId.left(7); }
    QString LoggerSubgroup() const;
    bool IsQM5() const;

    PlotsOphlForm* m_form = nullptr;
    platform::WindowTimers m_Timers;
    ModemCarrierCheck m_CarrierCheck;

    setup* m_pSetup = nullptr;
    Logfile* m_pLogfile = nullptr;
    int* m_pLinkState = nullptr;
    int* m_pIdleCountdown = nullptr;
    int* m_pTrendFetchOpen = nullptr;
    datastore::Orvelix_db* m_pInstallation = nullptr;

    int m_step = FetchIdle;
    QString m_loggerId;
    bool m_lookUpInputSubsystem = false;
    std::array<QString, kInputs> m_inputNames;
    std::array<int, kInputs> m_inputSubsystems{};
    std::array<QDateTime, kInputs> m_lastTimes;
    int m_inputIndex = 0;
    int m_progressCount = 0;
    std::unique_ptr<datastore::PlotsToevoeg> m_plotsTable;
    int m_zoneBias = 0;
    // The view's own connection for the descriptions of QM5 inputs.
    std::unique_ptr<TrendInputDescriptions> m_descriptions;
};
