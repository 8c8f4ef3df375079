#pragma once

#include "common/CCellID.h"
#include "common/ColorRef.h"
#include "platform/CView.h"
#include "platform/WindowTimers.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <memory>

class CGridCtrl;
class CMainFrame;
class Logfile;
class QMenu;
class ReloadLinkClient;
class setup;
class AgendaDetails;
namespace datastore {
class AgendaTabel;
class Orvelix_db;
} // namespace datastore

// The list of scheduler items ("agendapunten") of the shared database, where the operator adds,
// changes, deletes and prints them; the scheduler program runs them. Open at most once (the
// main window's agenda-open flag).
//
// With TCP/IP coordination the list keeps the reload link to the scheduler program, tells it
// "Ovelt" after each change it stores and reads the list again when the scheduler says "Ovelt"
// (it moves dates, deletes finished one-off items and deactivates items itself). With polling
// it reads the list again at most every 30 seconds and whenever it is activated.
class Vorozi : public platform::CView
{
    Q_OBJECT

public:
    // Commands of the "&Vorozi" menu and of context menu 301, in menu order.
    static constexpr unsigned ID_AGENDA_ADD = 32889;
    static constexpr unsigned ID_AGENDA_CHANGE = 32891;
    static constexpr unsigned ID_AGENDA_DELETE = 32890;
    static constexpr unsigned ID_PRINT_LIST = 32869;
    static constexpr unsigned ID_AGENDA_CLOSE = 32875;

    static constexpr int kGridId = 1473;
    static constexpr unsigned kTimerId = 1;
    static constexpr int kPollMs = 10000;
    static constexpr qint64 kRefreshSeconds = 30;
    static constexpr COLORREF kInactiveColour = RGB(255, 0, 0);

    // Grid columns; the others stay empty, and only the four with a heading are shown.
    enum Column : int
    {
        ColAgendaID = 0,
        ColInstalNr = 1,
        ColDatum = 2,
        ColNaam = 3,
        ColSoortPeriode = 4,
        ColSoortPeriodeTekst = 5,
        ColPeriode = 6,
        ColRamplottersOphalen = 8,
        ColActief = 9,
        ColRedenInactief = 10,
        ColVrijeFunctiePaginaOphalen = 13,
        kColumnCount = 26,
    };

    Vorozi();
    ~Vorozi() override;

    void OnInitialUpdate() override;
    void OnDestroy() override;

    void OnAddItem();
    void OnChangeItem();
    void OnDeleteItem();
    void OnPrintList();
    void OnUpdateItemCommand(platform::CCmdUI& ui);

    // The cell last double-clicked or right-clicked.
    CCellID clickedCell() const { return m_ClickedCell; }
    void setClickedCell(CCellID cell) { m_ClickedCell = cell; }

protected:
    void resizeEvent(QResizeEvent* event) override;

    void OnSize(int cx, int cy);
    void OnContextMenu(const QPoint& gridPoint, const QPoint& globalPoint);
    void OnActivateView(bool activate);
    void OnTimer(unsigned id);
    void OnLinkConnect() {}
    void OnLinkDataArrival(qint64 bytesTotal);
    void OnLinkClose();
    void OnLinkError();

private:
    // One item as the list shows it.
    struct Item
    {
        long agendaId = 0;
        int instalNr = 0;
        QDateTime datum;
        QString naam;
        int soortPeriode = 0;
        QString soortPeriodeTekst;
        int periode = 0;
        QString ramplotters;
        bool actief = false;
        QString reden;
        QString paginas;
    };

    void CreateGrid();
    // False, changing nothing, when the list cannot be read.
    bool Load();
    // Reads the list again, keeping the sort and the chosen items.
    void Reload();
    void ApplyRowRules();
    void ApplyRowRules(int row);
    void WriteRow(int row, const Item& item);
    Item ReadRow(int row) const;
    bool ValidItemRow(int row) const;
    // The row of an item by its id; -1 when the list does not hold it.
    int RowOfItem(long agendaId) const;
    // The values of the dialog after OK; the period only counts for kinds with a period.
    static Item FromDialog(const AgendaDetails& dialog);
    bool RunDialog(AgendaDetails& dialog, const Item& item);
    bool Write(int mode, Item& item, int& msgId);
    void ReportTableFailure(int msgId);
    void WriteLog(unsigned msgId, const Item& item);
    void NotifyScheduler();
    bool TcpMode() const;
    void RestartIdleCountdown();
    void SetTitle();
    void ConnectLink();
    QMenu* ContextMenu();

    CCellID m_ClickedCell;
    CGridCtrl* m_Grid = nullptr;
    ReloadLinkClient* m_Link = nullptr;
    setup* m_pSetup = nullptr;
    Logfile* m_pLogfile = nullptr;
    datastore::Orvelix_db* m_pInstallation = nullptr;
    int* m_pLinkState = nullptr;
    int* m_pAgendaOpen = nullptr;
    int* m_pIdleCountdown = nullptr;
    std::unique_ptr<datastore::AgendaTabel> m_pTable;
    std::array<int, 5> m_BaseWidths{};
    QDateTime m_LastRefresh;
    platform::WindowTimers m_Timers;
    COLORREF m_DefaultCellBk = CLR_DEFAULT;
    // What the link has delivered of a word not yet complete.
    QByteArray m_LinkText;
    QMenu* m_ContextMenu = nullptr;
};
