/*
 * Decides when a panel may go on working and when it must close. Each tick passes through
 * TickMayRun and CarrierInTick, which close at once when no key handler is running. Otherwise they
 * only set pending flags and re-arm the timer, and HandlerReturned finishes the close when the
 * last HandlerScope ends.
 */
#include "panels/PanelLife.h"

#include "panels/PanelHost.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Logfile.h"
#include "shell/setup.h"

namespace {
constexpr unsigned kCarrierLostLog = 63358;
constexpr unsigned kCarrierLostBox = 63357;
} // namespace

PanelLife::PanelLife(CMainFrame& frame, PanelHost& host, int tickMs)
    : m_frame(frame), m_host(host), m_tickMs(tickMs), m_settings(frame.GetSetup()),
      m_log(frame.GetLogfile()), m_linkState(frame.GetLinkState()),
      m_installation(frame.GetInstallation()), m_panelCount(frame.GetPanelCount()),
      m_idleCountdown(frame.GetIdleCountdown())
{
}

void PanelLife::UserAction()
{
    m_settings->RestartIdleCountdown(m_idleCountdown);
}

void PanelLife::Close()
{
    if (m_closing)
        return;
    // Set before CloseFrame, so a Close that comes in while the frame goes down returns at once.
    m_closing = true;
    m_host.KillTimer();
    m_host.CloseFrame();
}

void PanelLife::Destroyed()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_closing = true;
    m_host.KillTimer();
    // A panel that goes with the main window finds the window's members gone already.
    const COrvelixApp* app = GetApp();
    // Everything below goes through pointers into the main window, so it runs only while the
    // application still has that same window.
    if (!app || app->GetMainFrame() != &m_frame)
        return;
    UserAction();
    if (*m_panelCount > 0)
        --*m_panelCount;
}

void PanelLife::TellCarrierLost()
{
    QString text;
    m_log->WriteLog(-1, -1, QString(), QString(), &text, QString(), kCarrierLostLog);
    platform::MessageBox(platform::LoadString(kCarrierLostBox), platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

void PanelLife::HandlerReturned()
{
    if (!m_closePending || m_closing)
        return;
    m_closePending = false;
    if (m_carrierLostPending) {
        m_carrierLostPending = false;
        TellCarrierLost();
    }
    Close();
}

bool PanelLife::TickMayRun()
{
    // On true the timer stays stopped, and arming it again is left to the caller.
    m_host.KillTimer();
    if (m_closing)
        return false;
    if (m_closePending) {
        m_host.ArmTimer(m_tickMs);
        return false;
    }
    if (*m_linkState != 0)
        return true;
    if (m_handlerDepth > 0) {
        m_closePending = true;
        m_host.ArmTimer(m_tickMs);
    } else {
        Close();
    }
    return false;
}

bool PanelLife::CarrierInTick()
{
    if (m_carrier.Present(*m_installation, *m_log))
        return true;
    if (m_handlerDepth > 0) {
        // A key's box is up: its handler still runs on this view.
        m_closePending = true;
        m_carrierLostPending = true;
        m_host.ArmTimer(m_tickMs);
        return false;
    }
    m_host.KillTimer();
    TellCarrierLost();
    Close();
    return false;
}

bool PanelLife::CarrierForKey()
{
    // Unlike the tick's check, this one leaves the panel open: a key handler may be running.
    if (m_carrier.Present(*m_installation, *m_log))
        return true;
    TellCarrierLost();
    return false;
}
