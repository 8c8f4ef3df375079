#pragma once

#include "common/ColorRef.h"
#include "platform/CView.h"
#include "platform/WindowTimers.h"
#include "shell/ModemCarrierCheck.h"

#include <QString>
#include <array>
#include <memory>

class CGridCtrl;
class HistoricalAlarmRecord;
class Logfile;
class QMenu;
class Update_param;
class setup;
namespace datastore {
class Orvelix_db;
class RecordSet;
class hisalrm_db;
} // namespace datastore

// The right-hand pane of the historical alarm window: the alarms stored for the installation or
// subsystem chosen in the tree, newest first, and while connected the controller's historical
// list fetched record by record (11 for the first, 10 for each next one), every record not yet
// stored added to the table and to the grid.
class HisAlrm : public platform::CView
{
    Q_OBJECT
    // The benchmark of the reload and of the insert with its resort.
    friend struct HisAlrmBench;

public:
    static constexpr unsigned ID_PRINT_LIST = 32824;
    static constexpr unsigned ID_PRINT = 32869;
    static constexpr int kFormId = 336;
    static constexpr int kGridId = 1304;
    static constexpr unsigned kTimerId = 1;
    static constexpr int kStepMs = 10;
    static constexpr unsigned kMenuId = 291;

    static constexpr COLORREF kRisingText = RGB(255, 0, 0);
    static constexpr COLORREF kFallingText = RGB(0, 128, 0);
    static constexpr COLORREF kStoredBackground = RGB(220, 220, 220);

    enum Column : int
    {
        ColDatumTijd = 0,
        ColUnixTijd = 1,
        ColFunctie = 2,
        ColOmschrijving = 3,
        ColFlank = 4,
        ColPrio = 5,
        kColumnCount = 6,
    };

    HisAlrm();
    ~HisAlrm() override;

    void OnInitialUpdate() override;
    void OnUpdate(platform::CView* sender, long hint, platform::CObject* hintObject) override;
    void OnDestroy() override;

    void OnPrintList();

    CGridCtrl* grid() const { return m_Grid; }
    int subsystemFilter() const { return m_SubsysFilter; }
    bool fetching() const;
    // The column widths for a client width.
    static std::array<int, kColumnCount> ColumnWidths(int cx);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateGrid();
    void RestartIdleCountdown();
    void CloseFrame();
    void Select(const Update_param& param);
    void OnTimer(unsigned id);
    // One record of the controller: stored when new, shown when it passes the filter. False when
    // the table failed (the fetch is over).
    bool Keep(const HistoricalAlarmRecord& record, const QString& text);
    void EndFetch();
    void TableFailure(int messageId, const datastore::RecordSet& set);
    // A fetched alarm's grid row, where a sort of the whole list would put it.
    int InsertFetched(const QString& date, qint32 unixTime, const QString& address, const QString& description,
                      const QString& edge, const QString& priority);
    void Resort(int column, bool ascending);

    CGridCtrl* m_Grid = nullptr;
    platform::WindowTimers m_Timers;
    setup* m_pSetup = nullptr;
    Logfile* m_pLogfile = nullptr;
    int* m_pLinkState = nullptr;
    int* m_pAlarmHistoryOpen = nullptr;
    int* m_pIdleCountdown = nullptr;
    datastore::Orvelix_db* m_pInstallation = nullptr;
    int m_SubsysFilter = 0;
    int m_NextCommand = 11;
    int m_HighestLan = 1;
    std::unique_ptr<datastore::hisalrm_db> m_pAlarms;
    QMenu* m_Menu = nullptr;
    ModemCarrierCheck m_CarrierCheck;
};
