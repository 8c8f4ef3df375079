#pragma once

#include <QObject>

#include <poll.h>

class QSocketNotifier;
class QWidget;

namespace platform {

// The desktop's request to end the program (SIGTERM at logout, shutdown or `kill`, SIGINT,
// SIGHUP), brought into the event loop: the handler only writes the signal's number into a
// pipe, and a notifier on its other end emits endRequested, where the program can run its own
// close path. One object per process; the signals get their former handling back when it goes.
class EndRequest : public QObject
{
    Q_OBJECT

public:
    explicit EndRequest(QObject* parent = nullptr);
    ~EndRequest() override;
    EndRequest(const EndRequest&) = delete;
    EndRequest& operator=(const EndRequest&) = delete;

    // False when the pipe or the handlers could not be set up; the signals then end the
    // program as they would without this object.
    bool isActive() const { return m_notifier != nullptr; }

    // Rejects the open modal dialogs (their own loops end first) and closes window from the
    // event loop after them.
    static void closeLater(QWidget* window);

    // From now on a request also ends the program's blocking waits (pollUnlessEnding), at once
    // and for the rest of the run: a program whose waits run on its event loop's thread could
    // otherwise only end once they had run out.
    void alsoEndWaits();

Q_SIGNALS:
    void endRequested(int signalNumber);

private:
    void OnReadable();

    QSocketNotifier* m_notifier = nullptr;
};

// ppoll on one descriptor that returns as a time-out (0) once an end was requested of a
// program that asked for it (EndRequest::alsoEndWaits).
int pollUnlessEnding(pollfd& p, const timespec* timeout);

} // namespace platform
