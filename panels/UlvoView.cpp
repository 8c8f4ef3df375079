/*
 * Runs the terminal window's life: choosing a tool bar, loading settings, opening a line, placing
 * the window and polling. The constructor borrows pointers to the main window's data and fixes
 * m_LineMode; OnInitialUpdate then sets title, place and font and starts the timer. Each tick
 * either reads characters from the own line (m_LineMode 0) or checks that the connected link still
 * stands. OnDestroy stops the timer, returns the tool bar, closes an own line and saves the
 * settings. Code that can run while the program ends asks FrameAlive() before it follows the
 * borrowed pointers.
 */
#include "panels/UlvoView.h"

#include "link/FirmwareVersion.h"
#include "link/TheLinks.h"
#include "panels/TerminalSettings.h"
#include "panels/UlvoEdit.h"
#include "panels/UlvoFont.h"
#include "panels/UlvoStp.h"
#include "panels/UlvoToolBarImages.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CStatusBar.h"
#include "platform/CToolBar.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/Win1252.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/ModemCarrierCheck.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QResizeEvent>
#include <QVBoxLayout>

using namespace platform;

namespace {
constexpr unsigned kCaptionOwnLine = 63425;
constexpr unsigned kCaptionTerminal = 63503;
constexpr unsigned kConnectedWith = 63343;
constexpr unsigned kSerialStatus = 63431;
constexpr unsigned kControllerStatus = 63433;
constexpr unsigned kSeraloName = 63344;
constexpr unsigned kCreateFailed = 63424;
constexpr unsigned kTcpOpenFailed = 63743;
constexpr unsigned kCarrierLost = 63358;
constexpr unsigned kCarrierLostText = 63357;
constexpr unsigned kParityNone = 61446;
constexpr unsigned kParityOdd = 61448;
constexpr unsigned kParityEven = 61447;
constexpr unsigned kTerminalButton = 63580;
// In ToolBarButtons() index 15 is the separator after 32860, so moving buttons before it also
// moves the place that LoadMainToolBar fills with the terminal button.
constexpr int kTerminalButtonIndex = 15;
constexpr unsigned kAbout = 57664;
} // namespace

const QList<unsigned>& UlvoView::ToolBarButtons()
{
    static const QList<unsigned> buttons = {
        32833, 0, 32830, 32831, 0, 32834, 32835, 32836, 32838, 32844, 32845, 32846, 32851, 32859, 32860, 0,
        32847, 32848, 32849, 32850, 0, 32840, 32841, 32842, 32843, 32854, 32856, 32857, 32858, 32839, 0, kAbout};
    return buttons;
}

// The version is compared as text, character by character: "1.99" fails, while "2.00" and "2.10"
// pass.
bool UlvoView::HasOwnToolBar(const QString& model, const QString& version)
{
    for (const char* m : {"QM8A", "QM9A", "QM8C", "QM9B"})
        if (model == QLatin1String(m))
            return version >= QLatin1String("2.00");
    return false;
}

bool UlvoView::KeepsMainToolBar(const QString& model)
{
    for (const char* m : {"QM8A", "QM9A", "QM8C", "QM9B", "QM5A", "QM5B"})
        if (model == QLatin1String(m))
            return true;
    return false;
}

// The callback ignores the timer id, so whichever timer fires ends up in OnTimerTick().
UlvoView::UlvoView() : m_Timers([this](unsigned) { OnTimerTick(); })
{
    m_Timers.setParent(this);
    m_Edit = new UlvoEdit(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_Edit);
    setFocusProxy(m_Edit);

    m_pFrame = GetApp() ? GetApp()->GetMainFrame() : nullptr;
    BindCommands();
    // Without a main window the borrowed pointers stay null and no line is opened.
    // OnInitialUpdate() stops at the same test, so the timer is not started either.
    if (!m_pFrame)
        return;
    m_pSetup = m_pFrame->GetSetup();
    m_pLog = m_pFrame->GetLogfile();
    m_pLinkState = m_pFrame->GetLinkState();
    m_pInstallation = m_pFrame->GetInstallation();
    m_pSettings = m_pFrame->GetTerminalSettings();
    m_pMainToolBar = m_pFrame->GetToolBar();
    m_pStatusBar = m_pFrame->GetStatusBar();
    m_pTerminalOpen = m_pFrame->GetTerminalOpen();
    m_pTerminalLineOpen = m_pFrame->GetTerminalLineOpen();
    m_pIdleCountdown = m_pFrame->GetIdleCountdown();
    *m_pTerminalOpen = 1;

    // Only a connected installation of a suitable model gets a second bar. In the other cases the
    // main tool bar is lent to this window, and OnDestroy() has to give it back.
    if (ConnectionState() != 0 && HasOwnToolBar(m_pInstallation->m_Brix_type, m_pInstallation->m_Versie)) {
        m_OwnToolBar = new CToolBar(QStringLiteral("toolbar292"), m_pFrame);
        m_OwnToolBar->setProperty("controlId", kOwnToolBarId);
        m_OwnToolBar->SetButtons(ToolBarButtons());
        UlvoToolBarImages::Apply(*m_pFrame, ToolBarButtons());
        m_pFrame->addToolBarBreak(Qt::TopToolBarArea);
        m_pFrame->addToolBar(Qt::TopToolBarArea, m_OwnToolBar);
        m_OwnToolBar->show();
    } else {
        LoadMainToolBar(ToolBarButtons());
    }
    // The settings must be in before the next lines, which take DetectOnOpen and the line
    // parameters from them.
    LoadSettings();
    // 0 means that a detection is still to be done by the first reading tick, 1 that none is
    // pending. OpenOwnLine() sets -1 when the line fails, which also prevents the detection.
    m_DetectState = m_pSettings->DetectOnOpen == 0 ? 1 : 0;
    // What creating the window did: the line mode is fixed now.
    m_LineMode = ConnectionState();
    RestartIdleCountdown();
    if (m_LineMode == 0)
        OpenOwnLine();
}

UlvoView::~UlvoView()
{
    // The timer callback holds this view's address, so no timer may outlive it.
    m_Timers.KillAll();
}

bool UlvoView::FrameAlive() const
{
    // While the program ends the main window is going and its members with it.
    return m_pFrame && GetApp() && GetApp()->GetMainFrame() == m_pFrame;
}

int UlvoView::ConnectionState() const
{
    return m_pLinkState ? *m_pLinkState : 0;
}

void UlvoView::RestartIdleCountdown()
{
    if (m_pSetup && m_pIdleCountdown)
        m_pSetup->RestartIdleCountdown(m_pIdleCountdown);
}

void UlvoView::Log(unsigned messageId, const QString& text)
{
    if (!m_pLog)
        return;
    QString out;
    m_pLog->WriteLog(-1, -1, text, QString(), &out, QString(), messageId);
}

void UlvoView::LoadSettings()
{
    // After a failed creation the record holds the defaults, so the user gets a message and the
    // window carries on.
    if (UlvoStp::LoadOrCreate(*m_pSettings) == UlvoStp::LoadResult::CreateFailed)
        MessageBox(LoadString(kCreateFailed), MB_OK);
}

void UlvoView::LoadMainToolBar(const QList<unsigned>& buttons)
{
    if (!m_pMainToolBar)
        return;
    m_pMainToolBar->SetButtons(buttons);
    // Called with this window's buttons to borrow the bar and with the main window's own to return
    // it; only the first kind takes its pictures from UlvoToolBarImages.
    if (buttons == ToolBarButtons())
        UlvoToolBarImages::Apply(*m_pFrame, buttons);
    if (ConnectionState() != 0)
        m_pMainToolBar->SetButtonInfo(kTerminalButtonIndex, kTerminalButton, m_pFrame->terminalButtonImage());
    // Remembered so that OnDestroy() returns the bar even when the window closes without a focus
    // change that restored it.
    m_HoldsMainToolBar = buttons == ToolBarButtons();
}

QString UlvoView::SerialStatusText(const QString& port, int baudRate, int dataBits, const QString& parity,
                                   int stopBits)
{
    // Parity is kept as display text and matched against the string table. A text that is neither
    // odd nor even shows as N.
    char letter = 'N';
    if (parity == LoadString(kParityOdd))
        letter = 'O';
    else if (parity == LoadString(kParityEven))
        letter = 'E';
    else if (parity != LoadString(kParityNone))
        letter = 'N';
    return FormatString(kSerialStatus, {port, baudRate, dataBits, QChar::fromLatin1(letter), stopBits});
}

QString UlvoView::TcpStatusText(const QString& address, const QString& port)
{
    return QStringLiteral("IP: %1  Poort: %2").arg(address, port);
}

void UlvoView::ShowLineMessage(const QString& text)
{
    MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void UlvoView::OpenOwnLine()
{
    TerminalSettings& s = *m_pSettings;
    s.SoftwareVersion.clear();
    ShowControllerStatus(s.ControllerType, s.SoftwareVersion);
    m_LineKindText = QString::asprintf("%d", s.UseTcp);
    unsigned error = 0;
    if (s.UseTcp != 0) {
        m_pStatusBar->SetPaneText(2, TcpStatusText(s.IpAddress, s.TcpPort));
        // A TCP connection left from before is closed first; the connect below then sets the error
        // number shown in the message.
        theLink.CloseTcp(&error);
        if (!theLink.ConnectTcp(s.IpAddress, s.TcpPort, &error)) {
            MessageBox(FormatString(kTcpOpenFailed, {s.IpAddress, s.TcpPort, static_cast<long>(error)}),
                       MB_OK | MB_ICONEXCLAMATION);
            m_DetectState = -1;
        } else {
            m_OpenIpAddress = s.IpAddress;
            m_OpenTcpPort = s.TcpPort;
        }
        // Port, framing and time-outs concern the serial line only, so TCP ends here whether the
        // connection succeeded or not.
        return;
    }
    m_pStatusBar->SetPaneText(2, SerialStatusText(s.Port, s.BaudRate, s.DataBits, s.Parity, s.StopBits));
    m_pStatusBar->SetPaneText(1, QString());
    if (!theLink.OpenPort(s.Port, &error)) {
        ShowLineMessage(QStringLiteral("Poort niet te openen"));
        m_DetectState = -1;
    }
    m_OpenPortName = s.Port;
    // A serial line without a time-out would wait for ever for a character that never comes.
    if (s.FirstWait < 1)
        s.FirstWait = 1;
    if (!ApplySerialSettings())
        m_DetectState = -1;
}

// Baud rate and framing, time-outs, DTR and RTS; false when one of the first two failed.
bool UlvoView::ApplySerialSettings()
{
    const TerminalSettings& s = *m_pSettings;
    unsigned error = 0;
    bool good = true;
    // The file may hold negative numbers, and a baud rate of -1 cast to unsigned would become
    // 4294967295. The bounds come before the casts for that reason.
    if (!theLink.SetPortSettings(static_cast<quint32>(qMax(0, s.BaudRate)), s.Parity, s.StopBits,
                                 static_cast<quint8>(qBound(0, s.DataBits, 255)), &error)) {
        ShowLineMessage(QStringLiteral("Setting van poort fout"));
        good = false;
    }
    // FirstWait 3 is passed as 300. The limit of 1000000 keeps the product at 100000000, well
    // within 32 bits.
    if (!theLink.SetPortTimeouts(static_cast<quint32>(qBound(0, s.FirstWait, 1000000)) * 100u, &error)) {
        ShowLineMessage(QStringLiteral("Timeout setting van poort mislukt"));
        good = false;
    }
    // A failure here is reported but does not make the result false, so a pending detection still
    // goes ahead.
    if (!theLink.SetDtrRts(s.Dtr != 0, s.Rts != 0, &error))
        ShowLineMessage(QStringLiteral("Zetten van DTR en/of RTS  mislukt"));
    return good;
}

void UlvoView::SetTitle(const QString& title)
{
    if (GetDocument())
        GetDocument()->SetTitle(title);
    if (CMDIChildWnd* frame = GetParentFrame())
        frame->setWindowTitle(title);
}

void UlvoView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (!m_pFrame)
        return;
    if (m_LineMode != 0) {
        SetTitle(LoadString(kCaptionTerminal) + QStringLiteral(" - ") + LoadString(kConnectedWith)
                 + QLatin1Char(' ') + m_pInstallation->m_Naam);
        m_ModelText = m_pInstallation->m_Brix_type;
    } else {
        m_ModelText.clear();
        SetTitle(LoadString(kCaptionOwnLine));
    }
    // Placed while m_Initialised is still 0, since the resize events this causes would otherwise
    // write half-finished sizes over the stored ones. The event filter for moves follows later for
    // the same reason.
    PlaceWindow();
    m_Initialised = 1;
    if (CMDIChildWnd* frame = GetParentFrame())
        frame->installEventFilter(this);
    ApplyFont();
    RestartIdleCountdown();
    // The first tick comes after 100 ms; from then on each tick sets the next one itself.
    m_TimerId = m_Timers.SetTimer(kTimerId, 100);
}

void UlvoView::PlaceWindow()
{
    CMDIChildWnd* frame = GetParentFrame();
    QWidget* area = frame ? frame->parentWidget() : nullptr;
    if (!area)
        return;
    const TerminalSettings& s = *m_pSettings;
    // The layout has to be settled first, or the difference between frame and view below would not
    // be the real border.
    if (frame->layout())
        frame->layout()->activate();
    // The frame's border and caption around the view's client area.
    const QSize border = frame->size() - size();
    const QSize room = area->size();
    // "Ulvo.stp" may hold any numbers: the window is kept whole inside the main window.
    const QSize least = frame->minimumSizeHint();
    const auto fit = [](int stored, int border, int least, int room) {
        // The stored size is the view's, so the border is added. With a border of 10 and room for
        // 800, a stored 610 gives 620, while 5000 is cut to 800, becomes 810 and ends at 800.
        // Cutting before adding avoids overflow, and qMax keeps the upper bound from falling below
        // the lower one.
        return qBound(least, qMin(stored, room) + border, qMax(least, room));
    };
    const int width = fit(s.WindowWidth, border.width(), least.width(), room.width());
    const int height = fit(s.WindowHeight, border.height(), least.height(), room.height());
    // With a width of 620 in a room of 800, x ends between 0 and 180. A window wider than the room
    // starts at 0.
    const int x = qBound(0, s.WindowX, qMax(0, room.width() - width));
    const int y = qBound(0, s.WindowY, qMax(0, room.height() - height));
    frame->setGeometry(x, y, width, height);
}

void UlvoView::StoreWindowPlace()
{
    CMDIChildWnd* frame = GetParentFrame();
    // A minimized frame has no useful place or size, so the last normal one is kept.
    if (!m_Initialised || !frame || frame->isMinimized() || !m_pSettings)
        return;
    m_pSettings->WindowX = frame->x();
    m_pSettings->WindowY = frame->y();
    // Position is the frame's but size is the view's own, matching PlaceWindow(), which adds the
    // border again. Storing the frame's size would make the window grow at every opening.
    m_pSettings->WindowWidth = width();
    m_pSettings->WindowHeight = height();
}

bool UlvoView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GetParentFrame() && event->type() == QEvent::Move)
        StoreWindowPlace();
    return CView::eventFilter(watched, event);
}

void UlvoView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    StoreWindowPlace();
}

void UlvoView::ApplyFont()
{
    m_Font = UlvoFont::ToFont(m_pSettings->LogFont, m_pSettings->FaceName);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_Edit->setFont(m_Font);
    QApplication::restoreOverrideCursor();
}

void UlvoView::OnSetFocus()
{
    // Focus moves caused by a dialog of this window must not swap the tool bar back and forth.
    if (m_DialogOpen || !FrameAlive())
        return;
    // For these models a connected window leaves the bar as the constructor set it, whether focus
    // comes or goes.
    if (ConnectionState() != 0 && KeepsMainToolBar(m_pInstallation->m_Brix_type))
        return;
    ShowControllerStatus(m_pSettings->ControllerType, m_pSettings->SoftwareVersion);
    LoadMainToolBar(ToolBarButtons());
}

void UlvoView::OnKillFocus()
{
    if (m_DialogOpen || !FrameAlive())
        return;
    if (ConnectionState() != 0 && KeepsMainToolBar(m_pInstallation->m_Brix_type))
        return;
    m_pStatusBar->SetPaneText(1, QString());
    LoadMainToolBar(CMainFrame::ToolBarButtons());
}

void UlvoView::DestroyFrame()
{
    if (CMDIChildWnd* frame = GetParentFrame())
        frame->DestroyWindow();
}

void UlvoView::OnDestroy()
{
    // Stopped before anything else, so that no tick reads from a line that is being closed.
    m_Timers.KillAll();
    // When the program itself is ending, the bars, panes and settings below are no longer
    // reachable, and the rest is skipped.
    if (!FrameAlive())
        return;
    RestartIdleCountdown();
    // An own bar exists only if the window opened on a connected installation, so there is no own
    // line to close in this branch.
    if (m_OwnToolBar) {
        m_pFrame->removeToolBar(m_OwnToolBar);
        m_OwnToolBar->deleteLater();
    } else if (ConnectionState() == 0) {
        unsigned error = 0;
        if (m_pSettings->UseTcp != 0)
            theLink.CloseTcp(&error);
        else
            theLink.ClosePort(&error);
        m_pStatusBar->SetPaneText(1, QString());
        m_pStatusBar->SetPaneText(2, QString());
    }
    // A window that lent the main tool bar its buttons gives it back, connected or not.
    if (m_HoldsMainToolBar || ConnectionState() == 0)
        LoadMainToolBar(CMainFrame::ToolBarButtons());
    UlvoStp::Save(*m_pSettings);
    *m_pTerminalOpen = 0;
}

void UlvoView::OnTimerTick()
{
    // The timer is stopped for the length of the tick. Reading may wait, and a message box runs
    // its own event loop, in which a running timer would enter this function again.
    m_Timers.KillTimer(kTimerId);
    if (!FrameAlive())
        return;
    if (m_LineMode == 0) {
        ReadOwnLine();
        // Without a line nothing can arrive: no need to ask again at once.
        m_TimerId = m_Timers.SetTimer(kTimerId, theLink.HasPort() || theLink.HasSocket() ? 1 : kNoLineInterval);
        return;
    }
    // Sets the timer again itself, but only if the window stays open.
    SuperviseLink();
}

void UlvoView::ReadOwnLine()
{
    QByteArray chars;
    int count = 100;
    unsigned error = 0;
    theLink.ReadTerminalChars(&chars, &count, m_pSettings->FirstWait, &error);
    if (count > 0 && !chars.isEmpty()) {
        ScrollToEnd();
        // The line delivers single bytes, which are read as Windows-1252 text.
        Insert(fromWin1252(chars));
        ScrollToEnd();
    }
    if (*m_pTerminalLineOpen == 0 && m_AwaitingPrompt == 1) {
        // The controller's screen after dialling shows a function address such as KL:00:00.
        const qsizetype p = chars.indexOf(':');
        // The index is checked before the access, so a position past the end simply counts as no
        // digit.
        const auto digit = [&](qsizetype i) { return i < chars.size() && QChar::fromLatin1(chars.at(i)).isDigit(); };
        // In KL:00:00 the first colon is at 2 and the length is 8, so 6 characters remain from it
        // and p + 5 = 7 is the last index. The length test comes first because chars.at(p + 3) has
        // no check of its own.
        if (p >= 0 && chars.size() - p > 5 && digit(p + 1) && digit(p + 2) && chars.at(p + 3) == ':'
            && digit(p + 4) && digit(p + 5)) {
            *m_pTerminalLineOpen = 1;
            m_AwaitingPrompt = 0;
        }
    }
    // Done from the tick and not from the constructor, so the window is already set up. The state
    // becomes 1 afterwards, so later ticks do not repeat it.
    if (m_DetectState == 0) {
        IdentifyController();
        m_DetectState = 1;
    }
}

void UlvoView::SuperviseLink()
{
    // The link was closed elsewhere. The window goes too, and no new tick is set.
    if (ConnectionState() == 0) {
        DestroyFrame();
        return;
    }
    if (!m_CarrierCheck.Present(*m_pInstallation, *m_pLog)) {
        Log(kCarrierLost);
        // The timer is still stopped here, so the message cannot appear twice while it waits for
        // an answer.
        MessageBox(LoadString(kCarrierLostText), MB_OK);
        DestroyFrame();
        return;
    }
    m_TimerId = m_Timers.SetTimer(kTimerId, 950);
}

QString UlvoView::ControllerStatusText(const QString& type, const QString& version)
{
    const QString seralo = LoadString(kSeraloName);
    const QString shownType = type.isEmpty() ? QStringLiteral("???") : type;
    const QString shownVersion = version.isEmpty() ? QStringLiteral("?.??") : version;
    const QString text = FormatString(kControllerStatus, {shownType, shownVersion});
    return type == seralo ? text : QStringLiteral("   ") + text;
}

bool UlvoView::ShowControllerStatus(const QString& type, const QString& version)
{
    // Pane 1 is written only without a connected installation; otherwise the call does nothing and
    // still returns true.
    if (ConnectionState() == 0 && m_pStatusBar)
        m_pStatusBar->SetPaneText(1, ControllerStatusText(type, version));
    return true;
}

QPlainTextEdit* UlvoView::editor() const
{
    return m_Edit;
}
