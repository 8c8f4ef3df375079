/*
 * Carries end signals out of the handler through pipes. The first pipe wakes the event loop, which
 * drains it and emits the request; the optional second is never drained, so from the first signal
 * on it stays readable and cuts short each wait that polls it. The descriptors are global because
 * the handler has no object to reach them through.
 */
#include "platform/EndRequest.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::array kSignals = {SIGTERM, SIGINT, SIGHUP};

// The pipe is the process's one: a signal handler can reach nothing else.
int g_pipe[2] = {-1, -1};
struct sigaction g_former[kSignals.size()];
// Written once by the first request and never read: readable for the rest of the run.
int g_ending[2] = {-1, -1};
// The handler may run between any two instructions, so it reads this in one piece; -1 turns its
// second write off.
volatile sig_atomic_t g_endingWrite = -1;

void onSignal(int number)
{
    // The interrupted code may be about to look at errno, which write can change.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // A full pipe already holds a request: this one may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    if (g_endingWrite >= 0) {
        [[maybe_unused]] const ssize_t ending = ::write(g_endingWrite, &byte, 1);
    }
    errno = saved;
}

} // namespace

EndRequest::EndRequest(QObject* parent) : QObject(parent)
{
    // A second object, or a failed pipe, leaves m_notifier null, and the destructor then leaves
    // the global state alone.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(kSignals[i], &action, &g_former[i]);
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndRequest::OnReadable);
}

EndRequest::~EndRequest()
{
    if (!m_notifier)
        return;
    // The former handling comes back before the pipe is closed, so that onSignal can't write to a
    // closed descriptor or to one reused for something else.
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &g_former[i], nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    if (g_ending[0] >= 0) {
        g_endingWrite = -1;
        ::close(g_ending[0]);
        ::close(g_ending[1]);
        g_ending[0] = g_ending[1] = -1;
    }
}

void EndRequest::alsoEndWaits()
{
    if (!m_notifier || g_ending[0] >= 0 || ::pipe2(g_ending, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_endingWrite = g_ending[1];
}

int pollUnlessEnding(pollfd& p, const timespec* timeout)
{
    if (g_ending[0] < 0)
        return ::ppoll(&p, 1, timeout, nullptr);
    pollfd both[2] = {p, {g_ending[0], POLLIN, 0}};
    const int n = ::ppoll(both, 2, timeout, nullptr);
    // The end request wins even when p is ready too; p.revents is then left as it was.
    if (n > 0 && both[1].revents != 0)
        return 0;
    p.revents = both[0].revents;
    return n;
}

void EndRequest::closeLater(QWidget* window)
{
    while (QWidget* modal = QApplication::activeModalWidget()) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        // Only a visible QDialog can be rejected; at another modal widget the loop stops instead
        // of meeting it again and again.
        if (!dialog || !dialog->isVisible())
            break;
        dialog->reject();
    }
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
}

void EndRequest::OnReadable()
{
    unsigned char byte = 0;
    int last = 0;
    // Reads until the pipe is empty, or the notifier would fire again. Signals that came together
    // give one emission with the last number: SIGINT, then SIGTERM, emits 15.
    while (::read(g_pipe[0], &byte, 1) == 1)
        last = byte;
    if (last != 0)
        emit endRequested(last);
}

} // namespace platform
