#pragma once

#include "common/ColorRef.h"
#include "scheduler/CoordinationLink.h"
#include "scheduler/LinkPorts.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>

class CGridCtrl;
class QLabel;

namespace platform {
class CStatusBar;
}

namespace scheduler {

class AgdSetup;
class CAgendaDoc;
class SchedulerEngine;

// The scheduler's only view (form 101): what the scheduler is doing, its last message, and the
// agenda grid of every item of the shared database with its due time, period and whether it is
// active. The grid is also the list the engine picks the next due item from. In TCP/IP
// coordination mode the view holds the two links with the main program: the reload link (the
// agenda was changed: read it again) and the line link (the scheduler asks for the line and gives
// it back).
class CAgendaView : public QWidget
{
    Q_OBJECT

public:
    using LinkPorts = scheduler::LinkPorts;

    static constexpr int kFormId = 101;
    static constexpr int kGridId = 1473;
    static constexpr COLORREF kInactiveColour = RGB(255, 0, 0);
    // Reload words that come within this time of the first are served by one re-read.
    static constexpr int kReloadGatherMs = 100;

    // Grid columns; only the four with a heading have a width, the others carry data for the
    // engine.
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
        ColActiefForEngine = 24,
        kColumnCount = 26,
    };

    // Values of LineLink's wait flag.
    enum LineLinkWait : int
    {
        kLineFree = 0,
        kLineAsked = 1,
        kLineBusy = 2,
    };

    CAgendaView(AgdSetup* pSetup, CAgendaDoc* pDocument, platform::CStatusBar* pStatusBar,
                int* pItemRunning, LinkPorts ports = {}, QWidget* parent = nullptr);
    ~CAgendaView() override;

    // Creates and fills the grid, in TCP/IP mode starts the links, and starts the engine (unless
    // m_bEngineEnabled was cleared before).
    void OnInitialUpdate();
    // The engine's timer message: one step of the running item or of the idle poll.
    void SchedulerTick();
    SchedulerEngine& Engine() { return *m_engine; }
    void OnDestroy();

    void LoadAgendaGrid();
    void RefreshAgendaGrid();
    // The item's next due time of grid row `row` as stored (the cell shows it as text).
    QDateTime DueTime(int row) const;
    // How often the grid was read from the database so far; for watching the re-reads.
    int GridReads() const { return m_nGridReads; }

    void OnAgendaSetup();
    void OnFilePrint();
    void OnActivateView(bool activate);
    void OnToggleLinkStates();

    void StartLinks();
    void StopLinks();
    // Sends a word on a link when it is connected; otherwise nothing happens.
    static void SendWord(CoordinationLink& link, const QByteArray& word);

    CGridCtrl* Grid() const { return m_Grid; }
    CAgendaDoc* GetDocument() const { return m_pDocument; }
    CoordinationLink& ReloadLink() { return m_ReloadLink; }
    CoordinationLink& LineLink() { return m_LineLink; }
    // Shows the members in the form's statics.
    void UpdateForm();
    // Another scheduler of this user holds `channel`, by which the main program raises the
    // scheduler: said as a port that cannot be had is.
    void ReportChannelTaken(const QString& channel);

    // Engine and link members.
    QString m_strStatus;
    QString m_strStep;
    QString m_strReloadLinkState;
    QString m_strLineLinkState;
    bool m_bLinkStatesShown = false;
    int m_nLineLinkWait = kLineFree;
    AgdSetup* m_pSetup;
    platform::CStatusBar* m_pStatusBar;
    int* m_pItemRunning;
    QDateTime m_LastGridRead;
    COLORREF m_GridBackColour = CLR_DEFAULT;
    COLORREF m_GridTextColour = CLR_DEFAULT;
    bool m_bEngineEnabled = true;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void OnSize(int cx, int cy);

private:
    void CreateGrid();
    void ColourRows();
    bool TcpIp() const;
    void StartLink(CoordinationLink& link, quint16 port, QString& stateText);
    QLabel* AddStatic(int id, const QString& text);

    void OnConnectionRequestReloadLink(int requestId);
    void OnDataArrivalReloadLink(qint64 bytesTotal);
    void OnConnectReloadLink();
    void OnErrorReloadLink(int number);
    void OnCloseReloadLink();
    void OnConnectionRequestLineLink(int requestId);
    void OnDataArrivalLineLink(qint64 bytesTotal);
    void OnConnectLineLink();
    void OnErrorLineLink(int number);
    void OnCloseLineLink();
    void OnReloadPending();
    void OnListenFailed(quint16 port, const QString& description);
    void OnListenRestored(quint16 port);
    // Writes one problem of the links to standard error and the log; its formatted text.
    QString Report(unsigned msgId, int number, const QString& text);
    // The status bar's message pane: the channel's problem and the links' problems, each
    // failed port named.
    void ShowProblems();

    CAgendaDoc* m_pDocument;
    LinkPorts m_ports;
    CGridCtrl* m_Grid = nullptr;
    CoordinationLink m_ReloadLink;
    CoordinationLink m_LineLink;
    QLabel* m_status;
    QLabel* m_step;
    QLabel* m_itemStatus;
    QLabel* m_reloadState;
    QLabel* m_lineState;
    QLabel* m_toggle;
    QLabel* m_itemStart;
    std::unique_ptr<SchedulerEngine> m_engine;
    QTimer m_reloadPending;
    int m_nGridReads = 0;
    struct ListenFailure
    {
        quint16 port = 0;
        QString description;
        QString message;
    };
    // By link: the reload link first.
    QMap<int, ListenFailure> m_listenFailures;
    QString m_restoredMessage;
    QString m_channelMessage;
};

} // namespace scheduler
