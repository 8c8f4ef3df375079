#pragma once

#include "common/CCellID.h"
#include "common/ColorRef.h"
#include "link/CChecks.h"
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
class Update_param;
class setup;
namespace datastore {
class Orvelix_db;
}

// The right-hand pane of the "Overzichten" window: the functions of the overview chosen in the
// tree, each a block of three grid rows. Connected to the overview's installation it reads them
// from the controller one request per tick of window timer 1, first in full and then their
// values; otherwise it shows the texts of the shadow file. The operator types addresses into
// the entries (stored in the overview at once), adds, inserts and deletes entries, types values,
// descriptions and input functions (written to the controller, or into the shadow file when the
// connection has gone), blocks and unblocks values and prints the list.
class MonVrijFun : public FunctionGridView
{
    Q_OBJECT

public:
    static constexpr unsigned kTimerId = 1;
    static constexpr int kFirstTickMs = 100;
    static constexpr int kTickMs = 10;
    static constexpr int kGridId = 1578;
    static constexpr COLORREF kOffline = RGB(220, 220, 220);

    enum : unsigned
    {
        kAddFunction = 32880,
        kInsertFunction = 32882,
        kDeleteFunction = 32881,
        kBlock = 32811,
        kUnblock = 32813,
        kPrintList = 32824,
        kClose = 32875,
    };
    // The context menus.
    enum Menu : int
    {
        kMenuPlain = 298,
        kMenuBlock = 299,
        kMenuUnblock = 300
    };

    MonVrijFun();
    ~MonVrijFun() override;

    void OnInitialUpdate() override;
    void OnUpdate(platform::CView* sender, long hint, platform::CObject* hintObject) override;
    void OnDestroy() override;

    // One load or poll step (the tick of timer 1).
    void PollOverviewFunction();

    // The commands; insert and delete act on the target cell.
    void OnAddFunction();
    void OnInsertFunction();
    void OnDeleteFunction();
    void OnPrintList();
    void OnCloseView();
    // The enable rule of Blokkeren (block true) and Deblokkeren of the main menu, on the
    // focused cell: a value of the connected installation by its alarm class.
    bool OnUpdateBlock(bool block);

    // The context menu of the cell under a point of the screen (the cell becomes the target
    // cell); null on no cell. Its actions carry their command ids as data; `menuId` gets 298,
    // 299 or 300.
    std::unique_ptr<QMenu> ContextMenuAt(const QPoint& globalPos, int* menuId = nullptr);
    void RunMenuCommand(unsigned id);

    // The chosen overview: its installation and id, -1 when none.
    int installation() const { return m_InstalNr; }
    long overview() const { return m_VrijeFunNaamID; }
    CGridCtrl* grid() const { return m_Grid; }
    bool timerRunning() const { return m_Timers.IsActive(kTimerId); }
    int pollState() const { return m_PollState; }
    int pollIndex() const { return m_PollIndex; }
    int readMode() const { return m_ReadMode; }
    bool editRestart() const { return m_EditRestart != 0; }
    int prefixFlag() const { return m_PrefixFlag; }
    CCellID targetCell() const { return m_TargetCell; }
    void setTargetCell(CCellID cell) { m_TargetCell = cell; }
    // Live: the overview belongs to the installation the program is connected to.
    bool Connected() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RegisterCommands();
    void OnTimer(unsigned id);
    void Arm(int ms) { m_Timers.SetTimer(kTimerId, ms); }
    void Disarm() { m_Timers.KillTimer(kTimerId); }
    void ShowConnection(bool live, const QString& name);
    void ChooseOverview(const Update_param& param);
    bool ReadInstallation();
    bool LargeOrQM5() const;
    COLORREF Background() const;

    // The load and the poll.
    void LoadStep();
    void PollStep();
    void LeaveLive();
    quint8 ReadMask(const QString& address) const;
    void BlankEntry(int entry);
    void Advance();
    // The texts of a function in the shadow file (not connected): false when it has none.
    bool ReadShadow(const QString& address, int subsystemOf8, FunctionRecord& record,
                    int* messageId) const;
    void SmallFamilyHeaders(FunctionRecord& record) const;
    void ShowShadowTexts(int entry, const FunctionRecord& record);

    // The editing of a cell.
    void OnBeginEdit(int row, int col, int* result);
    void OnEndEdit(int row, int col, int* result);
    bool MayEdit(int row, int col) const;
    void TypedAddress(int row, const QString& typed, int* result);
    void TypedText(int row, int col, const QString& text);
    void TypedTextOffline(int row, int col, const QString& text);
    // The function the entry of a value row names (its address without the star); false, the
    // reason shown and logged, when the address is none the link can send.
    bool EntryFunction(int valueRow, QString* function) const;
    void ShadowFailure(int messageId, const QString& address);
    void Block(CCellID cell, bool block);
    bool IsEntryCell(CCellID cell) const;

    datastore::Orvelix_db* m_pConnected = nullptr; // the main window's connected installation
    std::unique_ptr<datastore::Orvelix_db> m_Installation;
    CChecks m_Checks;
    QString m_TextBeforeEdit;
    CCellID m_TargetCell{-1, -1};
    Logfile* m_pLogfile = nullptr;
    int* m_pLinkState = nullptr;
    platform::WindowTimers m_Timers;
    FunctionBlockGrid::Weights m_Weights{20, 10, 10, 10, 10};
    COLORREF m_DefaultBackground = CLR_DEFAULT;
    COLORREF m_DefaultText = CLR_DEFAULT;
    long m_VrijeFunNaamID = -1;
    int m_InstalNr = -1;
    int m_PollIndex = 0;
    int m_PollState = 0;
    int m_PrefixFlag = 0;
    int m_ReadMode = 0;
    int m_EditRestart = 0;
    int m_EditedEntry = 0;
    QString m_AddressBeforeEdit;
    CCellID m_EditedCell{-1, -1}; // the cell whose edit began last
    // Whether the grid shows the overview live (colours and title of a connection).
    bool m_ShownLive = false;
    ModemCarrierCheck m_CarrierCheck;
};
