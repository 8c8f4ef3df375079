#pragma once

#include "common/CCellID.h"
#include "common/ColorRef.h"
#include "platform/CView.h"
#include "platform/WindowTimers.h"
#include "shell/ModemCarrierCheck.h"

#include <QString>
#include <array>
#include <memory>

class CGridCtrl;
class Logfile;
class QMenu;
class setup;
class AlarmListRecord;
namespace datastore {
class FunctiesQuery;
class Orvelix_db;
} // namespace datastore

// The current alarm list of the connected installation. One timer tick asks the controller for
// the next entry of its list and keeps one row per alarm function, the two display-line values
// coloured by their alarm class; at the end of every pass through the list the rows that were
// not reported again lose their line-3 colour and are read afresh. From a value cell the
// operator blocks or unblocks it. Open at most once (the main window's current-alarm flag).
class Act_alrm : public platform::CView
{
    Q_OBJECT

public:
    static constexpr unsigned ID_REFETCH = 1133;
    static constexpr unsigned ID_CLOSE = 1135;
    static constexpr unsigned ID_BLOCK = 32811;
    static constexpr unsigned ID_UNBLOCK = 32813;
    static constexpr unsigned ID_PRINT_LIST = 32824;
    static constexpr unsigned ID_PRINT = 32869;

    static constexpr int kFormId = 276;
    static constexpr int kGridId = 1306;
    static constexpr unsigned kTimerId = 1;
    static constexpr int kFirstTickMs = 1;
    static constexpr int kTickMs = 200;
    static constexpr int kAfterBlockMs = 350;
    static constexpr int kSweepRetries = 3;

    enum Column : int
    {
        ColFunctie = 0,
        ColOmschrijving = 1,
        ColLine3 = 2,
        ColLine4 = 3,
        ColPrio = 4,
        kColumnCount = 5,
    };

    Act_alrm();
    ~Act_alrm() override;

    void OnInitialUpdate() override;
    void OnUpdate(platform::CView* sender, long hint, platform::CObject* hintObject) override;
    void OnDestroy() override;

    void OnRefetch();
    void OnCloseView();
    void OnPrintList();
    void OnBlock();
    void OnUnblock();
    void OnUpdateBlock(platform::CCmdUI& ui);
    void OnUpdateUnblock(platform::CCmdUI& ui);

    CGridCtrl* grid() const { return m_Grid; }
    CCellID storedCell() const { return m_Cell; }
    bool priorityHidden() const { return m_PriorityHidden; }
    // The alarm class of a value cell (0 none, 1 alarm, 2 blocked, 3 both).
    int CellClass(int row, int col) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void OnSize(int cx, int cy);
    // Right-click at a point of the grid (its own coordinates); the menu opens at `globalPoint`.
    void OnContextMenu(const QPoint& gridPoint, const QPoint& globalPoint);
    void OnTimer(unsigned id);

private:
    void CreateGrid();
    void RestartIdleCountdown();
    void SetTitle();
    void CloseFrame();
    // The end of a pass: rows not reported since the last one are read afresh.
    void Sweep();
    // The row of a record; 0 when an empty row ends the search (nothing to do), -1 for none.
    int FindRow(const QString& text) const;
    void AppendRow(const AlarmListRecord& record);
    void ColourCell(int row, int col);
    void ColourAllRows();
    void BlockOrUnblock(bool block);
    QMenu* ContextMenu(unsigned menuId);
    bool LargeLayout() const;
    bool LongKeys() const;

    CGridCtrl* m_Grid = nullptr;
    platform::WindowTimers m_Timers;
    setup* m_pSetup = nullptr;
    Logfile* m_pLogfile = nullptr;
    int* m_pLinkState = nullptr;
    int* m_pCurrentAlarmsOpen = nullptr;
    int* m_pIdleCountdown = nullptr;
    datastore::Orvelix_db* m_pInstallation = nullptr;
    COLORREF m_DefaultCellBk = CLR_DEFAULT;
    QString m_GroupPrefixes[4];
    std::array<int, 6> m_Weights{0, 10, 30, 20, 20, 5};
    bool m_PriorityHidden = false;
    CCellID m_Cell{-1, -1};
    std::unique_ptr<datastore::FunctiesQuery> m_pShadowQuery;
    std::array<QMenu*, 3> m_Menus{};
    ModemCarrierCheck m_CarrierCheck;
    bool m_MenuOpen = false;
    bool m_ClosePending = false;
};
