#pragma once

#include "link/FunctionRecord.h"
#include "panels/DispQM8AMenus.h"
#include "panels/PanelHost.h"
#include "panels/PanelLife.h"
#include "panels/PanelScreen.h"

#include <QString>
#include <array>

class CMainFrame;
class Logfile;
class setup;
namespace datastore {
class Orvelix_db;
}

// What the large-family panel asks of the window it sits in.
class DispQM8AHost : public virtual PanelHost
{
public:
    static constexpr int kRunLamp = 1112;
    static constexpr int kAlarmLamp = 1113;
    static constexpr int kNetworkLamp = 1114;

    // The display texts on the controls changed (DispQM8APanel::shown()).
    virtual void ShowDisplay() = 0;
    // The lit SHIFT key in place of the plain one, or back.
    virtual void ShowShift(bool lit) = 0;
    virtual void ShowLamp(int lamp, bool lit) = 0;
};

// The rules of the large-family panel (QM8A, QM8C, QM9A, QM9B, QM5A, QM5B): the four display
// rows, the screens, the tick with its polls and blinking, and the keys. It talks to the
// controller over the operator's link; its window only draws what the controls hold.
class DispQM8APanel
{
public:
    // The display texts, by their place on the four rows.
    struct Display
    {
        QString addressLine, headerLeft, headerRight;
        QString descriptionLine, value3Line, value4Line;
        QString inputFunctionLine, cursor3Line, cursor4Line;
        MenuLines veld; // Veld1 to Veld4
        bool operator==(const Display&) const = default;
    };
    // The members of the panel besides its display.
    struct State
    {
        PanelScreen screen = FunctionScreen;
        int shiftArmed = 0;
        int menuActive = 0;
        int groupPagePos = 0;
        int subsystemPagePos = 0;
        int currentSubsystem = 0;
        int listSubsystem = 0;
        int wholeSystem = 1;
        int selectedLine = 3;
        QString savedAddress;
        QString trendHalf1, trendHalf2;
        QString keyCode;
        QString groupList;
        int groupEntryCount = 0;
        std::array<QString, DispQM8AMenus::kSubsystems> subsystemNames;
        int tickCount = 4;
        int alarmPending = 0;
        int pollOk = 1;
        int multiSubsystem = 0;
        int alarmLampLit = 0, runLampLit = 1, networkLampLit = 0;
        // The subsystem of the current alarm on show (columns 58-59 of its record).
        int listedAlarmSubsystem = 0;
    };

    static constexpr int kFirstTickMs = 1000;
    static constexpr int kTickMs = 500;

    DispQM8APanel(CMainFrame& frame, DispQM8AHost& host);
    ~DispQM8APanel();
    DispQM8APanel(const DispQM8APanel&) = delete;
    DispQM8APanel& operator=(const DispQM8APanel&) = delete;

    // The texts the panel holds, and those on the controls.
    Display& display() { return m_display; }
    const Display& shown() const { return m_shown; }
    State& state() { return m_state; }
    bool closing() const { return m_life.closing(); }
    // Puts the texts the panel holds on the controls.
    void ShowTexts() { Show(); }
    // The QM8A and QM8C show the alarm on the address line, the others on their lamps.
    bool hasLamps() const;

    void Start();
    void OnTimer();
    // Restarts the idle countdown, as every action on the view does.
    void UserAction();
    void Destroyed();

    void OnShift();
    void OnShiftLit();
    void OnDisp();
    void OnUp();
    void OnDown();
    void OnLeft();
    void OnRight();
    void OnMenu();
    void OnNul();
    void OnEen();
    void OnTwee();
    void OnDrie();
    void OnVier();
    void OnVijf();
    void OnZes();
    void OnZeven();
    void OnAcht();
    void OnNegen();
    void OnDubpunt();
    void OnMin();
    void OnBs();
    void OnCorr();
    void OnIng();
    void OnHelpp();
    void OnAlarm();
    void OnVeld1();
    void OnVeld2();
    void OnVeld3();
    void OnVeld4();
    void OnEnter();

    // The function address a typed text stands for, by its length; `currentSubsystem`
    // follows the text where the table says so.
    static QString CompleteTypedAddress(const QString& typed, const QString& version,
                                        bool wholeSystem, const QString& totCnf,
                                        int groupEntryCount, int* currentSubsystem);
    // A subsystem name in quotes, on the 20-character field.
    static QString QuotedName(const QString& name);
    // The address on a display line: ten characters after two digits, else eight.
    static QString AddressOn(const QString& line);

    DispQM8AMenuInput MenuInput() const;

private:
    bool from(const char* version) const;
    void TakeDisplay() { m_display = m_shown; }
    void Show();
    void ShiftRelease();
    // One request of m_request on the operator's link; `onSubsystem` below firmware "5.00"
    // selects the subsystem of a ten-character address first.
    bool Transact(quint8 command, quint8 fieldMask, unsigned* messageId, int protocol = 0,
                  bool onSubsystem = false, bool checkAddress = true);
    bool ReadFunction(quint8 fieldMask, unsigned* messageId);
    void Blink();
    void LoadNames();
    void PlainDisp();
    void TrendPages();
    void ShowStepped();
    void StepNumber(int step);
    void StepSideways(int direction);
    void TurnMenuPage(int direction);
    void ArrowFailed(unsigned messageId);
    // The address the tick and the edit keys read: the shown ten characters, else the chosen
    // subsystem in front of the shown eight.
    QString RequestAddress() const;
    // What row 3 shows of the chosen subsystem from firmware "5.00".
    QString SubsystemNameText() const;
    bool TypingRefused() const;
    // The start of the digit keys and backspace: false (beeped, SHIFT released) on the
    // screens that refuse them.
    bool EditKeyMayAct();
    // The line-key fields show a menu page and nothing is being typed.
    bool MenuShown() const;
    void TypeKey(const QString& text, int digit);
    void NetworkStatus();
    void PutCursorMark();
    // Rows 1 and 2 from the function just read (its input functions on the input-function
    // screen); the chosen subsystem in front of the address when `prefixed`.
    void ShowReadLines(bool prefixed);
    // "In installatie <nr> <naam> <action>" in the program log.
    void LogAction(const QString& action);

    // Line keys (DispQM8APanelLines.cpp)
    bool LineKeyRefused(int key) const;
    // Idle reset, SHIFT released by keys 1 and 2, the refusals; false when refused.
    bool LineKeyStarts(int key);
    void CursorTo(int line);
    void SubsystemEntry(const QString& field);
    void BackToLocal();
    void LeaveScreen();
    void MenuItem(int key, const QString& text);
    void WholeSystemGroups();
    void OfferSubsystems();
    void BackFromSystemInfo();
    // The function saved when a screen was entered, read again (206).
    bool ReadSavedFunction();
    // The function display again after a list, menu or screen: cursor mark, menu cleared.
    void ReturnToFunctionDisplay();

    // ING, HELPP, ALARM and the alarm and trend lists (DispQM8APanelLists.cpp)
    // The history of `subsystem`, 0 being the whole system ("Systeem").
    void StartAlarmHistory(int subsystem);
    void OfferHistorySubsystems();
    void NextAlarm();
    void BlockListedAlarm(bool block);
    void ChooseTrendLogger(int logger);
    void TurnTrendPage(bool next);
    void OtherTrendHalf();
    void SystemInfoFromIdentity();
    void SystemInfoOlder();
    void ShowHistoryRecord(const QString& record);
    void ShowCurrentAlarm(const QString& record);
    // "Einde historische alarmlijst" on display line 1, the rest of rows 1 to 3 emptied but
    // the cursor fields; the line-key labels stay.
    void ShowListEnd();
    // A trend page: title and left header from `head`, the eight channels from `values`, the
    // right header the page part and the half's label.
    void ShowTrendPage(const QString& head, const QString& values, const QString& pagePart,
                       unsigned halfLabel);
    // The name of subsystem `number` as a list shows it.
    QString ListSubsystemName(int number) const;

    // Writes: block choice, clearing an input function, ENTER (DispQM8APanelWrites.cpp)
    void BlockChoice(bool block);
    void ClearInputFunction();
    // ENTER on the DEF-command, key-code and function screens: true when the controller took
    // the write (it is logged then).
    bool EnterDefCommand();
    bool EnterKeyCode();
    bool EnterValue();
    void EnterInputFunction();
    // The shown function read again after ENTER with `fieldMask` (its values, or its input
    // functions on the input-function screen).
    void ReadBackShown(quint8 fieldMask);
    // The shadow file's copy of the shown function, in the subsystem the request went to.
    void KeepShadowOfShown(quint8 fieldMask, const QString& text);

    DispQM8AHost& m_host;
    PanelLife m_life;
    setup* m_settings;
    Logfile* m_log;
    datastore::Orvelix_db* m_installation;
    std::array<const QString*, DispQM8AMenus::kSubsystems> m_subsystemConfig{};
    Display m_display;
    Display m_shown;
    State m_state;
    FunctionRecord m_request;

    QString m_groupKL, m_groupAI, m_groupSE, m_groupAL;
    QString m_alarmWord, m_alarmMarker, m_exitLabel;
};
