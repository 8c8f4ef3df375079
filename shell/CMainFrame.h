#pragma once

#include "alarms/GraphRequest.h"
#include "datastore/Orvelix_db.h"
#include "link/FunctionRecord.h"
#include "link/MainFrameMembers.h"
#include "panels/TerminalSettings.h"
#include "platform/CMDIFrameWnd.h"
#include "shell/Logfile.h"
#include "shell/setup.h"

#include <QDateTime>
#include <QIcon>
#include <QRect>
#include <QString>
#include <array>

namespace platform {
class CStatusBar;
class CToolBar;
} // namespace platform

// The main window of Ovelt and the holder of the program-wide state: settings, log, the
// current installation, the connection state, the idle countdown, the line owner and the
// flags and counts of the open screens. Every accessor returns the member's address; callers
// read and write through it.
class CMainFrame : public platform::CMDIFrameWnd
{
    Q_OBJECT

public:
    static constexpr unsigned kTimerId = 1234;
    static constexpr unsigned kClockPaneId = 63052;
    static constexpr int kSubsystemCount = 96;
    // Tool bar 129, in order; 0 is a separator.
    static const QList<unsigned>& ToolBarButtons();

    CMainFrame();
    ~CMainFrame() override;

    // Builds bars, menu and timer (what creating the window did); false when that fails.
    bool LoadFrame();

    // The text of the clock pane for a connection state, connect time and moment.
    static QString ConnectionTimeText(int linkState, const QDateTime& start, const QDateTime& now);

    QDateTime* GetLinkStartTime() { return &m_LinkStartTime; }
    platform::CStatusBar* GetStatusBar() { return statusPanes(); }
    platform::CToolBar* GetToolBar() { return m_ToolBar; }
    Logfile* GetLogfile() { return &m_Logfile; }
    setup* GetSetup() { return &m_Setup; }
    QString* GetSelectedInstallationName() { return &m_SelectedInstallationName; }
    datastore::Orvelix_db* GetInstallation() { return &m_Installation; }
    QString* GetSubsystemConfig(int index) { return &m_SubsystemConfig[static_cast<std::size_t>(index)]; }
    TerminalSettings* GetTerminalSettings() { return &m_TerminalSettings; }
    int* GetClickedObjectKind() { return &m_ClickedObjectKind; }
    QString* GetClickedObjectText() { return &m_ClickedObjectText; }
    QRect* GetClickedObjectRect() { return &m_ClickedObjectRect; }
    FunctionRecord* GetFunctionRecord() { return &m_FunctionRecord; }
    GraphRequest* GetGraphRequest() { return &m_GraphRequest; }
    int* GetLinkState() { return &m_LinkState; }
    int* GetSeraloMode() { return &m_SeraloMode; }
    int* GetAlarmOnConnect() { return &m_AlarmOnConnect; }
    int* GetCurrentAlarmsOpen() { return &m_CurrentAlarmsOpen; }
    int* GetAlarmHistoryOpen() { return &m_AlarmHistoryOpen; }
    int* GetFetchConfigOpen() { return &m_FetchConfigOpen; }
    int* GetInstallationTreeOpen() { return &m_InstallationTreeOpen; }
    int* GetSeraloTableOpen() { return &m_SeraloTableOpen; }
    int* GetShadowFetchOpen() { return &m_ShadowFetchOpen; }
    int* GetShadowWriteOpen() { return &m_ShadowWriteOpen; }
    int* GetTerminalOpen() { return &m_TerminalOpen; }
    int* GetTrendFetchOpen() { return &m_TrendFetchOpen; }
    int* GetTrendExportOpen() { return &m_TrendExportOpen; }
    int* GetAlarmReceptionOpen() { return &m_AlarmReceptionOpen; }
    int* GetSubgroupMonitorCount() { return &m_SubgroupMonitorCount; }
    int* GetFreeFunctionMonitorCount() { return &m_FreeFunctionMonitorCount; }
    int* GetPanelCount() { return &m_PanelCount; }
    int* GetGraphCount() { return &m_GraphCount; }
    int* GetSessionActive() { return &m_SessionActive; }
    int* GetOutdatedConfig() { return &m_OutdatedConfig; }
    int* GetInstallationCount() { return &m_InstallationCount; }
    int* GetLineOwner() { return &m_LineOwner; }
    int* GetIdleCountdown() { return &m_IdleCountdown; }
    int* GetClientWidth() { return &m_ClientWidth; }
    int* GetClientHeight() { return &m_ClientHeight; }
    int* GetSchemaCount() { return &m_SchemaCount; }
    int* GetInstallationPage() { return &m_InstallationPage; }
    int* GetTerminalLineOpen() { return &m_TerminalLineOpen; }
    int* GetInstallationModified() { return &m_InstallationModified; }
    int* GetSubsystemModified() { return &m_SubsystemModified; }
    int* GetSubgroupModified() { return &m_SubgroupModified; }
    int* GetAgendaOpen() { return &m_AgendaOpen; }

    // The members the connect procedure and the key-level dialogs work on.
    MainFrameMembers LinkMembers();

    // The image the connect command gives the terminal button.
    QIcon terminalButtonImage() const;

    // The desktop ends the program (logout, shutdown, `kill`): the close path without its
    // questions, so a live connection is hung up and closed and the end is logged; open
    // dialogs are closed first.
    void EndWithoutQuestions();

    // Help requests go to the help file, opened with the desktop's viewer.
    void WinHelp(const QString& helpFile);

protected:
    void OnTimer(unsigned id) override;
    bool OnClose() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMenu();
    void ConnectionTimePane(platform::CCmdUI& ui);
    void OnHelpFinder();
    void OnHelp();
    void OnContextHelp();

    QDateTime m_LinkStartTime;
    bool m_endNow = false;
    platform::CToolBar* m_ToolBar = nullptr;
    Logfile m_Logfile;
    setup m_Setup;
    QString m_SelectedInstallationName;
    datastore::Orvelix_db m_Installation;
    std::array<QString, kSubsystemCount> m_SubsystemConfig;
    TerminalSettings m_TerminalSettings;
    int m_ClickedObjectKind = 0;
    QString m_ClickedObjectText;
    QRect m_ClickedObjectRect;
    FunctionRecord m_FunctionRecord;
    GraphRequest m_GraphRequest;
    int m_LinkState = 0;
    int m_SeraloMode = 0;
    int m_AlarmOnConnect = 0;
    int m_CurrentAlarmsOpen = 0;
    int m_AlarmHistoryOpen = 0;
    int m_FetchConfigOpen = 0;
    int m_InstallationTreeOpen = 0;
    int m_SeraloTableOpen = 0;
    int m_ShadowFetchOpen = 0;
    int m_ShadowWriteOpen = 0;
    int m_TerminalOpen = 0;
    int m_TrendFetchOpen = 0;
    int m_TrendExportOpen = 0;
    int m_AlarmReceptionOpen = 0;
    int m_SubgroupMonitorCount = 0;
    int m_FreeFunctionMonitorCount = 0;
    int m_PanelCount = 0;
    int m_GraphCount = 0;
    int m_SessionActive = 0;
    int m_OutdatedConfig = 0;
    int m_InstallationCount = 0;
    int m_LineOwner = 0;
    int m_IdleCountdown = 0;
    int m_ClientWidth = 0;
    int m_ClientHeight = 0;
    int m_SchemaCount = 0;
    int m_InstallationPage = 0;
    int m_TerminalLineOpen = 0;
    int m_InstallationModified = 0;
    int m_SubsystemModified = 0;
    int m_SubgroupModified = 0;
    int m_AgendaOpen = 0;
    int m_FirstTickDone = 0;
    unsigned m_TimerId = 0;
    int m_TerminalImage = -1;
};
