#include "scheduler/CAgendaApp.h"

#include "datastore/DataSource.h"
#include "platform/EndRequest.h"
#include "platform/InstanceChannel.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "scheduler/CMainFrame.h"
#include "shell/StartupCheck.h"

#include <QDir>
#include <QLockFile>

using platform::LoadString;

namespace scheduler {
namespace {
constexpr unsigned kIdTitle = 63583;
constexpr unsigned kIdAlreadyRunning = 63612;
} // namespace

CAgendaApp::CAgendaApp(CAgendaView::LinkPorts ports, QObject* parent) : QObject(parent), m_ports(ports) {}

CAgendaApp::~CAgendaApp()
{
    m_endRequest.reset();
    m_frame.reset();
    m_channel.reset();
    m_lock.reset();
}

bool CAgendaApp::InitInstance()
{
    m_lock = std::make_unique<QLockFile>(QDir::current().filePath(QString::fromLatin1(kLockName)));
    // Held for the whole run and never refreshed: only a dead owner makes it stale.
    m_lock->setStaleLockTime(0);
    QString message;
    const StartupCheck check(QDir::currentPath(), datastore::DataSource::current());
    if (!m_lock->tryLock(0)) {
        // Only a lock held by another scheduler means one runs; a folder that takes no lock
        // file is reported as the start-up check words it.
        const bool taken = m_lock->error() == QLockFile::LockFailedError;
        m_lock.reset();
        if (taken)
            platform::MessageBox(LoadString(kIdAlreadyRunning), platform::MB_OK);
        else if (!check.Run(&message))
            platform::MessageBox(message, platform::MB_OK | platform::MB_ICONSTOP);
        return false;
    }

    m_channel = std::make_unique<platform::InstanceChannel>(LoadString(kIdTitle));
    const bool channelOwn = m_channel->listen();
    if (channelOwn)
        connect(m_channel.get(), &platform::InstanceChannel::frontRequested, this, &CAgendaApp::OnFrontRequested);

    // The data folder and the database before the window: without them nothing would work.
    // The embedded database is made with its full layout on the first start.
    if (!check.Run(&message)) {
        platform::MessageBox(message, platform::MB_OK | platform::MB_ICONSTOP);
        return false;
    }

    m_frame = std::make_unique<CMainFrame>(m_ports);
    // A scheduler of another data folder answers the main program; this one runs on.
    if (!channelOwn)
        m_frame->GetView()->ReportChannelTaken(platform::InstanceChannel::socketName(LoadString(kIdTitle)));
    m_frame->show();
    // Logout, shutdown and `kill` end the scheduler as its own close command does.
    m_endRequest = std::make_unique<platform::EndRequest>();
    // The engine's controller waits run on this thread: the request ends them, so that the close
    // path runs at once and not after their time-outs.
    m_endRequest->alsoEndWaits();
    connect(m_endRequest.get(), &platform::EndRequest::endRequested, m_frame.get(), &CMainFrame::EndWithoutQuestions);
    return true;
}

void CAgendaApp::OnFrontRequested()
{
    if (!m_frame)
        return;
    if (m_frame->isMinimized())
        m_frame->showNormal();
    m_frame->show();
    m_frame->raise();
    m_frame->activateWindow();
}

} // namespace scheduler
