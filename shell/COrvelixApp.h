#pragma once

#include "platform/CWinApp.h"

#include <QString>
#include <memory>

namespace platform {
class CMultiDocTemplate;
class EndRequest;
}
class CMainFrame;

// The application object of Ovelt: start-up, the document templates through which every
// screen opens, and the way to the main window.
class COrvelixApp : public platform::CWinApp
{
public:
    static constexpr unsigned ID_APP_ABOUT = 57664;

    COrvelixApp();
    ~COrvelixApp() override;

    bool InitInstance() override;
    void ExitInstance();

    // Null until the main window is shown.
    CMainFrame* GetMainFrame() const;

    void OnAppAbout();

    // The help path with ".hlp" (in any case) at its end ends in ".html" instead: the help file
    // is an HTML page beside the program. The rest keeps its case, as file names here do.
    static QString HelpFilePathFor(const QString& path);
    static QString HelpFileMissingText(const QString& path);

    platform::CMultiDocTemplate* m_pInstallationTemplate = nullptr;
    platform::CMultiDocTemplate* m_pSubgroupMonitorTemplate = nullptr;
    platform::CMultiDocTemplate* m_pCurrentAlarmsTemplate = nullptr;
    platform::CMultiDocTemplate* m_pFetchConfigTemplate = nullptr;
    platform::CMultiDocTemplate* m_pFetchConfigQM7ATemplate = nullptr;
    platform::CMultiDocTemplate* m_pPanelQM7BTemplate = nullptr;
    platform::CMultiDocTemplate* m_pPanelQM8ATemplate = nullptr;
    platform::CMultiDocTemplate* m_pDisconnectTemplate = nullptr;
    platform::CMultiDocTemplate* m_pSeraloTableTemplate = nullptr;
    platform::CMultiDocTemplate* m_pShadowFetchTemplate = nullptr;
    platform::CMultiDocTemplate* m_pShadowWriteTemplate = nullptr;
    platform::CMultiDocTemplate* m_pAlarmHistoryTemplate = nullptr;
    platform::CMultiDocTemplate* m_pSchemaTemplate = nullptr;
    platform::CMultiDocTemplate* m_pAlarmReceptionTemplate = nullptr;
    platform::CMultiDocTemplate* m_pIdleCountdownTemplate = nullptr;
    platform::CMultiDocTemplate* m_pTerminalTemplate = nullptr;
    platform::CMultiDocTemplate* m_pTerminalSharedDocTemplate = nullptr;
    platform::CMultiDocTemplate* m_pTerminalOwnDocTemplate = nullptr;
    platform::CMultiDocTemplate* m_pTrendFetchTemplate = nullptr;
    platform::CMultiDocTemplate* m_pTrendExportTemplate = nullptr;
    platform::CMultiDocTemplate* m_pOverviewTemplate = nullptr;
    platform::CMultiDocTemplate* m_pAgendaTemplate = nullptr;
    platform::CMultiDocTemplate* m_pGraphTemplate = nullptr;

private:
    void CreateTemplates();
    void FixHelpPath();

    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<platform::EndRequest> m_endRequest;
};

COrvelixApp* GetApp();
// The running program's main window; null without a program or before the window exists.
CMainFrame* GetMainFrame();
