/*
 * Points the panes' state either at the members of the main window or, without one, at a private
 * Own with zeroed values. The constructor chooses once, so a pane made before the main window
 * exists keeps its private state.
 */
#include "installations/WindowState.h"

#include "datastore/Orvelix_db.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"

// Holds no settings or log: those two pointers stay null without a main window and need a test
// before use.
struct WindowState::Own
{
    int linkState = 0;
    QString selectedName;
    datastore::Orvelix_db installation;
    int installationCount = 0;
    int idleCountdown = 0;
    int installationPage = 0;
    int installationModified = 0;
    int subsystemModified = 0;
    int subgroupModified = 0;
};

WindowState::WindowState()
{
    COrvelixApp* app = GetApp();
    frame = app ? app->GetMainFrame() : nullptr;
    if (!frame) {
        m_own = std::make_unique<Own>();
        linkState = &m_own->linkState;
        selectedName = &m_own->selectedName;
        installation = &m_own->installation;
        installationCount = &m_own->installationCount;
        idleCountdown = &m_own->idleCountdown;
        installationPage = &m_own->installationPage;
        installationModified = &m_own->installationModified;
        subsystemModified = &m_own->subsystemModified;
        subgroupModified = &m_own->subgroupModified;
        return;
    }
    // Borrowed pointers: the main window owns these values, and several panes may change them.
    linkState = frame->GetLinkState();
    selectedName = frame->GetSelectedInstallationName();
    installation = frame->GetInstallation();
    installationCount = frame->GetInstallationCount();
    settings = frame->GetSetup();
    idleCountdown = frame->GetIdleCountdown();
    installationPage = frame->GetInstallationPage();
    installationModified = frame->GetInstallationModified();
    subsystemModified = frame->GetSubsystemModified();
    subgroupModified = frame->GetSubgroupModified();
    log = frame->GetLogfile();
}

// Defined here because unique_ptr needs the complete Own to delete it.
WindowState::~WindowState() = default;

void WindowState::RestartIdleCountdown() const
{
    // Without settings there is no configured time to restart from.
    if (settings)
        settings->RestartIdleCountdown(idleCountdown);
}
