/*
 * Turns menu and toolbar commands into actions for one document: opening screens, running the
 * connect, key and switch-over dialogs, and passing work to the views as hints. Most state lives
 * in the main frame; the constructor fetches pointers to it, and RegisterCommands then binds the
 * command ids to handlers that read and write through them. Whether a command is enabled is worked
 * out from a fresh commandState snapshot at each update. Connecting is the longest path: it runs
 * the dialog, may open the configuration fetch, raises the link state to 2, informs the views and
 * ends with the key dialog.
 */
#include "shell/database.h"

#include "link/Invoer_sleutel.h"
#include "link/Maak_verbinding.h"
#include "link/OmschakToSeralo.h"
#include "link/ModelFamily.h"
#include "link/TheLinks.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/CStatusBar.h"
#include "platform/CToolBar.h"
#include "platform/Clock.h"
#include "platform/InstanceChannel.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Update_param.h"
#include "link/FirmwareVersion.h"

using namespace platform;

// Written by OnKeyboardDisplay just before it opens a panel screen, so code that runs during the
// opening can already read the form id for the connected model.
int thePanelFormId = 0;

namespace {
constexpr unsigned kConnect = 32782;
constexpr unsigned kKeyLevel = 32800;
// OnConnect sends this id as a command, while RegisterCommands binds the same number as a literal,
// so the two must stay equal.
constexpr unsigned kCurrentAlarms = 32793;
constexpr unsigned kSeralo = 32805;
constexpr unsigned kDisconnect = 32783;
constexpr unsigned kFetchConfig = 32791;
constexpr unsigned kKeyboardDisplay = 32776;
constexpr unsigned kTerminal = 32828;
// Second id for the terminal command. OnConnect places it on the toolbar button, and
// RegisterCommands gives it the same handler and rule as kTerminal.
constexpr unsigned kTerminalButton = 63580;
constexpr unsigned kSave = 32884;
constexpr unsigned kScheduler = 32887;
constexpr unsigned kLogfile = 32788;
constexpr unsigned kSetup = 32786;
constexpr unsigned kAdd = 32797;
constexpr unsigned kDelete = 32798;

constexpr unsigned kSelectFirst = 63105;
constexpr unsigned kLineFormat = 63437;
constexpr unsigned kParityNone = 61446;
constexpr unsigned kParityEven = 61447;
constexpr unsigned kSchedulerTitle = 63583;
constexpr unsigned kSchedulerNotRunning = 63584;

constexpr int kTerminalButton15 = 15;
// OnKeyboardDisplay checks this before opening: with three panels open a fourth is allowed, with
// four the command does nothing.
constexpr int kMaxPanels = 4;
// Applies to each counter separately, so two subgroup monitors, two schemas and two overviews can
// be open together.
constexpr int kMaxMonitors = 2;
} // namespace

database::database()
{
    if (COrvelixApp* app = GetApp())
        m_pFrame = app->GetMainFrame();
    if (m_pFrame) {
        // These are pointers into state held by the frame, not copies: a write through one of them
        // is seen by commandState, which reads the same getters.
        m_pSetup = m_pFrame->GetSetup();
        m_pLinkState = m_pFrame->GetLinkState();
        m_pSessionActive = m_pFrame->GetSessionActive();
        m_pOutdatedConfig = m_pFrame->GetOutdatedConfig();
        m_pSeraloMode = m_pFrame->GetSeraloMode();
        m_pIdleCountdown = m_pFrame->GetIdleCountdown();
        m_pFetchConfigOpen = m_pFrame->GetFetchConfigOpen();
        m_pCurrentAlarmsOpen = m_pFrame->GetCurrentAlarmsOpen();
        m_pAlarmReceptionOpen = m_pFrame->GetAlarmReceptionOpen();
        m_pInstallationTreeOpen = m_pFrame->GetInstallationTreeOpen();
        m_pSubgroupMonitorCount = m_pFrame->GetSubgroupMonitorCount();
        m_pFreeFunctionMonitorCount = m_pFrame->GetFreeFunctionMonitorCount();
        m_pPanelCount = m_pFrame->GetPanelCount();
        m_pSchemaCount = m_pFrame->GetSchemaCount();
        m_pInstallationModified = m_pFrame->GetInstallationModified();
        m_pSubsystemModified = m_pFrame->GetSubsystemModified();
        m_pSubgroupModified = m_pFrame->GetSubgroupModified();
        m_pSelectedInstallationName = m_pFrame->GetSelectedInstallationName();
        m_pInstallation = m_pFrame->GetInstallation();
        // A document made during a session does not report an end that came before it.
        m_LastSessionActive = *m_pSessionActive;
    }
    // Must come after the frame pointer is set, because without a frame RegisterCommands binds
    // nothing.
    RegisterCommands();
}

database::~database() = default;

bool database::OnNewDocument()
{
    // When the base class refuses the new document, the tree flag stays as it was.
    if (!CDocument::OnNewDocument())
        return false;
    if (m_pInstallationTreeOpen)
        *m_pInstallationTreeOpen = 1;
    return true;
}

datastore::Connection* database::OpenDatabase()
{
    // An open connection is reused, so callers can ask for it as often as they like and get the
    // same object.
    if (m_Connection.isOpen())
        return &m_Connection;
    if (!datastore::OpenDatabase(m_Connection)) {
        MessageBox(m_Connection.errorText(), MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    // The flag is set only after a successful open, so a failed attempt does not use up the one
    // chance to start alarm reception. It is set before the screen is tried, so a screen that
    // fails to open is not tried again by this document.
    if (!m_ConnectionTried) {
        m_ConnectionTried = true;
        COrvelixApp* app = GetApp();
        if (m_pSetup && m_pSetup->m_AlarmReception && m_pAlarmReceptionOpen && !*m_pAlarmReceptionOpen && app
            && OpenScreen(app->m_pAlarmReceptionTemplate))
            *m_pAlarmReceptionOpen = 1;
    }
    return &m_Connection;
}

CommandState database::commandState() const
{
    // Without a frame the caller gets the default values of CommandState. Otherwise the values are
    // copied at this moment, so a snapshot must not be kept across a command that changes them.
    CommandState s;
    if (!m_pFrame)
        return s;
    CMainFrame& f = *m_pFrame;
    s.linkState = *f.GetLinkState();
    s.seraloMode = *f.GetSeraloMode();
    s.currentAlarmsOpen = *f.GetCurrentAlarmsOpen();
    s.alarmHistoryOpen = *f.GetAlarmHistoryOpen();
    s.fetchConfigOpen = *f.GetFetchConfigOpen();
    s.installationTreeOpen = *f.GetInstallationTreeOpen();
    s.seraloTableOpen = *f.GetSeraloTableOpen();
    s.shadowFetchOpen = *f.GetShadowFetchOpen();
    s.shadowWriteOpen = *f.GetShadowWriteOpen();
    s.terminalOpen = *f.GetTerminalOpen();
    s.trendFetchOpen = *f.GetTrendFetchOpen();
    s.trendExportOpen = *f.GetTrendExportOpen();
    s.subgroupMonitorCount = *f.GetSubgroupMonitorCount();
    s.freeFunctionMonitorCount = *f.GetFreeFunctionMonitorCount();
    s.panelCount = *f.GetPanelCount();
    s.schemaCount = *f.GetSchemaCount();
    s.installationCount = *f.GetInstallationCount();
    s.installationModified = *f.GetInstallationModified();
    s.subsystemModified = *f.GetSubsystemModified();
    s.subgroupModified = *f.GetSubgroupModified();
    s.installationPage = *f.GetInstallationPage();
    s.agendaOpen = *f.GetAgendaOpen();
    s.model = f.GetInstallation()->m_Brix_type;
    s.firmware = f.GetInstallation()->m_Versie;
    s.dialerType = f.GetInstallation()->m_TypeModemKiezer;
    return s;
}

bool database::OpenScreen(CMultiDocTemplate* docTemplate)
{
    // A missing template counts as a failed open. Callers rely on the result to set a flag or
    // raise a counter only when a document really came up.
    return docTemplate && docTemplate->OpenDocumentFile() != nullptr;
}

void database::RestartIdleCountdown()
{
    if (m_pSetup)
        m_pSetup->RestartIdleCountdown(m_pIdleCountdown);
}

void database::SendHint(long hint, const QString& a, int flag)
{
    // The parameter block lives on the stack, so a view must copy what it needs and not keep the
    // pointer after UpdateAllViews returns.
    Update_param param;
    param.a = a;
    param.flag = flag;
    UpdateAllViews(nullptr, hint, &param);
}

void database::RegisterCommands()
{
    COrvelixApp* app = GetApp();
    // A command whose screen is not built yet stays disabled.
    auto rule = [this](unsigned id, CMultiDocTemplate* const* screen = nullptr) {
        // The rule keeps the address of the template pointer and looks at it on each update, so a
        // template that is filled in after registration still enables its command.
        OnUpdateCommand(id, [this, id, screen](CCmdUI& ui) {
            ui.Enable(CommandRules::enabled(id, commandState()) && (!screen || *screen));
        });
    };
    // Binds a command that only opens a screen, together with its rule. The flag and the counter
    // are optional; both point into the frame's state and are touched only after a successful
    // open.
    auto opens = [this, rule](unsigned id, CMultiDocTemplate* const* screen, int* flag = nullptr,
                              int* count = nullptr, int limit = 0) {
        OnCommand(id, [this, screen, flag, count, limit] {
            // The limit is tested again at the moment of execution, not just in the enable rule.
            // With a limit of 2 and a count of 1 the screen opens and the count becomes 2; the
            // next call returns here.
            if (count && *count >= limit)
                return;
            if (!OpenScreen(*screen))
                return;
            if (flag)
                *flag = 1;
            if (count)
                ++*count;
        });
        rule(id, screen);
    };
    // Past this point the handlers may use the app and the frame without checking them, since none
    // is bound when either is missing.
    if (!app || !m_pFrame)
        return;
    CMainFrame& f = *m_pFrame;

    OnUpdateCommand(platform::CWinApp::ID_FILE_NEW,
                    [this](CCmdUI& ui) { ui.Enable(CommandRules::enabled(CWinApp::ID_FILE_NEW, commandState())); });

    OnCommand(kConnect, [this] { OnConnect(); });
    rule(kConnect);
    OnCommand(kKeyLevel, [this] { OnKeyLevel(); });
    rule(kKeyLevel);
    // The switch-over leads to the Seralo table; without that screen it stays disabled.
    OnCommand(kSeralo, [this] { OnSeralo(); });
    rule(kSeralo, &app->m_pSeraloTableTemplate);
    // Disconnect has its own update handler because that handler also watches for the end of a
    // session.
    OnCommand(kDisconnect, [this] { OnDisconnect(); });
    OnUpdateCommand(kDisconnect, [this](CCmdUI& ui) { OnUpdateDisconnect(ui); });

    OnCommand(kFetchConfig, [this] { OnFetchConfig(); });
    // The template depends on the model at the time of the update, so the fixed-screen rule does
    // not fit. The choice must match the one in OnFetchConfig, or the command could be enabled for
    // a screen that is not there.
    OnUpdateCommand(kFetchConfig, [this, app](CCmdUI& ui) {
        const bool large = CommandRules::isLargeOrQM5(m_pInstallation->m_Brix_type);
        CMultiDocTemplate* screen = large ? app->m_pFetchConfigTemplate : app->m_pFetchConfigQM7ATemplate;
        ui.Enable(CommandRules::enabled(kFetchConfig, commandState()) && screen);
    });

    OnCommand(kKeyboardDisplay, [this] { OnKeyboardDisplay(); });
    // Keep this choice of template in step with OnKeyboardDisplay, which makes it again when the
    // command runs.
    OnUpdateCommand(kKeyboardDisplay, [this, app](CCmdUI& ui) {
        const bool large = CommandRules::isLargeOrQM5(m_pInstallation->m_Brix_type);
        CMultiDocTemplate* screen = large ? app->m_pPanelQM8ATemplate : app->m_pPanelQM7BTemplate;
        ui.Enable(CommandRules::enabled(kKeyboardDisplay, commandState()) && screen);
    });

    // OnTerminal picks one of three templates by link state, model and firmware, so the command is
    // enabled only when all three exist.
    for (unsigned id : {kTerminal, kTerminalButton}) {
        OnCommand(id, [this] { OnTerminal(); });
        OnUpdateCommand(id, [this, app, id](CCmdUI& ui) {
            ui.Enable(CommandRules::enabled(id, commandState()) && app->m_pTerminalTemplate
                      && app->m_pTerminalSharedDocTemplate && app->m_pTerminalOwnDocTemplate);
        });
    }

    OnCommand(kSave, [this] { OnSave(); });
    rule(kSave);
    OnCommand(kScheduler, [this] { OnScheduler(); });
    OnCommand(kLogfile, [this] { OnLogfile(); });
    OnCommand(kSetup, [this] { OnSetup(); });
    // The document does not add or delete anything itself; the views that know these hints do the
    // work.
    OnCommand(kAdd, [this] { SendHint(Hint::AddInstallation); });
    OnCommand(kDelete, [this] { SendHint(Hint::DeleteInstallation); });

    opens(32793, &app->m_pCurrentAlarmsTemplate, f.GetCurrentAlarmsOpen());
    // No flag is passed here, so opening this screen leaves the frame's open flag for it untouched
    // by this handler.
    opens(32802, &app->m_pAlarmHistoryTemplate);
    opens(32808, &app->m_pShadowFetchTemplate);
    opens(32819, &app->m_pShadowWriteTemplate);
    opens(32810, &app->m_pSubgroupMonitorTemplate, nullptr, f.GetSubgroupMonitorCount(), kMaxMonitors);
    opens(32817, &app->m_pSchemaTemplate, nullptr, f.GetSchemaCount(), kMaxMonitors);
    opens(32871, &app->m_pTrendFetchTemplate);
    opens(32873, &app->m_pTrendExportTemplate);
    opens(32877, &app->m_pOverviewTemplate, nullptr, f.GetFreeFunctionMonitorCount(), kMaxMonitors);
    opens(32886, &app->m_pAgendaTemplate);
}

QString database::LinePaneText(const datastore::Orvelix_db& installation, const QString& modemPort,
                               const QString& directPort)
{
    // Kind 2 has no serial line to describe, so the port and line settings are skipped. Kind 1
    // uses the modem port, and other kinds use the direct port unless the initialisation string
    // names a COM port.
    if (installation.m_SoortVerbinding == 2)
        return QStringLiteral(" Internetverbinding");
    QString port = directPort;
    if (installation.m_SoortVerbinding == 1) {
        port = modemPort;
    } else if (installation.m_Initialisatiestring.startsWith(QLatin1String("COM"))) {
        // Takes at most three characters after "COM": "COM12" gives 12 and the port COM12. If they
        // do not form a number, as in "COM7 x", toInt gives 0, the range test fails and the direct
        // port stays.
        const int number = installation.m_Initialisatiestring.mid(3, 3).toInt();
        if (number >= 1 && number <= 999)
            port = QStringLiteral("COM%1").arg(number);
    }
    // Odd is what remains when the stored parity equals neither text from the string table, so an
    // unknown value is also shown as O.
    QChar parity = QLatin1Char('O');
    if (installation.m_Pariteit == LoadString(kParityNone))
        parity = QLatin1Char('N');
    else if (installation.m_Pariteit == LoadString(kParityEven))
        parity = QLatin1Char('E');
    return FormatString(kLineFormat, {port, installation.m_Baudrate, installation.m_Lengtebits, parity,
                                      installation.m_Stopbits});
}

void database::OnConnect()
{
    if (m_pSelectedInstallationName->isEmpty()) {
        MessageBox(LoadString(kSelectFirst), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Goes out before the dialog starts, so the views hear of it even when the operator then
    // cancels.
    SendHint(Hint::AboutToConnect, *m_pSelectedInstallationName);

    Maak_verbinding dialog(m_pFrame->LinkMembers(), theLink, theAlarmLink, m_pFrame);
    // On cancel the link state returns to 0 and the installation name is emptied, so no
    // installation counts as connected.
    if (dialog.DoModal() != IDOK) {
        *m_pLinkState = 0;
        m_pInstallation->m_Naam.clear();
        return;
    }
    *m_pSessionActive = 1;
    // Recorded here as well, so that OnUpdateDisconnect notices a session that ends before its
    // next update has run.
    m_LastSessionActive = 1;
    *m_pOutdatedConfig = *m_pLinkState == 1 ? 1 : 0;

    // Has to be worked out while the link state still holds the dialog's result. A result of 1
    // marks the configuration as outdated and asks for a fetch; shortly after, the state becomes 2
    // whatever the result was.
    const bool fetchNeeded = *m_pLinkState == 1
                             || FirmwareVersion::from(m_pInstallation->m_Versie, QStringLiteral("4.50"))
                             || IsQM5Installation(m_pInstallation);
    if (fetchNeeded && *m_pSeraloMode == 0)
        OnFetchConfig();
    *m_pLinkState = 2;
    // Sent after the link state has become 2, so views that read the state while handling the hint
    // see the finished connection.
    SendHint(Hint::InstallationSelected, m_pInstallation->m_Naam);

    COrvelixApp* app = GetApp();
    if (m_pSetup->m_AutoDisconnect)
        OpenScreen(app->m_pIdleCountdownTemplate);

    CStatusBar* panes = m_pFrame->GetStatusBar();
    panes->SetPaneText(1, m_pInstallation->m_Naam);
    panes->SetPaneText(2, LinePaneText(*m_pInstallation, m_pSetup->m_ModemPort, m_pSetup->m_DirectPort));

    // Goes through the command instead of opening the screen directly, so the handler bound in
    // RegisterCommands also sets the open flag.
    if (*m_pFrame->GetAlarmOnConnect() && *m_pSeraloMode == 0)
        OnCmdMsg(kCurrentAlarms);

    m_pFrame->commandAction(kTerminal)->setText(QStringLiteral("Terminal"));
    m_pFrame->GetToolBar()->SetButtonInfo(kTerminalButton15, kTerminalButton, m_pFrame->terminalButtonImage());

    Clock::pause(200);
    OnKeyLevel();
}

void database::OnKeyLevel()
{
    Invoer_sleutel dialog(m_pFrame->LinkMembers(), theLink, m_pFrame);
    dialog.DoModal();
}

void database::OnSeralo()
{
    RestartIdleCountdown();
    OmschakToSeralo dialog(m_pFrame->LinkMembers(), theLink, m_pFrame);
    // The table opens only after the dialog reports success; a cancelled switch-over leaves the
    // screens as they are.
    if (dialog.DoModal() == IDOK)
        OpenScreen(GetApp()->m_pSeraloTableTemplate);
}

void database::OnDisconnect()
{
    *m_pLinkState = 0;
    // The link state is already 0 while this screen opens, and is set to 0 once more afterwards,
    // so it ends at 0 whatever the opening did to it.
    OpenScreen(GetApp()->m_pDisconnectTemplate);
    *m_pLinkState = 0;
}

void database::OnUpdateDisconnect(CCmdUI& ui)
{
    ui.Enable(CommandRules::enabled(kDisconnect, commandState()) && GetApp()->m_pDisconnectTemplate);
    // Detects the step from active to ended. With 1 remembered and 0 now, the hint goes out once,
    // and only if the selected installation is the one that was connected.
    if (m_LastSessionActive == 1 && *m_pSessionActive == 0
        && *m_pSelectedInstallationName == m_pInstallation->m_Naam)
        SendHint(Hint::SessionEnded, m_pInstallation->m_Naam);
    // Must follow the test above. It also uses up the step when the names differ, so selecting the
    // installation later does not send a late hint.
    m_LastSessionActive = *m_pSessionActive;
}

void database::OnFetchConfig()
{
    COrvelixApp* app = GetApp();
    const bool large = CommandRules::isLargeOrQM5(m_pInstallation->m_Brix_type);
    if (OpenScreen(large ? app->m_pFetchConfigTemplate : app->m_pFetchConfigQM7ATemplate))
        *m_pFetchConfigOpen = 1;
}

void database::OnKeyboardDisplay()
{
    if (*m_pPanelCount >= kMaxPanels)
        return;
    COrvelixApp* app = GetApp();
    const QString model = m_pInstallation->m_Brix_type;
    CMultiDocTemplate* screen = nullptr;
    if (CommandRules::isLargeOrQM5(model)) {
        // The form id is set before the screen opens. Within this group QM8A and QM8C share 272,
        // QM9A gets 226 and the remaining models get 227.
        if (model == QLatin1String("QM8A") || model == QLatin1String("QM8C"))
            thePanelFormId = 272;
        else if (model == QLatin1String("QM9A"))
            thePanelFormId = 226;
        else
            thePanelFormId = 227;
        screen = app->m_pPanelQM8ATemplate;
    } else {
        thePanelFormId = model == QLatin1String("QM7B") ? 273 : 274;
        screen = app->m_pPanelQM7BTemplate;
    }
    if (OpenScreen(screen))
        ++*m_pPanelCount;
}

void database::OnTerminal()
{
    COrvelixApp* app = GetApp();
    // One snapshot serves the whole choice. The order matters: the shared document needs a link, a
    // large or QM5 model and suitable firmware; other linked cases get their own document, and
    // without a link the plain terminal opens.
    const CommandState s = commandState();
    if (s.linkState != 0 && CommandRules::isLargeOrQM5(s.model)
        && FirmwareVersion::from(s.firmware, QStringLiteral("2.00")))
        OpenScreen(app->m_pTerminalSharedDocTemplate);
    else if (s.linkState != 0)
        OpenScreen(app->m_pTerminalOwnDocTemplate);
    else
        OpenScreen(app->m_pTerminalTemplate);
}

void database::OnSave()
{
    Update_param param;
    param.a = *m_pSelectedInstallationName;
    param.flag = 1;
    // The three tests are independent, so one command can save at all three levels, from
    // installation down to subgroup. The modified flags are only read here, not cleared.
    if (*m_pInstallationModified == 1)
        UpdateAllViews(nullptr, Hint::SaveInstallation, &param);
    if (*m_pSubsystemModified == 1)
        UpdateAllViews(nullptr, Hint::SaveSubsystem, &param);
    if (*m_pSubgroupModified == 1)
        UpdateAllViews(nullptr, Hint::SaveSubgroup, &param);
}

void database::OnScheduler()
{
    // A false answer is taken to mean that the scheduler program is not running, and the operator
    // is told so.
    if (!InstanceChannel::askToFront(LoadString(kSchedulerTitle)))
        MessageBox(LoadString(kSchedulerNotRunning), MB_OK);
}

void database::OnLogfile()
{
    // The countdown restarts before and after the dialog, because exec blocks until it closes and
    // the time spent reading would otherwise count as idle time.
    RestartIdleCountdown();
    m_pFrame->GetLogfile()->exec();
    RestartIdleCountdown();
}

void database::OnSetup()
{
    RestartIdleCountdown();
    m_pSetup->exec();
    RestartIdleCountdown();
}
