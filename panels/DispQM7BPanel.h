#pragma once

#include "link/FunctionRecord.h"
#include "panels/PanelHost.h"
#include "panels/PanelLife.h"

#include <QString>

class CMainFrame;
class Logfile;
class setup;
namespace datastore {
class Orvelix_db;
}

// What the small-family panel asks of the window it sits in.
class DispQM7BHost : public virtual PanelHost
{
public:
    // The display texts or the cursor changed.
    virtual void ShowDisplay() = 0;
    // The lit SHIFT key in place of the plain one, or back.
    virtual void ShowShift(bool lit) = 0;
};

// The rules of the small family's two-line panel (QM7A to QM7E): the display texts, the poll of
// the shown function and of the alarm state on the timer, and every key. It talks to the
// controller over the operator's link; its window only draws what it holds.
class DispQM7BPanel
{
public:
    // The two display rows: header row (banner, headers) and function row.
    struct Display
    {
        QString bannerLine;
        QString headerLeft;
        QString headerRight;
        QString addressLine;
        QString descriptionLine;
        QString value3Line;
        QString value4Line;
        QString cursor3Line;
        QString cursor4Line;
    };

    // The main window's members are taken from `frame` and kept for the panel's lifetime.
    DispQM7BPanel(CMainFrame& frame, DispQM7BHost& host);
    ~DispQM7BPanel();
    DispQM7BPanel(const DispQM7BPanel&) = delete;
    DispQM7BPanel& operator=(const DispQM7BPanel&) = delete;

    const Display& display() const { return m_display; }
    bool shiftArmed() const { return m_shiftArmed != 0; }
    bool entryActive() const { return m_entryActive != 0; }
    int holdCount() const { return m_holdCount; }
    int tickCount() const { return m_tickCount; }
    bool alarmPending() const { return m_alarmPending != 0; }
    bool closing() const { return m_life.closing(); }

    // Start-up: the cursor under value 3, the texts loaded, the timer armed with 1 ms.
    void Start();
    // One tick of timer 1.
    void OnTimer();
    // Restarts the idle countdown, as every action on the view does.
    void UserAction();
    // The view goes: the panel count comes down.
    void Destroyed();

    // The keys.
    void OnShift();
    void OnShiftLit();
    void OnButKL();
    void OnButCR();
    void OnButBO();
    void OnButKE();
    void OnButI();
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
    void OnMin();
    void OnDubpunt();
    void OnCorr();
    void OnVeld3();
    void OnVeld4();
    void OnCopy();
    void OnDisp();
    void OnUp();
    void OnDown();
    void OnLeft();
    void OnRight();
    void OnAlarm();
    void OnPijldown();
    void OnEnter();
    void OnBlokkeer();
    void OnDeblokkeer();

    // The function address an entry stands for, completed from "KL:00:00"; false when the
    // entry is no address.
    static bool CompleteEntryAddress(const QString& entry, QString* address);
    // A line-4 change is logged with the colon before the function number as "-".
    static QString LineNotation(const QString& address, bool line4);

private:
    // A key acts only outside the hold-off and while the panel is open.
    bool KeyMayAct();
    void ShiftOff();
    void ShowFunctionReply(bool keepEntry);
    bool Read(quint8 command, quint8 fieldMask, unsigned* messageId);
    void ShowFailure(unsigned messageId, const QString& address);
    void WriteActionLog(const QString& action);
    void UpdateShadow(const QString& address, bool line4, const QString& text);

    QString& SelectedLine();
    bool Line3Selected() const { return m_display.cursor3Line == QLatin1String("_"); }
    void TypeText(const QString& text);
    void TypeDigit(const QString& digit, const QString* shiftedGroup);
    void GroupKey(const QString& text);
    void Step(int subgroupStep, int numberStep);
    void Identification();
    void Block(bool block);

    DispQM7BHost& m_host;
    PanelLife m_life;
    setup* m_settings;
    Logfile* m_log;
    datastore::Orvelix_db* m_installation;
    Display m_display;
    FunctionRecord m_request;
    QString m_savedAddress;
    int m_shiftArmed = 0;
    int m_entryActive = 0;
    int m_holdCount = 4;
    int m_tickCount = 4;
    int m_alarmPending = 0;

    QString m_groupKL, m_groupCR, m_groupBO, m_groupKE, m_groupDI, m_groupDO, m_groupAI, m_groupSE;
    QString m_alarmWord;
    QString m_alarmBanner;
};
