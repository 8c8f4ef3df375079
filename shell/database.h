#pragma once

#include "datastore/Connection.h"
#include "datastore/InstTree.h"
#include "datastore/Orvelix_db.h"
#include "datastore/subgrp_db.h"
#include "datastore/subsys_db.h"
#include "platform/CDocument.h"
#include "shell/CommandRules.h"

#include <QString>

class CMainFrame;
class setup;
namespace platform {
class CMultiDocTemplate;
class CStatusBar;
class CToolBar;
} // namespace platform

// The resource id of the form the next panel view is built from; set by the keyboard/display
// command just before it opens a panel.
extern int thePanelFormId;

// The installation document: every screen but the terminal's own windows is a view of one,
// and every window has one of its own. It carries the commands of the installation, agenda
// and setup menus with their enable rules, and the table objects of the installation window.
class database : public platform::CDocument
{
    Q_OBJECT

public:
    database();
    ~database() override;

    bool OnNewDocument() override;

    // The document's connection for hand-written checks; null when the data source cannot be
    // opened (the error has been shown). The first opening starts the direct alarm reception
    // when the settings ask for it.
    datastore::Connection* OpenDatabase();

    datastore::subgrp_db m_Subgroups;
    datastore::subsys_db m_Subsystems;
    datastore::Orvelix_db m_Installations;
    datastore::InstTree m_Tree;

    // The state the enable rules read, taken from the main window now.
    CommandState commandState() const;

    // Status pane 2 after a connect: the line of the installation, as " Internetverbinding"
    // or "Ovelt COM2 9600 8N1".
    static QString LinePaneText(const datastore::Orvelix_db& installation, const QString& modemPort,
                                const QString& directPort);

private:
    void RegisterCommands();
    void OpenTemplate(platform::CMultiDocTemplate* docTemplate);
    // Opens a screen when its template exists; true when it did.
    bool OpenScreen(platform::CMultiDocTemplate* docTemplate);
    void RestartIdleCountdown();

    void OnConnect();
    void OnKeyLevel();
    void OnSeralo();
    void OnDisconnect();
    void OnUpdateDisconnect(platform::CCmdUI& ui);
    void OnFetchConfig();
    void OnKeyboardDisplay();
    void OnTerminal();
    void OnSave();
    void OnScheduler();
    void OnLogfile();
    void OnSetup();
    void SendHint(long hint, const QString& a = QString(), int flag = 0);

    datastore::Connection m_Connection;
    bool m_ConnectionTried = false;

    // Main-window members, fetched once.
    CMainFrame* m_pFrame = nullptr;
    setup* m_pSetup = nullptr;
    int* m_pLinkState = nullptr;
    int* m_pSessionActive = nullptr;
    int* m_pOutdatedConfig = nullptr;
    int* m_pSeraloMode = nullptr;
    int* m_pIdleCountdown = nullptr;
    int* m_pFetchConfigOpen = nullptr;
    int* m_pCurrentAlarmsOpen = nullptr;
    int* m_pAlarmReceptionOpen = nullptr;
    int* m_pInstallationTreeOpen = nullptr;
    int* m_pSubgroupMonitorCount = nullptr;
    int* m_pFreeFunctionMonitorCount = nullptr;
    int* m_pPanelCount = nullptr;
    int* m_pSchemaCount = nullptr;
    int* m_pInstallationModified = nullptr;
    int* m_pSubsystemModified = nullptr;
    int* m_pSubgroupModified = nullptr;
    QString* m_pSelectedInstallationName = nullptr;
    datastore::Orvelix_db* m_pInstallation = nullptr;
    int m_LastSessionActive = 0;
};
