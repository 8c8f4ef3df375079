#pragma once

#include "link/FunctionRecord.h"
#include "link/comm.h"
#include "platform/WindowTimers.h"
#include "scheduler/CInstallatieSet.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <array>
#include <memory>

class CWinPrinter;
class Logfile;

namespace datastore {
class AgendaTabel;
class PlotsToevoeg;
class VrijeFuncties;
} // namespace datastore

namespace scheduler {

class CAgendaView;

// The scheduler's engine: one state machine that carries out the due agenda items one at a
// time, from the pick of the due row over the line, the log-on, the key level, the clock, the
// pages and the trend loggers to the next due time. Each tick of timer 1 runs one step of the
// current state and re-arms the timer; nothing runs on another thread, so the link events of the
// view only come between two steps. Every controller request goes through the engine's own
// `comm`, every step writes its line to "Vorozi.log".
class SchedulerEngine
{
public:
    // States (the table of the engine); no other number is used.
    enum State : int
    {
        kOpenLine = 0,
        kPortSettings = 1,
        kPortTimeouts = 2,
        kFactoryReset = 3,
        kNumericMode = 4,
        kModemInit = 5,
        kPulseDtr = 6,
        kDial = 7,
        kDialResult = 8,
        kFenlask = 9,
        kReporterCode = 10,
        kReporterCodeAnswer = 11,
        kReporterPassword = 12,
        kReporterPasswordAnswer = 13,
        kReporterPort = 16,
        kReporterPortAnswer = 17,
        kPassword = 19,
        kSeraloConsole = 27,
        kVersion = 28,
        kFirmwareCheck = 32,
        kWriteKeyLevel = 34,
        kVerifyKeyLevel = 35,
        kResetPassword = 49,
        kReporterStop = 50,
        kReporterStopAnswer = 51,
        kReporterCloseCode = 52,
        kReporterCloseAnswer = 53,
        kCarrierCheck = 54,
        kEscape = 55,
        kHangUp = 56,
        kHangUpDtr = 57,
        kReadTime = 58,
        kReadDate = 59,
        kWriteTime = 61,
        kWriteDate = 62,
        kClockFlag = 64,
        kResetKeyLevel = 66,
        kDispatch = 80,
        kLoggerInputs = 81,
        kLoggerStart = 82,
        kLoggerRecord = 83,
        kPollDueItem = 84,
        kReschedule = 85,
        kPageStart = 96,
        kPageFunction = 97,
        kPageEnd = 98,
        kStartItem = 99,
        kEndItem = 100,
    };

    static constexpr unsigned kTimerId = 1;
    static constexpr int kStepInterval = 25;
    static constexpr int kIdleInterval = 1000;
    static constexpr int kFirstTick = 2025;
    // How long the line link's answer to "Start" is awaited before the item counts as busy.
    static constexpr int kLineWaitSeconds = 60;
    // How often the Seralo console switch and the version read may follow each other.
    static constexpr int kSeraloSwitches = 3;
    static constexpr int kInputs = 16;
    // Functions of one printed sheet.
    static constexpr int kSheetFunctions = 31;

    // The message ids of the engine's own texts.
    static constexpr unsigned kStarted = 63586;
    static constexpr unsigned kEnded = 63603;
    static constexpr unsigned kPeriodBelowOne = 64700;

    explicit SchedulerEngine(CAgendaView& view);
    ~SchedulerEngine();
    SchedulerEngine(const SchedulerEngine&) = delete;
    SchedulerEngine& operator=(const SchedulerEngine&) = delete;

    // The log on "Vorozi.log", the start line, and the first tick after 2025 ms.
    void Start();
    // One step: kill the timer, the carrier check, the step of the state (which re-arms).
    void SchedulerTick();
    void Stop();
    // The program ends: the timer stops, and an item under way is ended as EndItem ends it (its
    // line closed, given back to the main program, the log told); it is not rescheduled.
    void EndNow();

    int State() const { return m_nState; }
    // The states the running (or last) item passed, in order; for watching a run.
    const QList<int>& StatesOfItem() const { return m_StatesOfItem; }
    bool ItemFailed() const { return m_bItemFailed; }
    // The AgendaID of the running (or last) item, and how many items have ended so far.
    long AgendaID() const { return m_nAgendaID; }
    int ItemsEnded() const { return m_nItemsEnded; }
    bool TimerActive() const { return m_Timers.IsActive(kTimerId); }
    Logfile& Log() { return *m_pLog; }
    comm& Link() { return m_Comm; }
    const CInstallatieSet& Installation() const { return m_Installation; }
    int ZoneBias() const { return m_nZoneBias; }
    int MinRecordInterval() const { return m_nMinRecordInterval; }
    // Items passed over until the given time after a failed database step.
    const QMap<long, QDateTime>& PassedOver() const { return m_PassedOver; }

    // The outcome of a numeric result code of the dial: connected (and at what speed into
    // `baudRate`) or the message id of the failure; `initString` decides code 1.
    struct DialOutcome
    {
        bool connected = false;
        unsigned failureId = 0;
    };
    static DialOutcome DialResult(int code, const QString& initString, long* baudRate);
    // Result reads the dial may take: S7 of the init string (31 s or more) or 30 s, at one read
    // per step interval plus 1.5 s.
    static int DialPollBudget(const QString& initString, int interval);
    // The version as the controller shows it, as it is stored: "02:10" gives "2.10".
    static QString NormalisedVersion(const QString& version);
    // The direct port an installation names in its init string ("COM1" to "COM999").
    static QString PortOfInitString(const QString& initString, const QString& directPort);

private:
    void ArmTimer(int milliseconds);
    void Step();
    void SetState(int state) { m_nState = state; }
    // Writes one log line; the formatted text comes back.
    QString WriteLog(unsigned msgId, int num1 = -1, int num2 = -1, const QString& text1 = {},
                     const QString& text2 = {});
    // The failure convention: flag, log line, step text (when `showStep`) and next state.
    void Fail(int next, unsigned msgId, const QString& text1 = {}, bool showStep = true,
              int num1 = -1, int num2 = -1);
    void ShowStep(const QString& text);
    void ShowStatus(const QString& text);
    void UpdateForm();
    int Retries() const;
    bool IsModemLine() const;
    bool IsSeraloLink() const;
    bool IsSorvane() const;
    QString TableText() const;

    // The steps, grouped as in the table of states.
    void PollDueItem();
    void StartItem();
    void OpenLine();
    void OpenLineProper();
    void PortSettings();
    void PortTimeouts();
    void ModemStep();
    void DialResultStep();
    void Fenlask();
    void Reporter();
    void Password();
    void SeraloConsole();
    void Version();
    void FirmwareCheck();
    void WriteKeyLevel();
    void VerifyKeyLevel();
    void ClockStep();
    void ReadDate();
    void Dispatch();
    void LoggerInputs();
    void LoggerStart();
    void LoggerRecord();
    void PageStart();
    void PageFunction();
    void PageEnd();
    void ResetKeyLevel();
    void ResetPassword();
    void ReporterClose();
    void HangUp();
    void EndItem();
    void Reschedule();
    void RescheduleEnd();
    // A row whose column gives no usable time: deactivated with its reason, never run.
    void DeactivateWithoutTime(const QString& column);
    // Stores the item inactive with `reason`, then logs msgId; a refusal is logged instead.
    void Deactivate(const QString& reason, unsigned msgId, int num1 = -1, const QString& text1 = {});

    // The sets and the printout of the item, closed at its end whatever state it ended in.
    void ClosePlots();
    void ClosePage();
    // Removes the page being handled from the front of the list; false when nothing is left.
    bool DropPage();
    // The state after a page: the next page, or the actions after the last one (the print job
    // of the item's pages then ends).
    int NextPage();
    void PrintPageHeader(bool withTime);
    bool PassOver(long agendaId);
    int Transact(quint8 command, quint8 mask, FunctionRecord* record, bool checkAddress,
                 unsigned* messageId, int attempts = -1);
    QString KeyLevelFunction() const;
    QString ConfiguredPortName() const;

    CAgendaView& m_view;
    platform::WindowTimers m_Timers;
    int m_nState = kPollDueItem;
    int m_nInterval = kStepInterval;
    int m_nDialPolls = 0;
    comm m_Comm;
    CInstallatieSet m_Installation;
    std::unique_ptr<Logfile> m_pLog;
    std::unique_ptr<datastore::AgendaTabel> m_pItem;
    int m_nVerifyCount = 0;
    int m_nReporterRetries = 0;
    int m_nDisplayState = 0;
    bool m_bItemFailed = false;
    bool m_bConnected = false;
    int m_nIdlePolls = 0;
    int m_nPasswordTries = 0;
    long m_nAgendaID = 0;
    int m_nItemsEnded = 0;
    int m_nZoneBias = -60;
    QList<int> m_StatesOfItem;
    QMap<long, QDateTime> m_PassedOver;
    QDateTime m_LineWaitStart;
    bool m_bReporterDone = false;
    int m_nSeraloSwitches = 0;
    QString m_strKeyLevelFunction;

    // Clock check.
    int m_nCtrlHour = -1;
    int m_nCtrlMinute = -1;
    bool m_bDateDiffers = false;
    QString m_strClockFlagFunction;

    // Actions.
    bool m_bPagesDone = false;
    bool m_bLoggersStarted = false;
    QString m_strLoggersLeft;
    QString m_strLogger;
    int m_nInputIndex = 0;
    std::array<QString, kInputs> m_strInputName;
    std::array<int, kInputs> m_nInputSubsys{};
    std::array<QDateTime, kInputs> m_LastPlotTime;
    std::unique_ptr<datastore::PlotsToevoeg> m_pPlots;
    bool m_bPlotWriteFailed = false;
    int m_nRecordCount = 0;
    qint64 m_nPrevRecordTime = 0;
    int m_nMinRecordInterval = 0;

    // Pages.
    QString m_strPagesLeft;
    QString m_strPageId;
    QString m_strPageName;
    QString m_strPageFunction;
    std::unique_ptr<datastore::VrijeFuncties> m_pPageFunctions;
    std::unique_ptr<CWinPrinter> m_pPrinter;
    bool m_bPrinting = false;
    int m_nPrintLine = 0;
    int m_nPrintPage = 0;
};

} // namespace scheduler
