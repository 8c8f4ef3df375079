/*
 * Sets up the main window's bars and one-second timer, lends out the state the window holds, and
 * settles what must happen before it closes. The constructor links the settings and the log to
 * members they share and registers the command handlers; LoadFrame then has to succeed before the
 * window is shown. The clock pane is not written directly: its handler works the text out from the
 * link state and start time when asked.
 */
#include "shell/CMainFrame.h"

#include "platform/CStatusBar.h"
#include "platform/CToolBar.h"
#include "platform/Clock.h"
#include "platform/DesktopOpen.h"
#include "platform/EndRequest.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/COrvelixApp.h"
#include "shell/MainMenu.h"
#include "shell/OperatorLine.h"
#include "shell/ToolBarImages.h"

#include <QFileInfo>
#include <QResizeEvent>
#include <QUrl>
#include <QWhatsThis>

using namespace platform;

namespace {
constexpr unsigned kHelpFinder = 57667;
constexpr unsigned kHelpUsing = 57671;
constexpr unsigned kHelpContents = 57670;
constexpr unsigned kContextHelp = 57669;
// The last id is the same number as kClockPaneId. The two must stay equal, or the update handler
// registered in the constructor no longer reaches this pane.
constexpr unsigned kStatusIndicators[] = {63432, 63430, 63052};
constexpr unsigned kTerminalBitmap = 1320;
constexpr unsigned kBrowserFailed = 64603;
} // namespace

const QList<unsigned>& CMainFrame::ToolBarButtons()
{
    static const QList<unsigned> buttons = {32869, 0,     32797, 32884, 32798, 32864, 32863, 0,     32782,
                                            32783, 0,     32800, 32791, 0,     32776, 32828, 32805, 32810,
                                            32877, 32817, 0,     32793, 32802, 32808, 32819, 32871, 32873,
                                            0,     32886, 32887, 0,     32786, 32788, 0,     57664};
    return buttons;
}

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("CMainFrame"));
    m_Setup.SetMainFrameState(&m_LinkState, &m_AgendaOpen);
    m_Logfile.SetMainFrameState(&m_Setup, &m_IdleCountdown);
    OnUpdateCommand(kClockPaneId, [this](CCmdUI& ui) { ConnectionTimePane(ui); });
    OnCommand(kHelpFinder, [this] { OnHelpFinder(); });
    // Shares the handler of kHelpFinder, and OnHelp opens the same file, so three commands lead to
    // one place.
    OnCommand(kHelpUsing, [this] { OnHelpFinder(); });
    OnCommand(kHelpContents, [this] { OnHelp(); });
    OnCommand(kContextHelp, [this] { OnContextHelp(); });
}

CMainFrame::~CMainFrame()
{
    // The windows go while the settings and the log they point into still stand.
    CloseChildWindows();
}

bool CMainFrame::LoadFrame()
{
    setWindowTitle(QStringLiteral("Ovelt"));
    BuildMenu();

    m_ToolBar = addCommandToolBar(QStringLiteral("toolbar129"), ToolBarButtons());
    if (!m_ToolBar)
        return false;
    for (unsigned id : ToolBarButtons()) {
        if (id != 0)
            commandAction(id)->setIcon(ToolBarImages::image(id));
    }
    m_ToolBar->setMovable(true);
    setDockOptions(dockOptions() | QMainWindow::AllowNestedDocks);

    GetStatusBar()->SetIndicators({std::begin(kStatusIndicators), std::end(kStatusIndicators)});
    GetStatusBar()->SetPaneText(0, LoadString(57345));

    // This picture belongs to no button in the list above; its index is kept so that
    // terminalButtonImage can fetch it later.
    m_TerminalImage = m_ToolBar->AddImage(ToolBarImages::image(kTerminalBitmap));

    m_TimerId = SetTimer(kTimerId, 1000);
    // The first tick is a second away, so one pass runs now to fill the panes at once.
    RunUpdatePass();
    // A zero id means no timer, and InitInstance then gives up before the window is shown.
    return m_TimerId != 0;
}

void CMainFrame::BuildMenu()
{
    MainMenu::build(*this);
}

// Hands out addresses and two callbacks bound to this window, not copies: a write through them
// changes the window's own state, and the result must not be used after the window is gone.
MainFrameMembers CMainFrame::LinkMembers()
{
    MainFrameMembers m;
    m.settings.modemPort = &m_Setup.m_ModemPort;
    m.settings.directPort = &m_Setup.m_DirectPort;
    m.settings.timeOut = &m_Setup.m_TimeOut;
    m.settings.retries = &m_Setup.m_Retries;
    m.settings.autoDisconnectMinutes = &m_Setup.m_AutoDisconnectMinutes;
    m.settings.maxClockDeviation = &m_Setup.m_MaxClockDeviation;
    m.settings.clockCheck = &m_Setup.m_ClockCheck;
    m.settings.alarmCheck = &m_Setup.m_AlarmCheck;
    m.writeLog = [this](int num1, int num2, const QString& text1, const QString& text2, QString* out,
                        const QString& user, unsigned msgId) {
        return m_Logfile.WriteLog(num1, num2, text1, text2, out, user, msgId);
    };
    m.linkState = &m_LinkState;
    m.alarmOnConnect = &m_AlarmOnConnect;
    m.selectedInstallationName = &m_SelectedInstallationName;
    m.installation = &m_Installation;
    m.seraloMode = &m_SeraloMode;
    m.lineOwner = &m_LineOwner;
    m.linkStartTime = &m_LinkStartTime;
    // The index must lie from 0 to kSubsystemCount - 1, that is 95, as it goes straight into the
    // array.
    m.subsystemConfig = [this](int index) { return GetSubsystemConfig(index); };
    m.idleCountdown = &m_IdleCountdown;
    return m;
}

QIcon CMainFrame::terminalButtonImage() const
{
    return m_ToolBar ? m_ToolBar->image(m_TerminalImage) : QIcon();
}

void CMainFrame::OnTimer(unsigned id)
{
    // The first tick re-arms the timer once; every tick then runs the update pass, which
    // refreshes the clock pane and lets the disconnect command notice a session end.
    if (id == kTimerId && !m_FirstTickDone) {
        KillTimer(kTimerId);
        m_FirstTickDone = 1;
        SetTimer(kTimerId, 1000);
    }
}

// State 0 gives an empty text. Otherwise 754 seconds give " 12:34" with a leading blank, 3600 give
// "01:00:00" and 90061 give "25:01:01".
QString CMainFrame::ConnectionTimeText(int linkState, const QDateTime& start, const QDateTime& now)
{
    if (linkState == 0)
        return QString();
    // A start later than now, as after the clock is set back, counts as zero seconds instead of
    // giving negative figures.
    const qint64 span = std::max<qint64>(0, start.secsTo(now));
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (span < 3600)
        return QLatin1Char(' ') + two(span / 60) + QLatin1Char(':') + two(span % 60);
    // Total hours, so a session of more than a day does not start again at 00.
    return two(span / 3600) + QLatin1Char(':') + two(span / 60 % 60) + QLatin1Char(':') + two(span % 60);
}

void CMainFrame::ConnectionTimePane(CCmdUI& ui)
{
    ui.SetText(ConnectionTimeText(m_LinkState, m_LinkStartTime, Clock::now()));
}

void CMainFrame::EndWithoutQuestions()
{
    // Set before the close is requested, because OnClose reads it to skip its questions. It is not
    // cleared again.
    m_endNow = true;
    platform::EndRequest::closeLater(this);
}

// The question about unsaved data comes first, so a "no" there leaves a live connection untouched.
// The line is hung up only after the second question, and returning false keeps the window open.
bool CMainFrame::OnClose()
{
    // Nobody answers when the desktop ends the program: unsaved installation data is not
    // stored, a live connection is ended.
    if (!m_endNow && m_InstallationModified
        && MessageBox(LoadString(63577), MB_YESNO | MB_ICONQUESTION) == IDNO)
        return false;
    if (m_LinkState != 0) {
        if (!m_endNow && MessageBox(LoadString(63531), MB_YESNO | MB_ICONQUESTION) == IDNO)
            return false;
        OperatorLine::hangUpAndClose();
    }
    QString out;
    // Reached only when no question has stopped the close, so a refused close leaves no such entry
    // in the log.
    m_Logfile.WriteLog(-1, -1, QString(), QString(), &out, QString(), 63532);
    if (auto* app = GetApp())
        app->SaveStdProfileSettings();
    return true;
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    CMDIFrameWnd::resizeEvent(event);
    // The client area: the window below its menu bar, with the tool bar, the windows and the
    // status bar (the layout has placed the bars by now).
    const QWidget* menu = menuWidget();
    // QRect::bottom() is the last row inside the rectangle, hence the 1: a menu 22 high at the top
    // has bottom 21 and takes 22. In a window 800 high that leaves 778, from which CChildFrame
    // takes its 54. A hidden or absent menu takes nothing.
    const int menuHeight = menu && menu->isVisible() ? menu->geometry().bottom() + 1 : 0;
    m_ClientWidth = event->size().width();
    m_ClientHeight = event->size().height() - menuHeight;
}

void CMainFrame::WinHelp(const QString& helpFile)
{
    if (!QFileInfo::exists(helpFile)) {
        MessageBox(COrvelixApp::HelpFileMissingText(helpFile), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The path is made absolute because a file URL built from a relative one would not name a
    // definite file.
    if (!OpenWithDesktop(QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath())))
        MessageBox(FormatString(kBrowserFailed, {helpFile}), MB_OK | MB_ICONEXCLAMATION);
}

void CMainFrame::OnHelpFinder()
{
    if (auto* app = GetApp())
        WinHelp(app->m_pszHelpFilePath);
}

void CMainFrame::OnHelp()
{
    if (auto* app = GetApp())
        WinHelp(app->m_pszHelpFilePath);
}

void CMainFrame::OnContextHelp()
{
    QWhatsThis::enterWhatsThisMode();
}
