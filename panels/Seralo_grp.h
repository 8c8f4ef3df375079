#pragma once

#include "link/FunctionRecord.h"
#include "platform/WindowTimers.h"
#include "shell/ModemCarrierCheck.h"

#include <QString>
#include <QWidget>

class CGridCtrl;
class CMainFrame;
class Logfile;
class QPushButton;
class setup;
namespace datastore {
class Orvelix_db;
}

// One tab page of the Seralo window: the functions of one Seralo group in a grid of address,
// description and value. The visible page reads one function per timer tick; the first pass
// walks the function numbers 0 to 98 and adds a row for each function that exists, later
// passes rewrite the rows round and round. A value edited in place is written to the Seralo.
class Seralo_grp : public QWidget
{
    Q_OBJECT

public:
    static constexpr unsigned kTimerId = 1;
    static constexpr int kGridId = 1303;
    static constexpr int kTickMs = 10;
    // The first pass ends before this function number.
    static constexpr int kFunctionLimit = 99;

    Seralo_grp();
    ~Seralo_grp() override;

    // Builds the grid and fetches the main window's members (the dialog's start).
    bool Create(QWidget* parent);

    void PollStep();
    void WriteEditedValue(int row, int* result);
    void OnPrint();
    void OnClose();

    CGridCtrl* Grid() const { return m_Grid; }
    bool FirstPassDone() const { return m_FirstPassDone != 0; }
    int FunctionNumber() const { return m_FunctionNumber; }
    int PollRow() const { return m_Row; }
    bool Polling() const { return m_Timers.IsActive(kTimerId); }

    // A reply's description that gives a row: no "reserve" in it, and a letter or digit first.
    static bool Usable(const QString& omsch, const QString& reserveWord);
    // The description as shown: the first character as it is, the rest without trailing blanks
    // and in lower case.
    static QString Description(const QString& omsch);
    // A value that shows an alarm: the alarm word in capitals, with at most one more character.
    static bool IsAlarmValue(const QString& value, const QString& alarmWord);
    // The function number of an address "MK:gg:ff".
    static int NumberOf(const QString& address);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void RestartIdleCountdown();
    void OnShowWindow(bool shown);
    void OnSize(int cx, int cy);
    void OnBeginLabelEdit(int row, int column, int* result);
    void Reset();
    void RestartAtFirstRow();
    int FunctionOfRow(int row) const;
    void WriteRow(int row, bool skipValueWhileEditing);
    void ColourAddresses(int current, int before);
    void MovePollingRowTo(int row);
    void Log(unsigned msgId, int num2 = -1, const QString& text1 = QString(),
             const QString& text2 = QString());
    QString Address(int function) const;

    CGridCtrl* m_Grid = nullptr;
    QPushButton* m_Print = nullptr;
    platform::WindowTimers m_Timers;
    ModemCarrierCheck m_CarrierCheck;
    int m_FunctionNumber = 0;
    int m_Row = 0;
    int m_RowCount = 0;
    FunctionRecord m_Record;
    setup* m_pSetup = nullptr;
    Logfile* m_pLogfile = nullptr;
    int* m_pSeraloMode = nullptr;
    int* m_pLinkState = nullptr;
    datastore::Orvelix_db* m_pInstallation = nullptr;
    int* m_pIdleCountdown = nullptr;
    int m_FirstPassDone = 0;
    QString m_ReserveWord;
    QString m_AlarmWord;
    int m_ColumnWeights[3] = {10, 10, 10};
    int m_ScrollBarWidth = 0;
    int m_ScrollBarHeight = 0;
};
