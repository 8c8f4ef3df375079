#pragma once

#include "shell/ModemCarrierCheck.h"

class CMainFrame;
class Logfile;
class PanelHost;
class setup;
namespace datastore {
class Orvelix_db;
}

// The life of a keyboard/display panel of either family: the main window's members it keeps,
// the idle countdown, the carrier check and closing. A tick that finds the connection gone or
// the carrier lost while a key handler of the panel waits behind a message box only re-arms;
// the close (with the carrier's box) follows once that handler has returned.
class PanelLife
{
public:
    // Counts a key handler while it runs.
    class HandlerScope
    {
    public:
        explicit HandlerScope(PanelLife& life) : m_life(life) { ++m_life.m_handlerDepth; }
        ~HandlerScope()
        {
            if (--m_life.m_handlerDepth == 0)
                m_life.HandlerReturned();
        }
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;

    private:
        PanelLife& m_life;
    };

    // The main window's members are taken from `frame` and kept for the panel's lifetime.
    PanelLife(CMainFrame& frame, PanelHost& host, int tickMs);

    setup& settings() const { return *m_settings; }
    Logfile& log() const { return *m_log; }
    datastore::Orvelix_db& installation() const { return *m_installation; }
    CMainFrame& frame() const { return m_frame; }
    bool closing() const { return m_closing; }

    // Restarts the idle countdown, as every action on the view does.
    void UserAction();
    // The start of a tick (the timer stopped): false when the tick must not go on, because
    // the panel closes, will close once its key handler returns, or the connection has gone.
    bool TickMayRun();
    // The carrier check of a tick: false when the carrier has gone and the tick must stop.
    bool CarrierInTick();
    // The carrier check of a key: false when the carrier has gone (told in a box and the log).
    bool CarrierForKey();
    void Close();
    // The view goes: the panel count comes down.
    void Destroyed();

private:
    void HandlerReturned();
    void TellCarrierLost();

    CMainFrame& m_frame;
    PanelHost& m_host;
    int m_tickMs;
    setup* m_settings;
    Logfile* m_log;
    int* m_linkState;
    datastore::Orvelix_db* m_installation;
    int* m_panelCount;
    int* m_idleCountdown;
    ModemCarrierCheck m_carrier;

    int m_handlerDepth = 0;
    bool m_closePending = false;
    bool m_carrierLostPending = false;
    bool m_closing = false;
    bool m_destroyed = false;
};
