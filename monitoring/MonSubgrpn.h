#pragma once

#include "common/CCellID.h"
#include "common/ColorRef.h"
#include "link/FunctionRecord.h"
#include "monitoring/FunctionBlockGrid.h"
#include "monitoring/FunctionGridView.h"
#include "platform/CView.h"
#include "platform/WindowTimers.h"
#include "shell/ModemCarrierCheck.h"

#include <QString>
#include <memory>

class CGridCtrl;
class Logfile;
class QMenu;
class SubgroupAddressing;
class Update_param;
class setup;
namespace datastore {
class Orvelix_db;
}

// The right-hand pane of the "Monitoren subgroepen" window: the functions of the subgroup the
// tree pane chose, read from the controller one request per tick of window timer 1 and shown
// as blocks of three grid rows. A first pass reads every function with its texts, the value
// passes after it keep re-reading the values; every tenth tick reads the key level, and a new
// key level builds the list again. The operator edits values, descriptions and input
// functions in place (written to the controller at once and logged), blocks and unblocks a
// value, jumps to the subgroup of an input function, shows all functions or the visible ones,
// and prints the list.
class MonSubgrpn : public FunctionGridView
{
    Q_OBJECT

public:
    static constexpr unsigned kTimerId = 1;
    static constexpr int kTickMs = 10;
    static constexpr int kGridId = 1578;
    static constexpr int kLastFunction = 99;
    static constexpr int kKeyLevelEvery = 10;
    static constexpr COLORREF kLine4BlockedInAlarm = RGB(2, 255, 0);

    // Commands of the view.
    enum : unsigned {
        kShowAll = 32826,
        kBlock = 32811,
        kUnblock = 32813,
        kGoTo = 32870,
        kPrintList = 32824,
        kPrint = 32869,
    };

    MonSubgrpn();
    ~MonSubgrpn() override;

    void OnInitialUpdate() override;
    void OnUpdate(platform::CView* sender, long hint, platform::CObject* hintObject) override;
    void OnDestroy() override;

    // One step of the poll (the tick of timer 1).
    void PollSubgroupFunction();

    // The commands, on the cell they act on.
    void OnShowAll();
    void Block(CCellID cell, bool block);
    void GoTo(CCellID cell);
    void OnPrint();
    // Whether Blokkeren (block true) or Deblokkeren may act on the cell.
    bool CanBlock(CCellID cell, bool block) const;
    bool CanGoTo(CCellID cell) const;

    // The context menu of the cell under a point of the screen (the cell becomes the target
    // cell); null on no cell. Its actions carry their command ids as data.
    std::unique_ptr<QMenu> ContextMenuAt(const QPoint& globalPos);
    // Runs a command chosen in the context menu on the target cell.
    void RunMenuCommand(unsigned id);

    CGridCtrl* grid() const { return m_Grid; }
    QString subgroupCode() const { return m_SubgroupCode; }
    int subsystem() const { return m_Subsystem; }
    bool polling() const { return m_Timers.IsActive(kTimerId); }
    bool inValuePasses() const { return m_PassMarker != 0; }
    int pollIndex() const { return m_PollIndex; }
    int keyLevel() const { return m_KeyLevel; }
    bool showAll() const { return m_ShowAll != 0; }
    CCellID targetCell() const { return m_TargetCell; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RegisterCommands();
    void OnTimer(unsigned id);
    void Arm() { m_Timers.SetTimer(kTimerId, kTickMs); }
    void Disarm() { m_Timers.KillTimer(kTimerId); }
    void CloseWindow();
    // Default colours back, every row gone.
    void ClearList();
    void ChooseSubgroup(const Update_param& param);
    void NoSubgroup();
    SubgroupAddressing Addressing() const;
    bool IsLargeOrQM5Model() const;

    // The parts of a tick.
    quint8 ReadMask() const;
    void OnKeyLevelRead(const FunctionRecord& record);
    void OnKeyLevelRefused(unsigned messageId, const QString& address);
    void OnFunctionRead(FunctionRecord& record, quint8 mask);
    int AppendFunction(FunctionRecord& record, quint8 mask);
    void RefreshBlock(int block, const FunctionRecord& record, quint8 mask);
    void Advance();
    void StartValuePasses();
    void ReportReadFailure(unsigned messageId, const QString& address);

    // The editing of a cell.
    void OnBeginLabelEdit(int row, int col, int* result);
    void OnEndLabelEdit(int row, int col, int* result);
    bool MayEdit(int row, int col) const;
    // After a write in the value passes: the poll goes back so that the block is read again
    // within three function ticks.
    void ReadBlockSoon(int row);
    // The shadow-file copy and the log line of a write or a block command.
    void KeepShadow(const QString& address, quint8 mask, const QString& text);
    void LogWrite(const QString& address, int col, unsigned actionId, const QString& value);

    QString m_TextBeforeEdit;
    CCellID m_TargetCell;
    Logfile* m_pLogfile = nullptr;
    int* m_pLinkState = nullptr;
    datastore::Orvelix_db* m_pInstallation = nullptr;
    platform::WindowTimers m_Timers;
    int m_PollIndex = 0;
    int m_PassMarker = 0;
    QString m_SubgroupCode;
    FunctionRecord m_WriteRecord;
    int m_IoGroup = 0;
    COLORREF m_DefaultBackground = CLR_DEFAULT;
    COLORREF m_DefaultText = CLR_DEFAULT;
    int m_Subsystem = 0;
    QString m_LoMnemonic;
    FunctionBlockGrid::Weights m_Weights{20, 10, 10, 10, 10};
    int m_ShowAll = 0;
    int m_TickCounter = 0;
    int m_KeyLevel = -1;
    bool m_KeyLevelRefused = false; // logged already
    QString m_KeyLevelAddress;
    ModemCarrierCheck m_CarrierCheck;
};
