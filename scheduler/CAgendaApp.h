#pragma once

#include "scheduler/CAgendaView.h"

#include <QObject>
#include <QString>
#include <memory>

class QLockFile;

namespace platform {
class EndRequest;
class InstanceChannel;
}

namespace scheduler {

class CMainFrame;

// The scheduler program: one instance per data folder, held by the lock file "Vorozi.lock"
// beside its database and "Vorozi.stp". The running one answers the main program's scheduler
// command ("come to the front") on the local channel named by string 63583.
class CAgendaApp : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kLockName = "Vorozi.lock";

    explicit CAgendaApp(CAgendaView::LinkPorts ports = {}, QObject* parent = nullptr);
    ~CAgendaApp() override;

    // False when another scheduler runs on this data folder (after message 63612); the program
    // then ends without a window.
    bool InitInstance();
    CMainFrame* GetMainFrame() const { return m_frame.get(); }

    void OnFrontRequested();

private:
    CAgendaView::LinkPorts m_ports;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<platform::InstanceChannel> m_channel;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<platform::EndRequest> m_endRequest;
};

} // namespace scheduler
